// Bar and tendon laws at the edges of their ranges, with the default material values.
#include "engine/modSS/modSS.h"
#include "platform/core/error51.h"

#include <gtest/gtest.h>

namespace {

// The default material values of new objects.
Bar defaultBar(const char* type) {
    // Only Type is replaced, so the limits in the cases below follow from the default record and
    // would shift with it.
    Bar b = defaultRecord<Bar>();
    b.Type = type;
    return b;
}

Tendon defaultTendon(const char* type) {
    Tendon t = defaultRecord<Tendon>();
    t.Type = type;
    return t;
}

// A tolerance of 0 demands the exact value. It is used for plateaus and for zero stress beyond a
// limit, where no rounding is expected.
struct LawCase {
    const char* type;
    double strain;
    double stress;
    double tolerance;
};

class BarLaw : public ::testing::TestWithParam<LawCase> {};

TEST_P(BarLaw, GivesTheStressOfItsCase) {
    const LawCase& c = GetParam();
    const Bar bar = defaultBar(c.type);
    // The copy shows that the law leaves the record it is given unchanged.
    const Bar before = bar;
    const double strain = c.strain;
    EXPECT_NEAR(fncSSBar(strain, bar), c.stress, c.tolerance) << c.type << " at " << c.strain;
    EXPECT_EQ(strain, c.strain);
    EXPECT_EQ(bar, before);
}

// The modulus is 200 / 0.001 = 200000, so yield at 295 falls at the strain 0.001475. The cases sit
// on and just beyond each limit, because the laws differ there: at -0.03 "JSCE (Design)" already
// gives 0, while "Steel Bar" still carries stress and drops only beyond it. Tension holds up to
// and including 0.2 in both. "Elastic" has no limit: 2 * 200000 = 400000.
INSTANTIATE_TEST_SUITE_P(
    Defaults, BarLaw,
    ::testing::Values(
        // elastic-perfectly plastic, compression cut at -0.03
        LawCase{"JSCE (Design)", 0.001, 200, 1e-9}, LawCase{"JSCE (Design)", 0.001475, 295, 1e-9},
        LawCase{"JSCE (Design)", 0.2, 295, 0}, LawCase{"JSCE (Design)", 0.2001, 0, 0},
        LawCase{"JSCE (Design)", -0.001475, -295, 1e-9}, LawCase{"JSCE (Design)", -0.0299, -295, 0},
        LawCase{"JSCE (Design)", -0.03, 0, 0}, LawCase{"JSCE (Design)", -0.031, 0, 0},
        LawCase{"JSCE (Design)", -0.001, -200, 1e-9},
        // plateau to 0.015, Park-Paulay hardening to fu at 0.2
        LawCase{"Steel Bar", 0.015, 295, 0}, LawCase{"Steel Bar", 0.2, 520, 1e-9},
        LawCase{"Steel Bar", 0.2001, 0, 0}, LawCase{"Steel Bar", -0.015, -295, 0},
        LawCase{"Steel Bar", -0.03, -388.97055489786, 1e-8}, LawCase{"Steel Bar", -0.0301, 0, 0},
        LawCase{"Steel Bar", 0.1, 501.48129095978, 1e-8}, LawCase{"Steel Bar", 0.02, 334.78070314733, 1e-8},
        LawCase{"Steel Bar", 0.001, 200, 1e-9}, LawCase{"Steel Bar", 0.005, 295, 0},
        // elastic to rupture, nothing in compression
        LawCase{"FRP Bar", -0.0001, 0, 0}, LawCase{"FRP Bar", 0, 0, 0},
        LawCase{"FRP Bar", 0.001, 200, 1e-9}, LawCase{"FRP Bar", 0.2, 40000, 1e-9},
        LawCase{"FRP Bar", 0.2001, 0, 0},
        LawCase{"Elastic", -0.5, -100000, 0}, LawCase{"Elastic", 2, 400000, 0}));

class TendonLaw : public ::testing::TestWithParam<LawCase> {};

TEST_P(TendonLaw, GivesTheStressOfItsCase) {
    const LawCase& c = GetParam();
    const Tendon tendon = defaultTendon(c.type);
    const Tendon before = tendon;
    EXPECT_NEAR(fncSSTendon(c.strain, tendon), c.stress, c.tolerance) << c.type << " at " << c.strain;
    EXPECT_EQ(tendon, before);
}

// With fu = 1080 the first line ends at 0.84 fu = 907.2 and the plateau is 0.93 fu = 1004.4 from
// 0.015 on. At 0.01 the line between them gives 907.2 + 97.2 * 0.005464 / 0.010464 = 957.955.
// Rupture at 0.05 is inclusive in tension, but the compression limits, -0.03 here and -0.05 for
// "Steel Bar", already give 0.
INSTANTIATE_TEST_SUITE_P(
    Defaults, TendonLaw,
    ::testing::Values(
        // trilinear: B = 0.84 fu / E = 0.004536
        LawCase{"JSCE (Design)", 0.004, 800, 1e-9}, LawCase{"JSCE (Design)", 0.015, 1004.4, 1e-9},
        LawCase{"JSCE (Design)", 0.03, 1004.4, 1e-9}, LawCase{"JSCE (Design)", 0.05, 1004.4, 1e-9},
        LawCase{"JSCE (Design)", 0.0501, 0, 0}, LawCase{"JSCE (Design)", -0.02, -1004.4, 1e-9},
        LawCase{"JSCE (Design)", -0.03, 0, 0}, LawCase{"JSCE (Design)", -0.035, 0, 0},
        LawCase{"JSCE (Design)", 0.01, 957.95504587156, 1e-8},
        LawCase{"JSCE (Design)", -0.01, -957.95504587156, 1e-8},
        // bilinear, tension up to and including eu, compression only above -eu
        LawCase{"Steel Bar", 0.05, 1080, 1e-9}, LawCase{"Steel Bar", -0.05, 0, 0},
        LawCase{"Steel Bar", -0.0499, -1079.66923925028, 1e-8},
        LawCase{"Steel Bar", 0.02, 980.77177508269, 1e-8}, LawCase{"Steel Bar", 0.003, 600, 1e-9},
        LawCase{"Steel Bar", 0.0501, 0, 0},
        LawCase{"FRP Bar", -0.001, 0, 0}, LawCase{"FRP Bar", 0.05, 10000, 1e-9},
        LawCase{"FRP Bar", 0.0500001, 0, 0},
        LawCase{"Elastic", -0.01, -2000, 0}));

TEST(TendonLaw, JsceWithTheKneeAt0015NeverUsesItsSlope) {
    // B = 0.84 x 1000 / 56000 = 0.015: the line from 0.84 fu to 0.93 fu has no length.
    Tendon t = defaultTendon("JSCE (Design)");
    t.UltimateStress = 1000;
    t.ElasticModulus = 56000;
    // A slope over 0.015 - B would divide by zero. At the knee itself the two signs take different
    // branches: +0.015 is still on the elastic line, 56000 * 0.015 = 840, while -0.015 is already
    // on the plateau of 930.
    const std::pair<double, double> cases[] = {{0.01, 560},   {0.015, 840},  {0.02, 930},
                                               {-0.01, -560}, {-0.015, -930}, {0.05, 930}};
    for (auto [strain, stress] : cases) EXPECT_NEAR(fncSSTendon(strain, t), stress, 1e-9) << strain;
}

TEST(TendonLaw, JsceIgnoresYieldValues) {
    Tendon a = defaultTendon("JSCE (Design)");
    Tendon b = a;
    // Values this far off would change the stress if the law read them. The strains cover the
    // elastic line, the sloped line and the plateau, and the comparison is exact.
    b.YieldStress = 1;
    b.YieldStrain = 0.9;
    for (double e : {-0.02, -0.01, 0.001, 0.01, 0.04})
        EXPECT_EQ(fncSSTendon(e, a), fncSSTendon(e, b)) << e;
}

TEST(LawDispatch, NamesAreExactAndCaseSensitive) {
    // Near misses in case and blanks must raise the error instead of passing as a stress of 0,
    // which a calculation could not tell from a ruptured bar. The last name is not accepted as a
    // bar or tendon law either.
    for (const char* type : {"jsce (design)", "JSCE (Design) ", " Elastic", "Steel bar", "", "Muguruma (Plane)"}) {
        EXPECT_THROW(fncSSBar(0.001, defaultBar(type)), tavo::Error51) << type;
        EXPECT_THROW(fncSSTendon(0.001, defaultTendon(type)), tavo::Error51) << type;
    }
}

} // namespace
