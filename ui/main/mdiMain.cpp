// The frame itself: its controls, the load and unload steps, the command states and the Front.
#include "ui/main/mdiMain.h"
#include "ui/main/startup.h"

#include "engine/modMain/model.h"
#include "engine/modMain/options.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/system.h"
#include "platform/qt/qtext.h"
#include "platform/qt/styles.h"
#include "services/modControl/modControl_qt.h"
#include "services/modUtil/modUtil.h"
#include "tavo_version.h"
#include "ui/main/guard.h"
#include "ui/main/result_slots.h"
#include "ui/results/frmChart.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <chrono>

using tavo::fromQString;
using tavo::toQString;

namespace {

constexpr const char* kTitle = TAVO_APP_TITLE;
// The Object items' captions, plain and while the grid of their kind is active.
constexpr const char* kPlainCaptions[] = {"Bea&m", "&Solid", "&Bar", "&Tendon", "&Axial Force"};
// Same order as kPlainCaptions, because setChildCommands picks from either array with one index,
// the object kind.
constexpr const char* kAddCaptions[] = {"Add Default Bea&m", "Add Default &Solid", "Add Default &Bar",
                                        "Add Default &Tendon", "Add Default &Axial Force"};
constexpr int kStepWidthTwips = 1215;
constexpr int kTwipsPerPixel = 15;

std::string settingsFile() { return fncMainSettingsFile(); }

// The panels carry no captions: a tool tip says what each one shows. The spacer and the
// Num Lock panel stay empty and have none.
const char* panelToolTip(const std::string& key)
{
    // The keys must be spelled as in kPanelKeys. A key that is missing here gets an empty tip from
    // the last return, which is how Space1 and NumLock end up without one.
    static const std::pair<const char*, const char*> tips[] = {
        {"Beam Top", "Beam Top: depth of the section's top edge, from the used solids"},
        {"Beam Bottom", "Beam Bottom: depth of the section's bottom edge, from the used solids"},
        {"Status", "Status: Waiting, or the job's stage (Start, Tendon (N) ... Axial force (MN), "
                   "Loading, Pause)"},
        {"Count", "Count: iterations of the current step (inner/outer in the bending stages of "
                  "pre-loading)"},
        {"Max. Iteration", "Max. Iteration: the most iterations a step may take (Tool > Option..., "
                           "Calculation), as read when Tavo started"},
        {"Mu", "Mu: the largest moment of the loading so far"},
        {"Date", "Date"},
        {"Time", "Time"},
    };
    for (const auto& [k, tip] : tips)
        if (key == k)
            return tip;
    return "";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

mdiMain::mdiMain(QWidget* parent) : QMainWindow(parent)
{
    tavo::useCachedIconStyle(); // before the frame's and its windows' icons are made
    setObjectName("mdiMain");
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("mdiArea");
    setCentralWidget(mdiArea_);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    installDialogOpeners();
    setAcceptDrops(true);

    // Clipboard watch: Paste follows the clipboard while Cut is on.
    timer1_ = new QTimer(this);
    // Both timers are only created here. MDIForm_Load starts them and MDIForm_Unload stops them,
    // so neither ticks before the frame has loaded.
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(100);
    connect(timer1_, &QTimer::timeout, this, [this] { runGuarded("Timer1_Timer", [this] { Timer1_Timer(); }); });
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] { updateClock(); });

    combo1_->installEventFilter(this);
    // A text the user types or picks from the list (even the one shown) is the user's.
    connect(combo1_, &QComboBox::editTextChanged, this, [this] {
        // setEditText also emits editTextChanged. settingStep_ is true while the frame itself
        // writes the box, so that only the user's own edits clear the mark of a run's switch.
        if (!settingStep_)
            stepSwitchedByRun_ = false;
    });
    connect(combo1_, &QComboBox::activated, this, [this] { stepSwitchedByRun_ = false; });
    jobProcedure_ = [this] { fncRunJob(); };

    setFront(this);
    // The hook keeps a pointer to this frame, so the destructor has to clear it. It runs after the
    // state has become JobEnded, which lets fncUpdateCommands enable the commands that a running
    // job blocks.
    setGuardJobEnded([this] {
        setPausedLook(false);
        setPanelText("Status", "Waiting");
        fncUpdateCommands();
    });
    setCaption(versionCaption());
}

mdiMain::~mdiMain()
{
    // Children switch the frame's commands as they go, so they go while the frame is whole.
    delete mdiArea_;
    mdiArea_ = nullptr;
    setGuardJobEnded(nullptr);
    frmChart::setOptionDialogOpener(nullptr);
    // Another frame may have made itself the front in the meantime; its registration must survive
    // this destructor.
    if (&front() == this)
        setFront(nullptr);
}

std::string mdiMain::versionCaption()
{
    // Major 2, minor 1 and patch 3 give the title followed by " Ver.2.1 Rev.3".
    return std::string(kTitle) + " Ver." + std::to_string(TAVO_VERSION_MAJOR) + "." +
           std::to_string(TAVO_VERSION_MINOR) + " Rev." + std::to_string(TAVO_VERSION_PATCH);
}

QAction* mdiMain::item(QMenu* menu, const char* name, int index, const char* caption,
                       std::function<void()> handler)
{
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(name);
    // An index of -1 marks an item that belongs to no array; it gets no Index property.
    if (index >= 0)
        a->setProperty("Index", index);
    menu->addAction(a);
    // The name runGuarded shows in its error message, such as "mnuFileJob_Click". All items of one
    // array share it.
    const std::string what = std::string(name) + "_Click";
    // Qt flips a checkable action before it emits triggered. The lambda flips it back, so the
    // handler sees the mark as it was before the click and decides on the new one itself.
    connect(a, &QAction::triggered, this, [a, what, handler = std::move(handler)] {
        // The handlers switch check marks themselves.
        if (a->isCheckable())
            a->setChecked(!a->isChecked());
        runGuarded(what.c_str(), handler);
    });
    return a;
}

void mdiMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    const char* manage[] = {"&New", "&Open...", "&Save", "Save &As..."};
    // The lambda copies i, since the loop variable is gone by the time the item is clicked.
    for (int i = 0; i < 4; ++i)
        mnuFileManage[i] = item(mnuFile, "mnuFileManage", i, manage[i], [this, i] { mnuFileManage_Click(i); });
    mnuFile->addSeparator();
    const char* print[] = {"P&rinter Setup...", "&Print..."};
    for (int i = 0; i < 2; ++i)
        mnuFilePrint[i] = item(mnuFile, "mnuFilePrint", i, print[i], [this, i] { mnuFilePrint_Click(i); });
    mnuFilePrint[1]->setShortcut(QKeySequence("Ctrl+P"));
    mnuFile->addSeparator();
    const char* job[] = {"Star&t", "Pa&use", "&End"};
    for (int i = 0; i < 3; ++i)
        mnuFileJob[i] = item(mnuFile, "mnuFileJob", i, job[i], [this, i] { mnuFileJob_Click(i); });
    mnuFileJob[1]->setCheckable(true);
    mnuFileRecentPathSepa = mnuFile->addSeparator();
    mnuFileRecentPathSepa->setObjectName("mnuFileRecentPathSepa");
    mnuFileRecentPathSepa->setVisible(false);
    for (int i = 0; i < 5; ++i) {
        // The five items are made once, without caption and hidden, so that their index in the
        // array is also the number passed to the click handler.
        mnuFileRecentPath[i] = item(mnuFile, "mnuFileRecentPath", i, "", [this, i] { mnuFileRecentPath_Click(i); });
        mnuFileRecentPath[i]->setVisible(false);
    }
    mnuFile->addSeparator();
    mnuFileExit = item(mnuFile, "mnuFileExit", -1, "E&xit", [this] { mnuFileExit_Click(); });

    mnuEdit = bar->addMenu("&Edit");
    mnuEdit->setObjectName("mnuEdit");
    const char* edit[] = {"Cu&t", "&Copy", "&Paste", "&Delete", "Select &All"};
    const char* editKeys[] = {"Ctrl+X", "Ctrl+C", "Ctrl+V", "", "Ctrl+A"};
    for (int i = 0; i < 5; ++i) {
        mnuEditEdit[i] = item(mnuEdit, "mnuEditEdit", i, edit[i], [this, i] { mnuEditEdit_Click(i); });
        mnuEditEdit[i]->setShortcut(QKeySequence(editKeys[i]));
    }
    mnuEdit->addSeparator();
    const char* grid[] = {"&Insert a Row", "&Remove a Row", "Original Column &Width"};
    for (int i = 0; i < 3; ++i)
        mnuEditGrid[i] = item(mnuEdit, "mnuEditGrid", i, grid[i], [this, i] { mnuEditGrid_Click(i); });

    mnuObject = bar->addMenu("&Object");
    mnuObject->setObjectName("mnuObject");
    const char* const* kinds = kPlainCaptions;
    for (int i = 0; i < 5; ++i) {
        mnuObjectSetting[i] = item(mnuObject, "mnuObjectSetting", i, kinds[i], [this, i] { mnuObjectSetting_Click(i); });
        // Index 0 gets Ctrl+F1 and index 4 gets Ctrl+F5.
        mnuObjectSetting[i]->setShortcut(QKeySequence(QString("Ctrl+F%1").arg(i + 1)));
    }
    mnuObject->addSeparator();
    mnuObjectSetDefault = item(mnuObject, "mnuObjectSetDefault", -1, "Set &Default...", [this] { mnuObjectSetDefault_Click(); });
    mnuObjectChart = item(mnuObject, "mnuObjectChart", -1, "C&hart", [this] { mnuObjectChart_Click(); });
    mnuObjectFigure = item(mnuObject, "mnuObjectFigure", -1, "&Figure", [this] { mnuObjectFigure_Click(); });
    mnuObject->addSeparator();
    mnuObjectSectionParameter = item(mnuObject, "mnuObjectSectionParameter", -1, "Section &Parameter",
                                     [this] { mnuObjectSectionParameter_Click(); });

    mnuTool = bar->addMenu("&Tool");
    mnuTool->setObjectName("mnuTool");
    const char* bars[] = {"&Tool Bar", "&Status Bar"};
    for (int i = 0; i < 2; ++i) {
        mnuToolBar[i] = item(mnuTool, "mnuToolBar", i, bars[i], [this, i] { mnuToolBar_Click(i); });
        mnuToolBar[i]->setCheckable(true);
        // Only a starting value: MDIForm_Load sets both marks from the stored options.
        mnuToolBar[i]->setChecked(true);
    }
    mnuTool->addSeparator();
    mnuToolResize = item(mnuTool, "mnuToolResize", -1, "&Resize", [this] { mnuToolResize_Click(); });
    mnuToolResize->setCheckable(true);
    mnuToolResize->setChecked(true);
    mnuTool->addSeparator();
    mnuToolOption = item(mnuTool, "mnuToolOption", -1, "&Option...", [this] { mnuToolOption_Click(); });

    mnuWindow = bar->addMenu("&Window");
    mnuWindow->setObjectName("mnuWindow");
    const char* arrange[] = {"&Cascade", "&Tile Horizontal", "Tile &Vertical", "(Do nothing)", "&Arrange Icons"};
    for (int i = 0; i < 5; ++i)
        mnuWindowArrange[i] = item(mnuWindow, "mnuWindowArrange", i, arrange[i], [this, i] { mnuWindowArrange_Click(i); });
    mnuWindowArrange[0]->setShortcut(QKeySequence("Shift+F5"));
    mnuWindowArrange[1]->setShortcut(QKeySequence("Shift+F4"));
    // The hidden item holds index 3, so "Arrange Icons" keeps index 4, the number its click
    // handler receives.
    mnuWindowArrange[3]->setVisible(false);
    mnuWindow->addSeparator();
    const char* all[] = {"&Minimize All", "&Restore All", "C&lose All"};
    for (int i = 0; i < 3; ++i)
        mnuWindowAll[i] = item(mnuWindow, "mnuWindowAll", i, all[i], [this, i] { mnuWindowAll_Click(i); });

    mnuHelp = bar->addMenu("&Help");
    mnuHelp->setObjectName("mnuHelp");
    const char* help[] = {"&Help", "Home &Page"};
    for (int i = 0; i < 2; ++i)
        mnuHelpHelp[i] = item(mnuHelp, "mnuHelpHelp", i, help[i], [this, i] { mnuHelpHelp_Click(i); });
    mnuHelpHelp[0]->setShortcut(QKeySequence("F1"));
    mnuHelp->addSeparator();
    mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", -1, "&About...", [this] { mnuHelpAbout_Click(); });
}

void mdiMain::buildToolbar()
{
    toolbar_ = addToolBar("Toolbar1");
    toolbar_->setObjectName("Toolbar1");
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QStyle* st = style();
    // Keys without a standard picture get an empty icon. Qt then draws the button's text even in
    // the icon-only style, so these buttons stay readable.
    auto icon = [st](const std::string& key) -> QIcon {
        if (key == "New") return st->standardIcon(QStyle::SP_FileIcon);
        if (key == "Open") return st->standardIcon(QStyle::SP_DialogOpenButton);
        if (key == "Save") return st->standardIcon(QStyle::SP_DialogSaveButton);
        if (key == "Start") return st->standardIcon(QStyle::SP_MediaPlay);
        if (key == "Pause") return st->standardIcon(QStyle::SP_MediaPause);
        if (key == "End") return st->standardIcon(QStyle::SP_MediaStop);
        return {};
    };
    for (const char* k : kToolbarKeys) {
        const std::string key = k;
        QAction* a = nullptr;
        if (key == "Step") {
            combo1_ = new QComboBox(toolbar_);
            combo1_->setObjectName("Combo1");
            combo1_->setEditable(true);
            // Without this, pressing Enter would add the typed text to the list, which should hold
            // just the entries MDIForm_Load puts there.
            combo1_->setInsertPolicy(QComboBox::NoInsert);
            // 1215 twips at 15 twips per pixel make a box 81 pixels wide.
            combo1_->setFixedWidth(kStepWidthTwips / kTwipsPerPixel);
            // The wrapper turns the box into an action, so button("Step") works like any other key
            // and the toolbar keeps the order of kToolbarKeys.
            auto* wa = new QWidgetAction(toolbar_);
            wa->setDefaultWidget(combo1_);
            toolbar_->addAction(wa);
            a = wa;
        } else {
            a = toolbar_->addAction(icon(key), QString::fromStdString(key));
            a->setToolTip(QString::fromStdString(key));
            if (key == "Pause")
                a->setCheckable(true); // stays pressed; the click flips it before the command runs
            // Unlike the menu items, the buttons do not undo Qt's flip. When Toolbar1_ButtonClick
            // runs for "Pause", the button already shows its new state.
            connect(a, &QAction::triggered, this, [this, key] {
                runGuarded("Toolbar1_ButtonClick", [this, key] { Toolbar1_ButtonClick(key); });
            });
        }
        a->setObjectName(QString::fromStdString(key));
        buttons_.emplace_back(key, a);
        // A separator follows the last button of a group: New to Print, Start to End, Step, Cut to
        // Paste, Beam to Axial Force, then Chart and Figure, which leaves Option on its own.
        if (key == "Print" || key == "End" || key == "Step" || key == "Paste" || key == "Axial Force" ||
            key == "Figure")
            toolbar_->addSeparator();
    }
}

void mdiMain::buildStatusBar()
{
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("StatusBar1");
    setStatusBar(statusBar_);
    for (const char* k : kPanelKeys) {
        auto* label = new QLabel(statusBar_);
        label->setObjectName(k);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(60);
        const std::string key = k;
        label->setToolTip(QString::fromUtf8(panelToolTip(key)));
        // Stretch 1 gives the spacer all the spare width, which pushes NumLock, Date and Time to
        // the right edge; the other panels keep their own width.
        statusBar_->addWidget(label, key == "Space1" ? 1 : 0);
        panels_.emplace_back(key, label);
    }
}

QAction* mdiMain::button(const std::string& key) const
{
    for (const auto& [k, a] : buttons_)
        if (k == key)
            return a;
    // A mistyped key is raised as an error instead of returning null, so callers can use the
    // result without a test.
    tavo::raiseError51("toolbar button \"" + key + "\"");
}

QLabel* mdiMain::panel(const std::string& key) const
{
    for (const auto& [k, l] : panels_)
        if (k == key)
            return l;
    tavo::raiseError51("status panel \"" + key + "\"");
}

void mdiMain::setButtonEnabled(const char* key, const QAction* mirrored)
{
    // Copies the menu item's present state, so the item has to be switched before this call;
    // otherwise the button keeps the older state.
    button(key)->setEnabled(mirrored->isEnabled());
}

void mdiMain::setCaption(const std::string& text) { setWindowTitle(toQString(text)); }

void mdiMain::setProjectCaption(const std::string& path)
{
    setCaption(std::string(kTitle) + " - " + tavo::fncUtilCompactPath(path, 0));
}

void mdiMain::updateClock()
{
    // Writes the labels directly instead of through setPanelText, which would queue the text while
    // a job runs and hold the clock back until the next event turn.
    panel("Date")->setText(toQString(tavo::host().dateText()));
    panel("Time")->setText(toQString(tavo::host().timeText()));
}

// ---------------------------------------------------------------------------------------------
// The frame's life

void mdiMain::Show()
{
    if (loaded_) {
        show();
        return;
    }
    runGuarded("MDIForm_Load", [this] { MDIForm_Load(); });
    // MDIForm_Load normally shows the frame itself. This covers a load that failed before that
    // point, but leaves the frame hidden when the program was already unloaded during the load.
    if (!isVisible() && !unloaded_)
        show();
}

void mdiMain::MDIForm_Load()
{
    // Set before anything can fail, so a later Show only shows the frame and does not run the load
    // step a second time. From here on MDIForm_Resize also reacts.
    loaded_ = true;
    const std::string ini = settingsFile();
    if (const std::string m = unreadableSettingsMessage(ini); !m.empty())
        tavo::host().messageBox(m, tavo::mb::OKOnly | tavo::mb::Information, kTitle);
    // A damaged placement or recent list is reported and start-up goes on.
    runGuarded("fncControlLoadWindow", [this, &ini] { tavo::fncControlLoadWindow(*this, ini); });
    runGuarded("fncControlLoadRecentPaths", [this, &ini] { tavo::fncControlLoadRecentPaths(*this, ini); });
    setCaption(versionCaption());
    mnuFileExit->setText(QString("E&xit ") + kTitle);

    // The menu mark takes the stored option and the bar's visibility follows the mark, so the two
    // agree from the start. The status bar below is handled the same way.
    mnuToolBar[0]->setChecked(fncOptionFlag(Option::ToolBar));
    toolbar_->setVisible(mnuToolBar[0]->isChecked());

    combo1_->clear();
    combo1_->addItem("Small");
    combo1_->addItem("Large");
    std::string step = fncOptionText(Option::CurvatureUserRangeStep);
    // MDIForm_Unload stores whatever text the box holds. A stored "Large" is turned back into
    // "Small" here, so a session does not begin with large steps; any other text is kept as it
    // was.
    if (step == "Large")
        step = "Small";
    combo1_->setEditText(toQString(step));

    mnuToolBar[1]->setChecked(fncOptionFlag(Option::StatusBar));
    statusBar_->setVisible(mnuToolBar[1]->isChecked());
    panel("Max. Iteration")->setText(QString::number(fncOptionInt(Option::ConvergenceMaxIteration)));
    mnuToolResize->setChecked(fncOptionFlag(Option::Resize));

    fncNewProject();
    timer1_->start();
    updateClock();
    clock_->start();

    // The jobs of the command line run in a visible frame.
    if (!isVisible())
        show();
    runCommandLine();
}

bool mdiMain::MDIForm_QueryUnload()
{
    // The question comes before the job is touched, so answering No leaves a running analysis
    // alone. After closeConfirmed_ is set, the close that follows the job's end does not ask
    // again.
    if (!gSaved && !closeConfirmed_) {
        const int answer = tavo::host().messageBox(
            std::string("Object(s) have not been saved.  Exit ") + kTitle + " ?",
            tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2, kTitle);
        if (answer != tavo::mb::Yes)
            return true;
    }
    if (gJobState == JobRunning || gJobState == JobPaused) {
        // The analysis still uses the windows and the model: end it and close once Start returns.
        closeConfirmed_ = true;
        closeAfterJob_ = true;
        // Only asks the analysis to stop. Returning true cancels this close, because the windows
        // must not be destroyed while the analysis is still on the call stack.
        gJobState = JobEnded;
        return true;
    }
    // Reached only with no active job and with the model saved or its loss accepted, so grids may
    // close without storing their rows.
    closeAllDiscarding();
    return false;
}

void mdiMain::MDIForm_Resize()
{
    // With the Resize item checked the user may size the frame freely. Unchecked, each size change
    // is undone by loading the stored placement again. The flag stops the recursion, since
    // applying the placement raises resize events of its own.
    if (!loaded_ || unloaded_ || restoringPlacement_ || mnuToolResize->isChecked())
        return;
    restoringPlacement_ = true;
    try {
        tavo::fncControlLoadWindow(*this, settingsFile());
    } catch (...) {
        // Cleared on failure too, otherwise the placement would never be restored again. The
        // rethrow lets runGuarded report the error.
        restoringPlacement_ = false;
        throw;
    }
    restoringPlacement_ = false;
}

void mdiMain::MDIForm_Unload()
{
    const std::string ini = settingsFile();
    tavo::fncControlSaveWindow(*this, ini);
    tavo::fncControlSaveRecentPaths(ini);
    tavo::fncUtilSideWrite(fncOptionWrite(Option::CurvatureUserRangeStep, stepBoxText()),
                           "the curvature-step choice", ini);
    // From here closeEvent accepts at once, MDIForm_Resize does nothing and Show no longer brings
    // the frame back, so events raised while the program ends cannot restart the unloading.
    unloaded_ = true;
    timer1_->stop();
    clock_->stop();
    tavo::host().endProgram(0);
}

void mdiMain::mnuFileExit_Click() { close(); }

void mdiMain::closeEvent(QCloseEvent* event)
{
    // A close that arrives after the unload step must not ask or save again.
    if (unloaded_) {
        event->accept();
        return;
    }
    // Starts as true, so an exception in the question, which runGuarded swallows after reporting
    // it, keeps the program open instead of closing it without an answer.
    bool cancel = true;
    runGuarded("MDIForm_QueryUnload", [&] { cancel = MDIForm_QueryUnload(); });
    if (cancel) {
        event->ignore();
        return;
    }
    runGuarded("MDIForm_Unload", [this] { MDIForm_Unload(); });
    // MDIForm_Unload sets this itself, but not if it throws earlier, for instance while saving the
    // settings. The window closes either way, so the flag has to be set here as well.
    unloaded_ = true;
    event->accept();
}

void mdiMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    runGuarded("MDIForm_Resize", [this] { MDIForm_Resize(); });
}

void mdiMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Maximizing or restoring the frame counts as a size change, so a fixed placement is put back
    // after these too.
    if (event->type() == QEvent::WindowStateChange)
        runGuarded("MDIForm_Resize", [this] { MDIForm_Resize(); });
}

// ---------------------------------------------------------------------------------------------
// Command states

void mdiMain::fncUpdateCommands()
{
    flushPanels(); // every change of the job state comes through here
    const int state = gJobState;
    if (state < JobIdle || state > JobEnded)
        tavo::raiseError51("job state " + std::to_string(state));
    // Ended differs from idle: it frees the commands that a job blocks, but leaves the child
    // windows' commands and the Pause mark untouched, because the windows may still be open.
    const bool idle = state == JobIdle;
    const bool free = state == JobIdle || state == JobEnded; // no job running or paused

    const char* manageKeys[] = {"New", "Open", "Save"};
    for (int i = 0; i < 4; ++i) {
        mnuFileManage[i]->setEnabled(free);
        // Save As, index 3, has no toolbar button.
        if (i < 3)
            setButtonEnabled(manageKeys[i], mnuFileManage[i]);
    }
    if (idle)
        mnuFilePrint[0]->setEnabled(true);
    mnuFileJob[0]->setEnabled(free);
    setButtonEnabled("Start", mnuFileJob[0]);
    // Pause and End are the reverse of the other job-dependent items: enabled only while a job is
    // running or paused.
    mnuFileJob[1]->setEnabled(!free);
    if (idle)
        mnuFileJob[1]->setChecked(false);
    setButtonEnabled("Pause", mnuFileJob[1]);
    mnuFileJob[2]->setEnabled(!free);
    setButtonEnabled("End", mnuFileJob[2]);
    if (idle) {
        combo1_->setEnabled(true);
        button("Step")->setEnabled(combo1_->isEnabled());
    }
    for (QAction* a : mnuFileRecentPath)
        a->setEnabled(free);
    if (idle) {
        mnuFileExit->setEnabled(true);
        // A new project: no child window is left to offer its commands.
        setChildCommands({});
    }
    const char* kindKeys[] = {"Beam", "Solid", "Bar", "Tendon", "Axial Force"};
    for (int i = 0; i < 5; ++i) {
        mnuObjectSetting[i]->setEnabled(free);
        setButtonEnabled(kindKeys[i], mnuObjectSetting[i]);
    }
    mnuObjectSectionParameter->setEnabled(free);
    if (idle) {
        for (QAction* a : mnuToolBar)
            a->setEnabled(true);
        mnuToolResize->setEnabled(true);
    }
    mnuToolOption->setEnabled(free);
    setButtonEnabled("Option", mnuToolOption);
    if (idle) {
        for (QAction* a : mnuHelpHelp)
            a->setEnabled(true);
        mnuHelpAbout->setEnabled(true);
    }
}

void mdiMain::setChildCommands(const ChildCommands& c)
{
    childCommands_ = c;
    // Switches an item and, when a key is given, its toolbar button. Items without a button leave
    // the key out.
    auto set = [this](QAction* item, bool on, const char* key = nullptr) {
        item->setEnabled(on);
        if (key)
            setButtonEnabled(key, item);
    };
    set(mnuFilePrint[1], c.print, "Print");
    set(mnuEditEdit[0], c.cut, "Cut");
    set(mnuEditEdit[1], c.copy, "Copy");
    set(mnuEditEdit[2], c.paste, "Paste");
    set(mnuEditEdit[3], c.del);
    set(mnuEditEdit[4], c.selectAll);
    set(mnuEditGrid[0], c.insertRow);
    set(mnuEditGrid[1], c.removeRow);
    set(mnuEditGrid[2], c.originalWidth);
    // With addKind 2 only the Bar item reads "Add Default Bar"; the default -1 matches no index,
    // so all five captions go back to the plain ones.
    for (int i = 0; i < 5; ++i)
        mnuObjectSetting[static_cast<size_t>(i)]->setText(i == c.addKind ? kAddCaptions[i] : kPlainCaptions[i]);
    set(mnuObjectSetDefault, c.setDefault);
    set(mnuObjectChart, c.chart, "Chart");
    set(mnuObjectFigure, c.figure, "Figure");
    for (QAction* a : mnuWindowArrange)
        a->setEnabled(c.arrange);
    mnuWindowAll[0]->setEnabled(c.arrange);
    mnuWindowAll[1]->setEnabled(c.arrange);
    const int state = gJobState;
    if (state < JobIdle || state > JobEnded) // after the other items, as they stand anyway
        tavo::raiseError51("job state " + std::to_string(state));
    // The only item here that depends on both the window and the job, since closing the windows
    // would pull them from under an active analysis.
    mnuWindowAll[2]->setEnabled(c.closeAll && (state == JobIdle || state == JobEnded));
}

// ---------------------------------------------------------------------------------------------
// Front

void mdiMain::setPanelText(const std::string& key, const std::string& text)
{
    // Looked up before the job state is tested, so an unknown key raises its error even when the
    // text would only be queued.
    QLabel* label = panel(key);
    if (gJobState != JobRunning) {
        // A text queued earlier for the same panel is dropped, otherwise the next flush would
        // overwrite the newer text with the older one.
        for (auto it = pendingPanels_.begin(); it != pendingPanels_.end(); ++it)
            if (it->first == label) {
                pendingPanels_.erase(it);
                break;
            }
        label->setText(toQString(text));
        return;
    }
    // Each panel has at most one queued text. If the run writes Count "11" and then "12" before
    // the next event turn, only "12" reaches the label.
    for (auto& [l, t] : pendingPanels_)
        if (l == label) {
            t = text;
            return;
        }
    pendingPanels_.emplace_back(label, text);
}

void mdiMain::flushPanels()
{
    for (const auto& [label, text] : pendingPanels_)
        label->setText(toQString(text));
    pendingPanels_.clear();
}

std::string mdiMain::panelText(const std::string& key) const
{
    const QLabel* label = panel(key);
    // A queued text wins over the label, so a caller reads back what was written last, even when
    // the screen does not show it yet.
    for (const auto& [l, t] : pendingPanels_)
        if (l == label)
            return t;
    return fromQString(label->text());
}

void mdiMain::setPausedLook(bool paused)
{
    // setChecked does not emit triggered, so changing the look of the menu item and the button
    // runs no Pause command.
    mnuFileJob[1]->setChecked(paused);
    button("Pause")->setChecked(paused);
}

bool mdiMain::pausedLook() const { return button("Pause")->isChecked(); }

std::string mdiMain::stepBoxText() const { return fromQString(combo1_->currentText()); }

// The run's switch to large steps: undone when the next job starts, unless the user has
// typed or chosen a text since.
void mdiMain::setStepBoxText(const std::string& text)
{
    settingStep_ = true;
    combo1_->setEditText(toQString(text));
    settingStep_ = false;
    // Set after the text, as the mark of a switch made by the run. startStepBox then knows it may
    // put the earlier text back.
    stepSwitchedByRun_ = true;
}

void mdiMain::startStepBox()
{
    // If the last job began with "Small" and switched to "Large", the next one begins with "Small"
    // again. If the user has picked "Large" from the list since, activated has cleared the flag
    // and "Large" stays.
    if (stepSwitchedByRun_) {
        settingStep_ = true;
        combo1_->setEditText(toQString(stepTextAtRun_));
        settingStep_ = false;
    }
    stepSwitchedByRun_ = false;
    // Taken after the restore, so it records the user's text and not the one the previous run left
    // behind.
    stepTextAtRun_ = stepBoxText();
}

void mdiMain::processEvents()
{
    // While the analysis runs it asks after every iteration; the windows need not repaint that
    // often, and the user's clicks wait at most one interval.
    if (gJobState == JobRunning && eventIntervalNs_ > 0) {
        const long long now = tavo::steadyClockNs();
        // The job's first poll always runs: the clock's zero is no time of an earlier poll.
        if (jobPolled_ && now < eventsDueNs_)
            return;
        jobPolled_ = true;
        processPendingEvents();
        // Slow repaints (many long charts) give the run a longer turn, so the windows take
        // about a fifth of the job's time at most.
        const long long end = tavo::steadyClockNs();
        // Counted from the end of the turn. With an interval of 16 ms, a turn of 2 ms is followed
        // by a 16 ms wait, but one of 10 ms by 40 ms: 10 of 50 ms, a fifth.
        eventsDueNs_ = end + std::max(eventIntervalNs_, 4 * (end - now));
        return;
    }
    processPendingEvents();
}

bool mdiMain::eventsDue() const
{
    // The exact opposite of the test that makes processEvents return early. The two must change
    // together, or callers would be told of a turn that then does nothing.
    return gJobState != JobRunning || eventIntervalNs_ <= 0 || !jobPolled_ || tavo::steadyClockNs() >= eventsDueNs_;
}

void mdiMain::processPendingEvents()
{
    // Before the events, so the labels' new texts are painted in this same turn.
    flushPanels();
    tavo::host().processEvents();
    checkSolverFile();
}

void mdiMain::showMessage(const std::string& text)
{
    flushPanels(); // the panels behind a closing message show the step it speaks of
    // The qualified name calls the base class version; a plain call would come back here without
    // end.
    Front::showMessage(text);
}

void mdiMain::waitForEvents()
{
    // No flush happens during the wait, so texts still queued would stay unseen until it is over.
    flushPanels();
    tavo::host().waitForEvents();
}

// The frame goes along with the slot here and in chart; the loaded tests and the caption search
// below need no frame.
tavo::FlexGrid& mdiMain::tableGrid(int slot) { return resultTableGrid(this, slot); }

tavo::Chart& mdiMain::chart(int slot) { return resultChart(this, slot); }

bool mdiMain::isTableLoaded(int slot) const { return resultTableLoaded(slot); }

bool mdiMain::isChartLoaded(int slot) const { return resultChartLoaded(slot); }

tavo::FlexGrid* mdiMain::findTableByCaption(const std::string& caption) { return resultTableByCaption(caption); }
