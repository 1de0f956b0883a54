/*
 * Computes chart data for the beam, the cross-section, a material's stress-strain curve and the
 * solver's result curves. The beam and section functions collect their points in a vector, test
 * that each is finite, and only then change the chart. The curve and the re-plot split the work:
 * one function returns either points or a refusal, and another writes the points. Model depths
 * grow downward, so they are negated to become chart heights. Chart columns go in x, y pairs:
 * series s has its x in column 2s - 1.
 */
#include "ui/main/figures.h"

#include "engine/modMain/model.h"
#include "engine/modMain/options.h"
#include "engine/modMain/validate.h"
#include "engine/modSS/modSS.h"
#include "platform/controls/flexgrid.h"
#include "platform/core/error51.h"
#include "platform/core/numtext.h"
#include "platform/core/path.h"
#include "services/modChart/modChart.h"
#include "services/modUtil/modUtil.h"
#include "ui/main/grid_row.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979;
// The most cells a figure holds (128 MB of values); a Number near 32767 on many objects asks
// for far more.
constexpr long long kMostCells = 1LL << 24;

struct Point {
    int row;
    int xColumn;
    double x;
    double y;
};

bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// 1-based model row of the k-th used record of a kind: the row the object editor shows.
template <class R>
int modelRowOfUsed(int k)
{
    // Counts the used records in model order, k from 0: with Use 1, 0, 1 and k = 1 the answer is
    // row 3. A k beyond the used records falls through to k + 1.
    const std::vector<R>& model = modelTable<R>();
    const int n = std::min<int>(modelCount<R>(), static_cast<int>(model.size()));
    for (int i = 0, seen = 0; i < n; ++i)
        if (model[static_cast<size_t>(i)].Use == 1 && seen++ == k)
            return i + 1;
    return k + 1;
}

std::string objectField(const char* kind, int row, const char* field, double value)
{
    return std::string(kind) + " " + std::to_string(row) + ", " + field + ": " + tavo::formatGeneral(value);
}

int rowsAtLeast(int rows, int need)
{
    return static_cast<int>(tavo::fncUtilMax(tavo::Variant(rows), tavo::Variant(need)).toDouble());
}

// The object whose Number asks for the most rows, for the message when they are too many.
struct Biggest {
    int need = -1;
    const char* kind = "";
    int used = 0; // index among the used objects of the kind
    int16_t number = 0;
    void consider(int n, const char* k, int u, int16_t num)
    {
        // Strictly greater, so on a tie the message names the first object considered.
        if (n > need) {
            need = n;
            kind = k;
            used = u;
            number = num;
        }
    }
};

int modelRowOfUsed(const char* kind, int used)
{
    const std::string_view k = kind;
    if (k == "Solid") return modelRowOfUsed<Solid>(used);
    if (k == "Bar") return modelRowOfUsed<Bar>(used);
    if (k == "Tendon") return modelRowOfUsed<Tendon>(used);
    return modelRowOfUsed<AxialForce>(used);
}

void writePoints(tavo::Chart& chart, const std::vector<Point>& points)
{
    for (const Point& p : points)
        chart.setPoint(p.row, p.xColumn, p.x, p.y);
}

// Copies of a bar, tendon or axial force spread about x = 0 at `spacing`.
template <class R>
void markerCopies(const R& r, int xColumn, double spacing, std::vector<Point>& out)
{
    // The copies are centred: Number 3 at spacing 40 gives x = -40, 0 and 40. A Number of 0 or
    // less adds no points.
    for (int j = 0; j < r.Number; ++j)
        out.push_back({j + 1, xColumn, -spacing * (r.Number - 1) / 2 + spacing * j, -r.Depth});
}

} // namespace

std::string fncFigureBeam(tavo::Chart& chart)
{
    if (gUsedSolidCount < 1)
        return "No solid is used: the beam's top and bottom are not known.";
    const Beam& b = gUsedBeams.at(0);
    const int row = modelRowOfUsed<Beam>(0);
    // Negated so that a NaN span is refused along with zero and negative ones.
    if (!(b.Span > 0))
        return objectField("Beam", row, "Span", b.Span) + " leaves no beam to draw.";
    // Half the beam is drawn, x running from 0 to L. With Span 4000, Top 0 and Bottom 500, L is
    // 2000, h is 500, and the series in column 7 is a vertical line at x = 2200 from y = 50 down
    // to -550.
    const double L = b.Span / 2, F = b.FlexuralSpan / 2, T = b.Top, B = b.Bottom, h = B - T;
    if (!(h > 0))
        return "The used solids' top and bottom are both at " + tavo::formatGeneral(T) +
               ": the beam has no depth to draw.";
    const std::vector<Point> points = {
        {1, 1, 0, -T},           {2, 1, L, -T},           {3, 1, L, -B}, {4, 1, 0, -B},
        {1, 3, L, -B},           {1, 5, F, -T},
        {1, 7, 1.1 * L, -T + 0.1 * h}, {2, 7, 1.1 * L, -B - 0.1 * h},
    };
    // Spans are finite, so only a section height beyond the number range leaves a point out.
    for (const Point& p : points)
        if (!finite(p))
            return "The used solids' top " + tavo::formatGeneral(T) + " and bottom " + tavo::formatGeneral(B) +
                   " give no position to draw.";
    writePoints(chart, points);
    return {};
}

std::string fncFigureSection(tavo::Chart& chart, int16_t markerSize)
{
    const int nS = gUsedSolidCount, nB = gUsedBarCount, nT = gUsedTendonCount, nA = gUsedAxialForceCount;
    int rows = chart.RowCount();
    Biggest biggest;
    for (int k = 0; k < nS; ++k) {
        const int16_t n = gUsedSolids[static_cast<size_t>(k)].Number;
        // A solid takes four corners per copy and one closing point, so Number 3 needs 13 rows.
        // The loop that places the corners must use the same count.
        rows = rowsAtLeast(rows, 4 * n + 1);
        biggest.consider(4 * n + 1, "Solid", k, n);
    }
    auto markersRows = [&](auto& used, int count, const char* kind) {
        for (int k = 0; k < count; ++k) {
            const int16_t n = used[static_cast<size_t>(k)].Number;
            rows = rowsAtLeast(rows, n + 1);
            biggest.consider(n + 1, kind, k, n);
        }
    };
    markersRows(gUsedBars, nB, "Bar");
    markersRows(gUsedTendons, nT, "Tendon");
    markersRows(gUsedAxialForces, nA, "Axial Force");
    // Two series come before the objects, then one for each used object in the order solids, bars,
    // tendons, axial forces. The first series numbers further down follow this order, so they must
    // change together with it.
    const int columns = 2 * (2 + nS + nB + nT + nA);
    // Widened first because the product could overflow an int. A solid with Number 32767 asks for
    // 131069 rows: 62 used objects (128 columns) still fit under the limit, 63 do not.
    if (static_cast<long long>(rows) * columns > kMostCells)
        return objectField(biggest.kind, modelRowOfUsed(biggest.kind, biggest.used), "Number", biggest.number) +
               " gives too many points to draw.";

    // Every point first: one that cannot be placed leaves the whole figure empty. The message
    // names the object and the field its position comes from.
    std::vector<Point> points;
    points.reserve(static_cast<size_t>(5 * nS + 2 * (nB + nT + nA)));
    auto placed = [&](size_t from) {
        for (size_t i = from; i < points.size(); ++i)
            if (!finite(points[i]))
                return false;
        return true;
    };
    auto noPosition = [](const char* kind, int used, const char* field, double v) {
        return objectField(kind, modelRowOfUsed(kind, used), field, v) + " gives no position to draw.";
    };
    for (int k = 0; k < nS; ++k) {
        const Solid& s = gUsedSolids[static_cast<size_t>(k)];
        const int xc = 2 * k + 5;
        const double W = s.Width, N = s.Number;
        const double yTop = -(s.Depth - s.Height / 2), yBottom = -(s.Depth + s.Height / 2);
        // x(j) is the j-th vertical edge of N copies standing side by side about x = 0: width 200
        // and N = 3 give -300, -100, 100 and 300.
        auto x = [&](int j) { return -W * N / 2 + W * j; };
        const size_t from = points.size();
        int row = 1;
        // Each copy runs top right, bottom right, bottom left, top left. The line on to the next
        // copy's top right then draws the top edge over both.
        for (int j = 0; j < s.Number; ++j) {
            points.push_back({row++, xc, x(j + 1), yTop});
            points.push_back({row++, xc, x(j + 1), yBottom});
            points.push_back({row++, xc, x(j), yBottom});
            points.push_back({row++, xc, x(j), yTop});
        }
        // Closes the last copy along its top. A Number of 0 or less has no corners, so max keeps
        // the index at 0 and this is the solid's only point, on row 1.
        points.push_back({row, xc, x(std::max<int>(s.Number, 0)), yTop});
        if (!placed(from)) {
            const bool xBad = !std::isfinite(x(0)) || !std::isfinite(x(std::max<int>(s.Number, 0)));
            return xBad ? noPosition("Solid", k, "Width", W) : noPosition("Solid", k, "Depth", s.Depth);
        }
    }
    auto markers = [&](auto& used, int count, int firstSeries, const char* kind, double factor) {
        for (int k = 0; k < count; ++k) {
            const auto& r = used[static_cast<size_t>(k)];
            const size_t from = points.size();
            // The square root is the diameter of a circle of the record's area. Bars pass factor 2
            // and tendons 3: an area near 314.16 has diameter 20, so bars stand 40 apart. A
            // negative area gives NaN, which placed() turns down.
            markerCopies(r, 2 * (firstSeries + k) - 1, factor * std::sqrt(4 * r.Area / kPi), points);
            if (!placed(from))
                return noPosition(kind, k, "Area", r.Area);
        }
        return std::string();
    };
    if (std::string m = markers(gUsedBars, nB, 3 + nS, "Bar", 2); !m.empty())
        return m;
    if (std::string m = markers(gUsedTendons, nT, 3 + nS + nB, "Tendon", 3); !m.empty())
        return m;
    // The axial forces share one spacing, half the Depth of the first used one: 300 there puts the
    // copies of each force 150 apart. The test on nA avoids reading an element that is not there.
    const double forceSpacing = nA > 0 ? gUsedAxialForces[0].Depth / 2 : 0;
    for (int k = 0; k < nA; ++k) {
        const size_t from = points.size();
        markerCopies(gUsedAxialForces[static_cast<size_t>(k)], 2 * (3 + nS + nB + nT + k) - 1, forceSpacing, points);
        if (!placed(from))
            return noPosition("Axial Force", 0, "Depth", gUsedAxialForces[0].Depth);
    }

    // The checks are over, and the chart changes only from here on. It gets its size before the
    // styles and points, which address the new columns.
    chart.setRowCount(rows);
    chart.setColumnCount(columns);
    for (int k = 0; k < nS; ++k)
        tavo::fncChartSetLine(chart, static_cast<int16_t>(2 * k + 5), 1, -1, -1, -1);
    auto style = [&](int firstSeries, int count, int16_t marker, int r, int g, int b) {
        for (int k = 0; k < count; ++k)
            tavo::fncChartSetMarker(chart, static_cast<int16_t>(2 * (firstSeries + k) - 1), marker, markerSize, r, g, b);
    };
    style(3 + nS, nB, 10, 255, 0, 0);
    style(3 + nS + nB, nT, 9, 0, 255, 0);
    style(3 + nS + nB + nT, nA, 11, 0, 0, 255);
    writePoints(chart, points);
    return {};
}

// ---------------------------------------------------------------------------------------------
// Material curve

namespace {

struct CurveRange {
    const char* frame;  // the options dialog's frame
    const char* prefix; // of the keys
    Option from, to, step;
    const char* captionPart;
};

const CurveRange& rangeOf(int16_t kind)
{
    static const CurveRange ranges[] = {
        {"Strain for Solid", "StrainSolid", Option::StrainSolidFrom, Option::StrainSolidTo, Option::StrainSolidStep,
         " - Solid - "},
        {"Strain for Bar", "StrainBar", Option::StrainBarFrom, Option::StrainBarTo, Option::StrainBarStep,
         " - Bar - "},
        {"Strain for Tendon", "StrainTendon", Option::StrainTendonFrom, Option::StrainTendonTo,
         Option::StrainTendonStep, " - Tendon - "},
    };
    if (kind < 1 || kind > 3)
        tavo::raiseError51("grid kind " + std::to_string(kind));
    return ranges[kind - 1];
}

// Overloads on the record type let curveOf stay one template: the compiler picks the law and the
// check that belong to R.
double law(const double& x, const Solid& r) { return fncSSSolid(x, r); }
double law(const double& x, const Bar& r) { return fncSSBar(x, r); }
double law(const double& x, const Tendon& r) { return fncSSTendon(x, r); }
std::string check(const Solid& r, int row) { return fncMainCheckSolid(r, row); }
std::string check(const Bar& r, int row) { return fncMainCheckBar(r, row); }
std::string check(const Tendon& r, int row) { return fncMainCheckTendon(r, row); }

// The option range, or why it cannot be drawn.
std::string readRange(const CurveRange& k, double& from, double& to, double& step, int& rowCount)
{
    const std::string prefix = k.prefix;
    from = fncOptionDouble(k.from);
    to = fncOptionDouble(k.to);
    step = fncOptionDouble(k.step);
    auto field = [&](const char* name, double v) {
        return std::string(k.frame) + ", " + name + " (" + prefix + name + "): " + tavo::formatGeneral(v);
    };
    // Tested first because a NaN would slip past the direction test below, where its comparisons
    // are false.
    for (auto [name, v] : {std::pair{"From", from}, std::pair{"To", to}, std::pair{"Step", step}})
        if (!std::isfinite(v))
            return field(name, v) + " is not a finite number.";
    const std::string between = " from " + tavo::formatGeneral(from) + " to " + tavo::formatGeneral(to) + ".";
    // The sign of the step must point from From to To. Equal ends pass with a step other than 0
    // and give one point.
    if (step == 0 || (step > 0 && from > to) || (step < 0 && from < to))
        return field("Step", step) + " does not lead" + between;
    // With From = 1 a step of 1E-17 is lost in rounding: x would stay put, and the curve would
    // repeat one point up to its row limit.
    if (from + step == from)
        return field("Step", step) + " is too small to move" + between;
    // Three more than the number of steps: 0 to 10 by 0.5 is 20 steps, 21 points and 23 rows,
    // which leaves two rows without a point.
    const double rows = std::nearbyint((to - from) / step + 3);
    // Finite ends far apart can still overflow to infinity, so the limit is tested before the cast
    // to int.
    if (!(rows <= 32767))
        return field("Step", step) + " gives too many points" + between;
    rowCount = static_cast<int>(rows);
    return {};
}

// Works on a temporary record filled from the cell texts, not on the model, so the curve shows the
// row as the grid has it. Each refusal returns at once without points, and the laws run only after
// type, file, record and range have passed.
template <class R>
MaterialCurve curveOf(int16_t kind, const std::vector<std::string>& cells, int row)
{
    MaterialCurve out;
    auto cell = [&](size_t offset) { return offset < cells.size() ? cells[offset] : std::string(); };
    const std::string type = cell(2), file = cell(3);
    if (type.empty()) {
        out.refusal = "No object type in the current row.";
        return out;
    }
    R record{};
    // A field that has no column in this grid keeps its value from R{}.
    for (const Field<R>& f : fieldsOf<R>())
        if (const int k = columnOfField(kind, f.name); k >= 0)
            f.setText(record, cell(static_cast<size_t>(k))); // a cell that does not convert leaves 0
    if (type == "File") {
        if (file.empty()) {
            out.refusal = "No file name.";
            return out;
        }
        const SSFileCheck found = fncSSCheckFile(file, fncMainProjectFolder());
        if (found.problem == SSFileProblem::NotFound) {
            out.refusal = "File not found: \"" + file + "\".";
            return out;
        }
        if (found.problem == SSFileProblem::Unreadable) {
            out.refusal = "Can't read \"" + file + "\": " + found.reason + ".";
            return out;
        }
    }
    if (std::string m = check(record, row); !m.empty()) {
        out.refusal = m;
        return out;
    }
    const CurveRange& k = rangeOf(kind);
    double from = 0, to = 0, step = 0;
    if (std::string m = readRange(k, from, to, step, out.rowCount); !m.empty()) {
        out.refusal = m;
        return out;
    }

    // A cancelled question of a law ends the curve and leaves the job state as it was.
    gSSConfinementCancelled = false;
    fncSSFileRefresh(); // a curve file edited since the last run or chart is read again
    const int16_t jobState = gJobState;
    // Law calls go through here because a cancel shows only in the global flag, not in the
    // returned stress. After false the caller must return `out` at once; its points and watch are
    // already emptied.
    auto stress = [&](const double& x, double& y) {
        y = law(x, record);
        if (!gSSConfinementCancelled)
            return true;
        gJobState = jobState;
        out.cancelled = true;
        out.points.clear();
        out.watch.reset();
        return false;
    };
    out.points.reserve(static_cast<size_t>(out.rowCount));
    // x is built up by adding, so rounding can gain or lose the point at To. The size test keeps
    // the points within rowCount, the rows the chart will have.
    for (double x = from; (step > 0 ? x <= to : x >= to) && static_cast<int>(out.points.size()) < out.rowCount;
         x += step) {
        double y = 0;
        if (!stress(x, y))
            return out;
        out.points.emplace_back(x * 100, y);
    }
    // Text that does not parse simply leaves the curve without a watch point. The law takes the
    // plain strain and the chart a hundredfold: 0.002 is drawn at 0.2.
    if (!record.WatchStrain.empty())
        if (const auto w = tavo::parseNumber(record.WatchStrain)) {
            double y = 0;
            if (!stress(*w, y))
                return out;
            out.watch = std::pair(*w * 100, y);
        }
    out.captionPart = k.captionPart + record.Type;
    if (record.Type == "File")
        out.captionPart += " - " + tavo::fncUtilCompactPath(record.File, 0);
    return out;
}

} // namespace

MaterialCurve fncCurveOfRow(int16_t kind, const std::vector<std::string>& cells, int row)
{
    switch (kind) {
    case 1: return curveOf<Solid>(kind, cells, row);
    case 2: return curveOf<Bar>(kind, cells, row);
    case 3: return curveOf<Tendon>(kind, cells, row);
    }
    tavo::raiseError51("grid kind " + std::to_string(kind));
}

void fncCurveWrite(tavo::Chart& chart, const MaterialCurve& curve)
{
    // The rows must exist before points go into them. The curve is series 1; the watch strain is a
    // single point of series 2, whose x is column 3.
    chart.setRowCount(curve.rowCount);
    for (size_t i = 0; i < curve.points.size(); ++i)
        chart.setPoint(static_cast<int>(i) + 1, 1, curve.points[i].first, curve.points[i].second);
    if (curve.watch)
        chart.setPoint(1, 3, curve.watch->first, curve.watch->second);
}

// ---------------------------------------------------------------------------------------------
// Solver re-plot

SolverReplot fncReplotOfTable(const tavo::FlexGrid& t)
{
    SolverReplot out;
    // A table of 12 rows, 1 of them fixed, holds 10 results and gives a rowCount of 11.
    const int results = t.Rows() - t.FixedRows() - 1; // the run keeps one empty row below
    if (results < 1) {
        out.refusal = "The solver table holds no results yet.";
        return out;
    }
    static const char* const headers[] = {"Load", "Displacement", "Moment", "Curvature"};
    for (int r = 1; r <= results; ++r) {
        const int gridRow = t.FixedRows() + r - 1;
        double v[4] = {};
        for (int c = 0; c < 4; ++c) {
            // Columns count from the first one that is not fixed, in the order of `headers`, so
            // v[0] is the load and v[3] the curvature.
            const std::string& text = t.TextMatrix(gridRow, t.FixedCols() + c);
            const auto n = tavo::parseNumber(text);
            if (!n) {
                out.refusal = "Table - Solver, row " + std::to_string(gridRow) + ", " + headers[c] + ": \"" +
                              text + "\" is not a number.";
                // Earlier rows are already stored, so both lists are emptied to keep half a curve
                // out of a refusal.
                out.momentCurvature.clear();
                out.loadDisplacement.clear();
                return out;
            }
            v[c] = *n;
        }
        // Curvature in millionths is x and a thousandth of the moment is y: 2.5E-06 and 150000
        // give (2.5, 150).
        out.momentCurvature.emplace_back(v[3] / 1E-06, v[2] / 1000);
        out.loadDisplacement.emplace_back(v[1], v[0] / 1000);
    }
    out.rowCount = results + 1;
    return out;
}

void fncReplotWrite(tavo::Chart& chart, int rowCount, const std::vector<std::pair<double, double>>& points)
{
    // rowCount has to be one more than the number of points, as fncReplotOfTable sets it. With a
    // larger count, the rows between the last point and the last row would be neither written nor
    // cleared.
    chart.setRowCount(rowCount);
    for (size_t i = 0; i < points.size(); ++i)
        chart.setPoint(static_cast<int>(i) + 1, 1, points[i].first, points[i].second);
    // The last row stays unwritten, as the run leaves it.
    for (int c = 1; c <= chart.ColumnCount(); ++c)
        chart.clearValue(rowCount, c);
}
