// The grid view with a result table of 30,000 rows: growing one row per loading step while
// shown, painting the visible part, scrolling, and the bulk helpers over the whole grid.
#include "platform/qt/flexgridview.h"
#include "services/modFlexGrid/modFlexGrid_qt.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include "bench/support/bench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kRows = 30000;
constexpr int kCols = 8;

void fillRow(tavo::FlexGrid& g, int r)
{
    g.setTextMatrix(r, 0, std::to_string(r));
    for (int c = 1; c < kCols; ++c)
        g.setNumber(r, c, 1.0e-3 * r * c, tavo::CellFormat::E4);
}

void fill(tavo::FlexGrid& g)
{
    g.setCols(kCols);
    g.setRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r)
        fillRow(g, r);
}

// One row per step, the window shown and its events processed as the analysis does.
void BM_AppendRowsShown(benchmark::State& state)
{
    for (auto _ : state) {
        tavo::FlexGridView view;
        view.resize(800, 600);
        view.show();
        tavo::FlexGrid& g = view.grid();
        g.setCols(kCols);
        g.setRows(1);
        for (int r = 1; r <= kRows; ++r) {
            g.setRows(r + 1);
            fillRow(g, r);
            if (r % 10 == 0)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AppendRowsShown)->Unit(benchmark::kMillisecond);

void BM_PaintVisibleRows(benchmark::State& state)
{
    tavo::FlexGridView view;
    fill(view.grid());
    view.resize(800, 600);
    view.show();
    view.grid().setTopRow(kRows / 2);
    QCoreApplication::processEvents();
    QImage img(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        view.render(&p);
    }
}
BENCHMARK(BM_PaintVisibleRows)->Unit(benchmark::kMillisecond);

// Scrolling by `step` rows and painting: a jump of 997 shows only new texts, a wheel step of
// three mostly texts already painted once.
void scrollAndPaint(benchmark::State& state, int step)
{
    tavo::FlexGridView view;
    fill(view.grid());
    view.resize(800, 600);
    view.show();
    QImage img(view.size(), QImage::Format_ARGB32_Premultiplied);
    int top = 1;
    for (auto _ : state) {
        top = top + step > kRows - 100 ? 1 + (top + step) % 100 : top + step;
        view.grid().setTopRow(top);
        QPainter p(&img);
        view.render(&p);
    }
}
void BM_ScrollAndPaint(benchmark::State& state) { scrollAndPaint(state, 997); }
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMillisecond);
void BM_WheelStepAndPaint(benchmark::State& state) { scrollAndPaint(state, 3); }
BENCHMARK(BM_WheelStepAndPaint)->Unit(benchmark::kMillisecond);

// One loading step of an object table: every row's strain, stress and force rewritten, then the
// events of the step processed (and the visible part repainted).
void BM_ObjectTableStep(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    tavo::FlexGridView view;
    tavo::FlexGrid& g = view.grid();
    g.setCols(kCols);
    g.setRows(objects + 1);
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    double step = 0;
    for (auto _ : state) {
        step += 1;
        for (int r = 1; r <= objects; ++r) {
            const double v[4] = {1e-5 * r, 2e-5 * step, 30.0 * r, 4.0 * step};
            g.setNumbers(r, 1, v, 4, tavo::CellFormat::E4);
        }
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ObjectTableStep)->Arg(100)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_ClearAll(benchmark::State& state)
{
    tavo::FlexGridView view;
    view.resize(800, 600);
    view.show();
    for (auto _ : state) {
        state.PauseTiming();
        fill(view.grid());
        state.ResumeTiming();
        tavo::fncFlexGridSelectAll(view);
        tavo::fncFlexGridClear(view);
    }
}
BENCHMARK(BM_ClearAll)->Unit(benchmark::kMillisecond);

// Printing a single cell hides every trailing empty row and shows it again.
void BM_PrintHideAndRestore(benchmark::State& state)
{
    tavo::FlexGridView view;
    tavo::FlexGrid& g = view.grid();
    g.setCols(kCols);
    g.setRows(kRows + 1);
    g.setTextMatrix(1, 1, "x");
    view.resize(800, 600);
    view.show();
    QImage img(1000, 1400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const bool redraw = g.Redraw();
        g.setRedraw(false);
        for (int r = kRows; r >= 2; --r) {
            g.setRowData(r, g.RowHeight(r));
            g.setRowHeight(r, 0);
        }
        {
            QPainter p(&img);
            p.scale(1.0 / 15, 1.0 / 15);
            view.paintPicture(p, 15000, 21000);
        }
        for (int r = 2; r <= kRows; ++r)
            g.setRowHeight(r, g.RowData(r));
        g.setRedraw(redraw);
    }
}
BENCHMARK(BM_PrintHideAndRestore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return tavo::bench::run(argc, argv); }
