// The in-cell editors of frmGrid: opening, committing, their keys and the grid's events.
#include "ui/grid/frmGrid.h"

#include "engine/modMain/model.h"
#include "engine/modSS/modSS.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/numtext.h"
#include "platform/core/path.h"
#include "platform/qt/flexgridview.h"
#include "platform/qt/qtext.h"
#include "platform/qt/twips.h"
#include "platform/qt/updown.h"
#include "services/modControl/modControl_qt.h"
#include "services/modFlexGrid/modFlexGrid_qt.h"
#include "ui/grid/grid_columns.h"
#include "ui/grid/grid_rows.h"
#include "ui/main/guard.h"
#include "ui/results/result_window.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QStyle>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// For circle areas as d * d * kPi / 4: a diameter of 10 gives about 78.54.
constexpr double kPi = 3.14159265358979;

std::string fromCode(int code) { return tavo::fromQString(QString(QChar(code))); }

// Does not check the offset; callers pass the result of offsetOf().
grid::Column columnAt(int kind, int offset)
{
    return grid::columnsOf(kind)[static_cast<std::size_t>(offset)];
}

} // namespace

// ---- public --------------------------------------------------------------------------------

bool frmGrid::isEditing() const
{
    // isHidden() rather than isVisible(), so an editor still counts as open while the window
    // itself is minimized or covered. UpDown1 needs no test because it is shown only together with
    // Text1.
    return !Text1->isHidden() || !Check1->isHidden() || !Command1->isHidden() ||
           !DropDownCombo1->isHidden() || !DropDownList1->isHidden();
}

// At most one editor is open, since fncShowEditor commits the previous one before it shows
// another; the first that is not hidden is therefore the one to commit.
bool frmGrid::commitEditor()
{
    if (!Text1->isHidden()) return Text1_LostFocus();
    if (!Check1->isHidden()) return Check1_LostFocus();
    if (!Command1->isHidden()) return Command1_LostFocus();
    if (!DropDownCombo1->isHidden()) return DropDownCombo1_LostFocus();
    if (!DropDownList1->isHidden()) return DropDownList1_LostFocus();
    return true;
}

bool frmGrid::canStore()
{
    // A refused commit does not end the check: the cell has its old text back, and that text is
    // what gets checked.
    commitEditor();
    return !grid::checkStore(grid_, kind());
}

bool frmGrid::checkRows()
{
    commitEditor();
    const auto fault = grid::checkStore(grid_, kind());
    if (!fault) return true;
    showMessage(fault->message);
    showCell(fault->row, fault->col);
    return false;
}

// Every cell of the block as the store would convert it; the first bad one refuses the whole.
bool frmGrid::pasteFits()
{
    // Walks the clipboard text in the form the paste uses: a tab ends a cell, a carriage return
    // ends a line. With the current cell at row 2, column 3, "a", tab, "b", return, "c" is checked
    // as a at (2,3), b at (2,4) and c at (3,3). Nothing is written here.
    const tavo::PasteText t = tavo::fncFlexGridPasteText(tavo::host().clipboardText());
    const int k = kind();
    const int n = static_cast<int>(grid::columnsOf(k).size());
    int line = 0, cellNo = 0;
    std::size_t start = 0;
    // Runs one step past the last character, so the final cell, which has no separator after it,
    // is checked too.
    for (std::size_t i = 0; i <= t.text.size(); ++i) {
        if (i < t.text.size() && t.text[i] != '\t' && t.text[i] != '\r') continue;
        const int r = grid_.Row() + line, c = grid_.Col() + cellNo;
        const int offset = c - grid_.FixedCols();
        // Parts of the block that fall below the last row, beyond the last column or on a fixed
        // column are skipped and refuse nothing.
        if (r < grid_.Rows() && offset >= 0 && offset < n) {
            const std::string fault = grid::cellFault(k, offset, t.text.substr(start, i - start));
            if (!fault.empty()) {
                showMessage("Can't paste: " + grid::faultMessage(k, grid_, r, c, fault));
                return false;
            }
        }
        if (i < t.text.size() && t.text[i] == '\r') {
            ++line;
            cellNo = 0;
        } else {
            ++cellNo;
        }
        start = i + 1;
    }
    return true;
}

// A pasted check mark is "+" or nothing.
void frmGrid::tidyPastedChecks()
{
    // Takes the grid's selection for the pasted block, so it has to run right after the paste,
    // before the selection changes.
    const tavo::CellBlock b = grid_.selection();
    const auto cols = grid::columnsOf(kind());
    // Starts at the first data column; a fixed column would give a negative index into the column
    // table.
    for (int c = std::max(b.col1, grid_.FixedCols()); c <= b.col2; ++c) {
        if (cols[static_cast<std::size_t>(c - grid_.FixedCols())].value != grid::Value::Check) continue;
        for (int r = b.row1; r <= b.row2; ++r)
            if (grid_.TextMatrix(r, c) != "+" && !grid_.TextMatrix(r, c).empty()) grid_.setTextMatrix(r, c, "");
    }
}

bool frmGrid::pasteChecked()
{
    // Closes the editor first, so that it cannot later write its old text over a pasted cell.
    commitEditor();
    // The order matters: the whole block is checked before the first cell is written, and check
    // marks are tidied only after a paste that succeeded.
    if (!pasteFits()) return false;
    if (!tavo::fncFlexGridPaste(*view_)) return false;
    tidyPastedChecks();
    return true;
}

// ---- opening -------------------------------------------------------------------------------

void frmGrid::placeOver(QWidget* editor)
{
    // Lays the editor over the edited cell. Qt does not let setGeometry go below a widget's
    // minimum width, so the editor may end up wider than the cell; the column is then widened to
    // match, converted to twips.
    const QRect cellBox = view_->cellRect(mEditRow, mEditCol);
    editor->setGeometry(cellBox.x(), cellBox.y(), cellBox.width(), cellBox.height());
    if (editor->width() > cellBox.width())
        grid_.setColWidth(mEditCol, static_cast<int>(std::lround(tavo::pixelsToTwips(editor->width()))));
}

void frmGrid::fncShowEditor()
{
    // Comes before the cell is read, because committing the previous editor can change this cell
    // too, for example through a derived value.
    commitEditor();
    // The cell is brought into view before its rectangle is measured; the editor is placed by that
    // rectangle and does not follow later scrolling.
    tavo::fncFlexGridShowCell(*view_);
    view_->flushRows();
    // Commits write to this remembered cell and not to the current one, which may already be
    // another by the time the focus leaves the editor.
    mEditRow = grid_.Row();
    mEditCol = grid_.Col();
    mEditText = grid_.Text();
    // Escape leaves this flag set, so each opening has to clear it; otherwise the next commit
    // would throw away what was typed.
    escaping_ = false;
    const int k = kind();
    const grid::Column col = columnAt(k, offsetOf(mEditCol));
    const bool open = grid::opensEditor(grid_, k, mEditRow, mEditCol);
    opening_ = true;
    // Clears opening_ on the way out, also when an error is thrown. While it is set,
    // colLayoutChanged ignores column changes, so widening a column for an editor does not commit
    // that same editor.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{opening_};
    if (open) {
        auto fill = [&](QComboBox* box) {
            box->clear();
            int widest = 0;
            for (const char* item : grid::listItems(col.list)) {
                box->addItem(QString::fromUtf8(item));
                widest = std::max(widest, box->fontMetrics().horizontalAdvance(QString::fromUtf8(item)));
            }
            // The list drops down wide enough for its items, however narrow the column.
            box->view()->setMinimumWidth(widest + 2 * box->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        };
        switch (col.editor) {
        case grid::Editor::None: break;
        case grid::Editor::Check:
            placeOver(Check1);
            Check1->setChecked(mEditText == "+");
            Check1->show();
            Check1->setFocus();
            break;
        case grid::Editor::Text:
            placeOver(Text1);
            Text1->setText(tavo::toQString(mEditText));
            Text1->show();
            Text1->setFocus();
            tavo::fncControlSelectAll(*Text1);
            break;
        case grid::Editor::File:
            placeOver(Command1);
            setCommand1Caption(mEditText);
            Command1->show();
            Command1->setFocus();
            break;
        case grid::Editor::List:
            fill(DropDownList1);
            // A text that matches no item opens on the first one, and leaving the editor without
            // Escape then stores that item.
            if (tavo::fncControlComboSelect(*DropDownList1, mEditText) == -1) DropDownList1->setCurrentIndex(0);
            placeOver(DropDownList1);
            DropDownList1->show();
            DropDownList1->setFocus();
            break;
        case grid::Editor::Combo:
            fill(DropDownCombo1);
            // No item is selected, because the cell may hold a text the list lacks. The text must
            // be set after the index: changing the index replaces the edit text.
            DropDownCombo1->setCurrentIndex(-1);
            DropDownCombo1->setEditText(tavo::toQString(mEditText));
            placeOver(DropDownCombo1);
            DropDownCombo1->show();
            DropDownCombo1->setFocus();
            tavo::fncControlSelectAll(*DropDownCombo1);
            break;
        case grid::Editor::Count: {
            const QRect cellBox = view_->cellRect(mEditRow, mEditCol);
            const int upDown = UpDown1->width();
            int cellWidth = cellBox.width();
            // The text box and the arrows share the cell, and at least one pixel must remain for
            // the text. A narrower column is set to 800 twips and measured again. A cell 70 pixels
            // wide with arrows of 16 gets a text box of 54 and the arrows at its right.
            if (cellWidth - upDown < 1) {
                grid_.setColWidth(mEditCol, 800);
                cellWidth = view_->cellRect(mEditRow, mEditCol).width();
            }
            Text1->setGeometry(cellBox.x(), cellBox.y(), cellWidth - upDown, cellBox.height());
            Text1->show();
            UpDown1->setGeometry(cellBox.x() + Text1->width(), cellBox.y(), upDown, cellBox.height());
            UpDown1->show();
            // The limits have to be set before the value. They also outlive the opening:
            // textRules() reads them from UpDown1 when the text is committed.
            UpDown1->setMin(col.min);
            UpDown1->setMax(col.max);
            UpDown1->setIncrement(col.increment);
            // An empty cell stays at this minimum, since the block below runs only for a cell with
            // text.
            UpDown1->setValue(UpDown1->Min());
            // A whole number within the range shows as the value; any other text stays as it is.
            if (!mEditText.empty()) {
                const auto v = tavo::parseNumber(mEditText);
                // With limits 1 and 99, "12" becomes the value, while "12.5" and "150" stay as
                // text for the commit to judge. The range is tested before the conversion to int,
                // so a huge number is not converted.
                if (v && *v == std::floor(*v) && *v >= col.min && *v <= col.max)
                    UpDown1->setValue(static_cast<int>(*v));
                else
                    Text1->setText(tavo::toQString(mEditText));
            }
            Text1->setFocus();
            tavo::fncControlSelectAll(*Text1);
            break;
        }
        }
    }
    gSaved = false;
}

// ---- commits -------------------------------------------------------------------------------

std::string frmGrid::cell(const char* header) const
{
    // Goes by heading and by the edited row, so the rules hold whatever the column order and
    // wherever the current cell is.
    return grid_.TextMatrix(mEditRow, grid_.FixedCols() + grid::columnOffset(kind(), header));
}

std::optional<double> frmGrid::number(const char* header) const { return tavo::parseNumber(cell(header)); }

void frmGrid::setCell(const char* header, const std::string& text)
{
    grid_.setTextMatrix(mEditRow, grid_.FixedCols() + grid::columnOffset(kind(), header), text);
}

void frmGrid::derive(const char* header, double value)
{
    // A division by zero gives infinity or NaN; the target then keeps the text it had.
    if (std::isfinite(value)) setCell(header, tavo::formatGeneral(value));
}

// Always returns false, so a rule can refuse with "return restore(...)". It runs inside a commit,
// where committing_ is still set, so the focus moving to the message box starts no second commit.
bool frmGrid::restore(const std::string& message)
{
    showMessage(message);
    grid_.setTextMatrix(mEditRow, mEditCol, mEditText);
    return false;
}

namespace {

// The editor's commit runs once; the focus goes back to the grid at its end, whatever happens.
// The grid takes the focus before the editor hides: a focused widget that hides hands the
// focus on as a Tab would, and the grid's Tab moves the current cell.
struct Commit {
    bool& flag;
    tavo::FlexGridView* view;
    explicit Commit(bool& f, tavo::FlexGridView* v) : flag(f), view(v)
    {
        flag = true;
        view->setFocus();
    }
    ~Commit()
    {
        // By now the commit has hidden its editor, so a further loss of focus would find it hidden
        // and return at once.
        flag = false;
        view->setFocus();
    }
};

} // namespace

bool frmGrid::Text1_LostFocus()
{
    if (Text1->isHidden()) return true;
    Commit guard(committing_, view_);
    Text1->hide();
    UpDown1->hide();
    // The hidden editor still holds its text. After Escape the text of the opening is used
    // instead, which makes the commit a plain write back.
    const std::string text = escaping_ ? mEditText : tavo::fromQString(Text1->text());
    // Leaving a cell as it was runs no checks and recomputes nothing, so derived columns changed
    // by hand survive.
    if (text == mEditText) { // no change: no rule
        grid_.setTextMatrix(mEditRow, mEditCol, text);
        return true;
    }
    // Only numeric columns insist on a number, and an empty text passes, so a cell can be cleared.
    const grid::Column col = columnAt(kind(), offsetOf(mEditCol));
    if (col.value != grid::Value::Text && !text.empty() && !tavo::parseNumber(text))
        return restore("\"" + text + "\" is not a number.");
    // Written before the rules run, because they read their operands from the grid, this cell
    // included. A rule that refuses puts the old text back.
    grid_.setTextMatrix(mEditRow, mEditCol, text);
    return textRules(col.header);
}

// Checks and derived columns of a committed text; a missing operand ends them silently.
bool frmGrid::textRules(const std::string& h)
{
    const int k = kind();
    // Empty when the text is not a number. The helpers below dereference it, so they may be used
    // only after the test that follows them.
    const auto v = tavo::parseNumber(grid_.TextMatrix(mEditRow, mEditCol));
    // Uses the limits the arrows got at opening: with 1 and 99, a committed 120 is refused with
    // "Should be 1 to 99."
    auto range = [&](const char* prefix) {
        const std::string bounds = std::to_string(UpDown1->Min()) + " to " + std::to_string(UpDown1->Max()) + ".";
        if (*v < UpDown1->Min() || *v > UpDown1->Max()) return restore(prefix + bounds);
        return true;
    };
    // Only warns; the value stays in the cell and the commit succeeds.
    auto warnAbove = [&](double limit) {
        if (*v > limit) showMessage("Too large a value, isn't it ?");
        return true;
    };
    // Writes top divided by bottom when both are numbers: a stress of 400 over a modulus of 200000
    // gives a strain of 0.002.
    auto ratio = [&](const char* target, const char* top, const char* bottom) {
        const auto a = number(top), b = number(bottom);
        if (a && b) derive(target, *a / *b);
        return true;
    };
    // Depth of kind 3 goes on without a number, because its rule copies the text as it is, an
    // empty one included, and does not use the value.
    if (!v && !(k == 3 && h == "Depth")) return true;
    switch (k) {
    case 0: {
        const auto span = number("Span"), flexural = number("Flexural Span");
        if (h == "Span" || h == "Flexural Span") {
            if (!span || !flexural) return true;
            // Equal lengths are refused as well, since the shear span would be zero. The next test
            // keeps the same limit from the other side but allows a flexural span of 0.
            if (h == "Span" && !(*span > *flexural)) return restore("Span should be more than flexural span.");
            if (h == "Flexural Span" && !(*flexural >= 0 && *flexural < *span))
                return restore("Flexural span should be 0 to less than span.");
            // Half of what the flexural span leaves: a span of 6000 with 1000 flexural gives 2500
            // on each side.
            derive("Shear Span", (*span - *flexural) / 2);
            // The flexural span plays no part in the fiber length below, so only a new span or
            // fiber number goes on to it.
            if (h == "Flexural Span") return true;
        } else if (h == "Half Span Fiber Number") {
            if (!range("Half span fiber number should be ")) return false;
        }
        const auto n = number("Half Span Fiber Number");
        // A span of 6000 with 10 fibers per half gives 3000 / 10 = 300. A fiber number of 0 would
        // give infinity, which derive() drops.
        if (span && n) derive("Half Span Fiber Length", (*span / 2) / *n);
        return true;
    }
    case 1:
        if (h == "Number") return range("Should be ");
        if (h == "Width" || h == "Height") {
            const auto w = number("Width"), ht = number("Height");
            if (w && ht) derive("Area", h == "Width" ? *w * *ht : *ht * *w);
            return true;
        }
        // A positive stress is questioned but kept, and the strain below is still derived from it:
        // -20 over 25000 gives -0.0008.
        if (h == "Flexural Stress" && *v > 0) showMessage("Generally negative.");
        if (h == "Elastic Modulus" || h == "Flexural Stress")
            return ratio("Flexural Strain", "Flexural Stress", "Elastic Modulus");
        // Exactly 0.1 passes without a message; 0.12 brings the question and stays.
        if (h == "Ultimate Strain" || h == "Volumetric Ratio") return warnAbove(0.1);
        return true;
    case 2:
    case 3:
        if (h == "Number") return range("Should be ");
        if (h == "Elastic Modulus" || h == "Yield Stress") return ratio("Yield Strain", "Yield Stress", "Elastic Modulus");
        if (h == "Ultimate Strain") return warnAbove(0.5);
        // Each changed depth overwrites the sheath depth, even one entered separately before.
        if (k == 3 && h == "Depth") setCell("Sheath Depth", cell("Depth"));
        // A sheath diameter of 50 gives an area of about 1963.5.
        if (k == 3 && h == "Sheath Diameter") derive("Sheath Area", *v * *v * kPi / 4);
        return true;
    case 4:
        if (h == "Number") return range("Number should be ");
        return true;
    }
    return true;
}

bool frmGrid::Check1_LostFocus()
{
    if (Check1->isHidden()) return true;
    Commit guard(committing_, view_);
    Check1->hide();
    const std::string text = escaping_ ? mEditText : tavo::fncControlCheckText(*Check1, Check1->isChecked() ? 1 : 0);
    // Only a newly set mark clears the column; removing a mark leaves the other rows alone.
    if (text != mEditText && kind() == 0 && text == "+") {
        // One beam is used: checking one clears the others.
        const int last = grid_.Rows() - 1;
        // This clears the edited row too, so the new mark must be written after the loop.
        for (int r = grid_.FixedRows(); r <= last; ++r) grid_.setTextMatrix(r, mEditCol, "");
    }
    grid_.setTextMatrix(mEditRow, mEditCol, text);
    return true;
}

bool frmGrid::Command1_LostFocus()
{
    if (Command1->isHidden()) return true;
    Commit guard(committing_, view_);
    Command1->hide();
    const std::string text = escaping_ ? mEditText : caption1_;
    grid_.setTextMatrix(mEditRow, mEditCol, text);
    // Keeps "Type" in step with the file name: a name sets "File", an emptied cell clears it.
    // After Escape the texts are equal and the type stays.
    if (text != mEditText) setCell("Type", text.empty() ? "" : "File");
    return true;
}

bool frmGrid::DropDownCombo1_LostFocus()
{
    if (DropDownCombo1->isHidden()) return true;
    Commit guard(committing_, view_);
    DropDownCombo1->hide();
    const std::string text = escaping_ ? mEditText : tavo::fromQString(DropDownCombo1->currentText());
    grid_.setTextMatrix(mEditRow, mEditCol, text);
    if (text == mEditText) return true;
    double area = 0;
    // The size table goes first. A text it lacks is taken as a diameter when it is a number, so 16
    // gives 16 * 16 * kPi / 4, about 201.06; any other text leaves the old area in place.
    if (grid::sizeArea(kind(), text, area)) {
        setCell("Area", tavo::formatGeneral(area));
    } else if (const auto d = tavo::parseNumber(text)) {
        derive("Area", *d * *d * kPi / 4);
    }
    return true;
}

bool frmGrid::DropDownList1_LostFocus()
{
    if (DropDownList1->isHidden()) return true;
    Commit guard(committing_, view_);
    DropDownList1->hide();
    // With no item selected the cell is stored empty.
    const std::string text = escaping_ ? mEditText
                             : DropDownList1->currentIndex() < 0 ? std::string()
                                                                 : tavo::fromQString(DropDownList1->currentText());
    grid_.setTextMatrix(mEditRow, mEditCol, text);
    if (text == mEditText) return true;
    // Pre-tensioning sets the sheath area to 0; choosing another entry later does not bring the
    // former area back.
    if (kind() == 3 && std::string(headerAt(mEditCol)) == "Prestressing" && text == "Pre-tensioning")
        setCell("Sheath Area", "0");
    return true;
}

// ---- editor keys ---------------------------------------------------------------------------

void frmGrid::moveCell(int key)
{
    tavo::FlexGrid& g = grid_;
    switch (key) {
    case tavo::vbKey::Down:
        if (g.Row() < g.Rows() - 1) g.setRow(g.Row() + 1);
        break;
    case tavo::vbKey::Up:
        if (g.Row() > g.FixedRows()) g.setRow(g.Row() - 1);
        break;
    case tavo::vbKey::Right:
        if (g.Col() < g.Cols() - 1) g.setCol(g.Col() + 1);
        break;
    case tavo::vbKey::Left:
        if (g.Col() > g.FixedCols()) g.setCol(g.Col() - 1);
        break;
    }
}

void frmGrid::commitAndMove(bool (frmGrid::*commit)(), int key)
{
    (this->*commit)();
    // Moves whether or not the commit was accepted; after a refusal the cell left behind holds its
    // old text.
    moveCell(key);
}

// Return commits the editor and moves down, Escape leaves it without storing; true when the key
// was one of them (and, with `swallow`, cleared).
bool frmGrid::endEditKey(int& KeyAscii, bool (frmGrid::*commit)(), bool swallow)
{
    if (KeyAscii != tavo::vbKey::Return && KeyAscii != tavo::vbKey::Escape) return false;
    // Read before the key may be cleared on the next line.
    const bool commits = KeyAscii == tavo::vbKey::Return;
    if (swallow) KeyAscii = 0;
    if (commits) {
        commitAndMove(commit, tavo::vbKey::Down);
    } else {
        // The commit still runs, to hide the editor and return the focus, but writes back the text
        // of the opening.
        escaping_ = true;
        (this->*commit)();
    }
    return true;
}

namespace {
// Relies on the four arrow codes being consecutive, with Left the lowest and Down the highest.
bool isArrow(int key) { return key >= tavo::vbKey::Left && key <= tavo::vbKey::Down; }
} // namespace

void frmGrid::Text1_KeyDown(int& KeyCode, int)
{
    if (!isArrow(KeyCode)) return;
    // What counts is the text at opening, not what has been typed since. In a cell opened empty
    // the arrows commit and move on; otherwise Left and Right stay with the caret, and Up and Down
    // jump to the start and end of the text.
    if (mEditText.empty()) {
        const int key = KeyCode;
        // A code of 0 tells editorKey() that the key is used up; the copy above still steers the
        // move.
        KeyCode = 0;
        commitAndMove(&frmGrid::Text1_LostFocus, key);
    } else if (KeyCode == tavo::vbKey::Up) {
        Text1->setCursorPosition(0);
        KeyCode = 0;
    } else if (KeyCode == tavo::vbKey::Down) {
        Text1->setCursorPosition(static_cast<int>(Text1->text().size()));
        KeyCode = 0;
    }
}

void frmGrid::Text1_KeyPress(int& KeyAscii)
{
    if (endEditKey(KeyAscii, &frmGrid::Text1_LostFocus, true)) return;
    const grid::Column col = columnAt(kind(), offsetOf(mEditCol));
    // A column edited as text must name its key filter; one without is an error in the column
    // table.
    if (!col.filter) tavo::raiseError51(std::string("text editor column ") + col.header);
    int16_t code = static_cast<int16_t>(KeyAscii);
    // The filter's answer replaces the key, and 0 keeps the character out of the text box.
    KeyAscii = tavo::fncControlKeyFilter(code, col.filter);
}

void frmGrid::Check1_KeyDown(int& KeyCode, int)
{
    if (!isArrow(KeyCode)) return;
    // A check box has no caret to move, so the arrows leave it whatever the cell held.
    const int key = KeyCode;
    KeyCode = 0;
    commitAndMove(&frmGrid::Check1_LostFocus, key);
}

void frmGrid::Check1_KeyPress(int& KeyAscii)
{
    endEditKey(KeyAscii, &frmGrid::Check1_LostFocus, true);
}

void frmGrid::Command1_KeyDown(int& KeyCode, int)
{
    if (!isArrow(KeyCode)) return;
    // A button passes arrows on as focus moves; here they only leave a file cell opened empty.
    const int key = KeyCode;
    KeyCode = 0;
    // In a cell opened with a name the arrow is swallowed and nothing moves.
    if (mEditText.empty()) commitAndMove(&frmGrid::Command1_LostFocus, key);
}

// Lets the button be edited like a text box: Backspace takes off the last character, Space opens
// the file chooser, higher codes are appended to the caption, and other control codes do nothing.
// A space therefore cannot be typed into a name, only chosen with a file.
void frmGrid::Command1_KeyPress(int& KeyAscii)
{
    // The work goes on with this copy, as the caller's key is cleared for every case; endEditKey()
    // has then nothing left to swallow.
    int code = KeyAscii;
    KeyAscii = 0; // the button never sees a character itself
    if (endEditKey(code, &frmGrid::Command1_LostFocus, false)) return;
    if (code == tavo::vbKey::Back) {
        if (caption1_.empty()) {
            tavo::host().beep();
        } else {
            // Shortened as a QString, because cutting the last byte of the stored string could
            // split a character of several bytes.
            QString caption = tavo::toQString(caption1_);
            caption.chop(1);
            setCommand1Caption(tavo::fromQString(caption));
        }
    } else if (code == tavo::vbKey::Space) {
        Command1_Click();
    } else if (code > tavo::vbKey::Space) {
        setCommand1Caption(caption1_ + fromCode(code));
    }
}

void frmGrid::DropDownCombo1_KeyDown(int& KeyCode, int)
{
    // Up and Down are not taken here, so they still walk the combo's list. Left and Right leave
    // the editor only when the cell was opened empty.
    if ((KeyCode != tavo::vbKey::Left && KeyCode != tavo::vbKey::Right) || !mEditText.empty()) return;
    const int key = KeyCode;
    KeyCode = 0;
    commitAndMove(&frmGrid::DropDownCombo1_LostFocus, key);
}

void frmGrid::DropDownCombo1_KeyPress(int& KeyAscii)
{
    if (endEditKey(KeyAscii, &frmGrid::DropDownCombo1_LostFocus, false)) return;
    const int k = kind();
    // The filters below fit only the "Diameter" column of kinds 2 and 3; a combo editor in another
    // column needs its own case here first.
    if ((k != 2 && k != 3) || std::string(headerAt(mEditCol)) != "Diameter")
        tavo::raiseError51(std::string("size filter column ") + headerAt(mEditCol));
    int16_t code = static_cast<int16_t>(KeyAscii);
    KeyAscii = tavo::fncControlKeyFilter(code, k == 2 ? std::string("D.0123456789\b") : std::string("Double"));
}

void frmGrid::DropDownList1_KeyPress(int& KeyAscii)
{
    // Other keys are left unchanged, so the list's own search by typed letters still works.
    endEditKey(KeyAscii, &frmGrid::DropDownList1_LostFocus, false);
}

void frmGrid::Command1_Click()
{
    const int k = kind();
    // The chooser belongs to the "File" column of kinds 1 to 3; a call from another cell raises
    // error 51.
    if (k < 1 || k > 3 || mEditCol != grid_.FixedCols() + grid::columnOffset(k, "File"))
        tavo::raiseError51("file chooser in column " + std::to_string(mEditCol));
    tavo::FileDialogRequest req;
    req.defaultExt = "ss";
    // Starts from the name the cell had at opening, or from the pattern "*.ss" when it was empty.
    req.fileName = mEditText.empty() ? "*." + req.defaultExt : mEditText;
    req.title = "Use a file";
    req.filter = "Input Files (*." + req.defaultExt + ")|*." + req.defaultExt + "|All Files (*.*)|*.*";
    req.filterIndex = 1;
    const tavo::FileDialogResult chosen = tavo::host().openFileDialog(req);
    // Returns the focus to the button after the dialog, also after Cancel, so the editor stays
    // open for its normal commit.
    Command1->setFocus();
    if (chosen.cancelled || chosen.files.empty()) return;
    const std::string& path = chosen.files.front();
    // Checked before the caption changes, so an unreadable file leaves the previous name in the
    // editor.
    const SSFileCheck check = fncSSCheckFile(path, fncMainProjectFolder());
    if (!check.ok()) {
        showMessage("Can't read \"" + path + "\": " + check.reason + ".");
        return;
    }
    // Sets only the caption; the cell and its "Type" follow when the editor commits, and Escape
    // can still drop the choice.
    setCommand1Caption(path);
}

// ---- grid events ---------------------------------------------------------------------------

void frmGrid::MSFlexGrid1_DblClick()
{
    // A true result means the double click has been dealt with as a column width, and no editor
    // opens.
    if (tavo::fncFlexGridAutoColWidth(*view_)) return;
    fncShowEditor();
}

void frmGrid::MSFlexGrid1_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == tavo::vbKey::F2) {
        KeyCode = 0;
        fncShowEditor();
        return;
    }
    // The two keys that paste: Shift+Insert, and Return while a copy is pending. Their block is
    // checked first, and a bad cell ends the key here, before anything is written.
    const bool pastes = (KeyCode == tavo::vbKey::Insert && Shift == tavo::vbShift::Shift) ||
                        (KeyCode == tavo::vbKey::Return && tavo::gFlexGridCopyPending);
    if (pastes && !pasteFits()) return;
    // Taken before the call, which may clear the flag; the test after it compares both states.
    const bool pending = tavo::gFlexGridCopyPending;
    tavo::fncFlexGridKeyDown(*view_, static_cast<int16_t>(KeyCode), static_cast<int16_t>(Shift));
    // A paste that worked clears the pending copy, unless it was a Shift+Insert without one.
    if (pastes && (!tavo::gFlexGridCopyPending || !pending)) tidyPastedChecks();
}

void frmGrid::typeInto(QWidget* editor, int ascii)
{
    if (editor == Text1) {
        // The character passes the same filter as a key typed in the open editor. A refused one
        // comes back as 0, and the editor then starts empty.
        Text1_KeyPress(ascii);
        Text1->setText(ascii ? QString(QChar(ascii)) : QString());
        // Placed at the end, since the next typed character has to follow this one and not replace
        // it.
        Text1->setCursorPosition(static_cast<int>(Text1->text().size()));
    } else if (editor == DropDownCombo1) {
        DropDownCombo1_KeyPress(ascii);
        DropDownCombo1->setEditText(ascii ? QString(QChar(ascii)) : QString());
        DropDownCombo1->lineEdit()->setCursorPosition(static_cast<int>(DropDownCombo1->currentText().size()));
    } else {
        // The character replaces the whole caption, just as it replaces the selected text in the
        // other two editors.
        setCommand1Caption(fromCode(ascii));
    }
}

void frmGrid::MSFlexGrid1_KeyPress(int& KeyAscii)
{
    // Control codes such as Return and Escape open no editor.
    if (KeyAscii < tavo::vbKey::Space) return;
    fncShowEditor();
    // The character goes in at once, before any other queued key, so fast typing keeps order.
    switch (columnAt(kind(), offsetOf(mEditCol)).route) {
    case grid::Route::Text: typeInto(Text1, KeyAscii); break;
    case grid::Route::Combo: typeInto(DropDownCombo1, KeyAscii); break;
    case grid::Route::File: typeInto(Command1, KeyAscii); break;
    // The character is discarded; the user continues with whatever fncShowEditor opened.
    case grid::Route::Dropped: break;
    }
}

void frmGrid::MSFlexGrid1_MouseDown(int Button, int, float, float)
{
    if (Button == tavo::vbButton::Right) results::popupEditMenu(main_, this);
}

void frmGrid::MSFlexGrid1_Scroll()
{
    // The editor keeps its place while the cells move under it, so it is committed rather than
    // left over another cell.
    commitEditor();
    view_->setFocus();
}

// ---- Qt events of the editors ----------------------------------------------------------------

bool (frmGrid::*frmGrid::commitOf(QObject* editor))()
{
    if (!editor || !DropDownCombo1) return nullptr; // the window's own filter runs before the editors exist
    if (editor == Text1) return &frmGrid::Text1_LostFocus;
    if (editor == Check1) return &frmGrid::Check1_LostFocus;
    if (editor == Command1) return &frmGrid::Command1_LostFocus;
    if (editor == DropDownCombo1 || editor == DropDownCombo1->lineEdit()) return &frmGrid::DropDownCombo1_LostFocus;
    if (editor == DropDownList1) return &frmGrid::DropDownList1_LostFocus;
    // UpDown1 ends here although it has the filter installed: it takes no focus, and Text1 handles
    // the keys for both.
    return nullptr;
}

// Splits one Qt key press into a key-down step with a key code and a key-press step with a
// character. True means the key is used up and the editor must not see it.
bool frmGrid::editorKey(QWidget* editor, QKeyEvent* e)
{
    // From here on only the combo counts; the inner line edit would match none of the handlers
    // below.
    if (editor == DropDownCombo1->lineEdit()) editor = DropDownCombo1;
    const int shift = tavo::vbShiftState(e->modifiers());
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        // Tab commits, then moves as it does on the grid.
        if (auto commit = commitOf(editor)) (this->*commit)();
        tavo::fncFlexGridKeyDown(*view_, tavo::vbKey::Tab, static_cast<int16_t>(shift));
        return true;
    }
    int code = tavo::vbKeyCode(e->key());
    if (code) {
        if (editor == Text1) Text1_KeyDown(code, shift);
        else if (editor == Check1) Check1_KeyDown(code, shift);
        else if (editor == Command1) Command1_KeyDown(code, shift);
        else if (editor == DropDownCombo1) DropDownCombo1_KeyDown(code, shift);
        // Ends here when the handler cleared the code or its commit hid the editor; a character
        // step would otherwise reach an editor already closed.
        if (!code || editor->isHidden()) return true;
    }
    // Keeps shortcuts such as Ctrl+C away from the character filters.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false; // the editor's own
    int ascii = tavo::vbKeyAscii(*e);
    if (!ascii) return false;
    if (editor == Text1) Text1_KeyPress(ascii);
    else if (editor == Check1) Check1_KeyPress(ascii);
    else if (editor == Command1) Command1_KeyPress(ascii);
    else if (editor == DropDownCombo1) DropDownCombo1_KeyPress(ascii);
    else if (editor == DropDownList1) DropDownList1_KeyPress(ascii);
    // A refused character is 0. Return and Escape may come back uncleared from the combo and the
    // list, but they have hidden the editor, so they are held back too.
    return !ascii || editor->isHidden();
}

bool frmGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    // Widgets that are no editors go straight to the base class; past this line commitOf(watched)
    // is known not to be null.
    if (!editor || !commitOf(watched)) return QMdiSubWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        bool handled = false;
        runGuarded("editor KeyPress", [&] { handled = editorKey(editor, static_cast<QKeyEvent*>(event)); });
        return handled;
    }
    if (event->type() == QEvent::KeyRelease && editor == Command1 &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
        return true; // Space was taken on its press
    // While a commit runs it moves the focus itself, and that loss must not start another one.
    if (event->type() == QEvent::FocusOut && !committing_) {
        // A popup (the list, a menu), a modal dialog (the file chooser) or another program
        // taking the focus leaves the editor open.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            QWidget* now = QApplication::focusWidget();
            // Focus passing between the combo and its own line edit stays inside the same editor
            // and commits nothing.
            const bool inside = now && (now == DropDownCombo1->lineEdit() || now == DropDownCombo1) &&
                                (editor == DropDownCombo1 || editor == DropDownCombo1->lineEdit());
            if (!inside)
                runGuarded("editor LostFocus", [&] { (this->*commitOf(watched))(); });
        }
    }
    // The editor still gets its own focus event after the commit, so its caret and drawing are
    // updated as usual.
    return QMdiSubWindow::eventFilter(watched, event);
}
