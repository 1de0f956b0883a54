#pragma once
// What the table and chart windows share: their activation, the job-state check of their
// command switch, their context menu and the runtime's mouse-button codes.
#include <QMdiSubWindow>

#include <functional>

class mdiMain;

namespace results {

// The runtime's button code of every button held: 1 left, 2 right, 4 middle, or-ed.
int vbButtons(Qt::MouseButtons buttons);

// Calls `onChange(true)` when the sub-window becomes the active child, `onChange(false)` when
// it stops being it.
void watchActivation(QMdiSubWindow* window, std::function<void(bool)> onChange);

// A window that switches its commands on checks the job state: outside 0..3 is error 51.
void checkJobState(bool on);

// Right click: make the window the active child, let events run, pop up the Edit menu.
void popupEditMenu(mdiMain* main, QMdiSubWindow* window);

} // namespace results
