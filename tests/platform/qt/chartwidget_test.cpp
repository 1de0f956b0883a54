// The chart widget: scales, uniform axes, gaps at empty cells, markers, throttled repaint and
// pictures of a result chart.
#include "platform/qt/chartwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>

using namespace tavo;

namespace {

// The look the chart windows give every chart: blue titles, navy labels, grey pens.
void initLook(Chart& c)
{
    for (int id = 0; id < 2; ++id) {
        ChartAxisStyle a = c.axis(id);
        a.titleFont.size = 12;
        a.titleFont.color = Color::rgb(0, 0, 255);
        a.labelFont.size = 12;
        a.labelFont.color = Color::rgb(0, 0, 128);
        a.axisPen = ChartPen{penStyle::Solid, 10, Color::rgb(128, 128, 128)};
        a.gridPen = ChartPen{penStyle::Solid, 10, Color::rgb(128, 128, 128)};
        c.setAxis(id, a);
    }
}

void line(Chart& c, int xColumn, Color color)
{
    c.setSeriesLine(xColumn, true, ChartPen{penStyle::Solid, 30, color});
}

void marker(Chart& c, int xColumn, int style, float size, Color color)
{
    ChartSeries s = c.series(xColumn);
    s.showLine = false;
    s.autoMarker = false;
    s.marker.visible = true;
    s.marker.style = style;
    s.marker.size = size;
    s.marker.fillColor = color;
    s.marker.pen = ChartPen{penStyle::Solid, 30, color};
    c.setSeries(xColumn, s);
}

void point(Chart& c, int row, int xColumn, double x, double y)
{
    c.setValue(row, xColumn, x);
    c.setValue(row, xColumn + 1, y);
}

bool isColor(QRgb px, int r, int g, int b, int tol = 40)
{
    return std::abs(qRed(px) - r) <= tol && std::abs(qGreen(px) - g) <= tol &&
           std::abs(qBlue(px) - b) <= tol;
}

int countColor(const QImage& img, const QRect& area, int r, int g, int b)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isColor(img.pixel(x, y), r, g, b)) ++n;
    return n;
}

// Bounding box of the pixels of one colour.
QRect boxOf(const QImage& img, int r, int g, int b)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (isColor(img.pixel(x, y), r, g, b, 20)) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace


// Two series at known places: a line, and an empty cell in the middle of it.
TEST(ChartWidgetPicture, EmptyCellBreaksTheLine)
{
    Chart c;
    initLook(c);
    c.setColumnCount(2);
    c.setRowCount(11);
    line(c, 1, Color::rgb(0, 0, 255));
    for (int i = 0; i <= 10; ++i)
        if (i != 5) point(c, i + 1, 1, i, 1 + 0.05 * (i % 2)); // a nearly flat line near y = 1
    ChartWidget w(c);
    QImage img = w.toImage(QSize(500, 300));
    QPainter p(&img);
    const ChartGeometry g = w.geometry(p, QRectF(0, 0, 500, 300));
    p.end();
    auto blueNear = [&](double x) {
        const QPointF at = g.map(x, 1.025);
        return countColor(img, QRect(int(at.x()) - 1, int(at.y()) - 6, 3, 13), 0, 0, 255) > 0;
    };
    // Row 6 (x = 5) is empty: nothing between x = 4 and x = 6, the line on either side.
    EXPECT_TRUE(blueNear(2.5));
    EXPECT_TRUE(blueNear(7.5));
    EXPECT_FALSE(blueNear(4.5));
    EXPECT_FALSE(blueNear(5));
    EXPECT_FALSE(blueNear(5.5));
}

// A 300 x 600 rectangle (width x height) drawn in a wide control.
QImage rectangleChart(bool uniform, ChartGeometry* geometry = nullptr)
{
    Chart c;
    initLook(c);
    c.setColumnCount(2);
    c.setRowCount(5);
    line(c, 1, Color::rgb(0, 0, 255));
    const double xs[5] = {0, 300, 300, 0, 0};
    const double ys[5] = {0, 0, -600, -600, 0};
    for (int i = 0; i < 5; ++i) point(c, i + 1, 1, xs[i], ys[i]);
    c.setUniformAxis(uniform);
    ChartWidget w(c);
    QImage img = w.toImage(QSize(800, 400));
    if (geometry) {
        QPainter p(&img);
        *geometry = w.geometry(p, QRectF(0, 0, 800, 400));
    }
    return img;
}

TEST(ChartWidgetPicture, UniformAxesKeepTheAspect)
{
    ChartGeometry g;
    const QRect box = boxOf(rectangleChart(true, &g), 0, 0, 255);
    ASSERT_TRUE(box.isValid());
    // One length scale on both axes: the rectangle is half as wide as it is high.
    EXPECT_NEAR(double(box.width()) / box.height(), 0.5, 0.03);
    const double unitX = (g.x.maximum - g.x.minimum) / g.plot.width();
    const double unitY = (g.y.maximum - g.y.minimum) / g.plot.height();
    EXPECT_NEAR(unitX / unitY, 1.0, 1e-9);
    // The widened X axis still has its ticks on round values, and not too many of them.
    for (double t : g.x.ticks()) EXPECT_NEAR(std::remainder(t, g.x.step), 0.0, 1e-9 * g.x.step);
    EXPECT_LE(g.x.ticks().size(), 13u);

    // A very tall figure in a wide control: the X axis widens many times over and still reads
    // in a dozen round steps.
    Chart tall;
    tall.setColumnCount(2);
    tall.setRowCount(2);
    point(tall, 1, 1, 0, 0);
    point(tall, 2, 1, 1, 1000);
    tall.setUniformAxis(true);
    ChartWidget tw(tall);
    QImage img(800, 200, QImage::Format_ARGB32);
    QPainter p(&img);
    const ChartGeometry tg = tw.geometry(p, QRectF(0, 0, 800, 200));
    EXPECT_GT(tg.x.maximum - tg.x.minimum, 1000);
    EXPECT_GE(tg.x.ticks().size(), 3u);
    EXPECT_LE(tg.x.ticks().size(), 13u);

    // Without uniform axes the same rectangle is stretched to the plot.
    const QRect stretched = boxOf(rectangleChart(false), 0, 0, 255);
    EXPECT_GT(double(stretched.width()) / stretched.height(), 1.0);
}

// A beam 3000 long and 600 deep in a low, wide control: the depth axis widens and its labels
// are thinned; the datum keeps its label.
TEST(ChartWidgetPicture, ThinnedLabelsKeepZero)
{
    Chart c;
    initLook(c);
    c.setColumnCount(2);
    c.setRowCount(2);
    line(c, 1, Color::rgb(0, 0, 255));
    // The beam figure's two range points, 10 % beyond the beam.
    point(c, 1, 1, -300, -660);
    point(c, 2, 1, 3300, 60);
    c.setUniformAxis(true);
    ChartWidget w(c);
    QImage img = w.toImage(QSize(640, 300));
    QPainter p(&img);
    const ChartGeometry g = w.geometry(p, QRectF(0, 0, 640, 300));
    p.end();
    const std::vector<double> ticks = g.y.ticks();
    ASSERT_GT(ticks.size(), 8u); // enough ticks that their labels are thinned
    auto labelAt = [&](double v) {
        const int y = int(g.map(0, v).y());
        return countColor(img, QRect(0, y - 2, int(g.plot.left()) - 8, 5), 0, 0, 128) > 0;
    };
    EXPECT_TRUE(labelAt(0));
    // Every other tick is labelled: the ones beside 0 are not.
    EXPECT_FALSE(labelAt(g.y.step));
    EXPECT_FALSE(labelAt(-g.y.step));
    EXPECT_TRUE(labelAt(-2 * g.y.step));
}

// Each marker style at a known size: 600 twips = 40 pixels across at 96 dpi.
TEST(ChartWidgetPicture, MarkerOfEachStyle)
{
    struct Case {
        int style;
        double area; // pixels covered, worked out from the shape 40 pixels across
        int upperMinusLower; // sign of (pixels above centre - pixels below)
    };
    const Case cases[] = {
        {markerStyle::FilledCircle, 3.14159 * 20 * 20, 0},
        {markerStyle::FilledSquare, 40 * 40, 0},
        {markerStyle::FilledDiamond, 40 * 40 / 2.0, 0},
        {markerStyle::FilledUpTriangle, 40 * 40 / 2.0, -1},
        {markerStyle::FilledDownTriangle, 40 * 40 / 2.0, 1},
        {markerStyle::Null, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.style);
        Chart c;
        initLook(c);
        c.setColumnCount(4);
        c.setRowCount(2);
        // Series 1 holds the extent, series 3 the marker in the middle.
        marker(c, 1, markerStyle::Null, 600, Color::rgb(0, 0, 0));
        point(c, 1, 1, 0, 0);
        point(c, 2, 1, 10, 10);
        marker(c, 3, k.style, 600, Color::rgb(255, 0, 0));
        point(c, 1, 3, 5, 5);
        ChartWidget w(c);
        QImage img = w.toImage(QSize(400, 400));
        QPainter p(&img);
        const QPointF at = w.geometry(p, QRectF(0, 0, 400, 400)).map(5, 5);
        p.end();
        const QRect around(int(at.x()) - 30, int(at.y()) - 30, 61, 61);
        const int n = countColor(img, around, 255, 0, 0);
        EXPECT_GE(n, k.area * 0.85);
        EXPECT_LE(n, k.area * 1.15 + 1);
        const int upper = countColor(img, QRect(around.left(), around.top(), 61, 30), 255, 0, 0);
        const int lower = countColor(img, QRect(around.left(), int(at.y()) + 1, 61, 30), 255, 0, 0);
        if (k.upperMinusLower > 0) { EXPECT_GT(upper, 2 * lower); }
        if (k.upperMinusLower < 0) { EXPECT_GT(lower, 2 * upper); }
    }
}

// The beam figure's markers are twice the others: the covered area grows four times.
TEST(ChartWidgetPicture, MarkerSizeScalesTheArea)
{
    auto covered = [](float size) {
        Chart c;
        c.setColumnCount(2);
        c.setRowCount(1);
        marker(c, 1, markerStyle::FilledSquare, size, Color::rgb(255, 0, 0));
        point(c, 1, 1, 5, 5);
        ChartWidget w(c);
        const QImage img = w.toImage(QSize(300, 300));
        return countColor(img, img.rect(), 255, 0, 0);
    };
    EXPECT_NEAR(double(covered(300)) / covered(150), 4.0, 0.3);
}

TEST(ChartWidgetScale, FixedScaleIsDrawnAsSet)
{
    Chart c;
    c.setColumnCount(2);
    c.setRowCount(2);
    point(c, 1, 1, 0, 0);
    point(c, 2, 1, 7, 3);
    ASSERT_TRUE(c.setValueScaleMinimum(chartAxis::X, -2.0));
    ASSERT_TRUE(c.setValueScaleMaximum(chartAxis::X, 10.0));
    ASSERT_TRUE(c.setValueScaleMajorDivision(chartAxis::X, 3.0));
    ChartWidget w(c);
    QImage img(400, 300, QImage::Format_ARGB32);
    QPainter p(&img);
    ChartGeometry g = w.geometry(p, QRectF(0, 0, 400, 300));
    EXPECT_DOUBLE_EQ(g.x.minimum, -2);
    EXPECT_DOUBLE_EQ(g.x.maximum, 10);
    EXPECT_EQ(g.x.ticks(), (std::vector<double>{-2, 2, 6, 10}));
    // Y stays automatic: 0..3 in steps of 1 (raw step 0.6 rounds up to 1).
    EXPECT_DOUBLE_EQ(g.y.minimum, 0);
    EXPECT_DOUBLE_EQ(g.y.maximum, 3);

    // A minimum not below the maximum draws the axis as automatic: 0..7 by 2 gives 0..8.
    ASSERT_TRUE(c.setValueScaleMinimum(chartAxis::X, 10.0));
    g = w.geometry(p, QRectF(0, 0, 400, 300));
    EXPECT_DOUBLE_EQ(g.x.minimum, 0);
    EXPECT_DOUBLE_EQ(g.x.maximum, 8);
    EXPECT_EQ(g.x.ticks().size(), 5u);
}

TEST(ChartWidgetScale, DataAtTheEndsOfTheNumberRangeStillDraw)
{
    Chart c;
    c.setColumnCount(2);
    c.setRowCount(2);
    line(c, 1, Color::rgb(0, 0, 255));
    point(c, 1, 1, -1.7e308, -1.7e308);
    point(c, 2, 1, 1.7e308, 1.7e308);
    ChartWidget w(c);
    QImage img(300, 200, QImage::Format_ARGB32);
    QPainter p(&img);
    const ChartGeometry g = w.geometry(p, QRectF(0, 0, 300, 200));
    EXPECT_TRUE(std::isfinite(g.x.minimum) && std::isfinite(g.x.maximum));
    EXPECT_LT(g.y.minimum, g.y.maximum);
    w.drawChart(p, QRectF(0, 0, 300, 200));
}

TEST(ChartWidgetScale, PensKeepTheirPhysicalWidthOnAPrinterPage)
{
    // A horizontal line 30 twips wide: 2 pixels at 96 dpi, 6.25 at 300 dpi.
    auto thickness = [](int dpi) {
        Chart c;
        c.setColumnCount(2);
        c.setRowCount(2);
        line(c, 1, Color::rgb(0, 0, 255));
        point(c, 1, 1, 0, 1);
        point(c, 2, 1, 10, 1);
        ChartWidget w(c);
        const int side = 4 * dpi;
        QImage img(side, side, QImage::Format_ARGB32);
        img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
        img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
        img.fill(Qt::white);
        QPainter p(&img);
        w.drawChart(p, QRectF(0, 0, side, side));
        const QPointF at = w.geometry(p, QRectF(0, 0, side, side)).map(5, 1);
        p.end();
        int n = 0;
        for (int y = int(at.y()) - 20; y <= int(at.y()) + 20; ++y)
            if (isColor(img.pixel(int(at.x()), y), 0, 0, 255, 60)) ++n;
        return n;
    };
    EXPECT_NEAR(thickness(96), 2, 1);
    EXPECT_NEAR(thickness(300), 6.25, 1.5);
}

TEST(ChartWidget, CopiesItselfToTheClipboardAsAPicture)
{
    Chart c;
    ChartWidget w(c);
    w.resize(320, 200);
    QApplication::clipboard()->clear();
    w.copyToClipboard();
    const QImage img = QApplication::clipboard()->image();
    EXPECT_EQ(img.size(), QSize(320, 200));
}

// A layout made again after some cells changed keeps the series whose cells did not change;
// the picture must still equal one laid out from scratch, whether the change keeps the scales,
// widens them, fills a series that drew nothing or empties a cell.
TEST(ChartWidget, ChangedCellsGiveThePictureOfAFreshLayout)
{
    struct Case {
        const char* what;
        std::function<void(Chart&)> change;
    };
    const Case cases[] = {
        {"one series within the scales", [](Chart& c) { point(c, 2, 3, 1.5, 2.5); }},
        {"a point that widens the scales", [](Chart& c) { point(c, 3, 5, 40, -30); }},
        {"an empty series filled",
         [](Chart& c) {
             point(c, 1, 7, 1, 1);
             point(c, 2, 7, 3, 3);
         }},
        {"a cell emptied", [](Chart& c) { c.clearValue(2, 1); }},
    };
    const QSize size(400, 300);
    for (const Case& k : cases) {
        Chart c;
        initLook(c);
        c.setColumnCount(8);
        c.setRowCount(4);
        const Color colors[4] = {Color::rgb(0, 0, 255), Color::rgb(255, 0, 0), Color::rgb(0, 160, 0),
                                 Color::rgb(0, 128, 128)};
        for (int s = 0; s < 4; ++s) line(c, 2 * s + 1, colors[s]);
        for (int s = 0; s < 3; ++s)
            for (int r = 1; r <= 4; ++r) point(c, r, 2 * s + 1, r, (s + 1) * (r % 3));
        ChartWidget w(c);
        w.toImage(size);
        k.change(c);
        const QImage again = w.toImage(size);
        ChartWidget fresh(c);
        EXPECT_TRUE(again == fresh.toImage(size)) << k.what;
    }
}

// A chart growing by a point per step, as the run's curves grow, is laid out again only from
// its new points while the scales stay; whatever happens meanwhile, every picture is the one a
// fresh layout gives.
TEST(ChartWidget, AGrowingSeriesGivesThePictureOfAFreshLayout)
{
    struct Case {
        const char* what;
        bool fixedScales;
        int spareRows; // empty rows after the last point
        std::function<void(Chart&, int row)> meanwhile; // after the point of `row`
    };
    const Case cases[] = {
        {"fixed scales", true, 1, [](Chart&, int) {}},
        {"no spare row", true, 0, [](Chart&, int) {}},
        {"scales that follow the data", false, 1, [](Chart&, int) {}},
        {"a gap", true, 1, [](Chart& c, int row) {
             if (row == 40) c.clearValue(row, 2);
         }},
        {"an earlier point moved", true, 1, [](Chart& c, int row) {
             if (row == 60) c.setPoint(10, 1, 10, 90);
         }},
        {"a second series", true, 1, [](Chart& c, int row) {
             if (row % 7 == 0) c.setPoint(row / 7, 3, row, 50);
         }},
    };
    const QSize size(400, 300);
    for (const Case& k : cases) {
        // The same chart twice: a widget that lays out one leaves the other's untouched.
        Chart c, twin;
        for (Chart* t : {&c, &twin}) {
            initLook(*t);
            t->setColumnCount(4);
            t->setRowCount(1);
            line(*t, 1, Color::rgb(0, 0, 255));
            line(*t, 3, Color::rgb(255, 0, 0));
            if (k.fixedScales) {
                for (int id : {0, 1}) {
                    t->setValueScaleMinimum(id, 0.0);
                    t->setValueScaleMaximum(id, 100.0);
                }
            }
        }
        ChartWidget w(c);
        for (int row = 1; row <= 80; ++row) {
            for (Chart* t : {&c, &twin}) {
                t->setRowCount(std::max(t->RowCount(), row));
                t->setPoint(row, 1, row, 50 + 40 * std::sin(row / 9.0));
                k.meanwhile(*t, row);
                t->setRowCount(row + k.spareRows);
            }
            if (row % 4 != 0)
                continue;
            const QImage shown = w.toImage(size);
            ChartWidget fresh(twin);
            ASSERT_TRUE(shown == fresh.toImage(size)) << k.what << ", row " << row;
        }
    }
}

TEST(ChartWidget, RepaintsAtMostThirtyTimesASecondWhileDataChange)
{
    Chart c;
    c.setColumnCount(2);
    ChartWidget w(c);
    w.resize(300, 200);
    w.show();
    QApplication::processEvents();
    const int before = w.paintCount();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3000; ++i) {
        c.setRowCount(i + 1);
        point(c, i + 1, 1, i, std::sqrt(double(i)));
        QApplication::processEvents();
    }
    // Let the last change reach the screen too.
    QTest::qWait(2 * ChartWidget::kRefreshMs);
    const qint64 ms = clock.elapsed();
    const int paints = w.paintCount() - before;
    EXPECT_GE(paints, 1);
    EXPECT_LE(paints, ms / ChartWidget::kRefreshMs + 2);
}

TEST(ChartWidget, EveryChangeAfterARepaintRepaintsAgain)
{
    Chart c;
    c.setColumnCount(2);
    c.setRowCount(3);
    ChartWidget w(c);
    w.resize(300, 200);
    w.show();
    QTest::qWait(2 * ChartWidget::kRefreshMs);
    for (int k = 1; k <= 3; ++k) {
        const int before = w.paintCount();
        for (int i = 0; i < 100; ++i)
            point(c, k, 1, i, k * i);
        QTest::qWait(3 * ChartWidget::kRefreshMs);
        EXPECT_EQ(w.paintCount(), before + 1) << k;
    }
}

TEST(ChartWidgetPicture, MomentCurvature)
{
    Chart c;
    initLook(c);
    c.setAxisTitle(0, "Curvature (Micro/Length)");
    c.setAxisTitle(1, "Moment x1000");
    c.setColumnCount(2);
    line(c, 1, Color::rgb(0, 0, 255));
    // Elastic up to yield at 5 micro/length and 150, then hardening towards 180; the last row
    // stays unwritten, as the analysis leaves it.
    const int steps = 121;
    c.setRowCount(steps + 1);
    auto moment = [](double phi) { return phi <= 5 ? 30 * phi : 150 + 30 * (1 - std::exp(-(phi - 5) / 20)); };
    for (int i = 0; i < steps; ++i) point(c, i + 1, 1, 0.5 * i, moment(0.5 * i));
    ChartWidget w(c);
    QImage img = w.toImage(QSize(640, 420));
    if (const char* path = std::getenv("TAVO_CHART_PNG")) img.save(path);
    QPainter p(&img);
    const ChartGeometry g = w.geometry(p, QRectF(0, 0, 640, 420));
    p.end();
    // Round automatic scales: X 0..60 by 20, Y 0..200 by 50.
    EXPECT_EQ(g.x.ticks(), (std::vector<double>{0, 20, 40, 60}));
    EXPECT_EQ(g.y.ticks(), (std::vector<double>{0, 50, 100, 150, 200}));
    auto blueAt = [&](double x, double y) {
        const QPointF at = g.map(x, y);
        return countColor(img, QRect(int(at.x()) - 2, int(at.y()) - 2, 5, 5), 0, 0, 255) > 0;
    };
    EXPECT_TRUE(blueAt(2.5, 75));              // on the elastic branch
    EXPECT_TRUE(blueAt(5, 150));               // the knee
    EXPECT_TRUE(blueAt(30, moment(30)));       // the hardening branch
    EXPECT_TRUE(blueAt(60, moment(60)));       // the last step
    EXPECT_FALSE(blueAt(30, 100));             // below the curve
    EXPECT_FALSE(blueAt(2.5, 150));            // left of the knee
    // Titles in blue, labels in navy.
    EXPECT_GT(countColor(img, img.rect(), 0, 0, 255), 0);
    EXPECT_GT(countColor(img, QRect(0, 0, int(g.plot.left()), img.height()), 0, 0, 128), 20);
}
