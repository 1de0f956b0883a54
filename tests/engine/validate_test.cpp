// Values without a defined law or section result, refused before anything is computed.
#include "engine/modMain/model.h"
#include "engine/modMain/validate.h"
#include "engine/modSS/modSS.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

// Every law named in these tests accepts this solid, so a message can only come from the one field
// a case then changes. Members not set here, such as Width and Height, keep the defaults of Solid.
Solid goodSolid(const char* type) {
    Solid s;
    s.Use = 1;
    s.Number = 1;
    s.Type = type;
    s.Area = 100;
    s.ElasticModulus = 28000;
    s.UltimateStress = 30;
    s.VolumetricRatio = 0.01;
    return s;
}

// The values keep clear of what the law "Steel Bar" refuses: a yield stress of 0 and an ultimate
// strain of 0.015.
Bar goodBar(const char* type) {
    Bar b;
    b.Use = 1;
    b.Type = type;
    b.ElasticModulus = 200000;
    b.YieldStress = 295;
    b.UltimateStrain = 0.2;
    return b;
}

// With these values 0.84 x 1080 / 200000 = 0.004536, well away from the 0.015 that one tendon case
// below reaches on purpose.
Tendon goodTendon(const char* type) {
    Tendon t;
    t.Use = 1;
    t.Type = type;
    t.ElasticModulus = 200000;
    t.UltimateStress = 1080;
    return t;
}

// One change to a good solid and the whole text it must give; an empty message means the solid is
// still accepted. The change may replace Type itself, so the law that is checked can differ from
// the one the case starts with.
struct SolidCase {
    const char* type;
    std::function<void(Solid&)> change;
    const char* message;
};

TEST(Validate, SolidLaws) {
    // Two Muguruma rows bracket the trapezoid limit. A stress of 7.6e5 gives e0 = (7755.1 + 1) x
    // 0.0013 = 10.083, about 1008300 steps of 1E-05, and is refused; 7.5e5 gives e0 = 9.950, about
    // 995000 steps, and passes. The larger strengths also fix the number format: 1e12 is written
    // out in digits, 1e15 as 1E+15.
    const SolidCase cases[] = {
        {"Muguruma (Plane)", [](Solid& s) { s.UltimateStress = -1; },
         "Solid 3, UltimateStress: the law \"Muguruma (Plane)\" is undefined for a negative ultimate stress."},
        // Strengths whose area sum would take more than a million trapezoids (the sum steps
        // 1E-05 up to e0 = (fc / 9.8 * 100 / 1000 + 1) * 0.0013: the limit is near 753748).
        {"Muguruma (Plane)", [](Solid& s) { s.UltimateStress = 7.6e5; },
         "Solid 3, UltimateStress: the law \"Muguruma (Plane)\" cannot take an ultimate stress of 760000: its area sum would need more than 1000000 trapezoids."},
        {"Muguruma (Plane)", [](Solid& s) { s.UltimateStress = 1e12; },
         "Solid 3, UltimateStress: the law \"Muguruma (Plane)\" cannot take an ultimate stress of 1000000000000: its area sum would need more than 1000000 trapezoids."},
        {"Muguruma (Plane)", [](Solid& s) { s.UltimateStress = 1e15; },
         "Solid 3, UltimateStress: the law \"Muguruma (Plane)\" cannot take an ultimate stress of 1E+15: its area sum would need more than 1000000 trapezoids."},
        {"Muguruma (Plane)", [](Solid& s) { s.UltimateStress = 1e17; },
         "Solid 3, UltimateStress: the law \"Muguruma (Plane)\" cannot take an ultimate stress of 1E+17: its area sum would need more than 1000000 trapezoids."},
        {"Muguruma (Plane)", [](Solid& s) { s.UltimateStress = std::numeric_limits<double>::infinity(); },
         "Solid 3, UltimateStress: the law \"Muguruma (Plane)\" cannot take an ultimate stress of Inf: its area sum would need more than 1000000 trapezoids."},
        {"JSCE (Design)", [](Solid& s) { s.Type = "JSCE (Design)\x1d"; },
         "Solid 3, Type: \"JSCE (Design)\\x1d\" is not a stress-strain law."},
        {"Restoration (Confined)", [](Solid& s) { s.VolumetricRatio = 0; },
         "Solid 3, VolumetricRatio: the law \"Restoration (Confined)\" is undefined for a volumetric ratio of 0."},
        {"Restoration (Confined)", [](Solid& s) { s.UltimateStress = 0; },
         "Solid 3, UltimateStress: the law \"Restoration (Confined)\" is undefined for an ultimate stress of 0."},
        {"Restoration (Confined)", [](Solid& s) { s.ElasticModulus = 0; },
         "Solid 3, ElasticModulus: the law \"Restoration (Confined)\" is undefined for an elastic modulus of 0."},
        {"JSCE (Design)", [](Solid& s) { s.Type = "Restoration"; }, "Solid 3, Type: \"Restoration\" is not a stress-strain law."},
        // Defined however odd: no message.
        {"Muguruma (Plane)", [](Solid& s) { s.UltimateStress = 0; }, ""},
        {"Muguruma (Plane)", [](Solid& s) { s.UltimateStress = 7.5e5; }, ""},
        {"JSCE (Design)", [](Solid& s) { s.UltimateStress = 0; s.ElasticModulus = 0; }, ""},
        {"e Function (Plane)", [](Solid& s) { s.UltimateStress = -5; }, ""},
        {"Elastic", [](Solid& s) { s.ElasticModulus = 0; }, ""},
        {"File", [](Solid&) {}, ""},
    };
    for (const SolidCase& c : cases) {
        Solid s = goodSolid(c.type);
        // The unchanged solid has to pass first; otherwise the message after the change could stem
        // from the starting values.
        EXPECT_EQ(fncMainCheckSolid(s, 3), "") << c.type;
        c.change(s);
        // The row in the text comes from the second argument: it reads "Solid 3" although the
        // solid's own Number is 1.
        EXPECT_EQ(fncMainCheckSolid(s, 3), c.message);
    }
}

// The confined law also depends on the global SSConfinement, so whether a modulus is allowed can
// be judged only with the answers filled in. These are the values that the answers "r" and 300
// leave: factors 0.2 and 0.4, and a tie stress of 300 / 9.8 x 100 = 3061.2 kgf/cm².
TEST(Validate, RestorationWithItsAnswers) {
    SSConfinement = {0.2, 0.4, 300 / 9.8 * 100};
    Solid s = goodSolid("Restoration (Confined)");
    EXPECT_EQ(fncMainCheckSolid(s, 1), "");
    // Ec x ecc = fcc: with fc 30, rho 0.01 the peak is 32.28 N/mm² at 0.00332, so E = 9722.89.
    s.ElasticModulus = 9722.89156626506;
    const std::string m = fncMainCheckSolid(s, 1);
    // The message is already held in m, so the shared answers can be cleared before it is
    // compared. Left filled in, they would reach later tests in the same process.
    SSConfinement = {};
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The rest of the sentence is left open.
    EXPECT_EQ(m.rfind("Solid 1, ElasticModulus: the law \"Restoration (Confined)\" is undefined", 0), 0u) << m;
}

TEST(Validate, BarAndTendonLaws) {
    // One table serves both kinds. The tendon flag picks the callback to run, and the other one is
    // nullptr: an empty std::function throws when called, so flag and callback must agree.
    struct Case {
        bool tendon;
        const char* type;
        std::function<void(Bar&)> bar;
        std::function<void(Tendon&)> ten;
        const char* message;
    };
    // The rows show that a value is refused only where its own law needs it. A yield stress of 0
    // stops a "Steel Bar" bar but not a "JSCE (Design)" bar, and a "Steel Bar" tendon passes with
    // the very strain of 0.015 that the bar of that law may not have.
    const Case cases[] = {
        {false, "Steel Bar", [](Bar& b) { b.UltimateStrain = 0.015; }, nullptr,
         "Bar 2, UltimateStrain: the law \"Steel Bar\" is undefined for an ultimate strain of 0.015."},
        {false, "Steel Bar", [](Bar& b) { b.YieldStress = 0; }, nullptr,
         "Bar 2, YieldStress: the law \"Steel Bar\" is undefined for a yield stress of 0."},
        {false, "JSCE (Design)", [](Bar& b) { b.YieldStress = 0; b.UltimateStrain = 0.015; }, nullptr, ""},
        {false, "Steel Bar", [](Bar& b) { b.Type = "steel bar"; }, nullptr, "Bar 2, Type: \"steel bar\" is not a stress-strain law."},
        {true, "JSCE (Design)", nullptr, [](Tendon& t) { t.ElasticModulus = 0; },
         "Tendon 2, ElasticModulus: the law \"JSCE (Design)\" is undefined for an elastic modulus of 0."},
        {true, "Steel Bar", nullptr, [](Tendon& t) { t.ElasticModulus = 0; t.UltimateStrain = 0.015; }, ""},
        // 0.84 x 1000 / 56000 = 0.015: the slope k divides by 0 but no case uses it.
        {true, "JSCE (Design)", nullptr, [](Tendon& t) { t.UltimateStress = 1000; t.ElasticModulus = 56000; }, ""},
        {true, "Muguruma (Plane)", nullptr, [](Tendon&) {},
         "Tendon 2, Type: \"Muguruma (Plane)\" is not a stress-strain law."},
    };
    for (const Case& c : cases) {
        if (c.tendon) {
            // No check comes before the change here, unlike for bars: the "Muguruma (Plane)" row
            // is refused from the start and its change does nothing.
            Tendon t = goodTendon(c.type);
            c.ten(t);
            EXPECT_EQ(fncMainCheckTendon(t, 2), c.message) << c.type;
        } else {
            Bar b = goodBar(c.type);
            EXPECT_EQ(fncMainCheckBar(b, 2), "");
            c.bar(b);
            EXPECT_EQ(fncMainCheckBar(b, 2), c.message) << c.type;
        }
    }
}

// One size field of a solid set to one value, and the message it gives ("" none).
struct SolidSizeCase {
    // A pointer to member lets one loop set Width, Height, Area or Depth through s.*field. Only
    // members of type double fit.
    double Solid::*field;
    double value;
    const char* message;
};

// These tests fill the global model that fncMainCheckModel reads, so the fixture must empty it
// again after each one; googletest runs TearDown even when an assertion has failed.
class ValidateModel : public ::testing::Test {
protected:
    void TearDown() override {
        gSolids.assign(1, Solid{});
        gBars.assign(1, Bar{});
        gTendons.assign(1, Tendon{});
        gSolidCount = gBarCount = gTendonCount = 0;
    }
    // Loads the three lists into the global model, followed by one spare default record each, so
    // every array is one longer than its count. TearDown keeps the same shape, with counts of 0
    // and one record.
    static void setModel(std::vector<Solid> s, std::vector<Bar> b, std::vector<Tendon> t) {
        // The counts are taken before the spare records are appended; afterwards each would be one
        // too high.
        gSolidCount = int16_t(s.size());
        gBarCount = int16_t(b.size());
        gTendonCount = int16_t(t.size());
        s.emplace_back();
        b.emplace_back();
        t.emplace_back();
        gSolids = std::move(s);
        gBars = std::move(b);
        gTendons = std::move(t);
    }
};

// Rows are counted over the whole model, unused ones included: the faulty bar is the second one in
// use but is reported as "Bar 3". The unused bar's yield stress of 0 raises nothing, and the bar's
// problem is named before the tendon's.
TEST_F(ValidateModel, NamesTheModelRowOfTheFirstUsedProblem) {
    Bar unused = goodBar("Steel Bar");
    unused.Use = 0;
    unused.YieldStress = 0;
    Bar bad = goodBar("Steel Bar");
    bad.UltimateStrain = 0.015;
    Tendon badTendon = goodTendon("JSCE (Design)");
    badTendon.ElasticModulus = 0;
    setModel({goodSolid("JSCE (Design)")}, {unused, goodBar("JSCE (Design)"), bad}, {badTendon});
    EXPECT_EQ(fncMainCheckModel(),
              "Bar 3, UltimateStrain: the law \"Steel Bar\" is undefined for an ultimate strain of 0.015.");
    // Index 2 is the bar reported as row 3. Once it is repaired, the check gets as far as the
    // tendon.
    gBars[2].UltimateStrain = 0.2;
    EXPECT_EQ(fncMainCheckModel().rfind("Tendon 1, ElasticModulus:", 0), 0u);
    gTendons[0].ElasticModulus = 200000;
    EXPECT_EQ(fncMainCheckModel(), "");
}

TEST_F(ValidateModel, TheSectionNeedsSolidArea) {
    Solid unused = goodSolid("JSCE (Design)");
    unused.Use = 0;
    // The bar is in use and sound, yet it does not count as section area.
    setModel({unused}, {goodBar("JSCE (Design)")}, {});
    EXPECT_EQ(fncMainCheckModel(), "No solid is used: the section has no area.");
    Solid a = goodSolid("JSCE (Design)");
    a.Area = 0;
    Solid none = a;
    none.Number = 0;
    none.Area = 500;
    // The total is 0 + 0 + 500 x 0: the third solid has an area, but its Number of 0 cancels it.
    // Setting Number to 1 below is enough for the model to pass.
    setModel({a, a, none}, {}, {});
    EXPECT_EQ(fncMainCheckModel(), "The areas of the used solids add up to 0: the section has no area.");
    gSolids[2].Number = 1;
    EXPECT_EQ(fncMainCheckModel(), "");
}

// A used solid of negative (or no finite) size is named by its row and field; the same values
// in an unused solid, a Depth above the datum and sizes of 0 pass.
TEST_F(ValidateModel, UsedSolidsOfNegativeSize) {
    // The row with -1E-300 shows that there is no tolerance below 0.
    const SolidSizeCase cases[] = {
        {&Solid::Width, -50, "Solid 2, Width: -50 is not a finite number at or above 0."},
        {&Solid::Height, -10, "Solid 2, Height: -10 is not a finite number at or above 0."},
        {&Solid::Area, -5000, "Solid 2, Area: -5000 is not a finite number at or above 0."},
        {&Solid::Area, std::numeric_limits<double>::quiet_NaN(), "Solid 2, Area: NaN is not a finite number at or above 0."},
        {&Solid::Width, std::numeric_limits<double>::infinity(), "Solid 2, Width: Inf is not a finite number at or above 0."},
        {&Solid::Width, -1e-300, "Solid 2, Width: -1E-300 is not a finite number at or above 0."},
        {&Solid::Depth, -300, ""},
        {&Solid::Height, 0, ""},
    };
    for (const auto& [field, value, message] : cases) {
        Solid s = goodSolid("JSCE (Design)");
        s.Width = 100;
        s.Height = 1;
        s.*field = value;
        // The sound first solid puts the changed one in row 2. It also still supplies area once
        // that one is unused, so the second check gives no message instead of complaining that no
        // solid is used.
        setModel({goodSolid("JSCE (Design)"), s}, {}, {});
        EXPECT_EQ(fncMainCheckModel(), message);
        gSolids[1].Use = 0;
        EXPECT_EQ(fncMainCheckModel(), "");
    }
    // The first problem in model order, whichever check finds it.
    Solid badLaw = goodSolid("Muguruma (Plane)");
    badLaw.UltimateStress = -1;
    Solid narrow = goodSolid("JSCE (Design)");
    narrow.Width = -1;
    // Row 1 fails on size and row 2 on its law. Checking the laws of all rows before any size
    // would name Solid 2 instead.
    setModel({narrow, badLaw}, {}, {});
    EXPECT_EQ(fncMainCheckModel(), "Solid 1, Width: -1 is not a finite number at or above 0.");
}

} // namespace

// The beam geometry the run divides by or integrates over: each bad value is named with its
// field; the edge values that are sound pass.
TEST(Validate, BeamGeometry) {
    const double inf = std::numeric_limits<double>::infinity();
    // Every ordered comparison with NaN is false, so a plain test for "at or below 0" would let it
    // through; it needs rows of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::function<void(Beam&)> change;
        const char* message;
    };
    // Several rows break more than one rule, which fixes the order of the checks. A Span of 0 is
    // reported as such, although FlexuralSpan is then not below it either; a Span of 1000 names
    // FlexuralSpan before the ShearSpan that no longer fits. The row with a Span of 6000 adjusts
    // both other spans so that the check reaches the fibers.
    const Case cases[] = {
        {[](Beam& b) { b.Span = 0; }, "Beam 2, Span: 0 is not a finite number above 0."},
        {[](Beam& b) { b.Span = -10000; }, "Beam 2, Span: -10000 is not a finite number above 0."},
        {[&](Beam& b) { b.Span = inf; }, "Beam 2, Span: Inf is not a finite number above 0."},
        {[&](Beam& b) { b.FlexuralSpan = -1; }, "Beam 2, FlexuralSpan: -1 is not a finite number at or above 0."},
        {[&](Beam& b) { b.FlexuralSpan = nan; }, "Beam 2, FlexuralSpan: NaN is not a finite number at or above 0."},
        {[](Beam& b) { b.ShearSpan = 0; }, "Beam 2, ShearSpan: 0 is not a finite number above 0."},
        {[&](Beam& b) { b.ShearSpan = -inf; }, "Beam 2, ShearSpan: -Inf is not a finite number above 0."},
        {[](Beam& b) { b.HalfSpanFiberNumber = 0; }, "Beam 2, HalfSpanFiberNumber: 0 is below 1."},
        {[](Beam& b) { b.HalfSpanFiberNumber = -1; }, "Beam 2, HalfSpanFiberNumber: -1 is below 1."},
        {[](Beam& b) { b.HalfSpanFiberLength = 0; }, "Beam 2, HalfSpanFiberLength: 0 is not a finite number above 0."},
        {[&](Beam& b) { b.HalfSpanFiberLength = nan; }, "Beam 2, HalfSpanFiberLength: NaN is not a finite number above 0."},
        // Fields that contradict each other, as only a file edited by hand holds them.
        {[](Beam& b) { b.Span = 1000; }, "Beam 2, FlexuralSpan: 3000 is not below the Span of 1000."},
        {[](Beam& b) { b.FlexuralSpan = 10000; }, "Beam 2, FlexuralSpan: 10000 is not below the Span of 10000."},
        {[](Beam& b) { b.ShearSpan = 3504; }, // 4 off 3500 is more than its 0.1 % (3.5)
         "Beam 2, ShearSpan: 3504 differs by more than 0.1 % from (Span - FlexuralSpan) / 2 = (10000 - 3000) / 2 = 3500."},
        {[](Beam& b) { b.Span = 6000; b.FlexuralSpan = 2000; b.ShearSpan = 2000; b.HalfSpanFiberNumber = 6; },
         "Beam 2, HalfSpanFiberNumber x HalfSpanFiberLength: 6 x 50 = 300 differs by more than 0.1 % from Span / 2 = 3000."},
        {[](Beam& b) { b.HalfSpanFiberLength = 50.06; }, // 5006: 6 off 5000, above 5
         "Beam 2, HalfSpanFiberNumber x HalfSpanFiberLength: 100 x 50.06 = 5006 differs by more than 0.1 % from Span / 2 = 5000."},
        // Sound, however odd: the run itself watches what they give.
        {[](Beam& b) { b.FlexuralSpan = 0; b.ShearSpan = 5000; }, ""},
        {[](Beam& b) { b.HalfSpanFiberNumber = 1; b.HalfSpanFiberLength = 5000; }, ""},
        {[](Beam& b) { b.Span = 1e300; b.FlexuralSpan = 0; b.ShearSpan = 5e299; b.HalfSpanFiberLength = 5e297; }, ""},
        // Values rounded by hand, within 0.1 %.
        {[](Beam& b) { b.ShearSpan = 3496.6; }, ""},
        {[](Beam& b) { b.HalfSpanFiberLength = 49.96; }, ""},
        {[](Beam& b) { b.HalfSpanFiberNumber = 3; b.HalfSpanFiberLength = 1666.67; }, ""},
    };
    for (const Case& c : cases) {
        Beam b; // the defaults: 10000, 3000, 3500, 100, 50
        // These five values agree with each other: (10000 - 3000) / 2 = 3500 and 100 x 50 = 10000
        // / 2. The passing rows lean on that: 3496.6 is 3.4 off where 3.5 is allowed, and 100 x
        // 49.96 = 4996 is 4 off where 5 is allowed.
        b.Span = 10000;
        b.FlexuralSpan = 3000;
        b.ShearSpan = 3500;
        b.HalfSpanFiberNumber = 100;
        b.HalfSpanFiberLength = 50;
        // A refused starting beam would make every case misleading, so this stops the test instead
        // of carrying on.
        ASSERT_EQ(fncMainCheckBeam(b, 2), "");
        c.change(b);
        EXPECT_EQ(fncMainCheckBeam(b, 2), c.message);
    }
}
