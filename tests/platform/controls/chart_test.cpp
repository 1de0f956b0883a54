/*
 * Checks the chart control without drawing it: a grid of optional numbers, the X and Y scales
 * worked out from it, and the look of each series. Cells are numbered from 1 and columns pair up,
 * an odd X column followed by its Y, so a row gives a point only where both cells of a pair hold
 * numbers. Those points make the data range, the range makes the automatic scale, and a manual
 * scale starts from what the chart showed before.
 */
#include "platform/controls/chart.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>
#include <stdexcept>

using tavo::Chart;
using tavo::ChartValueScale;
using tavo::chartAxis::X;
using tavo::chartAxis::Y;

// Each pass fills row r - 1 and then adds row r, so every growth has fresh data to carry over. The
// last pass writes 1000 into row 999 and leaves row 1000 empty. Widening to four columns
// afterwards must not shift a cell to another row or column.
TEST(Chart, DataGridKeepsCellsWhenItGrows) {
    Chart c;
    c.setRowCount(1);
    c.setColumnCount(2);
    c.setRow(1);
    c.setColumn(2);
    // setData writes to the cell chosen by setRow and setColumn, here row 1, column 2.
    c.setData("1.5");
    for (int r = 2; r <= 1000; ++r) {
        c.setValue(r - 1, 1, r);
        c.setRowCount(r);
    }
    EXPECT_EQ(c.value(1, 2), 1.5);
    EXPECT_EQ(c.value(999, 1), 1000);
    EXPECT_TRUE(c.isEmpty(1000, 1));
    c.setColumnCount(4);
    EXPECT_EQ(c.value(1, 2), 1.5);
    EXPECT_TRUE(c.isEmpty(1, 4));
    EXPECT_THROW(c.value(1001, 1), std::out_of_range);
    EXPECT_THROW(c.setRow(0), std::out_of_range);
}

// Text goes through a number and back, so the result is the number's general form and not the text
// typed: "0.00001" returns as "1E-05" and "-0" loses its sign. Text that is no number empties the
// cell instead of keeping the value of the case before.
TEST(Chart, DataTextAndEmptyCells) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"0.00001", "1E-05"}, {"-250", "-250"}, {"", ""}, {"abc", ""}, {"-0", "0"}};
    Chart c;
    c.setRowCount(1);
    c.setColumnCount(1);
    for (const Case& k : cases) {
        c.setData(k.in);
        EXPECT_EQ(c.Data(), k.out) << k.in;
    }
    // The last case left 0 in this cell, so finding it empty shows that an infinite value clears
    // what was there. No cell may hold a value that is not finite, or the data range would spread
    // it to the scales.
    c.setValue(1, 1, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(c.isEmpty(1, 1));
    c.setValue(1, 1, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(c.isEmpty(1, 1));
}

TEST(Chart, ValueScaleRefusesOnlyTheBadProperty) {
    struct Case {
        const char* min;
        const char* max;
        const char* div;
        ChartValueScale expected;
    } cases[] = {
        {"-5", "5", "4", {false, -5, 5, 4}},
        {"N/A", "5", "4", {false, 0, 5, 4}},   // Minimum refused, the others applied
        // A refused value keeps what the chart showed without data: 0 to 1 in 5.
        {"-5", "inf", "4", {false, -5, 1, 4}},
        {"-5", "5", "21", {false, -5, 5, 5}}, // MajorDivision outside 1..20
        {"-5", "5", "0", {false, -5, 5, 5}},
        {"-5", "5", "20", {false, -5, 5, 20}},
        {"5", "-5", "1", {false, 5, -5, 1}},   // min not below max: accepted, drawn as automatic
    };
    for (const Case& k : cases) {
        // A new chart for each case, since a refused value leaves the earlier one standing and
        // would carry over from the previous case.
        Chart c;
        // Automatic must go off first: this stores the scale shown at that moment, which the
        // refused properties then fall back on.
        c.setValueScaleAuto(Y, false);
        c.setValueScaleMinimum(Y, std::string_view(k.min));
        c.setValueScaleMaximum(Y, std::string_view(k.max));
        c.setValueScaleMajorDivision(Y, std::string_view(k.div));
        EXPECT_EQ(c.valueScale(Y), k.expected) << k.min << " " << k.max << " " << k.div;
        EXPECT_EQ(c.storedScale(X), ChartValueScale{}); // the other axis is untouched
    }
}

TEST(Chart, AutomaticScaleFollowsTheDataAndIsKeptWhenSwitchedOff) {
    Chart c;
    c.setRowCount(3);
    c.setColumnCount(4);
    c.setValue(1, 1, 0.5);
    c.setValue(1, 2, -0.2);
    c.setValue(2, 1, 9.3);
    c.setValue(2, 2, 0.1);
    c.setValue(3, 3, 100); // X without a Y: no point
    auto x = c.dataRange(X);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->first, 0.5);
    EXPECT_EQ(x->second, 9.3);
    // X: 0.5..9.3, step 2 -> 0..10 in 5; Y: -0.2..0.1, step 0.1 -> -0.2..0.1 in 3.
    EXPECT_EQ(c.valueScale(X), (ChartValueScale{true, 0, 10, 5}));
    // Multiples of 0.1 are not exact in binary, so the Y limits are compared with a tolerance,
    // while the whole-number X limits are compared exactly.
    const ChartValueScale y = c.valueScale(Y);
    EXPECT_NEAR(y.Minimum, -0.2, 1e-12);
    EXPECT_NEAR(y.Maximum, 0.1, 1e-12);
    EXPECT_EQ(y.MajorDivision, 3);
    // Switching automatic off copies the computed 0 to 10 in 5 into the stored scale, so the
    // picture does not jump.
    c.setValueScaleAuto(X, false);
    EXPECT_EQ(c.valueScale(X), (ChartValueScale{false, 0, 10, 5}));
    // The setter accepts 20 although the maximum is 10, so limits can be entered in either order.
    // The check is left to drawnScale, which uses the automatic limits while the pair is unusable.
    EXPECT_TRUE(c.setValueScaleMinimum(X, 20.0));
    EXPECT_EQ(c.drawnScale(X), (ChartValueScale{false, 0, 10, 5})); // 20 >= 10: drawn automatic
}

// A range of no width has no step to divide it by, so the limits must open on both sides of the
// value. -250 is tried as well as 0, because widening in proportion to the value has to work for
// negative values too.
TEST(Chart, AutoScaleOfAFlatRangeIsWidened) {
    const ChartValueScale zero = Chart::autoScale(0, 0);
    EXPECT_LT(zero.Minimum, 0);
    EXPECT_GT(zero.Maximum, 0);
    const ChartValueScale flat = Chart::autoScale(-250, -250);
    EXPECT_LT(flat.Minimum, -250);
    EXPECT_GT(flat.Maximum, -250);
    EXPECT_GE(flat.MajorDivision, 2);
}

// Series 3 is the second pair, columns 3 and 4. Asking for a series never set gives the defaults,
// and setting series 3 must leave series 1 at them.
TEST(Chart, SeriesAreAddressedByTheirXColumn) {
    Chart c;
    EXPECT_EQ(c.series(3), tavo::ChartSeries{});
    tavo::ChartMarker m;
    m.visible = true;
    m.style = tavo::markerStyle::FilledDiamond;
    m.size = 200;
    m.fillColor = tavo::Color::rgb(0, 0, 255);
    c.setSeriesMarker(3, false, m);
    c.setSeriesLine(3, false, tavo::ChartPen{tavo::penStyle::Solid, 30, tavo::Color::rgb(0, 0, 255)});
    EXPECT_FALSE(c.series(3).showLine);
    EXPECT_FALSE(c.series(3).autoMarker);
    EXPECT_EQ(c.series(3).marker.style, 11);
    EXPECT_EQ(c.series(3).pen.width, 30);
    EXPECT_EQ(c.series(1), tavo::ChartSeries{});
    EXPECT_THROW(c.axis(2), std::out_of_range);
}

// The data range is kept up to date as points come, move and go, instead of counted at every
// paint: after each change it equals a count over every point.
TEST(Chart, DataRangeFollowsEveryKindOfChange) {
    // The reference count: it visits every pair in every row through value() alone, so it shares
    // nothing with the range the chart maintains. The bound x + 1 leaves out a last column without
    // a partner, and no points at all gives nullopt, as dataRange must.
    auto counted = [](const Chart& c, int id) {
        std::optional<std::pair<double, double>> r;
        for (int row = 1; row <= c.RowCount(); ++row)
            for (int x = 1; x + 1 <= c.ColumnCount(); x += 2) {
                const auto vx = c.value(row, x), vy = c.value(row, x + 1);
                if (!vx || !vy) continue;
                const double v = id == X ? *vx : *vy;
                r = r ? std::make_pair(std::min(r->first, v), std::max(r->second, v)) : std::make_pair(v, v);
            }
        return r;
    };
    struct Step {
        const char* what;
        void (*change)(Chart&);
    };
    // The steps run on one chart and each builds on the state left by those before, so their order
    // matters.
    const Step steps[] = {
        {"points appended row by row",
         [](Chart& c) {
             // Leaves X 1 to 5 and Y 10 to 50 in rows 1 to 5, plus an empty row 6 that later steps
             // fill.
             for (int r = 1; r <= 5; ++r) {
                 c.setPoint(r, 1, r, 10.0 * r);
                 c.setRowCount(r + 1);
             }
         }},
        {"the largest X moved inwards", [](Chart& c) { c.setPoint(5, 1, 2.5, 7); }},
        {"the smallest Y emptied", [](Chart& c) { c.clearValue(1, 2); }},
        {"an X without its Y is no point", [](Chart& c) { c.setValue(6, 3, -100); }},
        {"its Y makes it one", [](Chart& c) { c.setValue(6, 4, 1000); }},
        {"a point written twice with the same value", [](Chart& c) { c.setPoint(6, 3, -100, 1000); }},
        {"the rows holding the extremes cut off", [](Chart& c) { c.setRowCount(4); }},
        {"a text that is no number empties a cell",
         [](Chart& c) {
             // After the cut the points are (2, 20), (3, 30) and (4, 40). Emptying the X of row 2
             // drops its Y as well, so the ranges shrink to 3..4 and 30..40.
             c.setRow(2);
             c.setColumn(1);
             c.setData("abc");
         }},
        {"a third column without a partner", [](Chart& c) {
             c.setColumnCount(5);
             // Far outside the other values, so counting this lone X by mistake would show at
             // once.
             c.setValue(3, 5, 1e9);
         }},
        {"the partner column added", [](Chart& c) {
             c.setColumnCount(6);
             // Completes the point (1e9, -1e9), which now stretches the X maximum and the Y
             // minimum.
             c.setValue(3, 6, -1e9);
         }},
        {"everything emptied", [](Chart& c) { c.setRowCount(0); }},
    };
    Chart c;
    c.setColumnCount(4);
    c.setRowCount(1);
    for (const Step& s : steps) {
        s.change(c);
        // Compared after every step, since a later change could hide a range that was wrong for a
        // while.
        for (int id : {X, Y}) EXPECT_EQ(c.dataRange(id), counted(c, id)) << s.what << ", axis " << id;
    }
}
