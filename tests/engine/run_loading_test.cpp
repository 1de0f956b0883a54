// Loading steps on elastic sections, against beam theory worked by hand.
#include "run_fixture.h"

#include "platform/controls/chart.h"
#include "platform/controls/flexgrid.h"
#include "platform/core/numtext.h"
#include "platform/core/seqfile.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <cmath>

namespace {

constexpr double kB = 300, kH = 600, kE = 30000;
constexpr int kStrips = 200;
// I of the strips about mid-depth: b h^3 / 12 less the strips' own b dh^3 / 12 each.
const double kIStrips = kB * kH * kH * kH / 12 * (1 - 1.0 / (kStrips * kStrips));

class Loading : public RunTest {
protected:
    void rectangle() {
        elasticRectangle(kB, kH, kStrips, kE);
        sec = section(kB * kH, kH / 2, kB * kH * kH * kH / 12, kE);
    }
    bool run() { return fncMainSolver(sec, sec); }
    // Two steel tendons at depths 0 and 90 that carry nothing beyond a strain of 0.001.
    void tendonsThatLoseTheirForces() {
        beam(6000, 2000, 2000, 10);
        for (double depth : {0.0, 90.0}) {
            Tendon& t = addTendon(100, depth, 200000, 0, "Pre-tensioning");
            t.Type = "Steel Bar";
            t.YieldStress = 100;
            t.YieldStrain = 0.0005;
            t.UltimateStress = 150;
            t.UltimateStrain = 0.001;
        }
        sec = section(200, 45, 405000, 200000);
    }
    SectionParameter sec;
};

} // namespace

TEST_F(Loading, ElasticMomentCurvatureSlopeIsEI) {
    beam(6000, 2000, 2000, 20);
    rectangle();
    option("CurvatureLargeRangeTo", "1E-06");
    EXPECT_TRUE(run());
    const auto M = solverColumn(kMoment), phi = solverColumn(kCurvature);
    ASSERT_GE(M.size(), 9u);
    EXPECT_EQ(M[0], 0.0);
    for (std::size_t i = 1; i < M.size(); ++i) {
        EXPECT_NEAR((M[i] - M[i - 1]) / (phi[i] - phi[i - 1]), kE * kIStrips, kE * kIStrips * 1e-6) << i;
        EXPECT_NEAR(solverColumn(kDepth)[i], kH / 2, 1e-6);
    }
    // Load = M / (shear span / 2); the compression force is the upper half's stress block.
    EXPECT_DOUBLE_EQ(solverColumn(kLoad)[3], M[3] / 1000);
    EXPECT_NEAR(solverColumn(kCompression)[3], kE * phi[3] * kB * kH * kH / 8, kE * phi[3] * kB * kH * kH / 8 * 1e-4);
    EXPECT_EQ(fr.messages, std::vector<std::string>{"Loading end."});
}

TEST_F(Loading, ConstantCurvatureOverTheHalfSpanGivesPhiHalfLSquaredOverTwo) {
    beam(6000, 6000, 2000, 30); // the whole span in the constant-moment zone
    rectangle();
    option("CurvatureLargeRangeTo", "1E-06");
    EXPECT_TRUE(run());
    const auto delta = solverColumn(kDisplacement), phi = solverColumn(kCurvature);
    for (std::size_t i = 0; i < delta.size(); ++i)
        EXPECT_NEAR(delta[i], phi[i] * 3000 * 3000 / 2, 1e-9 + phi[i] * 3000 * 3000 / 2 * 1e-9) << i;
    // The span charts: x at the fibre centres, Y negated, the load-displacement curve growing.
    tavo::Chart& d = fr.chart(8);
    ASSERT_EQ(d.RowCount(), 30);
    EXPECT_EQ(d.value(1, 1), 50);
    const double last = phi.back();
    EXPECT_NEAR(*d.value(30, 2), -(3000 - 2950) * 30 * 100 * last + 0.0, 1e-6); // 0.5 dx theta
    tavo::Chart& ld = fr.chart(3);
    EXPECT_EQ(ld.RowCount(), static_cast<int>(delta.size()) + 1);
    EXPECT_TRUE(ld.isEmpty(ld.RowCount(), 1));
    EXPECT_EQ(ld.value(2, 1), delta[1]);
}

TEST_F(Loading, ShearSpanMomentFallsLinearlyToTheSupport) {
    beam(6000, 2000, 2000, 30); // fibres of 100; moment falls from x = 1000 to 0 at x = 3000
    rectangle();
    option("CurvatureLargeRangeTo", "3E-07");
    EXPECT_TRUE(run());
    tavo::Chart& m = fr.chart(6);
    const double M = solverColumn(kMoment).back();
    EXPECT_NEAR(*m.value(5, 2), -M / 1000, 1e-9);                          // x = 450: the full moment
    EXPECT_NEAR(*m.value(21, 2), -(M - (2050.0 - 1000) * M / 2000) / 1000, 1e-9); // x = 2050
    // The curvature there follows the elastic moment-curvature line through 0.
    tavo::Chart& c = fr.chart(7);
    EXPECT_NEAR(*c.value(21, 2), -(M - 1050 * M / 2000) / (kE * kIStrips) / 1e-6, 1e-6);
}

TEST_F(Loading, DefaultStepsAreSmallUpTo2EMinus5ThenLarge) {
    beam(6000, 2000, 2000, 10);
    elasticRectangle(kB, kH, 20, kE);
    sec = section(kB * kH, kH / 2, kB * kH * kH * kH / 12, kE);
    option("CurvatureLargeRangeTo", "2.5E-05");
    option("MessagesBeepConvergence", "0");
    EXPECT_TRUE(run());
    const auto phi = solverColumn(kCurvature);
    int small = 0, large = 0;
    for (std::size_t i = 1; i < phi.size(); ++i) {
        const double step = phi[i] - phi[i - 1];
        if (phi[i - 1] <= 2e-5) {
            EXPECT_NEAR(step, 1e-7, 1e-15) << i;
            ++small;
        } else {
            EXPECT_NEAR(step, 1e-6, 1e-15) << i;
            ++large;
        }
    }
    EXPECT_NEAR(small, 201, 1); // 0 .. 2E-05 in steps of 1E-07
    EXPECT_EQ(large, 4);        // about 2.01E-05 .. 2.41E-05
    EXPECT_LT(phi.back(), 2.5e-5);
    EXPECT_GT(phi.back() + 1e-6, 2.5e-5);
    EXPECT_EQ(fr.stepBoxWrites, std::vector<std::string>{"Large"});
    EXPECT_EQ(fr.stepBoxText(), "Large");
}

TEST_F(Loading, StepBoxTextDecidesTheNextStep) {
    struct Case {
        const char* box;
        double step;
    } cases[] = {{"Large", 1e-6}, {"5E-07", 5e-7}, {"what", 1e-7}}; // not a number counts as "Small"
    for (const Case& c : cases) {
        RecordingFront local;
        local.setStepBoxText(c.box);
        gUsedSolidCount = 0;
        beam(6000, 2000, 2000, 10);
        elasticRectangle(kB, kH, 10, kE);
        sec = section(kB * kH, kH / 2, kB * kH * kH * kH / 12, kE);
        option("CurvatureLargeRangeTo", "2.5E-06");
        EXPECT_TRUE(run()) << c.box;
        tavo::FlexGrid& g = local.tableGrid(4);
        EXPECT_NEAR(*g.number(3, kCurvature) - *g.number(2, kCurvature), c.step, 1e-15) << c.box;
    }
}

TEST_F(Loading, StepLimitEndsTheRunAfterTheLastStepIsWritten) {
    beam(6000, 2000, 2000, 4);
    elasticRectangle(kB, kH, 4, kE);
    sec = section(kB * kH, kH / 2, kB * kH * kH * kH / 12, kE);
    fr.recordHistory = false;
    option("ChartStress", "0");
    option("ChartStrain", "0");
    option("FileSolver", "1");
    ASSERT_TRUE(tavo::seqOpen(1, winDir.file("beam.inp.txt"), tavo::SeqMode::Output));
    EXPECT_FALSE(run());
    tavo::seqClose(1);
    EXPECT_EQ(fr.messages, std::vector<std::string>{"Loading step limit reached."});
    EXPECT_EQ(solverSteps(), kLoadingStepLimit);
    tavo::FlexGrid& g = fr.tableGrid(4);
    EXPECT_EQ(g.TextMatrix(g.Rows() - 2, 0), "32767");
    EXPECT_EQ(fr.chart(2).RowCount(), kLoadingStepLimit + 1);
    EXPECT_EQ(fr.chart(3).RowCount(), kLoadingStepLimit + 1);
    // 201 steps of 1E-07 reach 2E-05, then 1E-06 each: near 0.0326.
    EXPECT_NEAR(*g.number(g.Rows() - 2, kCurvature), 2e-5 + (32766 - 200) * 1e-6, 2e-6);
    const std::string file = winDir.read("beam.inp.txt");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), kLoadingStepLimit);
}

TEST_F(Loading, SectionThatLosesAllItsForcesEndsWithTheZeroForceMessage) {
    // Two steel tendons at depths 0 and 90 carry nothing beyond a strain of 0.001; the neutral
    // axis stays at 45, so every force vanishes once 45 phi > 0.001.
    tendonsThatLoseTheirForces();
    EXPECT_FALSE(run());
    EXPECT_EQ(fr.messages, std::vector<std::string>{"Loading causes compression force = tension force = 0."});
    const auto phi = solverColumn(kCurvature);
    EXPECT_LE(45 * phi.back(), 0.001);
    EXPECT_GT(45 * (phi.back() + 1e-6), 0.001);
    EXPECT_EQ(fr.chart(2).RowCount(), static_cast<int>(phi.size()) + 1);
}

TEST_F(Loading, PauseAndEndBetweenSteps) {
    beam(6000, 2000, 2000, 10);
    rectangle();
    int events = 0;
    fr.onEvents = [&] {
        if (++events == 3) gJobState = JobEnded;
    };
    EXPECT_FALSE(run());
    EXPECT_TRUE(fr.messages.empty());
    // End pressed during the events after step 3; the poll after step 4 sees it (each step
    // here converges at once, so no poll inside a step).
    EXPECT_EQ(solverSteps(), 4);
    EXPECT_EQ(fr.panelText("Status"), "Loading");
}

TEST_F(Loading, MuPanelShowsTheLargestMoment) {
    beam(6000, 2000, 2000, 10);
    rectangle();
    option("CurvatureLargeRangeTo", "3E-07");
    EXPECT_TRUE(run());
    const double M = solverColumn(kMoment).back();
    EXPECT_EQ(fr.panelHistory("Mu").front(), "0.0000E+00");
    EXPECT_EQ(fr.panelText("Mu"), tavo::formatE4(M));
    EXPECT_NEAR(tavo::val(fr.panelText("Mu")), 2e-7 * kE * kIStrips, 2e-7 * kE * kIStrips * 1e-4);
}

TEST_F(Loading, WatchStrainPausesOnceAtTheStepThatCrossesIt) {
    beam(6000, 2000, 2000, 10);
    rectangle();
    Bar& b = addBar(1000, 550, 200000);
    b.Output = 1;
    b.WatchStrain = "0.0001";
    option("CurvatureLargeRangeTo", "1E-06");
    option("MessagesPauseWatchSound", "/x/watch.wav");
    int pauses = 0;
    fr.onEvents = [&] {
        if (gJobState == JobPaused) {
            ++pauses;
            gJobState = JobRunning;
        }
    };
    EXPECT_TRUE(run());
    EXPECT_EQ(pauses, 1);
    const auto strain = solverColumn(7);
    tavo::FlexGrid& g = fr.tableGrid(4);
    int marked = 0;
    for (std::size_t i = 1; i < strain.size(); ++i) {
        const bool crossed = strain[i - 1] < 1e-4 && 1e-4 <= strain[i];
        const int r = static_cast<int>(i) + 1;
        EXPECT_EQ(g.cellBackColor(r, 7) == tavo::Color::rgb(192, 192, 192), crossed) << i;
        EXPECT_EQ(g.cellBackColor(r, 0) == tavo::Color::rgb(255, 255, 255), crossed) << i;
        marked += crossed;
    }
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(std::count(fr.sounds.begin(), fr.sounds.end(), "/x/watch.wav"), 1);
}

TEST_F(Loading, BatchWritesTheSolverFileWhateverTheOption) {
    beam(6000, 2000, 2000, 10);
    rectangle();
    gBatch = true;
    option("CurvatureLargeRangeTo", "3E-07");
    ASSERT_TRUE(tavo::seqOpen(1, winDir.file("beam.inp.txt"), tavo::SeqMode::Output));
    EXPECT_TRUE(run());
    tavo::seqClose(1);
    const std::string file = winDir.read("beam.inp.txt");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), solverSteps());
    EXPECT_EQ(file.substr(0, 2), "0\t"); // zero applied curvature: no load
    EXPECT_NE(winDir.read("beam.inp.log").find("Loading end."), std::string::npos);
}

// A finite but extreme geometry: a shear span of 1E-310 passes the job's check, but the load
// M / (ShearSpan / 2) of the first bending step overflows. The run fails with its own message
// after the zero-curvature step; no infinite load reaches the table or a chart.
TEST_F(Loading, NonFiniteLoadFailsTheRunWithItsMessage) {
    beam(6000, 2000, 1e-310, 20);
    rectangle();
    option("CurvatureLargeRangeTo", "1E-06");
    EXPECT_FALSE(run());
    EXPECT_EQ(fr.messages, std::vector<std::string>{"Loading gives a load or displacement that is not a finite number."});
    EXPECT_EQ(solverSteps(), 1);
    EXPECT_EQ(solverColumn(kLoad), std::vector<double>{0.0});
    EXPECT_EQ(fr.chart(3).RowCount(), 2); // one point and the row the next step would fill
}

// The same for displacements: fibres of 1E+300 make the span integral overflow.
TEST_F(Loading, NonFiniteDisplacementFailsTheRunWithItsMessage) {
    beam(6000, 2000, 2000, 20);
    gUsedBeams[0].HalfSpanFiberLength = 1e300;
    rectangle();
    option("CurvatureLargeRangeTo", "1E-06");
    EXPECT_FALSE(run());
    EXPECT_EQ(fr.messages, std::vector<std::string>{"Loading gives a load or displacement that is not a finite number."});
}

// The last message comes after the rows reached the disk; when they did not (the front has
// reported it), the run does not end as a success.
TEST_F(Loading, RowsReachTheDiskBeforeTheLastMessage) {
    beam(6000, 2000, 2000, 20);
    rectangle();
    option("CurvatureLargeRangeTo", "1E-06");
    EXPECT_TRUE(run());
    ASSERT_FALSE(fr.flushesAfterMessages.empty());
    EXPECT_EQ(fr.flushesAfterMessages.back(), 0u);
    EXPECT_EQ(fr.messages, std::vector<std::string>{"Loading end."});

    fr.messages.clear();
    fr.onFlush = [] {
        gJobState = JobEnded;
        return false;
    };
    gJobState = JobRunning;
    EXPECT_FALSE(run());
    EXPECT_TRUE(fr.messages.empty());
}

namespace {

// Everything the tables and charts of a run show at its end.
std::vector<std::string> shownResults(RecordingFront& f) {
    std::vector<std::string> out;
    for (int slot = 0; slot <= 2; ++slot) {
        if (!f.isTableLoaded(slot)) continue;
        const tavo::FlexGrid& g = f.tableGrid(slot);
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols(); ++c) out.push_back(g.TextMatrix(r, c));
    }
    for (int slot = 2; slot <= 8; ++slot) {
        if (!f.isChartLoaded(slot)) continue;
        const tavo::Chart& ch = f.chart(slot);
        out.push_back(std::to_string(ch.RowCount()));
        for (int r = 1; r <= ch.RowCount(); ++r)
            for (int c = 1; c <= ch.ColumnCount(); ++c)
                out.push_back(tavo::formatGeneral(ch.value(r, c).value_or(-1.5e300)));
    }
    return out;
}

} // namespace

// The views a step overwrites are written at event turns only; at the end of the run they show
// what writing them at every step shows, also when the run ends inside a step.
TEST_F(Loading, ViewsWrittenAtEventTurnsEndAsViewsWrittenAtEveryStep) {
    struct Case {
        const char* what;
        std::function<void()> build;
        const char* message;
    };
    const Case cases[] = {
        {"loading end",
         [this] {
             beam(6000, 2000, 2000, 10);
             elasticRectangle(kB, kH, 20, kE);
             addBar(500, 550, 200000);
             sec = section(kB * kH, kH / 2, kB * kH * kH * kH / 12, kE);
         },
         "Loading end."},
        {"zero forces inside a step",
         [this] {
             tendonsThatLoseTheirForces();
         },
         "Loading causes compression force = tension force = 0."},
    };
    option("CurvatureLargeRangeTo", "6E-05");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> shown[2];
        for (int deferred = 0; deferred < 2; ++deferred) {
            gUsedSolidCount = gUsedBarCount = gUsedTendonCount = 0;
            gJobState = JobRunning;
            RecordingFront f;
            f.onEvents = fr.onEvents;
            int turns = 0; // due at the first turn only: the end alone shows the last steps
            if (deferred) f.eventsDueHook = [&] { return ++turns == 1; };
            c.build();
            run();
            EXPECT_EQ(f.messages, std::vector<std::string>{c.message});
            shown[deferred] = shownResults(f);
            if (deferred) { EXPECT_GT(turns, 20); }
        }
        ASSERT_FALSE(shown[0].empty());
        EXPECT_EQ(shown[0], shown[1]);
    }
}
