// Opening the options dialog as Tool > Option does: construct it over the main window with a
// chart window active, load all 43 stored keys and the chart's scale, show it and paint it once.
#include "engine/modMain/model.h"
#include "engine/modMain/options.h"
#include "platform/controls/chart.h"
#include "ui/dialogs/frmOption.h"
#include "ui/main/mdiMain.h"
#include "ui/results/frmChart.h"

#include <QApplication>
#include <QMdiArea>
#include "bench/support/bench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void useFreshWindowsDirectory()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavo-bench-XXXXXX").string();
    setenv("TAVO_WINDIR", mkdtemp(tmpl.data()), 1);
}

// Counts the paint events of one widget.
class PaintWatch : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void BM_OpenOptionDialog(benchmark::State& state)
{
    useFreshWindowsDirectory();
    gMediaPath = "/usr/share/tavo/media/";
    for (int k = 0; k < kOptionDialogCount; ++k)
        fncOptionWrite(static_cast<Option>(k), fncOptionDefaultText(static_cast<Option>(k)));
    mdiMain frame;
    frame.resize(1000, 700);
    frame.show();
    gFormIndex = 2;
    auto* chart = new frmChart(&frame);
    frame.mdiArea()->addSubWindow(chart);
    chart->Form_Load();
    chart->show();
    chart->MSChart1().setRowCount(100);
    for (int r = 1; r <= 100; ++r)
        chart->MSChart1().setPoint(r, 1, r, r * 0.5);
    frame.mdiArea()->setActiveSubWindow(chart);
    QCoreApplication::processEvents();

    for (auto _ : state) {
        frmOption dlg(&frame, &frame);
        PaintWatch watch;
        dlg.installEventFilter(&watch);
        dlg.Form_Load();
        dlg.show();
        while (watch.paints == 0)
            QCoreApplication::processEvents();
        state.PauseTiming();
        dlg.Command1_Click(1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    frame.mdiArea()->closeAllSubWindows();
}
BENCHMARK(BM_OpenOptionDialog)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return tavo::bench::run(argc, argv); }
