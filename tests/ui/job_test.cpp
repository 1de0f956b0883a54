// The job procedure: used copies, refusals before anything is opened or written, the solver
// text file, the result windows and the sounds.
#include "tests/ui/job_fixture.h"

#include "engine/modSS/modSS.h"
#include "platform/controls/chart.h"
#include "platform/core/host.h"
#include "platform/core/seqfile.h"
#include "tests/support/file_size_limit.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> out;
    std::string f;
    std::istringstream in(line);
    while (std::getline(in, f, '\t'))
        out.push_back(f);
    return out;
}

std::vector<std::string> fileLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

TEST(UsedCopies, OnlyUseOneInModelOrderWithOneSpare)
{
    gSolids.assign(6, Solid{});
    const int16_t uses[] = {1, 0, -1, 2, 1};
    for (int i = 0; i < 5; ++i) {
        gSolids[static_cast<size_t>(i)].Use = uses[i];
        gSolids[static_cast<size_t>(i)].Depth = 10 + i;
    }
    gSolids[5].Use = 1; // beyond the count: not an object
    gSolidCount = 5;
    gBars.assign(1, Bar{});
    gBarCount = 0;
    gUsedBars.assign(7, Bar{}); // nothing used: the array stays as it was
    gTendons.assign(1, Tendon{});
    gTendonCount = 0;
    gAxialForces.assign(2, AxialForce{});
    gAxialForces[0].Use = 1;
    gAxialForceCount = 1;

    EXPECT_TRUE(mdiMain::fncCollectUsedSections());
    ASSERT_EQ(gUsedSolidCount, 2);
    EXPECT_EQ(gUsedSolids.size(), 3u);
    EXPECT_EQ(gUsedSolids[0].Depth, 10);
    EXPECT_EQ(gUsedSolids[1].Depth, 14);
    EXPECT_EQ(gUsedBarCount, 0);
    EXPECT_EQ(gUsedBars.size(), 7u);
    EXPECT_EQ(gUsedAxialForceCount, 1);

    // Axial forces alone are no section.
    gSolidCount = 0;
    EXPECT_FALSE(mdiMain::fncCollectUsedSections());
    EXPECT_EQ(gUsedSolidCount, 0);
    EXPECT_EQ(gUsedAxialForceCount, 1);

    gBeams.assign(3, Beam{});
    gBeams[0].Use = 1;
    gBeams[0].Span = 1;
    gBeams[1].Use = 1;
    gBeams[1].Span = 2;
    gBeamCount = 2;
    EXPECT_TRUE(mdiMain::fncCollectUsedBeams());
    ASSERT_EQ(gUsedBeamCount, 2);
    EXPECT_EQ(gUsedBeams[0].Span, 1);
    EXPECT_EQ(gUsedBeams[1].Span, 2);
    gBeams[0].Use = 0;
    gBeams[1].Use = 0;
    EXPECT_FALSE(mdiMain::fncCollectUsedBeams());
}

// Each model is refused before a file, a window or a sound.
TEST_F(JobTest, RefusedModelsOpenAndWriteNothing)
{
    const std::string axial = "[AxialForces]\r\nAll=1\r\n[AxialForce0]\r\nUse=1\r\nForce=1000\r\n";
    const std::string tendon = "[Tendons]\r\nAll=1\r\n[Tendon0]\r\nUse=1\r\nType=Elastic\r\nNumber=1\r\n"
                               "Area=100\r\nDepth=15\r\nElasticModulus=200000\r\nPrestressing=";
    struct Case {
        std::string project;
        std::string message;
    };
    const Case cases[] = {
        {"[Beams]\r\nAll=1\r\n[Beam0]\r\nUse=1\r\n" + axial, "Insufficient beam/section objects."},
        {"[Beams]\r\nAll=1\r\n[Beam0]\r\nUse=0\r\n[Solids]\r\nAll=1\r\n[Solid0]\r\nUse=1\r\n",
         "Insufficient beam/section objects."},
        {elasticProject({}, {{"Type", "Stone"}}),
         "Solid 2, Type: \"Stone\" is not a stress-strain law."},
        {replacedIn(elasticProject(), "ShearSpan=2000", "ShearSpan=0"), "Beam 1, ShearSpan: 0 is not a finite number above 0."},
        {replacedIn(elasticProject(), "HalfSpanFiberLength=500", "HalfSpanFiberLength=-2.5"),
         "Beam 1, HalfSpanFiberLength: -2.5 is not a finite number above 0."},
        {elasticProject({}, {}, tendon + "post-tensioning\r\n"),
         "Tendon 1, Prestressing: \"post-tensioning\" is neither \"Pre-tensioning\" nor "
         "\"Post-tensioning\"."},
        {elasticProject({}, {{"WatchStrain", "0.002x"}}),
         "Solid 2, WatchStrain: \"0.002x\" is not a number."},
        // A "File" law whose file cannot serve would run on stress 0.
        {elasticProject({}, {}, replacedIn(tendon, "Type=Elastic", "Type=File\r\nFile=gone.ss") +
                                    "Post-tensioning\r\n"),
         "Tendon 1, File: \"gone.ss\" can't be used: File not found (looked for from the current "
         "folder, the program's folder and the project's folder)."},
        {elasticProject({{"Type", "File"}, {"File", "one.ss"}}),
         "Solid 1, File: \"one.ss\" (" + winDir.file("one.ss") +
             ") can't be used: 1 pair of stress and strain; at least 2 are needed."},
    };
    winDir.write("one.ss", "20, 0.001\r\n");
    option("FileSolver", "1");
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string path = project("refused.inp", c.project);
        ASSERT_TRUE(frame->fncReadInputFile(path));
        const size_t sounds = host.sounds().size();
        host.expectMessage(c.message, tavo::mb::OK, tavo::TestHost::Match::Exact);
        frame->mnuFileJob_Click(0);
        EXPECT_TRUE(childCaptions().empty());
        EXPECT_FALSE(fs::exists(path + ".txt"));
        EXPECT_EQ(host.sounds().size(), sounds);
        EXPECT_EQ(gJobState, JobEnded);
        EXPECT_EQ(frame->panelText("Status"), "Waiting");
    }
}

// Two elastic strips: the file holds the header and one line per step, with the values that
// the strips give by hand (see elasticProject).
TEST_F(JobTest, SolverTextFileHeaderAndRows)
{
    option("FileSolver", "1");
    option("CurvatureLargeRangeTo", "4.5E-07");
    option("MessagesBeepStartSound", "/s/start.wav");
    option("MessagesBeepEndSound", "/s/end.wav");
    load();
    // The first solid is used but not output: the second keeps its number 2.
    const std::string path =
        project("strips.inp", elasticProject({{"Output", "0"}}));
    ASSERT_TRUE(frame->fncReadInputFile(path));
    host.onProcessEvents([&] { option("MessagesBeepEndSound", "/s/changed.wav"); });
    host.expectMessage("Loading end.");
    frame->mnuFileJob_Click(0);

    const std::vector<std::string> lines = fileLines(winDir.read("strips.inp.txt"));
    ASSERT_EQ(lines.size(), 6u); // header, curvatures 0 .. 4E-07
    EXPECT_EQ(lines[0], "Load\tDisplacement\tMoment\tCurvature\tNeutral Axis Depth\tCompression Force\t"
                        "Solid Strain 2\t");
    EXPECT_TRUE(winDir.read("strips.inp.txt").ends_with("\t\r\n"));
    const double EA = 20000.0 * 3000.0;
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        const std::vector<std::string> f = splitFields(lines[static_cast<size_t>(step + 1)]);
        ASSERT_EQ(f.size(), 7u);
        const double phi = step * 1e-7;
        const double M = 2 * EA * phi * 25;
        EXPECT_NEAR(tavo::val(f[0]), M / 1000, 1e-6 * (1 + M));   // load M / (ShearSpan / 2)
        EXPECT_NEAR(tavo::val(f[2]), M, 1e-6 * (1 + M));
        EXPECT_NEAR(tavo::val(f[3]), phi, 1e-15);
        EXPECT_NEAR(tavo::val(f[4]), 10, 1e-6);
        EXPECT_NEAR(tavo::val(f[5]), EA * phi * 5, 1e-6 * (1 + M));
        // Depth 15, below the axis, in tension; the strains are those of the last trial depth,
        // 10 x (1 + 1E-09).
        EXPECT_NEAR(tavo::val(f[6]), -(15 - 10 * (1 + 1e-9)) * phi, 1e-12 * phi);
    }
    EXPECT_FALSE(tavo::seqIsOpen(1));
    ASSERT_GE(host.sounds().size(), 2u);
    EXPECT_EQ(host.sounds().front(), "/s/start.wav");
    EXPECT_EQ(host.sounds().back(), "/s/end.wav"); // as read when the job began
}

TEST_F(JobTest, SolverTextFileOverwriteQuestionAndFailures)
{
    option("FileSolver", "1");
    load();
    const std::string path = project("p.inp", elasticProject());
    ASSERT_TRUE(frame->fncReadInputFile(path));

    // No: nothing is touched, no window, no sound.
    winDir.write("p.inp.txt", "old");
    host.expectMessage("\"" + path + ".txt\" already exists.\rOverwrite ?", tavo::mb::No,
                       tavo::TestHost::Match::Exact);
    frame->mnuFileJob_Click(0);
    EXPECT_EQ(winDir.read("p.inp.txt"), "old");
    EXPECT_TRUE(childCaptions().empty());
    EXPECT_TRUE(host.sounds().empty());
    EXPECT_EQ(host.asked().back().buttons,
              tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2);

    // A file that takes no data (a full disk) and a folder that does not exist.
    fs::remove(winDir.file("p.inp.txt"));
    fs::create_symlink("/dev/full", winDir.file("p.inp.txt"));
    host.expectMessage("already exists.", tavo::mb::Yes);
    host.expectMessage("Can't write \"" + path + ".txt\": No space left on device.", tavo::mb::OK,
                       tavo::TestHost::Match::Exact);
    frame->mnuFileJob_Click(0);
    EXPECT_TRUE(childCaptions().empty());
    EXPECT_FALSE(tavo::seqIsOpen(1));

    gProjectFile = winDir.file("missing/p.inp");
    host.expectMessage("Can't create \"" + gProjectFile + ".txt\": Path not found.", tavo::mb::OK,
                       tavo::TestHost::Match::Exact);
    frame->mnuFileJob_Click(0);
    EXPECT_TRUE(childCaptions().empty());
    EXPECT_TRUE(host.sounds().empty());
    EXPECT_EQ(gJobState, JobEnded);
}

using tavo::test::FileSizeLimit;

// Rows that stop reaching the disk during the run end the job with the file's name and why.
TEST_F(JobTest, SolverTextFileThatFailsDuringTheRunEndsTheJob)
{
    option("FileSolver", "1");
    option("CurvatureLargeRangeTo", "2E-05");
    load();
    const std::string path = project("full.inp", elasticProject());
    ASSERT_TRUE(frame->fncReadInputFile(path));
    std::unique_ptr<FileSizeLimit> limit;
    bool waited = false;
    host.onProcessEvents([&] {
        if (!frame->isTableLoaded(4) || waited)
            return;
        if (!limit)
            limit = std::make_unique<FileSizeLimit>(2000); // the header is on disk already
        if (solverRows() >= 100) {
            // Long enough for the frame to flush the rows when this poll returns.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            waited = true;
        }
    });
    host.expectMessage("Can't write \"" + path + ".txt\": File too large.", tavo::mb::OK,
                       tavo::TestHost::Match::Exact);
    frame->mnuFileJob_Click(0);
    limit.reset();
    EXPECT_TRUE(waited);
    EXPECT_LT(solverRows(), 105); // ended soon after, not at the curvature limit (202 rows)
    EXPECT_FALSE(tavo::seqIsOpen(1));
    EXPECT_EQ(gJobState, JobEnded);
}

// A write that fails at the run's end is reported before any closing message, and a run whose
// rows did not reach the disk does not end with "Loading end.".
TEST_F(JobTest, WriteFailureComesBeforeTheClosingMessage)
{
    option("FileSolver", "1");
    option("CurvatureLargeRangeTo", "1.5E-07");
    load();
    const std::string path = project("late.inp", elasticProject());
    ASSERT_TRUE(frame->fncReadInputFile(path));
    std::unique_ptr<FileSizeLimit> limit;
    host.onProcessEvents([&] {
        if (frame->isTableLoaded(4) && !limit) // the header is on disk, the rows wait in memory
            limit = std::make_unique<FileSizeLimit>(fs::file_size(path + ".txt") + 10);
    });
    host.expectMessage("Can't write \"" + path + ".txt\": File too large.", tavo::mb::OK,
                       tavo::TestHost::Match::Exact);
    frame->mnuFileJob_Click(0);
    limit.reset();
    ASSERT_TRUE(limit == nullptr);
    EXPECT_FALSE(tavo::seqIsOpen(1));
    EXPECT_EQ(gJobState, JobEnded);
}

// A paused run has every row written so far on disk.
TEST_F(JobTest, PausedRunHasItsRowsOnDisk)
{
    option("FileSolver", "1");
    load();
    const std::string path = project("pause.inp", elasticProject());
    ASSERT_TRUE(frame->fncReadInputFile(path));
    bool pressed = false;
    int steps = -1;
    long lines = -1;
    host.onProcessEvents([&] {
        if (!frame->isTableLoaded(4))
            return;
        if (!pressed && solverRows() >= 18) {
            pressed = true;
            frame->button("Pause")->trigger();
        } else if (pressed && gJobState == JobPaused && lines < 0) {
            steps = solverRows() - 2;
            const std::string text = winDir.read("pause.inp.txt");
            lines = std::count(text.begin(), text.end(), '\n');
            gJobState = JobEnded;
        }
    });
    frame->mnuFileJob_Click(0);
    ASSERT_GE(steps, 16);
    EXPECT_EQ(lines, 1 + steps); // the header and one line per step
}

// Junk in the options reads as their defaults in the job too: no error stops it, in a window
// arrangement or a 16-bit count, and the run converges with the default iteration limit.
TEST_F(JobTest, JunkOptionsRunWithTheirDefaults)
{
    option("CurvatureLargeRangeTo", "1.5E-07");
    option("WindowArrange", "-5");
    option("ConvergenceMaxIteration", "99999999999");
    option("ConvergencePrecision", "abc");
    load();
    ASSERT_TRUE(frame->fncReadInputFile(project("junk.inp", elasticProject())));
    EXPECT_EQ(frame->panel("Max. Iteration")->text().toStdString(), "1000");
    host.expectMessage("Loading end.", tavo::mb::OK, tavo::TestHost::Match::Exact);
    frame->mnuFileJob_Click(0);
    EXPECT_EQ(solverRows(), 4); // the header, curvatures 0, 1E-07 and the row to come
    EXPECT_EQ(gJobState, JobEnded);
}

TEST_F(JobTest, ResultWindowsOpenInOrderUnderTheirOptions)
{
    option("CurvatureLargeRangeTo", "1.5E-07");
    load();
    ASSERT_TRUE(frame->fncReadInputFile(project("w.inp", elasticProject())));
    host.allowUnexpectedMessages();

    struct Case {
        std::vector<std::pair<const char*, const char*>> options;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {{},
         {"Table - Solid (Compression +)", "Table - Solver", "Chart - Displacement", "Chart - Curvature",
          "Chart - Moment", "Chart - Strain", "Chart - Stress", "Chart - Load-Displacement",
          "Chart - Moment-Curvature"}},
        {{{"TableSection", "1"}, {"TableSolver", "0"}, {"ChartDisplacement", "0"}, {"ChartCurvature", "0"},
          {"ChartMoment", "0"}, {"ChartStrain", "0"}, {"ChartStress", "0"}, {"ChartMomentCurvature", "0"},
          {"TableSolid", "0"}},
         {"Table - Section Parameter", "Chart - Load-Displacement"}},
    };
    for (const Case& c : cases) {
        for (const auto& [key, value] : c.options)
            option(key, value);
        frame->mnuFileJob_Click(0);
        EXPECT_EQ(childCaptions(), c.captions);
        EXPECT_EQ(activeCaption(), c.captions.back());
    }
    EXPECT_EQ(gFormIndex, 3); // the load-displacement chart came last
}

// The frame's parts hold their paint only while the result windows load: never while the run
// polls, nor once the job is over, whether it opened windows or not.
TEST_F(JobTest, PaintIsHeldOnlyWhileTheResultWindowsLoad)
{
    option("CurvatureLargeRangeTo", "1.5E-07");
    load();
    ASSERT_TRUE(frame->fncReadInputFile(project("w.inp", elasticProject())));
    host.allowUnexpectedMessages();
    QToolBar* toolbar = frame->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    const std::vector<QWidget*> parts = {frame->mdiArea(), toolbar, frame->statusBar(), frame->menuBar()};
    auto held = [&] {
        return std::any_of(parts.begin(), parts.end(), [](QWidget* w) { return !w->updatesEnabled(); });
    };
    ASSERT_FALSE(held());

    for (const bool windows : {true, false}) {
        SCOPED_TRACE(windows ? "default windows" : "no windows");
        if (!windows) {
            for (const char* key : {"TableSolver", "TableSolid", "ChartDisplacement", "ChartCurvature", "ChartMoment",
                                    "ChartStrain", "ChartStress", "ChartLoadDisplacement", "ChartMomentCurvature"})
                option(key, "0");
        }
        int heldPolls = 0, runPolls = 0, heldRunPolls = 0;
        host.onProcessEvents([&] {
            // The solver table's first row is written at the run's first step.
            const bool running = windows ? frame->isTableLoaded(4) && solverRows() > 1 &&
                                               !frame->tableGrid(4).TextMatrix(1, 1).empty()
                                         : gJobState == JobRunning;
            heldPolls += held();
            runPolls += running;
            heldRunPolls += running && held();
        });
        frame->mnuFileJob_Click(0);
        host.onProcessEvents(nullptr);
        EXPECT_EQ(heldPolls > 0, windows); // the loads let the events run
        EXPECT_GT(runPolls, 0);
        EXPECT_EQ(heldRunPolls, 0);
        EXPECT_FALSE(held());
    }
}

} // namespace

// A Cancel of the confinement questions ends the job there: no further row, table or chart,
// no stage-end pause, and no second question.
TEST_F(JobTest, CancelledConfinementQuestionsEndTheJobCleanly)
{
    const std::string restoration =
        elasticProject({{"Type", "Restoration (Confined)"}, {"UltimateStress", "30"},
                        {"ElasticModulus", "28000"}, {"VolumetricRatio", "0.01"}},
                       {},
                       "[AxialForces]\r\nAll=1\r\n[AxialForce0]\r\nUse=1\r\nForce=1000\r\n");
    for (const char* pause : {"0", "1"}) {
        SCOPED_TRACE(pause);
        option("MessagesPausePreLoading", pause);
        SSConfinement = {};
        if (!frame)
            load();
        ASSERT_TRUE(frame->fncReadInputFile(project("confined.inp", restoration)));
        host.expectMessage("Volumetric ratio = 4As/(s*D), given value is 0.01.");
        host.expectInputCancel("Rectangular (r) or Circular (c) ?");
        frame->mnuFileJob_Click(0);
        EXPECT_EQ(gJobState, JobEnded);
        EXPECT_EQ(frame->panelText("Status"), "Waiting");
        EXPECT_FALSE(frame->pausedLook());
        EXPECT_EQ(solverRows(), 2); // the header and the empty row
        EXPECT_EQ(frame->tableGrid(0).TextMatrix(1, 1), "");
        EXPECT_EQ(frame->chart(2).RowCount(), 1);
    }
}
