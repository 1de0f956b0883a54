#pragma once
// The program's multiple-document frame: menus, toolbar with the curvature-step box, status bar,
// the project and window commands, and the engine's way to the result windows (Front).
#include "engine/front.h"
#include "platform/qt/chartwidget.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;

namespace tavo {
class FlexGrid;
class Chart;
} // namespace tavo
struct Beam;
struct Solid;
struct Bar;
struct Tendon;
struct AxialForce;

// The toolbar's buttons by key, in their order from left to right; "Step" holds Combo1.
inline constexpr std::array<const char*, 19> kToolbarKeys = {
    "New",   "Open", "Save",  "Print", "Start", "Pause",  "End",         "Step",  "Cut",   "Copy",
    "Paste", "Beam", "Solid", "Bar",   "Tendon", "Axial Force", "Chart", "Figure", "Option"};

// The status bar's panels by key, from left to right.
inline constexpr std::array<const char*, 10> kPanelKeys = {
    "Beam Top", "Beam Bottom", "Status", "Count", "Max. Iteration", "Mu",
    "Space1",   "NumLock",     "Date",   "Time"};

class mdiMain : public QMainWindow, public Front {
    Q_OBJECT
public:
    explicit mdiMain(QWidget* parent = nullptr);
    ~mdiMain() override;

    // Shows the frame; the first showing runs the load step (command-line files included).
    void Show();

    // ---- the frame's life
    void MDIForm_Load();
    // True keeps the program running (the Cancel of the closing question).
    bool MDIForm_QueryUnload();
    void MDIForm_Resize();
    void MDIForm_Unload();
    void mnuFileExit_Click();
    // Files dropped on the frame, as local paths.
    void MDIForm_OLEDragDrop(const std::vector<std::string>& files);

    // ---- commands
    void mnuFileManage_Click(int Index);
    void mnuFilePrint_Click(int Index);
    void mnuFileJob_Click(int Index);
    void mnuFileRecentPath_Click(int Index);
    void mnuEditEdit_Click(int Index);
    void mnuEditGrid_Click(int Index);
    void mnuObjectSetting_Click(int Index);
    void mnuObjectSetDefault_Click();
    void mnuObjectChart_Click();
    void mnuObjectFigure_Click();
    void mnuObjectSectionParameter_Click();
    void mnuToolBar_Click(int Index);
    void mnuToolResize_Click();
    void mnuToolOption_Click();
    void mnuWindowArrange_Click(int Index);
    void mnuWindowAll_Click(int Index);
    void mnuHelpHelp_Click(int Index);
    void mnuHelpAbout_Click();
    void Timer1_Timer();
    void Toolbar1_ButtonClick(const std::string& key);
    void Picture1_Click() {}

    // ---- procedures of the frame
    void fncNewProject();
    void fncUpdateCommands();

    // What the active child window offers. setChildCommands switches every item that child
    // windows switch from it and the job state (Close All only while no job runs); activation
    // reports the window's set, deactivation the empty one.
    struct ChildCommands {
        bool print = false;
        bool cut = false, copy = false, paste = false, del = false, selectAll = false;
        bool insertRow = false, removeRow = false, originalWidth = false;
        bool setDefault = false, chart = false, figure = false;
        bool arrange = false;  // the arrange items, Minimize All and Restore All
        bool closeAll = false; // Close All, while no job runs or is paused
        int addKind = -1;      // the Object item that reads "Add Default ..."
    };
    void setChildCommands(const ChildCommands& commands);
    const ChildCommands& childCommands() const { return childCommands_; }

    // Close All: every child closes (a grid stores its rows). False when a child stayed open,
    // such as a grid whose rows cannot be stored; the closing stops there.
    bool closeAll();
    // Close All for commands that discard the model anyway (New, Open, Exit after their
    // question): a grid whose rows cannot be stored closes without storing.
    void closeAllDiscarding();
    // True when every open grid can store its rows; else the first that cannot shows why, its
    // bad cell current, and nothing closes.
    bool gridsStorable();
    bool fncReadInputFile(const std::string& path);
    bool fncWriteInputFile(const std::string& path);

    // ---- the job
    // The used copies of the model: true when a beam, or a solid, bar or tendon, is used.
    static bool fncCollectUsedBeams();
    static bool fncCollectUsedSections();
    // One whole analysis, run by Start with the job state running.
    void fncRunJob();
    // The problems of the used objects that the run has no answer for, or "": the validator's
    // findings, then the beam's spans, the tendons' Prestressing, the watch strains and the
    // stress-strain files of the "File" laws.
    static std::string fncCheckJobObjects();
    // The same checks on one record, whether used or not (1-based row for the message).
    static std::string fncCheckJobObject(const Beam& beam, int row);
    static std::string fncCheckJobObject(const Solid& solid, int row);
    static std::string fncCheckJobObject(const Bar& bar, int row);
    static std::string fncCheckJobObject(const Tendon& tendon, int row);
    static std::string fncCheckJobObject(const AxialForce& force, int row);
    // The curvature-step box's events.
    void Combo1_GotFocus();
    void Combo1_KeyPress(int16_t& KeyAscii);
    void Combo1_LostFocus();

    // Pending events are processed at most once per interval while a job runs (0: every time).
    void setEventInterval(long long ns) { eventIntervalNs_ = ns; }

    // The job that Start runs: fncRunJob unless a test installs another.
    void setJobProcedure(std::function<void()> job) { jobProcedure_ = std::move(job); }

    // ---- controls, by their names
    QMdiArea* mdiArea() const { return mdiArea_; }
    QToolBar* Toolbar1() const { return toolbar_; }
    QStatusBar* StatusBar1() const { return statusBar_; }
    QComboBox* Combo1() const { return combo1_; }
    // The toolbar button with `key`; error 51 for any other key.
    QAction* button(const std::string& key) const;
    QLabel* panel(const std::string& key) const;

    std::array<QAction*, 4> mnuFileManage{};
    std::array<QAction*, 2> mnuFilePrint{};
    std::array<QAction*, 3> mnuFileJob{};
    QAction* mnuFileRecentPathSepa = nullptr;
    std::array<QAction*, 5> mnuFileRecentPath{};
    QAction* mnuFileExit = nullptr;
    std::array<QAction*, 5> mnuEditEdit{};
    std::array<QAction*, 3> mnuEditGrid{};
    std::array<QAction*, 5> mnuObjectSetting{};
    QAction* mnuObjectSetDefault = nullptr;
    QAction* mnuObjectChart = nullptr;
    QAction* mnuObjectFigure = nullptr;
    QAction* mnuObjectSectionParameter = nullptr;
    std::array<QAction*, 2> mnuToolBar{};
    QAction* mnuToolResize = nullptr;
    QAction* mnuToolOption = nullptr;
    std::array<QAction*, 5> mnuWindowArrange{};
    std::array<QAction*, 3> mnuWindowAll{};
    std::array<QAction*, 2> mnuHelpHelp{};
    QAction* mnuHelpAbout = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuObject = nullptr;
    QMenu* mnuTool = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuHelp = nullptr;

    // Version caption: title & " Ver." & major & "." & minor & " Rev." & revision.
    static std::string versionCaption();

    // ---- Front
    void setPanelText(const std::string& key, const std::string& text) override;
    std::string panelText(const std::string& key) const override;
    void setPausedLook(bool paused) override;
    bool pausedLook() const override;
    std::string stepBoxText() const override;
    void setStepBoxText(const std::string& text) override;
    void processEvents() override;
    bool eventsDue() const override;
    void waitForEvents() override;
    void showMessage(const std::string& text) override;
    bool flushOutput() override;
    tavo::FlexGrid& tableGrid(int slot) override;
    tavo::Chart& chart(int slot) override;
    bool isTableLoaded(int slot) const override;
    bool isChartLoaded(int slot) const override;
    tavo::FlexGrid* findTableByCaption(const std::string& caption) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    // A chart window's double click opens the options dialog.
    void installDialogOpeners();
    QAction* item(QMenu* menu, const char* name, int index, const char* caption,
                  std::function<void()> handler);
    void setButtonEnabled(const char* key, const QAction* mirrored);
    void setCaption(const std::string& text);
    void setProjectCaption(const std::string& path);
    bool askUnsaved(const char* what);
    void runCommandLine();
    void runStart();
    void cascade();
    void tile(bool stacked);
    void arrangeIcons();
    std::vector<QMdiSubWindow*> loadedChildren() const;
    std::vector<QMdiSubWindow*> arrangedChildren() const;
    void updateClock();
    bool jobActive() const;
    // The solver text file while a job writes it.
    bool openSolverFile(const std::string& name);
    void closeSolverFile();
    void checkSolverFile();

    QMdiArea* mdiArea_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QComboBox* combo1_ = nullptr;
    std::vector<std::pair<std::string, QAction*>> buttons_;
    ChildCommands childCommands_; // what the active child window offers
    std::vector<std::pair<std::string, QLabel*>> panels_;
    // Panel texts written while a job runs, shown at the next event turn: the run writes "Count"
    // and "Mu" at every iteration, far more often than a screen can show them.
    std::vector<std::pair<QLabel*, std::string>> pendingPanels_;
    void flushPanels();
    void processPendingEvents();
    QTimer* timer1_ = nullptr;
    QTimer* clock_ = nullptr;
    std::function<void()> jobProcedure_;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool restoringPlacement_ = false;
    bool closeConfirmed_ = false; // the closing question was answered while a job ended
    bool closeAfterJob_ = false;
    std::string solverFile_;           // "" while no job has the solver text file open
    long long solverFileCheckedNs_ = 0; // steady clock of its last flush
    // One turn per picture a chart can show: the charts repaint at most that often anyway.
    long long eventIntervalNs_ = tavo::ChartWidget::kRefreshMs * 1'000'000LL;
    long long eventsDueNs_ = 0; // steady clock of the next poll that processes events
    bool jobPolled_ = false;    // events were processed since the job started
    // The curvature-step box as the last job found it, and whether a run has switched it since.
    void startStepBox();
    std::string stepTextAtRun_;
    bool stepSwitchedByRun_ = false;
    bool settingStep_ = false;
};
