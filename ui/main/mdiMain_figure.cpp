// Figures, the material curve, the section parameters and the stored defaults of new objects.
#include "ui/main/mdiMain.h"

#include "engine/modMain/model.h"
#include "engine/modMain/section.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/qt/chartwidget.h"
#include "platform/qt/qtext.h"
#include "tavo_version.h"
#include "ui/grid/frmGrid.h"
#include "ui/main/busy_pointer.h"
#include "ui/main/figures.h"
#include "ui/main/grid_row.h"
#include "ui/main/result_slots.h"
#include "ui/main/set_default.h"
#include "ui/results/frmChart.h"
#include "ui/results/frmTable.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>
#include <vector>

namespace {

constexpr const char* kTitle = TAVO_APP_TITLE;

void notice(const std::string& text)
{
    tavo::host().messageBox(text, tavo::mb::OKOnly | tavo::mb::Information, kTitle);
}

// The active object editor's current row after its open in-cell editor was committed; false
// when no object editor is active or the commit was refused (the editor said why).
bool activeGridRow(mdiMain& main, GridRow& out)
{
    frmGrid* grid = activeObjectGrid(&main);
    if (!grid || !grid->commitEditor())
        return false;
    out = currentRow(*grid);
    return true;
}

// Tag of the active child window: its kind as decimal text.
std::string activeTag(mdiMain& main)
{
    QMdiSubWindow* w = main.mdiArea()->activeSubWindow();
    if (auto* grid = qobject_cast<frmGrid*>(w))
        return grid->Tag();
    if (auto* chart = qobject_cast<frmChart*>(w))
        return chart->Tag();
    if (auto* table = qobject_cast<frmTable*>(w))
        return table->Tag();
    return {};
}

int tagKind(const std::string& tag)
{
    if (tag.size() == 1 && tag[0] >= '0' && tag[0] <= '4')
        return tag[0] - '0';
    tavo::raiseError51("window tag \"" + tag + "\"");
}

// Loads the figure window of `slot` afresh as the active child, with the figures' axes: no axis
// lines, dotted grid lines.
frmChart& openFigure(mdiMain& main, int16_t slot)
{
    gFormIndex = slot;
    auto* w = static_cast<frmChart*>(showResultChart(&main, slot));
    w->setFocus();
    tavo::Chart& chart = w->MSChart1();
    for (int id : {tavo::chartAxis::X, tavo::chartAxis::Y}) {
        tavo::ChartAxisStyle a = chart.axis(id);
        a.axisPen.style = tavo::penStyle::Null;
        a.gridPen.style = tavo::penStyle::Dotted;
        chart.setAxis(id, a);
    }
    return *w;
}

frmChart* loadedChart(mdiMain& main, int slot)
{
    for (QMdiSubWindow* w : main.mdiArea()->subWindowList())
        if (auto* c = qobject_cast<frmChart*>(w))
            if (c->isLoaded() && !c->isUnloaded() && c->Tag() == std::to_string(slot))
                return c;
    return nullptr;
}

} // namespace

void mdiMain::mnuObjectSectionParameter_Click()
{
    if (!closeAll())
        return;
    const bool beams = fncCollectUsedBeams();
    const bool sections = fncCollectUsedSections();
    if (!beams || !sections) {
        notice("Insufficient beam/section objects.");
        return;
    }
    gFormIndex = TableKind::SectionParameter;
    showResultTable(this, TableKind::SectionParameter);
    SectionParameter prestress{}, axial{};
    fncMainSectionParameters(prestress, axial);
}

void mdiMain::mnuObjectSetDefault_Click()
{
    GridRow grid;
    if (!activeGridRow(*this, grid))
        return;
    if (tavo::host().messageBox("Make the current row to be default ?",
                                tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2,
                                kTitle) != tavo::mb::Yes)
        return;
    const std::string problem = fncDefaultsFromRow(grid.kind, grid.cells, grid.row);
    if (!problem.empty())
        notice(problem);
}

void mdiMain::mnuObjectFigure_Click()
{
    if (!mdiArea()->activeSubWindow())
        return; // switched off: nothing to draw from
    const int kind = tagKind(activeTag(*this));
    if (!closeAll())
        return;
    const bool beams = fncCollectUsedBeams();
    const bool sections = fncCollectUsedSections();
    std::string problem;
    if (kind == ObjectType::Beam) {
        if (!beams || !sections) {
            notice("Insufficient beam/section objects.");
            return;
        }
        fncMainBeamTopBottom();
        BusyPointer busy;
        frmChart& w = openFigure(*this, ChartKind::BeamFigure);
        problem = fncFigureBeam(w.MSChart1());
        w.chartWidget()->update();
    } else {
        BusyPointer busy;
        frmChart& w = openFigure(*this, ChartKind::SectionFigure);
        problem = fncFigureSection(w.MSChart1(), static_cast<int16_t>(2 * w.markerWidth()));
        // Painted at the next event turn, not after the throttle of a running job's charts.
        w.chartWidget()->update();
    }
    if (!problem.empty())
        notice(problem);
}

void mdiMain::mnuObjectChart_Click()
{
    QMdiSubWindow* active = mdiArea()->activeSubWindow();
    if (!active)
        return; // switched off: nothing to draw from
    if (qobject_cast<frmTable*>(active)) {
        // The solver re-plot: charts 2 and 3 from the solver table, whichever table is active.
        if (!resultTableLoaded(TableKind::Solver)) {
            notice("No solver table: run a job first.");
            return;
        }
        const SolverReplot plot = fncReplotOfTable(resultTableGrid(this, TableKind::Solver));
        if (!plot.refusal.empty()) {
            notice(plot.refusal);
            return;
        }
        for (int16_t kind : {ChartKind::MomentCurvature, ChartKind::LoadDisplacement}) {
            gFormIndex = kind;
            auto* w = static_cast<frmChart*>(showResultChart(this, kind));
            w->setFocus();
            fncReplotWrite(w->MSChart1(), plot.rowCount,
                           kind == ChartKind::MomentCurvature ? plot.momentCurvature : plot.loadDisplacement);
            w->chartWidget()->update();
        }
        return;
    }
    if (!qobject_cast<frmGrid*>(active))
        tavo::raiseError51("Chart command on window \"" + tavo::fromQString(active->objectName()) + "\"");
    if (const std::string& tag = static_cast<frmGrid*>(active)->Tag(); tag == "0" || tag == "4")
        return; // switched off for beams and axial forces: they have no law
    GridRow grid;
    if (!activeGridRow(*this, grid))
        return; // the grid's editor refused its text
    // Every check and every point before slot 9 is touched: a refusal leaves an open curve.
    const MaterialCurve curve = fncCurveOfRow(grid.kind, grid.cells, grid.row);
    if (curve.cancelled)
        return;
    if (!curve.refusal.empty()) {
        notice(curve.refusal);
        return;
    }
    gFormIndex = ChartKind::StressStrainCurve;
    if (frmChart* old = loadedChart(*this, ChartKind::StressStrainCurve))
        old->close();
    auto* w = static_cast<frmChart*>(showResultChart(this, ChartKind::StressStrainCurve));
    w->setFocus();
    w->setWindowTitle(tavo::toQString(w->Caption() + curve.captionPart));
    fncCurveWrite(w->MSChart1(), curve);
    w->chartWidget()->update();
}
