// The Object menu's Chart (material curve, solver re-plot), Figure from the object grids, Section
// Parameter and Set Default, through the frame with a scripted host.
#include "engine/modMain/section.h"
#include "engine/modSS/modSS.h"
#include "platform/core/profile.h"
#include "services/modUtil/modUtil.h"
#include "tests/ui/figures_fixture.h"
#include "ui/main/figures.h"
#include "ui/main/set_default.h"
#include "ui/results/frmTable.h"

#include <QTest>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Match = tavo::TestHost::Match;

// Three parent_path calls strip the file name, then ui, then tests, which leaves the root that
// holds the examples folder. A source file moved to another depth needs another number of calls.
const fs::path kRepo = fs::path(__FILE__).parent_path().parent_path().parent_path();

} // namespace

// ---- material curve from plain cells

class CurveTest : public FigureTest {
protected:
    // Starts from the built-in solid, lets change edit the record and returns it as the text cells
    // of a grid row. The parameter is a plain function pointer, so the lambdas passed in cannot
    // capture anything.
    static std::vector<std::string> solidCells(void (*change)(Solid&) = [](Solid&) {})
    {
        Solid s = defaultRecord<Solid>();
        change(s);
        return cellsOf(s);
    }
    // Stores one key in the Option section, where the curve reads its strain range. A value stays
    // until it is overwritten, so the loops below set From, To and Step together for each case.
    void option(const char* key, const char* value)
    {
        tavo::WritePrivateProfileStringA("Option", key, value, fncMainSettingsFile().c_str());
    }
};

// The strains are built by repeated addition, so rounding decides whether the last one still lies
// inside the range. The two default ranges show both outcomes: one ends just short of To, the
// other loses its last point.
TEST_F(CurveTest, DefaultRangesAndTheWatchPoint)
{
    // Solids: -0.001 to 0.01 by 1E-05; the 1100th addition falls just short of 0.01.
    const MaterialCurve solid = fncCurveOfRow(1, solidCells([](Solid& s) { s.WatchStrain = "0.002"; }), 1);
    ASSERT_EQ(solid.refusal, "");
    // The span of 0.011 holds 1100 steps of 1E-05, which makes 1101 points, and the chart gets two
    // rows more than that.
    EXPECT_EQ(solid.rowCount, 1103);
    ASSERT_EQ(solid.points.size(), 1101u);
    // Points carry the strain in percent: -0.001 becomes -0.1, and the watch strain 0.002 becomes
    // 0.2.
    EXPECT_DOUBLE_EQ(solid.points.front().first, -0.1);
    EXPECT_LT(solid.points.back().first, 1.0);
    EXPECT_GT(solid.points.back().first, 0.999);
    // JSCE (Design) at 0.002 with fc = 30: 0.85 fc.
    ASSERT_TRUE(solid.watch);
    EXPECT_DOUBLE_EQ(solid.watch->first, 0.2);
    EXPECT_NEAR(solid.watch->second, 25.5, 1e-9);
    EXPECT_EQ(solid.captionPart, " - Solid - JSCE (Design)");

    // Bars and tendons: -0.1 to 0.1 by 0.0001; the 2000th addition passes 0.1.
    for (int16_t kind : {2, 3}) {
        SCOPED_TRACE(kind);
        const MaterialCurve c = kind == 2 ? fncCurveOfRow(2, cellsOf(defaultRecord<Bar>()), 1)
                                          : fncCurveOfRow(3, cellsOf(defaultRecord<Tendon>()), 1);
        ASSERT_EQ(c.refusal, "");
        // The row count follows from the range, not from the points drawn: 0.2 / 0.0001 is 2000
        // steps, so 2001 + 2 rows. The final addition overshoots, so only 2000 points exist and
        // the last one is 9.99 percent.
        EXPECT_EQ(c.rowCount, 2003);
        ASSERT_EQ(c.points.size(), 2000u);
        EXPECT_DOUBLE_EQ(c.points.front().first, -10);
        EXPECT_NEAR(c.points.back().first, 9.99, 1e-9);
        EXPECT_FALSE(c.watch);
    }
    // A watch strain that is no number: no point, no message.
    const MaterialCurve noWatch = fncCurveOfRow(1, solidCells([](Solid& s) { s.WatchStrain = "abc"; }), 1);
    EXPECT_EQ(noWatch.refusal, "");
    EXPECT_FALSE(noWatch.watch);
    // Elastic with an empty modulus cell: drawn with modulus 0.
    std::vector<std::string> cells = solidCells([](Solid& s) { s.Type = "Elastic"; });
    // The cell is blanked after the conversion to text because the record holds the modulus as a
    // number and cannot be empty itself.
    cells[static_cast<size_t>(columnOfField(1, "ElasticModulus"))] = "";
    const MaterialCurve flat = fncCurveOfRow(1, cells, 1);
    // This must stop the test on a refusal: a refused curve has no points, and the loop below
    // would then pass without checking anything.
    ASSERT_EQ(flat.refusal, "");
    for (const auto& p : flat.points)
        ASSERT_EQ(p.second, 0);
}

// 0.25 has an exact binary form, so no rounding builds up and the points can be compared with
// plain equality. From -0.5 four additions reach 0.5: five points, seven rows. With From equal to
// To one point remains, in three rows.
TEST_F(CurveTest, ARangeLandingOnToDrawsTo)
{
    // Steps of 0.25 add up exactly, so the last strain is To itself, upwards and downwards.
    // Elastic with modulus 1000: the stress is 1000 times the strain.
    struct Case {
        const char* from;
        const char* to;
        const char* step;
        std::vector<std::pair<double, double>> points; // (percent, stress)
    } cases[] = {
        {"-0.5", "0.5", "0.25", {{-50, -500}, {-25, -250}, {0, 0}, {25, 250}, {50, 500}}},
        {"0.5", "-0.5", "-0.25", {{50, 500}, {25, 250}, {0, 0}, {-25, -250}, {-50, -500}}},
        {"0.25", "0.25", "0.25", {{25, 250}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.step);
        option("StrainSolidFrom", c.from);
        option("StrainSolidTo", c.to);
        option("StrainSolidStep", c.step);
        const MaterialCurve curve = fncCurveOfRow(1, solidCells([](Solid& s) {
            s.Type = "Elastic";
            s.ElasticModulus = 1000;
        }), 1);
        ASSERT_EQ(curve.refusal, "");
        EXPECT_EQ(curve.rowCount, static_cast<int>(c.points.size()) + 2);
        EXPECT_EQ(curve.points, c.points);
    }
}

// The step is judged before the curve is built. A step of 0 or of the wrong sign never reaches To,
// and 1 + 1E-20 is still 1 in a double, so stepping would not end. From -0.001 to 0.01 by 1E-09
// would take 11 million points. In the last case the span of 2E+308 overflows to infinity, and the
// count must still be refused.
TEST_F(CurveTest, RangesThatCannotBeDrawnAreRefusedAtOnce)
{
    struct Case {
        const char* from;
        const char* to;
        const char* step;
        const char* message;
    };
    const Case cases[] = {
        {"-0.001", "0.01", "0", "Strain for Solid, Step (StrainSolidStep): 0 does not lead from -0.001 to 0.01."},
        {"-0.001", "0.01", "-1E-05",
         "Strain for Solid, Step (StrainSolidStep): -1E-05 does not lead from -0.001 to 0.01."},
        {"1", "2", "1E-20", "Strain for Solid, Step (StrainSolidStep): 1E-20 is too small to move from 1 to 2."},
        {"-0.001", "0.01", "1E-09",
         "Strain for Solid, Step (StrainSolidStep): 1E-09 gives too many points from -0.001 to 0.01."},
        // The span itself is beyond the number range.
        {"-1E+308", "1E+308", "1E+300",
         "Strain for Solid, Step (StrainSolidStep): 1E+300 gives too many points from -1E+308 to 1E+308."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.step);
        option("StrainSolidFrom", k.from);
        option("StrainSolidTo", k.to);
        option("StrainSolidStep", k.step);
        const auto t0 = std::chrono::steady_clock::now();
        const MaterialCurve c = fncCurveOfRow(1, solidCells(), 1);
        // The time limit catches a version that walks the range first and complains afterwards. It
        // is generous, so a slow machine does not fail the test.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
        EXPECT_EQ(c.refusal, k.message);
        EXPECT_TRUE(c.points.empty());
    }
    // From above To with a negative step runs downwards.
    option("StrainSolidFrom", "0.01");
    option("StrainSolidTo", "-0.001");
    option("StrainSolidStep", "-1E-05");
    const MaterialCurve down = fncCurveOfRow(1, solidCells(), 1);
    ASSERT_EQ(down.refusal, "");
    EXPECT_EQ(down.rowCount, 1103);
    // How many points fit depends on the rounding of some 1100 additions, so one point either way
    // is accepted. The row count above comes from the range and is exact.
    EXPECT_GE(down.points.size(), 1100u);
    EXPECT_LE(down.points.size(), 1102u);
    EXPECT_DOUBLE_EQ(down.points.front().first, 1);
    // Together with the next check this bounds the first move: below zero, and no larger than the
    // step of -0.001 percent with a little room for rounding.
    EXPECT_GT(down.points[1].first - down.points[0].first, -0.0011);
    EXPECT_LT(down.points[1].first, down.points[0].first);
}

TEST_F(CurveTest, FileLawRefusals)
{
    // The samples cover a file with a single line, one with text where a number belongs, and a
    // valid one that rises linearly from 0 to 20 at strain 0.002.
    winDir.write("one.ss", "10, 0.001\r\n");
    winDir.write("bad.ss", "10, 0.001\r\nabc, 0.002\r\n");
    winDir.write("good.ss", "0, 0\r\n20, 0.002\r\n");
    // A folder with a matching name shows that existence alone is not enough: it must be reported
    // like a missing file.
    fs::create_directories(winDir.file("folder.ss"));
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {"", "No file name."},
        {winDir.file("missing.ss"), "File not found: \"" + winDir.file("missing.ss") + "\"."},
        {winDir.file("folder.ss"), "File not found: \"" + winDir.file("folder.ss") + "\"."},
        // The reader's own words follow the path.
        {winDir.file("one.ss"), "Can't read \"" + winDir.file("one.ss") + "\": "},
        {winDir.file("bad.ss"), "Can't read \"" + winDir.file("bad.ss") + "\": "},
        {winDir.file("good.ss"), ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.file);
        std::vector<std::string> cells = solidCells([](Solid& s) { s.Type = "File"; });
        // The File law takes its path from cell 3, so the path is put straight into the row.
        cells[3] = k.file;
        const MaterialCurve c = fncCurveOfRow(1, cells, 1);
        // An expected text that ends in a colon and a space is only a prefix, because the reader's
        // own wording follows it. The other texts must match in full, and an empty one means the
        // curve is accepted.
        if (k.message.ends_with(": "))
            EXPECT_TRUE(c.refusal.starts_with(k.message) && c.refusal.ends_with(".")) << c.refusal;
        else
            EXPECT_EQ(c.refusal, k.message);
        // Index 200 is strain -0.001 + 200 x 1E-05 = 0.001, halfway along the line from (0, 0) to
        // (0.002, 20), hence the stress 10.
        if (k.message.empty()) {
            // The file's line at 0.001: 10; the law read it without a message of its own.
            EXPECT_NEAR(c.points[200].second, 10, 1e-9);
            EXPECT_NE(c.captionPart.find(" - Solid - File - "), std::string::npos);
        }
    }
    // The record check of the grid row: an unknown law.
    const MaterialCurve unknown = fncCurveOfRow(1, solidCells([](Solid& s) { s.Type = "Steel"; }), 4);
    // The last argument, 4, only names the row in the message; the cells themselves carry no row
    // number.
    EXPECT_EQ(unknown.refusal, "Solid 4, Type: \"Steel\" is not a stress-strain law.");
    // Fifteen empty cells stand for a row without a type. It gets its own message instead of a
    // complaint about the law.
    EXPECT_EQ(fncCurveOfRow(2, std::vector<std::string>(15), 1).refusal, "No object type in the current row.");
}

// ---- the Chart command on a grid

TEST_F(CurveTest, TwoCommandsGiveOneWindowAndARefusalLeavesIt)
{
    // Two solids with different laws let the caption tell which command drew the curve that is
    // left.
    model<Solid>({object<Solid>([](Solid&) {}), object<Solid>([](Solid& s) { s.Type = "Elastic"; })});
    gridAt(1, 0);
    frame->mnuObjectChart_Click();
    gridAt(1, 1);
    frame->mnuObjectChart_Click();
    // Windows already unloaded are skipped, because a closed window can stay in the list until its
    // deletion is carried out. Tag 9 marks the stress-strain chart.
    int curves = 0;
    for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
        if (auto* c = qobject_cast<frmChart*>(w); c && !c->isUnloaded() && c->Tag() == "9")
            ++curves;
    EXPECT_EQ(curves, 1);
    frmChart* curve = activeChart();
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->Caption(), "Chart - Stress-Strain - Solid - Elastic");
    // Elastic, modulus 28000: 0.01 gives 280.
    const tavo::Chart& c = curve->MSChart1();
    EXPECT_EQ(c.RowCount(), 1103);
    // Column 1 holds percent and column 2 stress. The last strain falls just short of 1 percent,
    // so the stress is checked against the strain of its own row, not against a fixed 280.
    EXPECT_NEAR(c.value(1101, 2).value(), 28000 * c.value(1101, 1).value() / 100, 1e-6);
    EXPECT_EQ(gFormIndex, ChartKind::StressStrainCurve);

    // A row without a type: the message, and the open curve stays as it was.
    gridAt(1, -1);
    // The reply is queued before the click because the command asks the host while it is still
    // running.
    host.expectMessage("No object type in the current row.", tavo::mb::OK, Match::Exact);
    frame->mnuObjectChart_Click();
    EXPECT_FALSE(curve->isUnloaded());
    EXPECT_EQ(curve->Caption(), "Chart - Stress-Strain - Solid - Elastic");
}

TEST_F(CurveTest, ACancelledConfinementQuestionDrawsNothingAndKeepsTheJobState)
{
    // The confinement answer is global, so it is cleared here to keep an earlier test from
    // deciding whether the question comes up.
    SSConfinement = {};
    model<Solid>({object<Solid>([](Solid& s) {
        s.Type = "Restoration (Confined)";
        s.VolumetricRatio = 0.01;
    })});
    gridAt(1, 0);
    // The command runs once with an ended job and once with none. A single state could not tell a
    // kept job state from one that is always set to the same value.
    gJobState = JobEnded;
    host.expectMessage("Volumetric ratio").expectInputCancel("Rectangular (r) or Circular (c) ?");
    frame->mnuObjectChart_Click();
    EXPECT_EQ(gJobState, JobEnded);
    EXPECT_FALSE(resultChartLoaded(ChartKind::StressStrainCurve));
    gJobState = JobIdle;
    host.expectMessage("Volumetric ratio").expectInputCancel("Rectangular (r) or Circular (c) ?");
    frame->mnuObjectChart_Click();
    EXPECT_EQ(gJobState, JobIdle);
    // The cancel flag is global too and would otherwise stay set for the tests that follow.
    gSSConfinementCancelled = false;
}

// ---- solver re-plot

class ReplotTest : public FigureTest {
protected:
    // The solver table after n steps: one row per step, then the empty row the run adds.
    tavo::FlexGrid& solverTable(int steps)
    {
        // The form index is set to the same slot that is shown next, so that both name the solver
        // table.
        gFormIndex = TableKind::Solver;
        showResultTable(frame.get(), TableKind::Solver);
        tavo::FlexGrid& t = resultTableGrid(frame.get(), TableKind::Solver);
        // The extra row stays empty, as after a real run. With steps = 0 it is the only row below
        // the headings, which gives a table without results.
        t.setRows(t.FixedRows() + steps + 1);
        // The values are chosen to become small numbers once plotted. Step 2 has load 2000,
        // displacement 2.5, moment 4000 and curvature 2E-06, which plot as (2, 4) for moment and
        // curvature and (2.5, 2) for load and displacement.
        for (int i = 1; i <= steps; ++i) {
            const int r = t.FixedRows() + i - 1;
            const int c = t.FixedCols();
            t.setTextMatrix(r, c + 0, std::to_string(1000 * i));      // Load
            t.setTextMatrix(r, c + 1, std::to_string(i) + ".5");      // Displacement
            t.setTextMatrix(r, c + 2, std::to_string(2000 * i));      // Moment
            t.setTextMatrix(r, c + 3, std::to_string(i) + "E-06");    // Curvature
        }
        return t;
    }
    const tavo::Chart& chart(int kind) { return resultChart(frame.get(), kind); }
};

// One click must fill both charts. Three steps give four rows, and the fourth, taken from the
// empty table row, must hold no point.
TEST_F(ReplotTest, NStepsGiveNPlusOneRowsInBothCharts)
{
    solverTable(3);
    frame->mnuObjectChart_Click();
    for (int kind : {ChartKind::MomentCurvature, ChartKind::LoadDisplacement}) {
        SCOPED_TRACE(kind);
        // Whether the window exists is settled before its contents are read, so a chart that was
        // not drawn is reported as missing.
        ASSERT_TRUE(resultChartLoaded(kind));
        const tavo::Chart& c = chart(kind);
        EXPECT_EQ(c.RowCount(), 4);
        for (int i = 1; i <= 3; ++i) {
            const auto p = pointAt(c, i, 1);
            ASSERT_TRUE(p);
            if (kind == ChartKind::MomentCurvature) {
                EXPECT_NEAR(p->first, i, 1e-9);  // curvature / 1E-06
                EXPECT_NEAR(p->second, 2 * i, 1e-12); // moment / 1000
            } else {
                EXPECT_NEAR(p->first, i + 0.5, 1e-12);
                EXPECT_NEAR(p->second, i, 1e-12);
            }
        }
        EXPECT_FALSE(pointAt(c, 4, 1));
    }
    // The load-displacement chart is drawn last and so remains the current form.
    EXPECT_EQ(gFormIndex, ChartKind::LoadDisplacement);
}

// The command takes its data from the solver table even when the section-parameter table is the
// current one. Two steps plus the empty row make three rows.
TEST_F(ReplotTest, FromTheSectionParameterTable)
{
    solverTable(2);
    gFormIndex = TableKind::SectionParameter;
    showResultTable(frame.get(), TableKind::SectionParameter);
    frame->mnuObjectChart_Click();
    EXPECT_EQ(chart(ChartKind::MomentCurvature).RowCount(), 3);
}

// The three refusals are no solver table, a table with no results and a cell that is not a number.
// The first two must leave the charts unopened, the third must leave the drawn ones untouched.
TEST_F(ReplotTest, RefusalsChangeNeitherChart)
{
    // No solver table, only the section-parameter table: no window in slot 4 either.
    gFormIndex = TableKind::SectionParameter;
    showResultTable(frame.get(), TableKind::SectionParameter);
    host.expectMessage("No solver table: run a job first.", tavo::mb::OK, Match::Exact);
    frame->mnuObjectChart_Click();
    // Looking for the solver table must not create it, though window slots are created on first
    // use.
    EXPECT_FALSE(resultTableLoaded(TableKind::Solver));
    EXPECT_FALSE(resultChartLoaded(ChartKind::MomentCurvature));

    solverTable(0);
    host.expectMessage("The solver table holds no results yet.", tavo::mb::OK, Match::Exact);
    frame->mnuObjectChart_Click();
    EXPECT_FALSE(resultChartLoaded(ChartKind::MomentCurvature));

    tavo::FlexGrid& t = solverTable(13);
    frame->mnuObjectChart_Click();
    // The cell is emptied only after a good plot, so there is an earlier chart to compare with.
    // The bad row comes late, so a command that plotted while still checking would already have
    // overwritten earlier rows.
    t.setTextMatrix(12, t.FixedCols() + 2, "");
    // The plot made a chart the current form, so the table is brought back before the command runs
    // again.
    showResultTable(frame.get(), TableKind::Solver);
    host.expectMessage("Table - Solver, row 12, Moment: \"\" is not a number.", tavo::mb::OK, Match::Exact);
    frame->mnuObjectChart_Click();
    // Still 13 steps plus one row, and step 12 still shows its old moment, 12 x 2000 / 1000 = 24.
    EXPECT_EQ(chart(ChartKind::MomentCurvature).RowCount(), 14);
    EXPECT_NEAR(pointAt(chart(ChartKind::MomentCurvature), 12, 1)->second, 24, 1e-12);
}

// ---- Figure from the object grids

TEST_F(FigureTest, FigureFromTheBeamGridAndFromTheOthers)
{
    // The figure's second point lies at 5000, half of the span of 10000. Depth is measured to the
    // middle of the solid, so its bottom is at 150 + 300 / 2 = 300, the value shown in the panel.
    model<Beam>({object<Beam>([](Beam& b) {
        b.Span = 10000;
        b.FlexuralSpan = 3000;
    })});
    model<Solid>({object<Solid>([](Solid& s) {
        s.Depth = 150;
        s.Height = 300;
    })});
    gridAt(0, 0);
    frame->mnuObjectFigure_Click();
    frmChart* beam = activeChart();
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->Caption(), "Figure - Beam");
    EXPECT_EQ(pointAt(beam->MSChart1(), 2, 1), std::pair(5000.0, 0.0));
    EXPECT_EQ(frame->panelText("Beam Bottom"), "3.0000E+02");
    // The grids closed on the way, storing their rows.
    EXPECT_FALSE(objectGrid(0));

    // A grid other than the beam's leads to the section figure, which needs no current row, so -1
    // is enough here.
    gridAt(2, -1);
    frame->mnuObjectFigure_Click();
    ASSERT_TRUE(activeChart());
    EXPECT_EQ(activeChart()->Caption(), "Figure - Section");

    // Only axial forces besides the beam: the message, no figure.
    model<Solid>({});
    model<AxialForce>({object<AxialForce>([](AxialForce&) {})});
    gridAt(0, 0);
    host.expectMessage("Insufficient beam/section objects.", tavo::mb::OK, Match::Exact);
    frame->mnuObjectFigure_Click();
    EXPECT_FALSE(resultChartLoaded(ChartKind::BeamFigure));
}

// ---- Section Parameter

TEST_F(FigureTest, SectionParameterFillsItsTableWhateverTheOption)
{
    // The option is switched off on purpose: the command must fill the table even so.
    tavo::WritePrivateProfileStringA("Option", "TableSection", "0", fncMainSettingsFile().c_str());
    model<Beam>({object<Beam>([](Beam&) {})});
    model<Solid>({object<Solid>([](Solid& s) {
                      s.Width = 100;
                      s.Height = 10;
                      s.Area = 1000;
                      s.Depth = 5;
                  }),
                  object<Solid>([](Solid& s) {
                      s.Width = 100;
                      s.Height = 20;
                      s.Area = 2000;
                      s.Depth = 20;
                  })});
    gridAt(1, 0);
    frame->mnuObjectSectionParameter_Click();
    EXPECT_FALSE(objectGrid(1));
    tavo::FlexGrid* t = resultTableByCaption(kSectionTableCaption);
    ASSERT_TRUE(t);
    // Each of the five rows must carry its letter and a first value, so a table that was only
    // opened and not filled fails here.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t->TextMatrix(t->FixedRows() + i, 0), kSectionLetters[static_cast<size_t>(i)]);
        EXPECT_FALSE(t->TextMatrix(t->FixedRows() + i, t->FixedCols()).empty());
    }
    // Gross area 1000 + 2000; centroid (1000 x 5 + 2000 x 20) / 3000 = 15 below the top.
    EXPECT_EQ(t->TextMatrix(t->FixedRows(), t->FixedCols()), "3.0000E+03");
    // The two solids reach from 0 to 10 and from 10 to 30, so they touch without overlapping and
    // no area counts twice.
    EXPECT_EQ(t->TextMatrix(t->FixedRows(), t->FixedCols() + 1), "1.5000E+01");
    EXPECT_EQ(gFormIndex, TableKind::SectionParameter);

    // Axial forces alone are no section.
    frame->closeAll();
    model<Solid>({});
    model<AxialForce>({object<AxialForce>([](AxialForce&) {})});
    host.expectMessage("Insufficient beam/section objects.", tavo::mb::OK, Match::Exact);
    frame->mnuObjectSectionParameter_Click();
    // The frame was closed before this command, so a loaded table could only come from the refused
    // command itself.
    EXPECT_FALSE(resultTableLoaded(TableKind::SectionParameter));
}

// ---- Set Default

class SetDefaultTest : public FigureTest {
protected:
    // Returns the whole text of the file, so comparing two results shows a change in any key, not
    // only in the ones a test thinks of.
    std::string settings() const { return winDir.read(fncMainSettingsFile()); }
    // Keys of a section in file order.
    std::vector<std::string> keys(const char* section) const
    {
        // The key list arrives with one closing entry too many, which is dropped. A section
        // without keys can give an empty list, and pop_back on that would be undefined.
        std::vector<std::string> out;
        tavo::fncUtilGetProfileKeys(section, out, fncMainSettingsFile());
        if (!out.empty())
            out.pop_back();
        return out;
    }
    // Creates one object the way the program does, from the stored defaults, and returns a copy of
    // the last record. The model grows with each call, so the index is taken from the count
    // afterwards.
    template <class R> R added()
    {
        fncMainAddObjects(RecordKind<R>::value, 1);
        return modelTable<R>()[static_cast<size_t>(modelCount<R>() - 1)];
    }
};

// The steps build on each other, because every successful call changes the defaults that the next
// added object starts from. An empty return text means the row was stored.
TEST_F(SetDefaultTest, RowsBecomeTheDefaultsOfNewObjects)
{
    const Solid filled = object<Solid>([](Solid& s) {
        s.Number = 3;
        s.Width = 120;
        s.Height = 40;
        s.Area = 4800;
        s.Depth = 77;
        s.WatchStrain = "0.002";
        s.UltimateStress = 45;
    });
    // Empty row: Use and Output 0, every other key its built-in default.
    ASSERT_EQ(fncDefaultsFromRow(1, std::vector<std::string>(17), 1), "");
    Solid blank = defaultRecord<Solid>();
    // Use and Output are the exception among the empty cells: they become 0 instead of falling
    // back to their defaults.
    blank.Use = blank.Output = 0;
    EXPECT_EQ(added<Solid>(), blank);
    // A filled row: the next solid is a copy of it.
    ASSERT_EQ(fncDefaultsFromRow(1, cellsOf(filled), 2), "");
    EXPECT_EQ(added<Solid>(), filled);
    // One empty cell restores that key's default only.
    std::vector<std::string> cells = cellsOf(filled);
    cells[static_cast<size_t>(columnOfField(1, "Width"))] = "";
    ASSERT_EQ(fncDefaultsFromRow(1, cells, 2), "");
    Solid widthless = filled;
    // The previous call stored a width of 120, so the built-in 0 proves that an empty cell
    // replaces the stored value and does not merely leave it alone.
    widthless.Width = 0;
    EXPECT_EQ(added<Solid>(), widthless);

    // Tendon: IntroductionStrain from column 12, written right after Depth.
    Tendon tendon = object<Tendon>([](Tendon& t) { t.IntroductionStrain = 0.005; });
    std::vector<std::string> tcells = cellsOf(tendon);
    // Pins the column first, so a shifted layout fails here and not in the key order below.
    EXPECT_EQ(tcells[12], "0.005");
    ASSERT_EQ(fncDefaultsFromRow(3, tcells, 1), "");
    const std::vector<std::string> tk = keys("Tendon");
    // Guards the two lookups that follow, since index 8 needs at least nine keys.
    ASSERT_GE(tk.size(), 9u);
    EXPECT_EQ(tk[7], "Depth");
    EXPECT_EQ(tk[8], "IntroductionStrain");
    EXPECT_EQ(added<Tendon>(), tendon);

    // Bar sizes as text; an empty one the built-in size.
    std::vector<std::string> bcells = cellsOf(object<Bar>([](Bar& b) { b.Diameter = "D13 - JIS G 3112"; }));
    ASSERT_EQ(fncDefaultsFromRow(2, bcells, 1), "");
    EXPECT_EQ(added<Bar>().Diameter, "D13 - JIS G 3112");
    // Cell 5 holds the diameter. The built-in size puts its parts in another order than the text
    // stored before, so the two results cannot be confused.
    bcells[5] = "";
    ASSERT_EQ(fncDefaultsFromRow(2, bcells, 1), "");
    EXPECT_EQ(added<Bar>().Diameter, "JIS G 3112 D13");
    // The fallback is a question mark, so a missing key cannot pass for a stored 1.
    EXPECT_EQ(tavo::fncUtilGetProfileString("Bar", "Use", "?", fncMainSettingsFile()), "1");
}

TEST_F(SetDefaultTest, ABadCellOrNoWritesNothing)
{
    // A valid row is written first so that the file has contents to compare. Each refusal below
    // must leave that text exactly as it was.
    ASSERT_EQ(fncDefaultsFromRow(1, cellsOf(defaultRecord<Solid>()), 1), "");
    const std::string before = settings();
    std::vector<std::string> cells = cellsOf(defaultRecord<Solid>());
    cells[static_cast<size_t>(columnOfField(1, "Width"))] = "abc";
    EXPECT_EQ(fncDefaultsFromRow(1, cells, 3), "Solid 3, Width: \"abc\" is not a number.");
    cells = cellsOf(object<Solid>([](Solid& s) { s.Type = "Steel"; }));
    EXPECT_EQ(fncDefaultsFromRow(1, cells, 3), "Solid 3, Type: \"Steel\" is not a stress-strain law.");
    cells = cellsOf(object<Beam>([](Beam& b) { b.ShearSpan = 0; }));
    // Zero itself is outside the range: the span must be strictly positive.
    EXPECT_EQ(fncDefaultsFromRow(0, cells, 1), "Beam 1, ShearSpan: 0 is not a finite number above 0.");
    EXPECT_EQ(settings(), before);

    // Through the command: No writes nothing; Yes writes the row.
    model<AxialForce>({object<AxialForce>([](AxialForce& a) { a.Force = 1234; })});
    gridAt(4, 0);
    host.expectMessage("Make the current row to be default ?", tavo::mb::No, Match::Exact);
    frame->mnuObjectSetDefault_Click();
    EXPECT_EQ(settings(), before);
    // The second button of a Yes/No box is No, so pressing Enter without reading leaves the
    // defaults unchanged.
    EXPECT_EQ(host.asked().back().buttons, tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2);
    host.expectMessage("Make the current row to be default ?", tavo::mb::Yes, Match::Exact);
    frame->mnuObjectSetDefault_Click();
    EXPECT_EQ(tavo::fncUtilGetProfileString("AxialForce", "Force", "", fncMainSettingsFile()), "1234");
}

// ---- the example project

TEST_F(FigureTest, TheExampleProjectDrawsItsFiguresAndCurves)
{
    // The real input file takes the place of hand-made records, so the checks below only ask for
    // plausible sizes and not for exact values.
    ASSERT_TRUE(frame->fncReadInputFile((kRepo / "examples" / "rc-beam.inp").string()));
    gridAt(0, 0);
    frame->mnuObjectFigure_Click();
    ASSERT_TRUE(activeChart());
    EXPECT_GT(pointCount(activeChart()->MSChart1(), 1), 0);
    gridAt(1, 0);
    frame->mnuObjectFigure_Click();
    ASSERT_TRUE(activeChart());
    // Columns come in pairs of x and y, so more than four means the section is drawn with more
    // than two series.
    EXPECT_GT(activeChart()->MSChart1().ColumnCount(), 4);
    gridAt(2, 0);
    frame->mnuObjectChart_Click();
    ASSERT_TRUE(activeChart());
    EXPECT_EQ(activeChart()->Tag(), "9");
    // The default bar range gives 2000 points, so 100 is a loose lower limit that still rules out
    // an almost empty curve.
    EXPECT_GT(pointCount(activeChart()->MSChart1(), 1), 100);
}

TEST_F(SetDefaultTest, ASettingsFileThatCannotBeWrittenIsNamed)
{
    // A folder where the settings file belongs: no rewrite can land.
    fs::create_directories(winDir.file(fncMainSettingsFile()));
    // A failed write comes back as text through the same return value as a bad cell, so a caller
    // has one result to test and show.
    EXPECT_EQ(fncDefaultsFromRow(4, cellsOf(defaultRecord<AxialForce>()), 1),
              "The defaults were not saved: cannot write \"" + winDir.file(fncMainSettingsFile()) +
                  "\": it is not a regular file.");
}
