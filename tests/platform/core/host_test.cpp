/*
 * Checks which host host() returns and how a TestHost stands in for the user and the desktop. A
 * ScopedHost makes a given host current until its scope ends, while a ScriptedHost needs no such
 * wrapper and is reached through host() once constructed. Expectations have to be queued before
 * the calls that use them up; afterwards the recorded texts, counts and failures are compared.
 */
#include "platform/core/host.h"
#include "platform/core/testhost.h"

#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(Host, DefaultButtonAnswers)
{
    const struct {
        int buttons;
        int answer;
    } cases[] = {
        {mb::OKOnly | mb::Information, mb::OK},
        {mb::YesNo | mb::Question | mb::DefaultButton2, mb::No},
        {mb::YesNo | mb::Question, mb::Yes},
        {mb::YesNoCancel | mb::Exclamation, mb::Yes},
        {mb::OKCancel | mb::DefaultButton2, mb::Cancel},
    };
    // The answer is the button that is preselected: YesNo gives Yes, and adding DefaultButton2
    // moves it to No. Icon flags share the same integer and must not disturb the choice.
    for (const auto& c : cases)
        EXPECT_EQ(defaultButtonAnswer(c.buttons), c.answer) << c.buttons;
}

TEST(Host, ScopedHostRestoresThePreviousOne)
{
    EXPECT_EQ(installedHost(), nullptr);
    TestHost outer, inner;
    {
        ScopedHost a(outer);
        EXPECT_EQ(&host(), &outer);
        {
            ScopedHost b(inner);
            EXPECT_EQ(&host(), &inner);
        }
        EXPECT_EQ(&host(), &outer);
    }
    EXPECT_EQ(installedHost(), nullptr);
    // With nothing installed, host() still returns an object, a ConsoleHost, so only
    // installedHost() can tell whether a host was set.
    EXPECT_NE(dynamic_cast<ConsoleHost*>(&host()), nullptr);
}

TEST(TestHost, AnswersFromItsQueues)
{
    test::ScriptedHost h;
    h.expectMessage("Save changes", mb::No)
        .expectMessage("Done.", mb::OK, TestHost::Match::Exact)
        .expectInput("Name", "beam 1")
        .expectInputCancel("Count")
        .expectOpen({"/tmp/a.inp", "/tmp/b.inp"})
        .expectSave("/tmp/c.inp");
    EXPECT_EQ(host().messageBox("Save changes to x?", mb::YesNo, "Tavo"), mb::No);
    // The open dialog is answered ahead of the inputs although it was queued after them, so these
    // kinds of question do not share one queue.
    EXPECT_EQ(host().openFileDialog({}).files.size(), 2u);
    // Starts as true so that the check below proves an answered input sets it to false.
    bool cancelled = true;
    EXPECT_EQ(host().inputBox("Name:", "Tavo", "", &cancelled), "beam 1");
    EXPECT_FALSE(cancelled);
    // A cancelled input gives empty text, not the offered default "3"; the flag tells it from an
    // empty entry.
    EXPECT_EQ(host().inputBox("Count:", "Tavo", "3", &cancelled), "");
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(host().messageBox("Done.", mb::OKOnly, "Tavo"), mb::OK);
    const FileDialogResult saved = host().saveFileDialog({});
    ASSERT_FALSE(saved.cancelled);
    EXPECT_EQ(saved.files, std::vector<std::string>{"/tmp/c.inp"});
    EXPECT_EQ(h.messages(), (std::vector<std::string>{"Save changes to x?", "Done."}));
    EXPECT_EQ(h.asked().size(), 6u);
    EXPECT_EQ(h.pendingCount(), 0u);
}

TEST(TestHost, ReportsWhatNobodyExpected)
{
    std::vector<std::string> reported;
    TestHost h;
    h.setFailureHandler([&](const std::string& w) { reported.push_back(w); });
    // An unexpected box is reported but still answered with its default button, here the second
    // one, so the caller can go on.
    EXPECT_EQ(h.messageBox("Sure?", mb::YesNo | mb::DefaultButton2, "Tavo"), mb::No);
    EXPECT_TRUE(h.openFileDialog({}).cancelled);
    h.expectMessage("Other text");
    EXPECT_EQ(h.messageBox("Not that one", mb::OKOnly, "Tavo"), mb::OK);
    h.expectInput("never", "x");
    EXPECT_FALSE(h.verify());
    // Counts the unexpected box, the unexpected dialog, the text that did not match and what
    // verify() found left over.
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_EQ(h.failures(), reported);
    h.allowUnexpectedMessages();
    EXPECT_EQ(h.messageBox("Quiet", mb::OKCancel, "Tavo"), mb::OK);
    EXPECT_EQ(reported.size(), 4u);
}

TEST(TestHost, RecordsDesktopCalls)
{
    TestHost h;
    EXPECT_FALSE(h.clipboardHasText());
    h.setClipboardText("a\tb\r");
    EXPECT_TRUE(h.clipboardHasText());
    EXPECT_EQ(h.clipboardText(), "a\tb\r");
    h.clearClipboard();
    EXPECT_FALSE(h.clipboardHasText());
    EXPECT_TRUE(h.playSound("/media/start.wav"));
    h.beep();
    h.beep();
    EXPECT_TRUE(h.openDocument("/opt/Tavo.hlp"));
    EXPECT_TRUE(h.startProgram("msinfo", {"/a"}));
    int calls = 0;
    h.onProcessEvents([&] { ++calls; });
    h.processEvents();
    // Waiting runs the same callback and raises the same counter as processEvents(), hence 2 for
    // both below.
    h.waitForEvents();
    h.endProgram(3);
    EXPECT_EQ(h.sounds(), std::vector<std::string>{"/media/start.wav"});
    EXPECT_EQ(h.beeps(), 2);
    EXPECT_EQ(h.documents(), std::vector<std::string>{"/opt/Tavo.hlp"});
    ASSERT_EQ(h.programs().size(), 1u);
    EXPECT_EQ(h.programs()[0].second, std::vector<std::string>{"/a"});
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(h.processEventsCalls(), 2);
    EXPECT_EQ(h.endedWith(), 3);
    h.setClock("2024/12/31", "23:59:58");
    EXPECT_EQ(h.dateText(), "2024/12/31");
    EXPECT_EQ(h.timeText(), "23:59:58");
}

TEST(ConsoleHost, ClockTextShapes)
{
    const std::string d = localDateText(), t = localTimeText();
    // The size is asserted first because the indexing below relies on it. Only the shape is
    // tested, since the clock moves on.
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d[4], '/');
    EXPECT_EQ(d[7], '/');
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[2], ':');
    EXPECT_EQ(t[5], ':');
}

} // namespace
} // namespace tavo
