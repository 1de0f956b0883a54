/*
 * Runs a modal dialog of three pages (shapes, dimensions, fibres) that adds the strips of a
 * standard section to the model. The constructor builds every control; Form_Load() must then fill
 * them from the settings before the dialog is executed. Clicks reach their handlers through
 * runGuarded(), and eventFilter() does the same for focus and key events of the text fields.
 * intPage says which page is up, and strIniFile keeps the file whose stored values the field
 * checks fall back on. Finish checks the focused field, saves all inputs, then generates; closing
 * goes through unload(), which sets the result.
 */
#include "ui/wizard/frmDefSolid.h"

#include "engine/front.h"
#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "platform/qt/qtext.h"
#include "platform/qt/twips.h"
#include "platform/qt/updown.h"
#include "services/modCommonDialog/modCommonDialog.h"
#include "services/modControl/modControl_qt.h"
#include "services/modUtil/modUtil.h"
#include "tavo_version.h"
#include "ui/main/guard.h"
#include "ui/wizard/drawings.h"
#include "ui/wizard/outline.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <optional>
#include <span>

namespace {

constexpr char kSection[] = "SolidWizard";
// These arrays run in the order of Text11, Text12 and Text13 and of the names in
// wizard::kWholeNames and kHoleNames: one index picks the field, its key and its name.
constexpr const char* kWholeKeys[6] = {"Whole_A", "Whole_B", "Whole_C", "Whole_D", "Whole_E", "Whole_F"};
constexpr const char* kHoleKeys[3] = {"Hollow_a", "Hollow_b", "Hollow_c"};
constexpr const char* kTopKeys[2] = {"Whole_P", "Hollow_p"};

// Field families, in the order the handlers are listed.
enum Family { F11, F12, F13, F21, F22 };

int px(double twips) { return tavo::twipsToPixels(twips); }

// Places a control by its design rectangle in twips.
template <class W> W* place(W* w, const char* name, int index, double left, double top, double width, double height)
{
    w->setObjectName(name);
    // A negative index marks a control that is not part of an array and gets no Index property.
    if (index >= 0) w->setProperty("Index", index);
    w->setGeometry(px(left), px(top), px(width), px(height));
    return w;
}

void colour(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

std::string text(const QLineEdit* e) { return tavo::fromQString(e->text()); }

std::optional<double> number(const QLineEdit* e) { return tavo::parseNumber(text(e)); }

int readInt(const char* key, int defaultValue, const std::string& file)
{
    return tavo::GetPrivateProfileIntA(kSection, key, defaultValue, file.c_str());
}

// An open project keeps the wizard's inputs in its own file; otherwise they go to the program's
// settings.
std::string settingsFile() { return gProjectFile.empty() ? fncMainSettingsFile() : gProjectFile; }

} // namespace

int showSolidWizard(QWidget* parent)
{
    frmDefSolid dialog(parent);
    // A load that fails ends here as a cancel, before any window is shown.
    if (!runGuarded("frmDefSolid.Form_Load", [&] { dialog.Form_Load(); }))
        return frmDefSolid::kCancelled;
    dialog.exec();
    // unload() has set the number by the time exec() returns.
    return dialog.errorNumber();
}

frmDefSolid::frmDefSolid(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName("frmDefSolid");
    setWindowTitle("Add Default Solid");
    setModal(true);
    buildControls();
}

frmDefSolid::~frmDefSolid() = default;

void frmDefSolid::buildControls()
{
    resize(px(6135), px(3465));
    for (int i = 0; i < 3; ++i) {
        // The three pages lie on the same rectangle and start hidden; fncShowPage() shows one at a
        // time.
        Picture1[i] = place(new QWidget(this), "Picture1", i, 120, 120, 5895, 2775);
        Picture1[i]->hide();
    }

    // Page 0: the shape groups as picture buttons.
    Frame01 = place(new QGroupBox("Select a Whole section shape group", Picture1[0]), "Frame01", -1, 0, 0, 3855, 1335);
    Frame02 = place(new QGroupBox("Select a Hollow section shape group", Picture1[0]), "Frame02", -1, 0, 1440, 3855, 1335);
    colour(Frame01, wizard::kWholeColor);
    colour(Frame02, wizard::kHoleColor);
    const char* wholeTips[3] = {"Trapezoid", "Ellipse", "I-section"};
    const char* holeTips[3] = {"Trapezoid", "Ellipse", "None"};
    for (int i = 0; i < 3; ++i) {
        for (bool hole : {false, true}) {
            auto* b = place(new QToolButton(hole ? Frame02 : Frame01), hole ? "Option02" : "Option01", i,
                            240 + 1200 * i, 255, 975, 975);
            b->setCheckable(true);
            // Exclusion works among buttons with the same parent, so the two frames form two
            // independent groups.
            b->setAutoExclusive(true);
            b->setFocusPolicy(Qt::StrongFocus);
            b->setToolTip(hole ? holeTips[i] : wholeTips[i]);
            if (hole && i == 2) {
                b->setText("None");
                b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            } else {
                b->setIcon(wizard::shapeIcon(i, hole, 48));
                b->setIconSize(QSize(44, 44));
            }
            (hole ? Option02 : Option01)[i] = b;
            // toggled comes for the button going off as well as for the one going on, and only the
            // latter counts as a click. It also comes from setChecked(), so loading the stored
            // choice in Form_Load() runs the same handler.
            connect(b, &QToolButton::toggled, this, [this, i, hole](bool on) {
                if (!on) return;
                runGuarded(hole ? "Option02_Click" : "Option01_Click",
                           [&] { hole ? Option02_Click(i) : Option01_Click(i); });
            });
        }
    }

    // Page 1: the dimensions, with the drawings to the right.
    Frame11 = place(new QGroupBox("Whole", Picture1[1]), "Frame11", -1, 0, 0, 3375, 1335);
    Frame12 = place(new QGroupBox("Hollow", Picture1[1]), "Frame12", -1, 0, 1440, 3375, 975);
    colour(Frame11, wizard::kWholeColor);
    colour(Frame12, wizard::kHoleColor);
    const auto field = [](QWidget* parent, const char* name, int index, double left, double top) {
        auto* e = place(new QLineEdit(parent), name, index, left, top, 735, 270);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    const auto label = [](QWidget* parent, const char* name, int index, const char* caption, double left,
                          double top) {
        auto* l = place(new QLabel(caption, parent), name, index, left, top, 210, 270);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    const char* wholeLetters[6] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i) {
        // Three columns and two rows: index 4 (E) lands at left 120 + 1080 = 1200 and top 315 +
        // 360 = 675.
        const double left = 120 + 1080 * (i % 3), top = 315 + 360 * (i / 3);
        Label11[i] = label(Frame11, "Label11", i, wholeLetters[i], left, top);
        Text11[i] = field(Frame11, "Text11", i, left + 255, top);
    }
    // P stands alone in a third row, under the column of C and F.
    Label13[0] = label(Frame11, "Label13", 0, "P", 120 + 2160, 315 + 720);
    Text13[0] = field(Frame11, "Text13", 0, 120 + 2160 + 255, 315 + 720);
    const char* holeLetters[3] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        const double left = 120 + 1080 * i;
        Label12[i] = label(Frame12, "Label12", i, holeLetters[i], left, 315);
        Text12[i] = field(Frame12, "Text12", i, left + 255, 315);
    }
    Label13[1] = label(Frame12, "Label13", 1, "p", 120 + 2160, 630);
    Text13[1] = field(Frame12, "Text13", 1, 120 + 2160 + 255, 630);
    // All six drawings share one rectangle. Whole and hole must have the same geometry, since
    // their unit-box positions are meant to coincide.
    for (int i = 0; i < 3; ++i)
        Image11[i] = place(new wizard::DimensionDrawing(i, false, Picture1[1]), "Image11", i, 3500, 0, 2395, 2775);
    for (int i = 0; i < 3; ++i)
        Image12[i] = place(new wizard::DimensionDrawing(i, true, Picture1[1]), "Image12", i, 3500, 0, 2395, 2775);

    // Page 2: the fibres.
    Frame21 = place(new QGroupBox("Fibers", Picture1[2]), "Frame21", -1, 0, 0, 2175, 1815);
    Option21[0] = place(new QRadioButton("in Number", Frame21), "Option21", 0, 120, 300, 1935, 255);
    Text21 = field(Frame21, "Text21", -1, 360, 600);
    UpDown21 = place(new tavo::UpDown(Frame21), "UpDown21", -1, 1095, 600, 240, 270);
    Option21[1] = place(new QRadioButton("in Height", Frame21), "Option21", 1, 120, 1020, 1935, 255);
    Text22 = field(Frame21, "Text22", -1, 360, 1320);
    Label21 = place(new QLabel("Press Finish to add fibers to Solid.", Picture1[2]), "Label21", -1, 0, 1935, 5895, 255);
    // The limits set here are the only ones: Text21_LostFocus() and input() both read them back
    // from the control.
    UpDown21->setBuddy(Text21);
    UpDown21->setMin(5);
    UpDown21->setMax(500);
    UpDown21->setIncrement(5);
    for (int i = 0; i < 2; ++i)
        connect(Option21[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) runGuarded("Option21_Click", [&] { Option21_Click(i); });
        });

    // The buttons under the pages.
    const char* captions[5] = {"&Next >", "< &Back", "&Finish", "&Cancel", "&Help"};
    const double lefts[5] = {3720, 2640, 4920, 1440, 120};
    for (int i = 0; i < 5; ++i) {
        Command1[i] = place(new QPushButton(captions[i], this), "Command1", i, lefts[i], 3000, 1095, 375);
        connect(Command1[i], &QPushButton::clicked, this,
                [this, i] { runGuarded("Command1_Click", [&] { Command1_Click(i); }); });
    }

    // These are exactly the fields that fieldOf() knows; a field added in one place has to be
    // added in the other, or its events go unhandled.
    for (QLineEdit* e : {Text11[0], Text11[1], Text11[2], Text11[3], Text11[4], Text11[5], Text12[0], Text12[1],
                         Text12[2], Text13[0], Text13[1], Text21, Text22})
        e->installEventFilter(this);

    // Tab order: Help, Cancel, Back, Next, Finish, the shape groups, the fields, the fibres.
    std::vector<QWidget*> order = {Command1[4], Command1[3], Command1[1], Command1[0], Command1[2]};
    for (QToolButton* b : Option01) order.push_back(b);
    for (QToolButton* b : Option02) order.push_back(b);
    for (QLineEdit* e : Text11) order.push_back(e);
    order.push_back(Text13[0]);
    for (QLineEdit* e : Text12) order.push_back(e);
    order.push_back(Text13[1]);
    order.insert(order.end(), {Option21[0], Option21[1], Text21, UpDown21, Text22});
    // setTabOrder() links one pair at a time, so the pairs must be set from first to last for the
    // chain to hold.
    for (size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}

// ---- loading, pages and buttons --------------------------------------------------------------

void frmDefSolid::Form_Load()
{
    // Scaling comes first, because centring and the fixed size both depend on the final size.
    tavo::fncControlScaleForm(*this);
    tavo::fncControlCenterForm(*this);
    setFixedSize(size());
    strIniFile = settingsFile();
    const std::string& f = strIniFile;

    // Values the dialog never writes itself (a file edited by hand) show the defaults.
    const auto within = [](int v, int last, int byDefault) { return v >= 0 && v <= last ? v : byDefault; };
    // Checking a button is what triggers its click handler, so this also switches the hole buttons
    // on or off to suit the shape.
    Option01[static_cast<size_t>(within(readInt("Whole", 0, f), 2, 0))]->setChecked(true);
    Option02[static_cast<size_t>(within(readInt("Hollow", 2, f), 2, 2))]->setChecked(true);
    const auto load = [&](QLineEdit* e, const char* key, double byDefault) {
        e->setText(tavo::toQString(tavo::formatGeneral(tavo::fncUtilGetProfileDouble(kSection, key, byDefault, f))));
    };
    for (int i = 0; i < 6; ++i) load(Text11[i], kWholeKeys[i], 0);
    load(Text13[0], kTopKeys[0], 0);
    for (int i = 0; i < 3; ++i) load(Text12[i], kHoleKeys[i], 0);
    load(Text13[1], kTopKeys[1], 0);
    Option21[static_cast<size_t>(within(readInt("Fibers", 0, f), 1, 0))]->setChecked(true);
    // The count is shown as stored, without clamping; the limits apply when the field is left and
    // again in planFibers().
    Text21->setText(QString::number(readInt("Fibers_in_Number", 100, f)));
    load(Text22, "Fibers_in_Height", 10);

    intPage = 0;
    fncShowPage();
    // The option handlers have already drawn while the fields were still unfilled; this draws with
    // all values in place.
    fncDrawSection();
}

void frmDefSolid::fncShowPage()
{
    // A step that fails is skipped and the next one runs.
    for (QWidget* p : Picture1) p->hide();
    // A page number out of range leaves every page hidden and the buttons as they were.
    if (intPage < 0 || intPage > 2) return;
    Picture1[static_cast<size_t>(intPage)]->show();

    Command1[0]->setEnabled(intPage < 2);
    Command1[1]->setEnabled(intPage > 0);
    Command1[2]->setEnabled(intPage == 2);
    Command1[3]->setEnabled(true);
    Command1[4]->setEnabled(true);
    // The default is cleared everywhere before one button gets it, so Enter means Next on the
    // first two pages and Finish on the last.
    for (QPushButton* b : Command1) b->setDefault(false);
    (intPage == 2 ? Command1[2] : Command1[0])->setDefault(true);

    const int whole = tavo::fncControlOptionIndex(Option01);
    switch (intPage) {
    case 0:
        // With no shape chosen the index is out of range; the error is swallowed here so that the
        // rest of the page switch still happens.
        try {
            Option01_Click(whole);
        } catch (const tavo::Error51&) {
        }
        if (whole >= 0) Option01[static_cast<size_t>(whole)]->setFocus();
        break;
    case 1: {
        for (QWidget* w : Image11) w->hide();
        for (QWidget* w : Image12) w->hide();
        // A, C and P serve every shape; B the trapezoid and the I-section; D, E, F the I-section.
        const bool iSection = whole == wizard::shape::ISection;
        // Disabled fields keep their text, so a value comes back when the user returns to a shape
        // that needs it.
        Text11[1]->setEnabled(whole != wizard::shape::Ellipse);
        for (int i : {3, 4, 5}) Text11[i]->setEnabled(iSection);
        // An I-section counts as having no hole, while the checked button in Option02 stays as it
        // is for a later change of shape.
        const int hole = iSection ? wizard::shape::None : tavo::fncControlOptionIndex(Option02);
        const bool anyHole = hole == wizard::shape::Trapezoid || hole == wizard::shape::Ellipse;
        Text12[0]->setEnabled(anyHole);
        Text12[1]->setEnabled(hole == wizard::shape::Trapezoid);
        Text12[2]->setEnabled(anyHole);
        Text13[1]->setEnabled(anyHole);
        if (whole >= 0 && whole <= 2) Image11[static_cast<size_t>(whole)]->show();
        if (anyHole) {
            Image12[static_cast<size_t>(hole)]->show();
            // The hole drawing has to lie on top, as its white fill hides the part of the whole
            // that is cut out.
            Image12[static_cast<size_t>(hole)]->raise();
        }
        Text11[0]->setFocus();
        break;
    }
    default:
        // The height field when the count is off.
        (Text21->isEnabled() ? Text21 : Text22)->setFocus();
        break;
    }
}

void frmDefSolid::Command1_Click(int Index)
{
    tavo::checkIndex("Command1", Index, 4);
    switch (Index) {
    case 0:
    case 1:
        // Next is disabled on page 2 and Back on page 0, which keeps intPage within 0..2.
        intPage = static_cast<int16_t>(intPage + (Index == 0 ? 1 : -1));
        fncShowPage();
        fncDrawSection();
        break;
    case 2: {
        // Finish by Enter leaves the focused field unchecked: check it as a click would.
        int family = 0, index = 0;
        // The check may replace the text and show a message, so it has to run before the fields
        // are saved and read.
        if (fieldOf(focusWidget(), family, index)) lostFocus(family, index);
        setCursor(Qt::WaitCursor);
        // The destructor puts the cursor back on every way out, including an exception thrown
        // while saving or generating.
        struct Restore {
            QWidget* w;
            ~Restore() { w->unsetCursor(); }
        } restore{this};
        // The file is looked up afresh here, while strIniFile still holds the one chosen at load.
        const std::string file = settingsFile();
        {
            // Saving comes before generating, so the inputs of a refused section are kept as well.
            // The block closes the batch before fncAddFibers() starts.
            tavo::ProfileBatch batch;
            bool written = true;
            const auto put = [&](const char* key, const std::string& value) {
                // The write stands left of `&& written`, so one failed key does not stop the
                // others from being written.
                written = tavo::fncUtilWriteProfileString(kSection, key, value, file) != 0 && written;
            };
            put("Whole", std::to_string(tavo::fncControlOptionIndex(Option01)));
            put("Hollow", std::to_string(tavo::fncControlOptionIndex(Option02)));
            for (int i = 0; i < 6; ++i) put(kWholeKeys[i], text(Text11[i]));
            put(kTopKeys[0], text(Text13[0]));
            for (int i = 0; i < 3; ++i) put(kHoleKeys[i], text(Text12[i]));
            put(kTopKeys[1], text(Text13[1]));
            put("Fibers", std::to_string(tavo::fncControlOptionIndex(Option21)));
            put("Fibers_in_Number", text(Text21));
            put("Fibers_in_Height", text(Text22));
            // flush() is named first for the same reason: it runs even if a single write has
            // failed.
            tavo::fncUtilSideWrite(batch.flush() && written, "the solid wizard's inputs", file);
        }
        if (fncAddFibers()) {
            // Rows were added, so the dialog closes with 0. After a refusal it stays open on this
            // page with the inputs untouched by the generation.
            unload(0);
            return;
        }
        // The wait cursor goes before the message box opens, not only when the block is left.
        unsetCursor();
        message(refusal_.empty() ? wizard::kInvalidSection : refusal_);
        break;
    }
    case 3: unload(kCancelled); break;
    default: tavo::fncCommonDialogHelp("Solid Wizard"); break;
    }
}

void frmDefSolid::unload(int errorNumber)
{
    // Both members are set before done(): showSolidWizard() reads the number afterwards, and
    // unloading_ stops the focus and close events that closing may cause from running checks or a
    // second cancel.
    errorNumber_ = errorNumber;
    unloading_ = true;
    done(errorNumber == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void frmDefSolid::Form_QueryUnload(int16_t& /*Cancel*/, int16_t UnloadMode)
{
    // Mode 0 is what closeEvent() passes; it takes the same path as the Cancel button. The Cancel
    // argument is left alone, so the close goes ahead.
    if (UnloadMode == 0) Command1_Click(3);
}

void frmDefSolid::closeEvent(QCloseEvent* event)
{
    // When unload() is already closing the dialog, the query is skipped and the event just
    // accepted.
    if (!unloading_) {
        int16_t cancel = 0;
        runGuarded("Form_QueryUnload", [&] { Form_QueryUnload(cancel, 0); });
        if (cancel) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void frmDefSolid::reject()
{
    // Esc arrives here and is turned into a click on Cancel, so that the result is kCancelled.
    // unload() ends in done(), not reject(), so the two do not call each other in a loop.
    if (unloading_) return;
    runGuarded("Command1_Click", [this] { Command1_Click(3); });
}

// ---- option groups ---------------------------------------------------------------------------

void frmDefSolid::Option01_Click(int Index)
{
    tavo::checkIndex("Option01", Index, 2);
    // The hole buttons are disabled, not unchecked, so the earlier hole choice is there again
    // after leaving the I-section.
    for (QToolButton* b : Option02) b->setEnabled(Index != wizard::shape::ISection);
    fncDrawSection();
}

// The index is not needed, because the preview reads the checked buttons itself through input().
void frmDefSolid::Option02_Click(int /*Index*/) { fncDrawSection(); }

void frmDefSolid::Option21_Click(int Index)
{
    tavo::checkIndex("Option21", Index, 1);
    // Exactly one of the two inputs is enabled; fncShowPage() looks at Text21 to decide which gets
    // the focus.
    Text21->setEnabled(Index == 0);
    UpDown21->setEnabled(Index == 0);
    Text22->setEnabled(Index == 1);
}

// ---- fields ----------------------------------------------------------------------------------

bool frmDefSolid::fieldOf(const QObject* w, int& family, int& index) const
{
    // Null is normal here, since focusWidget() may find no focused control. When the answer is
    // false, family and index keep the values they had.
    if (!w) return false;
    for (int i = 0; i < 6; ++i)
        if (w == Text11[i]) return family = F11, index = i, true;
    for (int i = 0; i < 3; ++i)
        if (w == Text12[i]) return family = F12, index = i, true;
    for (int i = 0; i < 2; ++i)
        if (w == Text13[i]) return family = F13, index = i, true;
    if (w == Text21) return family = F21, index = 0, true;
    if (w == Text22) return family = F22, index = 0, true;
    return false;
}

void frmDefSolid::gotFocus(int family, int index)
{
    switch (family) {
    case F11: Text11_GotFocus(index); break;
    case F12: Text12_GotFocus(index); break;
    case F13: Text13_GotFocus(index); break;
    case F21: Text21_GotFocus(); break;
    default: Text22_GotFocus(); break;
    }
}

void frmDefSolid::keyPress(int family, int index, int16_t& keyAscii)
{
    switch (family) {
    case F11: Text11_KeyPress(index, keyAscii); break;
    case F12: Text12_KeyPress(index, keyAscii); break;
    case F13: Text13_KeyPress(index, keyAscii); break;
    case F21: Text21_KeyPress(keyAscii); break;
    default: Text22_KeyPress(keyAscii); break;
    }
}

void frmDefSolid::lostFocus(int family, int index)
{
    switch (family) {
    case F11: Text11_LostFocus(index); break;
    case F12: Text12_LostFocus(index); break;
    case F13: Text13_LostFocus(index); break;
    case F21: Text21_LostFocus(); break;
    default: Text22_LostFocus(); break;
    }
}

void frmDefSolid::Text11_GotFocus(int Index)
{
    tavo::checkIndex("Text11", Index, 5);
    tavo::fncControlSelectAll(*Text11[static_cast<size_t>(Index)]);
}

void frmDefSolid::Text12_GotFocus(int Index)
{
    tavo::checkIndex("Text12", Index, 2);
    tavo::fncControlSelectAll(*Text12[static_cast<size_t>(Index)]);
}

void frmDefSolid::Text13_GotFocus(int Index)
{
    tavo::checkIndex("Text13", Index, 1);
    tavo::fncControlSelectAll(*Text13[static_cast<size_t>(Index)]);
}

void frmDefSolid::Text21_GotFocus() { tavo::fncControlSelectAll(*Text21); }
void frmDefSolid::Text22_GotFocus() { tavo::fncControlSelectAll(*Text22); }

void frmDefSolid::Text11_KeyPress(int Index, int16_t& KeyAscii)
{
    tavo::checkIndex("Text11", Index, 5);
    // KeyAscii is passed by reference: a handler that leaves it at 0 makes eventFilter() drop the
    // key.
    tavo::fncControlKeyFilter(KeyAscii, "Double");
}

void frmDefSolid::Text12_KeyPress(int Index, int16_t& KeyAscii)
{
    tavo::checkIndex("Text12", Index, 2);
    tavo::fncControlKeyFilter(KeyAscii, "Double");
}

void frmDefSolid::Text13_KeyPress(int Index, int16_t& KeyAscii)
{
    tavo::checkIndex("Text13", Index, 1);
    tavo::fncControlKeyFilter(KeyAscii, "Double");
}

void frmDefSolid::Text21_KeyPress(int16_t& KeyAscii) { tavo::fncControlKeyFilter(KeyAscii, "Integer"); }
void frmDefSolid::Text22_KeyPress(int16_t& KeyAscii) { tavo::fncControlKeyFilter(KeyAscii, "Double"); }

// Shared end of every dimension and depth field. `name` is the field's name for the refusal; null
// switches the test for negative values off, as the depths need.
void frmDefSolid::leaveDimension(QLineEdit& field, const char* key, const char* name)
{
    // The number check comes first, so the sign test below sees the text it leaves. A width of -5
    // in Text11(0) is then reported as "Whole A: -5 is below 0" and set to 0.
    tavo::fncControlCheckNumeric(field, tavo::fncUtilGetProfileDouble(kSection, key, 0, strIniFile));
    // No key lets a sign in, so only a stored value brings one; a depth may keep it.
    if (const std::optional<double> v = number(&field); name && v && *v < 0) {
        message(wizard::belowZero(name, *v));
        field.setText("0");
    }
    // The preview is redrawn on leaving a field, after any correction, and not at each key.
    fncDrawSection();
}

void frmDefSolid::Text11_LostFocus(int Index)
{
    tavo::checkIndex("Text11", Index, 5);
    leaveDimension(*Text11[static_cast<size_t>(Index)], kWholeKeys[Index], wizard::kWholeNames[Index]);
}

void frmDefSolid::Text12_LostFocus(int Index)
{
    tavo::checkIndex("Text12", Index, 2);
    leaveDimension(*Text12[static_cast<size_t>(Index)], kHoleKeys[Index], wizard::kHoleNames[Index]);
}

void frmDefSolid::Text13_LostFocus(int Index)
{
    tavo::checkIndex("Text13", Index, 1);
    // P and p may lie above the zero level, hence no name and no sign test.
    leaveDimension(*Text13[static_cast<size_t>(Index)], kTopKeys[Index], nullptr);
}

void frmDefSolid::Text21_LostFocus()
{
    tavo::fncControlCheckNumeric(*Text21, std::to_string(readInt("Fibers_in_Number", 100, strIniFile)));
    // The limits are asked for at each call, so they follow whatever the up-down holds.
    const int lo = UpDown21->Min(), hi = UpDown21->Max();
    // With limits 5 and 500, an entry of 3 becomes 5 and one of 700 becomes 500, each with a
    // message. Text that is still no number counts as the limit itself and passes both tests
    // silently.
    if (number(Text21).value_or(lo) < lo) {
        message("Minimum Fibers Number (" + std::to_string(lo) + ") is set.");
        Text21->setText(QString::number(lo));
    }
    if (number(Text21).value_or(hi) > hi) {
        message("Maximum Fibers Number (" + std::to_string(hi) + ") is set.");
        Text21->setText(QString::number(hi));
    }
}

void frmDefSolid::Text22_LostFocus()
{
    tavo::fncControlCheckNumeric(*Text22,
                                 tavo::fncUtilGetProfileDouble(kSection, "Fibers_in_Height", 10, strIniFile));
    // A height of 0 would give no rows at all. An empty optional does not equal 0.0, so text that
    // is no number is not changed here.
    if (number(Text22) == 0.0) {
        message("Positive Fibers Height (1) is set.");
        Text22->setText("1");
    }
}

void frmDefSolid::message(const std::string& text)
{
    tavo::host().messageBox(text, tavo::mb::OKOnly | tavo::mb::Information, TAVO_APP_TITLE);
}

bool frmDefSolid::eventFilter(QObject* watched, QEvent* event)
{
    int family = 0, index = 0;
    // Only the thirteen fields are handled below; everything else goes straight to the base class.
    // A match also guarantees a QLineEdit, which the static_cast relies on.
    if (!fieldOf(watched, family, index)) return QDialog::eventFilter(watched, event);
    auto* edit = static_cast<QLineEdit*>(watched);
    // Pasted or dropped text goes through the field's own key handler, key by key.
    if (tavo::filterInsertedText(*edit, *event, [this, family, index](int16_t& keyAscii) {
            // Each inserted character takes the same path as a typed one, so pasting cannot bring
            // in what the keyboard filter refuses.
            runGuarded("KeyPress", [&] { keyPress(family, index, keyAscii); });
        }))
        return true;
    switch (event->type()) {
    case QEvent::FocusIn: {
        runGuarded("GotFocus", [&] { gotFocus(family, index); });
        // A click places the caret after the focus arrived: select again once it has.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, edit, [edit] { tavo::fncControlSelectAll(*edit); });
        break;
    }
    case QEvent::FocusOut: {
        // A message box or another application taking the keyboard is no leaving of the field,
        // and a closing wizard checks nothing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The message boxes of the LostFocus handlers take the focus with one of these reasons, so
        // they do not set off the same check again.
        if (unloading_ || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) break;
        runGuarded("LostFocus", [&] { lostFocus(family, index); });
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only character keys reach KeyPress; Enter and Esc press the default and cancel
        // buttons, Tab moves the focus, Delete edits.
        const int k = key->key();
        if (key->text().isEmpty() || k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Delete ||
            k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape)
            break;
        const char16_t ch = key->text().at(0).unicode();
        // Characters beyond 0x7F all reach the handler as 0x7F: 0xE9, for instance, does not keep
        // its own code. The value therefore fits int16_t and cannot turn negative.
        int16_t keyAscii = static_cast<int16_t>(ch > 0x7F ? 0x7F : ch);
        runGuarded("KeyPress", [&] { keyPress(family, index, keyAscii); });
        // Returning true drops the key. Any other value lets the original event go on to the
        // field, so a handler can refuse a character but not exchange it for another.
        if (keyAscii == 0) return true;
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- generation and preview ------------------------------------------------------------------

wizard::SectionInput frmDefSolid::input() const
{
    // Copies the controls as they stand, disabled fields included; planFibers() reads just those
    // its shapes and mode need. An option group with nothing checked is passed on unchecked and
    // raises error 51 there.
    wizard::SectionInput in;
    in.whole = tavo::fncControlOptionIndex(Option01);
    in.hole = tavo::fncControlOptionIndex(Option02);
    in.mode = tavo::fncControlOptionIndex(Option21);
    for (int i = 0; i < 6; ++i) in.dims[static_cast<size_t>(i)] = text(Text11[i]);
    in.top = text(Text13[0]);
    for (int i = 0; i < 3; ++i) in.holeDims[static_cast<size_t>(i)] = text(Text12[i]);
    in.holeTop = text(Text13[1]);
    in.count = text(Text21);
    in.height = text(Text22);
    in.countMin = UpDown21->Min();
    in.countMax = UpDown21->Max();
    return in;
}

// refusal_ is overwritten by each attempt and is empty after a success, so Command1_Click() must
// show it before trying again.
bool frmDefSolid::fncAddFibers() { return wizard::fncAddFibers(input(), refusal_); }

void frmDefSolid::fncDrawSection()
{
    tavo::Chart* chart = nullptr;
    try {
        // The preview goes to the chart numbered by gFormIndex, not into the dialog itself.
        chart = &front().chart(gFormIndex);
    } catch (const std::exception&) {
        return; // no chart to reach: nothing changes
    }
    // The outline is drawn from the same input() that Finish uses, so the preview follows the
    // current texts even when they are not yet fit for generation.
    wizard::drawOutline(*chart, input());
}
