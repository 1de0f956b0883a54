/*
 * Covers the helpers that work on forms and their controls: key filtering and field checks, saving
 * and restoring window placement, scaling and centring, blocking the user's close, and the list of
 * recent paths. The placement and recent-path helpers pass their data through a profile file, in
 * twips or as plain paths, and take the section or menu item from Qt object names. Tests that
 * touch that file derive from WinDirTest and clear the profile cache when they change the file
 * directly. The recent paths live in the global gRecentPath, so each of their tests fills it
 * before use.
 */
#include "services/modControl/modControl_qt.h"

#include "platform/core/error51.h"
#include "platform/core/profile.h"
#include "services/modUtil/modUtil.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_windir.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

using namespace tavo;
using tavo::test::ScriptedHost;
using tavo::test::WinDirTest;

namespace {
const std::string kIni = "Tavo.ini";
std::string read(const std::string& section, const std::string& key)
{
    return fncUtilGetProfileString(section, key, "<none>", kIni);
}
} // namespace

// The conversion is strict both ways: a space before the plus, or a number other than 0 and 1,
// raises Error51 instead of being taken as unchecked.
TEST(ControlCheckMark, PlusAndEmptyOnly)
{
    EXPECT_EQ(fncControlCheckValue("+"), 1);
    EXPECT_EQ(fncControlCheckValue(""), 0);
    EXPECT_EQ(fncControlCheckText(1), "+");
    EXPECT_EQ(fncControlCheckText(0), "");
    EXPECT_THROW(fncControlCheckValue(" +"), Error51);
    EXPECT_THROW(fncControlCheckValue("-"), Error51);
    EXPECT_THROW(fncControlCheckText(2), Error51);
    EXPECT_THROW(fncControlCheckText(-1), Error51);
}

// The filter reports its verdict twice, in the return value and in the key passed by reference; a
// refused key becomes 0 in both and costs one beep. For "1e-5" under "Double" the pattern is ynny,
// so e and the minus are refused and two beeps are expected. Backspace passes for the whole-number
// kinds tested, but not when the kind is empty or a literal list such as "AB".
TEST(ControlKeyFilter, KindsAllowTheirCharactersAndBeepOtherwise)
{
    struct Case { const char* kind; const char* typed; const char* passes; } cases[] = {
        {"Double", "1.5", "yyy"},
        {"Double", "1e-5", "ynny"},
        {"-Double", "-1.5", "yyyy"},
        {"Single", "2.", "yy"},
        {"-Single", "+-", "ny"},
        {"Integer", "12.", "yyn"},
        {"-Integer", "-12", "yyy"},
        {"-Integer", "1.0", "yny"},
        {"Long", "\b9", "yy"},
        {"-Long", "-\b", "yy"},
        {"", "1a\b", "nnn"},
        {"AB", "AB\b1a", "yynnn"},
        {"integer", "1i", "ny"}, // names match with letter case; otherwise the text is the list
    };
    for (auto c : cases) {
        ScriptedHost host;
        int expectedBeeps = 0;
        for (size_t i = 0; c.typed[i]; ++i) {
            // Going through unsigned char keeps a character code from turning negative where plain
            // char is signed.
            int16_t key = static_cast<unsigned char>(c.typed[i]);
            const int16_t typed = key;
            const int16_t out = fncControlKeyFilter(key, c.kind);
            const bool pass = c.passes[i] == 'y';
            EXPECT_EQ(out, pass ? typed : 0) << c.kind << " " << c.typed << " at " << i;
            EXPECT_EQ(key, pass ? typed : 0) << c.kind << " " << c.typed << " at " << i;
            expectedBeeps += pass ? 0 : 1;
        }
        EXPECT_EQ(host.beeps(), expectedBeeps) << c.kind << " " << c.typed;
    }
}

TEST(ControlFields, ComboOptionSelectAllAndNumericCheck)
{
    QComboBox combo;
    combo.addItems({"Elastic", "File"});
    EXPECT_EQ(fncControlComboSelect(combo, "File"), 1);
    EXPECT_EQ(combo.currentIndex(), 1);
    // The search respects letter case, and a failed one clears the selection instead of leaving
    // "File" chosen.
    EXPECT_EQ(fncControlComboSelect(combo, "file"), -1);
    EXPECT_EQ(combo.currentIndex(), -1);

    QRadioButton a, b, c;
    std::array<QAbstractButton*, 3> group{&a, &b, &c};
    // With no button checked there is no index to give, hence -1; otherwise the result is the
    // position in the array, from 0.
    EXPECT_EQ(fncControlOptionIndex(group), -1);
    b.setChecked(true);
    EXPECT_EQ(fncControlOptionIndex(group), 1);

    QLineEdit edit("12.5");
    edit.setCursorPosition(2);
    fncControlSelectAll(edit);
    EXPECT_EQ(edit.selectedText(), "12.5");
    EXPECT_EQ(edit.selectionStart(), 0);

    // A text that is no number is replaced by the given default, and a valid one keeps its
    // spelling. The comma in "1,5" does not count as a decimal separator, so that text is replaced
    // as well.
    struct Case { const char* typed; const char* after; } cases[] = {
        {"abc", "7"}, {"", "7"}, {"1E-05", "1E-05"}, {"-3.5", "-3.5"}, {"1,5", "7"}};
    for (auto k : cases) {
        edit.setText(k.typed);
        fncControlCheckNumeric(edit, "7");
        EXPECT_EQ(edit.text().toStdString(), k.after) << k.typed;
    }
    edit.setText("x");
    // A default given as a number is turned into text first, and 0.00001 has to come out in
    // exponent form.
    fncControlCheckNumeric(edit, 0.00001);
    EXPECT_EQ(edit.text(), "1E-05");
}

// ---- placement ------------------------------------------------------------------------------

namespace {
// Default placement on the primary screen, in pixels: 15 %, 15 %, 70 %, 70 %.
QRect defaultPlacement()
{
    // Adding 0.5 before the cast, which drops the fraction, rounds to the nearest pixel: for a
    // width of 1366, 15 % is 204.9 and becomes 205, and 70 % is 956.2 and becomes 956.
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return QRect(s.x() + int(s.width() * 0.15 + 0.5), s.y() + int(s.height() * 0.15 + 0.5),
                 int(s.width() * 0.7 + 0.5), int(s.height() * 0.7 + 0.5));
}
} // namespace

// Adds a scripted host to the winDir folder of WinDirTest, so that the profile file written by one
// of these tests stays apart from the user's own.
struct Placement : WinDirTest {
    ScriptedHost host;
};

// One pixel is 15 twips here: x 100 is stored as 1500, y 80 as 1200, and the size 400 by 300 as
// 6000 by 4500. Loading divides by the same factor, so the round trip must be exact.
TEST_F(Placement, MainWindowRoundTripInTwips)
{
    QWidget w;
    w.setObjectName("mdiMain");
    w.move(100, 80);
    w.resize(400, 300);
    fncControlSaveWindow(w, kIni);
    EXPECT_EQ(read("mdiMain", "State"), "0");
    EXPECT_EQ(read("mdiMain", "Left"), "1500");
    EXPECT_EQ(read("mdiMain", "Top"), "1200");
    EXPECT_EQ(read("mdiMain", "Width"), "6000");
    EXPECT_EQ(read("mdiMain", "Height"), "4500");

    // Only the object name links this second widget to the saved section.
    QWidget again;
    again.setObjectName("mdiMain");
    fncControlLoadWindow(again, kIni);
    EXPECT_EQ(again.geometry(), QRect(100, 80, 400, 300));
    EXPECT_EQ(again.windowState(), Qt::WindowNoState);
}

TEST_F(Placement, MainWindowStatesAndDefaults)
{
    struct Case { const char* state; bool maximized; bool stored; } cases[] = {
        {nullptr, false, false}, // no section
        {"1", false, false},     // closed minimized: normal at the default placement
        {"2", true, false},      // maximized, default as the normal placement
        {"3", false, true},      // outside the set: normal
        {"-1", false, true},
    };
    for (auto c : cases) {
        // The file and the cached profile both have to go, or a case could read back values
        // written by the one before; the first case depends on finding no section at all.
        profileCacheClear();
        std::remove(winDir.file(kIni).c_str());
        // Each case with a state also stores a full rectangle, so states 1 and 2 show that it is
        // ignored in favour of the default placement.
        if (c.state) {
            fncUtilWriteProfileString("mdiMain", "State", c.state, kIni);
            fncUtilWriteProfileString("mdiMain", "Left", "1500", kIni);
            fncUtilWriteProfileString("mdiMain", "Top", "1200", kIni);
            fncUtilWriteProfileString("mdiMain", "Width", "6000", kIni);
            fncUtilWriteProfileString("mdiMain", "Height", "4500", kIni);
        }
        QWidget w;
        w.setObjectName("mdiMain");
        fncControlLoadWindow(w, kIni);
        const char* what = c.state ? c.state : "none";
        EXPECT_EQ(bool(w.windowState() & Qt::WindowMaximized), c.maximized) << what;
        EXPECT_FALSE(w.windowState() & Qt::WindowMinimized) << what;
        EXPECT_EQ(w.geometry(), c.stored ? QRect(100, 80, 400, 300) : defaultPlacement()) << what;
    }
}

// At 15 twips to the pixel the stored corner is x -10000, y 6000, outside the desktop. Only the
// position is given up for the default one; the stored size of 400 by 300 is kept.
TEST_F(Placement, OffScreenPlacementComesBackOnThePrimaryScreen)
{
    fncUtilWriteProfileString("mdiMain", "State", "0", kIni);
    fncUtilWriteProfileString("mdiMain", "Left", "-150000", kIni);
    fncUtilWriteProfileString("mdiMain", "Top", "90000", kIni);
    fncUtilWriteProfileString("mdiMain", "Width", "6000", kIni);
    fncUtilWriteProfileString("mdiMain", "Height", "4500", kIni);
    QWidget w;
    w.setObjectName("mdiMain");
    fncControlLoadWindow(w, kIni);
    EXPECT_EQ(w.geometry(), QRect(defaultPlacement().topLeft(), QSize(400, 300)));
}

// Damaged stored placements are bounded before they become pixels: no size beyond the screen's
// available area, no position off the desktop, and a text that is no finite single the default.
TEST_F(Placement, DamagedPlacementIsBoundedToTheScreen)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect byDefault = defaultPlacement();
    // Left and width vary while top and height stay at 80 and 300 pixels. A width of 1E+7 twips is
    // about 666667 pixels and is cut to the available width; a window that wide fits only from the
    // left edge, so x moves from 100 to avail.left(). With left also at 2E+10 the position is
    // first replaced by the default, which is why that case expects the default top instead of 80.
    // A negative width ends at 1 pixel, not at the default.
    struct Case {
        const char* left;
        const char* width;
        QRect expected;
    } cases[] = {
        // Sizes as large as the screen, moved to lie on it.
        {"1500", "2E+10", QRect(avail.left(), 80, avail.width(), 300)},
        {"1500", "1E+30", QRect(avail.left(), 80, avail.width(), 300)},
        {"1500", "1E+7", QRect(avail.left(), 80, avail.width(), 300)},
        {"2E+10", "2E+10", QRect(avail.left(), byDefault.top(), avail.width(), 300)},
        {"1500", "1E+40", QRect(100, 80, byDefault.width(), 300)}, // beyond a single: the default
        {"1500", "-6000", QRect(100, 80, 1, 300)},
        {"-1E+30", "6000", QRect(avail.left(), 80, 400, 300)}, // at the left edge
        {"1E+30", "6000", QRect(byDefault.topLeft(), QSize(400, 300))}, // past the right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.width);
        // All five keys are written anew for each case, so nothing of the previous one is left and
        // the file need not be removed.
        fncUtilWriteProfileString("mdiMain", "State", "0", kIni);
        fncUtilWriteProfileString("mdiMain", "Left", c.left, kIni);
        fncUtilWriteProfileString("mdiMain", "Top", "1200", kIni);
        fncUtilWriteProfileString("mdiMain", "Width", c.width, kIni);
        fncUtilWriteProfileString("mdiMain", "Height", "4500", kIni);
        QWidget w;
        w.setObjectName("mdiMain");
        fncControlLoadWindow(w, kIni);
        EXPECT_EQ(w.geometry(), c.expected);
    }
}

// For a form inside an MDI area the helpers are handed the content widget but have to act on the
// QMdiSubWindow around it. Only State is stored; a state other than 2 opens the child normal,
// including 1, which would mean minimized.
TEST_F(Placement, ChildWindowsKeepOnlyTheirState)
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    auto* content = new QWidget;
    content->setObjectName("frmTable");
    QMdiSubWindow* sub = area.addSubWindow(content);
    sub->showMaximized();
    fncControlSaveWindow(*content, kIni);
    EXPECT_EQ(read("frmTable", "State"), "2");
    EXPECT_EQ(read("frmTable", "Left"), "<none>");

    struct Case { const char* state; bool maximized; } cases[] = {{"2", true}, {"1", false}, {"0", false}, {"7", false}};
    for (auto c : cases) {
        fncUtilWriteProfileString("frmTable", "State", c.state, kIni);
        auto* other = new QWidget;
        other->setObjectName("frmTable");
        QMdiSubWindow* s = area.addSubWindow(other);
        // The state is applied before the window is first shown, and show() must not undo it.
        fncControlLoadWindow(*other, kIni);
        s->show();
        EXPECT_EQ(s->isMaximized(), c.maximized) << c.state;
        EXPECT_FALSE(s->isMinimized()) << c.state;
        // The subwindow owns its content, so this frees both and leaves the area empty for the
        // next case.
        delete s;
    }
    // Four loads have run, and at least as many rounds of event processing are expected from the
    // host.
    EXPECT_GE(host.processEventsCalls(), 4);
}

// Scaling must leave alone whatever a layout positions, because the layout would set it again from
// the parent's size. The first form mixes both kinds of placement; the dialog after it is governed
// by a layout as a whole, so even its own size stays.
TEST(WindowHelpers, ScaleMovesOnlyWhatIsPlacedByCoordinates)
{
    QWidget form;
    form.resize(450, 300);
    auto* placed = new QLineEdit(&form);
    placed->setObjectName("Text1");
    placed->setGeometry(90, 30, 180, 60);
    auto* panel = new QWidget(&form);
    panel->setObjectName("Frame1");
    panel->setGeometry(0, 150, 90, 90);
    auto* laidOut = new QLineEdit(panel);
    laidOut->setObjectName("Text2");
    (new QVBoxLayout(panel))->addWidget(laidOut);
    panel->layout()->activate();
    const QRect laidOutBefore = laidOut->geometry();

    // "●" 200 twips wide and 240 high against 180: x by 10/9, y by 4/3.
    fncControlScaleFormBy(form, 200.0 / 180, 240.0 / 180);
    // Worked through: 90 and 180 times 10/9 give 100 and 200, 30 and 60 times 4/3 give 40 and 80.
    // The form grows from 450 by 300 to 500 by 400 by the same factors.
    EXPECT_EQ(placed->geometry(), QRect(100, 40, 200, 80));
    EXPECT_EQ(panel->geometry(), QRect(0, 200, 100, 120));
    EXPECT_EQ(form.size(), QSize(500, 400));
    // Only the corner is compared, since the layout may stretch the field when its panel grows.
    EXPECT_EQ(laidOut->geometry().topLeft(), laidOutBefore.topLeft());

    QWidget dialog;
    auto* inLayout = new QLineEdit(&dialog);
    inLayout->setObjectName("Text3");
    auto* outer = new QVBoxLayout(&dialog);
    outer->addWidget(inLayout);
    // This field sits in a row nested inside the outer layout; looking only at the outer layout's
    // direct items would miss it and scale it by 2.
    auto* inNested = new QLineEdit(&dialog);
    inNested->setObjectName("Text4");
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    row->addWidget(inNested);
    dialog.resize(300, 200);
    // The dialog is never shown, so the layout has to be run by hand before the geometry is noted.
    outer->activate();
    const QRect nestedBefore = inNested->geometry();
    fncControlScaleFormBy(dialog, 2, 2);
    EXPECT_EQ(dialog.size(), QSize(300, 200));
    EXPECT_EQ(inNested->geometry(), nestedBefore);
}

// Fitting repeats the child's left and top offsets as margins on the right and bottom: 400 - 2 * 8
// = 384 and 266 - 2 * 4 = 258.
TEST(WindowHelpers, FitToParentAndCentre)
{
    QWidget parent;
    parent.resize(400, 266);
    QWidget child(&parent);
    child.move(8, 4); // 120 x 60 twips
    fncControlFitToParent(child);
    EXPECT_EQ(child.size(), QSize(384, 258));
    // Here the margins exceed the parent: 10 - 16 and 6 - 8 are negative, and the size must stop
    // at 0.
    parent.resize(10, 6);
    fncControlFitToParent(child);
    EXPECT_EQ(child.size(), QSize(0, 0));

    QWidget dialog;
    dialog.resize(200, 100);
    fncControlCenterForm(dialog);
    const QRect s = dialog.screen()->geometry();
    // Centring counts the frame, not just the client area, so the check uses frameGeometry().
    const QRect f = dialog.frameGeometry();
    EXPECT_EQ(f.x(), s.x() + (s.width() - f.width()) / 2);
    EXPECT_EQ(f.y(), s.y() + (s.height() - f.height()) / 2);
}

namespace {
// Finds the close button's centre in the subwindow's coordinates by asking the style, as its place
// depends on the style in use. The option has to carry the window's flags, state and title before
// the title-bar height is queried, and the bar starts inside the frame border.
QPoint closeButtonOf(QMdiSubWindow* sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    opt.text = sub->windowTitle();
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(border, border, sub->width() - 2 * border, height);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub).center();
}

// Finds the Close entry by its caption with the mnemonic mark removed; returns null when the menu
// has none, so callers must check.
QAction* closeItem(QMdiSubWindow* sub)
{
    for (QAction* a : sub->systemMenu()->actions())
        if (a->text().remove('&') == "Close")
            return a;
    return nullptr;
}
} // namespace

// Tries each way a user has to close a locked child: title-bar button, menu icon and menu entry. A
// close() from code must still work.
TEST(WindowHelpers, DisabledCloseStopsTheUserButNotTheProgram)
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    auto addChild = [&](const char* title) {
        auto* content = new QWidget;
        content->setObjectName("frmChart");
        QMdiSubWindow* sub = area.addSubWindow(content);
        // Without this a closed window would be deleted and could not be asked whether it is
        // visible; in return the test deletes both windows itself.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setWindowTitle(title);
        sub->resize(300, 200);
        sub->show();
        return sub;
    };
    // An unlocked window is clicked first as a control: if the computed point missed the button,
    // the locked window would stay open for the wrong reason.
    QMdiSubWindow* free = addChild("free");
    // The title bar acts on the button the mouse hovers, so move there first.
    QTest::mouseMove(free, closeButtonOf(free));
    QTest::mouseClick(free, Qt::LeftButton, {}, closeButtonOf(free));
    EXPECT_FALSE(free->isVisible()); // the click lands on the close button

    QMdiSubWindow* locked = addChild("locked");
    fncControlDisableClose(*locked->widget());
    EXPECT_TRUE(fncControlIsCloseDisabled(*locked->widget()));
    QAction* item = closeItem(locked);
    ASSERT_NE(item, nullptr);
    // The entry is greyed out but stays in the menu.
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(item->isVisible());
    QTest::mouseMove(locked, closeButtonOf(locked));
    QTest::mouseClick(locked, Qt::LeftButton, {}, closeButtonOf(locked));
    EXPECT_TRUE(locked->isVisible());
    QTest::mouseDClick(locked, Qt::LeftButton, {}, QPoint(12, 12)); // system-menu icon
    EXPECT_TRUE(locked->isVisible());
    item->trigger();
    EXPECT_TRUE(locked->isVisible());

    EXPECT_TRUE(locked->close()); // Close All still closes it
    EXPECT_FALSE(locked->isVisible());
    delete free;
    delete locked;
}

// A maximized child has no title bar of its own; its buttons move into the main window's menu bar,
// so the lock has to hold there as well.
TEST(WindowHelpers, DisabledCloseHoldsForAMaximizedChildToo)
{
    QMainWindow frame;
    frame.menuBar()->addMenu("&File");
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.resize(800, 600);
    frame.show();
    QMdiSubWindow* sub = area->addSubWindow(new QWidget);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->showMaximized();
    // Lets the pending show and maximize events run, so that the menu bar has received the child's
    // controls before they are searched for.
    QApplication::processEvents();
    // Here the subwindow itself is passed, while the previous test passes the widget inside it;
    // both forms have to work.
    fncControlDisableClose(*sub);
    // The child's buttons sit at the right end of the menu bar, its menu icon at the left.
    QWidget* buttons = nullptr;
    QWidget* icon = nullptr;
    // These widgets are of classes private to Qt, so they can be told apart only by class name.
    for (QWidget* w : frame.menuBar()->findChildren<QWidget*>()) {
        if (qstrcmp(w->metaObject()->className(), "QMdi::ControllerWidget") == 0)
            buttons = w;
        if (qstrcmp(w->metaObject()->className(), "QMdi::ControlLabel") == 0)
            icon = w;
    }
    // The buttons are required, or the click would prove nothing; the icon is optional and is
    // tested only if found.
    ASSERT_NE(buttons, nullptr);
    const QPoint close(buttons->width() - 8, buttons->height() / 2);
    QTest::mouseMove(buttons, close);
    QTest::mouseClick(buttons, Qt::LeftButton, {}, close);
    EXPECT_TRUE(sub->isVisible());
    if (icon) {
        QTest::mouseDClick(icon, Qt::LeftButton, {}, icon->rect().center());
        EXPECT_TRUE(sub->isVisible());
    }
    EXPECT_TRUE(sub->close());
}

// ---- recent paths ---------------------------------------------------------------------------

namespace {

// A window with the menu actions the helpers look for: one separator and five items that share an
// object name and differ by their "Index" property. The window is the parent of all of them and
// deletes them, so the plain pointers need no cleanup.
struct RecentMenu {
    QWidget window;
    QAction* sepa;
    std::array<QAction*, 5> items{};
    RecentMenu()
    {
        sepa = new QAction(&window);
        sepa->setObjectName("mnuFileRecentPathSepa");
        sepa->setSeparator(true);
        for (int i = 0; i < 5; ++i) {
            items[size_t(i)] = new QAction(&window);
            items[size_t(i)]->setObjectName("mnuFileRecentPath");
            items[size_t(i)]->setProperty("Index", i);
        }
    }
    // Visible captions from the top of the menu, hidden items as "-".
    std::string shown() const
    {
        std::string s = sepa->isVisible() ? "sep" : "nosep";
        for (QAction* a : items)
            s += " " + (a->isVisible() ? a->text().toStdString() : std::string("-"));
        return s;
    }
};

// Joins the first five slots with commas, empty ones included. A trailing "!" reveals a path left
// in the sixth slot, which has to be empty after each operation.
std::string list()
{
    std::string s;
    for (size_t i = 0; i < 5; ++i)
        s += (i ? "," : "") + gRecentPath[i];
    return s + (gRecentPath[5].empty() ? "" : "!");
}

// Empties each slot before filling from the first, so nothing carries over between cases. The
// index is not checked; callers pass five paths at most.
void setList(std::initializer_list<const char*> paths)
{
    gRecentPath.fill("");
    size_t i = 0;
    for (const char* p : paths)
        gRecentPath[i++] = p;
}

} // namespace

// The list runs from oldest to newest while the menu runs the other way: slot i appears in item 4
// - i, so A in slot 0 is at the bottom. Adding a listed path moves it to the end, and adding to a
// full list drops the oldest. An empty slot is filled where it is, which is why Q lands before P.
// Removing closes the gap, and paths that differ in letter case are separate entries.
TEST(RecentPaths, AddRemoveAndShow)
{
    struct Case {
        std::initializer_list<const char*> before;
        char op;
        const char* path;
        const char* after;
        const char* menu;
    } cases[] = {
        {{}, 's', "", ",,,,", "nosep - - - - -"},
        {{"A", "B", "C"}, 's', "", "A,B,C,,", "sep - - C B A"},
        {{"A", "B", "C"}, '+', "B", "A,C,B,,", "sep - - B C A"},
        {{"A", "B", "C"}, '+', "C", "A,B,C,,", "sep - - C B A"},
        {{"A", "B", "C"}, '+', "D", "A,B,C,D,", "sep - D C B A"},
        {{"A", "B", "C", "D", "E"}, '+', "F", "B,C,D,E,F", "sep F E D C B"},
        {{"A", "B", "C", "D", "E"}, '+', "A", "B,C,D,E,A", "sep A E D C B"},
        {{"A", "B", "C", "D", "E"}, '+', "C", "A,B,D,E,C", "sep C E D B A"},
        {{"/p/Beam.inp"}, '+', "/p/beam.inp", "/p/Beam.inp,/p/beam.inp,,,", "sep - - - /p/beam.inp /p/Beam.inp"},
        {{"A", "B", "C"}, '-', "B", "A,C,,,", "sep - - - C A"},
        {{"A", "B", "C"}, '-', "A", "B,C,,,", "sep - - - C B"},
        {{"", "P"}, '+', "Q", "Q,P,,,", "sep - - - P Q"},
        {{"R&D.inp"}, 's', "", "R&D.inp,,,,", "sep - - - - R&&D.inp"},
    };
    for (auto c : cases) {
        RecentMenu m;
        setList(c.before);
        switch (c.op) {
        case '+': fncControlAddRecentPath(m.window, c.path); break;
        case '-': fncControlRemoveRecentPath(m.window, c.path); break;
        default: fncControlShowRecentPaths(m.window); break;
        }
        EXPECT_EQ(list(), c.after) << c.op << c.path;
        EXPECT_EQ(m.shown(), c.menu) << c.op << c.path;
    }
}

TEST(RecentPaths, RemovingAnUnlistedPathLeavesTheMenuAlone)
{
    RecentMenu m;
    setList({"A"});
    // A refresh would hide this item, as the slot behind it is empty, so the text and visibility
    // set here reveal whether one took place.
    m.items[0]->setText("untouched");
    m.items[0]->setVisible(true);
    fncControlRemoveRecentPath(m.window, "X");
    EXPECT_EQ(list(), "A,,,,");
    EXPECT_EQ(m.items[0]->text(), "untouched");
    EXPECT_TRUE(m.items[0]->isVisible());
}

// In a menu caption a single & marks a mnemonic, so it is doubled for display. The path used to
// open the file must come back without that doubling.
TEST(RecentPaths, ItemKeepsTheRealPath)
{
    RecentMenu m;
    setList({"/data/R&D.inp"});
    fncControlShowRecentPaths(m.window);
    EXPECT_EQ(m.items[4]->text(), "/data/R&&D.inp");
    EXPECT_EQ(fncControlRecentPathOf(*m.items[4]), "/data/R&D.inp");
}

struct RecentPathFile : WinDirTest {};

// Loading keeps gaps where the file has them, without closing up or sorting, and saving writes the
// five slots even when they are empty.
TEST_F(RecentPathFile, LoadAsStoredAndSaveEverySlot)
{
    winDir.write(kIni, "[RecentPath]\r\n0=\r\n1=/p/one.inp\r\n3=/p/three.inp\r\n");
    // The file was written directly, past the profile functions, so a cached copy has to be
    // dropped first.
    profileCacheClear();
    // Keys 2 and 4 are missing from the file; the filler shows that a missing key empties its
    // slot, and that the sixth slot is cleared too.
    gRecentPath.fill("x");
    RecentMenu m;
    fncControlLoadRecentPaths(m.window, kIni);
    EXPECT_EQ(list(), ",/p/one.inp,,/p/three.inp,");
    // The separator stays hidden although two paths are shown: it goes by slot 0, which is empty.
    EXPECT_EQ(m.shown(), "nosep - /p/three.inp - /p/one.inp -");

    // Slot 0 is the first free one, so the new path goes there and not after the last entry.
    fncControlAddRecentPath(m.window, "/p/new.inp");
    EXPECT_EQ(list(), "/p/new.inp,/p/one.inp,,/p/three.inp,");
    // Key 1 still holds /p/one.inp in the file; saving has to overwrite it with an empty value, or
    // the path would return at the next load.
    gRecentPath[1].clear();
    fncControlSaveRecentPaths(kIni);
    for (auto [key, value] : {std::pair{"0", "/p/new.inp"}, {"1", ""}, {"2", ""}, {"3", "/p/three.inp"}, {"4", ""}})
        EXPECT_EQ(read("RecentPath", key), value) << key;
    EXPECT_EQ(read("RecentPath", "5"), "<none>");
}
