/*
 * Looks for input values that leave a material law, the section or the beam geometry without a
 * defined result, and returns the first problem as one message, or an empty string. The record
 * checks refuse an unknown law name first, then test the quantities the law's formulas divide by,
 * so a zero divisor is reported with its row and field. fncMainCheckModel applies them to the used
 * rows of the model tables and then adds up the solid areas; the beam check stands apart and has
 * to be called separately. Nothing is modified here, so a result holds only until the model or the
 * shared SSConfinement values change.
 */
#include "engine/modMain/validate.h"

#include "engine/modMain/model.h"
#include "engine/modSS/modSS.h"
#include "platform/core/numtext.h"
#include "platform/core/textcode.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// The row arrives already 1-based and is printed as it is: kind "Beam", row 1 and field "Span"
// give "Beam 1, Span: " followed by the text.
std::string problem(const char* kind, int row, const char* field, const std::string& what) {
    return std::string(kind) + " " + std::to_string(row) + ", " + field + ": " + what;
}

// `value` is a phrase that completes "is undefined for", such as "a yield stress of 0". The period
// is added here, so callers leave it out.
std::string undefinedLaw(const char* kind, int row, const char* field, const char* law,
                         const std::string& value) {
    return problem(kind, row, field,
                   std::string("the law \"") + law + "\" is undefined for " + value + ".");
}

std::string unknownLaw(const char* kind, int row, const std::string& type) {
    return problem(kind, row, "Type", "\"" + tavo::visibleText(type) + "\" is not a stress-strain law.");
}

// Also used for finite values outside their range: a Span of -2 reads "-2 is not a finite number
// above 0."
std::string notFinite(int row, const char* field, double value, const char* bound) {
    return problem("Beam", row, field,
                   tavo::formatGeneral(value) + " is not a finite number " + bound + ".");
}

bool isAny(const std::string& t, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return t == n; });
}

} // namespace

// The law name is tested before any value, because the name decides which fields matter. The four
// laws without a block of their own pass with no value tested.
std::string fncMainCheckSolid(const Solid& s, int row) {
    const char* kind = "Solid";
    const std::string& t = s.Type;
    if (!isAny(t, {"File", "Elastic", "JSCE (Design)", "e Function (Plane)", "Muguruma (Plane)",
                   "Restoration (Confined)"}))
        return unknownLaw(kind, row, t);
    if (t == "Muguruma (Plane)") {
        // Fc, e0 and eu are intermediate values of the law. An ultimate stress of 29.4 gives Fc =
        // 300, e0 = 1.3 * 0.0013 = 0.00169 and eu = 0.85 * 0.00413 = 0.0035105.
        const double Fc = s.UltimateStress / 9.8 * 100;
        const double e0 = (Fc / 1000 + 1) * 0.0013;
        const double eu = (1 - Fc / 2000) * 0.00413;
        // Comes before the trapezoid count, so a negative stress gets its own message. A NaN is
        // not caught by this comparison; the negated <= below refuses a count that is NaN.
        if (s.UltimateStress < 0)
            return undefinedLaw(kind, row, "UltimateStress", "Muguruma (Plane)",
                                "a negative ultimate stress");
        // The recipe sums its area in steps of 1E-05 up to e0: past a million steps a run hangs.
        if (!(fncSSMugurumaTrapezoids(s.UltimateStress) <= kSSMugurumaMaxTrapezoids))
            return problem(kind, row, "UltimateStress",
                           "the law \"Muguruma (Plane)\" cannot take an ultimate stress of " +
                               tavo::formatGeneral(s.UltimateStress) +
                               ": its area sum would need more than 1000000 trapezoids.");
        // Per unit of Fc, e0 grows by 1.3E-06 and eu shrinks by 2.065E-06, so from 0.00543 at Fc =
        // 0 the sum reaches 0 near Fc = 7098, an ultimate stress of about 695.6. Only an exact 0
        // is refused.
        if (e0 + eu == 0)
            return undefinedLaw(kind, row, "UltimateStress", "Muguruma (Plane)",
                                "an ultimate stress of " + tavo::formatGeneral(s.UltimateStress));
    }
    if (t == "Restoration (Confined)") {
        const char* law = "Restoration (Confined)";
        if (s.UltimateStress == 0)
            return undefinedLaw(kind, row, "UltimateStress", law, "an ultimate stress of 0");
        if (s.VolumetricRatio == 0)
            return undefinedLaw(kind, row, "VolumetricRatio", law, "a volumetric ratio of 0");
        if (s.ElasticModulus == 0)
            return undefinedLaw(kind, row, "ElasticModulus", law, "an elastic modulus of 0");
        const SSConfinementState& k = SSConfinement;
        // The stiffness test needs all three confinement values. When one of them is 0 the block
        // is skipped and the solid is accepted at this point.
        if (k.StrengthFactor != 0 && k.StrainFactor != 0 && k.TieYieldStress != 0) {
            const double Fc = s.UltimateStress / 9.8 * 100;
            const double Ec = s.ElasticModulus / 9.8 * 100;
            const double rho = s.VolumetricRatio, fyt = k.TieYieldStress;
            // Peak stress and peak strain. With both factors 1, rho = 0.01, fyt = 3000 and Fc =
            // 300, fcc = 114 + 300 = 414 and ecc = 0.0033 + 0.002 = 0.0053. The difference tested
            // below then vanishes at Ec = 414 / 0.0053, about 78113.
            const double fcc = k.StrengthFactor * 3.8 * rho * fyt + Fc;
            const double ecc = k.StrainFactor * 0.033 * rho * fyt / Fc + 0.002;
            if (Ec * ecc - fcc == 0)
                return undefinedLaw(kind, row, "ElasticModulus", law,
                                    "an elastic modulus whose initial stiffness meets the peak "
                                    "stress exactly");
        }
    }
    return {};
}

std::string fncMainCheckBar(const Bar& b, int row) {
    const char* kind = "Bar";
    const std::string& t = b.Type;
    if (!isAny(t, {"File", "Elastic", "JSCE (Design)", "Steel Bar", "FRP Bar"}))
        return unknownLaw(kind, row, t);
    if (t == "Steel Bar") {
        // fncSSBarSteel divides by r * r and by the square of 30 * r + 1, and does so before it
        // looks at the strain range. A zero in either would therefore spoil the stress at small
        // strains too.
        const double r = b.UltimateStrain - 0.015;
        if (r == 0)
            return undefinedLaw(kind, row, "UltimateStrain", "Steel Bar",
                                "an ultimate strain of 0.015");
        if (30 * r + 1 == 0)
            return undefinedLaw(kind, row, "UltimateStrain", "Steel Bar",
                                "an ultimate strain 1/30 below 0.015");
        // The hardening formula uses the ratio of ultimate to yield stress, so the yield stress is
        // a divisor as well.
        if (b.YieldStress == 0)
            return undefinedLaw(kind, row, "YieldStress", "Steel Bar", "a yield stress of 0");
    }
    return {};
}

std::string fncMainCheckTendon(const Tendon& p, int row) {
    const char* kind = "Tendon";
    const std::string& t = p.Type;
    if (!isAny(t, {"File", "Elastic", "JSCE (Design)", "Steel Bar", "FRP Bar"}))
        return unknownLaw(kind, row, t);
    // fncSSTendonJSCE divides by the elastic modulus to find the end of its linear range, whatever
    // the strain is.
    if (t == "JSCE (Design)") {
        if (p.ElasticModulus == 0)
            return undefinedLaw(kind, row, "ElasticModulus", "JSCE (Design)",
                                "an elastic modulus of 0");
    }
    return {};
}

// The order matters: the finite and sign tests come first, so the comparisons further down work on
// usable numbers.
std::string fncMainCheckBeam(const Beam& b, int row) {
    auto aboveZero = [](double v) { return std::isfinite(v) && v > 0; };
    if (!aboveZero(b.Span)) return notFinite(row, "Span", b.Span, "above 0");
    if (!(std::isfinite(b.FlexuralSpan) && b.FlexuralSpan >= 0))
        return notFinite(row, "FlexuralSpan", b.FlexuralSpan, "at or above 0");
    if (!aboveZero(b.ShearSpan)) return notFinite(row, "ShearSpan", b.ShearSpan, "above 0");
    if (b.HalfSpanFiberNumber < 1)
        return problem("Beam", row, "HalfSpanFiberNumber",
                       std::to_string(b.HalfSpanFiberNumber) + " is below 1.");
    if (!aboveZero(b.HalfSpanFiberLength))
        return notFinite(row, "HalfSpanFiberLength", b.HalfSpanFiberLength, "above 0");
    // The editor derives the shear span and the fibres from the span; a file edited by hand may
    // contradict it. A value rounded by hand stays within the tolerance.
    using tavo::formatGeneral;
    // Equality is refused too, which keeps the expected shear span above 0; the relative tolerance
    // below depends on that.
    if (b.FlexuralSpan >= b.Span)
        return problem("Beam", row, "FlexuralSpan",
                       formatGeneral(b.FlexuralSpan) + " is not below the Span of " + formatGeneral(b.Span) + ".");
    // The tolerance is relative to the expected value, which must be positive. The negated <=
    // makes a NaN count as different. With Span 3000 and FlexuralSpan 1000 the expected shear span
    // is 1000, and 999 to 1001 is accepted.
    auto differs = [](double value, double expected) { return !(std::fabs(value - expected) <= 1e-3 * expected); };
    const double shear = (b.Span - b.FlexuralSpan) / 2;
    if (differs(b.ShearSpan, shear))
        return problem("Beam", row, "ShearSpan",
                       formatGeneral(b.ShearSpan) + " differs by more than 0.1 % from (Span - FlexuralSpan) / 2 = (" +
                           formatGeneral(b.Span) + " - " + formatGeneral(b.FlexuralSpan) + ") / 2 = " +
                           formatGeneral(shear) + ".");
    // For a Span of 3000, 50 fibres of 30 cover 1500 exactly. 50 fibres of 29.9 cover 1495, which
    // is 5 off where 1.5 is allowed, and are refused.
    const double covered = b.HalfSpanFiberNumber * b.HalfSpanFiberLength;
    if (differs(covered, b.Span / 2))
        return problem("Beam", row, "HalfSpanFiberNumber x HalfSpanFiberLength",
                       std::to_string(b.HalfSpanFiberNumber) + " x " + formatGeneral(b.HalfSpanFiberLength) + " = " +
                           formatGeneral(covered) + " differs by more than 0.1 % from Span / 2 = " +
                           formatGeneral(b.Span / 2) + ".");
    return {};
}

std::string fncMainCheckModel() {
    // Returns the first message for one table. Unused rows are skipped but still counted, so the
    // number reported is the row in the model, not among the used objects.
    auto first = [](auto& table, int16_t count, auto check) -> std::string {
        // The smaller of counter and table size limits the loop, so a counter larger than its
        // table can't read past the end.
        const int n = std::min<int>(count, int(table.size()));
        for (int i = 0; i < n; ++i) {
            if (table[std::size_t(i)].Use != 1) continue;
            std::string m = check(table[std::size_t(i)], i + 1);
            if (!m.empty()) return m;
        }
        return {};
    };
    // Law and size are checked row by row: a bad size in row 1 is reported before a bad law in row
    // 2.
    std::string m = first(gSolids, gSolidCount, [](const Solid& s, int row) {
        std::string law = fncMainCheckSolid(s, row);
        return law.empty() ? fncMainCheckSolidSize(s, row) : law;
    });
    if (m.empty()) m = first(gBars, gBarCount, fncMainCheckBar);
    if (m.empty()) m = first(gTendons, gTendonCount, fncMainCheckTendon);
    if (!m.empty()) return m;

    // The gross area as the section parameters add it: Area once per unit of Number.
    bool anySolid = false;
    double area = 0;
    const int n = std::min<int>(gSolidCount, int(gSolids.size()));
    for (int i = 0; i < n; ++i) {
        const Solid& s = gSolids[std::size_t(i)];
        if (s.Use != 1) continue;
        anySolid = true;
        // Repeated addition may round differently from Number * Area, so the loop keeps the sum
        // the same as in the section parameters. A Number of 0 or less adds nothing.
        for (int16_t u = 0; u < s.Number; ++u) area += s.Area;
    }
    if (!anySolid) return "No solid is used: the section has no area.";
    // The used areas have passed the size check, so none is negative and nothing cancels out. The
    // sum is 0 only if each used solid has an Area of 0 or a Number below 1.
    if (area == 0) return "The areas of the used solids add up to 0: the section has no area.";
    return {};
}

// Fields are tested in the order Width, Height, Area, and the first bad one is reported. Zero is
// accepted here; a section whose total area is 0 is caught in fncMainCheckModel.
std::string fncMainCheckSolidSize(const Solid& s, int row) {
    for (auto [field, v] : {std::pair{"Width", s.Width}, std::pair{"Height", s.Height}, std::pair{"Area", s.Area}})
        if (!(std::isfinite(v) && v >= 0))
            return problem("Solid", row, field, tavo::formatGeneral(v) + " is not a finite number at or above 0.");
    return {};
}
