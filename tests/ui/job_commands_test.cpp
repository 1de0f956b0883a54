// Start, Pause (menu and toolbar), End and the curvature-step box: the job state, the "Status"
// panel and the paused look after each command.
#include "tests/ui/job_fixture.h"

#include "engine/front.h"
#include "platform/core/host.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

enum class Act { Menu, Button, EndNo, EndYes, AutoPause, Box };

struct Step {
    Act act;
    int16_t state;
    const char* status;
    bool paused; // item checked and button pressed, together
};

using JobCommands = JobTest;

void focus(QComboBox* box, QEvent::Type type, Qt::FocusReason reason)
{
    QFocusEvent e(type, reason);
    QApplication::sendEvent(box, &e);
}

TEST_F(JobCommands, PauseResumeAndEndWhileAJobRuns)
{
    const Step script[] = {
        {Act::Menu, JobPaused, "Pause", true},
        {Act::Menu, JobRunning, "Start", false},
        {Act::Button, JobPaused, "Pause", true},
        {Act::Menu, JobRunning, "Start", false},
        {Act::Menu, JobPaused, "Pause", true},
        {Act::Button, JobRunning, "Start", false},
        // The analysis's own pause only sets the look; one click resumes.
        {Act::AutoPause, JobPaused, "Pause", true},
        {Act::Button, JobRunning, "Start", false},
        {Act::AutoPause, JobPaused, "Pause", true},
        {Act::Menu, JobRunning, "Start", false},
        {Act::Box, JobPaused, "Pause", true},
        {Act::Box, JobPaused, "Pause", true}, // entering the box again changes nothing
        {Act::EndNo, JobPaused, "Pause", true},
        {Act::EndYes, JobEnded, "Waiting", false},
    };
    load();
    QComboBox* box = frame->Combo1();
    frame->setJobProcedure([&] {
        int i = 0;
        for (const Step& s : script) {
            SCOPED_TRACE(i++);
            switch (s.act) {
            case Act::Menu: frame->mnuFileJob[1]->trigger(); break;
            case Act::Button: frame->button("Pause")->trigger(); break;
            case Act::EndNo:
            case Act::EndYes:
                host.expectMessage("End calculation ?", s.act == Act::EndYes ? tavo::mb::Yes : tavo::mb::No,
                                   tavo::TestHost::Match::Exact);
                frame->mnuFileJob[2]->trigger();
                EXPECT_EQ(host.asked().back().buttons,
                          tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2);
                break;
            case Act::AutoPause:
                front().setPausedLook(true);
                front().setPanelText("Status", "Pause");
                gJobState = JobPaused;
                break;
            case Act::Box:
                focus(box, QEvent::FocusIn, Qt::MouseFocusReason);
                focus(box, QEvent::FocusOut, Qt::MouseFocusReason);
                break;
            }
            EXPECT_EQ(gJobState, s.state);
            EXPECT_EQ(frame->panelText("Status"), s.status);
            EXPECT_EQ(frame->mnuFileJob[1]->isChecked(), s.paused);
            EXPECT_EQ(frame->button("Pause")->isChecked(), s.paused);
        }
        EXPECT_FALSE(frame->mnuFileJob[1]->isEnabled()); // switched off once ended
    });
    frame->button("Start")->trigger();
    EXPECT_EQ(gJobState, JobEnded);
    EXPECT_EQ(frame->panelText("Status"), "Waiting");
    EXPECT_TRUE(frame->mnuFileJob[0]->isEnabled());
    EXPECT_THROW(frame->mnuFileJob_Click(-1), tavo::Error51);

    int starts = 0;
    frame->setJobProcedure([&] {
        ++starts;
        frame->mnuFileJob_Click(0); // no job inside a job
    });
    frame->mnuFileJob_Click(0);
    EXPECT_EQ(starts, 1);
}

TEST_F(JobCommands, OutsideAJobPauseEndAndTheBoxChangeNothing)
{
    load();
    for (int16_t state : {JobIdle, JobEnded}) {
        gJobState = state;
        frame->mnuFileJob_Click(1);
        frame->mnuFileJob_Click(3);
        frame->mnuFileJob_Click(2); // no question
        focus(frame->Combo1(), QEvent::FocusIn, Qt::MouseFocusReason);
        EXPECT_EQ(gJobState, state);
        EXPECT_FALSE(frame->mnuFileJob[1]->isChecked());
        EXPECT_FALSE(frame->button("Pause")->isChecked());
        EXPECT_EQ(frame->panelText("Status"), "Waiting");
    }
    // A drop-down list taking the keyboard is no entering of the box.
    gJobState = JobRunning;
    focus(frame->Combo1(), QEvent::FocusIn, Qt::PopupFocusReason);
    EXPECT_EQ(gJobState, JobRunning);
    gJobState = JobIdle;
}

// The run asks after every iteration; the frame lets events run at most once per interval then,
// but a paused job's wait, Close All and an idle frame always reach the host.
TEST_F(JobCommands, EventsRunAtMostOncePerIntervalWhileAJobRuns)
{
    load();
    frame->setEventInterval(3'600'000'000'000);
    int calls = -1;
    frame->setJobProcedure([&] {
        const int before = host.processEventsCalls();
        for (int i = 0; i < 3; ++i)
            frame->processEvents();
        frame->waitForEvents();
        frame->mnuWindowAll_Click(2);
        calls = host.processEventsCalls() - before;
    });
    frame->mnuFileJob_Click(0);
    EXPECT_EQ(calls, 3);
    const int before = host.processEventsCalls();
    frame->processEvents();
    frame->processEvents();
    EXPECT_EQ(host.processEventsCalls() - before, 2);
}

TEST_F(JobCommands, StepBoxTakesNumberKeysOnly)
{
    load();
    QComboBox* box = frame->Combo1();
    struct Case {
        const char* typed;
        const char* text;
        int beeps;
    };
    const Case cases[] = {{"2.5", "2.5", 0}, {"1e-6", "16", 2}, {"-0.1", "0.1", 1}, {"a b", "", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setEditText("");
        const int before = host.beeps();
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(frame->stepBoxText(), c.text);
        EXPECT_EQ(host.beeps() - before, c.beeps);
    }
    // Editing keys are no typed characters: Backspace and Delete edit the text, no beep.
    const int before = host.beeps();
    box->setEditText("123");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(frame->stepBoxText(), "12");
    QTest::keyClick(box, Qt::Key_Home);
    // The desktop gives Delete the text DEL (0x7F).
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Delete, QString(QChar(0x7F)), Qt::NoModifier);
    EXPECT_EQ(frame->stepBoxText(), "2");
    EXPECT_EQ(host.beeps(), before);
}

TEST_F(JobCommands, LeavingTheBoxPutsBackAUsableText)
{
    load();
    struct Case {
        const char* saved; // nullptr: nothing saved
        const char* text;
        const char* after;
    };
    const Case cases[] = {
        {nullptr, "Large", "Small"},     {nullptr, "0.00002", "0.00002"}, {nullptr, "Small", "Small"},
        {"0.00005", "Small", "0.00005"}, {"0.00005", "Large", "0.00005"}, {"Large", "x", "Small"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.saved)
            option("CurvatureUserRangeStep", c.saved);
        frame->setStepBoxText(c.text);
        focus(frame->Combo1(), QEvent::FocusOut, Qt::TabFocusReason);
        EXPECT_EQ(frame->stepBoxText(), c.after);
    }
}

} // namespace
