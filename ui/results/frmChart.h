#pragma once
// frmChart: the child window that shows one XY chart (beam or section figure, a result chart,
// a material curve) in its chart MSChart1. The kind comes from gFormIndex at load.
#include "platform/controls/chart.h"

#include <QMdiSubWindow>

#include <functional>
#include <string>

class mdiMain;

namespace tavo {
class ChartWidget;
}

class frmChart : public QMdiSubWindow {
    Q_OBJECT
public:
    // `main` gives the commands the window switches; it may be null (no commands switched).
    // The window deletes itself when closed (WA_DeleteOnClose); closing runs Form_Unload.
    explicit frmChart(mdiMain* main, QWidget* parent = nullptr);
    ~frmChart() override;

    // ---- events. The creator adds the window to the MDI area, then calls Form_Load, then
    // shows it. Form_Load raises error 51 for a gFormIndex outside 0..9 (after the caption
    // "Chart", the placement, the close command and the chart's reset are done).
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void Form_Unload();
    void MSChart1_DblClick();
    // Button: 1 left, 2 right, 4 middle, or-ed; only the right button alone shows the menu.
    void MSChart1_MouseDown(int Button, int Shift, float X, float Y);

    // ---- what other windows use
    tavo::Chart& MSChart1() { return chart_; }
    const tavo::Chart& MSChart1() const { return chart_; }
    // The widget that paints MSChart1: copy to the clipboard, drawing on a printer page.
    tavo::ChartWidget* chartWidget() const { return widget_; }
    // The chart kind as decimal text, "" before loading.
    const std::string& Tag() const { return tag_; }
    std::string Caption() const;
    bool isLoaded() const { return loaded_; }
    bool isUnloaded() const { return unloaded_; }
    // Width of "●" in the window's font, in twips, rounded half to even: the marker size.
    int markerWidth() const;

    // The options dialog that a double click opens (on its Axis tab). None installed: the
    // double click only selects the tab in the settings.
    static void setOptionDialogOpener(std::function<void()> open);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int kind() const; // error 51 outside 0..9
    void switchCommands(bool on);

    mdiMain* main_;
    tavo::Chart chart_;
    tavo::ChartWidget* widget_ = nullptr;
    std::string tag_;
    bool loaded_ = false;
    bool unloaded_ = false;
};
