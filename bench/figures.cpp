// The Figure command on a fine fibre section (5,000 used solids, 50 bars of Number 2) in a
// 1200 x 900 figure window, offscreen: from the command until the figure is painted, one
// repaint of it, and one paint after its data changed; the target of the first two is 50 ms.
// The Chart command's material curve of 10,000 points from the Solid grid until the curve
// window has painted; the target is 20 ms.
#include "engine/modMain/model.h"
#include "platform/core/host.h"
#include "platform/core/profile.h"
#include "platform/core/testhost.h"
#include "platform/qt/chartwidget.h"
#include "services/modFlexGrid/modFlexGrid.h"
#include "ui/grid/frmGrid.h"
#include "ui/main/mdiMain.h"
#include "ui/main/result_slots.h"
#include "ui/results/frmChart.h"

#include "bench/support/bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QPainter>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

using BenchHost = tavo::bench::QuietHost;

constexpr int kSolids = 5000;
constexpr int kBars = 50;

// A 300 x 600 section in 5,000 layers, two bars in each of 50 rows near the bottom.
void fineSection()
{
    gBeamCount = 1;
    gBeams.assign(3, defaultRecord<Beam>());
    gSolidCount = kSolids;
    gSolids.assign(kSolids + 2, defaultRecord<Solid>());
    const double h = 600.0 / kSolids;
    for (int i = 0; i < kSolids; ++i) {
        Solid& s = gSolids[static_cast<size_t>(i)];
        s.Width = 300;
        s.Height = h;
        s.Area = 300 * h;
        s.Depth = (i + 0.5) * h;
    }
    gBarCount = kBars;
    gBars.assign(kBars + 2, defaultRecord<Bar>());
    for (int i = 0; i < kBars; ++i) {
        Bar& b = gBars[static_cast<size_t>(i)];
        b.Number = 2;
        b.Depth = 540 + i * 0.5;
    }
    gTendonCount = 0;
    gAxialForceCount = 0;
}

struct Frame {
    tavo::bench::ScratchWinDir dir{"tavo-bench-figures"};
    BenchHost host;
    std::unique_ptr<tavo::ScopedHost> scope;
    std::unique_ptr<mdiMain> main;

    Frame()
    {
        // Figure windows open maximized: the figure fills the frame's 1200 x 900 area.
        tavo::WritePrivateProfileStringA("frmChart", "State", "2", fncMainSettingsFile().c_str());
        scope = std::make_unique<tavo::ScopedHost>(host);
        main = std::make_unique<mdiMain>();
        main->MDIForm_Load();
        main->resize(1200, 900);
        main->show();
        QCoreApplication::processEvents();
        const QSize area = main->mdiArea()->viewport()->size();
        main->resize(main->size() + QSize(1200, 900) - area);
        QCoreApplication::processEvents();
        fineSection();
        // The command draws the section figure while the section figure window is active.
        gFormIndex = ChartKind::SectionFigure;
        showResultChart(main.get(), ChartKind::SectionFigure);
    }
    ~Frame()
    {
        main->mnuWindowAll_Click(2);
        main.reset();
    }

    frmChart& figure() const { return *static_cast<frmChart*>(main->mdiArea()->activeSubWindow()); }
};

Frame* gFrame = nullptr; // made and destroyed in main, inside the application's life

Frame& frame() { return *gFrame; }

// The frame for the whole run, made inside the application.
struct FrameRun {
    Frame f;
    FrameRun() { gFrame = &f; }
    ~FrameRun() { gFrame = nullptr; }
};

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Until the active window has painted what the command started at `t0` wrote (a second at most).
void awaitPaint(Frame& f, std::chrono::steady_clock::time_point t0)
{
    tavo::ChartWidget* w = f.figure().chartWidget();
    const int before = w->paintCount();
    while (w->paintCount() == before && seconds(t0) < 1)
        QCoreApplication::processEvents();
}

// Until the new window has painted what the command wrote.
void BM_SectionFigureCommand(benchmark::State& state)
{
    Frame& f = frame();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f.main->mnuObjectFigure_Click();
        awaitPaint(f, t0);
        state.SetIterationTime(seconds(t0));
    }
    const QSize size = f.figure().chartWidget()->size();
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
    state.counters["series"] = f.figure().MSChart1().ColumnCount() / 2;
}
BENCHMARK(BM_SectionFigureCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SectionFigureRepaint(benchmark::State& state)
{
    Frame& f = frame();
    f.main->mnuObjectFigure_Click();
    tavo::ChartWidget* w = f.figure().chartWidget();
    QCoreApplication::processEvents();
    for (auto _ : state)
        w->repaint();
}
BENCHMARK(BM_SectionFigureRepaint)->Unit(benchmark::kMillisecond);

// The whole layout worked out again, as after any change of the data.
void BM_SectionFigureChangedPaint(benchmark::State& state)
{
    Frame& f = frame();
    f.main->mnuObjectFigure_Click();
    tavo::ChartWidget* w = f.figure().chartWidget();
    tavo::Chart& chart = f.figure().MSChart1();
    QImage img(1200, 900, QImage::Format_ARGB32_Premultiplied);
    int k = 0;
    for (auto _ : state) {
        chart.setPoint(1, 5, -150, -(++k % 2) * 0.01);
        QPainter p(&img);
        w->drawChart(p, QRectF(0, 0, 1200, 900));
    }
}
BENCHMARK(BM_SectionFigureChangedPaint)->Unit(benchmark::kMillisecond);

// The solid of the grid's first row, "JSCE (Design)", from -0.001 to 0.009 by 1E-06.
void BM_MaterialCurveCommand(benchmark::State& state)
{
    Frame& f = frame();
    const std::string ini = fncMainSettingsFile();
    tavo::WritePrivateProfileStringA("Option", "StrainSolidFrom", "-0.001", ini.c_str());
    tavo::WritePrivateProfileStringA("Option", "StrainSolidTo", "0.009", ini.c_str());
    tavo::WritePrivateProfileStringA("Option", "StrainSolidStep", "1E-06", ini.c_str());
    f.main->closeAll();
    // A section of a few fibres, as a concrete law is looked at.
    gSolidCount = 4;
    showObjectGrid(f.main.get(), ObjectType::Solid);
    frmGrid* grid = activeObjectGrid(f.main.get());
    tavo::FlexGrid& g = grid->MSFlexGrid1();
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (!tavo::fncFlexGridIsRowEmpty(g, static_cast<int16_t>(r))) {
            g.setRow(r);
            break;
        }
    int points = 0;
    for (auto _ : state) {
        f.main->mdiArea()->setActiveSubWindow(grid);
        QCoreApplication::processEvents();
        const auto t0 = std::chrono::steady_clock::now();
        f.main->mnuObjectChart_Click();
        awaitPaint(f, t0);
        state.SetIterationTime(seconds(t0));
        points = f.figure().MSChart1().RowCount() - 2;
    }
    state.counters["points"] = points;
    state.counters["width"] = f.figure().chartWidget()->width();
    state.counters["height"] = f.figure().chartWidget()->height();
    grid->discardRows();
    f.main->closeAll();
}
BENCHMARK(BM_MaterialCurveCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) { return tavo::bench::run<FrameRun>(argc, argv); }
