#pragma once
// A frame over a fresh Windows directory with result windows opened the way its slots open
// them: gFormIndex first, then the window is added to the MDI area and loaded.
#include "engine/modMain/model.h"
#include "services/modControl/modControl_qt.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_windir.h"
#include "ui/main/mdiMain.h"

#include <QAction>
#include <QImage>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

class ResultWindowTest : public tavo::test::WinDirTest {
protected:
    void SetUp() override
    {
        clearUsed();
        gJobState = JobIdle;
        frame = std::make_unique<mdiMain>();
    }
    void TearDown() override
    {
        frame->mdiArea()->closeAllSubWindows();
        frame.reset();
        clearUsed();
        gJobState = JobIdle;
        gFormIndex = -1;
    }

    static void clearUsed()
    {
        gUsedBeams.clear();
        gUsedSolids.clear();
        gUsedBars.clear();
        gUsedTendons.clear();
        gUsedBeamCount = gUsedSolidCount = gUsedBarCount = gUsedTendonCount = 0;
    }

    template <class R> static void use(std::vector<R> records)
    {
        usedCount<R>() = static_cast<int16_t>(records.size());
        usedTable<R>() = std::move(records);
    }

    template <class W> W* open(int kind)
    {
        gFormIndex = static_cast<int16_t>(kind);
        auto* w = new W(frame.get());
        frame->mdiArea()->addSubWindow(w);
        w->Form_Load();
        w->show();
        return w;
    }

    // The Window items the result windows switch, with their state. "(Do nothing)" is hidden,
    // and Qt reports a hidden action as disabled, so it is left out.
    std::vector<bool> windowItems() const
    {
        std::vector<bool> on;
        for (QAction* a : frame->mnuWindowArrange)
            if (a->isVisible()) on.push_back(a->isEnabled());
        for (QAction* a : frame->mnuWindowAll) on.push_back(a->isEnabled());
        return on;
    }

    // A window loaded while a job runs has its close command greyed; in any other state not.
    template <class W> void expectCloseGreyedOnlyWhenLoadedWhileRunning(int kind)
    {
        const std::pair<int16_t, bool> cases[] = {
            {JobIdle, false}, {JobRunning, true}, {JobPaused, false}, {JobEnded, false}};
        closeBoxes.clear();
        for (auto [state, greyed] : cases) {
            SCOPED_TRACE(state);
            gJobState = state;
            W* w = open<W>(kind);
            EXPECT_EQ(tavo::fncControlIsCloseDisabled(*w), greyed);
            // The title bar's close box looks as it acts.
            QStyleOptionTitleBar bar;
            bar.initFrom(w);
            bar.subControls = QStyle::SC_TitleBarCloseButton;
            bar.titleBarFlags = w->windowFlags();
            bar.rect = QRect(0, 0, w->width(), w->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, w));
            const QRect box = w->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, w);
            const QImage shot = w->grab().toImage();
            closeBoxes.push_back(shot.copy(box));
            gJobState = JobIdle;
            w->close();
        }
        ASSERT_EQ(closeBoxes.size(), 4u);
        EXPECT_FALSE(closeBoxes[0].isNull());
        EXPECT_EQ(closeBoxes[0], closeBoxes[2]);
        EXPECT_NE(closeBoxes[0], closeBoxes[1]); // greyed
        if (const char* shots = std::getenv("TAVO_SHOTS"))
            for (size_t i = 0; i < closeBoxes.size(); ++i)
                closeBoxes[i].scaled(closeBoxes[i].size() * 4).save(QString("%1/close%2.png").arg(shots).arg(i));
    }
    std::vector<QImage> closeBoxes;

    // Left, middle and right-with-another button show no menu; the right button alone shows
    // the main window's Edit menu with the window active.
    template <class W> void expectEditMenuOnRightButtonAlone(W* w, void (W::*mouseDown)(int, int, float, float))
    {
        for (int button : {1, 4, 3}) {
            (w->*mouseDown)(button, 0, 0, 0);
            EXPECT_FALSE(frame->mnuEdit->isVisible()) << button;
        }
        (w->*mouseDown)(2, 0, 0, 0);
        EXPECT_TRUE(frame->mnuEdit->isVisible());
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), w);
        frame->mnuEdit->hide();
    }

    tavo::test::ScriptedHost host;
    std::unique_ptr<mdiMain> frame;
};
