#pragma once
// The window slots gTables and gCharts: the result windows, each created on first use of its
// slot (the caller has set gFormIndex to the slot) and loaded again after it was closed.
#include <string>

class mdiMain;
class QMdiSubWindow;
namespace tavo {
class FlexGrid;
class Chart;
} // namespace tavo

tavo::FlexGrid& resultTableGrid(mdiMain* frame, int slot);
tavo::Chart& resultChart(mdiMain* frame, int slot);
bool resultTableLoaded(int slot);
bool resultChartLoaded(int slot);
tavo::FlexGrid* resultTableByCaption(const std::string& caption);

// Shows the window of the slot, loading it first when the slot is empty, and makes it the
// active child.
QMdiSubWindow* showResultTable(mdiMain* frame, int slot);
QMdiSubWindow* showResultChart(mdiMain* frame, int slot);
