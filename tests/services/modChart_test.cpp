/*
 * Drives the chart helpers and reads the result back from the Chart. Reset empties the grid,
 * InitXY gives both axes the same fonts, pens and automatic scale, and the line and marker helpers
 * change a single series picked by number. Where a helper must overwrite a setting, the test first
 * gives it another value, so that a helper leaving it alone is caught.
 */
#include "services/modChart/modChart.h"

#include <gtest/gtest.h>

using namespace tavo;

TEST(ChartHelpers, ResetLeavesNoDataLabelsOrSamples)
{
    Chart c;
    c.setRowCount(4);
    c.setColumnCount(6);
    c.setRowLabelCount(2);
    c.setColumnLabelCount(3);
    c.setRandomFill(true);
    fncChartReset(c);
    EXPECT_EQ(c.RowCount(), 0);
    EXPECT_EQ(c.ColumnCount(), 0);
    EXPECT_EQ(c.RowLabelCount(), 0);
    EXPECT_EQ(c.ColumnLabelCount(), 0);
    EXPECT_FALSE(c.RandomFill());
    // The grid is enlarged again after the reset: cells that kept old samples, or were filled
    // because the random flag survived, would not be empty.
    c.setRowCount(3);
    c.setColumnCount(2);
    for (int r = 1; r <= 3; ++r)
        for (int k = 1; k <= 2; ++k)
            EXPECT_TRUE(c.isEmpty(r, k));
}

TEST(ChartHelpers, InitXYGivesTheProgramsLook)
{
    Chart c;
    // These three settings differ from what the helper must leave behind; skipping one of them
    // would fail a check below.
    c.setUniformAxis(true);
    c.setBackdropColor(Color::rgb(1, 2, 3));
    c.setValueScaleMinimum(chartAxis::Y, 5.0); // switches Auto off
    fncChartInitXY(c);
    EXPECT_EQ(c.ChartType(), 16);
    EXPECT_EQ(c.backdropColor(), Color::rgb(255, 255, 255));
    EXPECT_FALSE(c.UniformAxis());
    for (int id : {chartAxis::X, chartAxis::Y}) {
        const ChartAxisStyle& a = c.axis(id);
        EXPECT_EQ(a.titleFont.size, 12) << id;
        EXPECT_EQ(a.titleFont.color, Color::rgb(0, 0, 255)) << id;
        EXPECT_EQ(a.labelFont.size, 12) << id;
        EXPECT_EQ(a.labelFont.color, Color::rgb(0, 0, 128)) << id;
        EXPECT_EQ(a.axisPen, (ChartPen{penStyle::Solid, 10, Color::rgb(128, 128, 128)})) << id;
        EXPECT_EQ(a.gridPen, (ChartPen{penStyle::Solid, 10, Color::rgb(128, 128, 128)})) << id;
        EXPECT_TRUE(c.valueScaleAuto(id)) << id;
    }
}

TEST(ChartHelpers, LineColourIsAutomaticWhenAnyComponentIsNegative)
{
    // One negative component is enough: 0, 0, -5 gives the automatic colour just as -1, 0, 0 does,
    // while 0 itself is an ordinary component.
    struct Case { int r, g, b; Color expected; } cases[] = {
        {-1, 0, 0, Color::autoColor()},
        {0, 0, -5, Color::autoColor()},
        {0, 0, 255, Color::rgb(0, 0, 255)},
        {255, 128, 0, Color::rgb(255, 128, 0)},
    };
    for (auto k : cases) {
        Chart c;
        c.setColumnCount(4);
        fncChartSetLine(c, 3, penStyle::Dotted, k.r, k.g, k.b);
        const ChartSeries& s = c.series(3);
        EXPECT_TRUE(s.showLine);
        EXPECT_EQ(s.pen, (ChartPen{penStyle::Dotted, 30, k.expected})) << k.r << "," << k.g << "," << k.b;
        EXPECT_EQ(c.series(1), ChartSeries{}); // the other series keeps its defaults
    }
}

TEST(ChartHelpers, MarkerReplacesTheLine)
{
    Chart c;
    c.setColumnCount(2);
    // The line is switched on first, so that showLine being false below can only come from the
    // marker call.
    fncChartSetLine(c, 1, penStyle::Solid, 0, 0, 0);
    fncChartSetMarker(c, 1, markerStyle::FilledSquare, 195, 255, 0, 0);
    const ChartSeries& s = c.series(1);
    EXPECT_FALSE(s.showLine);
    EXPECT_FALSE(s.autoMarker);
    EXPECT_TRUE(s.marker.visible);
    EXPECT_EQ(s.marker.style, markerStyle::FilledSquare);
    EXPECT_FLOAT_EQ(s.marker.size, 195);
    EXPECT_EQ(s.marker.fillColor, Color::rgb(255, 0, 0));
    EXPECT_EQ(s.marker.pen, (ChartPen{penStyle::Solid, 30, Color::rgb(255, 0, 0)}));

    // A second call on the same series overwrites the first; the lone negative green turns both
    // the fill and the outline automatic.
    fncChartSetMarker(c, 1, markerStyle::Null, 100, 0, -1, 0);
    EXPECT_EQ(c.series(1).marker.fillColor, Color::autoColor());
    EXPECT_EQ(c.series(1).marker.pen.color, Color::autoColor());
}
