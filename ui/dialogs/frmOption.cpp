// The options dialog: its controls, loading, the four buttons, the close box and the tabs.
#include "ui/dialogs/frmOption.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "platform/qt/qtext.h"
#include "platform/qt/updown.h"
#include "services/modCommonDialog/modCommonDialog.h"
#include "services/modControl/modControl_qt.h"
#include "services/modTabstrip/modTabstrip_qt.h"
#include "services/modUtil/modUtil.h"
#include "tavo_version.h"
#include "ui/dialogs/frmOption_fields.h"
#include "ui/main/guard.h"
#include "ui/main/mdiMain.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

using tavo::fromQString;
using tavo::toQString;

namespace {

constexpr const char* kTitle = TAVO_APP_TITLE;
// The order must match the pages built in the constructor and the numbers used in Command1_Click,
// where, counted from 1, 4 is Axis and 6 is Misc. The texts also become part of the help topic.
constexpr const char* kTabs[] = {"Calculation", "Chart/File/Table", "SS Curve", "Axis", "Messages", "Misc"};

// Returns the widget it was given, with its own type, so that creating, naming and storing fit in
// one expression. A negative index leaves the "Index" property unset.
template <class W> W* named(W* w, const char* name, int index = -1)
{
    w->setObjectName(name);
    if (index >= 0)
        w->setProperty("Index", index);
    return w;
}

// The "family" property marks the box for the constructor, which installs the event filter on line
// edits that have it. The number is the same for all boxes of a group, and the index tells them
// apart.
QLineEdit* numberBox(QWidget* parent, const char* name, int index, int family)
{
    auto* e = named(new QLineEdit(parent), name, index);
    e->setProperty("family", family);
    // Room for a negative number with seven decimals and an exponent, measured in the box's own
    // font.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-0.0000000E-00")));
    return e;
}

// Fills one group with three rows in which index 0 is From, 1 is To and 2 is Step, for labels and
// boxes alike. The frame must not have a layout yet, as this one becomes its layout.
void fromToStep(QGroupBox* frame, std::array<QLabel*, 3>& labels, std::array<QLineEdit*, 3>& boxes,
                const char* labelName, const char* boxName, int family)
{
    auto* g = new QGridLayout(frame);
    const char* captions[] = {"From", "To", "Step"};
    for (int i = 0; i < 3; ++i) {
        labels[i] = named(new QLabel(captions[i], frame), labelName, i);
        boxes[i] = numberBox(frame, boxName, i, family);
        g->addWidget(labels[i], i, 0);
        g->addWidget(boxes[i], i, 1);
    }
    g->setRowStretch(3, 1);
}

// The buddy must have been created already. The position is only a starting value for the control,
// while the range and increment stay as set here.
tavo::UpDown* upDown(QWidget* parent, const char* name, int index, QLineEdit* buddy, int min, int max, int inc,
                     int position)
{
    auto* u = named(new tavo::UpDown(parent), name, index);
    u->setMin(min);
    u->setMax(max);
    u->setIncrement(inc);
    u->setValue(position); // before the buddy: its text is the load step's
    u->setBuddy(buddy);
    return u;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

frmOption::frmOption(mdiMain* main, QWidget* parent) : CancelDialog(parent), main_(main)
{
    setObjectName("frmOption");
    setWindowTitle("Option");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    // The strip takes no focus itself, since TabStrip1_Click moves the focus to a control on the
    // page instead.
    TabStrip1 = named(new QTabBar(this), "TabStrip1");
    TabStrip1->setExpanding(false);
    TabStrip1->setFocusPolicy(Qt::NoFocus);
    for (const char* t : kTabs)
        TabStrip1->addTab(t);
    auto* pages = new QFrame(this);
    pages->setFrameShape(QFrame::StyledPanel);
    auto* stack = new QGridLayout(pages);
    // The six pages share one grid cell, so the dialog gets room for the largest and keeps its
    // size when the tab changes.
    for (int i = 0; i < 6; ++i) {
        Picture1[i] = named(new QWidget(pages), "Picture1", i);
        stack->addWidget(Picture1[i], 0, 0);
    }
    // Each builder gets the page whose index equals its tab's position in kTabs; swapping two
    // calls would put the controls under the wrong caption.
    buildCalculation(Picture1[0]);
    buildChartFileTable(Picture1[1]);
    buildStrains(Picture1[2]);
    buildAxis(Picture1[3]);
    buildMessages(Picture1[4]);
    buildMisc(Picture1[5]);

    QVBoxLayout* buttons = buttonColumn(Command1);

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(TabStrip1);
    left->addWidget(pages, 1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addSpacing(6);
    top->addLayout(buttons);

    // Connected after the pages are built. The change signal from adding the first tab has already
    // passed, so the handler never meets a missing page.
    connect(TabStrip1, &QTabBar::currentChanged, this,
            [this] { runGuarded("TabStrip1_Click", [this] { TabStrip1_Click(); }); });
    // This has to follow the build calls, because findChildren returns only boxes that exist by
    // now. A line edit added later would not be filtered.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->property("family").isValid())
            e->installEventFilter(this);
    // Comes last, when all the controls made above exist.
    buildFields();
}

frmOption::~frmOption() = default;

void frmOption::buildCalculation(QWidget* page)
{
    Frame01 = named(new QGroupBox("Curvature (Small Range)", page), "Frame01");
    fromToStep(Frame01, Label01, Text01, "Label01", "Text01", 1);
    Frame02 = named(new QGroupBox("Curvature (Large Range)", page), "Frame02");
    fromToStep(Frame02, Label02, Text02, "Label02", "Text02", 2);
    // The From boxes of both ranges are closed to the user, which is why TabStrip1_Click sends the
    // focus to Text01[1] on this tab.
    Text01[0]->setEnabled(false);
    Text02[0]->setEnabled(false);
    // Only the small range is wired to a change handler. The index is copied into the outer
    // lambda, as the loop variable is gone by the time the signal fires.
    for (int i = 0; i < 3; ++i)
        connect(Text01[i], &QLineEdit::textChanged, this,
                [this, i] { runGuarded("Text01_Change", [&] { Text01_Change(i); }); });

    Frame03 = named(new QGroupBox("Convergence", page), "Frame03");
    auto* g = new QGridLayout(Frame03);
    // The first three captions are row headings; the last two stand in front of the boxes in rows
    // 1 and 2 and mark their numbers as exponents. A 6 in Diff. Width thus reads as 1/10^6, or
    // 0.000001.
    const char* captions[] = {"Max. Iteration", "Diff. Width", "Precision", "1/10^", "1/10^"};
    for (int i = 0; i < 5; ++i)
        Label03[i] = named(new QLabel(captions[i], Frame03), "Label03", i);
    struct Limits { int min, max, inc, pos; };
    // One entry per row: lowest value, highest value, increment and starting position. The
    // iteration limit moves from 500 to 5000 in steps of 500, and both exponents from 1 to 10 in
    // steps of 1.
    const Limits limits[] = {{500, 5000, 500, 500}, {1, 10, 1, 6}, {1, 10, 1, 3}};
    for (int i = 0; i < 3; ++i) {
        Text03[i] = numberBox(Frame03, "Text03", i, 3);
        UpDown03[i] = upDown(Frame03, "UpDown03", i, Text03[i], limits[i].min, limits[i].max, limits[i].inc,
                             limits[i].pos);
        g->addWidget(Label03[i], i, 0);
        if (i > 0)
            g->addWidget(Label03[i + 2], i, 1, Qt::AlignRight);
        // Columns 2 and 3 are used in each row, so the boxes line up although row 0 has no label
        // in column 1.
        g->addWidget(Text03[i], i, 2);
        g->addWidget(UpDown03[i], i, 3);
    }
    g->setColumnStretch(4, 1);

    auto* v = new QVBoxLayout(page);
    auto* ranges = new QHBoxLayout;
    ranges->addWidget(Frame01);
    ranges->addWidget(Frame02);
    v->addLayout(ranges);
    v->addWidget(Frame03);
    v->addStretch(1);
}

void frmOption::buildChartFileTable(QWidget* page)
{
    Frame11 = named(new QGroupBox("Chart", page), "Frame11");
    auto* g11 = new QGridLayout(Frame11);
    const char* charts[] = {"Moment-Curvature", "Load-Displacement", "Stress", "Strain",
                            "Moment", "Curvature", "Displacement"};
    // The seven check boxes span two columns so that the All and Nothing buttons can share row 7
    // beneath them.
    for (int i = 0; i < 7; ++i) {
        Check11[i] = named(new QCheckBox(charts[i], Frame11), "Check11", i);
        g11->addWidget(Check11[i], i, 0, 1, 2);
    }
    Frame12 = named(new QGroupBox("File", page), "Frame12");
    Check12 = named(new QCheckBox("Solver", Frame12), "Check12");
    (new QVBoxLayout(Frame12))->addWidget(Check12);
    Frame13 = named(new QGroupBox("Table", page), "Frame13");
    auto* g13 = new QGridLayout(Frame13);
    const char* tables[] = {"Solver", "Section", "Solid", "Bar", "Tendon"};
    for (int i = 0; i < 5; ++i) {
        Check13[i] = named(new QCheckBox(tables[i], Frame13), "Check13", i);
        g13->addWidget(Check13[i], i, 0, 1, 2);
    }
    // Index 0 is All and 1 is Nothing, for the charts and for the tables. The same index is passed
    // to the click handlers, which have no other way to tell the two buttons apart.
    for (int i = 0; i < 2; ++i) {
        const char* caption = i == 0 ? "All" : "Nothing";
        Command11[i] = named(new QPushButton(caption, Frame11), "Command11", i);
        Command13[i] = named(new QPushButton(caption, Frame13), "Command13", i);
        // Keeps Enter from going to one of these buttons merely because it has the focus.
        for (QPushButton* b : {Command11[i], Command13[i]})
            b->setAutoDefault(false);
        g11->addWidget(Command11[i], 7, i);
        g13->addWidget(Command13[i], 5, i);
        connect(Command11[i], &QPushButton::clicked, this,
                [this, i] { runGuarded("Command11_Click", [&] { Command11_Click(i); }); });
        connect(Command13[i], &QPushButton::clicked, this,
                [this, i] { runGuarded("Command13_Click", [&] { Command13_Click(i); }); });
    }
    g13->setRowStretch(6, 1);

    // toggled also fires when code sets the box, not just on a click, so loading or the All and
    // Nothing buttons can set off these handlers too. The chart boxes have no such handler.
    connect(Check12, &QCheckBox::toggled, this, [this] { runGuarded("Check12_Click", [this] { Check12_Click(); }); });
    for (int i = 0; i < 5; ++i)
        connect(Check13[i], &QCheckBox::toggled, this,
                [this, i] { runGuarded("Check13_Click", [&] { Check13_Click(i); }); });

    auto* h = new QHBoxLayout(page);
    h->addWidget(Frame11, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addWidget(Frame12);
    right->addWidget(Frame13);
    right->addStretch(1);
    h->addLayout(right);
}

void frmOption::buildStrains(QWidget* page)
{
    // The three groups are built alike and differ only in name and family number. Their From boxes
    // are left enabled here, unlike those on the Calculation tab.
    Frame21 = named(new QGroupBox("Strain for Solid", page), "Frame21");
    fromToStep(Frame21, Label21, Text21, "Label21", "Text21", 21);
    Frame22 = named(new QGroupBox("Strain for Bar", page), "Frame22");
    fromToStep(Frame22, Label22, Text22, "Label22", "Text22", 22);
    Frame23 = named(new QGroupBox("Strain for Tendon", page), "Frame23");
    fromToStep(Frame23, Label23, Text23, "Label23", "Text23", 23);
    auto* v = new QVBoxLayout(page);
    auto* h = new QHBoxLayout;
    for (QGroupBox* f : {Frame21, Frame22, Frame23})
        h->addWidget(f);
    v->addLayout(h);
    v->addStretch(1);
}

void frmOption::buildAxis(QWidget* page)
{
    Frame31 = named(new QGroupBox("Scale", page), "Frame31");
    auto* g = new QGridLayout(Frame31);
    // Row 0 is the X axis and row 1 the Y axis; this index is common to all the control arrays on
    // the page.
    for (int i = 0; i < 2; ++i) {
        Label30[i] = named(new QLabel(i == 0 ? "X" : "Y", Frame31), "Label30", i);
        QFont bold = Label30[i]->font();
        bold.setBold(true);
        Label30[i]->setFont(bold);
        Check31[i] = named(new QCheckBox("Auto", Frame31), "Check31", i);
        Label31[i] = named(new QLabel("Min", Frame31), "Label31", i);
        Text31[i] = numberBox(Frame31, "Text31", i, 31);
        Label32[i] = named(new QLabel("Max", Frame31), "Label32", i);
        Text32[i] = numberBox(Frame31, "Text32", i, 32);
        Label33[i] = named(new QLabel("Div", Frame31), "Label33", i);
        Text33[i] = numberBox(Frame31, "Text33", i, 33);
        // Replaces the width from numberBox, which is meant for long numbers: a division count
        // goes no higher than 20, so the box is held between four and six digits wide.
        Text33[i]->setMinimumWidth(Text33[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
        Text33[i]->setMaximumWidth(Text33[i]->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
        // Both axes allow 1 to 20 divisions; X starts at 3 and Y at 1.
        UpDown31[i] = upDown(Frame31, "UpDown31", i, Text33[i], 1, 20, 1, i == 0 ? 3 : 1);
        // Counts the columns 0 to 8 from left to right, so a control can be put in between without
        // renumbering the others.
        int c = 0;
        g->addWidget(Label30[i], i, c++);
        g->addWidget(Check31[i], i, c++);
        g->addWidget(Label31[i], i, c++, Qt::AlignRight);
        g->addWidget(Text31[i], i, c++);
        g->addWidget(Label32[i], i, c++, Qt::AlignRight);
        g->addWidget(Text32[i], i, c++);
        g->addWidget(Label33[i], i, c++, Qt::AlignRight);
        g->addWidget(Text33[i], i, c++);
        g->addWidget(UpDown31[i], i, c++);
        // Set before the signal is connected, so this starting state does not run Check31_Click.
        Check31[i]->setChecked(true);
        connect(Check31[i], &QCheckBox::toggled, this,
                [this, i] { runGuarded("Check31_Click", [&] { Check31_Click(i); }); });
        connect(Text31[i], &QLineEdit::textChanged, this,
                [this, i] { runGuarded("Text31_Change", [&] { Text31_Change(i); }); });
        connect(Text32[i], &QLineEdit::textChanged, this,
                [this, i] { runGuarded("Text32_Change", [&] { Text32_Change(i); }); });
        connect(Text33[i], &QLineEdit::textChanged, this,
                [this, i] { runGuarded("Text33_Change", [&] { Text33_Change(i); }); });
    }
    auto* v = new QVBoxLayout(page);
    v->addWidget(Frame31);
    v->addStretch(1);
}

void frmOption::buildMessages(QWidget* page)
{
    Frame41 = named(new QGroupBox("Messages", page), "Frame41");
    auto* g = new QGridLayout(Frame41);
    const char* captions[] = {"Beep at Start", "Beep at End", "Beep at Convergence", "Pause in Pre-Loading",
                              "Pause at Watch"};
    // Rows 0 to 2 are the beeps and rows 3 and 4 the pauses. Form_Load relies on this order when
    // it goes through the first three rows only.
    for (int i = 0; i < 5; ++i) {
        Check41[i] = named(new QCheckBox(captions[i], Frame41), "Check41", i);
        Text41[i] = named(new QLineEdit(Frame41), "Text41", i);
        Text41[i]->setProperty("family", 41);
        // Wide enough for about 36 letters x; the column also takes up any spare width, since only
        // column 1 stretches.
        Text41[i]->setMinimumWidth(Text41[i]->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
        Command41[i] = named(new QPushButton(QString(QChar(0x266A)), Frame41), "Command41", i);
        Command42[i] = named(new QPushButton("...", Frame41), "Command42", i);
        for (QPushButton* b : {Command41[i], Command42[i]}) {
            b->setAutoDefault(false);
            // Measured with the same four dots for both buttons, so the note and the "..." button
            // come out equally wide in the same font.
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        }
        Command41[i]->setToolTip("Play");
        Command42[i]->setToolTip("Choose a wave file");
        g->addWidget(Check41[i], i, 0);
        g->addWidget(Text41[i], i, 1);
        g->addWidget(Command41[i], i, 2);
        g->addWidget(Command42[i], i, 3);
        connect(Check41[i], &QCheckBox::toggled, this,
                [this, i] { runGuarded("Check41_Click", [&] { Check41_Click(i); }); });
        connect(Command41[i], &QPushButton::clicked, this,
                [this, i] { runGuarded("Command41_Click", [&] { Command41_Click(i); }); });
        connect(Command42[i], &QPushButton::clicked, this,
                [this, i] { runGuarded("Command42_Click", [&] { Command42_Click(i); }); });
    }
    auto* groupButtons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Command43[i] = named(new QPushButton(i == 0 ? "All" : "Nothing", Frame41), "Command43", i);
        Command43[i]->setAutoDefault(false);
        groupButtons->addWidget(Command43[i]);
        connect(Command43[i], &QPushButton::clicked, this,
                [this, i] { runGuarded("Command43_Click", [&] { Command43_Click(i); }); });
    }
    groupButtons->addStretch(1);
    // Below the five rows, across all four columns, so the two buttons do not affect the width of
    // the check box column.
    g->addLayout(groupButtons, 5, 0, 1, 4);
    g->setColumnStretch(1, 1);
    auto* v = new QVBoxLayout(page);
    v->addWidget(Frame41);
    v->addStretch(1);
}

void frmOption::buildMisc(QWidget* page)
{
    Frame51 = named(new QGroupBox("Window Arrange", page), "Frame51");
    auto* v51 = new QVBoxLayout(Frame51);
    const char* captions[] = {"Cascade", "Tile Horizontal", "Tile Vertical", "Do Nothing"};
    // The button's index is the number kept as Option::WindowArrange. Radio buttons with the same
    // parent exclude each other, so at most one is checked.
    for (int i = 0; i < 4; ++i) {
        Option51[i] = named(new QRadioButton(captions[i], Frame51), "Option51", i);
        v51->addWidget(Option51[i]);
    }
    auto* h = new QHBoxLayout(page);
    h->addWidget(Frame51, 0, Qt::AlignTop);
    h->addStretch(1);
}

// ---------------------------------------------------------------------------------------------
// Loading

void frmOption::Form_Load()
{
    // Sized before the tab handler has picked a page, so that all six count towards the dialog's
    // size; scaling and centering build on that size.
    adjustSize();
    tavo::fncControlScaleForm(*this);
    tavo::fncControlCenterForm(*this);

    // The setting counts from 1 and the tab strip from 0, so a stored 3 means index 2.
    // setCurrentIndex signals only a real change, hence the two branches, which run the handler
    // once either way.
    const int tab = fncOptionInt(Option::SelectedTab);
    if (TabStrip1->currentIndex() == tab - 1)
        TabStrip1_Click(); // no change of tab, but its page is shown all the same
    else
        TabStrip1->setCurrentIndex(tab - 1);

    // The signals are connected since construction and fire when a control is set from code as
    // well. The flag is up for this first group of fields only and down again before the axis is
    // read.
    loading_ = true;
    loadFields(2, 32);
    loading_ = false;
    // The axis values do not come from loadFields: its two ranges, 2 to 32 and 33 to 42, stand on
    // either side of this call. The argument is true on loading and false when the defaults button
    // asks.
    readAxis(true);
    loadFields(33, 42);
    // The stored number is used directly as the index of the button, so it has to be 0 to 3.
    Option51[size_t(fncOptionInt(Option::WindowArrange))]->setChecked(true);
    // A Beep row whose box is clear starts disabled; a check box set to its value runs nothing.
    for (int i = 0; i < 3; ++i)
        Check41_Click(i);
}

// ---------------------------------------------------------------------------------------------
// Tabs, keys, buttons

void frmOption::TabStrip1_Click()
{
    tavo::fncTabstripShowPage(*TabStrip1, Picture1);
    // Stays null when there is no tab to serve, or on Misc when no option is checked; the focus is
    // then left where it is.
    QWidget* target = nullptr;
    switch (TabStrip1->currentIndex()) {
    case 0: target = Text01[1]; break;
    case 1: target = Check11[0]; break;
    case 2: target = Text21[0]; break;
    case 3: target = Check31[0]; break;
    case 4: target = Check41[0]; break;
    // Takes the checked option rather than the first one, as setting the focus on a radio button
    // should not suggest another choice.
    case 5: {
        const int k = tavo::fncControlOptionIndex(Option51);
        if (k >= 0)
            target = Option51[size_t(k)];
        break;
    }
    default: break;
    }
    // Not shown yet, or disabled (the Axis tab without a chart): no focus, no message.
    if (target && isVisible() && target->isEnabled())
        target->setFocus(Qt::TabFocusReason);
}

void frmOption::Form_KeyDown(int KeyCode, int Shift)
{
    tavo::fncTabstripKeyDown(*TabStrip1, static_cast<int16_t>(KeyCode), static_cast<int16_t>(Shift));
}

void frmOption::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl+Tab with no other modifier is taken here. The remaining keys, Esc among them, go
    // to CancelDialog.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        runGuarded("Form_KeyDown", [this] { Form_KeyDown(9, 2); });
        event->accept();
        return;
    }
    CancelDialog::keyPressEvent(event);
}

// Button 0 stores everything and closes, 1 closes without storing the options, 2 resets the
// current tab and 3 opens help. Buttons 1 to 3 store the selected tab first, so it is kept even if
// the dialog is then cancelled.
void frmOption::Command1_Click(int Index)
{
    tavo::checkIndex("Command1", Index, 3);
    switch (Index) {
    case 0: {
        // Reached with Enter: the box with the focus is checked as if it had been left.
        runLeaveCheck(focusWidget());
        // An empty text means success. Any other text is the reason, which goes into the message.
        if (const std::string failure = storeOptions(); !failure.empty()) {
            // Nothing was stored: the dialog stays open with the user's values.
            tavo::host().messageBox("The options were not saved: " + failure + ".", tavo::mb::Information, kTitle);
            return;
        }
        // Reached only after the options were written, so a failed save returns before the axis is
        // applied.
        applyAxis();
        // Raised just before unload in both closing cases. The failed save above leaves it down,
        // because the dialog stays open.
        leaving_ = true;
        unload(0);
        return;
    }
    case 1:
        storeTab();
        leaving_ = true;
        // The number given to unload sets this case apart from OK, which passes 0.
        unload(kCancelError);
        return;
    case 2: {
        // Stored before the question is asked, so a No keeps the tab number too.
        storeTab();
        if (tavo::host().messageBox("Take default options for this tab ?",
                                    tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2,
                                    kTitle) != tavo::mb::Yes)
            return;
        // With no tab selected the index is -1 and the number 0, which raises the error instead of
        // resetting nothing unnoticed.
        const int tab = TabStrip1->currentIndex() + 1;
        if (tab < 1 || tab > 6)
            tavo::raiseError51("TabStrip1 index " + std::to_string(tab));
        // Axis and Misc have their own ways back to the defaults, with Tile Vertical for Misc; for
        // the other four tabs it is the fields marked with that tab number. storeOptions is not
        // called here, so storing is left to OK.
        if (tab == 4)
            readAxis(false);
        else if (tab == 6)
            Option51[2]->setChecked(true);
        else
            for (const Field& f : fields_)
                if (f.tab == tab)
                    setDefault(f);
        return;
    }
    case 3: {
        const int tab = TabStrip1->currentIndex() + 1;
        storeTab();
        // The topic joins a fixed word, a horizontal bar and the tab's caption, so the fourth tab
        // asks for "Option―Axis". With no valid tab the caption is left off.
        tavo::fncCommonDialogHelp(std::string("Option\u2015") + (tab >= 1 && tab <= 6 ? kTabs[tab - 1] : ""));
        return;
    }
    }
}

// Returns an empty text when all was written and otherwise a description of the failure, which
// Command1_Click shows.
std::string frmOption::storeOptions() const
{
    tavo::ProfileBatch batch; // one rewrite of the settings file, or none
    bool written = fncOptionWrite(Option::SelectedTab, std::to_string(TabStrip1->currentIndex() + 1));
    // The call stands to the left of &&, so it is made even after an earlier write has failed.
    // With the sides swapped, the first failure would skip the fields that follow.
    written = storeFields(2, 32) && written;
    written = storeFields(33, 42) && written;
    // With no option checked the index is negative and 2 is stored, the same choice the defaults
    // button makes.
    const int arrange = tavo::fncControlOptionIndex(Option51);
    written = fncOptionWrite(Option::WindowArrange, std::to_string(arrange < 0 ? 2 : arrange)) && written;
    // flush comes first in the condition, so it is called whatever written holds; success needs
    // both.
    if (batch.flush() && written)
        return {};
    return tavo::fncUtilWriteFailure(fncMainSettingsFile());
}

// Writes the tab number alone, outside the batch used by storeOptions, for the buttons that leave
// the other options as they are.
void frmOption::storeTab() const
{
    tavo::fncUtilSideWrite(fncOptionWrite(Option::SelectedTab, std::to_string(TabStrip1->currentIndex() + 1)),
                           "the options dialog's tab", fncMainSettingsFile());
}

// The main window serves both as the dialog's parent and as its link to the program. Form_Load
// runs before exec, so the controls are filled before the user sees them, and the error number is
// read while the dialog object still exists.
int showOptionDialog(mdiMain* main)
{
    frmOption dlg(main, main);
    dlg.Form_Load();
    dlg.exec();
    return dlg.errorNumber();
}
