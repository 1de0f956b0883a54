/*
 * Shows one XY chart as a child window of the frame. Form_Load turns gFormIndex into a kind, and
 * the kind decides the caption, the size of the chart's data grid, the line and marker styles and
 * the axis titles; the data values are not set here. The flags loaded_ and unloaded_ bound the
 * window's working life: activation and resizing count only between them, and Form_Unload does its
 * work once. Activation and deactivation tell the frame which commands apply.
 */
#include "ui/results/frmChart.h"

#include "engine/modMain/model.h"
#include "engine/modMain/options.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/qt/chartwidget.h"
#include "platform/qt/flexgridview.h"
#include "platform/qt/qtext.h"
#include "platform/qt/twips.h"
#include "services/modChart/modChart.h"
#include "services/modControl/modControl_qt.h"
#include "services/modUtil/modUtil.h"
#include "ui/main/guard.h"
#include "ui/main/mdiMain.h"
#include "ui/results/result_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetricsF>
#include <QMdiArea>
#include <QMenu>

#include <cmath>

namespace {

// One opener shared by all chart windows, created on first use and empty until
// setOptionDialogOpener fills it.
std::function<void()>& optionDialogOpener()
{
    static std::function<void()> open;
    return open;
}

// Columns come in X and Y pairs, and a series is addressed by its first column: 8 columns hold the
// series 1, 3, 5 and 7 that Form_Load styles.
struct KindLayout {
    const char* caption;
    int columns;
    const char* xTitle;
    const char* yTitle;
};

// Rows are set apart: several kinds take them from the used copies.
constexpr KindLayout kKinds[10] = {
    {"Figure - Beam", 8, "Half Span", "Depth"},
    {"Figure - Section", 4, "Width", "Depth"},
    {"Chart - Moment-Curvature", 2, "Curvature (Micro/Length)", "Moment x1000"},
    {"Chart - Load-Displacement", 2, "Displacement", "Load x1000"},
    {"Chart - Stress", 6, "Compression Stress (Bar/Tendon x10)", "Depth"},
    {"Chart - Strain", 6, "Compression Strain (Tendon x10) (%)", "Depth"},
    {"Chart - Moment", 2, "Half Span", "Moment x1000"},
    {"Chart - Curvature", 2, "Half Span", "Curvature (Micro/Length)"},
    {"Chart - Displacement", 2, "Half Span", "Displacement"},
    {"Chart - Stress-Strain", 4, "Compression/Tension Strain (%)", "Stress"},
};

// Reads the used copies of the model, so these must be filled before a window of such a kind is
// loaded.
int rowsOfKind(int kind)
{
    switch (kind) {
    case ChartKind::BeamFigure: return 5;
    case ChartKind::Stress:
    case ChartKind::Strain: {
        // The longest of the three lists sets the rows: 3 solids, 5 bars and 2 tendons give 5.
        const tavo::Variant m = tavo::fncUtilMax(tavo::fncUtilMax(gUsedSolidCount, gUsedBarCount), gUsedTendonCount);
        return static_cast<int16_t>(m.toDouble());
    }
    // One row per fiber of the half span. at(0) throws when there is no used beam.
    case ChartKind::Moment:
    case ChartKind::Curvature:
    case ChartKind::Displacement: return gUsedBeams.at(0).HalfSpanFiberNumber;
    default: return 1;
    }
}

} // namespace

frmChart::frmChart(mdiMain* main, QWidget* parent) : QMdiSubWindow(parent), main_(main)
{
    setObjectName("frmChart");
    setAttribute(Qt::WA_DeleteOnClose);
    widget_ = new tavo::ChartWidget(chart_, this);
    widget_->setObjectName("MSChart1");
    setWidget(widget_);
    resize(480, 360);
    connect(widget_, &tavo::ChartWidget::doubleClicked, this,
            [this] { runGuarded("MSChart1_DblClick", [this] { MSChart1_DblClick(); }); });
    connect(widget_, &tavo::ChartWidget::mousePressed, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, QPoint p) {
                runGuarded("MSChart1_MouseDown", [&] {
                    MSChart1_MouseDown(results::vbButtons(b), tavo::vbShiftState(m),
                                       static_cast<float>(tavo::pixelsToTwips(p.x())),
                                       static_cast<float>(tavo::pixelsToTwips(p.y())));
                });
            });
    results::watchActivation(this, [this](bool active) {
        // The frame can activate the window while taking it in, before Form_Load, and a closing
        // window can still report a change; neither may switch commands.
        if (!loaded_ || unloaded_) return;
        runGuarded(active ? "Form_Activate" : "Form_Deactivate",
                   [&] { active ? Form_Activate() : Form_Deactivate(); });
    });
}

frmChart::~frmChart()
{
    // The sub-window reports a last state change while it is destroyed, past this class.
    disconnect(this, &QMdiSubWindow::windowStateChanged, nullptr, nullptr);
    delete widget_; // it watches chart_, which goes before the child widgets would
}

void frmChart::setOptionDialogOpener(std::function<void()> open) { optionDialogOpener() = std::move(open); }

std::string frmChart::Caption() const { return tavo::fromQString(windowTitle()); }

// Accepts exactly one digit, so the result is a valid index into kKinds. "10", "-1" and the empty
// tag of a window not yet loaded raise error 51.
int frmChart::kind() const
{
    if (tag_.size() == 1 && tag_[0] >= '0' && tag_[0] <= '9') return tag_[0] - '0';
    tavo::raiseError51("chart window tag \"" + tag_ + "\"");
}

int frmChart::markerWidth() const
{
    const double px = QFontMetricsF(font()).horizontalAdvance(QString::fromUtf8("\u25CF"));
    return static_cast<int>(std::nearbyint(tavo::pixelsToTwips(px)));
}

void frmChart::Form_Load()
{
    tavo::fncControlScaleForm(*this);
    tavo::fncControlLoadWindow(*this, fncMainSettingsFile());
    if (gJobState == JobRunning) tavo::fncControlDisableClose(*this);
    // The caption before the kind is known. Given only now, it is not there while the frame
    // takes the window in and sizes and styles it: its title bar measures the caption anew at
    // each of these.
    setWindowTitle("Chart");
    tavo::fncChartReset(chart_);
    tavo::fncChartInitXY(chart_);
    // Set before kind() can raise. From here on closing the window runs Form_Unload.
    loaded_ = true;
    tag_ = std::to_string(gFormIndex);
    const int k = kind();
    const KindLayout& layout = kKinds[k];
    setWindowTitle(layout.caption);
    chart_.setRowCount(rowsOfKind(k));
    chart_.setColumnCount(layout.columns);

    // The marker width as in markerWidth, but left unrounded so that size rounds only once: for
    // 100.4 twips, size(2) gives 201, while doubling the rounded width would give 200.
    const double w = tavo::pixelsToTwips(
        QFontMetricsF(font()).horizontalAdvance(QString::fromUtf8("\u25CF")));
    const auto size = [&](double factor) { return static_cast<int16_t>(std::nearbyint(factor * w)); };
    const auto blue = [&](int16_t series) { tavo::fncChartSetLine(chart_, series, 1, 0, 0, 255); };
    switch (k) {
    case ChartKind::BeamFigure:
        blue(1);
        tavo::fncChartSetMarker(chart_, 3, 12, size(2), 0, 255, 0);
        tavo::fncChartSetMarker(chart_, 5, 13, size(2), 0, 255, 0);
        tavo::fncChartSetMarker(chart_, 7, 15, size(2), 0, 0, 0);
        break;
    case ChartKind::SectionFigure:
        blue(1);
        tavo::fncChartSetLine(chart_, 3, 1, 0, 128, 128);
        break;
    case ChartKind::Stress:
    case ChartKind::Strain:
        blue(1);
        tavo::fncChartSetMarker(chart_, 3, 10, size(1), 255, 0, 0);
        tavo::fncChartSetMarker(chart_, 5, 9, size(1), 0, 255, 0);
        break;
    case ChartKind::StressStrainCurve:
        blue(1);
        tavo::fncChartSetMarker(chart_, 3, 9, size(1), 255, 0, 0);
        break;
    // The kinds left over have two columns and so only series 1.
    default:
        blue(1);
        break;
    }
    // The two figures draw shapes, so both axes need the same scale to keep the proportions true.
    if (k == ChartKind::BeamFigure || k == ChartKind::SectionFigure) chart_.setUniformAxis(true);
    chart_.setAxisTitle(tavo::chartAxis::X, layout.xTitle);
    chart_.setAxisTitle(tavo::chartAxis::Y, layout.yTitle);
    // Called directly because an activation reported before loaded_ was set has been ignored.
    Form_Activate();
}

// Hands the frame a complete set of commands, not a change to the present one. Without a frame
// only the job state is checked.
void frmChart::switchCommands(bool on)
{
    if (!main_) {
        results::checkJobState(on);
        return;
    }
    mdiMain::ChildCommands c;
    if (on) c.print = c.copy = c.arrange = c.closeAll = true;
    main_->setChildCommands(c);
}

void frmChart::Form_Activate() { switchCommands(true); }

void frmChart::Form_Deactivate() { switchCommands(false); }

void frmChart::Form_Resize()
{
    // The chart is the sub-window's widget: it fills the inner area by itself.
}

void frmChart::Form_Unload()
{
    if (unloaded_) return;
    // Set before the rest, so a second call returns at once. The activation handler is silent from
    // here on, which is why Form_Deactivate is called directly below.
    unloaded_ = true;
    tavo::fncControlSaveWindow(*this, fncMainSettingsFile());
    Form_Deactivate();
}

void frmChart::MSChart1_DblClick()
{
    // Stored before the dialog opens, so that the dialog can find its tab in the settings.
    tavo::fncUtilSideWrite(fncOptionWrite(Option::SelectedTab, "4"), "the options dialog's tab",
                           fncMainSettingsFile());
    if (optionDialogOpener()) optionDialogOpener()();
}

void frmChart::MSChart1_MouseDown(int Button, int, float, float)
{
    // Buttons are or-ed, so right and left together arrive as 3 and show no menu.
    if (Button != 2) return;
    results::popupEditMenu(main_, this);
}

void frmChart::closeEvent(QCloseEvent* event)
{
    // Unloading comes before the base class handles the event, so the placement is saved while the
    // window is still open. A window that was never loaded has nothing to save.
    if (loaded_) runGuarded("Form_Unload", [this] { Form_Unload(); });
    QMdiSubWindow::closeEvent(event);
}

void frmChart::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    // The constructor and the scaling in Form_Load resize the window before it counts as loaded.
    if (loaded_ && !unloaded_) Form_Resize();
}
