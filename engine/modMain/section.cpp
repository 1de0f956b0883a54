/*
 * Computes area, centroid, inertia and elastic modulus for five variants of the section from the
 * used solids, bars and tendons. The gross section comes first, the two net sections are derived
 * from it by subtraction, and the two transformed sections add reinforcement back to the net ones,
 * so the order of the blocks is fixed. finish then derives the remaining values, which needs the
 * beam's Top and Bottom from topBottom. Undefined quotients travel as NaN until writeTable leaves
 * them blank and handedBack turns them into 0.
 */
#include "engine/modMain/section.h"

#include "engine/front.h"
#include "engine/modMain/message.h"
#include "engine/modMain/model.h"
#include "platform/controls/flexgrid.h"
#include "platform/core/host.h"
#include "platform/core/numtext.h"
#include "tavo_version.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// NaN passes through later sums and products by itself, so one isfinite test at the output
// replaces checks along the way.
constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// A quotient with a zero denominator has no value; it stays undefined in everything computed
// from it and is never shown.
double quotient(double a, double b) { return b == 0 ? kUndefined : a / b; }

// Adds term() once for each unit of Number, as the sums are defined.
template <class F> void addTimes(double& sum, int16_t number, F term) {
    // Repeated addition can round differently from one multiplication by number, so the two are
    // not interchangeable to the last digit. A zero or negative number adds nothing.
    for (int16_t u = 0; u < number; ++u) sum += term();
}

double sq(double x) { return x * x; }

// The order is both the calculation order and the row order of kSectionLetters and kSectionNotes;
// VariantCount sizes the arrays.
enum Variant { G, C, T, D, E, VariantCount };

// yc is the centroid's depth from the datum. It is kept beside the records because
// SectionParameter holds only distances from the section's edges.
struct Variants {
    std::array<SectionParameter, VariantCount> v{};
    std::array<double, VariantCount> yc{};
};

// Remaining fields from A, yc, I and E.
void finish(SectionParameter& p, double yc, const Beam& beam) {
    p.y = beam.Bottom - yc;
    p.ZPrime = quotient(p.I, yc);
    p.Z = quotient(p.I, p.y);
    p.EI = p.E * p.I;
    p.EA = p.E * p.A;
    p.yPrime = yc - beam.Top;
}

// The objects below the count (never past the array).
template <class R> std::span<const R> used(const std::vector<R>& table, int16_t count) {
    // A negative count becomes 0 and a count beyond the table is cut to its size, so the span
    // stays inside the vector.
    return {table.data(), std::min(table.size(), std::size_t(std::max<int16_t>(count, 0)))};
}

// Returns a reference so that Top and Bottom are written into the first used beam itself. With no
// beam in use they go to the caller's local, which is then dropped.
Beam& analysedBeam(Beam& fallback) {
    return gUsedBeams.empty() ? fallback : gUsedBeams.front();
}

void showTopBottom(const Beam& beam, bool haveSolid) {
    front().setPanelText("Beam Top", haveSolid ? tavo::formatE4(beam.Top) : "");
    front().setPanelText("Beam Bottom", haveSolid ? tavo::formatE4(beam.Bottom) : "");
}

// Without an open table window nothing is written, and the calculation still hands back its
// results. Values start at the first free column and the note follows the ninth.
void writeTable(const Variants& s, bool valuesShown) {
    tavo::FlexGrid* grid = front().findTableByCaption(kSectionTableCaption);
    if (!grid) return;
    const int fr = grid->FixedRows(), fc = grid->FixedCols();
    for (int k = 0; k < VariantCount; ++k) {
        const SectionParameter& p = s.v[std::size_t(k)];
        const double values[9] = {p.A, p.yPrime, p.y, p.I, p.ZPrime, p.Z, p.E, p.EI, p.EA};
        grid->setTextMatrix(fr + k, 0, kSectionLetters[std::size_t(k)]);
        for (int j = 0; j < 9; ++j) {
            const bool shown = valuesShown && std::isfinite(values[j]);
            grid->setTextMatrix(fr + k, fc + j, shown ? tavo::formatE4(values[j]) : "");
        }
        grid->setTextMatrix(fr + k, fc + 9, kSectionNotes[std::size_t(k)]);
    }
}

// Undefined values go back to the caller as 0.
SectionParameter handedBack(SectionParameter p) {
    for (double* f : {&p.A, &p.yPrime, &p.y, &p.I, &p.ZPrime, &p.Z, &p.E, &p.EI, &p.EA})
        if (!std::isfinite(*f)) *f = 0;
    return p;
}

} // namespace

namespace {

void topBottom(Beam& beam) {
    const std::span<const Solid> solids = used(gUsedSolids, gUsedSolidCount);
    if (solids.empty()) {
        beam.Top = 0;
        beam.Bottom = 0;
        showTopBottom(beam, false);
        return;
    }
    // Depth is the solid's centre, so the search starts inside the first solid and widens from
    // there. Depth 100 with Height 200 gives Top 0 and Bottom 200.
    beam.Top = gUsedSolids[0].Depth;
    beam.Bottom = gUsedSolids[0].Depth;
    for (const Solid& s : solids) {
        if (s.Depth - s.Height / 2 < beam.Top) beam.Top = s.Depth - s.Height / 2;
        if (s.Depth + s.Height / 2 > beam.Bottom) beam.Bottom = s.Depth + s.Height / 2;
    }
    showTopBottom(beam, true);
}

} // namespace

void fncMainBeamTopBottom() {
    Beam fallback;
    topBottom(analysedBeam(fallback));
}

void fncMainSectionParameters(SectionParameter& secPrestress, SectionParameter& secAxial) {
    Beam fallback;
    Beam& beam = analysedBeam(fallback);
    topBottom(beam);
    const std::span<const Solid> solids = used(gUsedSolids, gUsedSolidCount);
    const std::span<const Bar> bars = used(gUsedBars, gUsedBarCount);
    const std::span<const Tendon> tendons = used(gUsedTendons, gUsedTendonCount);
    Variants s;

    // Gross section.
    double Ag = 0, Sg = 0, Wg = 0;
    for (const Solid& o : solids) {
        addTimes(Ag, o.Number, [&] { return o.Area; });
        addTimes(Sg, o.Number, [&] { return o.Area * o.Depth; });
        addTimes(Wg, o.Number, [&] { return o.ElasticModulus * o.Area; });
    }
    // This check must come before the plain divisions by Ag below. The table is still written, so
    // that values of an earlier calculation do not stay on show.
    if (Ag == 0) {
        fncMainMessage("The used solids have no area (no solid is used, or their areas add up "
                       "to 0): the section parameters cannot be calculated.");
        writeTable(s, false);
        secPrestress = SectionParameter{};
        secAxial = SectionParameter{};
        return;
    }
    SectionParameter& g = s.v[G];
    g.A = Ag;
    s.yc[G] = Sg / Ag;
    const double Eg = Wg / Ag;
    g.E = Eg;
    for (const Solid& o : solids)
        addTimes(g.I, o.Number, [&] {
            // Own inertia plus area times squared distance to the centroid. Two 100 by 100 solids
            // at depths 50 and 150 give 8,333,333 + 25,000,000 each, together 66,666,667, the same
            // as one 100 by 200 solid.
            return o.Width * (o.Height * o.Height * o.Height) / 12 + o.Area * sq(o.Depth - s.yc[G]);
        });

    // Reinforcement sums.
    double Ab = 0, Sb = 0, Bb = 0, Ap = 0, Sp = 0, Bp = 0, Ah = 0, Sh = 0, Bh = 0;
    for (const Bar& o : bars) {
        addTimes(Ab, o.Number, [&] { return o.Area; });
        addTimes(Sb, o.Number, [&] { return o.Area * o.Depth; });
        // The removed area is weighted with the solid's modulus Eg, not the bar's own, because
        // what it displaces is solid material.
        addTimes(Bb, o.Number, [&] { return o.Area * Eg; });
    }
    for (const Tendon& o : tendons) {
        addTimes(Ap, o.Number, [&] { return o.Area; });
        addTimes(Sp, o.Number, [&] { return o.Area * o.Depth; });
        addTimes(Bp, o.Number, [&] { return o.Area * Eg; });
        addTimes(Ah, o.Number, [&] { return o.SheathArea; });
        addTimes(Sh, o.Number, [&] { return o.SheathArea * o.SheathDepth; });
        addTimes(Bh, o.Number, [&] { return o.SheathArea * Eg; });
    }

    // Net sections: bars and ducts, bars and tendons removed as point areas.
    SectionParameter& c = s.v[C];
    c.A = Ag - Ab - Ah;
    s.yc[C] = quotient(Ag * s.yc[G] - Sb - Sh, c.A);
    c.E = quotient(Eg * Ag - Bb - Bh, c.A);
    double barsC = 0, ductsC = 0;
    for (const Bar& o : bars) addTimes(barsC, o.Number, [&] { return o.Area * sq(s.yc[C] - o.Depth); });
    for (const Tendon& o : tendons)
        addTimes(ductsC, o.Number, [&] { return o.SheathArea * sq(s.yc[C] - o.SheathDepth); });
    // Moves the gross inertia to the net centroid, then takes off the removed areas as points
    // without inertia of their own.
    c.I = Ag * sq(s.yc[G] - s.yc[C]) + g.I - barsC - ductsC;

    SectionParameter& t = s.v[T];
    t.A = Ag - Ab - Ap;
    s.yc[T] = quotient(Ag * s.yc[G] - Sb - Sp, t.A);
    t.E = quotient(Eg * Ag - Bb - Bp, t.A);
    double barsT = 0, tendonsT = 0;
    for (const Bar& o : bars) addTimes(barsT, o.Number, [&] { return o.Area * sq(s.yc[T] - o.Depth); });
    for (const Tendon& o : tendons)
        addTimes(tendonsT, o.Number, [&] { return o.Area * sq(s.yc[T] - o.Depth); });
    t.I = Ag * sq(s.yc[G] - s.yc[T]) + g.I - barsT - tendonsT;

    SectionParameter& d = s.v[D];
    SectionParameter& e = s.v[E];
    const bool transformed = Eg != 0;
    if (!transformed) {
        tavo::host().messageBox("Warning: Avarage elastic modulus of solid is 0.\r"
                                "Equivalent sections calculations are skipped.",
                                tavo::mb::OKOnly | tavo::mb::Information, TAVO_APP_TITLE);
    } else {
        // Transformed sections: bars and tendons as equivalent solid areas.
        double Nb = 0, Qb = 0, Kb = 0, Np = 0, Qp = 0, Kp = 0;
        for (const Bar& o : bars) {
            // The modular ratio turns steel into solid area: with 200000 over 28000, a bar of
            // 126.7 counts as 905. It needs Eg other than 0, hence the branch.
            const double n = o.ElasticModulus / Eg;
            addTimes(Nb, o.Number, [&] { return n * o.Area; });
            addTimes(Qb, o.Number, [&] { return n * o.Area * o.Depth; });
            addTimes(Kb, o.Number, [&] { return o.ElasticModulus * o.Area; });
        }
        for (const Tendon& o : tendons) {
            const double n = o.ElasticModulus / Eg;
            addTimes(Np, o.Number, [&] { return n * o.Area; });
            addTimes(Qp, o.Number, [&] { return n * o.Area * o.Depth; });
            addTimes(Kp, o.Number, [&] { return o.Area * o.ElasticModulus; });
        }
        // Variant d adds only the bars to the section without ducts; variant e adds bars and
        // tendons to the section without tendons.
        d.A = c.A + Nb;
        s.yc[D] = quotient(c.A * s.yc[C] + Qb, d.A);
        d.E = quotient(c.E * c.A + Kb, d.A);
        e.A = t.A + Nb + Np;
        s.yc[E] = quotient(t.A * s.yc[T] + Qb + Qp, e.A);
        e.E = quotient(t.E * t.A + Kb + Kp, e.A);
        double barsD = 0, barsE = 0, tendonsE = 0;
        for (const Bar& o : bars) {
            const double n = o.ElasticModulus / Eg;
            addTimes(barsD, o.Number, [&] { return n * o.Area * sq(s.yc[D] - o.Depth); });
            addTimes(barsE, o.Number, [&] { return n * o.Area * sq(s.yc[E] - o.Depth); });
        }
        for (const Tendon& o : tendons) {
            const double n = o.ElasticModulus / Eg;
            addTimes(tendonsE, o.Number, [&] { return n * o.Area * sq(s.yc[E] - o.Depth); });
        }
        d.I = c.A * sq(s.yc[C] - s.yc[D]) + c.I + barsD;
        e.I = t.A * sq(s.yc[T] - s.yc[E]) + t.I + barsE + tendonsE;
    }

    // When the transformed sections are skipped, d and e keep their zeros. Their yPrime is set to
    // -Top, so that Top + yPrime gives a centroid depth of 0.
    const int last = transformed ? E : T;
    for (int k = G; k <= last; ++k) finish(s.v[std::size_t(k)], s.yc[std::size_t(k)], beam);
    if (!transformed) {
        d.yPrime = 0 - beam.Top;
        e.yPrime = 0 - beam.Top;
    }

    writeTable(s, true);
    secPrestress = handedBack(d);
    secAxial = handedBack(e);
}
