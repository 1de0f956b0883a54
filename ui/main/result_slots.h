#pragma once
// The window slots gTables and gCharts: the result windows, each created on first use of its
// slot (the caller has set gFormIndex to the slot) and loaded again after it was closed.
#include <string>

class mdiMain;
class frmGrid;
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

// gGrids: the object grid windows by object kind 0..4. The loaded window of the slot, or null.
frmGrid* objectGrid(int kind);
// The active child when it is an object grid, else null.
frmGrid* activeObjectGrid(mdiMain* frame);
// Shows the grid of the kind (gFormIndex set to it first), loading it when the slot is empty or
// its window was closed, and makes it the active child with the focus.
QMdiSubWindow* showObjectGrid(mdiMain* frame, int kind);
