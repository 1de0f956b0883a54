// Solid laws, compression positive, and the confinement questions of "Restoration (Confined)".
#include "engine/modMain/model.h"
#include "engine/modSS/modSS.h"
#include "platform/core/error51.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <cstring>

namespace {

Solid defaultSolid(const char* type) {
    Solid s = defaultRecord<Solid>();
    s.Type = type;
    return s;
}

struct LawCase {
    const char* type;
    double strain;
    double stress;
    double tolerance;
};

class SolidLaw : public ::testing::TestWithParam<LawCase> {};

TEST_P(SolidLaw, GivesTheStressOfItsCase) {
    const LawCase& c = GetParam();
    const Solid solid = defaultSolid(c.type);
    const Solid before = solid;
    EXPECT_NEAR(fncSSSolid(c.strain, solid), c.stress, c.tolerance) << c.type << " at " << c.strain;
    EXPECT_EQ(solid, before);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, SolidLaw,
    ::testing::Values(
        // linear in tension, parabola to 0.85 fc at 0.002, plateau to 0.0035
        LawCase{"JSCE (Design)", -0.0001, -2.8, 1e-12}, LawCase{"JSCE (Design)", -0.0002, 0, 0},
        LawCase{"JSCE (Design)", 0.001, 19.125, 1e-12}, LawCase{"JSCE (Design)", 0.0005, 11.15625, 1e-12},
        LawCase{"JSCE (Design)", 0.002, 25.5, 1e-12}, LawCase{"JSCE (Design)", 0.003, 25.5, 1e-12},
        LawCase{"JSCE (Design)", 0.0035, 25.5, 1e-12}, LawCase{"JSCE (Design)", 0.0036, 0, 0},
        // one exponential curve, peak fc at 0.0026056
        LawCase{"e Function (Plane)", 0.001, 21.377556614932, 1e-9},
        LawCase{"e Function (Plane)", 0.002609, 29.999974273104, 1e-9},
        LawCase{"e Function (Plane)", 0.005, 23.097352047210, 1e-9},
        LawCase{"e Function (Plane)", 0.01, 7.110093893908, 1e-9},
        LawCase{"e Function (Plane)", -0.0001, -3.276250252055, 1e-9},
        LawCase{"e Function (Plane)", -0.0002, 0, 0},
        // kgf/cm² parabola to e0 = 0.001698, falling lines to Sd = 224.66 at eu and 0 at 0.01
        LawCase{"Muguruma (Plane)", 0.001, 21.918191557747, 1e-9},
        LawCase{"Muguruma (Plane)", 0.001698, 29.999818960581, 1e-9},
        LawCase{"Muguruma (Plane)", 0.0025, 26.442575412513, 1e-9},
        LawCase{"Muguruma (Plane)", 0.005, 16.930275676101, 1e-9},
        LawCase{"Muguruma (Plane)", 0.008, 6.772110270440, 1e-9},
        LawCase{"Muguruma (Plane)", 0.01, 0, 1e-12}, LawCase{"Muguruma (Plane)", 0.02, 0, 0},
        LawCase{"Muguruma (Plane)", -0.0001, -2.800726155839, 1e-9},
        LawCase{"Muguruma (Plane)", -0.0002, 0, 0},
        LawCase{"Elastic", -0.01, -280, 1e-12}, LawCase{"Elastic", 0.01, 280, 1e-12}));

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SolidLaw, MugurumaGivesTheSameBitsAfterAnotherStrength) {
    Solid a = defaultSolid("Muguruma (Plane)");
    Solid b = a;
    b.UltimateStress = 45;
    const double first = fncSSSolid(0.0025, a);
    const double other = fncSSSolid(0.0025, b);
    EXPECT_FALSE(sameBits(first, other));
    EXPECT_TRUE(sameBits(fncSSSolid(0.0025, a), first));
}

TEST(SolidLaw, MugurumaWithAnEndlessAreaSumReturnsInsteadOfHanging) {
    Solid s = defaultSolid("Muguruma (Plane)");
    // At 1E+17 the peak strain is about 1.3E+12, where adding the step 0.00001 no longer
    // changes the strain; the rising curve needs no area: Ec = 231000 x sqrt(1E+17 / 19.6)
    // = 1.65E+13 kgf/cm², so about Ec x 0.001 x 0.098 = 1.617E+09 N/mm² at 0.001.
    s.UltimateStress = 1e17;
    EXPECT_NEAR(fncSSSolid(0.001, s), 1.617e9, 1e3);
    // 1E+308 makes the strength in kgf/cm² infinite.
    s.UltimateStress = 1e308;
    EXPECT_FALSE(std::isfinite(fncSSSolid(0.001, s)));
}

// Solids of several strengths in turn, as a section evaluation calls them: each strength keeps
// its own constants, and every value equals the one computed when it was first seen.
TEST(SolidLaw, MugurumaKeepsTheConstantsOfEveryStrength) {
    std::vector<Solid> solids;
    std::vector<double> firstSeen;
    for (double fc : {21.0, 30.0, 45.0, 60.0, 30.5}) {
        Solid s = defaultSolid("Muguruma (Plane)");
        s.UltimateStress = fc;
        solids.push_back(s);
        firstSeen.push_back(fncSSSolid(0.0025, s));
    }
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < solids.size(); ++i)
            EXPECT_TRUE(sameBits(fncSSSolid(0.0025, solids[i]), firstSeen[i])) << i;
    // Around fc 30: 16.930 at 0.005 (the falling line through the area sum).
    EXPECT_NEAR(fncSSSolid(0.005, solids[1]), 16.930, 0.001);
}

// Past the job's limit the area sum is not taken, so a call returns at once: 1E+12 would need
// about 1.3E+12 trapezoids. Its rising curve needs no area: Ec = 231000 x sqrt(1E+14 / 9.8 / 200)
// = 5.218E+10 kgf/cm², so about 5.218E+10 x 0.001 x 0.098 = 5.11E+06 N/mm² at 0.001.
TEST(SolidLaw, MugurumaPastTheTrapezoidLimitReturnsAtOnce) {
    Solid s = defaultSolid("Muguruma (Plane)");
    s.UltimateStress = 1e12;
    EXPECT_GT(fncSSMugurumaTrapezoids(1e12), 1e12);
    EXPECT_NEAR(fncSSSolid(0.001, s), 5.11e6, 0.01e6);
    EXPECT_NEAR(fncSSMugurumaTrapezoids(30), 169.8, 0.1);
}

TEST(SolidLaw, UnknownNamesRaiseError51) {
    for (const char* type : {"jsce (design)", "Elastic ", "Steel Bar", "FRP Bar", ""})
        EXPECT_THROW(fncSSSolid(0.001, defaultSolid(type)), tavo::Error51) << type;
}

class Restoration : public ::testing::Test {
protected:
    void SetUp() override {
        SSConfinement = {};
        gSSConfinementCancelled = false;
        gJobState = JobRunning;
        solid = defaultSolid("Restoration (Confined)");
        solid.VolumetricRatio = 0.01;
    }
    void TearDown() override {
        SSConfinement = {};
        gSSConfinementCancelled = false;
        gJobState = JobIdle;
    }
    void expectVolumetricMessage() {
        host.expectMessage("Volumetric ratio = 4As/(s*D), given value is 0.01.", tavo::mb::OK,
                           tavo::TestHost::Match::Exact);
    }
    void expectShape(const char* answer) {
        host.expectInput("Rectangular (r) or Circular (c) ?", answer, tavo::TestHost::Match::Exact);
    }
    void answerRectangular300() {
        expectVolumetricMessage();
        expectShape("r");
        host.expectMessage("Rectangular section is selected.", tavo::mb::OK, tavo::TestHost::Match::Exact);
        host.expectInput("Yield stress of confining tie ?", "300", tavo::TestHost::Match::Exact);
    }

    tavo::test::ScriptedHost host;
    Solid solid;
};

TEST_F(Restoration, RectangularSectionWithTies300) {
    answerRectangular300();
    const Solid before = solid;
    EXPECT_NEAR(fncSSSolid(0.001, solid), 18.346670212331, 1e-9);
    // Every later call uses the answers without asking.
    EXPECT_NEAR(fncSSSolid(0.003, solid), 32.046708581753, 1e-9);
    EXPECT_NEAR(fncSSSolid(0.00332, solid), 32.28, 1e-9);
    EXPECT_NEAR(fncSSSolid(0.005, solid), 26.6352, 1e-9);
    EXPECT_EQ(fncSSSolid(0.01, solid), 0);
    EXPECT_NEAR(fncSSSolid(-0.0001, solid), -2.8, 1e-12);
    EXPECT_EQ(solid, before);
    EXPECT_EQ(SSConfinement.StrengthFactor, 0.2);
    EXPECT_EQ(SSConfinement.StrainFactor, 0.4);
    EXPECT_DOUBLE_EQ(SSConfinement.TieYieldStress, 300 / 9.8 * 100);

    // Another solid, and a later job: still no question.
    Solid other = solid;
    other.VolumetricRatio = 0.02;
    EXPECT_GT(fncSSSolid(0.003, other), 0);
    gJobState = JobEnded;
    EXPECT_NEAR(fncSSSolid(0.003, solid), 32.046708581753, 1e-9);
    gJobState = JobRunning;
    EXPECT_NEAR(fncSSSolid(0.003, solid), 32.046708581753, 1e-9);

    const auto& asked = host.asked();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].title, "Tavo");
    EXPECT_EQ(asked[1].title, "Section Shape");
    EXPECT_EQ(asked[1].defaultText, "r");
    EXPECT_EQ(asked[3].title, "Yield stress");
    EXPECT_EQ(asked[3].defaultText, "300");
}

TEST_F(Restoration, OtherAnswersAskAgainUntilALetterAndANumber) {
    for (const char* wrong : {"x", "", "rect"}) {
        expectVolumetricMessage();
        expectShape(wrong);
        host.expectMessage("Press \"r\" or \"c\".", tavo::mb::OK, tavo::TestHost::Match::Exact);
    }
    expectVolumetricMessage();
    expectShape("C");
    host.expectMessage("Circular section is selected.", tavo::mb::OK, tavo::TestHost::Match::Exact);
    for (const char* tie : {"abc", "0", ""})
        host.expectInput("Yield stress of confining tie ?", tie, tavo::TestHost::Match::Exact);
    host.expectInput("Yield stress of confining tie ?", "300", tavo::TestHost::Match::Exact);
    // circular: fcc = 41.4 N/mm² at 0.0053
    EXPECT_NEAR(fncSSSolid(0.0053, solid), 41.4, 1e-9);
    EXPECT_NEAR(fncSSSolid(0.003, solid), 35.403933739193, 1e-9);
    EXPECT_EQ(SSConfinement.StrengthFactor, 1);
    EXPECT_EQ(SSConfinement.StrainFactor, 1);
}

TEST_F(Restoration, CancelEndsTheJobAndTheNextRunAsksAgain) {
    for (bool cancelShape : {true, false}) {
        SCOPED_TRACE(cancelShape ? "shape cancelled" : "tie cancelled");
        gJobState = JobRunning;
        expectVolumetricMessage();
        if (cancelShape) {
            host.expectInputCancel("Rectangular (r) or Circular (c) ?");
        } else {
            expectShape("r");
            host.expectMessage("Rectangular section is selected.");
            host.expectInputCancel("Yield stress of confining tie ?");
        }
        EXPECT_EQ(fncSSSolid(0.002, solid), 0);
        EXPECT_EQ(gJobState, JobEnded);
        EXPECT_EQ(SSConfinement.StrengthFactor, 0);
        EXPECT_EQ(SSConfinement.StrainFactor, 0);
        EXPECT_EQ(SSConfinement.TieYieldStress, 0);
        // The other solids of the ended job do not ask again.
        EXPECT_EQ(fncSSSolid(0.003, solid), 0);
    }
    gJobState = JobRunning;
    answerRectangular300();
    EXPECT_NEAR(fncSSSolid(0.001, solid), 18.346670212331, 1e-9);
}

// A material chart asks outside a job: its Cancel answers the rest of that plot and leaves the
// job state alone; the next job asks again.
TEST_F(Restoration, CancelOutsideAJobLeavesTheStateAlone) {
    for (int16_t state : {JobIdle, JobEnded}) {
        SCOPED_TRACE(state);
        gJobState = state;
        gSSConfinementCancelled = false;
        expectVolumetricMessage();
        host.expectInputCancel("Rectangular (r) or Circular (c) ?");
        EXPECT_EQ(fncSSSolid(0.002, solid), 0);
        EXPECT_EQ(gJobState, state);
        EXPECT_TRUE(gSSConfinementCancelled);
        EXPECT_EQ(fncSSSolid(0.003, solid), 0); // no second question
    }
    gJobState = JobRunning;
    answerRectangular300();
    EXPECT_NEAR(fncSSSolid(0.001, solid), 18.346670212331, 1e-9);
}

} // namespace
