// The options dialog's input fields: key filters, leave checks, the linked controls, the All and
// Nothing buttons and the sound rows; and which key each control loads and stores.
#include "ui/dialogs/frmOption_fields.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "platform/qt/qtext.h"
#include "platform/qt/updown.h"
#include "services/modControl/modControl.h"
#include "services/modControl/modControl_qt.h"
#include "services/modUtil/modUtil.h"
#include "tavo_version.h"
#include "ui/main/guard.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <limits>

using tavo::fromQString;
using tavo::toQString;

namespace {

constexpr const char* kTitle = TAVO_APP_TITLE;
constexpr double kMaxSteps = 3000;

// The key of number n (1..43) of the dialog's table: the table of option keys is in that order.
Option keyNumber(int n) { return static_cast<Option>(n - 1); }
// The checks pin the first and last field numbers and the end of the table. Two keys swapped in
// between would still compile and tie controls to each other's keys, so a change in the order of
// Option must be matched in buildFields.
static_assert(static_cast<int>(Option::CurvatureSmallRangeFrom) == 2 - 1);
static_assert(static_cast<int>(Option::MessagesPauseWatchSound) == 42 - 1);
static_assert(static_cast<int>(Option::WindowArrange) == kOptionDialogCount - 1);

bool isChecked(const QCheckBox* c) { return c->isChecked(); }

} // namespace

// ---------------------------------------------------------------------------------------------
// The fields

void frmOption::buildFields()
{
    // The calls below hand out 2 to 42 without a gap: Text01 gets 2 to 4, Text02 5 to 7, Text03 8
    // to 10, Check11 11 to 17, Check12 18, Check13 19 to 23, Text21 to Text23 24 to 32, Check41 33
    // to 37 and Text41 38 to 42. Moving a call or resizing an array shifts every later control to
    // another key.
    int n = 2;
    auto boxes = [&](auto& array, int tab) {
        // The control pointers are copied into the fields, so the controls must have been created
        // before this runs.
        for (QLineEdit* b : array)
            fields_.push_back({n, keyNumber(n), tab, b, nullptr}), ++n;
    };
    auto checks = [&](auto& array, int tab) {
        for (QCheckBox* c : array)
            fields_.push_back({n, keyNumber(n), tab, nullptr, c}), ++n;
    };
    boxes(Text01, 1);
    boxes(Text02, 1);
    boxes(Text03, 1);
    checks(Check11, 2);
    // A lone check box goes into an array of one so that it takes its number from the same
    // counter.
    std::array<QCheckBox*, 1> file{Check12};
    checks(file, 2);
    checks(Check13, 2);
    boxes(Text21, 3);
    boxes(Text22, 3);
    boxes(Text23, 3);
    checks(Check41, 5);
    boxes(Text41, 5);
}

void frmOption::loadFields(int first, int last)
{
    for (const Field& f : fields_)
        if (f.number >= first && f.number <= last)
            loadField(f);
}

bool frmOption::storeFields(int first, int last) const
{
    bool written = true;
    // storeField stands left of the &&, so a failed write does not keep the later fields from
    // being written; the result only remembers that one failed.
    for (const Field& f : fields_)
        if (f.number >= first && f.number <= last)
            written = storeField(f) && written;
    return written;
}

void frmOption::loadField(const Field& f)
{
    // A field has either a box or a check box and the other pointer is null; loading, storing and
    // defaults all branch on that.
    if (f.check) {
        f.check->setChecked(fncOptionFlag(f.id));
        return;
    }
    // Numbers are read as numbers and formatted again, so a numeric box shows the value and not
    // necessarily the characters that were stored.
    switch (fncOptionKey(f.id).type) {
    case OptionType::Double: f.box->setText(toQString(tavo::formatGeneral(fncOptionDouble(f.id)))); break;
    case OptionType::Int: f.box->setText(QString::number(fncOptionInt(f.id))); break;
    default: f.box->setText(toQString(fncOptionText(f.id))); break;
    }
}

bool frmOption::storeField(const Field& f) const
{
    // The box's text is passed on as it stands; keeping non-numbers out is the work of the leave
    // checks, not of this step.
    return f.check ? fncOptionWriteFlag(f.id, isChecked(f.check)) : fncOptionWrite(f.id, fromQString(f.box->text()));
}

void frmOption::setDefault(const Field& f)
{
    // Only the control changes here; the stored value stays until storeField runs for the same
    // field.
    if (f.check)
        f.check->setChecked(fncOptionDefaultText(f.id) == "1");
    else
        f.box->setText(toQString(fncOptionDefaultText(f.id)));
}

// ---------------------------------------------------------------------------------------------
// Focus and keys

void frmOption::Box_GotFocus(QLineEdit* box) { tavo::fncControlSelectAll(*box); }

void frmOption::Box_KeyPress(QLineEdit* box, int16_t& KeyAscii)
{
    // The family is the number in the array's name, so 3 means Text03 and 21 means Text21, the
    // same mapping as in runLeaveCheck. A new family of boxes needs a case in both places.
    switch (box->property("family").toInt()) {
    case 1:
    case 2: tavo::fncControlKeyFilter(KeyAscii, "Double"); break;
    case 3: tavo::fncControlKeyFilter(KeyAscii, "Integer"); break;
    // A strain range starts below zero (compression): the minus must be typeable.
    case 21:
    case 22:
    case 23:
    case 31:
    case 32: tavo::fncControlKeyFilter(KeyAscii, "-Double"); break;
    case 33: tavo::fncControlKeyFilter(KeyAscii, ""); break;
    default: break; // the wave-file boxes take any text
    }
}

bool frmOption::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || !box->property("family").isValid())
        return CancelDialog::eventFilter(watched, event);
    const int family = box->property("family").toInt();
    const int index = box->property("Index").toInt();
    switch (event->type()) {
    // The box is the timer's context object, so the call is dropped if the box is destroyed before
    // it comes due.
    case QEvent::FocusIn:
        // After the click that gave the focus, so the click does not undo the selection.
        QTimer::singleShot(0, box, [this, box] { runGuarded("GotFocus", [&] { Box_GotFocus(box); }); });
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a context menu or switching to another window is not leaving the field: a check
        // now could replace half-typed text or raise the step message in the middle of an edit.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || leaving_)
            break;
        runGuarded("LostFocus", [&] { runLeaveCheck(box); });
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The arrows are handled before the character filter because they carry no text and would
        // be let through there. Returning true keeps the box from handling the key as well; 38 and
        // 40 are the codes Text33_KeyDown expects for Up and Down.
        if (family == 33 && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            runGuarded("Text33_KeyDown",
                       [&] { Text33_KeyDown(index, key->key() == Qt::Key_Up ? 38 : 40, 0); });
            return true;
        }
        // Only typed characters are filtered: not Enter and Esc (the dialog's buttons), Tab,
        // Delete, or shortcuts such as Ctrl+C. A letter with Alt is typed into the box like
        // any other, so it is filtered too.
        const int k = key->key();
        if (key->text().isEmpty() || k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Delete ||
            k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape ||
            (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            break;
        // Only this copy of the character is judged, and the event keeps its own text, so an
        // accented letter accepted in a wave-file box is typed unchanged. The cap at 0x7F keeps
        // the 16-bit value from turning negative: U+FF11 is 65297 and would become -239.
        const char16_t ch = k == Qt::Key_Backspace ? u'\b' : key->text().at(0).unicode();
        int16_t keyAscii = static_cast<int16_t>(ch > 0x7F ? 0x7F : ch); // no number key either way
        runGuarded("KeyPress", [&] { Box_KeyPress(box, keyAscii); });
        if (keyAscii == 0)
            return true;
        break;
    }
    default: break;
    }
    return CancelDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Leave checks

bool frmOption::runLeaveCheck(QObject* object)
{
    // The wave-file boxes end in the default case and return false, since any text may stay in
    // them.
    auto* box = qobject_cast<QLineEdit*>(object);
    if (!box || !box->property("family").isValid())
        return false;
    const int index = box->property("Index").toInt();
    switch (box->property("family").toInt()) {
    case 1: Text01_LostFocus(index); break;
    case 2: Text02_LostFocus(index); break;
    case 3: Text03_LostFocus(index); break;
    case 21: Text21_LostFocus(index); break;
    case 22: Text22_LostFocus(index); break;
    case 23: Text23_LostFocus(index); break;
    case 31: Text31_LostFocus(index); break;
    case 32: Text32_LostFocus(index); break;
    case 33: Text33_LostFocus(index); break;
    default: return false;
    }
    return true;
}

// The saved value of the box's key goes back into a box that holds no number.
void frmOption::restoreSaved(QLineEdit* box)
{
    // The saved value is read from the options at this moment, so it is what was last stored, not
    // what the dialog's default would be. A box without a field, such as those of the Axis tab,
    // matches nothing and keeps its text.
    for (const Field& f : fields_) {
        if (f.box != box)
            continue;
        if (fncOptionKey(f.id).type == OptionType::Int) {
            // A number with a fraction is no count or exponent: it would be read as the default.
            const auto n = tavo::parseNumber(fromQString(box->text()));
            // With an Int key, "3" stays while "2.5" and "abc" are replaced by the saved number.
            if (!n || *n != std::trunc(*n))
                box->setText(QString::number(fncOptionInt(f.id)));
        } else {
            tavo::fncControlCheckNumeric(*box, fncOptionDouble(f.id));
        }
    }
}

void frmOption::Text01_LostFocus(int Index)
{
    tavo::checkIndex("Text01", Index, 2);
    restoreSaved(Text01[size_t(Index)]);
}

void frmOption::Text02_LostFocus(int Index)
{
    tavo::checkIndex("Text02", Index, 2);
    restoreSaved(Text02[size_t(Index)]);
}

void frmOption::Text03_LostFocus(int Index)
{
    tavo::checkIndex("Text03", Index, 2);
    QLineEdit* box = Text03[size_t(Index)];
    // This comes before the range test, so that the limits are compared with a number. The text is
    // read afresh for each limit: with limits of 1 and 9, a typed 12 becomes 9 and a 0 becomes 1.
    restoreSaved(box);
    const tavo::UpDown* limits = UpDown03[size_t(Index)];
    if (tavo::val(fromQString(box->text())) < limits->Min())
        box->setText(QString::number(limits->Min()));
    if (tavo::val(fromQString(box->text())) > limits->Max())
        box->setText(QString::number(limits->Max()));
}

void frmOption::checkStepCount(const std::array<QLineEdit*, 3>& group)
{
    // The group is From, To and Step in that order, and leaving one of the three boxes judges them
    // together. The message only informs: the texts stay as typed and nothing here stops them from
    // being stored.
    const double from = tavo::val(fromQString(group[0]->text()));
    const double to = tavo::val(fromQString(group[1]->text()));
    const double step = tavo::val(fromQString(group[2]->text()));
    // A zero step never reaches To, unless there is nowhere to go. The count of a range that
    // holds exactly the limit may come out a few units in the last place above it
    // (-0.1 to 0.2 by 0.0001 gives 3000.0000000000005).
    const double tolerance = 8 * std::numeric_limits<double>::epsilon() * kMaxSteps;
    // From 0 to 30 by 0.01 makes 3000 steps and passes; 0 to 31 by 0.01 makes 3100 and brings the
    // message. Step 0 is sorted out before the division: 0 to 0 passes, 0 to 1 does not. The
    // tolerance is about 5e-12, so it absorbs rounding but never a whole extra step.
    const bool tooMany = step == 0 ? to != from : (to - from) / step > kMaxSteps + tolerance;
    if (tooMany)
        tavo::host().messageBox("Too many steps.", tavo::mb::Information, kTitle);
}

void frmOption::Text21_LostFocus(int Index)
{
    tavo::checkIndex("Text21", Index, 2);
    // The saved number is put back first, so the count below is not worked out from a text that is
    // no number. Text22 and Text23 keep the same order.
    restoreSaved(Text21[size_t(Index)]);
    checkStepCount(Text21);
}

void frmOption::Text22_LostFocus(int Index)
{
    tavo::checkIndex("Text22", Index, 2);
    restoreSaved(Text22[size_t(Index)]);
    checkStepCount(Text22);
}

void frmOption::Text23_LostFocus(int Index)
{
    tavo::checkIndex("Text23", Index, 2);
    restoreSaved(Text23[size_t(Index)]);
    checkStepCount(Text23);
}

void frmOption::notAvailableUnlessNumeric(QLineEdit* box)
{
    // The axis boxes have no option key to fall back on. "N/A" serves instead, and applyAxis then
    // leaves that property of the chart as it was.
    tavo::fncControlCheckNumeric(*box, std::string("N/A"));
}

void frmOption::Text31_LostFocus(int Index)
{
    tavo::checkIndex("Text31", Index, 1);
    notAvailableUnlessNumeric(Text31[size_t(Index)]);
}

void frmOption::Text32_LostFocus(int Index)
{
    tavo::checkIndex("Text32", Index, 1);
    notAvailableUnlessNumeric(Text32[size_t(Index)]);
}

void frmOption::Text33_LostFocus(int Index)
{
    tavo::checkIndex("Text33", Index, 1);
    notAvailableUnlessNumeric(Text33[size_t(Index)]);
}

// ---------------------------------------------------------------------------------------------
// Change links and arrow stepping

void frmOption::Text01_Change(int /*Index*/) { Text02[0]->setText(Text01[1]->text()); }

// A manual limit or division and Auto exclude each other: with Auto left on, applyAxis would skip
// the three texts of this axis. The same holds for the two handlers below.
void frmOption::Text31_Change(int Index) { Check31[size_t(Index)]->setChecked(false); }
void frmOption::Text32_Change(int Index) { Check31[size_t(Index)]->setChecked(false); }
void frmOption::Text33_Change(int Index) { Check31[size_t(Index)]->setChecked(false); }

void frmOption::Text33_KeyDown(int Index, int KeyCode, int /*Shift*/)
{
    tavo::checkIndex("Text33", Index, 1);
    QLineEdit* box = Text33[size_t(Index)];
    const auto n = tavo::parseNumber(fromQString(box->text()));
    if (!n)
        return; // "N/A" or empty: nothing to step
    // The limit is tested before the step, so with a Max of 10 a 9 goes to 10 and a 10 stays. A
    // number typed beyond a limit can still be stepped back towards the range.
    const tavo::UpDown* limits = UpDown31[size_t(Index)];
    if (KeyCode == 38 && *n < limits->Max())
        box->setText(toQString(tavo::formatGeneral(*n + 1)));
    else if (KeyCode == 40 && *n > limits->Min())
        box->setText(toQString(tavo::formatGeneral(*n - 1)));
}

// ---------------------------------------------------------------------------------------------
// Linked check boxes

void frmOption::Check12_Click()
{
    // Check12 and Check13[0] must not both be clear, so clearing one checks the other. The two
    // handlers do not chase each other, because each acts only when its own box has become clear.
    if (!loading_ && !Check12->isChecked())
        Check13[0]->setChecked(true);
}

void frmOption::Check13_Click(int /*Index*/)
{
    if (!loading_ && !Check13[0]->isChecked())
        Check12->setChecked(true);
}

void frmOption::Check31_Click(int Index)
{
    tavo::checkIndex("Check31", Index, 1);
    // A checked Auto box greys the three texts and the arrows of its own axis only.
    const bool on = !Check31[size_t(Index)]->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Text31[size_t(Index)], Text32[size_t(Index)],
                                                      Text33[size_t(Index)], UpDown31[size_t(Index)]})
        w->setEnabled(on);
}

void frmOption::Check41_Click(int Index)
{
    tavo::checkIndex("Check41", Index, 4);
    if (Index > 2)
        return; // the Pause rows keep their wave file whatever the box says
    const size_t i = size_t(Index);
    Text41[i]->setEnabled(Check41[i]->isChecked());
    // Play and browse take their state from the text box, so a row is enabled or greyed as a
    // whole.
    Command41[i]->setEnabled(Text41[i]->isEnabled());
    Command42[i]->setEnabled(Text41[i]->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// All and Nothing, play and browse

namespace {

// Index 0 is All and 1 is Nothing. The array length is a template parameter because the groups
// differ in size, seven boxes in one and five in the others.
template <size_t N> void setAll(std::array<QCheckBox*, N>& boxes, int Index, const char* what)
{
    tavo::checkIndex(what, Index, 1);
    for (QCheckBox* c : boxes)
        c->setChecked(Index == 0);
}

} // namespace

void frmOption::Command11_Click(int Index) { setAll(Check11, Index, "Command11"); }
void frmOption::Command13_Click(int Index) { setAll(Check13, Index, "Command13"); }
void frmOption::Command43_Click(int Index) { setAll(Check41, Index, "Command43"); }

void frmOption::Command41_Click(int Index)
{
    tavo::checkIndex("Command41", Index, 4);
    // The name comes from the box and not from the stored option, so a file can be heard before OK
    // stores it.
    tavo::host().playSound(fromQString(Text41[size_t(Index)]->text()));
}

void frmOption::Command42_Click(int Index)
{
    tavo::checkIndex("Command42", Index, 4);
    tavo::FileDialogRequest req;
    req.defaultExt = "wav";
    req.initialDir = gMediaPath;
    // The dialog is given a pattern in place of a name, "*.wav", built from the same extension as
    // the filter so that the two agree.
    req.fileName = "*." + req.defaultExt;
    req.title = std::string(kTitle) + " - Messages";
    req.filter = "Wave Files (*." + req.defaultExt + ")|*." + req.defaultExt + "|All Files (*.*)|*.*|";
    req.filterIndex = 1;
    // A name without a file behind it is accepted, so the box may end up holding a path that does
    // not exist.
    req.fileMustExist = false;
    const tavo::FileDialogResult chosen = tavo::host().openFileDialog(req);
    if (chosen.cancelled || chosen.files.empty())
        return;
    // Only the first file is taken, and only into the box; a cancelled dialog has returned above
    // with the old text untouched.
    Text41[size_t(Index)]->setText(toQString(chosen.files.front()));
}
