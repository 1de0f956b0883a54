/*
 * Turns the wizard's field texts into a list of horizontal strips and, if every check passes, into
 * solid records. planFibers() reads the fields, splits the section into up to three zones, gives
 * each zone a row count, checks the totals and only then computes the rows. fncAddFibers() runs it
 * first and touches the global gSolids and gSolidCount only when it returned an empty message.
 * User errors come back as text, while impossible option indexes raise error 51.
 */
#include "ui/wizard/fibers.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "services/modUtil/modUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace wizard {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kMaxSolids = 32767;

// A field read for the generation; the first one that is no number names the refusal.
class Reader {
public:
    // Text that is no number reads as 0, so reading goes on and only the first refusal is kept.
    // The caller must look at `refusal` before it trusts the values.
    double operator()(const char* field, const std::string& text)
    {
        const std::optional<double> v = tavo::parseNumber(text);
        if (!v && refusal.empty())
            refusal = std::string(field) + ": \"" + text + "\" is not a number.";
        return v.value_or(0);
    }
    // A width, height or thickness.
    double dimension(const char* field, const std::string& text)
    {
        const double v = (*this)(field, text);
        if (v < 0 && refusal.empty())
            refusal = belowZero(field, v);
        return v;
    }
    std::string refusal;
};

enum class WidthRule { Constant, Whole, Sides };

// One horizontal band of the section with a single rule for its row widths. planFibers() fills it
// by position, so the order of the members matters. The count stays a double so that NaN and huge
// values can be tested before it is cast.
struct Zone {
    double thickness = 0;
    double base = 0;                     // depth the row offsets start from
    std::array<double, 2> offsets{0, 0}; // added after the row's own offset, in order
    int offsetCount = 0;
    WidthRule rule = WidthRule::Whole;
    double width = 0; // WidthRule::Constant
    double count = 0;
};

bool isWhole(double x) { return std::isfinite(x) && std::floor(x) == x; }

} // namespace

std::string belowZero(const char* field, double value)
{
    return std::string(field) + ": " + tavo::formatGeneral(value) + " is below 0; widths and heights are 0 or more.";
}

double fncLinearWidth(double topWidth, double bottomWidth, double height, double topDepth, double depth)
{
    if (height == 0)
        return kNaN;
    // With widths 40 at the top and 20 at the bottom, height 100 and top depth 0, depth 25 gives
    // 40 - 0.2 * 25 = 35.
    return topWidth + ((bottomWidth - topWidth) / height) * (depth - topDepth);
}

double fncEllipseWidth(double width, double height, double topDepth, double depth)
{
    if (height == 0)
        return kNaN;
    // d is the distance from the centre. For width 20, height 10 and top depth 0, depth 2 gives d
    // = 3, a radicand of 100 - 4 * 9 = 64 and a chord of 16.
    const double a = width / 2, b = height / 2, d = b - (depth - topDepth);
    const double radicand = a * a - ((a * a) / (b * b)) * (d * d);
    return radicand < 0 ? kNaN : 2 * std::sqrt(radicand);
}

std::string planFibers(const SectionInput& in, int solidCount, std::vector<Fiber>& rows)
{
    rows.clear();
    if (in.whole < shape::Trapezoid || in.whole > shape::ISection)
        tavo::raiseError51("whole shape index " + std::to_string(in.whole));
    const bool iSection = in.whole == shape::ISection;
    if (!iSection && (in.hole < shape::Trapezoid || in.hole > shape::None))
        tavo::raiseError51("hole shape index " + std::to_string(in.hole));
    if (in.mode != 0 && in.mode != 1)
        tavo::raiseError51("fibre mode index " + std::to_string(in.mode));
    // An I-section takes no hole, so whatever hole index comes with it is neither checked nor
    // used.
    const bool hasHole = !iSection && in.hole != shape::None;

    // Only the fields of the chosen shapes and of the mode are read.
    Reader read;
    const auto whole = [&](int k) { return read.dimension(kWholeNames[k], in.dims[static_cast<size_t>(k)]); };
    const auto hollow = [&](int k) { return read.dimension(kHoleNames[k], in.holeDims[static_cast<size_t>(k)]); };
    const double A = whole(0);
    const double B = in.whole != shape::Ellipse ? whole(1) : 0;
    const double C = whole(2);
    double D = 0, E = 0, F = 0;
    if (iSection) {
        D = whole(3);
        E = whole(4);
        F = whole(5);
    }
    const double P = read("Whole P", in.top);
    double a = 0, b = 0, c = 0, p = 0;
    if (hasHole) {
        a = hollow(0);
        if (in.hole == shape::Trapezoid)
            b = hollow(1);
        c = hollow(2);
        p = read("Hollow p", in.holeTop);
    }
    const double T = iSection ? D + E + F : C;
    double h = 0;
    if (in.mode == 0) {
        const double n = read("Fibers in Number", in.count);
        // A bad dimension is reported ahead of any complaint about the count's range.
        if (!read.refusal.empty())
            return read.refusal;
        if (!isWhole(n))
            return "Fibers in Number: " + tavo::formatGeneral(n) + " is not a whole number.";
        if (n < in.countMin || n > in.countMax)
            return "Fibers in Number: " + tavo::formatGeneral(n) + " is not from " +
                   std::to_string(in.countMin) + " to " + std::to_string(in.countMax) + ".";
        h = T / n;
    } else {
        h = read("Fibers in Height", in.height);
    }
    if (!read.refusal.empty())
        return read.refusal;

    std::vector<Zone> zones;
    if (iSection) {
        zones.push_back({D, P, {0, 0}, 0, WidthRule::Constant, A});
        zones.push_back({E, P, {D, 0}, 1, WidthRule::Constant, B});
        zones.push_back({F, P, {D, E}, 2, WidthRule::Constant, C});
    } else if (!hasHole) {
        zones.push_back({C, P, {0, 0}, 0, WidthRule::Whole, 0});
    } else {
        // Bands above, beside and below the hole. With P = 0, C = 100, p = 30 and c = 40 they are
        // 30, 40 and 30 thick. A hole reaching out of the whole makes the first or last thickness
        // negative.
        zones.push_back({p - P, P, {0, 0}, 0, WidthRule::Whole, 0});
        zones.push_back({c, p, {0, 0}, 0, WidthRule::Sides, 0});
        zones.push_back({(P + C) - (p + c), p, {c, 0}, 1, WidthRule::Whole, 0});
    }

    // Counts in double, before anything could wrap a 16-bit count.
    double total = 0;
    for (Zone& z : zones) {
        if (!std::isfinite(z.thickness))
            return kInvalidSection;
        // A height of 0 gives no rows instead of a division by zero, and the section is refused
        // further down. The 1e-9 * T floor below keeps a rounding remainder of (P + C) - (p + c)
        // from becoming a row.
        z.count = h == 0 ? 0 : tavo::fncUtilRound(z.thickness / h);
        if (std::isnan(z.count))
            return kInvalidSection;
        // A thin zone keeps one row of its full thickness instead of vanishing.
        if (z.count == 0 && h > 0 && z.thickness > 0 && z.thickness > 1e-9 * T)
            z.count = 1;
        if (z.count > 0)
            total += z.count;
    }
    for (const Zone& z : zones) {
        // The limit counts the solids already there: 32700 of them and 100 new rows are refused.
        // It also keeps the later casts to int and int16_t in range.
        if (z.count > kMaxSolids || total + solidCount > kMaxSolids) {
            const std::string n = std::isfinite(total) ? tavo::formatGeneral(total) : "over 1E+308";
            return "Too many fibers: " + n + " rows; a model holds at most 32767 solids.";
        }
    }
    for (const Zone& z : zones)
        if (z.count < 0)
            return kInvalidSection;

    const auto wholeWidth = [&](double y) {
        return in.whole == shape::Trapezoid ? fncLinearWidth(A, B, C, P, y) : fncEllipseWidth(A, C, P, y);
    };
    const auto holeWidth = [&](double y) {
        return in.hole == shape::Trapezoid ? fncLinearWidth(a, b, c, p, y) : fncEllipseWidth(a, c, p, y);
    };
    rows.reserve(static_cast<size_t>(total));
    for (const Zone& z : zones) {
        const int n = static_cast<int>(z.count);
        // The height is recomputed from the count so that the rows fill the zone exactly: 96 cut
        // into 10 rows gives 9.6 each, even if 10 was asked for.
        const double hi = n > 0 ? z.thickness / n : 0;
        for (int j = 0; j < n; ++j) {
            Fiber f;
            f.height = hi;
            // Depth is taken at the middle of the row: with base 5 and rows of 9.6, the first lies
            // at 9.8.
            f.depth = z.base + (j + 0.5) * hi;
            for (int k = 0; k < z.offsetCount; ++k)
                f.depth += z.offsets[static_cast<size_t>(k)];
            switch (z.rule) {
            case WidthRule::Constant: f.width = z.width; break;
            case WidthRule::Whole: f.width = wholeWidth(f.depth); break;
            case WidthRule::Sides:
                // Width of one of the two side strips: a whole of 100 and a hole of 40 leave 30. A
                // hole wider than the whole goes negative and is refused below.
                f.width = (wholeWidth(f.depth) - holeWidth(f.depth)) / 2;
                f.sides = true;
                break;
            }
            f.area = f.width * f.height;
            // Whatever the shape, no row of negative size joins the model. An ellipse chord
            // outside its band is NaN: no width can be formed there.
            const auto sound = [](double v) { return std::isfinite(v) && v >= 0; };
            if (!sound(f.width) || !sound(f.height) || !sound(f.area) || !std::isfinite(f.depth)) {
                rows.clear();
                return kInvalidSection;
            }
            rows.push_back(f);
        }
    }
    // No row, or rows of no area, add nothing to the section.
    if (std::none_of(rows.begin(), rows.end(), [](const Fiber& f) { return f.area > 0; })) {
        rows.clear();
        return kInvalidSection;
    }
    return "";
}

bool fncAddFibers(const SectionInput& in, std::string& refusal)
{
    std::vector<Fiber> rows;
    refusal = planFibers(in, gSolidCount, rows);
    if (!refusal.empty())
        return false;
    const auto n = static_cast<int16_t>(rows.size());
    {
        // Every new record reads the defaults of new solids key by key: look at the settings
        // file once, not once per key.
        tavo::ProfileSnapshot snapshot;
        fncMainAddObjects(ObjectType::Solid, n);
    }
    // The new records are the last n, so the count is read after the append.
    const size_t first = static_cast<size_t>(gSolidCount - n);
    for (size_t k = 0; k < rows.size(); ++k) {
        Solid& s = gSolids[first + k];
        const Fiber& f = rows[k];
        s.Height = f.height;
        s.Depth = f.depth;
        s.Width = f.width;
        // Area is that of one strip; Number 2 stands for its twin on the other side of the hole.
        // Other rows keep the Number they were created with.
        if (f.sides)
            s.Number = 2;
        s.Area = f.area;
    }
    return true;
}

} // namespace wizard
