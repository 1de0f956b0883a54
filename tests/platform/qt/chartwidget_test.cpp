// The chart widget: scales, uniform axes, gaps at empty cells, markers, throttled repaint and
// pictures of a result chart.
#include "platform/qt/chartwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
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

TEST(ChartWidgetPicture, MomentCurvature)
{
    Chart c;
    initLook(c);
    c.setAxisTitle(0, "Curvature (Micro/Length)");
    c.setAxisTitle(1, "Moment x1000");
    c.setColumnCount(2);
    line(c, 1, Color::rgb(0, 0, 255));
    // Elastic up to yield at 5 micro/length, then hardening; the last row stays unwritten.
    const int steps = 120;
    c.setRowCount(steps + 1);
    for (int i = 0; i < steps; ++i) {
        const double phi = 0.5 * i;
        const double m = phi <= 5 ? 30 * phi : 150 + 30 * (1 - std::exp(-(phi - 5) / 20));
        point(c, i + 1, 1, phi, m);
    }
    ChartWidget w(c);
    const QImage img = w.toImage(QSize(640, 420));
    if (const char* path = std::getenv("TAVO_CHART_PNG")) img.save(path);
    EXPECT_GT(countColor(img, img.rect(), 0, 0, 255), 300);
}
