/*
 * Checks the About box in two layers: the plain text and number helpers first, then the dialog
 * over a scripted host, a scratch Windows directory and a fixed memory source. A dialog test
 * writes its ini files, queues the answers to the prompts it expects, loads the box and then calls
 * its handlers or sends keys. Results are read from the widgets, the ini files and the host's
 * records. The files must be in place before Form_Load, which picks the tab and fills the labels
 * from them.
 */
#include "ui/dialogs/frmAbout.h"

#include "engine/modMain/model.h"
#include "platform/core/profile.h"
#include "services/modUtil/modUtil.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_windir.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

using tavo::test::ScriptedHost;

namespace {

constexpr uint64_t GiB = 1024ULL * 1024 * 1024;

// Major and minor come from the first two numbers of the release and the build from the third.
// With no third number, as in 6.8, the build is 0.
TEST(AboutInfo, VersionLineFromUname)
{
    EXPECT_EQ(about::versionLine("Linux", "6.1.0-18-amd64"), "Linux Version 6.1 (Build 0: 6.1.0-18-amd64)");
    EXPECT_EQ(about::versionLine("Linux", "5.15.167.4-microsoft-standard-WSL2"),
              "Linux Version 5.15 (Build 167: 5.15.167.4-microsoft-standard-WSL2)");
    EXPECT_EQ(about::versionLine("Linux", "6.8"), "Linux Version 6.8 (Build 0: 6.8)");
    // A build above the 16-bit range stays whole and positive.
    EXPECT_EQ(about::versionLine("FreeBSD", "14.1.70000"), "FreeBSD Version 14.1 (Build 70000: 14.1.70000)");
    EXPECT_EQ(about::hostVersionLine().find("Windows"), std::string::npos);
}

TEST(AboutInfo, MemoryFiguresAre64BitAndAZeroTotalShowsZeroPercent)
{
    // Bytes are divided by 1024 and cut, not rounded up: 8 GiB gives 8,388,608 while 512 bytes
    // give 0.
    EXPECT_EQ(about::kilobytes(8 * GiB), "8,388,608 KB");
    EXPECT_EQ(about::kilobytes(512), "0 KB");
    EXPECT_EQ(about::percent(6 * GiB, 8 * GiB), 75);
    // A machine without swap has a total of zero, so the percentage must not divide by it.
    EXPECT_EQ(about::percent(0, 0), 0);
    about::Memory m;
    about::readPageFile("MemTotal: 16318460 kB\nSwapTotal:       0 kB\nSwapFree:        0 kB\n", m);
    EXPECT_EQ(m.totalPage, 0u);
    EXPECT_EQ(about::percent(m.availPage, m.totalPage), 0);
    // The same Memory is filled again, so the zeros of the first reading must be replaced. 4194304
    // kB is 4 GiB, of which 1 GiB is free: 25 percent.
    about::readPageFile("SwapTotal: 4194304 kB\nSwapFree: 1048576 kB\n", m);
    EXPECT_EQ(m.totalPage, 4 * GiB);
    EXPECT_EQ(about::percent(m.availPage, m.totalPage), 25);
}

TEST(AboutInfo, ColoursFromTheScreenDepth)
{
    EXPECT_EQ(about::colorsText(8), "256 Colors (1plane/8bit)");
    EXPECT_EQ(about::colorsText(16), "High Color (1plane/16bit)");
    EXPECT_EQ(about::colorsText(24), "True Color (1plane/24bit)");
    EXPECT_EQ(about::colorsText(32), "True Color (1plane/32bit)");
}

class AboutBox : public tavo::test::WinDirTest {
protected:
    void SetUp() override
    {
        // Both are program-wide and outlive a test, so they are set here and again in TearDown; a
        // leftover value would change which prompts the uninstall path shows.
        gSaved = true;
        gJobState = JobIdle;
        frmAbout::setMemorySource([] {
            about::Memory m;
            m.totalPhys = 16 * GiB;
            m.availPhys = 12 * GiB;
            m.totalVirtual = 128 * 1024 * GiB;
            m.availVirtual = 64 * 1024 * GiB;
            return m; // no page file
        });
        host.setClock("2031/07/08", "09:10:11");
    }
    void TearDown() override
    {
        // The source is a static setting of the form; without this, later tests would go on
        // getting the made-up figures.
        frmAbout::setMemorySource(nullptr);
        gSaved = true;
        gJobState = JobIdle;
    }
    // The file is written past the profile functions, so the cache must go or the dialog could
    // still see the earlier text.
    void settings(const std::string& text) { winDir.write("Tavo.ini", text), tavo::profileCacheClear(); }
    std::string savedTab() const
    {
        char buf[32] = {};
        tavo::GetPrivateProfileStringA("About", "SelectedTab", "", buf, sizeof buf, "Tavo.ini");
        return buf;
    }
    ScriptedHost host;
};

} // namespace

// The bars show the free share: 12 of 16 GiB is 75, 64 of 128 TiB is 50, and the absent page file
// gives 0. The year in the description is that of the host's clock, set in SetUp.
TEST_F(AboutBox, ShowsVersionMemoryAndTheFileItRemoves)
{
    frmAbout box;
    box.Form_Load();
    EXPECT_EQ(box.windowTitle().toStdString(), "About Tavo");
    EXPECT_EQ(box.lblAppVersion->text().toStdString().rfind("Version ", 0), 0u);
    EXPECT_NE(box.lblAppDescription->text().toStdString().find(" 2031 "), std::string::npos);
    EXPECT_EQ(box.lblMemory[1]->text().toStdString(), "12,582,912 KB");
    EXPECT_EQ(box.pgbMemory[0]->value(), 75);
    EXPECT_EQ(box.pgbMemory[1]->value(), 50);
    EXPECT_EQ(box.pgbMemory[2]->value(), 0);
    EXPECT_EQ(box.lblUninstall[1]->text().toStdString(), winDir.file("Tavo.ini"));
    EXPECT_EQ(box.lblUninstall[2]->text().toStdString(), "and exit Tavo.");
    EXPECT_EQ(box.tmrSysInfo->interval(), 1000);
    EXPECT_TRUE(box.tmrSysInfo->isActive());
}

// The stored tab counts from 1 and the widget from 0, so 3 opens index 2 and is written back as 3.
TEST_F(AboutBox, OpensOnTheSavedTabAndEscClosesLikeOk)
{
    settings("[About]\r\nSelectedTab=3\r\n");
    frmAbout box;
    box.Form_Load();
    box.show();
    EXPECT_EQ(box.tbsAbout->currentIndex(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(box.picAbout[i]->isVisible(), i == 2) << i;
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_EQ(savedTab(), "3");
}

// One value below the range, one above it and one that is no number.
TEST_F(AboutBox, ASavedTabOutsideTheFourOpensTheFirst)
{
    for (const char* junk : {"0", "5", "x"}) {
        settings(std::string("[About]\r\nSelectedTab=") + junk + "\r\n");
        frmAbout box;
        box.Form_Load();
        EXPECT_EQ(box.tbsAbout->currentIndex(), 0) << junk;
    }
}

TEST_F(AboutBox, CtrlTabGoesRoundAndTheCloseBoxKeepsTheSavedTab)
{
    settings("[About]\r\nSelectedTab=4\r\n");
    frmAbout box;
    box.Form_Load();
    // Ctrl+Tab on the last tab wraps to the first. Closing by the close box then leaves the stored
    // 4, although the first tab is showing.
    box.Form_KeyDown(9, 2);
    EXPECT_EQ(box.tbsAbout->currentIndex(), 0);
    box.close();
    EXPECT_EQ(savedTab(), "4");
}

// The fourth tab turns OK into the uninstall button, so Esc must not trigger it. Answering No to
// the question closes the box as accepted, and the program goes on.
TEST_F(AboutBox, UninstallEscDoesNothingAndNoClosesWritingTheTab)
{
    settings("[About]\r\nSelectedTab=4\r\n");
    frmAbout box;
    box.Form_Load();
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    host.expectMessage("Are you sure ?", tavo::mb::No);
    box.cmdOK_Click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_EQ(savedTab(), "4");
    EXPECT_FALSE(host.endedWith());
}

TEST_F(AboutBox, UninstallYesRemovesTheSettingsFileAndEndsWithoutWritingIt)
{
    settings("[About]\r\nSelectedTab=4\r\n[Option]\r\nWindowArrange=1\r\n");
    // The win.ini that Printer Setup's Default... wrote goes with it, and the page names it.
    ASSERT_NE(tavo::fncUtilWriteWinIni("windows", "device", "Laser,drv,lpt1"), 0);
    winDir.write("system.ini", "[boot.description]\r\n"); // the user's own: stays
    frmAbout box;
    box.Form_Load();
    EXPECT_EQ(box.lblUninstall[1]->text().toStdString(), winDir.file("Tavo.ini") + "\n" + winDir.file("win.ini"));
    // Answers are used in the order they are queued: first the question, then the closing notice.
    host.expectMessage("Are you sure ?", tavo::mb::Yes);
    host.expectMessage("If manually installed, remove the installed folder to uninstall Tavo.");
    box.cmdOK_Click();
    EXPECT_EQ(host.endedWith(), 0);
    EXPECT_FALSE(std::filesystem::exists(winDir.file("Tavo.ini")));
    EXPECT_FALSE(std::filesystem::exists(winDir.file("win.ini")));
    EXPECT_TRUE(std::filesystem::exists(winDir.file("system.ini")));
    EXPECT_EQ(host.asked()[0].buttons, 292);
}

TEST_F(AboutBox, UninstallAsksAboutUnsavedObjectsAndRefusesDuringAJob)
{
    settings("[About]\r\nSelectedTab=4\r\n");
    frmAbout box;
    box.Form_Load();
    gSaved = false;
    host.expectMessage("Are you sure ?", tavo::mb::Yes);
    // No to the second question stops everything: the settings file stays, the program runs on and
    // the box is not accepted.
    host.expectMessage("Object(s) have not been saved.  Exit Tavo ?", tavo::mb::No);
    box.cmdOK_Click();
    EXPECT_TRUE(std::filesystem::exists(winDir.file("Tavo.ini")));
    EXPECT_FALSE(host.endedWith());
    EXPECT_NE(box.result(), QDialog::Accepted);

    // gSaved is still false, yet no question about unsaved objects is queued: the running job is
    // refused before that question comes up. A paused job counts as running.
    gJobState = JobPaused;
    host.expectMessage("Are you sure ?", tavo::mb::Yes);
    host.expectMessage("End the job first.");
    box.cmdOK_Click();
    EXPECT_TRUE(std::filesystem::exists(winDir.file("Tavo.ini")));
    EXPECT_FALSE(host.endedWith());
}

TEST_F(AboutBox, ASettingsFileThatCannotBeRemovedIsReportedAndTheProgramGoesOn)
{
    // A folder in the file's place, with something in it, cannot be removed as a file.
    std::filesystem::create_directory(winDir.file("Tavo.ini"));
    winDir.write("Tavo.ini/keep", "x");
    frmAbout box;
    box.Form_Load();
    // No stored tab can be read from a folder, so the uninstall tab is chosen by hand.
    box.tbsAbout->setCurrentIndex(3);
    host.expectMessage("Are you sure ?", tavo::mb::Yes);
    // The text is matched in part, which leaves out the system's reason after the colon.
    host.expectMessage("Cannot remove " + winDir.file("Tavo.ini") + ": ");
    box.cmdOK_Click();
    EXPECT_FALSE(host.endedWith());
    EXPECT_TRUE(std::filesystem::exists(winDir.file("Tavo.ini/keep")));
}

// A settings file that is not there is no failure: the same notice appears and the program ends
// with 0.
TEST_F(AboutBox, UninstallWithoutASettingsFileStillEnds)
{
    frmAbout box;
    box.Form_Load();
    box.tbsAbout->setCurrentIndex(3);
    host.expectMessage("Are you sure ?", tavo::mb::Yes);
    host.expectMessage("If manually installed");
    box.cmdOK_Click();
    EXPECT_EQ(host.endedWith(), 0);
}

TEST_F(AboutBox, MsInfoStartsTheRegisteredToolOrSaysWhy)
{
    frmAbout box;
    box.Form_Load();
    // Without a registry.ini there is no registered path, so nothing is started.
    host.expectMessage("MS Info is not available on this PC.");
    box.cmdMSInfo_Click();

    winDir.write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSInfo]\r\nPath=/usr/bin/hardinfo\r\n");
    // The lookup above may have left its result in the cache; dropping it lets the new
    // registry.ini be read.
    tavo::profileCacheClear();
    box.cmdMSInfo_Click();
    ASSERT_EQ(host.programs().size(), 1u);
    EXPECT_EQ(host.programs()[0].first, "/usr/bin/hardinfo");

    // A start that fails is reported with the path of the program, so the user can see which entry
    // is wrong.
    host.setProgramResult(false);
    host.expectMessage("/usr/bin/hardinfo");
    box.cmdMSInfo_Click();
}

TEST_F(AboutBox, SystemIniNamesTheDriversWhereTheUserKeepsThem)
{
    winDir.write("system.ini", "[boot.description]\r\nnetwork.drv=Intel PRO/1000\r\nlanguage.dll=English\r\n"
                               "keyboard.typ=US 101\r\n");
    tavo::profileCacheClear();
    frmAbout box;
    box.Form_Load();
    EXPECT_EQ(box.lblNetwork[1]->text().toStdString(), "Intel PRO/1000");
    EXPECT_EQ(box.lblLanguage[1]->text().toStdString(), "English");
    EXPECT_EQ(box.lblKeyboard[1]->text().toStdString(), "US 101");
    // The processor and the colour depth depend on the machine running the test, so just the fixed
    // parts are checked.
    EXPECT_FALSE(box.lblCPU[1]->text().isEmpty());
    EXPECT_NE(box.lblColors[1]->text().toStdString().find("(1plane/"), std::string::npos);
}
