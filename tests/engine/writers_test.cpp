// Result writers: table cells, chart points and the solver text file, byte for byte.
#include "engine/modMain/writers.h"

#include "run_fixture.h"

#include "platform/core/seqfile.h"

class Writers : public RunTest {
protected:
    // Leaves four objects with Output set: solids 2 and 3, bar 1 and tendon 2. The first solid and
    // first tendon stay out, so an object's number differs from its place among the outputs.
    void threeSolidsOneBarTwoTendons() {
        for (int i = 0; i < 3; ++i) {
            Solid& s = addSolid("Elastic", 100, 10.0 * i, 30000);
            s.Output = i > 0 ? 1 : 0;
        }
        Bar& b = addBar(200, 250, 200000);
        b.Output = 1;
        addTendon(100, 300, 200000, 0.005, "Post-tensioning");
        Tendon& t = addTendon(100, 310, 200000, 0.005, "Post-tensioning");
        t.Output = 1;
    }
};

TEST_F(Writers, OutputTitlesNumberObjectsAmongAllUsedOfTheirKind) {
    threeSolidsOneBarTwoTendons();
    const std::vector<std::string> titles = {"Solid Strain 2", "Solid Strain 3", "Bar Strain 1", "Tendon Strain 2"};
    EXPECT_EQ(fncMainOutputTitles(), titles);
    tavo::FlexGrid& g = fr.tableGrid(4);
    // Seven fixed columns plus one for each of the four output objects, which therefore start at
    // column 7.
    ASSERT_EQ(g.Cols(), 11);
    EXPECT_EQ(g.TextMatrix(0, 7), "Solid Strain 2");
    EXPECT_EQ(g.TextMatrix(0, 10), "Tendon Strain 2");
    EXPECT_EQ(fr.formIndexAtCreation, std::vector<int>{4});
}

TEST_F(Writers, SolverFileHasATabAfterEveryFieldAndCRLF) {
    Solid& s = addSolid("Elastic", 100, 10, 30000);
    s.Output = 1;
    s.Strain = 0.001;
    Bar& b = addBar(200, 250, 200000);
    b.Output = 1;
    b.Strain = -0.0025;
    const std::string path = winDir.file("beam.inp.txt");
    // The header and row writers are given no file, so number 1 must be open before they run, and
    // closed again before the text is read back.
    ASSERT_TRUE(tavo::seqOpen(1, path, tavo::SeqMode::Output));
    fncMainSolverFileHeader();
    // The first member is not written to the file: the line starts with the second, 1.5. The third
    // value shows the 15 significant digits of the number format.
    SolverRow row{0, 1.5, 1e-5, 1.0 / 3, 2e-5, 300, 0};
    fncMainSolverFileRow(row, fncMainOutputObjects());
    tavo::seqClose(1);
    EXPECT_EQ(winDir.read("beam.inp.txt"),
              "Load\tDisplacement\tMoment\tCurvature\tNeutral Axis Depth\tCompression Force\tSolid Strain 1\t"
              "Bar Strain 1\t\r\n"
              "1.5\t1E-05\t0.333333333333333\t2E-05\t300\t0\t0.001\t-0.0025\t\r\n");
}

TEST_F(Writers, SolverFileWithoutOutputObjectsHasSixFields) {
    addSolid("Elastic", 100, 10, 30000);
    ASSERT_TRUE(tavo::seqOpen(1, winDir.file("t.txt"), tavo::SeqMode::Output));
    fncMainSolverFileRow(SolverRow{3, 1, 2, 3, 4, 5, 6}, fncMainOutputObjects());
    tavo::seqClose(1);
    EXPECT_EQ(winDir.read("t.txt"), "1\t2\t3\t4\t5\t6\t\r\n");
    EXPECT_EQ(fr.tableGrid(4).Cols(), 7);
}

// A watch value w counts as crossed when lower < w <= higher, whichever way the strain moves. For
// a strain going 0, 1, 2 a watch at 1 is therefore met once, in the step from 0 to 1, and not
// again in the step from 1 to 2. Two equal strains leave no interval, so nothing is crossed.
TEST_F(Writers, WatchCrossingCountsTheHigherStrainNotTheLower) {
    struct Case {
        double w, previous, current;
        bool crossed;
    } cases[] = {
        {2, 1, 2, true}, {1, 1, 2, false}, {1.5, 1, 2, true}, {1.5, 2, 1, true},
        {2, 2, 1, true}, {1, 2, 1, false}, {3, 1, 2, false}, {1, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fncMainWatchCrossed(c.w, c.previous, c.current), c.crossed)
            << c.w << " " << c.previous << " " << c.current;
}

TEST_F(Writers, TableRowMarksEachCrossingAndAddsTheNextRow) {
    threeSolidsOneBarTwoTendons();
    gUsedSolids[1].WatchStrain = "0.0005";
    gUsedSolids[1].Strain = 0.001;
    gUsedSolids[2].WatchStrain = "not a number";
    gUsedSolids[2].Strain = 0.001;
    gUsedSolids[0].WatchStrain = "0.0005"; // Output 0: never watched
    gUsedSolids[0].Strain = 0.001;
    gUsedBars[0].WatchStrain = "0.002";
    gUsedBars[0].Strain = 0.002;
    gUsedTendons[1].Strain = 0.0051;
    WatchState w;
    // Each list has one element more than there are used objects of its kind: 4 for three solids,
    // 2 for one bar, 3 for two tendons.
    w.prevSolid = {0, 0, 0, 0};
    w.prevBar = {0.001, 0};
    w.prevTendon = {0, 0, 0};
    w.pauseWatch = true;
    w.pauseWatchSound = "/media/ding.wav";
    int pauses = 0;
    // Plays the user during a pause: setting the job back to running lets the row go on. The test
    // below sets JobEnded at the same point and the row is abandoned.
    fr.onEvents = [&] {
        ++pauses;
        gJobState = JobRunning;
    };
    ASSERT_TRUE(fncMainSolverTableRow(SolverRow{0, 1, 2, 3, 4, 5, 6}, fncMainOutputObjects(), w));
    tavo::FlexGrid& g = fr.tableGrid(4);
    // The heading, the row just written and the empty next one, which is also the current row.
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), "1");
    EXPECT_EQ(g.TextMatrix(1, 6), "6");
    EXPECT_EQ(g.TextMatrix(1, 7), "0.001");
    EXPECT_EQ(g.TextMatrix(1, 10), "0.0051");
    EXPECT_EQ(g.cellBackColor(1, 0), tavo::Color::rgb(255, 255, 255));
    EXPECT_EQ(g.cellBackColor(1, 7), tavo::Color::rgb(192, 192, 192)); // solid 2 crossed 0.0005
    EXPECT_TRUE(g.cellBackColor(1, 8).automatic);                       // its watch is no number
    EXPECT_EQ(g.cellBackColor(1, 9), tavo::Color::rgb(192, 192, 192)); // bar reached 0.002
    EXPECT_EQ(g.Tag(), "11");
    // Solid 2 goes from 0 to 0.001, past 0.0005, and the bar goes from 0.001 to exactly 0.002,
    // where the upper end counts.
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(fr.sounds, std::vector<std::string>(2, "/media/ding.wav"));
    // The tested strain becomes the previous one, so the next row is compared with it and the same
    // crossing is not met twice.
    EXPECT_EQ(w.prevSolid[1], 0.001);
    EXPECT_EQ(w.prevSolid[0], 0); // not tested, not moved
    EXPECT_EQ(fr.panelText("Status"), "Loading");
}

TEST_F(Writers, EndAtAWatchPauseLeavesTheRestOfTheRowEmpty) {
    threeSolidsOneBarTwoTendons();
    gUsedSolids[1].WatchStrain = "0.0005";
    gUsedSolids[1].Strain = 0.001;
    gUsedSolids[2].Strain = 0.002;
    WatchState w;
    w.prevSolid = {0, 0, 0, 0};
    w.prevBar = {0, 0};
    w.prevTendon = {0, 0, 0};
    fr.onEvents = [] { gJobState = JobEnded; };
    // The cell of solid 2 is filled before its pause. Ending there returns false, leaves the cell
    // of solid 3 empty and adds no next row, so the grid keeps two rows.
    EXPECT_FALSE(fncMainSolverTableRow(SolverRow{}, fncMainOutputObjects(), w));
    tavo::FlexGrid& g = fr.tableGrid(4);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 7), "0.001");
    EXPECT_EQ(g.TextMatrix(1, 8), "");
    EXPECT_TRUE(fr.pausedLook());
}

// The initial strain is written with eight decimals, the bar results with four. The bar's strain,
// stress and force keep their stored signs here, whereas the distribution charts turn them round.
TEST_F(Writers, ObjectTablesUseTheirNumberFormatsAndKeepEachKindsSigns) {
    addSolid("Elastic", 100, 10, 30000).InitialStrain = 0.00378;
    Bar& b = addBar(200, 250, 200000);
    b.Strain = 0.002;
    b.Stress = 295;
    b.Force = 59000;
    fncMainTableSolidInitial();
    fncMainTableBarResults();
    EXPECT_EQ(fr.tableGrid(0).TextMatrix(1, 1), "3.78000000E-03");
    tavo::FlexGrid& bars = fr.tableGrid(1);
    EXPECT_EQ(bars.TextMatrix(1, 2), "2.0000E-03");
    EXPECT_EQ(bars.TextMatrix(1, 3), "2.9500E+02");
    EXPECT_EQ(bars.TextMatrix(1, 4), "5.9000E+04");
    EXPECT_EQ(bars.TextMatrix(1, 6), "2.5000E+02"); // Depth, set up by the window
    fncMainTableTendonResults();                   // no tendon in use: no window
    EXPECT_FALSE(fr.isTableLoaded(2));
}

// Columns come in pairs of value and negated depth: 1 and 2 for solids, 3 and 4 for bars, 5 and 6
// for tendons. The row count is that of the largest kind, here three solids, and shorter kinds
// leave their remaining cells empty.
TEST_F(Writers, DistributionChartsPlotCompressionPositiveAndDepthDown) {
    threeSolidsOneBarTwoTendons();
    gUsedSolids[0].Strain = 0.001;
    gUsedSolids[0].Stress = 20;
    gUsedBars[0].Strain = 0.002;
    gUsedBars[0].Stress = 295;
    gUsedTendons[0].Strain = 0.005;
    gUsedTendons[0].Stress = 1000;
    fncMainChartStrain();
    fncMainChartStress();
    tavo::Chart& strain = fr.chart(5);
    tavo::Chart& stress = fr.chart(4);
    ASSERT_EQ(strain.RowCount(), 3);
    ASSERT_EQ(strain.ColumnCount(), 6);
    // Strains are plotted in percent, so 0.001 becomes 0.1. Bars change sign as well, and tendons
    // are also divided by 10: 0.005 x 100 / 10 gives -0.05.
    EXPECT_DOUBLE_EQ(*strain.value(1, 1), 0.1);
    EXPECT_DOUBLE_EQ(*strain.value(1, 3), -0.2);
    EXPECT_EQ(*strain.value(1, 4), -250);
    EXPECT_DOUBLE_EQ(*strain.value(1, 5), -0.05);
    EXPECT_EQ(*strain.value(2, 6), -310);
    EXPECT_TRUE(strain.isEmpty(2, 3)); // one bar: row 1 only
    EXPECT_TRUE(strain.isEmpty(3, 5));
    EXPECT_EQ(*stress.value(1, 1), 20);
    // Bar and tendon stresses are negated and divided by 10, 295 to -29.5 and 1000 to -100, while
    // the solid's 20 is plotted as it is.
    EXPECT_DOUBLE_EQ(*stress.value(1, 3), -29.5);
    EXPECT_EQ(*stress.value(1, 5), -100);
    stress.setRow(1);
    stress.setColumn(3);
    EXPECT_EQ(stress.Data(), "-29.5");
}
