#pragma once
// The grid and chart work behind the Edit and Print commands, on any grid view or chart widget.
#include <string>

class QMdiSubWindow;
class QPrinter;
class QRectF;
namespace tavo {
class ChartWidget;
class FlexGridView;
} // namespace tavo

// Width that Original Column Width gives every selected column.
inline constexpr int kOriginalColumnWidth = 800;

// Inserts (removes) as many rows as the selection has, `rowHeight` twips high, then numbers
// column 0 from the selection's first row to the last row (the first scrollable row is 1).
void editInsertRows(tavo::FlexGridView& view, double rowHeight);
void editRemoveRows(tavo::FlexGridView& view, double rowHeight);
void editOriginalColumnWidth(tavo::FlexGridView& view);

// Where a chart of this widget's proportions lands on a page: the printable width, scaled
// down to the printable height when the page is too short. A widget without a size (never
// shown) is taken as 4:3.
QRectF chartPageRect(const tavo::ChartWidget& chart, const QPrinter& printer);
// Draws the chart on one page; "" when printed, else why nothing was.
std::string printChart(const tavo::ChartWidget& chart, QPrinter& printer);
// The file both print commands propose for a PDF: the project's path & ".pdf", beside it.
std::string proposedPdfFile();

// The object editor window's part (frmGrid). For any other window: no view, nothing to commit
// (true), nothing pasted (false) and no editor height (0).
tavo::FlexGridView* objectGridView(QMdiSubWindow* window);
// Commits an open in-cell editor; false when the commit was refused (its message was shown).
bool commitObjectGridEditor(QMdiSubWindow* window);
// The grid's own paste, which checks every cell as its store would; false when refused.
bool pasteIntoObjectGrid(QMdiSubWindow* window);
// Height of the in-cell editor Text1 in twips: the height of the rows the grid inserts.
double objectGridEditorHeight(QMdiSubWindow* window);
