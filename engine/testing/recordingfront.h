#pragma once
// A Front for tests and benchmarks: it records what the engine shows, holds the grid and chart
// models of the window slots (creating and setting them up as the result windows do when they
// load) and runs a hook on every processEvents / waitForEvents, so a test can press Pause or
// End or change the step box in the middle of a run.
#include "engine/front.h"
#include "platform/controls/chart.h"
#include "platform/controls/flexgrid.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The set-up of a result window's model by its kind, from the used copies as they are now:
// table kinds 0-4 (headers, rows, columns, the fixed values) and chart kinds 2-8 (rows,
// columns, axis titles). Other chart kinds stay empty. Returns the window caption.
std::string setUpResultTable(int kind, tavo::FlexGrid& grid);
std::string setUpResultChart(int kind, tavo::Chart& chart);

class RecordingFront : public Front {
public:
    struct PanelWrite {
        std::string key;
        std::string text;
    };

    // Installs itself as the front; the destructor puts back the one before.
    RecordingFront();
    ~RecordingFront() override;
    RecordingFront(const RecordingFront&) = delete;
    RecordingFront& operator=(const RecordingFront&) = delete;

    // Keep every panel write, pause look change and sound (off for long benchmark runs).
    bool recordHistory = true;
    // Set up a new window's model as its window's load step does.
    bool setUpWindows = true;
    // Runs on every processEvents and waitForEvents. A paused job with no hook would wait
    // forever, so waitForEvents without one throws std::logic_error.
    std::function<void()> onEvents;
    // Answers eventsDue; none: always due.
    std::function<bool()> eventsDueHook;
    bool eventsDue() const override { return !eventsDueHook || eventsDueHook(); }

    void setPanelText(const std::string& key, const std::string& text) override;
    std::string panelText(const std::string& key) const override;
    void setPausedLook(bool paused) override;
    bool pausedLook() const override { return paused_; }
    std::string stepBoxText() const override { return stepBox_; }
    void setStepBoxText(const std::string& text) override;
    void processEvents() override;
    void waitForEvents() override;
    void playSound(const std::string& wavePath) override;
    void showMessage(const std::string& text) override;
    // Records how many messages preceded each flush; answers with onFlush (true without one).
    bool flushOutput() override;
    std::function<bool()> onFlush;
    std::vector<std::size_t> flushesAfterMessages;
    tavo::FlexGrid& tableGrid(int slot) override;
    tavo::Chart& chart(int slot) override;
    bool isTableLoaded(int slot) const override;
    bool isChartLoaded(int slot) const override;
    tavo::FlexGrid* findTableByCaption(const std::string& caption) override;

    // What was recorded.
    int processEventsCount = 0;
    int waitForEventsCount = 0;
    std::vector<PanelWrite> panelWrites;
    std::vector<std::string> panelHistory(const std::string& key) const;
    std::vector<bool> pausedLookHistory;
    std::vector<std::string> stepBoxWrites;
    std::vector<std::string> sounds;
    std::vector<std::string> messages;
    // Slots in the order their windows were created, and gFormIndex at each creation.
    std::vector<int> tablesCreated;
    std::vector<int> chartsCreated;
    std::vector<int> formIndexAtCreation;
    std::string tableCaption(int slot) const;
    std::string chartCaption(int slot) const;

private:
    Front* previous_;
    std::map<std::string, std::string> panels_;
    bool paused_ = false;
    std::string stepBox_ = "Small";
    struct TableWindow {
        std::unique_ptr<tavo::FlexGrid> grid;
        std::string caption;
    };
    struct ChartWindow {
        std::unique_ptr<tavo::Chart> chart;
        std::string caption;
    };
    std::array<TableWindow, 6> tables_;
    std::array<ChartWindow, 11> charts_;
};
