/*
 * Keeps the result tables, charts and object grids in three fixed arrays of guarded pointers, one
 * window per slot. A request that may create a window passes through slotOf, which checks the
 * index, and use, which hands back the live window or builds, loads and shows a new one. The query
 * functions only look and never create a window. Tables and charts take their kind from gFormIndex
 * while loading, so it has to be set before a call that may create one.
 */
#include "ui/main/result_slots.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "ui/grid/frmGrid.h"
#include "platform/qt/flexgridview.h"
#include "ui/main/mdiMain.h"
#include "ui/results/frmChart.h"
#include "ui/results/frmTable.h"

#include <QMdiArea>
#include <QPointer>

#include <array>

namespace {

// A QPointer turns null when its window is deleted, so a closed window leaves no dangling slot.
std::array<QPointer<frmTable>, gTablesSlotCount> gTables;
std::array<QPointer<frmChart>, gChartsSlotCount> gCharts;
std::array<QPointer<frmGrid>, gGridsSlotCount> gGrids;

template <class W, size_t N>
QPointer<W>& slotOf(std::array<QPointer<W>, N>& windows, int slot, const char* what)
{
    // Checked before the cast: -1 would otherwise become a huge unsigned index.
    if (slot < 0 || slot >= static_cast<int>(N))
        tavo::raiseError51(std::string(what) + " slot " + std::to_string(slot));
    return windows[static_cast<size_t>(slot)];
}

template <class W>
bool loaded(const QPointer<W>& w)
{
    // A closing window is marked unloaded before Qt deletes it, so a pointer that is not null is
    // not proof enough.
    return w && w->isLoaded() && !w->isUnloaded();
}

// A closed window deletes itself; using its slot again loads a new one.
template <class W>
W& use(QPointer<W>& slot, mdiMain* frame)
{
    if (slot && !slot->isUnloaded())
        return *slot;
    auto* w = new W(frame);
    frame->mdiArea()->addSubWindow(w);
    slot = w;
    try {
        w->Form_Load();
    } catch (...) {
        // The window may already count as loaded when Form_Load raises, for example for a bad
        // kind, so a kept one would pass for a finished window.
        slot = nullptr;
        delete w;
        throw;
    }
    w->show();
    return *w;
}

} // namespace

tavo::FlexGrid& resultTableGrid(mdiMain* frame, int slot)
{
    return use(slotOf(gTables, slot, "table"), frame).MSFlexGrid1();
}

tavo::Chart& resultChart(mdiMain* frame, int slot)
{
    return use(slotOf(gCharts, slot, "chart"), frame).MSChart1();
}

bool resultTableLoaded(int slot) { return loaded(slotOf(gTables, slot, "table")); }

bool resultChartLoaded(int slot) { return loaded(slotOf(gCharts, slot, "chart")); }

tavo::FlexGrid* resultTableByCaption(const std::string& caption)
{
    for (QPointer<frmTable>& t : gTables)
        if (loaded(t) && t->Caption() == caption)
            return &t->MSFlexGrid1();
    return nullptr;
}

namespace {

QMdiSubWindow* activate(mdiMain* frame, QMdiSubWindow* w)
{
    w->show();
    frame->mdiArea()->setActiveSubWindow(w);
    return w;
}

} // namespace

QMdiSubWindow* showResultTable(mdiMain* frame, int slot)
{
    return activate(frame, &use(slotOf(gTables, slot, "table"), frame));
}

QMdiSubWindow* showResultChart(mdiMain* frame, int slot)
{
    return activate(frame, &use(slotOf(gCharts, slot, "chart"), frame));
}

frmGrid* objectGrid(int kind)
{
    QPointer<frmGrid>& w = slotOf(gGrids, kind, "grid");
    return loaded(w) ? w.data() : nullptr;
}

frmGrid* activeObjectGrid(mdiMain* frame)
{
    // The cast gives null both for no active child and for a child of another type.
    auto* w = qobject_cast<frmGrid*>(frame->mdiArea()->activeSubWindow());
    return w && loaded(QPointer<frmGrid>(w)) ? w : nullptr;
}

QMdiSubWindow* showObjectGrid(mdiMain* frame, int kind)
{
    // The kind is checked before gFormIndex changes, so a bad kind raises error 51 and leaves the
    // index as it was.
    QPointer<frmGrid>& slot = slotOf(gGrids, kind, "grid");
    gFormIndex = static_cast<int16_t>(kind);
    frmGrid& w = use(slot, frame);
    activate(frame, &w);
    w.gridView()->setFocus();
    return &w;
}
