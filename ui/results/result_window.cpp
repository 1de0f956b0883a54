/*
 * Turns Qt's window events and button flags into the forms the result windows act on, and
 * range-checks the global gJobState before their commands go on. The functions keep no state of
 * their own and work on the window and main form passed in.
 */
#include "ui/results/result_window.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "ui/main/mdiMain.h"

#include <QCursor>
#include <QMdiArea>
#include <QMenu>

namespace results {

int vbButtons(Qt::MouseButtons buttons)
{
    int b = 0;
    if (buttons & Qt::LeftButton) b |= 1;
    if (buttons & Qt::RightButton) b |= 2;
    if (buttons & Qt::MiddleButton) b |= 4;
    return b;
}

void watchActivation(QMdiSubWindow* window, std::function<void(bool)> onChange)
{
    QObject::connect(window, &QMdiSubWindow::windowStateChanged, window,
                     [onChange](Qt::WindowStates before, Qt::WindowStates now) {
                         // Other state changes, such as maximizing, also arrive here, so the
                         // active bit is compared and onChange runs only when it flips.
                         const bool was = before & Qt::WindowActive;
                         const bool is = now & Qt::WindowActive;
                         if (was != is) onChange(is);
                     });
}

void checkJobState(bool on)
{
    if (on && (gJobState < JobIdle || gJobState > JobEnded))
        tavo::raiseError51("job state " + std::to_string(gJobState));
}

void popupEditMenu(mdiMain* main, QMdiSubWindow* window)
{
    if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
    window->setFocus();
    tavo::host().processEvents();
    if (main && main->mnuEdit) main->mnuEdit->popup(QCursor::pos());
}

} // namespace results
