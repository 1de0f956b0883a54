// The options dialog: loading, the buttons and tabs, the input fields and the Axis tab.
#include "results_fixture.h"

#include "engine/modMain/options.h"
#include "engine/modMain/solver.h"
#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "platform/qt/updown.h"
#include "services/modUtil/modUtil.h"
#include "services/modCommonDialog/modCommonDialog.h"
#include "services/modControl/modControl_qt.h"
#include "tests/platform/qt/modal.h"
#include "ui/dialogs/frmOption.h"
#include "ui/results/frmChart.h"
#include "ui/results/frmTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <string>
#include <vector>

using namespace tavo;

namespace {

// Shared ground for the option tests. The button handlers are mostly called directly with the
// button's index: 0 is OK, 1 Cancel, 2 Default and 3 Help. Tests read the outcome from the boxes,
// from errorNumber() and from Tavo.ini.
class OptionDialog : public ResultWindowTest {
protected:
    void SetUp() override
    {
        ResultWindowTest::SetUp();
        // The default sound files are shown under this folder, so a fixed value lets the tests
        // name them in full.
        gMediaPath = "/media/";
    }

    // A loaded dialog over the frame (no child window unless the test opened one).
    std::unique_ptr<frmOption> load()
    {
        // The frame is the parent, but the returned pointer owns the dialog and must go before the
        // frame does. Form_Load reads the settings and the active chart, so a test prepares both
        // before it calls load().
        auto dlg = std::make_unique<frmOption>(frame.get());
        dlg->Form_Load();
        return dlg;
    }

    void settings(const std::string& text)
    {
        winDir.write("Tavo.ini", text);
        // The file was written past the profile functions; a cached copy would hide the new text
        // from the next load.
        profileCacheClear();
    }
    std::string option(const char* key) const
    {
        char buf[256] = {};
        // A marker as the default tells a key that is absent from one stored with an empty value.
        const char missing[] = "<missing>";
        GetPrivateProfileStringA("Option", key, missing, buf, sizeof buf, "Tavo.ini");
        return buf;
    }
    static std::string text(const QLineEdit* e) { return e->text().toStdString(); }
    template <size_t N> static std::vector<std::string> texts(const std::array<QLineEdit*, N>& boxes)
    {
        std::vector<std::string> out;
        for (const QLineEdit* e : boxes) out.push_back(text(e));
        return out;
    }
    // Numbers instead of bools, so a row of boxes compares with a plain list such as I{1, 0, 1}
    // and a failure prints it.
    template <size_t N> static std::vector<int> ticks(const std::array<QCheckBox*, N>& boxes)
    {
        std::vector<int> out;
        for (const QCheckBox* c : boxes) out.push_back(c->isChecked() ? 1 : 0);
        return out;
    }
    using S = std::vector<std::string>;
    using I = std::vector<int>;
};

} // namespace

// With no file every value is the built-in default. The first box of both curvature ranges is
// disabled: the user sets the ends and the steps, and the large range starts at the 2E-05 where
// the small one ends.
TEST_F(OptionDialog, AFreshSettingsFileShowsEveryDefault)
{
    auto d = load();
    EXPECT_EQ(d->windowTitle().toStdString(), "Option");
    EXPECT_EQ(d->TabStrip1->currentIndex(), 0);
    EXPECT_EQ(texts(d->Text01), (S{"0", "2E-05", "1E-07"}));
    EXPECT_EQ(texts(d->Text02), (S{"2E-05", "0.5", "1E-06"}));
    EXPECT_EQ(texts(d->Text03), (S{"1000", "6", "3"}));
    EXPECT_EQ(ticks(d->Check11), (I{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(d->Check12->isChecked());
    EXPECT_EQ(ticks(d->Check13), (I{1, 0, 1, 1, 1}));
    EXPECT_EQ(texts(d->Text21), (S{"-0.001", "0.01", "1E-05"}));
    EXPECT_EQ(texts(d->Text22), (S{"-0.1", "0.1", "0.0001"}));
    EXPECT_EQ(texts(d->Text23), (S{"-0.1", "0.1", "0.0001"}));
    EXPECT_EQ(ticks(d->Check41), (I{1, 1, 1, 0, 1}));
    EXPECT_EQ(texts(d->Text41), (S{"/media/chimes.wav", "/media/chimes.wav", "/media/start.wav", "/media/ding.wav",
                                   "/media/ding.wav"}));
    EXPECT_TRUE(d->Option51[2]->isChecked());
    EXPECT_FALSE(d->Text01[0]->isEnabled());
    EXPECT_FALSE(d->Text02[0]->isEnabled());
    EXPECT_TRUE(d->Text41[3]->isEnabled()); // a Pause row stays enabled with its box clear
}

// OK stores the untouched defaults too, so one click on an empty directory produces the full set
// of keys. Their order counts as well: SelectedTab comes first and WindowArrange last. The tab is
// stored from 1, so index 0 becomes "1".
TEST_F(OptionDialog, OkOnAFreshFileWritesAll43KeysInTheirShownForm)
{
    auto d = load();
    d->Command1_Click(0);
    EXPECT_EQ(d->errorNumber(), 0);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    std::vector<std::string> keys;
    EXPECT_EQ(fncUtilGetProfileKeys("Option", keys, "Tavo.ini"), 43);
    EXPECT_EQ(keys.front(), "SelectedTab");
    EXPECT_EQ(keys[43 - 1], "WindowArrange");
    EXPECT_EQ(option("CurvatureSmallRangeTo"), "2E-05");
    EXPECT_EQ(option("CurvatureSmallRangeStep"), "1E-07");
    EXPECT_EQ(option("StrainSolidStep"), "1E-05");
    EXPECT_EQ(option("ConvergenceMaxIteration"), "1000");
    EXPECT_EQ(option("TableSection"), "0");
    EXPECT_EQ(option("MessagesPauseWatchSound"), "/media/ding.wav");
    EXPECT_EQ(option("WindowArrange"), "2");
    EXPECT_EQ(option("SelectedTab"), "1");
}

// OK copies the text of the box without reformatting it, so ".5" reaches the file. The next load
// reads it as a number and writes it out again as "0.5".
TEST_F(OptionDialog, ATypedNumberIsStoredAsTypedAndShownInTheGeneralFormNextTime)
{
    {
        auto d = load();
        d->Text02[1]->setText(".5");
        d->Command1_Click(0);
    }
    EXPECT_EQ(option("CurvatureLargeRangeTo"), ".5");
    auto d = load();
    EXPECT_EQ(text(d->Text02[1]), "0.5");
}

// Cancel and the close box end the same way, with error 32755. The whole file is compared byte for
// byte: FileSolver keeps its 1 although its box was cleared, the typed 0.02 is dropped, and one
// line for the tab is added, index 2 as 3.
TEST_F(OptionDialog, CancelAndTheCloseBoxStoreOnlyTheTab)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        settings("[Option]\r\nFileSolver=1\r\n");
        auto d = load();
        d->TabStrip1->setCurrentIndex(2);
        d->Text21[1]->setText("0.02");
        d->Check12->setChecked(false);
        if (closeBox)
            d->close();
        else
            d->Command1_Click(1);
        EXPECT_EQ(d->errorNumber(), 32755);
        EXPECT_EQ(winDir.read("Tavo.ini"), "[Option]\r\nFileSolver=1\r\nSelectedTab=3\r\n");
        EXPECT_EQ(load()->TabStrip1->currentIndex(), 2);
    }
}

namespace {

// What the dialog shows for a key: a box's text, a check box as "1" or "0", the arrangement as
// the index of its option button, the tab as its number.
std::string shownFor(const frmOption& d, Option id)
{
    const int n = static_cast<int>(id);
    auto box = [](const QLineEdit* e) { return e->text().toStdString(); };
    auto tick = [](const QCheckBox* c) { return std::string(c->isChecked() ? "1" : "0"); };
    using O = Option;
    // These three keys do not belong to the arrays below, so they are picked out before the range
    // tests can claim them.
    if (id == O::SelectedTab) return std::to_string(d.TabStrip1->currentIndex() + 1);
    if (id == O::WindowArrange) return std::to_string(fncControlOptionIndex(d.Option51));
    if (id == O::FileSolver) return tick(d.Check12);
    // Position of a key inside its own group, which is also the index of its box.
    // CurvatureSmallRangeTo lies one after CurvatureSmallRangeFrom, so it maps to Text01[1].
    auto from = [n](O first) { return static_cast<size_t>(n - static_cast<int>(first)); };
    // Each test names the last key of a group and relies on the earlier ones having taken all
    // lower keys. The tests must therefore stay in the order of the enum, and a key added to it
    // must fall into the right group.
    if (id <= O::CurvatureSmallRangeStep) return box(d.Text01[from(O::CurvatureSmallRangeFrom)]);
    if (id <= O::CurvatureLargeRangeStep) return box(d.Text02[from(O::CurvatureLargeRangeFrom)]);
    if (id <= O::ConvergencePrecision) return box(d.Text03[from(O::ConvergenceMaxIteration)]);
    if (id <= O::ChartDisplacement) return tick(d.Check11[from(O::ChartMomentCurvature)]);
    if (id <= O::TableTendon) return tick(d.Check13[from(O::TableSolver)]);
    if (id <= O::StrainSolidStep) return box(d.Text21[from(O::StrainSolidFrom)]);
    if (id <= O::StrainBarStep) return box(d.Text22[from(O::StrainBarFrom)]);
    if (id <= O::StrainTendonStep) return box(d.Text23[from(O::StrainTendonFrom)]);
    if (id <= O::MessagesPauseWatch) return tick(d.Check41[from(O::MessagesBeepStart)]);
    return box(d.Text41[from(O::MessagesBeepStartSound)]);
}

// What the analysis run reads for a key, in the dialog's form; "" for a key it does not read.
std::string runReads(Option id)
{
    // The options are read afresh at each call, so the result reflects the file as it is now.
    // Curvatures go through formatGeneral to match the text the dialog shows.
    const SolverOptions o = fncMainReadSolverOptions();
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    switch (id) {
    case Option::CurvatureSmallRangeTo: return formatGeneral(o.CurvatureSmallRangeTo);
    case Option::CurvatureLargeRangeStep: return formatGeneral(o.CurvatureLargeRangeStep);
    case Option::ConvergenceMaxIteration: return std::to_string(o.ConvergenceMaxIteration);
    case Option::ConvergenceDiffWidth: return std::to_string(o.ConvergenceDiffWidth);
    case Option::ConvergencePrecision: return std::to_string(o.ConvergencePrecision);
    case Option::ChartStress: return flag(o.ChartStress);
    case Option::ChartMoment: return flag(o.ChartMoment);
    case Option::FileSolver: return flag(o.FileSolver);
    case Option::TableTendon: return flag(o.TableTendon);
    case Option::MessagesPausePreLoading: return flag(o.MessagesPausePreLoading);
    case Option::MessagesPauseWatch: return flag(o.MessagesPauseWatch);
    // The empty text tells the caller to leave out the comparison for this key.
    default: return {};
    }
}

} // namespace

// A stored value that is no number of its key's type, lies outside 16 bits or outside its set
// shows as the key's default, the run reads that default too, and OK stores it.
TEST_F(OptionDialog, JunkStoredValuesShowTheDefaults)
{
    struct Row {
        Option id;
        const char* stored;
        const char* shown; // and what the run reads
    };
    using O = Option;
    // Number rows cover letters before and after the digits, a fraction for a whole number, and
    // values too large: 40000 and 99999999999 both exceed the 16-bit limit of 32767. Valid rows
    // such as 2500 stand between them to show that good values get through unchanged.
    const Row rows[] = {
        {O::SelectedTab, "9", "1"},
        {O::SelectedTab, "0", "1"},
        {O::CurvatureSmallRangeTo, "abc", "2E-05"},
        {O::CurvatureLargeRangeStep, "1e-6x", "1E-06"},
        {O::ConvergenceMaxIteration, "abc", "1000"},
        {O::ConvergenceMaxIteration, "x12", "1000"},
        {O::ConvergenceMaxIteration, "2500x", "1000"},
        {O::ConvergenceMaxIteration, "99999999999", "1000"},
        {O::ConvergenceMaxIteration, "2500", "2500"},
        {O::ConvergenceDiffWidth, "12.5", "6"},
        {O::ConvergencePrecision, "40000", "3"},
        {O::ChartStress, "2", "0"},
        {O::ChartMoment, "-1", "0"},
        {O::TableTendon, "abc", "1"},
        {O::FileSolver, "1", "1"},
        {O::MessagesPausePreLoading, "2", "0"},
        {O::MessagesPauseWatch, "yes", "1"},
        {O::StrainBarStep, "abc", "0.0001"},
        {O::WindowArrange, "-5", "2"},
        {O::WindowArrange, "7", "2"},
        {O::WindowArrange, "3", "3"},
    };
    for (const Row& r : rows) {
        const char* key = fncOptionKey(r.id).key;
        SCOPED_TRACE(std::string(key) + "=" + r.stored);
        // The whole file is replaced for each row, so a value that OK stored for the row before
        // cannot leak into this one.
        settings(std::string("[Option]\r\n") + key + "=" + r.stored + "\r\n");
        auto d = load();
        EXPECT_EQ(shownFor(*d, r.id), r.shown);
        // Dialog and analysis must agree on a bad value, or a run would use a number the user was
        // not shown. Keys outside runReads are checked in the dialog alone.
        if (const std::string run = runReads(r.id); !run.empty()) {
            EXPECT_EQ(run, r.shown);
        }
        // Nothing was edited, yet OK replaces the bad text in the file by the value shown.
        d->Command1_Click(0);
        EXPECT_EQ(option(key), r.shown);
    }
    // A stored pair of zeros loads as it is, though the dialog never stores it.
    settings("[Option]\r\nFileSolver=0\r\nTableSolver=0\r\n");
    auto d = load();
    EXPECT_FALSE(d->Check12->isChecked());
    EXPECT_FALSE(d->Check13[0]->isChecked());
}

// A settings folder that cannot be written: OK says so and the dialog stays open with what the
// user chose; Cancel's tab is written on the side and closes without a word.
TEST_F(OptionDialog, AnOkThatCannotBeStoredSaysWhyAndKeepsTheDialogOpen)
{
    // Declared before the dialog, so the blocked folder stays in force for the dialog's whole
    // life. Loading from it still works and gives the defaults.
    test::UnwritableWinDir blocked(winDir);
    auto d = load();
    d->show();
    d->TabStrip1->setCurrentIndex(5);
    d->Option51[1]->setChecked(true);
    // An exact match, because the message has to carry both the full path and the system's reason.
    host.expectMessage("The options were not saved: cannot write \"" + blocked.file("Tavo.ini") +
                           "\": Not a directory.",
                       mb::OK, TestHost::Match::Exact);
    d->Command1_Click(0);
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked().back().buttons, mb::Information);
    EXPECT_TRUE(d->isVisible());
    // Still the value of a dialog that nobody has finished, so the failed OK did not accept it
    // behind the scenes.
    EXPECT_EQ(d->result(), 0);
    EXPECT_TRUE(d->Option51[1]->isChecked());
    // Cancel tries to store the tab and fails as well, but no message is queued: a prompt here
    // would fail the test.
    d->Command1_Click(1);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->errorNumber(), 32755);
}

// The large range normally starts where the small one ends, but loading must not overwrite a
// stored start that differs. Here 4E-05 survives beside an end of 3E-05. An edit of the small
// range's end then copies its text across, while an edit of the step leaves the start alone.
TEST_F(OptionDialog, TheLargeRangeStartKeepsItsStoredValueAtLoading)
{
    settings("[Option]\r\nCurvatureSmallRangeTo=3E-05\r\nCurvatureLargeRangeFrom=4E-05\r\n");
    auto d = load();
    EXPECT_EQ(text(d->Text02[0]), "4E-05");
    d->Text01[1]->setText("1");
    EXPECT_EQ(text(d->Text02[0]), "1");
    d->Text01[2]->setText("2E-07");
    EXPECT_EQ(text(d->Text02[0]), "1");
}

// Rows 0 to 2 are beeps and rows 3 and 4 are pauses. Clearing a beep box disables its path, Play
// and Browse controls; a pause row ignores its box.
TEST_F(OptionDialog, BeepRowsFollowTheirBoxPauseRowsStayEnabled)
{
    settings("[Option]\r\nMessagesBeepEnd=0\r\nMessagesPausePreLoading=0\r\n");
    auto d = load();
    for (QWidget* w : std::initializer_list<QWidget*>{d->Text41[1], d->Command41[1], d->Command42[1]})
        EXPECT_FALSE(w->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{d->Text41[3], d->Command41[3], d->Command42[3]})
        EXPECT_TRUE(w->isEnabled());
    d->Check41[1]->setChecked(true);
    EXPECT_TRUE(d->Command42[1]->isEnabled());
    d->Check41[4]->setChecked(false);
    EXPECT_TRUE(d->Text41[4]->isEnabled());
    // Button 1 clears the whole column and button 0 ticks it. The rows must follow these clicks
    // just as they follow single ones.
    d->Command43_Click(1);
    EXPECT_EQ(ticks(d->Check41), (I{0, 0, 0, 0, 0}));
    EXPECT_FALSE(d->Text41[0]->isEnabled());
    EXPECT_TRUE(d->Text41[3]->isEnabled());
    d->Command43_Click(0);
    EXPECT_TRUE(d->Command41[2]->isEnabled());
    // The rows run from 0 to 4, so 5 is refused with an error.
    EXPECT_THROW(d->Check41_Click(5), Error51);
}

// The question comes first, and No leaves the tab as it was. After Yes, the boxes of the selected
// tab take their defaults while the others keep theirs: Text01[1] still shows 1 after the window
// tab was reset.
TEST_F(OptionDialog, DefaultResetsOnlyTheSelectedTabAndStoresNothing)
{
    settings("[Option]\r\nWindowArrange=0\r\nMessagesBeepStartSound=/x.wav\r\nCurvatureSmallRangeTo=1\r\n");
    auto d = load();
    d->TabStrip1->setCurrentIndex(5);
    host.expectMessage("Take default options for this tab ?", mb::No);
    d->Command1_Click(2);
    EXPECT_TRUE(d->Option51[0]->isChecked());
    EXPECT_EQ(host.asked().back().buttons, 292);
    host.expectMessage("Take default options for this tab ?", mb::Yes);
    d->Command1_Click(2);
    EXPECT_TRUE(d->Option51[2]->isChecked());
    EXPECT_EQ(text(d->Text01[1]), "1"); // another tab

    d->TabStrip1->setCurrentIndex(4);
    d->Text41[2]->setText("/y.wav");
    host.expectMessage("Take default options for this tab ?", mb::Yes);
    d->Command1_Click(2);
    EXPECT_EQ(texts(d->Text41), (S{"/media/chimes.wav", "/media/chimes.wav", "/media/start.wav", "/media/ding.wav",
                                   "/media/ding.wav"}));

    d->TabStrip1->setCurrentIndex(0);
    host.expectMessage("Take default options for this tab ?", mb::Yes);
    d->Command1_Click(2);
    EXPECT_EQ(texts(d->Text01), (S{"0", "2E-05", "1E-07"}));
    // The start of the large range sits on the same tab and has to agree with the reset end of the
    // small one.
    EXPECT_EQ(text(d->Text02[0]), "2E-05");
    // The resets exist just on the screen, so the file keeps its old values. SelectedTab was
    // absent from the file at the start and is there now: the button stores the tab.
    EXPECT_EQ(option("WindowArrange"), "0");
    EXPECT_EQ(option("MessagesBeepStartSound"), "/x.wav");
    EXPECT_EQ(option("SelectedTab"), "1");
}

TEST_F(OptionDialog, CtrlTabGoesRoundAndHelpNamesTheTab)
{
    auto d = load();
    d->TabStrip1->setCurrentIndex(5);
    d->Form_KeyDown(9, 2);
    EXPECT_EQ(d->TabStrip1->currentIndex(), 0);
    // isVisibleTo asks whether a page would be seen if the dialog were shown, which it is not yet;
    // isVisible would be false for all six.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d->Picture1[i]->isVisibleTo(d.get()), i == 0) << i;
    // Key 9 without Ctrl is the plain Tab key and must not change the page.
    d->Form_KeyDown(9, 0);
    EXPECT_EQ(d->TabStrip1->currentIndex(), 0);
    // From inside a box, with the keyboard; Esc then cancels.
    d->show();
    // A widget gets the keyboard focus just in an active window, and hasFocus() below depends on
    // it.
    QApplication::setActiveWindow(d.get());
    d->Text01[1]->setFocus();
    QTest::keyClick(d->Text01[1], Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d->TabStrip1->currentIndex(), 1);
    // Changing the page moves the focus to the first control of the new page; otherwise it would
    // stay in a box that is now hidden.
    EXPECT_TRUE(d->Check11[0]->hasFocus());
    appHelpFile() = "/opt/tavo/help/Tavo.html";
    d->Command1_Click(3);
    EXPECT_EQ(host.documents(), std::vector<std::string>{"/opt/tavo/help/Tavo.html"});
    // Help stores the tab as well, here index 1 as 2, and leaves the dialog open.
    EXPECT_EQ(option("SelectedTab"), "2");
    EXPECT_THROW(d->Command1_Click(4), Error51);
    QTest::keyClick(d->Check11[0], Qt::Key_Escape);
    EXPECT_EQ(d->errorNumber(), 32755);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(OptionDialog, LeavingAStrainBoxRestoresItAndCountsTheSteps)
{
    auto d = load();
    d->Text21[2]->setText("");
    d->Text21_LostFocus(2); // 1100 steps: no message
    EXPECT_EQ(text(d->Text21[2]), "1E-05");

    struct Case {
        const char *from, *to, *step;
        bool tooMany;
    };
    // Steps are (To - From) / Step and 3000 is still allowed. The count needs a little tolerance:
    // 0.3 / 0.0001 comes out just above 3000 and must pass, while 3001 must not.
    const Case cases[] = {
        {"-0.2", "0.2", "0.0001", true},  // 4000
        {"0", "3000", "1", false},        // exactly 3000
        {"-0.1", "0.2", "0.0001", false}, // 3000, computed as 3000.0000000000005
        {"-0.1", "0.2001", "0.0001", true}, // 3001
        {"0.1", "-0.1", "0.0001", false}, // To below From
        {"0", "1", "0", true},            // a zero step never gets there
        {"0.5", "0.5", "0", false},       // nowhere to go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.step);
        d->Text22[0]->setText(c.from);
        d->Text22[1]->setText(c.to);
        d->Text22[2]->setText(c.step);
        // The rows without a message are checked too, since a prompt that was not expected fails
        // the test.
        if (c.tooMany)
            host.expectMessage("Too many steps.", mb::OK, TestHost::Match::Exact);
        // Leaving any one box tests the three together. The warning changes nothing: the boxes
        // keep the text as typed.
        d->Text22_LostFocus(1);
        EXPECT_EQ(texts(d->Text22), (S{c.from, c.to, c.step}));
    }
    EXPECT_THROW(d->Text23_LostFocus(3), Error51);
}

// A text that is no number falls back to the stored value, here 3E-06. When the stored value is
// junk too, as for CurvatureSmallRangeTo, the default 2E-05 takes its place.
TEST_F(OptionDialog, LeavingANumberBoxRestoresTheSavedValueOrClampsTheIterations)
{
    settings("[Option]\r\nCurvatureLargeRangeStep=3E-06\r\nConvergenceMaxIteration=2000\r\nCurvatureSmallRangeTo=junk\r\n");
    auto d = load();
    d->Text02[2]->setText("abc");
    d->Text02_LostFocus(2);
    EXPECT_EQ(text(d->Text02[2]), "3E-06");
    d->Text01[1]->setText(".");
    d->Text01_LostFocus(1);
    EXPECT_EQ(text(d->Text01[1]), "2E-05");

    // A valid count is clamped to 500 to 5000, so 100 rises to 500 and 9999 drops to 5000. An
    // empty box or a fraction is not clamped but replaced by the stored 2000.
    const std::pair<const char*, const char*> iterations[] = {
        {"100", "500"}, {"9999", "5000"}, {"1234", "1234"}, {"", "2000"},
        {"1234.5", "2000"}}; // no iteration count: it would be read as the default
    for (auto [typed, left] : iterations) {
        d->Text03[0]->setText(typed);
        d->Text03_LostFocus(0);
        EXPECT_EQ(text(d->Text03[0]), left) << typed;
    }
    // The width is clamped to 1 to 10 in the same way: 0 becomes 1 and 11 becomes 10.
    d->Text03[1]->setText("0");
    d->Text03_LostFocus(1);
    EXPECT_EQ(text(d->Text03[1]), "1");
    d->Text03[1]->setText("11");
    d->Text03_LostFocus(1);
    EXPECT_EQ(text(d->Text03[1]), "10");
}

TEST_F(OptionDialog, KeyFiltersByBox)
{
    auto d = load();
    // The handler takes the key by reference and sets it to 0 to reject it, so what is left in k
    // tells the outcome.
    auto typed = [&](QLineEdit* box, char c) {
        int16_t k = c;
        d->Box_KeyPress(box, k);
        return k != 0;
    };
    EXPECT_TRUE(typed(d->Text01[1], '.'));
    EXPECT_FALSE(typed(d->Text01[1], '-'));
    EXPECT_FALSE(typed(d->Text03[0], '.'));
    EXPECT_TRUE(typed(d->Text03[0], '7'));
    EXPECT_TRUE(typed(d->Text21[0], '-')); // a strain range starts below zero
    EXPECT_TRUE(typed(d->Text31[0], '-'));
    EXPECT_FALSE(typed(d->Text33[0], '5'));
    // The division boxes refuse typing altogether, Backspace included; their value is changed by
    // the arrows.
    EXPECT_FALSE(typed(d->Text33[0], '\b'));
    EXPECT_TRUE(typed(d->Text41[0], 'x'));
    // One beep for each of the four keys refused above; accepted keys are silent.
    EXPECT_EQ(host.beeps(), 4);

    // Through the keyboard: the rejected key never reaches the text.
    d->show();
    QApplication::setActiveWindow(d.get());
    d->Text03[2]->setFocus();
    d->Text03[2]->setText("3");
    // The x is dropped and the 4 lands behind the 3 already there.
    QTest::keyClicks(d->Text03[2], "x4");
    EXPECT_EQ(text(d->Text03[2]), "34");
    // A letter typed with Alt is a letter all the same (the dialog's buttons have no Alt keys).
    QTest::keyClick(d->Text03[2], Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(text(d->Text03[2]), "34");
}

TEST_F(OptionDialog, AxisBoxesTakeNAAndDivStepsByTheArrowsOnly)
{
    auto d = load();
    // What cannot be read as a number becomes N/A, which OK later takes as "leave this property
    // alone".
    for (const char* junk : {"-", ".", ""}) {
        d->Text31[0]->setText(junk);
        d->Text31_LostFocus(0);
        EXPECT_EQ(text(d->Text31[0]), "N/A") << junk;
    }
    // Key 38 adds one and 40 takes one away, between 1 and 20. The limit is tested before the
    // step, so 19.5 still goes up, to 20.5. N/A and an empty box have no number to step, and
    // another key such as 37 does nothing.
    const std::tuple<const char*, int, const char*> steps[] = {
        {"20", 38, "20"}, {"19", 38, "20"}, {"1", 40, "1"}, {"3", 40, "2"}, {"19.5", 38, "20.5"}, {"N/A", 38, "N/A"},
        {"", 40, ""}, {"5", 37, "5"}};
    for (auto [before, key, after] : steps) {
        d->Text33[1]->setText(before);
        d->Text33_KeyDown(1, key, 0);
        EXPECT_EQ(text(d->Text33[1]), after) << before << " " << key;
    }
}

// A run must write its results to the file, the table or both, so Check12 and Check13[0] cannot
// both end up clear. Clearing the second of them ticks the other one again, whichever was cleared
// first.
TEST_F(OptionDialog, SolverOutputsCannotBothBeTurnedOff)
{
    auto d = load();
    EXPECT_TRUE(d->Check13[0]->isChecked());
    d->Check12->setChecked(true);
    d->Check13[0]->setChecked(false);
    d->Check12->setChecked(false); // ticks the table again
    EXPECT_TRUE(d->Check13[0]->isChecked());
    d->Check13[0]->setChecked(false);
    EXPECT_TRUE(d->Check12->isChecked());
    d->Check13[0]->setChecked(true);
    d->Check12->setChecked(false);
    // With the solver table ticked, clearing another table box has no reason to bring the file
    // back.
    d->Check13[2]->setChecked(false);
    EXPECT_FALSE(d->Check12->isChecked());

    // The button that clears all tables takes the solver table with it, so the file must be ticked
    // in its place.
    d->Command13_Click(1);
    EXPECT_EQ(ticks(d->Check13), (I{0, 0, 0, 0, 0}));
    EXPECT_TRUE(d->Check12->isChecked());
    d->Command13_Click(0);
    EXPECT_EQ(ticks(d->Check13), (I{1, 1, 1, 1, 1}));
    d->Command11_Click(1);
    EXPECT_EQ(ticks(d->Check11), (I{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_THROW(d->Command11_Click(2), Error51);
    // The boxes are compared once more to show that a bad index throws without changing them.
    EXPECT_EQ(ticks(d->Check11), (I{0, 0, 0, 0, 0, 0, 0}));

    // Both clear as stored: any table box ticks the file.
    settings("[Option]\r\nFileSolver=0\r\nTableSolver=0\r\n");
    auto e = load();
    e->Check13[3]->setChecked(false);
    EXPECT_TRUE(e->Check12->isChecked());
}

// Play sends the text of the row's box to the host as it stands, stored or not.
TEST_F(OptionDialog, PlayAndBrowseTheWaveFiles)
{
    auto d = load();
    d->Text41[2]->setText("/snd/a.wav");
    d->Command41_Click(2);
    EXPECT_EQ(host.sounds(), std::vector<std::string>{"/snd/a.wav"});

    // An empty result stands for a dialog the user cancelled, and the old path has to survive it.
    host.expectOpen(FileDialogResult{});
    d->Command42_Click(2);
    EXPECT_EQ(text(d->Text41[2]), "/snd/a.wav");
    const FileDialogRequest& r = host.asked().back().request;
    EXPECT_EQ(r.title, "Tavo - Messages");
    EXPECT_EQ(r.defaultExt, "wav");
    EXPECT_EQ(r.initialDir, "/media/");
    EXPECT_EQ(r.filter, "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*|");
    // The chosen file replaces the text of the row from which Browse was pressed.
    host.expectOpen(std::vector<std::string>{"/home/u/bell.wav"});
    d->Command42_Click(2);
    EXPECT_EQ(text(d->Text41[2]), "/home/u/bell.wav");
}

// Enter presses OK while the focus is still in the edited box, so the check made on leaving a box
// has to run first. Without it the empty text would be stored; with it the step is back at 1E-06
// before OK writes.
TEST_F(OptionDialog, EnterOnOkChecksTheFocusedBoxFirst)
{
    auto d = load();
    d->show();
    QApplication::setActiveWindow(d.get());
    d->Text02[2]->setFocus();
    ASSERT_TRUE(d->Text02[2]->hasFocus());
    d->Text02[2]->setText("");
    QTest::keyClick(d->Text02[2], Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(option("CurvatureLargeRangeStep"), "1E-06");
}

// ---- the Axis tab

class AxisTab : public OptionDialog {
protected:
    // A chart with three points, (1, 10) to (3, 30). Axis 0 has a fixed scale from 0 to 4 in 4
    // divisions and axis 1 scales itself, so a test has one axis of each kind.
    frmChart* chart()
    {
        frmChart* c = open<frmChart>(2);
        Chart& m = c->MSChart1();
        m.setRowCount(3);
        for (int r = 1; r <= 3; ++r)
            m.setPoint(r, 1, r, 10.0 * r);
        m.setValueScaleMinimum(0, 0.0);
        m.setValueScaleMaximum(0, 4.0);
        m.setValueScaleMajorDivision(0, 4.0);
        m.setValueScaleAuto(1, true);
        // The dialog works on the active child window, so the chart must be active before load()
        // is called.
        frame->mdiArea()->setActiveSubWindow(c);
        return c;
    }
};

// An active child that is no chart counts as having none. OK then has no scale to apply, but the
// N/A texts must not keep it from storing the other tabs.
TEST_F(AxisTab, WithoutAChartEverythingIsNAAndDisabledAndOkStillStores)
{
    frmTable* t = open<frmTable>(4);
    frame->mdiArea()->setActiveSubWindow(t);
    auto d = load();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(text(d->Text31[i]), "N/A");
        EXPECT_EQ(text(d->Text32[i]), "N/A");
        EXPECT_EQ(text(d->Text33[i]), "N/A");
        EXPECT_FALSE(d->Check31[i]->isChecked());
        for (QWidget* w : std::initializer_list<QWidget*>{d->Check31[i], d->Text31[i], d->Text32[i], d->Text33[i],
                                                          d->UpDown31[i]})
            EXPECT_FALSE(w->isEnabled());
    }
    d->Text21[1]->setText("0.02");
    d->Command1_Click(0);
    EXPECT_EQ(option("StrainSolidTo"), "0.02");
}

TEST_F(AxisTab, ShowsTheActiveChartsScaleAndOkAppliesIt)
{
    frmChart* c = chart();
    Chart& m = c->MSChart1();
    // Taken while the axis still scales itself, to compare with after OK.
    const ChartValueScale y = m.valueScale(1);
    {
        auto d = load();
        EXPECT_EQ(texts(std::array{d->Text31[0], d->Text32[0], d->Text33[0]}), (S{"0", "4", "4"}));
        EXPECT_FALSE(d->Check31[0]->isChecked());
        EXPECT_TRUE(d->Text31[0]->isEnabled());
        EXPECT_TRUE(d->Check31[1]->isChecked());
        EXPECT_FALSE(d->Text31[1]->isEnabled());
        EXPECT_FALSE(d->UpDown31[1]->isEnabled());
        EXPECT_EQ(text(d->Text32[1]), formatGeneral(y.Maximum));
        // Clearing Auto without typing anything freezes the axis at the numbers in its boxes, so
        // minimum, maximum and divisions must match those it had on its own.
        d->Check31[1]->setChecked(false);
        d->Command1_Click(0);
    }
    EXPECT_FALSE(m.valueScaleAuto(1));
    EXPECT_EQ(m.valueScale(1), (ChartValueScale{false, y.Minimum, y.Maximum, y.MajorDivision}));
}

// A chart of a run paused in pre-loading has no data yet; it draws both axes 0 to 1 in 5, and
// the tab shows that scale, which OK with Auto cleared then keeps.
TEST_F(AxisTab, AChartWithoutDataShowsTheScaleItDraws)
{
    frmChart* c = open<frmChart>(2);
    frame->mdiArea()->setActiveSubWindow(c);
    Chart& m = c->MSChart1();
    auto d = load();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ChartValueScale drawn = m.drawnScale(i);
        // Checked twice: against plain numbers here, and below against what the chart says it
        // draws, so the two cannot drift apart unnoticed.
        EXPECT_EQ(texts(std::array{d->Text31[i], d->Text32[i], d->Text33[i]}), (S{"0", "1", "5"}));
        EXPECT_EQ(texts(std::array{d->Text31[i], d->Text32[i], d->Text33[i]}),
                  (S{formatGeneral(drawn.Minimum), formatGeneral(drawn.Maximum), std::to_string(drawn.MajorDivision)}));
        EXPECT_TRUE(d->Check31[i]->isChecked());
        d->Check31[i]->setChecked(false);
    }
    d->Command1_Click(0);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(m.drawnScale(i), (ChartValueScale{false, 0, 1, 5}));
}

// Each property is applied by itself. N/A skips the minimum, which stays 0; the maximum becomes 8;
// 25 divisions are refused, which leaves 4. One bad entry must not block the rest or undo them.
TEST_F(AxisTab, ARefusedOrMissingValueLeavesOnlyThatProperty)
{
    frmChart* c = chart();
    Chart& m = c->MSChart1();
    auto d = load();
    d->Text31[0]->setText("N/A");
    d->Text32[0]->setText("8");
    d->Text33[0]->setText("25"); // more divisions than the chart draws
    EXPECT_FALSE(d->Check31[0]->isChecked());
    d->Command1_Click(0);
    EXPECT_EQ(m.valueScale(0), (ChartValueScale{false, 0, 8, 4}));
}

// The axis tab has no fixed defaults: Default takes the scale from the chart again, so 99 returns
// to 4 and Auto is ticked. Until OK the chart itself is untouched, which the Cancel at the end
// confirms.
TEST_F(AxisTab, DefaultReadsTheChartAgainAndCancelLeavesIt)
{
    frmChart* c = chart();
    Chart& m = c->MSChart1();
    const ChartValueScale before = m.valueScale(0);
    auto d = load();
    d->TabStrip1->setCurrentIndex(3);
    d->Text32[0]->setText("99");
    d->Check31[1]->setChecked(false);
    host.expectMessage("Take default options for this tab ?", mb::Yes);
    d->Command1_Click(2);
    EXPECT_EQ(text(d->Text32[0]), "4");
    EXPECT_TRUE(d->Check31[1]->isChecked());
    d->Text32[0]->setText("99");
    d->Command1_Click(1);
    EXPECT_EQ(m.valueScale(0), before);
    EXPECT_TRUE(m.valueScaleAuto(1));
}

TEST_F(AxisTab, ADoubleClickOpensTheDialogOnTheAxisTab)
{
    frmChart* c = chart();
    // No tab has this index, so the test also fails when the dialog never opens.
    int tab = -1;
    // Set up before the double click, because that call does not return until the modal dialog is
    // closed; this function is what closes it.
    test::onNextModal([&](QWidget* w) {
        tab = static_cast<frmOption*>(w)->TabStrip1->currentIndex();
        w->close();
    });
    c->MSChart1_DblClick();
    EXPECT_EQ(tab, 3);
    // Closing the dialog stores the tab, index 3 as 4.
    EXPECT_EQ(option("SelectedTab"), "4");
}

TEST_F(AxisTab, ToolOptionOpensTheDialogModally)
{
    bool shown = false;
    // The dialog is answered from in here for the same reason: the menu handler waits until it
    // ends.
    test::onNextModal([&](QWidget* w) {
        shown = w->isModal() && w->objectName() == "frmOption";
        static_cast<frmOption*>(w)->Command1_Click(0);
    });
    frame->mnuToolOption_Click();
    EXPECT_TRUE(shown);
    // The directory had no such key, so its default in the file shows that OK went through.
    EXPECT_EQ(option("WindowArrange"), "2");
}
