#pragma once
// modFlexGrid: spreadsheet behaviour for any grid view (copy, cut, clear, paste, keys, row
// insertion and deletion, column fitting, printing, show cell, select all).
#include "platform/qt/flexgridview.h"
#include "services/modFlexGrid/modFlexGrid.h"

#include <cstdint>
#include <string>

class QPrinter;

namespace tavo {

bool fncFlexGridIsRowEmpty(const FlexGridView& grid, int16_t row);
// On a double click in the header row, fits the selected columns to their texts. False when the
// mouse is over a scrollable cell (the caller treats the click as one on a cell).
bool fncFlexGridAutoColWidth(FlexGridView& grid);
void fncFlexGridCopy(FlexGridView& grid);
void fncFlexGridCut(FlexGridView& grid);
void fncFlexGridClear(FlexGridView& grid);
// Key codes and shift bits as vbKey / vbShift; Enter, Tab, Delete, Backspace and Insert act.
void fncFlexGridKeyDown(FlexGridView& grid, int16_t keyCode, int16_t shift);
// Inserts as many empty rows as the selection has, at its first row, `rowHeight` twips high.
void fncFlexGridInsertRows(FlexGridView& grid, double rowHeight);
// Deletes the selected rows and appends as many empty ones, so Rows stays.
void fncFlexGridDeleteRows(FlexGridView& grid, double rowHeight);
// Pastes the clipboard text from the current cell; "Can't paste." and false when it does not fit.
bool fncFlexGridPaste(FlexGridView& grid);
// Prints the selection, or the used area when one cell is selected, on as many pages as it
// needs: the rows go on down the pages, the columns that do not fit across go on further pages
// (down first, then across), the fixed rows and columns repeated on every page. Each page is
// headed by `caption` and "Page k of n". Returns "" when printed, else why nothing was.
std::string fncFlexGridPrint(FlexGridView& grid, QPrinter& printer, const std::string& caption);
// Scrolls a current cell that is not shown into view, towards the middle.
void fncFlexGridShowCell(FlexGridView& grid);
void fncFlexGridSelectAll(FlexGridView& grid);

} // namespace tavo
