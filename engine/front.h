#pragma once
// The engine's one way to the main window and the result windows. The main window implements
// it; engine tests and benchmarks use a recording fake. Nothing here includes Qt.
#include <string>

namespace tavo {
class FlexGrid; // platform/controls/flexgrid.h
class Chart;    // platform/controls/chart.h
} // namespace tavo

class Front {
public:
    virtual ~Front() = default;

    // Status-bar panels by key: "Beam Top", "Beam Bottom", "Status", "Count", "Max. Iteration", "Mu".
    virtual void setPanelText(const std::string& key, const std::string& text) = 0;
    virtual std::string panelText(const std::string& key) const = 0;

    // Paused look: mnuFileJob(1)'s check mark and the toolbar button "Pause" (pressed = true).
    virtual void setPausedLook(bool paused) = 0;
    virtual bool pausedLook() const = 0;

    // Curvature-step box Combo1 on the toolbar.
    virtual std::string stepBoxText() const = 0;
    virtual void setStepBoxText(const std::string& text) = 0;

    // DoEvents, and a wait for the next event while a job is paused (no busy loop).
    virtual void processEvents() = 0;
    virtual void waitForEvents() = 0;
    // Whether the next processEvents lets the windows show what was written: a run may leave
    // views that every step overwrites unwritten until then. The default is always.
    virtual bool eventsDue() const { return true; }

    // sndPlaySoundA with SND_ASYNC: play without waiting; a missing file does no harm.
    // The default goes to the host.
    virtual void playSound(const std::string& wavePath);
    // The message channel's box: information icon, OK only, the application title as caption.
    // The default goes to the host.
    virtual void showMessage(const std::string& text);
    // Puts what the run wrote to its files on disk, at a pause and before the run's last
    // message. False when that failed: the front has reported it and ended the job.
    virtual bool flushOutput() { return true; }

    // Window slots. Using an empty slot creates its window: the front sets gFormIndex to the slot
    // first and then loads the window, which sets itself up by its kind from the used copies.
    // The returned model lives as long as the window.
    virtual tavo::FlexGrid& tableGrid(int slot) = 0;   // gTables(slot).MSFlexGrid1
    virtual tavo::Chart& chart(int slot) = 0;          // gCharts(slot).MSChart1
    virtual bool isTableLoaded(int slot) const = 0;
    virtual bool isChartLoaded(int slot) const = 0;
    // The loaded table window whose caption is `caption`, or nullptr.
    virtual tavo::FlexGrid* findTableByCaption(const std::string& caption) = 0;
};

// The front in use; a no-op front when none was installed.
Front& front();
void setFront(Front* f);
