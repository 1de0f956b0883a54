#pragma once
// What the table and chart windows share: the commands they switch on the main window, their
// context menu and the runtime's mouse-button codes.
#include <QMdiSubWindow>

#include <functional>

class QAction;
class mdiMain;

namespace results {

// The runtime's button code of every button held: 1 left, 2 right, 4 middle, or-ed.
int vbButtons(Qt::MouseButtons buttons);

// Calls `onChange(true)` when the sub-window becomes the active child, `onChange(false)` when
// it stops being it.
void watchActivation(QMdiSubWindow* window, std::function<void(bool)> onChange);

// Enables or disables a menu item and gives the toolbar button `key` the item's state.
void setItem(mdiMain* main, QAction* item, bool on, const char* key = nullptr);
// "C&lose All": on only while no job runs (states 0 and 3) when `on`; off otherwise. A job
// state outside 0..3 raises error 51.
void switchCloseAll(mdiMain* main, bool on);

// Right click: make the window the active child, let events run, pop up the Edit menu.
void popupEditMenu(mdiMain* main, QMdiSubWindow* window);

} // namespace results
