/*
 * Steps a tab bar or tab widget to its next tab on Ctrl+Tab, and shows the page frame whose index
 * is that of the selected tab.
 */
#include "services/modTabstrip/modTabstrip_qt.h"

namespace tavo {

namespace {
constexpr int kTab = 9;
constexpr int kCtrl = 2;
} // namespace

void fncTabstripKeyDown(QTabBar& tabs, int16_t keyCode, int16_t shift)
{
    if (shift != kCtrl || keyCode != kTab || tabs.count() == 0)
        return;
    // With three tabs, index 2 gives 3 % 3 = 0. The count test above keeps the divisor from being
    // 0.
    tabs.setCurrentIndex((tabs.currentIndex() + 1) % tabs.count());
}

void fncTabstripKeyDown(QTabWidget& tabs, int16_t keyCode, int16_t shift)
{
    if (shift != kCtrl || keyCode != kTab || tabs.count() == 0)
        return;
    tabs.setCurrentIndex((tabs.currentIndex() + 1) % tabs.count());
}

void fncTabstripShowPage(QTabBar& tabs, std::span<QWidget* const> frames)
{
    // Null entries are skipped, and frames beyond the last tab keep their visibility.
    for (int k = 0; k < tabs.count() && k < int(frames.size()); ++k)
        if (frames[size_t(k)])
            frames[size_t(k)]->setVisible(k == tabs.currentIndex());
}

} // namespace tavo
