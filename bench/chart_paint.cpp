// Painting a result chart that grows one point per loading step: the full picture with 30,000
// points, and one more step appended and painted.
#include "platform/qt/chartwidget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include "bench/support/bench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

void fill(tavo::Chart& c, int points)
{
    c.setColumnCount(2);
    // One row more than the points: rows 1 to `points` are filled and the last stays empty, ready
    // for the next step.
    c.setRowCount(points + 1);
    c.setSeriesLine(1, true, tavo::ChartPen{tavo::penStyle::Solid, 30, tavo::Color::rgb(0, 0, 255)});
    for (int i = 0; i < points; ++i) {
        const double phi = 0.01 * i;
        c.setValue(i + 1, 1, phi);
        // Levels off towards 180 with a ripple of at most 0.5, so neighbouring points keep
        // differing even on the flat part.
        c.setValue(i + 1, 2, 180 * (1 - std::exp(-phi / 40)) + 0.5 * std::sin(phi));
    }
}

void BM_PaintPoints(benchmark::State& state)
{
    tavo::Chart c;
    fill(c, static_cast<int>(state.range(0)));
    tavo::ChartWidget w(c);
    QImage img(800, 600, QImage::Format_ARGB32_Premultiplied);
    // The data stays unchanged between passes, and filling it is outside the timing.
    for (auto _ : state) {
        QPainter p(&img);
        w.drawChart(p, QRectF(0, 0, 800, 600));
    }
}
BENCHMARK(BM_PaintPoints)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_AppendAndPaint(benchmark::State& state)
{
    tavo::Chart c;
    fill(c, 30000);
    tavo::ChartWidget w(c);
    QImage img(800, 600, QImage::Format_ARGB32_Premultiplied);
    // The empty last row, 30001 at first, takes the next point.
    int row = c.RowCount();
    for (auto _ : state) {
        c.setValue(row, 1, 0.01 * row);
        c.setValue(row, 2, 180.0);
        // Grows only after both values are written: row 30001 is filled, then the count becomes
        // 30002, leaving a new empty row.
        c.setRowCount(++row);
        QPainter p(&img);
        w.drawChart(p, QRectF(0, 0, 800, 600));
    }
}
BENCHMARK(BM_AppendAndPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return tavo::bench::run(argc, argv); }
