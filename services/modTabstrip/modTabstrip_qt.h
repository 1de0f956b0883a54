#pragma once
// modTabstrip: Ctrl+Tab through the tabs, and the page frame of the selected tab.
#include <QTabBar>
#include <QTabWidget>

#include <cstdint>
#include <span>

namespace tavo {

// Ctrl+Tab (shift exactly Ctrl, key code 9) selects the next tab, the first after the last.
void fncTabstripKeyDown(QTabBar& tabs, int16_t keyCode, int16_t shift);
void fncTabstripKeyDown(QTabWidget& tabs, int16_t keyCode, int16_t shift);
// Frame k is shown exactly when tab k is the selected one; the others are hidden.
void fncTabstripShowPage(QTabBar& tabs, std::span<QWidget* const> frames);

} // namespace tavo
