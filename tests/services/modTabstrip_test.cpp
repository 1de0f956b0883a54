/*
 * Checks that Ctrl+Tab moves the selection of a tab bar one tab on, and that showing a page leaves
 * only the frame at the current tab's index visible.
 */
#include "services/modTabstrip/modTabstrip_qt.h"

#include <QTabBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>

using namespace tavo;

TEST(Tabstrip, CtrlTabSelectsTheNextTabAndWraps)
{
    // The shift mask must be exactly 2: with 3, where Shift is added, the selection stays where it
    // is.
    struct Case { int selected, key, shift, after; } cases[] = {
        {4, 9, 2, 0}, // last of five: first
        {1, 9, 2, 2},
        {1, 9, 0, 1}, // Tab alone
        {1, 9, 3, 1}, // Ctrl+Shift+Tab
        {1, 37, 2, 1},
    };
    for (auto c : cases) {
        QTabBar tabs;
        for (int i = 0; i < 5; ++i)
            tabs.addTab(QString::number(i));
        tabs.setCurrentIndex(c.selected);
        fncTabstripKeyDown(tabs, int16_t(c.key), int16_t(c.shift));
        EXPECT_EQ(tabs.currentIndex(), c.after) << c.selected << " " << c.key << " " << c.shift;
    }
}

TEST(Tabstrip, OnlyTheSelectedTabsFrameIsShown)
{
    QWidget host;
    QTabBar tabs(&host);
    std::array<QWidget*, 3> frames{new QWidget(&host), new QWidget(&host), new QWidget(&host)};
    for (int i = 0; i < 3; ++i)
        tabs.addTab(QString::number(i));
    // The parent has to be shown first, because isVisible() is false for a child of a hidden
    // widget.
    host.show();
    tabs.setCurrentIndex(1);
    fncTabstripShowPage(tabs, frames);
    EXPECT_FALSE(frames[0]->isVisible());
    EXPECT_TRUE(frames[1]->isVisible());
    EXPECT_FALSE(frames[2]->isVisible());
}
