// Window and tool commands of the frame, the clipboard watch and the toolbar dispatch.
#include "ui/main/mdiMain.h"

#include "engine/modMain/model.h"
#include "engine/modMain/options.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/profile.h"
#include "services/modUtil/modUtil.h"
#include "services/modControl/modControl_qt.h"
#include "ui/grid/frmGrid.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

std::vector<QMdiSubWindow*> mdiMain::loadedChildren() const
{
    std::vector<QMdiSubWindow*> out;
    for (QMdiSubWindow* w : mdiArea_->subWindowList())
        if (!w->isHidden())
            out.push_back(w);
    return out;
}

// The windows that cascading and tiling place: the loaded ones that are not minimized.
std::vector<QMdiSubWindow*> mdiMain::arrangedChildren() const
{
    std::vector<QMdiSubWindow*> out;
    for (QMdiSubWindow* w : loadedChildren())
        if (!w->isMinimized())
            out.push_back(w);
    return out;
}

void mdiMain::tile(bool stacked)
{
    std::vector<QMdiSubWindow*> windows = arrangedChildren();
    if (windows.empty())
        return;
    const QRect area = mdiArea_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[static_cast<size_t>(i)];
        if (w->isMaximized())
            w->showNormal();
        if (stacked) {
            const int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
            w->setGeometry(0, top, area.width(), bottom - top);
        } else {
            const int left = area.width() * i / n, right = area.width() * (i + 1) / n;
            w->setGeometry(left, 0, right - left, area.height());
        }
    }
}

// Each window a title bar below and right of the one before, all of one size that leaves the
// whole stack inside the area; a stack that would make them smaller than half the area starts
// again at the top left.
void mdiMain::cascade()
{
    std::vector<QMdiSubWindow*> windows = arrangedChildren();
    if (windows.empty())
        return;
    // The active window comes last: in front, its whole title bar free.
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    const auto at = std::find(windows.begin(), windows.end(), active);
    if (at != windows.end())
        std::rotate(at, at + 1, windows.end());
    const QRect area = mdiArea_->viewport()->rect();
    QStyle* st = windows.front()->style();
    const int step = std::max(1, st->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) +
                                     st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, windows.front()));
    const int room = std::min(area.width(), area.height()) / 2;
    const int stack = std::min(static_cast<int>(windows.size()), 1 + room / step);
    const QSize size(area.width() - (stack - 1) * step, area.height() - (stack - 1) * step);
    for (size_t i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* w = windows[i];
        if (w->isMaximized())
            w->showNormal();
        const int offset = static_cast<int>(i % static_cast<size_t>(stack)) * step;
        w->setGeometry(QRect(QPoint(offset, offset), size));
        w->raise();
    }
    if (at != windows.end())
        mdiArea_->setActiveSubWindow(windows.back());
}

void mdiMain::arrangeIcons()
{
    // Left to right along the bottom; a full row goes on in the row above.
    const QRect area = mdiArea_->viewport()->rect();
    int x = 0, bottom = area.height();
    for (QMdiSubWindow* w : loadedChildren()) {
        if (!w->isMinimized())
            continue;
        const QSize s = w->size();
        if (x > 0 && x + s.width() > area.width()) {
            x = 0;
            bottom -= s.height();
        }
        w->move(x, bottom - s.height());
        x += s.width();
    }
}

void mdiMain::mnuWindowArrange_Click(int Index)
{
    tavo::checkIndex("mnuWindowArrange", Index, 4);
    switch (Index) {
    case 0: cascade(); break;
    case 1: tile(true); break;
    case 2: tile(false); break;
    case 3: break;
    case 4: arrangeIcons(); break;
    }
}

void mdiMain::mnuWindowAll_Click(int Index)
{
    tavo::checkIndex("mnuWindowAll", Index, 2);
    if (Index == 2) {
        closeAll();
    } else {
        for (QMdiSubWindow* w : loadedChildren()) {
            if (Index == 0)
                w->showMinimized();
            else
                w->showNormal();
        }
        arrangeIcons();
    }
    tavo::host().processEvents(); // always, also while a job runs
}

bool mdiMain::closeAll()
{
    // Each child runs its own unload step (a grid stores its rows) as it closes; the active
    // one first, as the window system picks the next active child after each.
    const size_t n = loadedChildren().size();
    bool all = true;
    // The placements and column widths every window saves land in one rewrite of the file.
    tavo::ProfileBatch batch;
    for (size_t k = 0; k < n; ++k) {
        QMdiSubWindow* w = mdiArea_->activeSubWindow();
        if (!w || w->isHidden()) {
            const std::vector<QMdiSubWindow*> left = loadedChildren();
            if (left.empty())
                break;
            w = left.front();
        }
        if (!w->close()) {
            all = false;
            break;
        }
    }
    batch.flush();
    if (n > 0)
        tavo::host().processEvents(); // the closed windows go before anything reads the model
    return all;
}

bool mdiMain::gridsStorable()
{
    for (QMdiSubWindow* w : loadedChildren())
        if (auto* g = qobject_cast<frmGrid*>(w); g && !g->checkRows())
            return false;
    return true;
}

void mdiMain::closeAllDiscarding()
{
    for (QMdiSubWindow* w : loadedChildren())
        if (auto* g = qobject_cast<frmGrid*>(w); g && !g->canStore())
            g->discardRows();
    closeAll();
}

void mdiMain::mnuToolBar_Click(int Index)
{
    tavo::checkIndex("mnuToolBar", Index, 1);
    QAction* a = mnuToolBar[static_cast<size_t>(Index)];
    a->setChecked(!a->isChecked());
    if (Index == 0)
        toolbar_->setVisible(a->isChecked());
    else
        statusBar_->setVisible(a->isChecked());
    tavo::fncUtilSideWrite(fncOptionWriteFlag(Index == 0 ? Option::ToolBar : Option::StatusBar, a->isChecked()),
                           Index == 0 ? "the tool bar switch" : "the status bar switch", fncMainSettingsFile());
}

void mdiMain::mnuToolResize_Click()
{
    mnuToolResize->setChecked(!mnuToolResize->isChecked());
    const std::string ini = fncMainSettingsFile();
    tavo::fncUtilSideWrite(fncOptionWriteFlag(Option::Resize, mnuToolResize->isChecked()), "the resize switch", ini);
    if (!mnuToolResize->isChecked())
        tavo::fncControlSaveWindow(*this, ini);
}

void mdiMain::Timer1_Timer()
{
    if (!mnuEditEdit[0]->isEnabled())
        return;
    mnuEditEdit[2]->setEnabled(tavo::host().clipboardHasText());
    setButtonEnabled("Paste", mnuEditEdit[2]);
}

void mdiMain::Toolbar1_ButtonClick(const std::string& key)
{
    if (key == "New") mnuFileManage_Click(0);
    else if (key == "Open") mnuFileManage_Click(1);
    else if (key == "Save") mnuFileManage_Click(2);
    else if (key == "Print") mnuFilePrint_Click(2);
    else if (key == "Start") mnuFileJob_Click(0);
    else if (key == "Pause") mnuFileJob_Click(3);
    else if (key == "End") mnuFileJob_Click(2);
    else if (key == "Cut") mnuEditEdit_Click(0);
    else if (key == "Copy") mnuEditEdit_Click(1);
    else if (key == "Paste") mnuEditEdit_Click(2);
    else if (key == "Beam") mnuObjectSetting_Click(0);
    else if (key == "Solid") mnuObjectSetting_Click(1);
    else if (key == "Bar") mnuObjectSetting_Click(2);
    else if (key == "Tendon") mnuObjectSetting_Click(3);
    else if (key == "Axial Force") mnuObjectSetting_Click(4);
    else if (key == "Chart") mnuObjectChart_Click();
    else if (key == "Figure") mnuObjectFigure_Click();
    else if (key == "Option") mnuToolOption_Click();
    else tavo::raiseError51("toolbar button \"" + key + "\"");
}
