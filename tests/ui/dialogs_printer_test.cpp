/*
 * Checks the printer dialog against a scripted set of printers, and then the real printer layer on
 * its PDF entry. The fixture installs a FakePrinters as the program's printers, so whatever the
 * dialog selects or sets ends up in maps the tests can read and alter. A test calls Form_Load
 * first, then sets a combo box's index and calls its click handler, since the index alone does not
 * stand for a user's choice. Settings go to a temporary folder, where Tavo.ini keeps the papers
 * found for each printer and win.ini the default printer. The ProgramPrinters tests at the end use
 * no fake.
 */
#include "ui/dialogs/frmPrinter.h"

#include "engine/modMain/model.h"
#include "platform/core/profile.h"
#include "platform/qt/printers.h"
#include "services/modUtil/modUtil.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_windir.h"

#include <QComboBox>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using tavo::test::ScriptedHost;

namespace {

// Paper codes as setPaperSize takes them; name() uses the same codes as indexes into gPaperSizes.
constexpr int kA4 = 9, kA5 = 11, kLetter = 1;

// Printers that accept the papers they are given; the trial counts every paper offered.
class FakePrinters : public tavo::Printers {
public:
    // An empty accepts set makes a printer that refuses every paper.
    struct Printer {
        std::string name;
        std::set<int> accepts;
        std::string port;
    };
    std::vector<Printer> list;
    // Index into list; the value list.size() stands for the PDF entry, which names() puts last.
    size_t current = 0;
    std::map<std::string, int> paper; // by printer
    std::map<std::string, int> orient;
    // Counts refused papers too, so a test can set it to 0 and tell a full trial from a lookup in
    // the cache.
    int offers = 0;

    std::vector<std::string> names() const override
    {
        std::vector<std::string> out;
        for (const Printer& p : list) out.push_back(p.name);
        out.emplace_back(tavo::kPdfPrinterName);
        return out;
    }
    bool anyInstalled() const override { return !list.empty(); }
    std::string deviceName() const override { return current < list.size() ? list[current].name : tavo::kPdfPrinterName; }
    std::string driverName() const override { return current < list.size() ? "drv" : "PDF"; }
    std::string port() const override { return current < list.size() ? list[current].port : "PDF file"; }
    bool select(const std::string& name) override
    {
        // Runs one past the list so that the PDF entry can be selected as well. An unknown name
        // leaves the current printer unchanged.
        for (size_t i = 0; i <= list.size(); ++i)
            if (names()[i] == name) { current = i; return true; }
        return false;
    }
    // A printer with no stored paper reports 0.
    int paperSize() const override { auto it = paper.find(deviceName()); return it == paper.end() ? 0 : it->second; }
    bool setPaperSize(int code) override
    {
        ++offers;
        // The PDF entry accepts any code. A refusal leaves the printer's earlier paper in place.
        const bool ok = current >= list.size() || list[current].accepts.count(code) > 0;
        if (ok) paper[deviceName()] = code;
        return ok;
    }
    int orientation() const override { auto it = orient.find(deviceName()); return it == orient.end() ? 1 : it->second; }
    void setOrientation(int o) override { orient[deviceName()] = o; }
};

std::vector<std::string> items(const QComboBox* c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdString());
    return out;
}

class PrinterDialog : public tavo::test::WinDirTest {
protected:
    void SetUp() override
    {
        // name() and the dialog's paper list both rely on this table, so it is set up before
        // either is used.
        tavo::fncUtilInitPaperSizes();
        printers.list = {{"Laser", {kA4, kA5}, "lpt1"}, {"Plotter", {kLetter, kA4}, "usb"}, {"Dummy", {}, "null"}};
        // Gives the first printer a known paper at the opening; without it the fake would report
        // 0.
        printers.paper["Laser"] = kA4;
        tavo::setProgramPrinters(&printers);
    }
    // The program holds a pointer to a member of this fixture, so it is taken back before the
    // fixture is destroyed.
    void TearDown() override { tavo::setProgramPrinters(nullptr); }

    static std::string name(int code) { return tavo::gPaperSizes[code].Name; }
    std::string ini() const { return winDir.read("Tavo.ini"); }

    ScriptedHost host;
    FakePrinters printers;
};

} // namespace

TEST_F(PrinterDialog, TriesThePapersOnceAndThenListsTheCachedOnesInFileOrder)
{
    {
        frmPrinter dlg;
        dlg.Form_Load();
        EXPECT_EQ(items(dlg.Combo1), (std::vector<std::string>{"Laser", "Plotter", "Dummy", "PDF File"}));
        EXPECT_EQ(dlg.Combo1Tag, "0");
        EXPECT_EQ(dlg.Label1->text().toStdString(), "on lpt1");
        EXPECT_EQ(items(dlg.Combo2), (std::vector<std::string>{name(kA4), name(kA5)}));
        EXPECT_EQ(dlg.Combo2->currentText().toStdString(), name(kA4));
        // One trial offers 41 papers; setting the opening paper may add a few more offers, hence a
        // lower bound.
        EXPECT_GE(printers.offers, 41);
    }
    // The cache decides from now on, even in its own order and when the printer would refuse.
    winDir.write("Tavo.ini", "[Laser]\r\n" + name(kA5) + "=True\r\n" + name(kLetter) + "=True\r\n" + name(kA4) +
                                 "=True\r\n");
    // The file was rewritten directly, so the profile text held in memory must go before the
    // second dialog loads. Letter then shows that the cache wins: the fake Laser refuses it, yet
    // it is listed.
    tavo::profileCacheClear();
    printers.offers = 0;
    frmPrinter dlg;
    dlg.Form_Load();
    EXPECT_EQ(items(dlg.Combo2), (std::vector<std::string>{name(kA5), name(kLetter), name(kA4)}));
    EXPECT_LE(printers.offers, 3); // the paper of the opening is set again, nothing is tried
}

// With no accepted paper no section is written, so there is nothing to find next time. If an empty
// result were remembered, the second round would count 0 offers instead of 41.
TEST_F(PrinterDialog, APrinterThatAcceptsNoPaperListsNoneAndIsTriedAtEverySelection)
{
    frmPrinter dlg;
    dlg.Form_Load();
    for (int round = 0; round < 2; ++round) {
        printers.offers = 0;
        dlg.Combo1->setCurrentIndex(2);
        dlg.Combo1_Click();
        EXPECT_EQ(dlg.Combo2->count(), 0);
        EXPECT_EQ(printers.offers, 41);
    }
    EXPECT_EQ(ini().find("[Dummy]"), std::string::npos);
}

// The opening paper is A4 and the last chosen one A5. Plotter does not take A5, so only a search
// for the opening paper can end on A4.
TEST_F(PrinterDialog, AnotherPrinterSeeksThePaperOfTheOpeningNotTheLastChosen)
{
    frmPrinter dlg;
    dlg.Form_Load();
    dlg.Combo2->setCurrentIndex(1); // A5
    dlg.Combo2_Click();
    dlg.Combo1->setCurrentIndex(1); // Plotter: Letter and A4
    dlg.Combo1_Click();
    EXPECT_EQ(dlg.Combo2->currentText().toStdString(), name(kA4));
    EXPECT_EQ(printers.paperSize(), kA4);
}

TEST_F(PrinterDialog, LandscapeShowsItsSheetAndAppliesThePaperAgain)
{
    frmPrinter dlg;
    dlg.Form_Load();
    EXPECT_TRUE(dlg.Option1[0]->isChecked());
    dlg.Combo2->setCurrentIndex(1);
    dlg.Combo2_Click();
    // Changes the fake behind the dialog's back, so the A5 found below can only come from
    // Option1_Click setting the paper again.
    printers.paper["Laser"] = kA4;
    dlg.Option1_Click(1);
    EXPECT_EQ(printers.orientation(), 2);
    // The dialog is never shown, so isVisible() would be false for both pictures; isVisibleTo()
    // tells which one would appear.
    EXPECT_TRUE(dlg.Image1[1]->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.Image1[0]->isVisibleTo(&dlg));
    EXPECT_EQ(printers.paperSize(), kA5);
    EXPECT_THROW(dlg.Option1_Click(2), tavo::Error51);
}

TEST_F(PrinterDialog, CancelAndTheCloseBoxRestorePrinterPaperAndOrientation)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        // Each round starts from the same state, set before the dialog is created because that is
        // what cancelling must bring back.
        printers.select("Laser");
        printers.paper["Laser"] = kA4;
        printers.orient["Laser"] = 1;
        frmPrinter dlg;
        dlg.Form_Load();
        dlg.Combo2->setCurrentIndex(1);
        dlg.Combo2_Click();
        dlg.Option1_Click(1);
        // Ends on another printer on purpose. Paper and orientation are stored under the current
        // printer's name, so the restore has to select Laser before it sets them; otherwise they
        // would land on Plotter.
        dlg.Combo1->setCurrentIndex(1);
        dlg.Combo1_Click();
        if (closeBox)
            dlg.close();
        else
            dlg.Command1_Click(1);
        EXPECT_EQ(printers.deviceName(), "Laser");
        EXPECT_EQ(printers.paperSize(), kA4);
        EXPECT_EQ(printers.orientation(), 1);
        EXPECT_EQ(dlg.errorNumber(), 32755);
    }
}

TEST_F(PrinterDialog, OkKeepsTheChoice)
{
    frmPrinter dlg;
    dlg.Form_Load();
    dlg.Combo1->setCurrentIndex(1);
    dlg.Combo1_Click();
    dlg.Command1_Click(0);
    EXPECT_EQ(printers.deviceName(), "Plotter");
    EXPECT_EQ(dlg.errorNumber(), 0);
}

TEST_F(PrinterDialog, DefaultWritesOnlyTheProgramsOwnDefaultPrinter)
{
    frmPrinter dlg;
    dlg.Form_Load();
    // Taken after Form_Load, which has already written the paper list, so that any later change
    // would come from the Default button.
    const std::string settings = ini();
    host.expectMessage("Would you change the default printer of Tavo ?", tavo::mb::No);
    dlg.Command1_Click(2);
    EXPECT_EQ(winDir.read("win.ini"), "");

    host.expectMessage("Would you change the default printer of Tavo ?", tavo::mb::Yes);
    dlg.Command1_Click(2);
    char buf[256] = {};
    tavo::GetPrivateProfileStringA("windows", "device", "", buf, sizeof buf, "win.ini");
    // Name, driver and port of the current printer, joined by commas.
    EXPECT_STREQ(buf, "Laser,drv,lpt1");
    EXPECT_EQ(ini(), settings); // the paper list came from the cache
    EXPECT_EQ(host.asked().back().buttons, 292);
}

// A settings folder that cannot be written: Default... says so; the paper list, written on the
// side, still fills the dialog.
TEST_F(PrinterDialog, ADefaultThatCannotBeWrittenSaysWhy)
{
    tavo::test::UnwritableWinDir blocked(winDir);
    frmPrinter dlg;
    dlg.Form_Load();
    EXPECT_EQ(items(dlg.Combo2), (std::vector<std::string>{name(kA4), name(kA5)}));
    host.expectMessage("Would you change the default printer of Tavo ?", tavo::mb::Yes);
    host.expectMessage("The default printer was not saved: cannot write \"" + blocked.file("win.ini") +
                           "\": Not a directory.",
                       tavo::mb::OK, tavo::TestHost::Match::Exact);
    dlg.Command1_Click(2);
    EXPECT_EQ(host.asked().back().buttons, tavo::mb::Information);
    // A failed save of the default does not spoil the dialog: OK still ends it without an error.
    dlg.Command1_Click(0);
    EXPECT_EQ(dlg.errorNumber(), 0);
}

TEST_F(PrinterDialog, HelpNamesTheDefaultButtonsEffect)
{
    frmPrinter dlg;
    dlg.Form_Load();
    host.expectMessage("Possible miss judge of the papers available.\rDefault button changes the default printer of Tavo.",
                       tavo::mb::OK, tavo::TestHost::Match::Exact);
    dlg.Command1_Click(3);
    // The buttons are 0 for OK, 1 for Cancel, 2 for Default and 3 for Help; any index past them
    // raises Error51.
    EXPECT_THROW(dlg.Command1_Click(4), tavo::Error51);
}

TEST_F(PrinterDialog, WithoutPrintersOnlyThePdfFileIsOffered)
{
    printers.list.clear();
    // With an empty list, index 0 equals list.size() and so means the PDF entry, which accepts all
    // 41 papers.
    printers.current = 0;
    frmPrinter dlg;
    dlg.Form_Load();
    EXPECT_EQ(items(dlg.Combo1), std::vector<std::string>{"PDF File"});
    EXPECT_EQ(dlg.Combo1Tag, "0");
    EXPECT_EQ(dlg.Label1->text().toStdString(), "on PDF file (no printer installed)");
    EXPECT_EQ(dlg.Combo2->count(), 41);
}

TEST_F(PrinterDialog, APaperOfTheOpeningOutsideTheTableSelectsNone)
{
    // Stored directly, because setPaperSize would refuse a code missing from Laser's accepts.
    printers.paper["Laser"] = 256; // a driver's own size
    frmPrinter dlg;
    dlg.Form_Load();
    EXPECT_EQ(dlg.Combo2->currentIndex(), -1);
    // Cancel has no paper to put back and leaves the printer's own.
    dlg.Command1_Click(1);
    EXPECT_EQ(printers.deviceName(), "Laser");
}

TEST_F(PrinterDialog, APrinterMissingFromTheListLeavesTheTagAtMinusOne)
{
    // Only deviceName() is replaced; names() still gives Laser and the PDF entry, so the current
    // printer matches no item.
    struct Gone : FakePrinters {
        std::string deviceName() const override { return "Gone"; }
    } gone;
    gone.list = {{"Laser", {kA4}, "lpt1"}};
    tavo::setProgramPrinters(&gone);
    frmPrinter dlg;
    dlg.Form_Load();
    EXPECT_EQ(dlg.Combo1Tag, "-1");
    EXPECT_EQ(dlg.Combo1->currentIndex(), -1);
    dlg.Command1_Click(1); // nothing to return to: the printer stays as it is
    EXPECT_EQ(dlg.errorNumber(), 32755);
}

// ---- the real printers, on the PDF entry only (no test depends on installed printers)

TEST(ProgramPrinters, ThePdfEntryTakesEveryTablePaperAndReadsItBack)
{
    tavo::test::TempWinDir dir;
    tavo::Printers& p = tavo::programPrinters();
    ASSERT_TRUE(p.select(tavo::kPdfPrinterName));
    EXPECT_EQ(p.deviceName(), tavo::kPdfPrinterName);
    EXPECT_EQ(p.names().back(), tavo::kPdfPrinterName);
    EXPECT_TRUE(p.setPaperSize(kA5));
    EXPECT_EQ(p.paperSize(), kA5);
    EXPECT_TRUE(p.setPaperSize(kA4));
    EXPECT_EQ(p.paperSize(), kA4);
    p.setOrientation(2);
    EXPECT_EQ(p.orientation(), 2);
    // The printer object is shared by the whole program, so the orientation is put back for later
    // tests.
    p.setOrientation(1);
    EXPECT_FALSE(p.select("No such printer"));
}

TEST(ProgramPrinters, StartsOnThePdfFileWhenNoPrinterIsInstalled)
{
    // With printers installed the starting choice depends on the machine.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "printers installed";
    tavo::test::TempWinDir dir;
    // Names a default printer that does not exist, so the start has to fall back to the PDF file.
    tavo::WriteProfileStringA("windows", "device", "Gone,drv,port");
    QPrinter printer;
    tavo::selectStartPrinter(printer);
    EXPECT_TRUE(tavo::printsToPdf(printer));
}
