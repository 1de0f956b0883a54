#include "ui/results/result_window.h"

#include "engine/modMain/model.h"
#include "platform/controls/chart.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/profile.h"
#include "platform/qt/qtext.h"
#include "services/modUtil/modUtil.h"
#include "ui/main/mdiMain.h"

#include <QAction>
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
                         const bool was = before & Qt::WindowActive;
                         const bool is = now & Qt::WindowActive;
                         if (was != is) onChange(is);
                     });
}

void setItem(mdiMain* main, QAction* item, bool on, const char* key)
{
    if (!item) return;
    item->setEnabled(on);
    if (key)
        if (QAction* button = main->button(key)) button->setEnabled(item->isEnabled());
}

void switchCloseAll(mdiMain* main, bool on)
{
    if (!main) {
        if (on && (gJobState < JobIdle || gJobState > JobEnded))
            tavo::raiseError51("job state " + std::to_string(gJobState));
        return;
    }
    QAction* closeAll = main->mnuWindowAll[2];
    if (!on) {
        closeAll->setEnabled(false);
        return;
    }
    switch (gJobState) {
    case JobIdle:
    case JobEnded: closeAll->setEnabled(true); break;
    case JobRunning:
    case JobPaused: closeAll->setEnabled(false); break;
    default: tavo::raiseError51("job state " + std::to_string(gJobState));
    }
}

void popupEditMenu(mdiMain* main, QMdiSubWindow* window)
{
    if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
    window->setFocus();
    tavo::host().processEvents();
    if (main && main->mnuEdit) main->mnuEdit->popup(QCursor::pos());
}

void scaleForm(QMdiSubWindow*)
{
    // Qt lays the window out in the system font already.
}

void loadWindow(QMdiSubWindow* window)
{
    const std::string section = tavo::fromQString(window->objectName());
    const int state = tavo::GetPrivateProfileIntA(section.c_str(), "State", 0,
                                                  fncMainSettingsFile().c_str());
    if (state == 2) window->setWindowState(window->windowState() | Qt::WindowMaximized);
    tavo::host().processEvents();
}

void saveWindow(QMdiSubWindow* window)
{
    const std::string section = tavo::fromQString(window->objectName());
    const int state = window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0;
    tavo::fncUtilWriteProfileString(section, "State", std::to_string(state), fncMainSettingsFile());
}

void disableClose(QMdiSubWindow* window)
{
    window->setWindowFlag(Qt::WindowCloseButtonHint, false);
    if (QMenu* menu = window->systemMenu())
        for (QAction* a : menu->actions())
            if (a->shortcut() == QKeySequence::Close || a->text().contains("Close", Qt::CaseInsensitive))
                a->setEnabled(false);
}

bool closeDisabled(const QMdiSubWindow* window)
{
    return !(window->windowFlags() & Qt::WindowCloseButtonHint);
}

void chartReset(tavo::Chart& chart)
{
    chart.setColumnCount(0);
    chart.setColumnLabelCount(0);
    chart.setRowCount(0);
    chart.setRowLabelCount(0);
    chart.setRandomFill(false);
}

void chartInitXY(tavo::Chart& chart)
{
    using tavo::Color;
    chart.setChartType(tavo::chartType::XY2d);
    chart.setBackdropColor(Color::rgb(255, 255, 255));
    chart.setUniformAxis(false);
    for (int id = 0; id < 2; ++id) {
        tavo::ChartAxisStyle a = chart.axis(id);
        a.titleFont.size = 12;
        a.titleFont.color = Color::rgb(0, 0, 255);
        a.labelFont.size = 12;
        a.labelFont.color = Color::rgb(0, 0, 128);
        a.axisPen = tavo::ChartPen{tavo::penStyle::Solid, 10, Color::rgb(128, 128, 128)};
        a.gridPen = tavo::ChartPen{tavo::penStyle::Solid, 10, Color::rgb(128, 128, 128)};
        chart.setAxis(id, a);
        chart.setValueScaleAuto(id, true);
    }
}

namespace {
tavo::Color colorOf(int32_t r, int32_t g, int32_t b)
{
    if (r < 0 || g < 0 || b < 0) return tavo::Color::autoColor();
    return tavo::Color::rgb(r, g, b);
}
} // namespace

void chartSetLine(tavo::Chart& chart, int16_t series, int16_t pen, int32_t red, int32_t green,
                  int32_t blue)
{
    chart.setSeriesLine(series, true, tavo::ChartPen{pen, 30, colorOf(red, green, blue)});
}

void chartSetMarker(tavo::Chart& chart, int16_t series, int16_t style, int16_t size, int32_t red,
                    int32_t green, int32_t blue)
{
    tavo::ChartSeries s = chart.series(series);
    s.showLine = false;
    s.autoMarker = false;
    s.marker.visible = true;
    s.marker.style = style;
    s.marker.size = static_cast<float>(size);
    s.marker.fillColor = colorOf(red, green, blue);
    s.marker.pen = tavo::ChartPen{tavo::penStyle::Solid, 30, colorOf(red, green, blue)};
    chart.setSeries(series, s);
}

} // namespace results
