// The chart window: the ten kinds, series styles, marker sizes, commands, placement, double
// click and context menu, value scales of its chart.
#include "results_fixture.h"

#include "platform/core/error51.h"
#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "platform/qt/chartwidget.h"
#include "services/modUtil/modUtil.h"
#include "ui/results/frmChart.h"
#include "ui/results/frmTable.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tavo;

namespace {

// Opens chart windows of kinds 0 to 9 inside a real main frame and checks their layout, commands,
// stored placement, mouse handling and drawing. The fixture's set-up fills the global tables of
// used objects before a window opens, because some kinds take their row count from them. A test
// then passes a kind to open, which puts it in gFormIndex before the window is built and loaded.
// MSChart1() gives the data and axes, and chartWidget() gives the picture drawn from them. The job
// state, the used tables and the option dialog opener outlive a window, so they are put back
// afterwards.
template <class R> std::vector<R> used(int n)
{
    std::vector<R> v(static_cast<std::size_t>(n));
    for (R& r : v) r.Use = 1;
    return v;
}

} // namespace

// The object counts differ on purpose, so that a row count shows its source: the stress and strain
// charts expect 10 rows, the largest of 3 solids, 10 bars and 2 tendons and not their sum of 15.
// The beam's 100 half span fibres give the 100 rows of kinds 6 to 8.
class ChartWindowTest : public ResultWindowTest {
protected:
    // The base set-up has to run first: it clears the used tables, so records stored before it
    // would be lost.
    void SetUp() override
    {
        ResultWindowTest::SetUp();
        use<Solid>(used<Solid>(3));
        use<Bar>(used<Bar>(10));
        use<Tendon>(used<Tendon>(2));
        Beam b;
        b.Use = 1;
        b.HalfSpanFiberNumber = 100;
        use<Beam>({b});
    }
    // The opener is kept by the class, not by a window, and the tests install lambdas that capture
    // their own locals by reference. Dropping it here keeps a later test from calling into locals
    // that no longer exist.
    void TearDown() override
    {
        frmChart::setOptionDialogOpener(nullptr);
        ResultWindowTest::TearDown();
    }
};

// Kinds 4 to 8 get their rows from the used objects; the others have a fixed number, 5 for kind 0
// and 1 for the rest. The columns are pairs of X and Y, so 8 columns hold four series.
TEST_F(ChartWindowTest, KindsHaveTheirCaptionSizeTitlesAndAxes)
{
    struct Case {
        int kind;
        const char* caption;
        int rows;
        int cols;
        const char* x;
        const char* y;
        bool uniform;
    };
    const Case cases[] = {
        {0, "Figure - Beam", 5, 8, "Half Span", "Depth", true},
        {1, "Figure - Section", 1, 4, "Width", "Depth", true},
        {2, "Chart - Moment-Curvature", 1, 2, "Curvature (Micro/Length)", "Moment x1000", false},
        {3, "Chart - Load-Displacement", 1, 2, "Displacement", "Load x1000", false},
        {4, "Chart - Stress", 10, 6, "Compression Stress (Bar/Tendon x10)", "Depth", false},
        {5, "Chart - Strain", 10, 6, "Compression Strain (Tendon x10) (%)", "Depth", false},
        {6, "Chart - Moment", 100, 2, "Half Span", "Moment x1000", false},
        {7, "Chart - Curvature", 100, 2, "Half Span", "Curvature (Micro/Length)", false},
        {8, "Chart - Displacement", 100, 2, "Half Span", "Displacement", false},
        {9, "Chart - Stress-Strain", 1, 4, "Compression/Tension Strain (%)", "Stress", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caption);
        frmChart* w = open<frmChart>(k.kind);
        const Chart& c = w->MSChart1();
        EXPECT_EQ(w->objectName(), "frmChart");
        EXPECT_EQ(w->Tag(), std::to_string(k.kind));
        EXPECT_EQ(w->Caption(), k.caption);
        EXPECT_EQ(c.RowCount(), k.rows);
        EXPECT_EQ(c.ColumnCount(), k.cols);
        EXPECT_EQ(c.axis(chartAxis::X).title, k.x);
        EXPECT_EQ(c.axis(chartAxis::Y).title, k.y);
        EXPECT_EQ(c.UniformAxis(), k.uniform);
        EXPECT_EQ(c.ChartType(), chartType::XY2d);
        EXPECT_EQ(c.axis(chartAxis::Y).gridPen, (ChartPen{penStyle::Solid, 10, Color::rgb(128, 128, 128)}));
        // Rows and columns count from 1. A new chart must hold empty cells rather than zeros,
        // since a zero would be a point to draw. ASSERT stops at the first filled cell, which
        // avoids up to 200 failures for a 100 by 2 chart.
        for (int r = 1; r <= c.RowCount(); ++r)
            for (int col = 1; col <= c.ColumnCount(); ++col) ASSERT_TRUE(c.isEmpty(r, col));
        w->close();
    }
}

// With no used objects the largest count is 0, and the chart gets no row at all, not a single
// blank one.
TEST_F(ChartWindowTest, StressChartWithoutObjectsHasNoRows)
{
    clearUsed();
    EXPECT_EQ(open<frmChart>(4)->MSChart1().RowCount(), 0);
}

// A series is addressed by its X column, and its Y values are in the column after it: series 3
// uses columns 3 and 4. That is why the xColumn values are odd.
TEST_F(ChartWindowTest, SeriesStyles)
{
    struct Series {
        int kind;
        int xColumn;
        int marker; // 0: a line
        Color color;
        // The allowed deviation grows with this factor. Factor 1 allows 0.5, the rounding alone;
        // factor 2 allows 1.5. For example a width of 100.4 is 100 when rounded and 200 when
        // doubled, while doubling first gives 200.8 and so 201.
        int sizeFactor; // marker size in widths of the text "●"
    };
    const Color blue = Color::rgb(0, 0, 255), green = Color::rgb(0, 255, 0), red = Color::rgb(255, 0, 0);
    const Series cases[] = {
        {0, 1, 0, blue, 0},
        {0, 3, markerStyle::FilledUpTriangle, green, 2},
        {0, 5, markerStyle::FilledDownTriangle, green, 2},
        {0, 7, markerStyle::Null, Color::rgb(0, 0, 0), 2},
        {1, 1, 0, blue, 0},
        {1, 3, 0, Color::rgb(0, 128, 128), 0},
        {2, 1, 0, blue, 0},
        {3, 1, 0, blue, 0},
        {4, 1, 0, blue, 0},
        {4, 3, markerStyle::FilledSquare, red, 1},
        {4, 5, markerStyle::FilledCircle, green, 1},
        {5, 3, markerStyle::FilledSquare, red, 1},
        {5, 5, markerStyle::FilledCircle, green, 1},
        {8, 1, 0, blue, 0},
        {9, 1, 0, blue, 0},
        {9, 3, markerStyle::FilledCircle, red, 1},
    };
    for (const Series& k : cases) {
        SCOPED_TRACE("kind " + std::to_string(k.kind) + " series " + std::to_string(k.xColumn));
        frmChart* w = open<frmChart>(k.kind);
        const ChartSeries& s = w->MSChart1().series(k.xColumn);
        if (k.marker == 0) {
            EXPECT_TRUE(s.showLine);
            EXPECT_EQ(s.pen, (ChartPen{penStyle::Solid, 30, k.color}));
        } else {
            // A marker series must have its line switched off, or its separate points would be
            // joined. Fill and outline are checked apart because they are two settings that have
            // to agree.
            EXPECT_FALSE(s.showLine);
            EXPECT_TRUE(s.marker.visible);
            EXPECT_EQ(s.marker.style, k.marker);
            EXPECT_EQ(s.marker.fillColor, k.color);
            EXPECT_EQ(s.marker.pen.color, k.color);
            // The width is rounded after doubling, so the doubled size is within one twip.
            EXPECT_NEAR(s.marker.size, k.sizeFactor * w->markerWidth(), k.sizeFactor - 1 + 0.5);
        }
        w->close();
    }
}

// The sizes are copied out as numbers, so the three windows can stay open together until the
// fixture closes them.
TEST_F(ChartWindowTest, BeamFigureMarkersAreTwiceTheOthers)
{
    const float beam = open<frmChart>(0)->MSChart1().series(3).marker.size;
    const float stress = open<frmChart>(4)->MSChart1().series(3).marker.size;
    const float curve = open<frmChart>(9)->MSChart1().series(3).marker.size;
    // Stops the test here on a zero size, because the last check divides by it. There the
    // tolerance is one twip expressed as a ratio: with stress 100 and beam 201 the ratio is 2.01,
    // just 1/100 away from 2.
    ASSERT_GT(stress, 0);
    EXPECT_EQ(stress, curve);
    EXPECT_NEAR(beam / stress, 2.0, 1.0 / stress);
}

// Kind 10 is the first one past the valid range. The window is opened by hand, as open would let
// the exception escape before the caption could be checked. No columns afterwards shows that the
// error came before any layout was applied.
TEST_F(ChartWindowTest, UnknownKindRaisesError51AndKeepsTheCaption)
{
    gFormIndex = 10;
    auto* w = new frmChart(frame.get());
    frame->mdiArea()->addSubWindow(w);
    EXPECT_THROW(w->Form_Load(), tavo::Error51);
    EXPECT_EQ(w->Caption(), "Chart");
    EXPECT_EQ(w->MSChart1().ColumnCount(), 0);
}

TEST_F(ChartWindowTest, CommandsFollowTheJobState)
{
    // The frame switches every child item from what the active child offers: a chart offers
    // neither Select All, Original Column Width nor Chart.
    frame->mnuEditEdit[4]->setEnabled(true);
    // These items are switched on by hand so that the final checks mean something: had they
    // started disabled, they would pass even if the chart window never touched them.
    frame->mnuEditGrid[2]->setEnabled(true);
    frame->mnuObjectChart->setEnabled(true);
    const std::pair<int16_t, bool> cases[] = {
        {JobIdle, true}, {JobRunning, false}, {JobPaused, false}, {JobEnded, true}};
    for (auto [state, closeAll] : cases) {
        SCOPED_TRACE(state);
        gJobState = state;
        frmChart* w = open<frmChart>(2);
        // Deactivating first turns the commands off, so what is enabled afterwards comes from
        // Form_Activate under this case's job state and not from the opening.
        w->Form_Deactivate();
        w->Form_Activate();
        EXPECT_TRUE(frame->mnuFilePrint[1]->isEnabled());
        EXPECT_TRUE(frame->button("Print")->isEnabled());
        EXPECT_TRUE(frame->mnuEditEdit[1]->isEnabled());
        EXPECT_TRUE(frame->button("Copy")->isEnabled());
        // The last of the seven flags is the one that depends on the job: it is on while idle or
        // ended, and off while running or paused.
        EXPECT_EQ(windowItems(), (std::vector<bool>{true, true, true, true, true, true, closeAll}));
        w->Form_Deactivate();
        EXPECT_FALSE(frame->mnuFilePrint[1]->isEnabled());
        EXPECT_FALSE(frame->button("Print")->isEnabled());
        EXPECT_FALSE(frame->mnuEditEdit[1]->isEnabled());
        EXPECT_FALSE(frame->button("Copy")->isEnabled());
        EXPECT_EQ(windowItems(), std::vector<bool>(7, false));
        // Set back before closing, so that the close and the next case do not run under this
        // case's job state.
        gJobState = JobIdle;
        w->close();
    }
    EXPECT_FALSE(frame->mnuEditEdit[4]->isEnabled());
    EXPECT_FALSE(frame->mnuEditGrid[2]->isEnabled());
    EXPECT_FALSE(frame->mnuObjectChart->isEnabled());
}

// Here the MDI area itself triggers the activation handlers, where the previous test calls them
// directly. Table kind 4 is used because it is a kind that enables the Chart command, which makes
// the change to the chart window visible.
TEST_F(ChartWindowTest, SwitchingChildWindowsSwitchesTheirCommands)
{
    frmTable* table = open<frmTable>(4);
    frmChart* chart = open<frmChart>(2);
    frame->mdiArea()->setActiveSubWindow(table);
    EXPECT_TRUE(frame->mnuObjectChart->isEnabled());
    EXPECT_TRUE(frame->mnuEditEdit[4]->isEnabled());
    // The table switches its commands off; the chart switches on only its own.
    frame->mdiArea()->setActiveSubWindow(chart);
    EXPECT_FALSE(frame->mnuObjectChart->isEnabled());
    EXPECT_FALSE(frame->mnuEditEdit[4]->isEnabled());
    EXPECT_TRUE(frame->mnuEditEdit[1]->isEnabled());
    // Closing the active chart leaves the table's commands to the table.
    chart->close();
    // Lets events queued by the close run before the active window is read.
    QApplication::processEvents();
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), table);
    EXPECT_TRUE(frame->mnuObjectChart->isEnabled());
    EXPECT_TRUE(frame->mnuEditEdit[1]->isEnabled());
}

TEST_F(ChartWindowTest, CloseCommandGreyedOnlyWhenLoadedWhileRunning)
{
    expectCloseGreyedOnlyWhenLoadedWhileRunning<frmChart>(3);
}

TEST_F(ChartWindowTest, AllKindsShareOnePlacement)
{
    // Closing may delete the window. A QPointer turns null in that case, so the check below can
    // accept either a deleted window or one that is still there but unloaded.
    QPointer<frmChart> w = open<frmChart>(2);
    w->showMaximized();
    w->close();
    EXPECT_TRUE(w.isNull() || w->isUnloaded());
    EXPECT_FALSE(frame->mnuEditEdit[1]->isEnabled());
    // The key carries no kind, which is how a window of kind 9 opens maximized after one of kind 2
    // was closed that way. 2 stands for maximized, and the default of -1 would show that nothing
    // was stored.
    EXPECT_EQ(tavo::GetPrivateProfileIntA("frmChart", "State", -1, fncMainSettingsFile().c_str()), 2);
    EXPECT_TRUE(open<frmChart>(9)->isMaximized());
}

TEST_F(ChartWindowTest, DoubleClickSelectsTheAxisTabThenOpensTheOptions)
{
    std::string tabWhenOpened;
    frmChart::setOptionDialogOpener([&] {
        tabWhenOpened = tavo::fncUtilGetProfileString("Option", "SelectedTab", "", fncMainSettingsFile());
    });
    open<frmChart>(2)->MSChart1_DblClick();
    EXPECT_EQ(tabWhenOpened, "4");
}

TEST_F(ChartWindowTest, MouseOnTheChartReachesTheWindow)
{
    int opened = 0;
    frmChart::setOptionDialogOpener([&] { ++opened; });
    frmChart* w = open<frmChart>(2);
    // Real Qt events go to the inner widget, which proves that it passes them on to the window's
    // handlers. The menu is hidden again before the next events, so they do not arrive while a
    // popup is open.
    QTest::mousePress(w->chartWidget(), Qt::RightButton);
    EXPECT_TRUE(frame->mnuEdit->isVisible());
    frame->mnuEdit->hide();
    QTest::mouseRelease(w->chartWidget(), Qt::RightButton);
    QTest::mouseDClick(w->chartWidget(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST_F(ChartWindowTest, OnlyTheRightButtonAloneShowsTheEditMenu)
{
    // The handler is called directly with button masks: 1, 4 and 3 (left and right, 1 + 2) must
    // show nothing, and 2 must show the menu.
    expectEditMenuOnRightButtonAlone(open<frmChart>(3), &frmChart::MSChart1_MouseDown);
}

// The analysis writes the last row and then adds one, so the newest row is never written.
void growingChart(Chart& c)
{
    const double points[][2] = {{10, 100}, {20, 150}, {30, 170}};
    for (const auto& p : points) {
        // Read before the chart grows: the current last row takes the point, then a blank one is
        // added. From one row, three points fill rows 1 to 3 and leave row 4 empty.
        const int row = c.RowCount();
        c.setRow(row);
        c.setColumn(1);
        c.setData(formatGeneral(p[0]));
        c.setColumn(2);
        c.setData(formatGeneral(p[1]));
        c.setRowCount(row + 1);
    }
}

TEST_F(ChartWindowTest, ValueScalesReadBackAndRefusals)
{
    frmChart* w = open<frmChart>(2);
    Chart& c = w->MSChart1();
    growingChart(c);
    ASSERT_EQ(c.RowCount(), 4);
    // Automatic: X 10..30 in steps of 5 (raw step 4), Y 100..170 in steps of 20 (raw 14).
    const ChartValueScale x = c.valueScale(chartAxis::X);
    EXPECT_TRUE(x.Auto);
    EXPECT_DOUBLE_EQ(x.Minimum, 10);
    EXPECT_DOUBLE_EQ(x.Maximum, 30);
    EXPECT_EQ(x.MajorDivision, 4);
    // The Y span of 70 over 5 gives the raw step 14, taken up to 20. As 170 is no multiple of 20,
    // the maximum rises to 180, and 80 / 20 makes 4 divisions. The blank fourth row must not
    // count, or the minimum would be drawn towards 0.
    const ChartValueScale y = c.valueScale(chartAxis::Y);
    EXPECT_DOUBLE_EQ(y.Minimum, 100);
    EXPECT_DOUBLE_EQ(y.Maximum, 180);
    EXPECT_EQ(y.MajorDivision, 4);

    // Refused values leave that one property as it was.
    struct Refused {
        const char* min;
        const char* max;
        const char* div;
    };
    // The texts include ones that are no number, 1e999, which is too large for a double, and the
    // division counts 21 and 0, while 3 is accepted further down.
    for (const Refused& r : {Refused{"N/A", "", "21"}, Refused{"1e999", "abc", "0"}}) {
        EXPECT_FALSE(c.setValueScaleMinimum(chartAxis::Y, r.min));
        EXPECT_FALSE(c.setValueScaleMaximum(chartAxis::Y, r.max));
        EXPECT_FALSE(c.setValueScaleMajorDivision(chartAxis::Y, r.div));
    }
    EXPECT_TRUE(c.valueScale(chartAxis::Y).Auto);
    EXPECT_TRUE(c.setValueScaleMinimum(chartAxis::Y, "-50"));
    EXPECT_TRUE(c.setValueScaleMaximum(chartAxis::Y, "250"));
    EXPECT_TRUE(c.setValueScaleMajorDivision(chartAxis::Y, "3"));
    // Setting values by hand ends the automatic scale. The span from -50 to 250 in 3 divisions
    // gives steps of 100, hence the four ticks expected below.
    const ChartValueScale fixed = c.valueScale(chartAxis::Y);
    EXPECT_FALSE(fixed.Auto);
    EXPECT_EQ(fixed.Minimum, -50);
    EXPECT_EQ(fixed.Maximum, 250);
    EXPECT_EQ(fixed.MajorDivision, 3);

    QImage img(480, 360, QImage::Format_ARGB32);
    QPainter p(&img);
    EXPECT_EQ(w->chartWidget()->geometry(p, QRectF(0, 0, 480, 360)).y.ticks(),
              (std::vector<double>{-50, 50, 150, 250}));
    // A minimum not below the maximum is taken, and the axis is drawn as automatic.
    EXPECT_TRUE(c.setValueScaleMinimum(chartAxis::Y, "250"));
    const AxisRange drawn = w->chartWidget()->geometry(p, QRectF(0, 0, 480, 360)).y;
    EXPECT_DOUBLE_EQ(drawn.minimum, 100);
    EXPECT_DOUBLE_EQ(drawn.maximum, 180);
}

TEST_F(ChartWindowTest, NeverWrittenLastRowDrawsNoPoint)
{
    frmChart* w = open<frmChart>(2);
    growingChart(w->MSChart1());
    const QImage img = w->chartWidget()->toImage(QSize(480, 360));
    // The painter works on a copy, so the picture being examined stays as it was drawn. The
    // geometry is asked for at the same 480 by 360 size; with another size, map would point at the
    // wrong pixels.
    QImage probe(img);
    QPainter p(&probe);
    const ChartGeometry g = w->chartWidget()->geometry(p, QRectF(0, 0, 480, 360));
    p.end();
    // Looks at a 5 by 5 block around the mapped point, because rounding and smoothed edges can
    // move the line by a pixel or so.
    auto blueAt = [&](double x, double y) {
        const QPointF at = g.map(x, y);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QRgb px = img.pixel(int(at.x()) + dx, int(at.y()) + dy);
                if (qBlue(px) > 200 && qRed(px) < 60 && qGreen(px) < 60) return true;
            }
        return false;
    };
    // Both points are midpoints of drawn segments: (15, 125) between (10, 100) and (20, 150), and
    // (25, 160) between (20, 150) and (30, 170). A line from (30, 170) to (0, 0) would pass x = 20
    // at 170 * 20 / 30 = 113.33, well below the real curve's 150 there.
    EXPECT_TRUE(blueAt(15, 125));
    EXPECT_TRUE(blueAt(25, 160));
    // The empty fourth row is no point at (0, 0): no line runs back from (30, 170).
    EXPECT_FALSE(blueAt(20, 113.33));
}

TEST_F(ChartWindowTest, BeamFigurePicture)
{
    frmChart* w = open<frmChart>(0);
    Chart& c = w->MSChart1();
    // Half span 3000, flexural span 1000, section from -0 to -600, as the Figure command
    // writes it.
    const double outline[][2] = {{0, 0}, {3000, 0}, {3000, -600}, {0, -600}};
    for (int i = 0; i < 4; ++i) {
        c.setValue(i + 1, 1, outline[i][0]);
        c.setValue(i + 1, 2, outline[i][1]);
    }
    // The upward triangle sits at the lower corner (3000, -600), the downward one on the top edge
    // at 500, half the flexural span. The last series has the Null marker style; its two points
    // lie a tenth of the size outside the outline, 300 across and 60 up or down, and so widen the
    // automatic axes.
    c.setValue(1, 3, 3000);
    c.setValue(1, 4, -600);
    c.setValue(1, 5, 500);
    c.setValue(1, 6, 0);
    c.setValue(1, 7, 3300);
    c.setValue(1, 8, 60);
    c.setValue(2, 7, -300);
    c.setValue(2, 8, -660);
    const QImage img = w->chartWidget()->toImage(QSize(640, 300));
    // Saves the picture for viewing when the variable names a path; the checks do not depend on
    // it.
    if (const char* path = std::getenv("TAVO_BEAM_PNG")) img.save(path);
    // If a triangle is as high as it is wide, two of them cover 4 x w x w pixels, 256 for w = 8.
    // The limit of 128 is half of that, which leaves room for blended edge pixels that miss the
    // colour thresholds.
    int green = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGreen(img.pixel(x, y)) > 200 && qRed(img.pixel(x, y)) < 60 && qBlue(img.pixel(x, y)) < 60) ++green;
    // Two triangles 2 x w across: w is at least 8 pixels in any usable font.
    EXPECT_GT(green, 2 * 8 * 8);
}
