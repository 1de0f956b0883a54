// The object grid's in-cell editors: which opens where, the commits' checks and derived columns,
// the keys inside the editors and on the grid, paste and the file chooser.
#include "tests/ui/grid_fixture.h"

#include "services/modFlexGrid/modFlexGrid.h"

#include <QAbstractItemView>

#include <fstream>

namespace {

// What a row holds before an edit: header and text pairs.
using Cells = std::vector<std::pair<const char*, const char*>>;

} // namespace

// Drives the object grid's in-cell editors by calls and by key events, then checks the cells, the
// current cell, the messages and the beeps. openWith() keeps the grid in w and puts the starting
// texts straight into the cells. go() picks the current cell, and fncShowEditor() or a key opens
// the editor that belongs to its column. A commit compares the text with the one at opening, runs
// the column's check and then fills the columns derived from it. Expected messages are registered
// with host before the step that shows them. Tests that open several grids call discardRows()
// before close().
class GridEditTest : public GridTest {
protected:
    frmGrid* w = nullptr;

    // The starting texts go in without an editor, so no check or derived column runs on them and a
    // row may hold values that a commit would refuse.
    frmGrid* openWith(int kind, const Cells& cells, int row = 1)
    {
        w = open(kind);
        for (auto [h, t] : cells) setCell(w, row, h, t);
        return w;
    }

    // F2 on the cell, the editor's text replaced, the editor left.
    bool typeAndCommit(int row, const char* header, const std::string& text)
    {
        go(w, row, header);
        // The column decides which editor opens, so the branches below look for the one that is
        // showing. isHidden() reads the widget's own state and works even while the frame is not
        // on screen, where isVisible() would be false.
        w->fncShowEditor();
        // Setting the text directly goes past the key filter, so texts such as "abc" reach the
        // commit's own check.
        if (!w->Text1->isHidden()) w->Text1->setText(QString::fromStdString(text));
        else if (!w->DropDownCombo1->isHidden()) w->DropDownCombo1->setEditText(QString::fromStdString(text));
        else if (!w->DropDownList1->isHidden()) w->DropDownList1->setCurrentText(QString::fromStdString(text));
        else if (!w->Command1->isHidden()) w->setCommand1Caption(text);
        else if (!w->Check1->isHidden()) w->Check1->setChecked(text == "+");
        // With no editor open there is nothing to write, and the call still returns true.
        return w->commitEditor();
    }
};

TEST_F(GridEditTest, EachColumnOpensItsEditorOrNone)
{
    // Some columns depend on the row. Watch Strain opens when Output holds exactly "+", not "1".
    // Sheath Area stays shut for a pre-tensioned tendon, and Sheath Depth does not take the
    // lower-case "post-tensioning". Shear Span and Half Span Fiber Length are computed from other
    // columns and have no editor.
    struct Case {
        int kind;
        const char* header;
        Cells row;
        // The names of the controls showing, as openEditor() gives them; empty when the column
        // opens none.
        const char* editor;
    } cases[] = {
        {0, "Use", {}, "Check1"},
        {0, "Span", {}, "Text1"},
        {0, "Shear Span", {}, ""},
        {0, "Half Span Fiber Number", {}, "Text1+UpDown1"},
        {0, "Half Span Fiber Length", {}, ""},
        {1, "Output", {}, "Check1"},
        {1, "Type", {}, "DropDownList1"},
        {1, "File", {}, "Command1"},
        {1, "Number", {}, "Text1+UpDown1"},
        {1, "Volumetric Ratio", {}, "Text1"},
        {1, "Watch Strain", {}, ""},
        {1, "Watch Strain", {{"Output", "+"}}, "Text1"},
        {1, "Watch Strain", {{"Output", "1"}}, ""},
        {2, "Diameter", {}, "DropDownCombo1"},
        {2, "Yield Strain", {}, "Text1"},
        {3, "Prestressing", {}, "DropDownList1"},
        {3, "Sheath Area", {{"Prestressing", "Pre-tensioning"}}, ""},
        {3, "Sheath Diameter", {{"Prestressing", "Post-tensioning"}}, "Text1"},
        {3, "Sheath Depth", {{"Prestressing", "post-tensioning"}}, ""},
        {3, "Introduction Strain", {}, "Text1"},
        {4, "Number", {}, "Text1+UpDown1"},
        {4, "Force", {}, "Text1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.header);
        openWith(c.kind, c.row);
        // A known text, so that both the remembered opening text and the untouched commit can be
        // checked.
        setCell(w, 1, c.header, "7");
        go(w, 1, c.header);
        // Set just before the call, so that the false below can come from opening alone.
        gSaved = true;
        w->fncShowEditor();
        EXPECT_EQ(openEditor(w), c.editor);
        EXPECT_FALSE(gSaved); // also when nothing opens
        // The opening's text is remembered even for a column without an editor.
        EXPECT_EQ(w->mEditText, "7");
        EXPECT_TRUE(w->commitEditor());
        EXPECT_EQ(openEditor(w), "");
        // The text box keeps the text; a check box and a list write what they show.
        if (std::string(c.editor) != "Check1" && std::string(c.editor) != "DropDownList1") {
            EXPECT_EQ(cell(w, 1, c.header), "7");
        }
        // Drops the row before closing: the "7" put into columns of every sort is test data, not
        // an object to store.
        w->discardRows();
        ASSERT_TRUE(w->close());
    }
}

// Opens each kind of editor on a filled or empty cell and checks what it shows before anything is
// typed.
TEST_F(GridEditTest, EditorsOpenWithTheCellsValue)
{
    openWith(3, {{"Type", "Steel Bar"}, {"Number", "120"}, {"Diameter", "13"}, {"Use", "+"}});
    go(w, 1, "Type");
    w->fncShowEditor();
    EXPECT_EQ(w->DropDownList1->count(), 5);
    EXPECT_EQ(w->DropDownList1->currentText(), "Steel Bar");
    w->commitEditor();
    go(w, 1, "Prestressing"); // empty: the first item
    w->fncShowEditor();
    EXPECT_EQ(w->DropDownList1->currentText(), "Pre-tensioning");
    w->commitEditor();
    go(w, 1, "Diameter"); // a text the list does not hold, as it is
    w->fncShowEditor();
    // The combo box is editable, so a plain "13" shows as typed although it is none of the 13
    // items.
    EXPECT_EQ(w->DropDownCombo1->count(), 13);
    EXPECT_EQ(w->DropDownCombo1->currentText(), "13");
    w->commitEditor();
    go(w, 1, "Use");
    w->fncShowEditor();
    EXPECT_TRUE(w->Check1->isChecked());
    w->commitEditor();

    // The count editor: a whole number within the range, Min for an empty cell, else the text.
    const std::pair<const char*, const char*> counts[] = {{"120", "120"}, {"", "1"}, {"2.5", "2.5"}, {"500", "500"}, {"x", "x"}};
    for (auto [text, shown] : counts) {
        SCOPED_TRACE(text);
        setCell(w, 1, "Number", text);
        go(w, 1, "Number");
        w->fncShowEditor();
        EXPECT_EQ(w->Text1->text().toStdString(), shown);
        EXPECT_EQ(w->UpDown1->Min(), 1);
        EXPECT_EQ(w->UpDown1->Max(), 200);
        // Both controls are hidden by hand so that the next go() finds no open editor to commit.
        w->UpDown1->hide();
        w->Text1->hide(); // leave without a commit
    }
}

// Each case types one text into a prepared row. A refused text leaves the cell and its derived
// columns as they were; a warning such as "Generally negative." keeps the new value and still
// derives from it.
TEST_F(GridEditTest, CommitsCheckAndDeriveByColumn)
{
    // The beam cases: a span of 10000 with a flexural span of 3000 gives a shear span of (10000 -
    // 3000) / 2 = 3500, and 100 fibers over the half span are 5000 / 100 = 50 long. A flexural
    // span of 0 is allowed, one equal to the span is not. Without a flexural span the shear span
    // stays empty.
    struct Case {
        int kind;
        // The row before the edit matters as much as the text: a stress of 3 with a modulus of
        // 20000 derives a strain of 3 / 20000 = 0.00015, while a modulus of 0 leaves the strain at
        // 7 instead of dividing by it.
        Cells row;
        const char* header;
        // A diameter that names a listed bar takes the listed area, 126.7 for D13, with the
        // standard's name before or after it. A plain number gives the circle's area, pi * 13 * 13
        // / 4 = 132.73. "D13x" is neither and leaves the area alone.
        const char* text;
        // The cells to check after the commit. The limit for a warning depends on the kind: an
        // ultimate strain of 0.2 brings one for a solid but not for a bar, which gets it at 0.6.
        Cells after;
        const char* message; // "" for none
    } cases[] = {
        {0, {{"Span", "6000"}, {"Flexural Span", "3000"}, {"Half Span Fiber Number", "100"}}, "Span", "10000",
         {{"Shear Span", "3500"}, {"Half Span Fiber Length", "50"}}, ""},
        {0, {{"Span", "6000"}, {"Flexural Span", "3000"}, {"Shear Span", "9"}}, "Span", "3000",
         {{"Span", "6000"}, {"Shear Span", "9"}}, "Span should be more than flexural span."},
        {0, {{"Span", "6000"}, {"Flexural Span", "3000"}}, "Flexural Span", "0", {{"Shear Span", "3000"}}, ""},
        {0, {{"Span", "6000"}, {"Flexural Span", "3000"}}, "Flexural Span", "6000",
         {{"Flexural Span", "3000"}}, "Flexural span should be 0 to less than span."},
        {0, {{"Span", "6000"}, {"Half Span Fiber Number", "100"}}, "Half Span Fiber Number", "1001",
         {{"Half Span Fiber Number", "100"}}, "Half span fiber number should be 50 to 1000."},
        {0, {{"Span", "6000"}}, "Half Span Fiber Number", "1000", {{"Half Span Fiber Length", "3"}}, ""},
        {0, {{"Span", "6000"}}, "Span", "7000", {{"Shear Span", ""}}, ""}, // no flexural span
        {0, {{"Span", "6000"}}, "Span", "1.2.3", {{"Span", "6000"}}, "\"1.2.3\" is not a number."},
        {0, {{"Span", "6000"}}, "Span", "-", {{"Span", "6000"}}, "\"-\" is not a number."},
        {1, {{"Number", "5"}}, "Number", "201", {{"Number", "5"}}, "Should be 1 to 200."},
        {1, {{"Number", "5"}}, "Number", "0", {{"Number", "5"}}, "Should be 1 to 200."},
        {1, {{"Height", "10"}}, "Width", "300", {{"Area", "3000"}}, ""},
        {1, {{"Width", "300"}}, "Height", "20", {{"Area", "6000"}}, ""},
        {1, {{"Elastic Modulus", "20000"}}, "Flexural Stress", "3", {{"Flexural Strain", "0.00015"}}, "Generally negative."},
        {1, {{"Elastic Modulus", "20000"}}, "Flexural Stress", "0", {{"Flexural Strain", "0"}}, ""},
        {1, {{"Flexural Stress", "-4"}, {"Flexural Strain", "7"}}, "Elastic Modulus", "0", {{"Flexural Strain", "7"}}, ""},
        {1, {}, "Ultimate Strain", "0.2", {{"Ultimate Strain", "0.2"}}, "Too large a value, isn't it ?"},
        {1, {}, "Volumetric Ratio", "0.1", {}, ""},
        {1, {{"Output", "+"}}, "Watch Strain", "abc", {{"Watch Strain", ""}}, "\"abc\" is not a number."},
        {2, {}, "Ultimate Strain", "0.2", {}, ""},
        {2, {}, "Ultimate Strain", "0.6", {}, "Too large a value, isn't it ?"},
        {2, {{"Elastic Modulus", "200000"}}, "Yield Stress", "400", {{"Yield Strain", "0.002"}}, ""},
        {2, {}, "Diameter", "D13 - JIS G 3112", {{"Area", "126.7"}}, ""},
        {2, {}, "Diameter", "JIS G 3112 D51", {{"Area", "2027"}}, ""},
        {2, {}, "Diameter", "13", {{"Area", "132.732289614169"}}, ""},
        {2, {{"Area", "5"}}, "Diameter", "D13x", {{"Area", "5"}}, ""},
        {3, {}, "Diameter", "(15) - JIS G 3109", {{"Area", "176.7"}}, ""},
        {3, {{"Prestressing", "Pre-tensioning"}}, "Depth", "50", {{"Sheath Depth", "50"}}, ""},
        {3, {{"Prestressing", "Post-tensioning"}}, "Sheath Diameter", "23", {{"Sheath Area", "415.47562843725"}}, ""},
        {3, {{"Sheath Area", "415"}}, "Prestressing", "Pre-tensioning", {{"Sheath Area", "0"}}, ""},
        {3, {{"Sheath Area", "415"}}, "Prestressing", "Post-tensioning", {{"Sheath Area", "415"}}, ""},
        {3, {}, "Ultimate Strain", "0.6", {}, "Too large a value, isn't it ?"},
        {4, {{"Number", "1"}}, "Number", "0", {{"Number", "1"}}, "Number should be 1 to 200."},
        {1, {{"Type", "Elastic"}}, "File", "/x/c.ss", {{"Type", "File"}}, ""},
        {1, {{"Type", "Elastic"}, {"File", "/x/c.ss"}}, "File", "", {{"Type", ""}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.header + " = " + c.text);
        openWith(c.kind, c.row);
        // Registered for the cases with a message; the others leave nothing expected, so a message
        // there counts as unexpected.
        if (*c.message) host.expectMessage(c.message, tavo::mb::OK, tavo::TestHost::Match::Exact);
        // The result is not looked at, because refused and accepted texts share this loop; the
        // cells and the message tell them apart.
        typeAndCommit(1, c.header, c.text);
        for (auto [h, t] : c.after) EXPECT_EQ(cell(w, 1, h), t) << h;
        EXPECT_TRUE(host.verify());
        w->discardRows();
        ASSERT_TRUE(w->close());
    }
}

TEST_F(GridEditTest, ACommitWithoutAChangeRunsNoRule)
{
    // An unchanged diameter keeps a hand-made area; an unchanged File keeps Type; re-checking
    // a used beam clears no other beam.
    openWith(2, {{"Diameter", "JIS G 3112 D13"}, {"Area", "100"}, {"File", "/a.ss"}, {"Type", "Elastic"}});
    // Running the diameter's rule here would overwrite the area of 100.
    typeAndCommit(1, "Diameter", "JIS G 3112 D13");
    // Running the File rule here would turn Type into "File".
    typeAndCommit(1, "File", "/a.ss");
    EXPECT_EQ(cell(w, 1, "Area"), "100");
    EXPECT_EQ(cell(w, 1, "Type"), "Elastic");
    w->discardRows();
    ASSERT_TRUE(w->close());
    openWith(0, {{"Use", "+"}, {"Span", "3000"}, {"Flexural Span", "3000"}});
    // Two used beams at once, which a commit would not leave behind; writing the cell directly
    // makes this possible.
    setCell(w, 2, "Use", "+");
    typeAndCommit(1, "Use", "+");
    typeAndCommit(1, "Span", "3000"); // would fail its check if it ran
    EXPECT_EQ(cell(w, 2, "Use"), "+");
    // Row 3 goes from empty to "+", a real change, so the rule runs and clears the marks in rows 1
    // and 2.
    typeAndCommit(3, "Use", "+"); // a change: one used beam
    EXPECT_EQ(cell(w, 1, "Use"), "");
    EXPECT_EQ(cell(w, 2, "Use"), "");
    EXPECT_EQ(cell(w, 3, "Use"), "+");
}

TEST_F(GridEditTest, EscPutsBackTheOpeningsTextInEveryEditor)
{
    openWith(1, {{"File", "/a.ss"}, {"Type", "Weird law"}, {"Width", "300"}, {"Use", "+"}});
    auto esc = [&](QWidget* editor) { QTest::keyClick(editor, Qt::Key_Escape); };
    go(w, 1, "File");
    w->fncShowEditor();
    // Committing this empty caption would clear Type, so the checks below show that Esc skipped
    // the rule as well as the text.
    w->setCommand1Caption("");
    esc(w->Command1);
    EXPECT_EQ(cell(w, 1, "File"), "/a.ss");
    EXPECT_EQ(cell(w, 1, "Type"), "Weird law"); // no rule ran
    go(w, 1, "Type");
    w->fncShowEditor();
    // The list has no "Weird law" and shows another item. Esc therefore has to restore the
    // remembered text; writing what the list shows would change the cell.
    EXPECT_EQ(w->DropDownList1->currentText(), "File");
    esc(w->DropDownList1);
    EXPECT_EQ(cell(w, 1, "Type"), "Weird law");
    go(w, 1, "Width");
    w->fncShowEditor();
    QTest::keyClicks(w->Text1, "12");
    esc(w->Text1);
    EXPECT_EQ(cell(w, 1, "Width"), "300");
    EXPECT_EQ(cell(w, 1, "Area"), "");
    go(w, 1, "Use");
    w->fncShowEditor();
    // Space switches the box off, and Esc must still bring back the "+".
    QTest::keyClick(w->Check1, Qt::Key_Space);
    esc(w->Check1);
    EXPECT_EQ(cell(w, 1, "Use"), "+");
    EXPECT_EQ(openEditor(w), "");
    EXPECT_EQ(w->MSFlexGrid1().Row(), 1); // Esc never moves
}

TEST_F(GridEditTest, TypingOnTheGridOpensTheEditorWithTheCharacter)
{
    openWith(3, {{"Area", "12"}, {"Prestressing", "Post-tensioning"}, {"Sheath Area", "415"}});
    QWidget* grid = w->gridView();
    go(w, 1, "Area");
    // The typed character takes the place of the cell's "12", unlike F2, which opens with the text
    // kept.
    QTest::keyClicks(grid, "5");
    EXPECT_EQ(openEditor(w), "Text1");
    EXPECT_EQ(w->Text1->text(), "5");
    QTest::keyClicks(w->Text1, "7.5");
    EXPECT_EQ(w->Text1->text(), "57.5");
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_EQ(cell(w, 1, "Area"), "57.5");
    EXPECT_EQ(w->MSFlexGrid1().Row(), 2); // Enter commits and moves down

    const int beepsBefore = host.beeps();
    go(w, 1, "Area");
    QTest::keyClicks(grid, "x"); // filtered out: an empty editor
    EXPECT_EQ(w->Text1->text(), "");
    // One beep for the one refused character.
    EXPECT_EQ(host.beeps(), beepsBefore + 1);
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    // The editor was empty, but Esc goes back to the cell's text at opening.
    EXPECT_EQ(cell(w, 1, "Area"), "57.5");

    go(w, 1, "Sheath Area"); // opens with its text; the character is lost
    QTest::keyClicks(grid, "9");
    EXPECT_EQ(w->Text1->text(), "415");
    QTest::keyClick(w->Text1, Qt::Key_Escape);

    go(w, 1, "File");
    QTest::keyClicks(grid, "a");
    QTest::keyClicks(w->Command1, "b&c");
    // The caption is the edited text, so an ampersand has to survive although Qt reads one in a
    // button's text as a shortcut mark.
    EXPECT_EQ(w->Command1Caption(), "ab&c");
    QTest::keyClick(w->Command1, Qt::Key_Backspace);
    EXPECT_EQ(w->Command1Caption(), "ab&");
    QTest::keyClick(w->Command1, Qt::Key_Return);
    EXPECT_EQ(cell(w, 1, "File"), "ab&");
    // Enter is a commit like any other, so the File rule sets Type.
    EXPECT_EQ(cell(w, 1, "Type"), "File");

    go(w, 1, "Diameter");
    QTest::keyClicks(grid, "d"); // the bar filter has only the capital D
    EXPECT_EQ(w->DropDownCombo1->currentText(), "");
    QTest::keyClick(w->DropDownCombo1, Qt::Key_Escape);
    go(w, 1, "Use");
    QTest::keyClicks(grid, "x"); // opens the box, does not switch it
    EXPECT_EQ(openEditor(w), "Check1");
    EXPECT_FALSE(w->Check1->isChecked());
}

// Sends refused and accepted characters to a column's editor and counts the beeps. The filter
// judges characters one by one: "-.5-" passes for Depth although it is no number, and the commit
// has to catch that.
TEST_F(GridEditTest, KeyFiltersByColumn)
{
    struct Case {
        int kind;
        const char* header;
        const char* accepted;
        const char* rejected;
    } cases[] = {
        {0, "Half Span Fiber Number", "0123456789", "-.e"},
        {0, "Span", "9.", "-eE+"},
        {1, "Depth", "-.5-", "eE"},
        {2, "Diameter", "D.13", "d -"},
        {3, "Diameter", "9.2", "D-"},
        {4, "Force", "-1.5", "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header));
        openWith(c.kind, {});
        go(w, 1, c.header);
        w->fncShowEditor();
        // The columns in the table open either the text box or the combo box; the cast gives both
        // branches one type.
        QWidget* editor = !w->Text1->isHidden() ? static_cast<QWidget*>(w->Text1) : w->DropDownCombo1;
        const int before = host.beeps();
        QTest::keyClicks(editor, QString(c.rejected));
        // One beep for each refused character, and the accepted ones below must add none.
        EXPECT_EQ(host.beeps(), before + static_cast<int>(std::strlen(c.rejected)));
        QTest::keyClicks(editor, QString(c.accepted));
        EXPECT_EQ(host.beeps(), before + static_cast<int>(std::strlen(c.rejected)));
        w->discardRows();
        // The editor still holds what was typed, at times no valid number, so a message while
        // closing is tolerated. The setting is taken back afterwards, so the next case is strict
        // again.
        host.allowUnexpectedMessages();
        ASSERT_TRUE(w->close());
        host.allowUnexpectedMessages(false);
    }
}

TEST_F(GridEditTest, ArrowsTabAndF2InsideTheEditors)
{
    // Key presses go to the widget with the focus, which needs an active window.
    showActive();
    openWith(1, {{"Width", "300"}});
    go(w, 1, "Width");
    w->gridView()->setFocus();
    press(Qt::Key_F2);
    EXPECT_EQ(openEditor(w), "Text1");
    ASSERT_EQ(QApplication::focusWidget(), w->Text1);
    press(Qt::Key_Down); // a non-empty cell: the caret moves, the editor stays
    EXPECT_EQ(w->Text1->cursorPosition(), 3);
    press(Qt::Key_Up);
    EXPECT_EQ(w->Text1->cursorPosition(), 0);
    EXPECT_EQ(openEditor(w), "Text1");
    press(Qt::Key_Tab); // commits, then moves right once
    EXPECT_EQ(openEditor(w), "");
    // Width and Height are neighbours, so one step right ends on Height; a Tab handled by both
    // editor and grid would go further.
    EXPECT_EQ(w->MSFlexGrid1().Col(), col(w, "Height"));

    press(Qt::Key_F2, Qt::ShiftModifier); // an empty cell: arrows commit and move
    type("10");
    press(Qt::Key_Right);
    EXPECT_EQ(cell(w, 1, "Height"), "10");
    // The arrow commits like Enter does, so the area follows: 300 * 10 = 3000.
    EXPECT_EQ(cell(w, 1, "Area"), "3000");
    EXPECT_EQ(w->MSFlexGrid1().Col(), col(w, "Area"));

    go(w, 1, "Output"); // the check box commits and moves on every arrow
    press(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), w->Check1);
    press(Qt::Key_Space);
    press(Qt::Key_Up); // on the first row: commits and stays
    EXPECT_EQ(cell(w, 1, "Output"), "+");
    EXPECT_EQ(w->MSFlexGrid1().Row(), 1);
    EXPECT_EQ(w->MSFlexGrid1().Col(), col(w, "Output"));
}

TEST_F(GridEditTest, APasteWithOneBadCellChangesNothing)
{
    openWith(1, {{"Width", "1"}, {"Height", "2"}});
    // Two rows of two cells with the bad one last, so a paste that wrote as it went would already
    // have changed row 1.
    host.setClipboardText("5\t6\r\n7\tabc\r\n");
    go(w, 1, "Width");
    host.expectMessage("Can't paste: Solid 2, Height: \"abc\" is not a number.", tavo::mb::OK,
                       tavo::TestHost::Match::Exact);
    QTest::keyClick(w->gridView(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(cell(w, 1, "Width"), "1");
    // Row 2 is still empty, so the good "7" beside the bad cell was not written either.
    EXPECT_EQ(cell(w, 2, "Width"), "");

    // Texts that a C++ number parser may take as not-a-number or infinity; 1e309 is beyond the
    // largest double. None of them may get into a cell.
    const std::pair<const char*, const char*> refused[] = {
        {"NaN", "\"NaN\" is not a number"}, {"Inf", "\"Inf\" is not a number"},
        {"1e309", "\"1e309\" is not a number"}};
    for (auto [text, message] : refused) {
        host.setClipboardText(text);
        host.expectMessage(message);
        EXPECT_FALSE(w->pasteChecked());
    }
    // Volumetric Ratio is the last column and the text is two cells wide, so the second cell has
    // no place.
    host.setClipboardText("0.5\t6");
    go(w, 1, "Volumetric Ratio");
    host.expectMessage("Can't paste.");
    EXPECT_FALSE(w->pasteChecked()); // past the last column: the grid's own refusal

    // Raised again so that the accepted paste has to clear it by itself.
    gSaved = true;
    host.setClipboardText("5\t6\r\n7\t8");
    go(w, 1, "Width");
    EXPECT_TRUE(w->pasteChecked());
    EXPECT_EQ(cell(w, 2, "Height"), "8");
    EXPECT_FALSE(gSaved);

    // Check marks paste as "+" or nothing.
    host.setClipboardText("+\tx\r\n1\t+");
    go(w, 3, "Use");
    QTest::keyClick(w->gridView(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(cell(w, 3, "Use"), "+");
    // The "x", and the "1" of the next row, are no check marks and leave their cells empty.
    EXPECT_EQ(cell(w, 3, "Output"), "");
    EXPECT_EQ(cell(w, 4, "Use"), "");
    EXPECT_EQ(cell(w, 4, "Output"), "+");
}

TEST_F(GridEditTest, TheFileChooserTakesOnlyAReadableCurveFile)
{
    const std::string good = winDir.file("curve.ss"), bad = winDir.file("one.ss");
    // A curve needs two pairs of stress and strain: the first file just meets that, the second has
    // one pair.
    winDir.write("curve.ss", "0 0\r\n100 0.002\r\n");
    winDir.write("one.ss", "0 0\r\n");
    openWith(2, {});
    go(w, 1, "File");
    w->fncShowEditor();
    host.expectOpen(tavo::FileDialogResult{}); // cancelled: nothing
    w->Command1_Click();
    EXPECT_EQ(w->Command1Caption(), "");
    host.expectOpen(std::vector<std::string>{bad});
    host.expectMessage("Can't read \"" + bad + "\": 1 pair of stress and strain; at least 2 are needed.");
    w->Command1_Click();
    // The refused file leaves the caption empty, so no unreadable name can be committed.
    EXPECT_EQ(w->Command1Caption(), "");
    host.expectOpen(std::vector<std::string>{good});
    // Space on the button opens the chooser too, as a click does.
    QTest::keyClick(w->Command1, Qt::Key_Space);
    EXPECT_EQ(w->Command1Caption(), good);
    const auto& asked = host.asked();
    // The newest request is the one from the accepted file.
    const tavo::FileDialogRequest& req = asked[asked.size() - 1].request;
    EXPECT_EQ(req.title, "Use a file");
    EXPECT_EQ(req.fileName, "*.ss");
    EXPECT_EQ(req.filter, "Input Files (*.ss)|*.ss|All Files (*.*)|*.*");
    w->commitEditor();
    EXPECT_EQ(cell(w, 1, "File"), good);
    EXPECT_EQ(cell(w, 1, "Type"), "File");
}

TEST_F(GridEditTest, CellChangesAfterLoadMarkTheProjectChanged)
{
    openWith(1, {});
    // Set after the grid is open, so filling it is not what clears the flag.
    gSaved = true;
    QTest::keyClick(w->gridView(), Qt::Key_Delete);
    EXPECT_FALSE(gSaved);
    gSaved = true;
    // A row added by code counts as a change too, not just a key press.
    w->MSFlexGrid1().AddItem("");
    EXPECT_FALSE(gSaved);
}

TEST_F(GridEditTest, LosingTheFocusCommitsExceptToAPopup)
{
    frame->show();
    frame->activateWindow();
    // Focus events need a window that the system really activates, which a machine without a
    // usable desktop may not allow.
    if (!QTest::qWaitForWindowActive(frame.get())) GTEST_SKIP() << "no active window here";
    openWith(1, {{"Height", "10"}});
    go(w, 1, "Width");
    w->fncShowEditor();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->Text1);
    w->Text1->setText("30");
    // A popup taking the focus leaves the editor open.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(w->Text1, &popup);
    EXPECT_EQ(openEditor(w), "Text1");
    // A real move of the focus for another reason, which must commit: 30 * 10 = 300.
    w->gridView()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(openEditor(w), "");
    EXPECT_EQ(cell(w, 1, "Width"), "30");
    EXPECT_EQ(cell(w, 1, "Area"), "300");
}

TEST_F(GridEditTest, AScrollAColumnResizeOrAWindowResizeCommitsTheEditor)
{
    // Qt holds back the resize event of a hidden window until it is shown, so the frame must be
    // visible for the last step.
    frame->show();
    openWith(1, {{"Height", "10"}});
    // Each step types a different width against the height of 10, so an area of 10, 20 or 30
    // proves that this very step committed.
    auto editWidth = [&](const char* text) {
        go(w, 1, "Width");
        w->fncShowEditor();
        w->Text1->setText(text);
    };
    editWidth("1");
    w->MSFlexGrid1_Scroll();
    EXPECT_EQ(cell(w, 1, "Area"), "10");
    editWidth("2");
    w->MSFlexGrid1().setColWidth(col(w, "Depth"), 1500);
    QApplication::processEvents();
    EXPECT_EQ(openEditor(w), "");
    EXPECT_EQ(cell(w, 1, "Area"), "20");
    editWidth("3");
    w->resize(w->width() + 40, w->height());
    // The resize commits within the call itself, with no further events processed.
    EXPECT_EQ(cell(w, 1, "Area"), "30");
}

// Each key that ends an edit or stays inside it, in every editor kind, on a filled and on an
// empty cell, pressed with the window active and the editor holding the focus: where the current
// cell is afterwards, and whether the editor is still open.
TEST_F(GridEditTest, KeysInTheEditorsMoveTheCurrentCellAsTheKeyTableSays)
{
    showActive();
    // The Bar grid has every kind of editor; each edit starts on row 2, away from the edges.
    struct Editor {
        // The name is for the failure text; the header picks the column, and filled is a text that
        // suits its editor.
        const char* kind;
        const char* header;
        const char* filled;
    } const editors[] = {
        {"text", "Area", "300"},     {"count", "Number", "2"}, {"list", "Type", "Elastic"},
        {"combo", "Diameter", "13"}, {"check", "Output", "+"}, {"file", "File", "/x/a.ss"},
    };
    // Where the current cell ends up, counted from the cell being edited.
    struct Move {
        int rows, cols;
        bool open; // the editor still open over its cell
    };
    // stay and here both keep the cell, but stay leaves the editor open while here has closed it.
    constexpr Move stay{0, 0, true}, here{0, 0, false}, down{1, 0, false}, up{-1, 0, false},
        left{0, -1, false}, right{0, 1, false};
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // Both arrays follow the order of editors[], so a new editor needs a new entry in each
        // row. The check box moves on every arrow even when filled, the list on none, and an empty
        // combo box moves sideways but keeps Up and Down. Shift+Tab goes right, the same as Tab.
        Move filled[6], empty[6]; // by editor: text, count, list, combo, check, file
    } const cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, {down, down, down, down, down, down}, {down, down, down, down, down, down}},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, {here, here, here, here, here, here}, {here, here, here, here, here, here}},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, {right, right, right, right, right, right}, {right, right, right, right, right, right}},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, {right, right, right, right, right, right}, {right, right, right, right, right, right}},
        {"Left", Qt::Key_Left, Qt::NoModifier, {stay, stay, stay, stay, left, stay}, {left, left, stay, left, left, left}},
        {"Right", Qt::Key_Right, Qt::NoModifier, {stay, stay, stay, stay, right, stay}, {right, right, stay, right, right, right}},
        {"Up", Qt::Key_Up, Qt::NoModifier, {stay, stay, stay, stay, up, stay}, {up, up, stay, stay, up, up}},
        {"Down", Qt::Key_Down, Qt::NoModifier, {stay, stay, stay, stay, down, stay}, {down, down, stay, stay, down, down}},
    };
    openWith(2, {});
    QWidget* grid = w->gridView();
    const tavo::FlexGrid& g = w->MSFlexGrid1();
    for (const Case& c : cases) {
        for (int e = 0; e < 6; ++e) {
            for (bool filled : {true, false}) {
                const Editor& ed = editors[e];
                SCOPED_TRACE(std::string(c.name) + " in the " + ed.kind + " editor on " +
                             (filled ? "a filled" : "an empty") + " cell");
                // Written anew on each pass, because the key before may have committed another
                // text, such as the first item of the list on an empty cell.
                setCell(w, 2, ed.header, filled ? ed.filled : "");
                go(w, 2, ed.header);
                grid->setFocus();
                // Without the focus on the grid, F2 would go elsewhere and every later check would
                // mislead, so the test stops here.
                ASSERT_EQ(QApplication::focusWidget(), grid);
                press(Qt::Key_F2);
                ASSERT_NE(openEditor(w), "");
                ASSERT_NE(QApplication::focusWidget(), grid);
                press(c.key, c.mods);
                const Move m = (filled ? c.filled : c.empty)[e];
                EXPECT_EQ(g.Row(), 2 + m.rows);
                EXPECT_EQ(g.Col(), col(w, ed.header) + m.cols);
                EXPECT_EQ(openEditor(w) != "", m.open);
                // A closed editor must hand the focus back to the grid, or the next typed key
                // would be lost.
                if (!m.open) {
                    EXPECT_EQ(QApplication::focusWidget(), grid);
                }
                // Closes the editor that the stay cases leave open, before the next pass fills and
                // opens a cell.
                w->commitEditor();
            }
        }
    }
}

TEST_F(GridEditTest, TypingAColumnDownWithEnterFillsThatColumn)
{
    showActive();
    openWith(1, {});
    go(w, 1, "Width");
    w->gridView()->setFocus();
    for (const char* number : {"111", "222", "333"}) {
        // The first digit reaches the grid and opens the editor, the others go into the editor.
        // Enter then writes the number and gives the focus back one row down, ready for the next.
        type(number);
        press(Qt::Key_Return);
    }
    EXPECT_EQ(cell(w, 1, "Width"), "111");
    EXPECT_EQ(cell(w, 2, "Width"), "222");
    EXPECT_EQ(cell(w, 3, "Width"), "333");
    // Enter goes down and not right, so the neighbouring column stays empty.
    EXPECT_EQ(cell(w, 2, "Height"), "");
    EXPECT_EQ(w->MSFlexGrid1().Row(), 4);
    EXPECT_EQ(w->MSFlexGrid1().Col(), col(w, "Width"));
}

// A project holding the most solids it can has grid rows past 32767: they take typing like any
// other, and only storing them meets the limit.
TEST_F(GridEditTest, RowsPast32767TakeAnEdit)
{
    model<Solid>(std::vector<Solid>(32767, defaultRecord<Solid>()));
    showActive();
    w = open(1);
    // The header row, the 32767 solids and ten empty rows. Solids fill rows 1 to 32767, so row
    // 32768 is the first empty one and its number no longer fits in 16 bits.
    ASSERT_EQ(w->MSFlexGrid1().Rows(), 1 + 32767 + 10);
    go(w, 32768, "Width");
    w->gridView()->setFocus();
    type("5");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(w, 32768, "Width"), "5");
    EXPECT_EQ(w->MSFlexGrid1().Row(), 32769);
    EXPECT_EQ(w->MSFlexGrid1().Col(), col(w, "Width"));
    host.expectMessage("Solid 32768: a project holds at most 32767 of a kind.", tavo::mb::OK,
                       tavo::TestHost::Match::Exact);
    // Closing stores the rows, and one solid too many stops it: the window stays open with the
    // current cell back on the row at fault.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(w->MSFlexGrid1().Row(), 32768);
    // The refused store leaves the model's count as it was.
    EXPECT_EQ(gSolidCount, 32767);
    EXPECT_TRUE(host.verify());
}
