/*
 * Helpers for form windows and their fields. Text entering a field by other ways than typing is
 * run through the field's key handler. Placements go to a profile file in twips and come back as
 * pixels, bounded to the screens. Closing is switched off by a property on the window, which one
 * application-wide event filter consults. The recent-path calls change the shared array first and
 * then refresh the menu items from it.
 */
#include "services/modControl/modControl_qt.h"

#include "platform/core/host.h"
#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "platform/qt/qtext.h"
#include "platform/qt/styles.h"
#include "platform/qt/twips.h"
#include "services/modUtil/modUtil.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTitleBar>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace tavo {

// ---- input fields ---------------------------------------------------------------------------

int16_t fncControlComboSelect(QComboBox& combo, const std::string& value)
{
    const QString v = toQString(value);
    // The first exact, case-sensitive match wins; without one, index -1 clears the selection.
    int found = -1;
    for (int k = 0; k < combo.count(); ++k) {
        if (combo.itemText(k) == v) {
            found = k;
            break;
        }
    }
    combo.setCurrentIndex(found);
    return static_cast<int16_t>(combo.currentIndex());
}

// Null entries are skipped but still counted, so the result is a position in the caller's list; -1
// means no button is checked.
int16_t fncControlOptionIndex(std::span<QAbstractButton* const> buttons)
{
    for (size_t k = 0; k < buttons.size(); ++k)
        if (buttons[k] && buttons[k]->isChecked())
            return static_cast<int16_t>(k);
    return -1;
}

void fncControlSelectAll(QLineEdit& edit) { edit.setSelection(0, int(edit.text().size())); }

void fncControlSelectAll(QComboBox& combo)
{
    // A combo box that is not editable has no line edit and is left alone.
    if (QLineEdit* e = combo.lineEdit())
        fncControlSelectAll(*e);
}

void fncControlCheckNumeric(QLineEdit& edit, const std::string& saved)
{
    if (!isNumeric(fromQString(edit.text())))
        edit.setText(toQString(saved));
}

void fncControlCheckNumeric(QLineEdit& edit, double saved) { fncControlCheckNumeric(edit, formatGeneral(saved)); }

void fncControlCheckNumeric(QComboBox& combo, const std::string& saved)
{
    if (!isNumeric(fromQString(combo.currentText())))
        combo.setEditText(toQString(saved));
}

void fncControlCheckNumeric(QComboBox& combo, double saved) { fncControlCheckNumeric(combo, formatGeneral(saved)); }

namespace {

// Offers the text to the key handler unit by unit, as if typed. One refused unit fails the whole
// text; nothing is trimmed. A handler that swaps a key for another does not change the text, since
// only a zero is looked at.
bool passesKeys(const QString& text, const std::function<void(int16_t&)>& keyPress)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Anything outside 0x20..0x7E is offered as 0x7F. A pasted character 8 would otherwise
        // count as Backspace, which the digit kinds let through.
        int16_t key = static_cast<int16_t>(u < 0x20 || u > 0x7E ? 0x7F : u);
        keyPress(key);
        if (key == 0)
            return false;
    }
    return true;
}

void insertFiltered(QLineEdit& edit, const QString& text, const std::function<void(int16_t&)>& keyPress)
{
    // Read-only is tested here because it holds back the user's editing, not a call from code.
    // insert() replaces the selection, as a paste does.
    if (!edit.isReadOnly() && !text.isEmpty() && passesKeys(text, keyPress))
        edit.insert(text);
}

} // namespace

// True means the event is used up and must not reach the field; false leaves it to the field.
// Ordinary key presses give false, so the handler has to see those by its usual route.
bool filterInsertedText(QLineEdit& edit, QEvent& event, const std::function<void(int16_t&)>& keyPress)
{
    switch (event.type()) {
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent&>(event).matches(QKeySequence::Paste))
            return false;
        insertFiltered(edit, toQString(host().clipboardText()), keyPress);
        return true;
    case QEvent::ContextMenu: {
        // The field's own menu, with its Paste taking the same road.
        QMenu* menu = edit.createStandardContextMenu();
        for (QAction* a : menu->actions()) {
            // Qt may append the shortcut to the caption after a tab, hence the test on its start.
            if (!a->text().startsWith(QLineEdit::tr("&Paste")))
                continue;
            // Cuts the link to the field's own paste(), which would insert the clipboard
            // unfiltered beside the filtered insertion.
            QObject::disconnect(a, nullptr, &edit, nullptr);
            a->setEnabled(!edit.isReadOnly() && host().clipboardHasText());
            // The handler is captured by value because popup() returns at once and the menu
            // outlives this call. With the field as context, the connection ends when the field is
            // destroyed.
            QObject::connect(a, &QAction::triggered, &edit, [&edit, keyPress] {
                insertFiltered(edit, toQString(host().clipboardText()), keyPress);
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent&>(event).globalPos());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (static_cast<QMouseEvent&>(event).button() != Qt::MiddleButton || !clipboard->supportsSelection())
            return false;
        // Middle click inserts at the caret; a selection left standing would be replaced by
        // insert().
        edit.deselect();
        insertFiltered(edit, clipboard->text(QClipboard::Selection), keyPress);
        return true;
    }
    case QEvent::Drop: {
        auto& drop = static_cast<QDropEvent&>(event);
        // A drop that passes is left to the field, which places the text itself. A refused one is
        // ignored, so it is reported as not taken.
        if (!drop.mimeData() || passesKeys(drop.mimeData()->text(), keyPress))
            return false;
        drop.ignore();
        return true;
    }
    case QEvent::InputMethod:
        // Only committed text is tested. While a composition is under way the commit string is
        // empty, and an empty text passes.
        return !passesKeys(static_cast<QInputMethodEvent&>(event).commitString(), keyPress);
    default: return false;
    }
}

// ---- windows --------------------------------------------------------------------------------

namespace {

// Name of the dynamic property that marks a window as not closable by the user;
// fncControlDisableClose() sets it and CloseGuard reads it.
constexpr char kCloseDisabled[] = "tavoCloseDisabled";

// Takes either the sub-window itself or the widget directly inside it; anything else gives null
// and is treated as a window of its own.
QMdiSubWindow* mdiChildOf(QWidget& w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(&w))
        return sub;
    return qobject_cast<QMdiSubWindow*>(w.parentWidget());
}

// Minimized is tested first, because a window minimized from its maximized state carries both
// flags.
int stateOf(const QWidget& w)
{
    if (w.windowState() & Qt::WindowMinimized)
        return 1;
    if (w.windowState() & Qt::WindowMaximized)
        return 2;
    return 0;
}

std::string twipsText(int pixels) { return formatGeneralSingle(static_cast<float>(pixelsToTwips(pixels))); }

QScreen* primaryScreen() { return QGuiApplication::primaryScreen(); }

// True when a useful part of the window's top edge (where its title bar is) is on some screen.
bool reachable(const QRect& r)
{
    // At least 40 pixels across, or the whole width of a narrower window, and 10 down must show on
    // one screen. With a single screen starting at 0, a window 1000 wide at x = -980 shows only 20
    // and fails.
    const QRect strip(r.x(), r.y(), std::max(1, r.width()), 20);
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect hit = s->availableGeometry().intersected(strip);
        if (hit.width() >= std::min(40, strip.width()) && hit.height() >= 10)
            return true;
    }
    return false;
}

int px(float twips) { return twipsToPixels(twips); }

// Every screen's available area together: where a stored position may lie.
QRect desktopArea(const QRect& fallback)
{
    // The union is one rectangle, so with screens of unequal size it also covers places on no
    // screen. That is why a position within it still has to pass reachable().
    QRect all;
    for (QScreen* s : QGuiApplication::screens())
        all = all.united(s->availableGeometry());
    return all.isEmpty() ? fallback : all;
}

// A window no larger than the screen it starts on is moved, where it runs over an edge, to lie
// on that screen (the primary one when its corner is on none).
QRect fittedOnItsScreen(const QRect& r, const QRect& primaryAvail)
{
    QRect avail = primaryAvail;
    for (QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().contains(r.topLeft()))
            avail = s->availableGeometry();
    // Bounding the size first keeps the upper limits of the two clamps from falling below the
    // lower ones.
    const QSize size = r.size().boundedTo(avail.size());
    // Uses left plus width because QRect::right() is one less. On a screen from 0 to 1920, an 800
    // wide window at 1500 moves to 1120.
    const int x = std::clamp(r.x(), avail.left(), avail.left() + avail.width() - size.width());
    const int y = std::clamp(r.y(), avail.top(), avail.top() + avail.height() - size.height());
    return QRect(QPoint(x, y), size);
}

// The stored placement in pixels, bounded before any conversion to int: a size no larger than
// the screen's available area, a position on the desktop. A text that is no finite number
// takes the default.
QRect storedPlacement(const std::string& section, const std::string& fileName, const float (&byDefault)[4],
                      const QRect& avail, const QRect& desktop)
{
    static const char* const keys[4] = {"Left", "Top", "Width", "Height"};
    double v[4];
    for (int k = 0; k < 4; ++k) {
        const double twips = fncUtilGetProfileSingle(section, keys[k], byDefault[k], fileName);
        // std::clamp would hand a NaN straight through, so the default has to replace it before
        // the bounds are applied.
        v[k] = (std::isfinite(twips) ? twips : double(byDefault[k])) / kTwipsPerPixel;
    }
    const double w = std::clamp(v[2], 1.0, double(std::max(1, avail.width())));
    const double h = std::clamp(v[3], 1.0, double(std::max(1, avail.height())));
    const double x = std::clamp(v[0], double(desktop.left()), double(desktop.right()));
    const double y = std::clamp(v[1], double(desktop.top()), double(desktop.bottom()));
    return QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(w)), int(std::lround(h)));
}

} // namespace

void fncControlSaveWindow(QWidget& window, const std::string& fileName)
{
    const std::string section = fromQString(window.objectName());
    ProfileBatch batch;
    bool written = true;
    const auto put = [&](const char* key, const std::string& value) {
        // The write comes before the &&, so one failed key does not keep the later ones from being
        // written.
        written = fncUtilWriteProfileString(section, key, value, fileName) != 0 && written;
    };
    // A child stores its state alone, as loading restores nothing else for it.
    if (QMdiSubWindow* sub = mdiChildOf(window)) {
        put("State", std::to_string(stateOf(*sub)));
    } else {
        put("State", std::to_string(stateOf(window)));
        // x() and y() include the frame while width() and height() leave it out; move() and
        // resize() take the same pairs back when loading.
        put("Left", twipsText(window.x()));
        put("Top", twipsText(window.y()));
        put("Width", twipsText(window.width()));
        put("Height", twipsText(window.height()));
    }
    fncUtilSideWrite(batch.flush() && written, "the placement of " + section, fileName);
}

void fncControlLoadWindow(QWidget& window, const std::string& fileName)
{
    const std::string section = fromQString(window.objectName());
    const int state = GetPrivateProfileIntA(section.c_str(), "State", 0, fileName.c_str());
    if (QMdiSubWindow* sub = mdiChildOf(window)) {
        // Only maximized is restored for a child; one saved as minimized comes back normal.
        sub->setWindowState(state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
        host().processEvents();
        return;
    }
    QScreen* screen = primaryScreen();
    const QRect sg = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    const float sw = static_cast<float>(pixelsToTwips(sg.width()));
    const float sh = static_cast<float>(pixelsToTwips(sg.height()));
    // The default is 70% of the screen, centred: on 1920 x 1080 at the origin that is 1344 x 756
    // at (288, 162).
    const float dl = sw * 0.3f / 2, dt = sh * 0.3f / 2, dw = sw * 0.7f, dh = sh * 0.7f;
    const QRect byDefault(sg.x() + px(dl), sg.y() + px(dt), px(dw), px(dh));

    QRect place = byDefault;
    // Under states 1 and 2 the file holds the geometry of the minimized or maximized window, not
    // its normal one, so the default is used.
    if (state != 1 && state != 2) {
        const QRect avail = screen ? screen->availableGeometry() : sg;
        place = storedPlacement(section, fileName, {dl, dt, dw, dh}, avail, desktopArea(avail));
        // When the title strip is out of reach, as after a screen was removed, the stored size is
        // kept and only the corner comes from the default.
        if (!reachable(place))
            place = QRect(byDefault.topLeft(), place.size().boundedTo(avail.size()));
        place = fittedOnItsScreen(place, avail);
    }
    // Normal state comes first and maximizing last, so that move() and resize() set the geometry
    // to which a maximized window later returns.
    window.setWindowState(Qt::WindowNoState);
    window.move(place.topLeft());
    window.resize(place.size());
    if (state == 2)
        window.setWindowState(Qt::WindowMaximized);
}

// Takes the factors from the window's font: the advance of one round dot and the line height, both
// in twips, over 180. An advance of 12 pixels is 180 twips and gives 1; a height of 15 pixels
// gives 1.25.
void fncControlScaleForm(QWidget& window)
{
    const QFontMetricsF fm(window.font());
    const QString dot(QChar(0x25CF));
    const double fx = pixelsToTwips(fm.horizontalAdvance(dot)) / 180.0;
    const double fy = pixelsToTwips(fm.height()) / 180.0;
    fncControlScaleFormBy(window, fx, fy);
}

namespace {

// True when the layout, or a layout nested in it, places the widget.
bool placesWidget(QLayout& layout, const QWidget* w)
{
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == w)
            return true;
        if (QLayout* inner = item->layout(); inner && placesWidget(*inner, w))
            return true;
    }
    return false;
}

} // namespace

void fncControlScaleFormBy(QWidget& window, double fx, double fy)
{
    auto scaled = [fx, fy](const QRect& g) {
        return QRect(int(std::lround(g.x() * fx)), int(std::lround(g.y() * fy)), int(std::lround(g.width() * fx)),
                     int(std::lround(g.height() * fy)));
    };
    // The search reaches all depths. Geometry is relative to the parent, so scaling a nested
    // control once by the same factors keeps it in proportion.
    for (QWidget* c : window.findChildren<QWidget*>()) {
        // Qt's own inner widgets (a combo box's line edit, a scroll area's viewport) are placed
        // by their owners, and widgets in a layout by the layout.
        if (c->isWindow() || c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QWidget* p = c->parentWidget();
        if (p && p->layout() && placesWidget(*p->layout(), c))
            continue;
        c->setGeometry(scaled(c->geometry()));
    }
    // A window without a layout of its own scales along, corner included: by 1.5, a 400 x 300
    // window at (100, 80) becomes 600 x 450 at (150, 120).
    if (!window.layout()) {
        const QRect g = scaled(QRect(window.pos(), window.size()));
        window.move(g.topLeft());
        window.resize(g.size());
    }
}

// Centres the outer frame, title bar and borders included, on the full screen and not the
// available area: a 1000 x 600 frame on 1920 x 1080 goes to (460, 240) from the screen's corner.
void fncControlCenterForm(QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : primaryScreen();
    if (!screen)
        return;
    const QRect sg = screen->geometry();
    const QRect frame = window.frameGeometry();
    window.move(sg.x() + (sg.width() - frame.width()) / 2, sg.y() + (sg.height() - frame.height()) / 2);
}

// Repeats the control's own offset as the margin on the far sides: at (10, 10) in a 300 x 200
// contents area it becomes 280 x 180. An offset above half the area gives size 0.
void fncControlFitToParent(QWidget& control)
{
    QWidget* parent = control.parentWidget();
    if (!parent)
        return;
    const QRect inner = parent->contentsRect();
    control.resize(std::max(0, inner.width() - 2 * control.x()), std::max(0, inner.height() - 2 * control.y()));
}

namespace {

// Keeps the user from closing a window whose close command is off: mouse input to its title
// bar (and to the frame's buttons of a maximized child) is delivered under a guard, and a close
// that comes of it is refused. Closing from code is not affected.
// Draws an MDI child's title bar with the close box greyed and deaf to the pointer.
class GreyedCloseStyle : public CachedIconStyle {
public:
    using CachedIconStyle::CachedIconStyle;
    // The base style draws the bar without a close box, then the icon is painted in its disabled
    // look where the box belongs. Other controls, and bars without a close box, pass through
    // unchanged.
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(opt);
        if (cc != CC_TitleBar || !bar || !(bar->subControls & SC_TitleBarCloseButton)) {
            QProxyStyle::drawComplexControl(cc, opt, p, w);
            return;
        }
        QStyleOptionTitleBar o = *bar;
        o.subControls &= ~SC_TitleBarCloseButton;
        // Dropped from the active parts too, so that no hover or pressed look is drawn.
        o.activeSubControls &= ~SC_TitleBarCloseButton;
        QProxyStyle::drawComplexControl(cc, &o, p, w);
        // Asked with the caller's option, because the copy no longer has the close box among its
        // parts.
        const QRect box = subControlRect(CC_TitleBar, bar, SC_TitleBarCloseButton, w);
        if (box.isEmpty())
            return;
        // The style reads the icon from its image files each time it is asked.
        if (closeIcon_.isNull())
            closeIcon_ = standardIcon(SP_TitleBarCloseButton, &o, w);
        closeIcon_.paint(p, box, Qt::AlignCenter, QIcon::Disabled);
    }

    // One for every window whose close box is greyed: a style made for each would be made and
    // polished anew for every result window of every job.
    static GreyedCloseStyle* shared(const QString& baseName)
    {
        // Built once: the first caller's base name decides, and the name given by later calls is
        // not used.
        static GreyedCloseStyle* style = [&] {
            auto* s = new GreyedCloseStyle(baseName);
            // QWidget::setStyle() does not take ownership, so the application object is made the
            // owner.
            s->setParent(qApp);
            return s;
        }();
        return style;
    }

private:
    mutable QIcon closeIcon_;
};

// Tells the user's closing from the code's by nesting. While a mouse event for a guarded object is
// being delivered, depth_ is above 0, and a Close that reaches a marked window in that time is
// refused. At depth 0 a Close passes, so close() called elsewhere in the code still works.
class CloseGuard : public QObject {
public:
    static CloseGuard& instance()
    {
        static CloseGuard* guard = [] {
            auto* g = new CloseGuard;
            g->setParent(qApp);
            qApp->installEventFilter(g);
            return g;
        }();
        return *guard;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Close:
            if (depth_ > 0 && o->property(kCloseDisabled).toBool()) {
                e->ignore();
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (depth_ == 0 && guarded(o)) {
                ++depth_;
                // The event sent again meets this filter with depth_ at 1 and goes on to its
                // receiver. Returning true afterwards stops the first delivery, or the click would
                // be handled twice.
                QCoreApplication::sendEvent(o, e);
                --depth_;
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    static bool guarded(QObject* o)
    {
        if (o->property(kCloseDisabled).toBool())
            return true;
        // The buttons and the menu icon a maximized child puts into the frame's menu bar.
        const char* name = o->metaObject()->className();
        // These classes are private to Qt, so they can be told only by name. They count as guarded
        // for any child; whether the Close is refused still depends on the mark of the window
        // receiving it.
        return qstrcmp(name, "QMdi::ControllerWidget") == 0 || qstrcmp(name, "QMdi::ControlLabel") == 0;
    }
    int depth_ = 0;
};

} // namespace

void fncControlDisableClose(QWidget& window)
{
    CloseGuard::instance();
    if (QMdiSubWindow* sub = mdiChildOf(window)) {
        // The sub-window is marked as well as the widget given, since the Close caused by its
        // title bar arrives at the sub-window.
        sub->setProperty(kCloseDisabled, true);
        // The title bar's close box is drawn greyed, as a disabled system-menu Close shows.
        if (!dynamic_cast<GreyedCloseStyle*>(sub->style()))
            sub->setStyle(GreyedCloseStyle::shared(baseStyleName(sub->style())));
        if (QMenu* menu = sub->systemMenu()) {
            for (QAction* a : menu->actions()) {
                // The shortcut finds the entry under a translated caption too; text() returns a
                // copy, so removing the ampersand leaves the menu as it is.
                if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4) ||
                    a->text().remove(QLatin1Char('&')).compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0)
                    a->setEnabled(false);
            }
        }
    }
    window.setProperty(kCloseDisabled, true);
    if (window.isWindow()) {
        // Changing a window flag hides a visible window, so visibility is noted beforehand and
        // restored.
        const bool shown = window.isVisible();
        window.setWindowFlag(Qt::WindowCloseButtonHint, false);
        if (shown)
            window.show();
    }
}

bool fncControlIsCloseDisabled(const QWidget& window) { return window.property(kCloseDisabled).toBool(); }

// ---- recent paths ---------------------------------------------------------------------------

void fncControlLoadRecentPaths(QWidget& window, const std::string& fileName)
{
    fncControlReadRecentPaths(fileName);
    fncControlShowRecentPaths(window);
}

void fncControlAddRecentPath(QWidget& window, const std::string& path)
{
    fncControlAddRecentPathToList(path);
    fncControlShowRecentPaths(window);
}

void fncControlRemoveRecentPath(QWidget& window, const std::string& path)
{
    if (fncControlRemoveRecentPathFromList(path))
        fncControlShowRecentPaths(window);
}

void fncControlShowRecentPaths(QWidget& window)
{
    // The list fills from slot 0, so an empty slot 0 means there are no paths and nothing to
    // separate.
    if (QAction* sepa = window.findChild<QAction*>("mnuFileRecentPathSepa"))
        sepa->setVisible(!gRecentPath[0].empty());
    for (QAction* item : window.findChildren<QAction*>("mnuFileRecentPath")) {
        bool ok = false;
        const int i = item->property("Index").toInt(&ok);
        if (!ok || i < 0 || i > 4)
            continue;
        // Index 0 shows slot 4 and index 4 the oldest path. With three paths, indexes 2, 3 and 4
        // are visible, newest first, and 0 and 1 are hidden.
        const std::string& path = gRecentPath[size_t(4 - i)];
        QString caption = toQString(path);
        // A single ampersand in a caption would be taken as a mnemonic mark and not shown.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        item->setText(caption);
        // The path's own bytes are kept beside the caption, whose ampersands are doubled;
        // fncControlRecentPathOf() reads the path from here.
        item->setData(QByteArray(path.data(), qsizetype(path.size())));
        item->setVisible(!path.empty());
    }
}

std::string fncControlRecentPathOf(const QAction& item)
{
    // An item without data gives an empty array and so an empty path.
    const QByteArray b = item.data().toByteArray();
    return std::string(b.constData(), size_t(b.size()));
}

} // namespace tavo
