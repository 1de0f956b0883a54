// Pre-loading stages on sections whose numbers are exact in binary, so the hand values hold
// to the last bit: four strips of area 2^13 at depths 50, 150, 250, 350, E = 2^15.
#include "run_fixture.h"

#include "platform/core/error51.h"

#include <cmath>

namespace {

constexpr double kE = 32768;
constexpr double kStripArea = 8192;
constexpr double kA = 4 * kStripArea;                  // 2^15
constexpr double kI = kStripArea * (2 * 150.0 * 150 + 2 * 50.0 * 50); // about the centroid 200

class Preloading : public RunTest {
protected:
    Preloading() {
        beam(6000, 2000, 2000, 10);
        for (double d : {50.0, 150.0, 250.0, 350.0}) addSolid("Elastic", kStripArea, d, kE);
        option("CurvatureLargeRangeTo", "2E-07"); // two loading steps
        sec = section(kA, 200, kI, kE);
    }
    bool run() { return fncMainSolver(sec, sec); }
    SectionParameter sec;
};

} // namespace

TEST_F(Preloading, ConcentricPrestressGivesTheUniformStrainPOverEA) {
    // P = 128 * 131072 * 2^-10 = 16384; P / (E A) = 2^-16.
    addTendon(128, 200, 131072, 1.0 / 1024, "Post-tensioning");
    EXPECT_TRUE(run());
    // The strains kept are those of the last trial, X0 (1 + 1e-9).
    for (int i = 0; i < gUsedSolidCount; ++i) EXPECT_NEAR(gUsedSolids[i].InitialStrain, 1.0 / 65536, 1e-8 / 65536) << i;
    EXPECT_EQ(gUsedTendons[0].IntroductionStrain, 1.0 / 1024);
    EXPECT_EQ(solverColumn(kCurvature)[0], 0.0); // no prestress curvature
    EXPECT_EQ(fr.messages, std::vector<std::string>{"Loading end."});
    // The initial-strain column of the solid table, eight decimals.
    EXPECT_EQ(fr.tableGrid(0).TextMatrix(1, 1), "1.52587891E-05");
}

TEST_F(Preloading, EccentricPrestressGivesTheCurvaturePeOverEI) {
    addTendon(128, 300, 131072, 1.0 / 1024, "Post-tensioning");
    option("MessagesBeepConvergence", "0");
    // A start value off by half (Z' from 2I) still ends at the section's own P e / (E I).
    sec = section(kA, 200, 2 * kI, kE);
    EXPECT_TRUE(run());
    const double expected = -16384.0 * 100 / (kE * kI); // hogging: the top in tension
    const double phiP = solverColumn(kCurvature)[0];
    EXPECT_NEAR(phiP, expected, std::abs(expected) * 1e-6);
    // The top strip carries the uniform strain less the bending.
    EXPECT_NEAR(gUsedSolids[0].InitialStrain, 1.0 / 65536 + 150 * expected, 1e-5 / 65536);
    const auto counts = fr.panelHistory("Count");
    EXPECT_NE(std::find(counts.begin(), counts.end(), "1/2"), counts.end());
}

// With trial steps below the last bit every solve below converges in its first iteration at its
// start value, so the strains are the hand values rounded once: the bending strain is taken as
// (Depth - yn) s / yn in that order.
TEST_F(Preloading, BendingStrainsAreTheHandValuesRoundedOnce) {
    option("ConvergenceDiffWidth", "20");
    // P = 16384 at e = 29: the bottom strip at 350 carries P / (E A) + P e 150 / (E I)
    // = 337 / 16384000.
    addTendon(128, 229, 131072, 1.0 / 1024, "Post-tensioning");
    option("CurvatureLargeRangeTo", "1E-07"); // the zero step only
    EXPECT_TRUE(run()) << (fr.messages.empty() ? "" : fr.messages[0]);
    EXPECT_EQ(gUsedSolids[3].InitialStrain, 337.0 / 16384000);
}

TEST_F(Preloading, LoadingStrainsAreTheHandValuesRoundedOnce) {
    // The last step bends the section by 1E-07 about its centroid at 200.
    option("ConvergenceDiffWidth", "20");
    EXPECT_TRUE(run()) << (fr.messages.empty() ? "" : fr.messages[0]);
    ASSERT_EQ(solverColumn(kDepth), (std::vector<double>{200, 200}));
    EXPECT_EQ(gUsedSolids[1].Strain, 5e-06);
    EXPECT_EQ(gUsedSolids[2].Strain, -5e-06);
}

TEST_F(Preloading, PretensionedTendonMovesWithTheSection) {
    // Bonded from the first stage: E_t A_t (e0 - e) = E A e -> e = P / (E A + E_t A_t).
    addTendon(128, 200, 131072, 1.0 / 1024, "Pre-tensioning");
    EXPECT_TRUE(run()) << (fr.messages.empty() ? "" : fr.messages[0]);
    const double e = 16384 / (kE * kA + 131072.0 * 128);
    EXPECT_NEAR(gUsedSolids[0].InitialStrain, e, e * 1e-6);
    EXPECT_NEAR(gUsedTendons[0].IntroductionStrain, 1.0 / 1024 - e, e * 1e-6);
}

TEST_F(Preloading, AxialForceActsOnceWhateverItsNumber) {
    addAxialForce(200, 16384, 3);
    EXPECT_TRUE(run());
    for (int i = 0; i < gUsedSolidCount; ++i) EXPECT_NEAR(gUsedSolids[i].InitialStrain, 1.0 / 65536, 1e-8 / 65536) << i;
}

TEST_F(Preloading, UnloadedSectionConvergesAtOnceInEveryStage) {
    option("MessagesBeepConvergence", "0");
    EXPECT_TRUE(run());
    for (const std::string& s : fr.panelHistory("Status")) EXPECT_EQ(s, "Loading");
    EXPECT_EQ(fr.panelHistory("Count").front(), "1");
    EXPECT_EQ(fr.sounds, std::vector<std::string>(4, "/media/ding.wav"));
    EXPECT_EQ(fr.waitForEventsCount, 0);
}

TEST_F(Preloading, PausesAfterEveryStageWhenAskedAndResumes) {
    option("MessagesPausePreLoading", "1");
    option("MessagesPausePreLoadingSound", "/x/pause.wav");
    int pauses = 0;
    fr.onEvents = [&] {
        if (gJobState == JobPaused) {
            ++pauses;
            EXPECT_TRUE(fr.pausedLook());
            EXPECT_EQ(fr.panelText("Status"), "Pause");
            fr.setPausedLook(false);
            gJobState = JobRunning;
        }
    };
    EXPECT_TRUE(run());
    EXPECT_EQ(pauses, 4);
    EXPECT_EQ(std::count(fr.sounds.begin(), fr.sounds.end(), "/x/pause.wav"), 4);
}

TEST_F(Preloading, EndingDuringAPauseEndsTheRunWithoutAMessage) {
    option("MessagesPausePreLoading", "1");
    fr.onEvents = [] {
        if (gJobState == JobPaused) gJobState = JobEnded;
    };
    EXPECT_FALSE(run());
    EXPECT_TRUE(fr.messages.empty());
    EXPECT_EQ(fr.waitForEventsCount, 1);
    EXPECT_FALSE(fr.isTableLoaded(4)); // no loading step was written
}

TEST_F(Preloading, IterationLimitOfOneFailsTheFirstStageThatNeedsTwo) {
    addTendon(128, 300, 131072, 1.0 / 1024, "Post-tensioning");
    sec = section(kA, 200, 2 * kI, kE);
    option("ConvergenceMaxIteration", "1");
    EXPECT_FALSE(run());
    EXPECT_EQ(fr.messages, std::vector<std::string>{"Tendon convergence (MM) failed."});
}

TEST_F(Preloading, ZeroDivisorsFailTheStageInsteadOfWritingNaN) {
    struct Case {
        double a, yPrime, e, axialYPrime;
        const char* message;
    } cases[] = {
        {0, 200, kE, 200, "Tendon convergence (N) failed."},        // e0 = P / 0
        {kA, 200, 0, 200, "Tendon convergence (N) failed."},        // e0 = P / A / 0
        {kA, 0, kE, 0, "Tendon convergence (MN) failed."},          // neutral axis starts at depth 0
        {kA, 200, kE, 0, "Axial force convergence (MN) failed."},   // only the axial centroid at 0
    };
    for (const Case& c : cases) {
        RecordingFront local;
        addTendon(128, 300, 131072, 1.0 / 1024, "Post-tensioning");
        const SectionParameter p = section(c.a, c.yPrime, kI, c.e);
        EXPECT_FALSE(fncMainSolver(p, section(c.a, c.axialYPrime, kI, c.e)));
        EXPECT_EQ(local.messages, std::vector<std::string>{c.message});
        if (local.isTableLoaded(0))
            for (int r = 1; r < local.tableGrid(0).Rows(); ++r)
                for (int col = 1; col < 5; ++col) {
                    const std::string& t = local.tableGrid(0).TextMatrix(r, col);
                    EXPECT_EQ(t.find_first_of("nN"), std::string::npos) << t;
                    EXPECT_EQ(t.find("inf"), std::string::npos) << t;
                }
        gUsedTendonCount = 0;
    }
}

TEST_F(Preloading, UnknownPrestressingTextIsError51) {
    addTendon(128, 300, 131072, 1.0 / 1024, "post-tensioning");
    EXPECT_THROW(run(), tavo::Error51);
}

TEST_F(Preloading, TendonTableOptionOffLeavesItsWindowAlone) {
    addTendon(128, 300, 131072, 1.0 / 1024, "Post-tensioning");
    option("TableTendon", "0");
    EXPECT_TRUE(run());
    EXPECT_FALSE(fr.isTableLoaded(2));
    EXPECT_TRUE(fr.isTableLoaded(0));
}
