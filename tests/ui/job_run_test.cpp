// Whole jobs from the window: the example beam with its tables and charts updating, Pause, End
// and the curvature-step box during the run, and two project files run in batch.
#include "tests/ui/job_fixture.h"

#include "engine/modMain/message.h"
#include "platform/controls/chart.h"
#include "platform/core/host.h"
#include "platform/core/seqfile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;

const fs::path kRepo = fs::path(__FILE__).parent_path().parent_path().parent_path();

class WholeJob : public JobTest {
protected:
    // The example beam copied into the Windows directory, so its files are written there.
    std::string exampleBeam()
    {
        const std::string to = winDir.file("rc-beam.inp");
        fs::copy_file(kRepo / "examples" / "rc-beam.inp", to, fs::copy_options::overwrite_existing);
        return to;
    }
};

size_t countLines(const std::string& text)
{
    size_t n = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++n;
    return n;
}

TEST_F(WholeJob, ExampleBeamRunsWithItsWindowsUpdating)
{
    // 200 small and 30 large steps.
    option("CurvatureLargeRangeTo", "5E-05");
    load();
    ASSERT_TRUE(frame->fncReadInputFile(exampleBeam()));
    std::set<int> rowsSeen, chartRowsSeen;
    host.onProcessEvents([&] {
        if (!frame->isTableLoaded(4) || !frame->isChartLoaded(2))
            return;
        rowsSeen.insert(solverRows());
        chartRowsSeen.insert(frame->chart(2).RowCount());
        EXPECT_EQ(gJobState, JobRunning);
        EXPECT_FALSE(frame->mnuFileJob[0]->isEnabled());
    });
    host.expectMessage("Loading end.");
    frame->button("Start")->trigger();

    EXPECT_EQ(solverRows(), 1 + 231 + 1); // header, steps, the next empty row
    EXPECT_GT(rowsSeen.size(), 200u);
    EXPECT_GT(chartRowsSeen.size(), 200u);
    EXPECT_EQ(frame->chart(2).RowCount(), 232);
    // Up to yielding the beam sags more and carries more as the curvature grows.
    EXPECT_GT(solverCell(100, 2), solverCell(10, 2)); // displacement
    EXPECT_GT(solverCell(100, 3), solverCell(10, 3)); // moment
    EXPECT_GT(tavo::val(frame->panelText("Mu")), 0);
    EXPECT_EQ(frame->stepBoxText(), "Large"); // the run switched to large steps
    EXPECT_EQ(frame->panelText("Status"), "Waiting");
    EXPECT_TRUE(frame->mnuFileJob[0]->isEnabled());
}

// The run's switch to large steps belongs to that run: two identical jobs give one result,
// while a text the user typed or chose since stays.
TEST_F(WholeJob, TheRunsSwitchToLargeStepsIsUndoneWhenTheNextJobStarts)
{
    option("CurvatureLargeRangeTo", "5E-05");
    load();
    ASSERT_TRUE(frame->fncReadInputFile(exampleBeam()));
    host.expectMessage("Loading end.");
    frame->mnuFileJob_Click(0);
    const int rows = solverRows();
    ASSERT_EQ(frame->stepBoxText(), "Large");
    host.expectMessage("Loading end.");
    frame->mnuFileJob_Click(0);
    EXPECT_EQ(solverRows(), rows);
    EXPECT_EQ(frame->stepBoxText(), "Large");

    std::string seen;
    frame->setJobProcedure([&] { seen = frame->stepBoxText(); });
    frame->mnuFileJob_Click(0);
    EXPECT_EQ(seen, "Small");
    // The user's own texts, after a run's switch.
    struct Case {
        const char* what;
        std::function<void(QComboBox*)> edit;
        const char* text;
    };
    const Case cases[] = {
        {"chosen", [](QComboBox* box) {
             box->setCurrentIndex(1);
             emit box->activated(1); // as a pick from the list does
         }, "Large"},
        {"typed", [](QComboBox* box) { box->setEditText("2.5E-06"); }, "2.5E-06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->setStepBoxText("Large"); // as a run switches it
        c.edit(frame->Combo1());
        frame->mnuFileJob_Click(0);
        EXPECT_EQ(seen, c.text);
    }
}

TEST_F(WholeJob, PauseHoldsTheRunAndEndStopsIt)
{
    option("FileSolver", "1");
    option("MessagesBeepEndSound", "/s/end.wav");
    load();
    ASSERT_TRUE(frame->fncReadInputFile(exampleBeam()));
    const std::string txt = gProjectFile + ".txt";
    int polls = 0, pausedPolls = 0, rowsAtPause = -1, rowsAtEnd = -1;
    host.onProcessEvents([&] {
        if (!frame->isTableLoaded(4) || solverRows() < 20 || rowsAtEnd >= 0)
            return;
        ++polls;
        if (rowsAtPause < 0) {
            frame->mnuFileJob[1]->trigger();
            rowsAtPause = solverRows();
        } else if (gJobState == JobPaused) {
            EXPECT_EQ(solverRows(), rowsAtPause);
            if (++pausedPolls == 3)
                frame->button("Pause")->trigger();
        } else if (solverRows() >= rowsAtPause + 10) {
            host.expectMessage("End calculation ?", tavo::mb::Yes, tavo::TestHost::Match::Exact);
            frame->button("End")->trigger();
            rowsAtEnd = solverRows();
        }
    });
    frame->mnuFileJob_Click(0);

    EXPECT_EQ(pausedPolls, 3);
    ASSERT_GE(rowsAtEnd, rowsAtPause + 10);
    // Ended between polls: at most the step under way was still written.
    EXPECT_LE(solverRows(), rowsAtEnd + 1);
    EXPECT_FALSE(tavo::seqIsOpen(1));
    // The file has its header and one line per row of the table.
    std::ifstream in(txt, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(countLines(text), static_cast<size_t>(solverRows() - 1));
    EXPECT_EQ(host.sounds().back(), "/s/end.wav");
    EXPECT_EQ(gJobState, JobEnded);
    EXPECT_FALSE(frame->button("Pause")->isChecked());
    EXPECT_FALSE(frame->mnuFileJob[1]->isChecked());
}

// Entering the box pauses the run; the step typed there applies once the user resumes.
TEST_F(WholeJob, StepBoxChangedDuringTheRun)
{
    option("CurvatureLargeRangeTo", "1.05E-03");
    load();
    ASSERT_TRUE(frame->fncReadInputFile(project("strips.inp", elasticProject())));
    QComboBox* box = frame->Combo1();
    bool typed = false;
    host.onProcessEvents([&] {
        if (typed || !frame->isTableLoaded(4) || solverRows() < 4) // two steps written
            return;
        typed = true;
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(box, &in);
        EXPECT_EQ(gJobState, JobPaused);
        box->setEditText("");
        QTest::keyClicks(box, "0.0002");
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(box, &out);
        EXPECT_EQ(gJobState, JobPaused); // leaving never resumes
        frame->mnuFileJob[1]->trigger();
    });
    host.expectMessage("Loading end.");
    frame->mnuFileJob_Click(0);

    // The third step's curvature was taken before the box changed; then 2E-04 steps up to the
    // limit: 2E-07 + 5 x 2E-04 stays below 1.05E-03.
    const double curvatures[] = {0, 1e-7, 2e-7, 2.002e-4, 4.002e-4, 6.002e-4, 8.002e-4, 1.0002e-3};
    ASSERT_EQ(solverRows(), 1 + 8 + 1);
    for (int r = 1; r <= 8; ++r)
        EXPECT_NEAR(solverCell(r, 4), curvatures[r - 1], 1e-12) << r;
}

TEST_F(WholeJob, BatchWritesEachProjectsFiles)
{
    option("CurvatureLargeRangeTo", "3.5E-07");
    const std::string good1 = project("a.inp", elasticProject());
    const std::string good2 = project("b.inp", elasticProject());
    const std::string refused = project("c.inp", elasticProject({}, {{"WatchStrain", "abc"}}));
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> logged; // last log line of each file
        std::vector<bool> txt;
    };
    const Case cases[] = {
        {{good1, good2}, {"Loading end.", "Loading end."}, {true, true}},
        {{refused, good2}, {"Solid 2, WatchStrain: \"abc\" is not a number.", "Loading end."}, {false, true}},
    };
    for (const Case& c : cases) {
        for (const std::string& f : c.files) {
            fs::remove(f + ".txt");
            fs::remove(f + ".log");
        }
        load(c.files);
        EXPECT_TRUE(gBatch);
        for (size_t i = 0; i < c.files.size(); ++i) {
            SCOPED_TRACE(c.files[i]);
            const std::string txt = winDir.read(fs::path(c.files[i]).filename().string() + ".txt");
            EXPECT_EQ(!txt.empty(), c.txt[i]);
            if (c.txt[i]) {
                EXPECT_EQ(countLines(txt), 1u + 4u); // header and curvatures 0 .. 3E-07
            }
            EXPECT_EQ(winDir.read(fs::path(c.files[i]).filename().string() + ".log"),
                      fncMainLogLine("2001/02/03", "04:05:06", c.logged[i]) + "\r\n");
        }
        frame->mnuWindowAll_Click(2);
        frame.reset();
    }
}

} // namespace
