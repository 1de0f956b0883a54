/*
 * Checks the layout of a log line, where a message ends up, and how a job's state decides whether
 * it goes on. A message goes to the fixture's recorded list by default, to the log file in batch
 * mode, and to standard error when that log cannot be written. The job tests set the global state
 * by hand and count the waits.
 */
#include "engine/modMain/message.h"

#include "run_fixture.h"

#include "platform/core/error51.h"
#include "tests/support/scripted_host.h"

TEST(MessageLogLine, TextStartsInColumn29) {
    EXPECT_EQ(fncMainLogLine("2026/12/18", "22:46:15", "Loading end."),
              "2026/12/18 22:46:15         Loading end.");
    // Date 10, space 1, time 8 and nine spaces make 28 characters, and they stay even when the
    // text is empty.
    EXPECT_EQ(fncMainLogLine("2026/12/18", "22:46:15", "").size(), 28u);
}

class Message : public RunTest {};

TEST_F(Message, BoxWhenAtTheScreen) {
    fncMainMessage("Loading end.");
    EXPECT_EQ(fr.messages, std::vector<std::string>{"Loading end."});
}

TEST_F(Message, BatchAppendsOneLinePerMessageToTheLog) {
    tavo::test::ScriptedHost host;
    // A fixed clock makes the stamps in the log comparable as plain text.
    host.setClock("2026/12/18", "01:02:03");
    gBatch = true;
    // The line already in the file shows that messages are appended and do not replace the log.
    winDir.write("beam.inp.log", "earlier line\r\n");
    fncMainMessage("Tendon convergence (N) failed.");
    fncMainMessage("Loading end.");
    EXPECT_EQ(winDir.read("beam.inp.log"), "earlier line\r\n"
                                           "2026/12/18 01:02:03         Tendon convergence (N) failed.\r\n"
                                           "2026/12/18 01:02:03         Loading end.\r\n");
    EXPECT_TRUE(fr.messages.empty());
}

TEST_F(Message, BatchLogThatCannotBeWrittenGoesToStandardError) {
    gBatch = true;
    // The folder is missing, so the log cannot be opened; the text must still come out, and
    // without a box.
    gProjectFile = winDir.file("no such folder/beam.inp");
    testing::internal::CaptureStderr();
    fncMainMessage("Loading end.");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Loading end."), std::string::npos);
    EXPECT_TRUE(fr.messages.empty());
}

TEST_F(Message, JobContinueByState) {
    gJobState = JobRunning;
    EXPECT_TRUE(fncMainJobContinue());
    gJobState = JobEnded;
    EXPECT_FALSE(fncMainJobContinue());
    gJobState = JobIdle;
    EXPECT_THROW(fncMainJobContinue(), tavo::Error51);
    // A value outside the known states raises the error, as the idle state does, and is not read
    // as "stop".
    gJobState = 7;
    EXPECT_THROW(fncMainJobContinue(), tavo::Error51);
}

TEST_F(Message, PausedJobWaitsForEventsUntilResumedOrEnded) {
    for (int16_t next : {JobRunning, JobEnded}) {
        int waits = 0;
        // Both rounds share the fixture, so its count is reset here; the callback is set again
        // because it refers to this round's own counter.
        fr.waitForEventsCount = 0;
        fr.onEvents = [&] {
            // The state changes during the third wait, so the call must return after exactly
            // three.
            if (++waits == 3) gJobState = next;
        };
        gJobState = JobPaused;
        EXPECT_EQ(fncMainJobContinue(), next == JobRunning);
        EXPECT_EQ(fr.waitForEventsCount, 3);
        EXPECT_EQ(fr.processEventsCount, 0); // waiting, not polling
    }
}
