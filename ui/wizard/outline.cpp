/*
 * Redraws the section preview from the raw inputs as closed polylines in chart columns, x in the
 * first column of a pair and y in the next. Each pair is blanked before its shape is written, so a
 * cell whose write fails stays empty instead of showing an old point. Depths are plotted as
 * negative y, with the section's top edge at minus its top depth. Field text that does not parse
 * travels through the formulas as NaN rather than stopping the drawing.
 */
#include "ui/wizard/outline.h"

#include "platform/controls/chart.h"
#include "platform/core/numtext.h"
#include "services/modUtil/modUtil.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

namespace wizard {

namespace {

using Points = std::vector<std::pair<double, double>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double number(const std::string& text)
{
    const auto v = tavo::parseNumber(text);
    return v ? *v : kNaN;
}

// Each cell is one step: a cell that cannot be written is skipped and the rest goes on.
template <class F> void step(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

void blank(tavo::Chart& chart, int xColumn)
{
    // Chart rows count from 1, while the point vectors count from 0.
    const int n = chart.RowCount();
    for (int r = 1; r <= n; ++r) {
        step([&] { chart.clearValue(r, xColumn); });
        step([&] { chart.clearValue(r, xColumn + 1); });
    }
}

void write(tavo::Chart& chart, int xColumn, const Points& points)
{
    // Rows left over from a longer outline are kept: 5 trapezoid points after a 61-point ellipse
    // leave rows 6 to 61 blank.
    step([&] {
        const tavo::Variant rows = tavo::fncUtilMax(tavo::Variant::Long(chart.RowCount()),
                                                    tavo::Variant::Long(static_cast<int32_t>(points.size())));
        chart.setRowCount(static_cast<int>(rows.toDouble()));
    });
    for (size_t k = 0; k < points.size(); ++k) {
        const int row = static_cast<int>(k) + 1;
        step([&] { chart.setValue(row, xColumn, points[k].first); });
        step([&] { chart.setValue(row, xColumn + 1, points[k].second); });
    }
}

// Top width t, bottom width b, height h, top depth d; counter-clockwise from the top left.
Points trapezoid(double t, double b, double h, double d)
{
    return {{-t / 2, -d}, {-b / 2, -h - d}, {b / 2, -h - d}, {t / 2, -d}, {-t / 2, -d}};
}

Points ellipse(double w, double h, double d)
{
    Points p;
    p.reserve(61);
    const double a = w / 2, b = h / 2;
    for (int k = 0; k <= 60; ++k) {
        const double theta = k * 3.14159265358979 / 30;
        const double x = a * std::cos(theta);
        // A zero width would divide 0 by 0, so the result is set to NaN outright.
        const double half = a == 0 ? kNaN : std::sqrt((1 - (x * x) / (a * a)) * (b * b));
        // The first 31 points run along the upper half from right to left, the rest return below.
        // With w 4, h 2 and d 1, y is -2 at k 0, -1 at k 15 and -3 at k 45.
        p.emplace_back(x, k <= 30 ? half - b - d : -half - b - d);
    }
    return p;
}

Points iSection(double A, double B, double C, double D, double E, double F, double P)
{
    // D, E and F stack downwards from P: 2, 10 and 3 with P 1 give y levels -1, -3, -13 and -16.
    // The last point repeats the first to close the outline.
    return {{-A / 2, -P},
            {-A / 2, -D - P},
            {-B / 2, -D - P},
            {-B / 2, -(D + E) - P},
            {-C / 2, -(D + E) - P},
            {-C / 2, -(D + E + F) - P},
            {C / 2, -(D + E + F) - P},
            {C / 2, -(D + E) - P},
            {B / 2, -(D + E) - P},
            {B / 2, -D - P},
            {A / 2, -D - P},
            {A / 2, -P},
            {-A / 2, -P}};
}

} // namespace

void drawOutline(tavo::Chart& chart, const SectionInput& in)
{
    const auto& d = in.dims;
    blank(chart, 1);
    switch (in.whole) {
    case shape::Trapezoid:
        write(chart, 1, trapezoid(number(d[0]), number(d[1]), number(d[2]), number(in.top)));
        break;
    // The height is at index 2, as for the trapezoid; index 1 is not read here.
    case shape::Ellipse: write(chart, 1, ellipse(number(d[0]), number(d[2]), number(in.top))); break;
    case shape::ISection:
        write(chart, 1,
              iSection(number(d[0]), number(d[1]), number(d[2]), number(d[3]), number(d[4]), number(d[5]),
                       number(in.top)));
        break;
    default: break; // nothing selected: no outline
    }
    // Blanking comes before the return so that an earlier hole disappears when the whole shape
    // takes none.
    blank(chart, 3);
    if (in.whole != shape::Trapezoid && in.whole != shape::Ellipse)
        return;
    const auto& h = in.holeDims;
    if (in.hole == shape::Trapezoid)
        write(chart, 3, trapezoid(number(h[0]), number(h[1]), number(h[2]), number(in.holeTop)));
    else if (in.hole == shape::Ellipse)
        write(chart, 3, ellipse(number(h[0]), number(h[2]), number(in.holeTop)));
}

} // namespace wizard
