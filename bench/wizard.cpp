// The solid wizard: one outline preview into a section figure drawn from 10,000 used solids,
// with the repaint it causes (offscreen), and the generation of 10,000 fibre rows.
#include "engine/modMain/model.h"
#include "platform/controls/chart.h"
#include "platform/core/profile.h"
#include "platform/qt/chartwidget.h"
#include "services/modChart/modChart.h"
#include "ui/main/mdiMain.h"
#include "ui/results/frmChart.h"
#include "ui/wizard/fibers.h"
#include "ui/wizard/frmDefSolid.h"
#include "ui/wizard/outline.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QMdiArea>
#include <QToolButton>
#include "bench/support/bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kSolids = 10000;

struct WinDir : tavo::bench::ScratchWinDir {
    WinDir() : ScratchWinDir("tavo-bench-wizard") {}
};

// The section figure as the Figure command leaves it for 10,000 used solids of Number 1: a
// 300 x 600 rectangle in strips of 0.06, one series each after the wizard's two.
void drawSectionFigure(tavo::Chart& c)
{
    c.setRowCount(std::max(c.RowCount(), 5));
    c.setColumnCount(2 * (2 + kSolids));
    for (int k = 0; k < kSolids; ++k) {
        const int x = 2 * k + 5;
        tavo::fncChartSetLine(c, static_cast<int16_t>(x), 1, -1, -1, -1);
        const double h = 0.06, top = -(k * h), bottom = top - h;
        c.setPoint(1, x, 150, top);
        c.setPoint(2, x, 150, bottom);
        c.setPoint(3, x, -150, bottom);
        c.setPoint(4, x, -150, top);
        c.setPoint(5, x, 150, top);
    }
}

void BM_PreviewAndRepaint(benchmark::State& state)
{
    WinDir dir;
    mdiMain frame;
    frame.resize(1200, 900);
    frame.show();
    gFormIndex = ChartKind::SectionFigure;
    drawSectionFigure(frame.chart(ChartKind::SectionFigure));
    auto* window = qobject_cast<frmChart*>(frame.mdiArea()->subWindowList().at(0));
    window->resize(800, 600);
    frmDefSolid wizard(&frame);
    wizard.Form_Load();
    wizard.show();
    const char* dims[3] = {"300", "300", "600"};
    for (int i = 0; i < 3; ++i) wizard.Text11[i]->setText(dims[i]);
    QCoreApplication::processEvents();
    int shape = 0;
    for (auto _ : state) {
        shape = 1 - shape; // trapezoid <-> ellipse
        const auto t0 = std::chrono::steady_clock::now();
        wizard.Option01[static_cast<size_t>(shape)]->setChecked(true); // runs the preview
        window->chartWidget()->repaint();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // The throttled repaint the change scheduled, outside the timing.
        QCoreApplication::processEvents();
    }
    wizard.Command1_Click(3);
    frame.mdiArea()->closeAllSubWindows();
    gFormIndex = -1;
}
BENCHMARK(BM_PreviewAndRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// The parts on their own: the preview into the chart model, and one paint of the figure.
void BM_PreviewOnly(benchmark::State& state)
{
    WinDir dir;
    tavo::Chart c;
    drawSectionFigure(c);
    wizard::SectionInput in;
    in.dims = {"300", "300", "600", "0", "0", "0"};
    for (auto _ : state) {
        in.whole = 1 - in.whole;
        wizard::drawOutline(c, in);
    }
}
BENCHMARK(BM_PreviewOnly)->Unit(benchmark::kMillisecond);

void BM_PaintFigure(benchmark::State& state)
{
    tavo::Chart c;
    drawSectionFigure(c);
    wizard::SectionInput in;
    in.dims = {"300", "300", "600", "0", "0", "0"};
    in.whole = 1;
    wizard::drawOutline(c, in);
    tavo::ChartWidget w(c);
    QImage img(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        w.drawChart(p, QRectF(0, 0, 800, 600));
    }
}
BENCHMARK(BM_PaintFigure)->Unit(benchmark::kMillisecond);

void BM_AddFibers(benchmark::State& state)
{
    WinDir dir;
    wizard::SectionInput in;
    in.dims = {"300", "200", "600", "0", "0", "0"};
    in.mode = 1;
    in.height = "0.06"; // 10,000 rows
    std::string refusal;
    for (auto _ : state) {
        gSolidCount = 0;
        if (!wizard::fncAddFibers(in, refusal) || gSolidCount != kSolids) std::abort();
    }
    gSolids.assign(1, Solid{});
    gSolidCount = 0;
}
BENCHMARK(BM_AddFibers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return tavo::bench::run(argc, argv); }
