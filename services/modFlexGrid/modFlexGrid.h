#pragma once
// modFlexGrid, the parts without a screen: the shared copy flag, the empty-row test and the
// clipboard text rules of paste.
#include "platform/controls/flexgrid.h"

#include <cstdint>
#include <string>

namespace tavo {

// Set by the keyboard copy and cut, cleared by a keyboard paste that worked; while set, Enter
// pastes. Shared by every grid.
inline bool gFlexGridCopyPending = false;

// True when the row has no text in its scrollable columns.
bool fncFlexGridIsRowEmpty(const FlexGrid& grid, int16_t row);

// Clipboard text made ready for Clip: CR LF, LF or CR between rows all become CR, and one
// trailing line break is dropped. `lines` and `cells` give the block it fills: its line count
// and the number of cells of its last line.
struct PasteText {
    std::string text;
    int lines = 1;
    int cells = 1;
};
PasteText fncFlexGridPasteText(const std::string& clipboard);

// A grid size kept in the settings (a column width, a row height), in twips: read as an integer
// and bounded to 0 .. kFlexGridLargestStoredSize, so a damaged value cannot make a grid too
// large to paint.
constexpr int kFlexGridLargestStoredSize = 100000;
int fncFlexGridStoredSize(const std::string& section, const std::string& key, int defaultTwips,
                          const std::string& fileName);

// The settings key of a column's width: `prefix` then "FixedColWidth" or "ColWidth" and the
// column number.
std::string fncFlexGridColWidthKey(const FlexGrid& grid, const std::string& prefix, int col);
// Every column's width written under fncFlexGridColWidthKey.
void fncFlexGridSaveColWidths(const FlexGrid& grid, const std::string& section, const std::string& prefix,
                              const std::string& fileName);

} // namespace tavo
