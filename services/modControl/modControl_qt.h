#pragma once
// modControl on Qt widgets: input fields, window placement, scaling and centring, the disabled
// close command and the recent-path menu.
#include "services/modControl/modControl.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

class QAbstractButton;
class QAction;
class QComboBox;
class QEvent;
class QLineEdit;
class QWidget;

namespace tavo {

// The check-mark conversions of modControl.h; the control is not used.
inline int16_t fncControlCheckValue(const QWidget&, const std::string& text) { return fncControlCheckValue(text); }
inline std::string fncControlCheckText(const QWidget&, int16_t value) { return fncControlCheckText(value); }

// Selects the first item whose text equals `value` exactly; none: no item selected (-1).
// Returns the selected index.
int16_t fncControlComboSelect(QComboBox& combo, const std::string& value);
// Index of the first checked button, -1 when none is.
int16_t fncControlOptionIndex(std::span<QAbstractButton* const> buttons);
// The same for a control array of option buttons of one kind (radio or tool buttons).
template <class Button, std::size_t N>
int16_t fncControlOptionIndex(const std::array<Button*, N>& buttons)
{
    std::array<QAbstractButton*, N> group{};
    for (std::size_t i = 0; i < N; ++i) group[i] = buttons[i];
    return fncControlOptionIndex(std::span<QAbstractButton* const>(group));
}
// Selects the whole text.
void fncControlSelectAll(QLineEdit& edit);
void fncControlSelectAll(QComboBox& combo);
// Puts `saved` back when the text is no number ("" is none).
void fncControlCheckNumeric(QLineEdit& edit, const std::string& saved);
void fncControlCheckNumeric(QLineEdit& edit, double saved);
void fncControlCheckNumeric(QComboBox& combo, const std::string& saved);
void fncControlCheckNumeric(QComboBox& combo, double saved);
// Text that reaches a field other than by typed keys: pasted (Ctrl+V, Shift+Insert, the context
// menu's Paste, the middle button), dropped, or committed by an input method. Each character goes
// through `keyPress` as a typed key does (a control or non-ASCII character as 127); when it
// refuses one (sets it to 0) the whole text is refused and the field stays as it was. Returns
// true when it has taken `event`. Call it from the field's event filter before the typed keys.
bool filterInsertedText(QLineEdit& edit, QEvent& event, const std::function<void(int16_t&)>& keyPress);

// ---- windows --------------------------------------------------------------------------------
// The section is the window's objectName ("mdiMain", "frmGrid", "frmTable", "frmChart"). A
// child of the MDI frame (a QMdiSubWindow, or the widget one shows) keeps "State" only; any
// other window also "Left", "Top", "Width", "Height" in twips: its frame position and the size
// inside the frame, so a restore gives the same window back.
void fncControlSaveWindow(QWidget& window, const std::string& fileName);
// State 2 maximizes; 0, 1 and anything else give the normal state. A top-level window in the
// normal state takes the stored placement (default 15 %, 15 %, 70 %, 70 % of the primary
// screen), moved onto the primary screen when it would lie off every screen; minimized and
// maximized ones take the default placement as their normal one. A child then lets pending
// events run once.
void fncControlLoadWindow(QWidget& window, const std::string& fileName);
// Scales what is placed by coordinates (widgets not managed by a layout, and the window itself
// when it has no layout) by the size of "●" in the window's font against 180 twips.
void fncControlScaleForm(QWidget& window);
void fncControlScaleFormBy(QWidget& window, double fx, double fy);
// Moves the window (frame included) to the middle of its screen.
void fncControlCenterForm(QWidget& window);
// The control fills its container with margins equal to its left and top offsets (never a
// negative size).
void fncControlFitToParent(QWidget& control);
// Greys the window's Close item (the system menu of its MDI child window) and stops the user
// closing it through the title bar; code can still close it. Nothing enables it again.
void fncControlDisableClose(QWidget& window);
// True once fncControlDisableClose was called for the window.
bool fncControlIsCloseDisabled(const QWidget& window);

// ---- recent paths ---------------------------------------------------------------------------
// The window holds a separator QAction named "mnuFileRecentPathSepa" and five QActions named
// "mnuFileRecentPath" with the int property "Index" 0..4; item i shows gRecentPath[4 - i]. A
// caption shows "&" literally; the item's data() holds the path itself (see fncControlRecentPathOf).
void fncControlLoadRecentPaths(QWidget& window, const std::string& fileName);
void fncControlAddRecentPath(QWidget& window, const std::string& path);
void fncControlRemoveRecentPath(QWidget& window, const std::string& path);
void fncControlShowRecentPaths(QWidget& window);
// The path a recent-path item opens.
std::string fncControlRecentPathOf(const QAction& item);

} // namespace tavo
