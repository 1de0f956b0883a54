// The solid wizard dialog run headless: loading, pages and their enabled controls, the buttons,
// Enter and Esc, the close box, the stored section, the field checks and the key filter.
#include "wizard_fixture.h"

#include "platform/qt/updown.h"
#include "tests/platform/qt/modal.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <sstream>
#include <vector>

using tavo::test::onNextModal;

namespace {

// The key lines of section "SolidWizard" of a file's text, in file order.
std::vector<std::string> wizardKeys(const std::string& fileText)
{
    // Gives whole "Key=value" lines, so a test can compare names, values and order at once, or
    // pick a key by its index.
    std::vector<std::string> keys;
    std::istringstream in(fileText);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        // getline cuts at the line feed only; the carriage return of a CRLF file would otherwise
        // stay on every header and key.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Each header decides anew, so the next section's header ends the collecting. The name
            // must match in case as well.
            inside = line == "[SolidWizard]";
            continue;
        }
        if (inside && !line.empty()) keys.push_back(line);
    }
    return keys;
}

// A rectangle 40 x 60 with a 20 x 20 hole from depth 20, cut into 6 fibres.
void rectangleWithHole(frmDefSolid& d)
{
    // Shape 0 is the trapezoid; with A and B both 40 its sides are upright and it becomes a
    // rectangle.
    d.Option01[0]->setChecked(true);
    d.Option02[0]->setChecked(true);
    // In the order A to F: top width 40, bottom width 40, height 60. D, E and F are not used by
    // this shape.
    const char* whole[6] = {"40", "40", "60", "0", "0", "0"};
    for (int i = 0; i < 6; ++i) d.Text11[i]->setText(whole[i]);
    d.Text13[0]->setText("0");
    // The hole's a, b and c: top width, bottom width and height. Its top p follows in Text13[1],
    // measured from the same datum as P.
    d.Text12[0]->setText("20");
    d.Text12[1]->setText("20");
    d.Text12[2]->setText("20");
    d.Text13[1]->setText("20");
    // 60 / 6 makes fibres 10 high: two above the hole, two beside it and two below. The strips
    // left and right of the hole share one row, so Finish adds 6 solids.
    d.Text21->setText("6");
}

} // namespace

TEST_F(WizardTest, FirstOpeningShowsTheDefaultsPageByPage)
{
    frmDefSolid& d = open();
    EXPECT_EQ(d.windowTitle().toStdString(), "Add Default Solid");
    EXPECT_EQ(d.iniFile(), "Tavo.ini");
    EXPECT_EQ(d.page(), 0);
    EXPECT_TRUE(d.Picture1[0]->isVisible());
    EXPECT_FALSE(d.Picture1[1]->isVisible());
    EXPECT_TRUE(d.Option01[0]->isChecked());
    EXPECT_TRUE(d.Option02[2]->isChecked());
    for (QToolButton* b : d.Option02) EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), d.Option01[0]);
    // One character per button: D is enabled and the default that Enter presses, + is enabled, -
    // is disabled. One string comparison then covers the whole row of buttons.
    const auto buttons = [&] {
        std::string s;
        for (QPushButton* b : d.Command1) s += b->isEnabled() ? (b->isDefault() ? 'D' : '+') : '-';
        return s; // Next, Back, Finish, Cancel, Help
    };
    // On the first page there is nothing to go back to, and Finish has to wait for the last page.
    EXPECT_EQ(buttons(), "D--++");

    d.Command1[0]->click();
    EXPECT_EQ(d.page(), 1);
    EXPECT_EQ(buttons(), "D+-++");
    // Listed in the order of their letters, not of the control arrays, so the string below reads
    // like the drawing.
    const QLineEdit* fields[11] = {d.Text11[0], d.Text11[1], d.Text11[2], d.Text11[3], d.Text11[4], d.Text11[5],
                                   d.Text13[0], d.Text12[0], d.Text12[1], d.Text12[2], d.Text13[1]};
    std::string on;
    for (const QLineEdit* f : fields) {
        on += f->isEnabled() ? '+' : '-';
        EXPECT_EQ(text(f), "0");
    }
    EXPECT_EQ(on, "+++---+----"); // A B C D E F P a b c p
    EXPECT_TRUE(d.Image11[0]->isVisible());
    EXPECT_FALSE(d.Image11[1]->isVisible() || d.Image11[2]->isVisible());
    for (QWidget* w : d.Image12) EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d.Text11[0]);

    d.Command1[0]->click();
    EXPECT_EQ(d.page(), 2);
    // On the last page Next goes off and the default moves to Finish, so Enter keeps leading
    // forward.
    EXPECT_EQ(buttons(), "-+D++");
    EXPECT_TRUE(d.Option21[0]->isChecked());
    EXPECT_EQ(text(d.Text21), "100");
    EXPECT_TRUE(d.Text21->isEnabled() && d.UpDown21->isEnabled());
    EXPECT_EQ(text(d.Text22), "10");
    // The count and the height exclude each other: only the field of the chosen option can be
    // edited.
    EXPECT_FALSE(d.Text22->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), d.Text21);
    EXPECT_EQ(d.UpDown21->Min(), 5);
    EXPECT_EQ(d.UpDown21->Max(), 500);
    EXPECT_EQ(d.UpDown21->Increment(), 5);
    // Scaling the dialog to its font leaves the arrows filling the up-down.
    EXPECT_EQ(d.UpDown21->upButton()->geometry(), QRect(0, 0, d.UpDown21->width(), d.UpDown21->height() / 2));
    // QRect::bottom() is top + height - 1, so this value means the lower arrow reaches the last
    // pixel row.
    EXPECT_EQ(d.UpDown21->downButton()->geometry().bottom(), d.UpDown21->height() - 1);
    EXPECT_EQ(d.Label21->text().toStdString(), "Press Finish to add fibers to Solid.");

    d.Command1[1]->click();
    EXPECT_EQ(d.page(), 1);
    // The five buttons have the indexes 0 to 4; an index past them raises the error instead of
    // being ignored.
    EXPECT_THROW(d.Command1_Click(5), tavo::Error51);
}

TEST_F(WizardTest, ShapesEnableTheirFieldsAndDrawings)
{
    // All nine pairs of whole and hole. An ellipse has no second width, so B goes off for an
    // elliptic whole and b for an elliptic hole. The I-section turns on all six dimensions and no
    // hole field, whichever hole is selected.
    struct Case {
        int whole, hole;
        const char* fields; // A B C D E F P a b c p
        int holeDrawing;    // -1: none
    } cases[] = {
        {0, 0, "+++---+++++", 0}, {0, 1, "+++---++-++", 1}, {0, 2, "+++---+----", -1},
        {1, 0, "+-+---+++++", 0}, {1, 1, "+-+---++-++", 1}, {1, 2, "+-+---+----", -1},
        {2, 0, "+++++++----", -1}, {2, 1, "+++++++----", -1}, {2, 2, "+++++++----", -1},
    };
    frmDefSolid& d = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.whole) + "/" + std::to_string(c.hole));
        // The hole is chosen before the whole, so that the I-section cases have a selection to
        // keep when the hole buttons go off.
        d.Option02[c.hole]->setChecked(true);
        d.Option01[c.whole]->setChecked(true);
        // The I-section disables the hole buttons and keeps the selected one.
        for (QToolButton* b : d.Option02) EXPECT_EQ(b->isEnabled(), c.whole != 2);
        EXPECT_TRUE(d.Option02[c.hole]->isChecked());
        d.Command1[0]->click();
        const QLineEdit* fields[11] = {d.Text11[0], d.Text11[1], d.Text11[2], d.Text11[3],
                                       d.Text11[4], d.Text11[5], d.Text13[0], d.Text12[0],
                                       d.Text12[1], d.Text12[2], d.Text13[1]};
        std::string on;
        for (const QLineEdit* f : fields) on += f->isEnabled() ? '+' : '-';
        EXPECT_EQ(on, c.fields);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.Image11[i]->isVisible(), i == c.whole);
            // With -1 no index matches, so all three hole drawings must be hidden.
            EXPECT_EQ(d.Image12[i]->isVisible(), i == c.holeDrawing);
        }
        // One dialog serves all cases, so each one has to end on the first page, where the next
        // shape is chosen.
        d.Command1[1]->click();
    }
}

TEST_F(WizardTest, EnterPressesNextOrFinishAndEscCancelsOnEveryPage)
{
    // Starts afresh for each page and reaches it with that many presses of Enter: none for page 0,
    // two for page 2. The keys go to whatever control has the focus, as a user's would.
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        frmDefSolid& d = open();
        for (int k = 0; k < page; ++k) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d.page(), page);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // 32755 is the number the dialog reports for a cancel; a successful Finish leaves 0.
        EXPECT_EQ(d.errorNumber(), 32755);
        EXPECT_FALSE(d.isVisible());
    }
    frmDefSolid& d = open();
    // Sets controls of all three pages at once; fields on pages not yet shown can be filled too.
    rectangleWithHole(d);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.page(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.errorNumber(), 0);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(gSolidCount, 6);
    // Esc stored nothing; Finish stored its inputs.
    EXPECT_EQ(wizardKeys(winDir.read("Tavo.ini")).size(), 16u);
}

TEST_F(WizardTest, CloseBoxCancelsAndStoresNothing)
{
    frmDefSolid& d = open();
    // Filled in first, so that inputs stored or solids added by mistake would show in the checks
    // below.
    rectangleWithHole(d);
    d.close();
    EXPECT_EQ(d.errorNumber(), 32755);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(gSolidCount, 0);
    EXPECT_TRUE(wizardKeys(winDir.read("Tavo.ini")).empty());
}

TEST_F(WizardTest, ShowSolidWizardReturnsTheErrorNumber)
{
    // The handler must be set before the call, because showSolidWizard returns only once the
    // dialog is closed. Button 3 is Cancel.
    onNextModal([](QWidget* w) { static_cast<frmDefSolid*>(w)->Command1[3]->click(); });
    EXPECT_EQ(showSolidWizard(frame.get()), 32755);
    onNextModal([](QWidget* w) { w->close(); });
    EXPECT_EQ(showSolidWizard(frame.get()), 32755);
    EXPECT_EQ(gSolidCount, 0);
    // Walks the pages with Next, Next and Finish inside the modal call; the rows are counted after
    // it has returned.
    onNextModal([](QWidget* w) {
        auto* d = static_cast<frmDefSolid*>(w);
        rectangleWithHole(*d);
        d->Command1[0]->click();
        d->Command1[0]->click();
        d->Command1[2]->click();
    });
    EXPECT_EQ(showSolidWizard(frame.get()), 0);
    EXPECT_EQ(gSolidCount, 6);
}

TEST_F(WizardTest, FinishStoresTheSixteenKeysInTheProjectOrTheSettingsFile)
{
    // Compared as a whole list, so a changed order, a missing key or an extra one fails the test.
    // Dimensions the shape does not use are stored as well.
    const std::vector<std::string> expected = {
        "Whole=0",        "Hollow=0",       "Whole_A=40",     "Whole_B=40",         "Whole_C=60",
        "Whole_D=0",      "Whole_E=0",      "Whole_F=0",      "Whole_P=0",          "Hollow_a=20",
        "Hollow_b=20",    "Hollow_c=20.50", "Hollow_p=20",    "Fibers=0",           "Fibers_in_Number=6",
        "Fibers_in_Height=10"};
    for (bool project : {true, false}) {
        SCOPED_TRACE(project);
        if (project) {
            winDir.write("beam.inp", "[Beams]\r\nAll=0\r\n");
            // Naming a project file moves the storage from the settings file into the project.
            gProjectFile = winDir.file("beam.inp");
        }
        frmDefSolid& d = open();
        EXPECT_EQ(d.iniFile(), project ? gProjectFile : "Tavo.ini");
        rectangleWithHole(d);
        // Written to the file with its trailing zero, but shown as 20.5 at the next opening, when
        // the text has gone through a number.
        d.Text12[2]->setText("20.50"); // the text as typed
        d.Command1[0]->click();
        d.Command1[0]->click();
        d.Command1[2]->click();
        EXPECT_EQ(d.errorNumber(), 0);
        const std::string inFile = project ? winDir.read("beam.inp") : winDir.read("Tavo.ini");
        EXPECT_EQ(wizardKeys(inFile), expected);
        if (project) {
            // With a project open the settings file must get no copy of the inputs.
            EXPECT_TRUE(wizardKeys(winDir.read("Tavo.ini")).empty());
            // Storing may add its own section only; what the project already holds has to survive
            // byte for byte.
            EXPECT_NE(inFile.find("[Beams]\r\nAll=0\r\n"), std::string::npos);
        }
        // The next opening shows what was stored.
        dialog.reset();
        // With the first dialog gone, this one can show the values only by reading them from the
        // file.
        frmDefSolid& again = open();
        EXPECT_TRUE(again.Option02[0]->isChecked());
        EXPECT_EQ(text(again.Text12[2]), "20.5");
        EXPECT_EQ(text(again.Text21), "6");
        // Run by hand so that the second round starts clean. It expects the settings file, so the
        // project name of the first round must be gone.
        TearDown();
        SetUp();
    }
}

TEST_F(WizardTest, AFailedFinishKeepsTheDialogAndTheStoredInputs)
{
    frmDefSolid& d = open();
    rectangleWithHole(d);
    // With a = 50 and b = 20 the hole is 42.5 wide at depth 25, its first row. The strips beside
    // it would be (40 - 42.5) / 2 = -1.25 wide, which refuses the section.
    d.Text12[0]->setText("50"); // a hole wider than the whole
    d.Command1[0]->click();
    d.Command1[0]->click();
    // Announced before the click, since the message comes up while Finish is still running.
    host.expectMessage("Invalid section.", tavo::mb::OK, tavo::TestHost::Match::Exact);
    d.Command1[2]->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.page(), 2);
    // The pointer has to be the normal arrow after a refusal too, since the user goes on working
    // in the dialog.
    EXPECT_EQ(d.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(gSolidCount, 0);
    EXPECT_EQ(host.asked().back().buttons, tavo::mb::OKOnly | tavo::mb::Information);
    EXPECT_EQ(host.asked().back().title, "Tavo");

    // A field that is no number is refused by name.
    d.Text12[0]->setText("1.2.3");
    host.expectMessage("Hollow a: \"1.2.3\" is not a number.", tavo::mb::OK, tavo::TestHost::Match::Exact);
    d.Command1[2]->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(gSolidCount, 0);

    // Cancel itself stores nothing. What the next opening shows therefore comes from the Finish
    // clicks, which store the inputs even when the section is refused.
    d.Command1[3]->click();
    EXPECT_EQ(d.errorNumber(), 32755);
    frmDefSolid& again = open();
    EXPECT_EQ(text(again.Text12[0]), "0"); // "1.2.3" was stored; it reads back as the default
    EXPECT_EQ(text(again.Text11[2]), "60");
    EXPECT_TRUE(again.Option02[0]->isChecked());
}

TEST_F(WizardTest, StoredChoicesOutsideTheirSetsShowTheDefaults)
{
    // Three choices outside their sets and two texts that are no numbers. Only a choice falls back
    // to its default; a count of "x" reads as 0, not as the 100 shown when the key is missing.
    winDir.write("Tavo.ini", "[SolidWizard]\r\nWhole=7\r\nHollow=-1\r\nFibers=5\r\nFibers_in_Number=x\r\n"
                             "Whole_A=abc\r\nFibers_in_Height=2E-05\r\n");
    frmDefSolid& d = open();
    EXPECT_TRUE(d.Option01[0]->isChecked());
    EXPECT_TRUE(d.Option02[2]->isChecked());
    EXPECT_TRUE(d.Option21[0]->isChecked());
    EXPECT_EQ(text(d.Text21), "0");
    EXPECT_EQ(text(d.Text11[0]), "0");
    // An exponent is accepted in a stored value, though the key filter would not let the user type
    // one.
    EXPECT_EQ(text(d.Text22), "2E-05");
    dialog.reset();

    // An I-section keeps the hole off, whatever hole is stored.
    winDir.write("Tavo.ini", "[solidwizard]\r\nwhole=2\r\nhollow=0\r\nfibers=1\r\n");
    // The section and its keys are in lower case this time and must still be found.
    frmDefSolid& i = open();
    for (QToolButton* b : i.Option02) EXPECT_FALSE(b->isEnabled());
    // The stored hole stays selected behind the disabled buttons, so going back to another shape
    // would bring it up again.
    EXPECT_TRUE(i.Option02[0]->isChecked());
    EXPECT_TRUE(i.Option21[1]->isChecked());
    i.Command1[0]->click();
    for (QLineEdit* e : i.Text11) EXPECT_TRUE(e->isEnabled());
    for (QLineEdit* e : i.Text12) EXPECT_FALSE(e->isEnabled());
    EXPECT_FALSE(i.Text13[1]->isEnabled());
    for (QWidget* w : i.Image12) EXPECT_FALSE(w->isVisible());
    // On page 2 with the count off, the focus goes to the height.
    i.Command1[0]->click();
    EXPECT_FALSE(i.Text21->isEnabled() || i.UpDown21->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), i.Text22);
    // Changing the option swaps the two fields at once, without leaving the page.
    i.Option21[0]->setChecked(true);
    EXPECT_TRUE(i.Text21->isEnabled() && i.UpDown21->isEnabled());
    EXPECT_FALSE(i.Text22->isEnabled());
}

TEST_F(WizardTest, CountFieldIsHeldWithinTheUpDownLimits)
{
    // One case below the range, one above it, both limits themselves, a value between them that is
    // no multiple of the step 5, and an empty field.
    struct Case {
        const char* typed;
        const char* after;
        const char* message; // "" none
    } cases[] = {
        {"3", "5", "Minimum Fibers Number (5) is set."},
        {"600", "500", "Maximum Fibers Number (500) is set."},
        {"5", "5", ""},
        {"500", "500", ""},
        {"7", "7", ""},
        {"", "100", ""}, // the stored count, 100 when none is stored
    };
    frmDefSolid& d = open();
    d.Command1[0]->click();
    d.Command1[0]->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Announced only where a message is due; the limits 5 and 500 count as inside the range.
        if (*c.message) host.expectMessage(c.message, tavo::mb::OK, tavo::TestHost::Match::Exact);
        d.Text21->setFocus();
        d.Text21->clear();
        QTest::keyClicks(d.Text21, c.typed);
        // Moving the focus away is what runs the check; typing alone corrects nothing.
        d.Option21[0]->setFocus();
        EXPECT_EQ(text(d.Text21), c.after);
        // Verified within the loop, so a message that did not come is blamed on its own case.
        EXPECT_TRUE(host.verify());
    }
    // The up-down steps the field within its limits.
    d.Text21->setText("495");
    // The first step goes from 495 to 500; the second would reach 505 and has to stop at the
    // limit.
    d.UpDown21->stepUp();
    d.UpDown21->stepUp();
    EXPECT_EQ(text(d.Text21), "500");
}

TEST_F(WizardTest, EnterOnACountOfZeroCorrectsItAndFinishesWithTheMinimum)
{
    frmDefSolid& d = open();
    rectangleWithHole(d);
    d.Text11[2]->setText("50"); // no hole: one zone of 50 cut into 5
    // Without the hole the corrected count of 5 gives exactly 5 rows of 50 / 5 = 10. A hole would
    // split the height into zones that are rounded one by one.
    d.Option02[2]->setChecked(true);
    d.Command1[0]->click();
    d.Command1[0]->click();
    d.Text21->setFocus();
    d.Text21->selectAll();
    QTest::keyClicks(d.Text21, "0");
    host.expectMessage("Minimum Fibers Number (5) is set.", tavo::mb::OK, tavo::TestHost::Match::Exact);
    // Enter presses Finish while the count field still has the focus. The 0 must be corrected
    // before the rows are made, with one message and no second press.
    QTest::keyClick(d.Text21, Qt::Key_Return);
    EXPECT_EQ(d.errorNumber(), 0);
    EXPECT_EQ(gSolidCount, 5);
    // Index 14 is the count in the order of the sixteen stored keys; the corrected 5 is stored,
    // not the typed 0.
    EXPECT_EQ(wizardKeys(winDir.read("Tavo.ini"))[14], "Fibers_in_Number=5");
}

TEST_F(WizardTest, HeightFieldTurnsZeroIntoOne)
{
    frmDefSolid& d = open();
    // Chosen on the first page already, so the last page opens with the focus in the height field.
    d.Option21[1]->setChecked(true);
    d.Command1[0]->click();
    d.Command1[0]->click();
    EXPECT_EQ(QApplication::focusWidget(), d.Text22);
    // Zero is recognised by its value, not by its spelling.
    for (const char* typed : {"0", "0.0", "00"}) {
        SCOPED_TRACE(typed);
        host.expectMessage("Positive Fibers Height (1) is set.", tavo::mb::OK, tavo::TestHost::Match::Exact);
        d.Text22->setFocus();
        d.Text22->selectAll();
        QTest::keyClicks(d.Text22, typed);
        d.Option21[1]->setFocus();
        EXPECT_EQ(text(d.Text22), "1");
    }
    // A height below 1 is fine as long as it is positive; only zero is replaced.
    type(d.Text22, "0.5", d.Option21[1]);
    EXPECT_EQ(text(d.Text22), "0.5");
    d.Text22->setFocus();
    // An empty field is not taken as zero: it gets the stored height, 10 when none is stored, and
    // no message.
    d.Text22->clear();
    d.Option21[1]->setFocus();
    EXPECT_EQ(text(d.Text22), "10");
}

TEST_F(WizardTest, DimensionFieldsTakeTheStoredValueForTextThatIsNoNumber)
{
    // Only A is stored. Text that is no number therefore gives 300 in that field and 0 in the
    // others.
    winDir.write("Tavo.ini", "[SolidWizard]\r\nWhole_A=300\r\n");
    frmDefSolid& d = open();
    d.Command1[0]->click();
    EXPECT_EQ(text(d.Text11[0]), "300");
    struct Case {
        QLineEdit* field;
        const char* typed;
        const char* after;
    } cases[] = {
        {d.Text11[0], "", "300"}, {d.Text11[0], "1.2.3", "300"}, {d.Text11[0], "12.5", "12.5"},
        {d.Text11[2], "", "0"},   {d.Text13[0], "..", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        c.field->setFocus();
        EXPECT_EQ(c.field->selectedText(), c.field->text()); // entering selects the whole text
        c.field->clear();
        QTest::keyClicks(c.field, c.typed);
        // B is not among the fields tested, so the focus really leaves the field of each case.
        d.Text11[1]->setFocus();
        EXPECT_EQ(text(c.field), c.after);
    }
    // Leaving a dimension redraws the preview: A = 12.5 puts the top corners at -6.25 and 6.25.
    EXPECT_EQ(figure().value(1, 1), -6.25);
    EXPECT_EQ(figure().value(4, 1), 6.25);
}

TEST_F(WizardTest, KeysOutsideTheNumberKindBeepAndChangeNothing)
{
    frmDefSolid& d = open();
    d.Command1[0]->click();
    d.Text11[0]->clear();
    // The minus, the e, the plus and the comma are refused with one beep each, which leaves "1.5"
    // and 4 beeps.
    QTest::keyClicks(d.Text11[0], "1-e.5+,");
    EXPECT_EQ(text(d.Text11[0]), "1.5");
    EXPECT_EQ(host.beeps(), 4);
    d.Command1[0]->click();
    d.Text21->clear();
    // The count takes whole numbers, so the point is refused here as well as the minus: 2 more
    // beeps, 6 in all.
    QTest::keyClicks(d.Text21, "1.2-");
    EXPECT_EQ(text(d.Text21), "12");
    EXPECT_EQ(host.beeps(), 6);
    // An editing key is no character to filter and must still work.
    QTest::keyClick(d.Text21, Qt::Key_Backspace);
    EXPECT_EQ(text(d.Text21), "1");
}

TEST_F(WizardTest, HelpOpensTheHelpFile)
{
    frmDefSolid& d = open();
    d.Command1[4]->click();
    // The test host records the document asked for, so the click can be checked without a viewer.
    EXPECT_EQ(host.documents().size(), 1u);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(WizardTest, PastedTextPassesTheKeyFilterOrNothingOfItDoes)
{
    // Shift+Insert, Ctrl+V and the context menu's Paste, into the field the user is in.
    enum How { ShiftInsert, CtrlV, Menu };
    // Each refused paste beeps once, however many characters are wrong, and the old text stays.
    // "1,5" must not slip in as 15, nor "4\n0" as 40. "7.5" is refused for the count only, which
    // takes whole numbers.
    struct Case {
        How how;
        int field; // index of Text11, or 6 for the count Text21
        const char* clipboard;
        const char* after;
        int beeps;
    } cases[] = {
        {ShiftInsert, 1, "-300", "0", 1},   {ShiftInsert, 1, "250.5", "250.5", 0},
        {CtrlV, 2, "6E2", "0", 1},          {CtrlV, 2, "600", "600", 0},
        {Menu, 0, "1,5", "0", 1},           {Menu, 0, "12.5", "12.5", 0},
        {Menu, 1, " 40", "0", 1},           {ShiftInsert, 0, "4\n0", "0", 1},
        {ShiftInsert, 6, "7.5", "100", 1},  {Menu, 6, "35", "35", 0},
    };
    frmDefSolid& d = open();
    d.Command1[0]->click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        // The count is on the last page, one step on from the dimensions; the end of the loop goes
        // back again.
        if (c.field == 6) d.Command1[0]->click();
        QLineEdit* field = c.field == 6 ? d.Text21 : d.Text11[static_cast<size_t>(c.field)];
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
        field->selectAll(); // a paste replaces the whole text
        // The same text goes onto both clipboards. Should Qt's own paste run past the filter, the
        // refused text would appear in the field and fail the case.
        host.setClipboardText(c.clipboard);
        QGuiApplication::clipboard()->setText(c.clipboard); // what Qt's own paste would take
        // The host's counter runs on through all cases, so only the difference belongs to this
        // one.
        const int beeps = host.beeps();
        if (c.how == Menu) {
            QWidget* menu = nullptr;
            // Queued before the event is sent, because the menu can only be found and used once it
            // is open. The result is kept in a variable that outlives the callback.
            QTimer::singleShot(0, [&] {
                menu = QApplication::activePopupWidget();
                ASSERT_NE(menu, nullptr);
                for (QAction* a : menu->actions())
                    if (a->text().startsWith("&Paste")) {
                        EXPECT_TRUE(a->isEnabled());
                        a->trigger();
                    }
                menu->close();
            });
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(QApplication::focusWidget(), &event);
            // Waits until the callback has seen the menu, then until the menu is closed, before
            // the field is checked.
            QTRY_VERIFY(menu != nullptr);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            d.activateWindow(); // the offscreen platform gives the dialog no activation back
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        } else if (c.how == ShiftInsert) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(text(field), c.after);
        EXPECT_EQ(host.beeps() - beeps, c.beeps);
        // Puts back the text that the later cases expect to find after a refused paste.
        field->setText(c.field == 6 ? "100" : "0");
        if (c.field == 6) d.Command1[1]->click();
    }
}

TEST_F(WizardTest, NegativeDimensionsAreRefusedAtFinishForEveryShape)
{
    // The negative values come from a file, because the key filter lets no minus sign through.
    struct Case {
        const char* name;
        const char* section; // the keys of "SolidWizard" besides Fibers_in_Number=6
        const char* message; // "" when Finish works
        int rows;
    } cases[] = {
        {"trapezoid of negative bottom width", "Whole=0\r\nHollow=2\r\nWhole_A=300\r\nWhole_B=-300\r\nWhole_C=600\r\nWhole_P=50\r\n",
         "Whole B: -300 is below 0; widths and heights are 0 or more.", 0},
        {"ellipse of negative height", "Whole=1\r\nHollow=2\r\nWhole_A=300\r\nWhole_B=-300\r\nWhole_C=-600\r\n",
         "Whole C: -600 is below 0; widths and heights are 0 or more.", 0},
        {"I-section of a negative web", "Whole=2\r\nHollow=0\r\nWhole_A=40\r\nWhole_B=10\r\nWhole_C=30\r\nWhole_D=10\r\n"
         "Whole_E=-30\r\nWhole_F=10\r\nHollow_a=-5\r\n",
         "Whole E: -30 is below 0; widths and heights are 0 or more.", 0},
        {"hole of a negative width", "Whole=0\r\nHollow=1\r\nWhole_A=40\r\nWhole_B=40\r\nWhole_C=60\r\nHollow_a=-20\r\n"
         "Hollow_c=20\r\nHollow_p=20\r\n",
         "Hollow a: -20 is below 0; widths and heights are 0 or more.", 0},
        // Depths above the datum are sound; so are negative values in fields the shape leaves off.
        {"whole and hole above the datum", "Whole=0\r\nHollow=0\r\nWhole_A=40\r\nWhole_B=40\r\nWhole_C=60\r\n"
         "Whole_D=-1\r\nWhole_P=-30\r\nHollow_a=20\r\nHollow_b=20\r\nHollow_c=20\r\nHollow_p=-10\r\n", "", 6},
        {"ellipse with a negative B", "Whole=1\r\nHollow=2\r\nWhole_A=30\r\nWhole_B=-30\r\nWhole_C=60\r\nHollow_a=-1\r\n", "", 6},
    };
    // Enter is pressed straight through the pages, so fields that never get the focus keep their
    // negative value until Finish checks them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        winDir.write("beam.inp", std::string("[SolidWizard]\r\nFibers_in_Number=6\r\n") + c.section);
        gProjectFile = winDir.file("beam.inp");
        frmDefSolid& d = open();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(d.page(), 2);
        if (*c.message) host.expectMessage(c.message, tavo::mb::OK, tavo::TestHost::Match::Exact);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(host.verify());
        EXPECT_EQ(gSolidCount, c.rows);
        for (int k = 0; k < gSolidCount; ++k) {
            const Solid& s = gSolids[static_cast<size_t>(k)];
            // A width of 0 is allowed, since a hole may be as wide as the whole; a height of 0 is
            // not.
            EXPECT_TRUE(s.Width >= 0 && s.Height > 0 && s.Area >= 0) << k;
        }
        // The dialog stays open exactly when a message was due.
        EXPECT_EQ(d.isVisible(), *c.message != 0);
        if (*c.message) {
            EXPECT_EQ(d.page(), 2);
            EXPECT_EQ(d.cursor().shape(), Qt::ArrowCursor);
            // A refused dialog is still open and has to be closed before the fixture is torn down.
            d.Command1[3]->click();
        }
        TearDown();
        SetUp();
    }
}

TEST_F(WizardTest, LeavingADimensionBelowZeroNamesItAndPutsBackZero)
{
    winDir.write("Tavo.ini", "[SolidWizard]\r\nWhole=0\r\nHollow=0\r\nWhole_B=-300\r\nWhole_P=-50\r\nHollow_c=-2\r\n"
                             "Hollow_p=-10\r\n");
    frmDefSolid& d = open();
    d.Command1[0]->click();
    EXPECT_EQ(text(d.Text11[1]), "-300"); // shown as stored
    host.expectMessage("Whole B: -300 is below 0; widths and heights are 0 or more.", tavo::mb::OK,
                       tavo::TestHost::Match::Exact);
    // Entering the field is not enough; the Tab that leaves it brings the message. The field then
    // gets 0, since the stored -300 is the very value refused.
    d.Text11[1]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(host.verify());
    EXPECT_EQ(text(d.Text11[1]), "0");
    // The depths P and p may lie above the datum.
    for (QLineEdit* depth : {d.Text13[0], d.Text13[1]}) {
        // No message is announced for these two, so neither may bring one.
        depth->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(text(d.Text13[0]), "-50");
    EXPECT_EQ(text(d.Text13[1]), "-10");
    // Just the start of the message is given here, so the exact match is left out.
    host.expectMessage("Hollow c: -2 is below 0;", tavo::mb::OK);
    d.Text12[2]->setFocus();
    d.Command1[1]->click(); // going Back leaves it too
    EXPECT_TRUE(host.verify());
    EXPECT_EQ(text(d.Text12[2]), "0");
}

TEST_F(WizardTest, AFinishThatAddsNothingStaysOpenAndTheProjectStaysSaved)
{
    // The Object command on the active Solid grid: every dimension 0 gives no row.
    frame->mnuObjectSetting_Click(ObjectType::Solid);
    // The first command only brought up the Solid grid. The menu entry now begins with "Add", so
    // the same command opens the wizard below.
    ASSERT_TRUE(frame->mnuObjectSetting[1]->text().startsWith("Add"));
    // Set after the first command, so the last check looks at the refused wizard alone.
    gSaved = true;
    int page = -1;
    bool visible = false;
    onNextModal([&](QWidget* w) {
        auto* d = static_cast<frmDefSolid*>(w);
        d->Command1[0]->click();
        d->Command1[0]->click();
        host.expectMessage("Invalid section.", tavo::mb::OK, tavo::TestHost::Match::Exact);
        d->Command1[2]->click();
        // Noted before Cancel closes the dialog; outside the callback it would be too late to ask.
        page = d->page();
        visible = d->isVisible();
        d->Command1[3]->click();
    });
    frame->mnuObjectSetting_Click(ObjectType::Solid);
    EXPECT_EQ(page, 2);
    EXPECT_TRUE(visible);
    EXPECT_EQ(gSolidCount, 0);
    // A project counts as changed only when rows were added, so a refused Finish followed by
    // Cancel must leave the flag alone.
    EXPECT_TRUE(gSaved);
}
