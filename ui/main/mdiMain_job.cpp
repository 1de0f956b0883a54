// The job: the used copies, the job procedure, the Start, Pause and End commands and the
// curvature-step box.
#include "ui/main/mdiMain.h"

#include "engine/modMain/message.h"
#include "engine/modMain/model.h"
#include "engine/modMain/options.h"
#include "engine/modMain/section.h"
#include "engine/modMain/solver.h"
#include "engine/modMain/validate.h"
#include "engine/modMain/writers.h"
#include "engine/modSS/modSS.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/system.h"
#include "platform/core/numtext.h"
#include "platform/core/path.h"
#include "platform/core/profile.h"
#include "platform/core/seqfile.h"
#include "platform/core/textcode.h"
#include "services/modControl/modControl.h"
#include "services/modControl/modControl_qt.h"
#include "services/modUtil/modUtil.h"
#include "tavo_version.h"
#include "ui/main/guard.h"
#include "ui/main/result_slots.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <utility>

namespace {

constexpr const char* kTitle = TAVO_APP_TITLE;
constexpr int kSolverFileNumber = 1;
// How often the solver text file is flushed while a run writes it, so a failing disk ends the
// job soon instead of after the whole run.
constexpr long long kSolverFlushNs = 500'000'000;

// The records of a kind whose Use is exactly 1, copied whole in model order; the array keeps
// one spare element after the last copy and is left alone when nothing is used.
template <class R>
bool collectUsed()
{
    std::vector<R>& used = usedTable<R>();
    int16_t& n = usedCount<R>();
    const std::vector<R>& model = modelTable<R>();
    n = 0;
    const int count = std::min<int>(modelCount<R>(), static_cast<int>(model.size()));
    for (int i = 0; i < count; ++i) {
        const R& r = model[static_cast<size_t>(i)];
        if (r.Use != 1)
            continue;
        used.resize(static_cast<size_t>(n) + 2);
        used[static_cast<size_t>(n)] = r;
        ++n;
    }
    return n > 0;
}

// A text from the project or a path in a message: control bytes shown, not hidden.
std::string quoted(const std::string& text) { return "\"" + tavo::visibleText(text) + "\""; }

// A watch strain that is text but no number.
template <class R>
std::string watchProblem(const R& r, const char* kind, int row)
{
    if (!r.WatchStrain.empty() && !tavo::parseNumber(r.WatchStrain))
        return std::string(kind) + " " + std::to_string(row) + ", WatchStrain: " + quoted(r.WatchStrain) +
               " is not a number.";
    return {};
}

std::string prestressingProblem(const Tendon& t, int row)
{
    if (t.Prestressing != "Pre-tensioning" && t.Prestressing != "Post-tensioning")
        return "Tendon " + std::to_string(row) + ", Prestressing: " + quoted(t.Prestressing) +
               " is neither \"Pre-tensioning\" nor \"Post-tensioning\".";
    return {};
}

// The first used record of a kind (1-based model row) whose watch strain is text but no number.
template <class R>
std::string watchProblem(const char* kind)
{
    const std::vector<R>& model = modelTable<R>();
    const int count = std::min<int>(modelCount<R>(), static_cast<int>(model.size()));
    for (int i = 0; i < count; ++i) {
        const R& r = model[static_cast<size_t>(i)];
        if (r.Use != 1)
            continue;
        if (std::string p = watchProblem(r, kind, i + 1); !p.empty())
            return p;
    }
    return {};
}

// The result windows in the order they open: the table or chart slot, the option that asks
// for it, and the used count it also needs.
struct ResultWindow {
    bool table;
    int slot;
    Option option;
    const int16_t* needs;
};

const ResultWindow kResultWindows[] = {
    {true, TableKind::Tendon, Option::TableTendon, &gUsedTendonCount},
    {true, TableKind::Bar, Option::TableBar, &gUsedBarCount},
    {true, TableKind::Solid, Option::TableSolid, &gUsedSolidCount},
    {true, TableKind::SectionParameter, Option::TableSection, nullptr},
    {true, TableKind::Solver, Option::TableSolver, nullptr},
    {false, ChartKind::Displacement, Option::ChartDisplacement, nullptr},
    {false, ChartKind::Curvature, Option::ChartCurvature, nullptr},
    {false, ChartKind::Moment, Option::ChartMoment, nullptr},
    {false, ChartKind::Strain, Option::ChartStrain, nullptr},
    {false, ChartKind::Stress, Option::ChartStress, nullptr},
    {false, ChartKind::LoadDisplacement, Option::ChartLoadDisplacement, nullptr},
    {false, ChartKind::MomentCurvature, Option::ChartMomentCurvature, nullptr},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Used copies and checks

bool mdiMain::fncCollectUsedBeams() { return collectUsed<Beam>(); }

bool mdiMain::fncCollectUsedSections()
{
    const bool solids = collectUsed<Solid>();
    const bool bars = collectUsed<Bar>();
    const bool tendons = collectUsed<Tendon>();
    collectUsed<AxialForce>();
    return solids || bars || tendons;
}

std::string mdiMain::fncCheckJobObjects()
{
    std::string problem = fncMainCheckModel();
    if (!problem.empty())
        return problem;
    // The run reads the first used beam only.
    const int beams = std::min<int>(gBeamCount, static_cast<int>(gBeams.size()));
    for (int i = 0; i < beams; ++i) {
        const Beam& b = gBeams[static_cast<size_t>(i)];
        if (b.Use != 1)
            continue;
        problem = fncCheckJobObject(b, i + 1);
        if (!problem.empty())
            return problem;
        break;
    }
    const int tendons = std::min<int>(gTendonCount, static_cast<int>(gTendons.size()));
    for (int i = 0; i < tendons; ++i) {
        const Tendon& t = gTendons[static_cast<size_t>(i)];
        if (t.Use != 1)
            continue;
        problem = prestressingProblem(t, i + 1);
        if (!problem.empty())
            return problem;
    }
    problem = watchProblem<Solid>("Solid");
    if (problem.empty())
        problem = watchProblem<Bar>("Bar");
    if (problem.empty())
        problem = watchProblem<Tendon>("Tendon");
    if (problem.empty())
        problem = fncMainCheckFiles(fncMainProjectFolder());
    return problem;
}

std::string mdiMain::fncCheckJobObject(const Beam& b, int row)
{
    return fncMainCheckBeam(b, row);
}

std::string mdiMain::fncCheckJobObject(const Solid& s, int row)
{
    std::string problem = fncMainCheckSolid(s, row);
    return problem.empty() ? watchProblem(s, "Solid", row) : problem;
}

std::string mdiMain::fncCheckJobObject(const Bar& b, int row)
{
    std::string problem = fncMainCheckBar(b, row);
    return problem.empty() ? watchProblem(b, "Bar", row) : problem;
}

std::string mdiMain::fncCheckJobObject(const Tendon& t, int row)
{
    std::string problem = fncMainCheckTendon(t, row);
    if (problem.empty())
        problem = prestressingProblem(t, row);
    return problem.empty() ? watchProblem(t, "Tendon", row) : problem;
}

std::string mdiMain::fncCheckJobObject(const AxialForce&, int) { return {}; }

// ---------------------------------------------------------------------------------------------
// The solver text file

bool mdiMain::openSolverFile(const std::string& name)
{
    std::string reason;
    if (!tavo::seqOpen(kSolverFileNumber, name, tavo::SeqMode::Output, &reason)) {
        fncMainMessage("Can't create " + quoted(name) + ": " + reason + ".");
        return false;
    }
    fncMainSolverFileHeader();
    // Closing flushes the header, so a file that takes no data is known before the run.
    if (!tavo::seqClose(kSolverFileNumber, &reason) ||
        !tavo::seqOpen(kSolverFileNumber, name, tavo::SeqMode::Append, &reason)) {
        fncMainMessage("Can't write " + quoted(name) + ": " + reason + ".");
        return false;
    }
    solverFile_ = name;
    solverFileCheckedNs_ = tavo::steadyClockNs();
    return true;
}

void mdiMain::closeSolverFile()
{
    if (solverFile_.empty())
        return;
    const std::string name = std::exchange(solverFile_, std::string());
    std::string reason;
    if (tavo::seqIsOpen(kSolverFileNumber) && !tavo::seqClose(kSolverFileNumber, &reason))
        fncMainMessage("Can't write " + quoted(name) + ": " + reason + ".");
}

// While the run writes rows: now and then the rows go to disk; a failure ends the job.
void mdiMain::checkSolverFile()
{
    if (solverFile_.empty() || tavo::steadyClockNs() - solverFileCheckedNs_ < kSolverFlushNs)
        return;
    flushOutput();
}

// The rows so far go to disk now (a pause, the run's last message); a failure ends the job.
bool mdiMain::flushOutput()
{
    if (solverFile_.empty())
        return true;
    std::string reason;
    const bool ok = tavo::seqFlush(kSolverFileNumber, &reason);
    solverFileCheckedNs_ = tavo::steadyClockNs();
    if (ok)
        return true;
    const std::string name = std::exchange(solverFile_, std::string());
    if (tavo::seqIsOpen(kSolverFileNumber))
        tavo::seqClose(kSolverFileNumber);
    if (jobActive())
        gJobState = JobEnded;
    fncMainMessage("Can't write " + quoted(name) + ": " + reason + ".");
    return false;
}

// ---------------------------------------------------------------------------------------------
// The job procedure

void mdiMain::fncRunJob()
{
    // The sounds of this job, whatever the options say later.
    const bool beepStart = fncOptionFlag(Option::MessagesBeepStart);
    const bool beepEnd = fncOptionFlag(Option::MessagesBeepEnd);
    const std::string startSound = fncOptionText(Option::MessagesBeepStartSound);
    const std::string endSound = fncOptionText(Option::MessagesBeepEndSound);

    // Open editors store their rows into the model as they close.
    mnuWindowAll_Click(2);

    // The used copies.
    const bool beams = fncCollectUsedBeams();
    const bool sections = fncCollectUsedSections();
    if (!beams || !sections) {
        tavo::host().messageBox("Insufficient beam/section objects.",
                                tavo::mb::OKOnly | tavo::mb::Information, kTitle);
        return;
    }
    // This job's version of each stress-strain file: read again if it changed since the last.
    fncSSFileRefresh();
    // Values the run has no answer for stop the job before anything is opened or written.
    const std::string problem = fncCheckJobObjects();
    if (!problem.empty()) {
        fncMainMessage(problem);
        return;
    }
    // A cancel of the confinement questions in an earlier job or plot is no answer for this one.
    gSSConfinementCancelled = false;

    // The solver text file.
    // Closed however the job ends; nothing may escape while an error unwinds the job.
    struct FileCloser {
        mdiMain* frame;
        ~FileCloser()
        {
            try {
                frame->closeSolverFile();
            } catch (...) {
            }
        }
    } closer{this};
    if (fncOptionFlag(Option::FileSolver) || gBatch) {
        const std::string name = gProjectFile + ".txt";
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) {
            const int answer = tavo::host().messageBox(
                quoted(name) + " already exists.\rOverwrite ?",
                tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2, kTitle);
            if (answer != tavo::mb::Yes)
                return;
        }
        if (!openSolverFile(name))
            return;
    }

    // Start sound.
    if (beepStart)
        tavo::host().playSound(startSound);

    // The windows are painted once they are all set up and arranged: each window's load lets
    // the events run, and painting every window so far, and the commands each one switches, at
    // each load is what opening a dozen would cost. The frame's parts hold their paint, not the
    // frame itself: a top-level window that holds its paint can stay frozen on X11.
    struct PaintHold {
        std::array<QWidget*, 4> parts;
        bool held = true;
        explicit PaintHold(std::array<QWidget*, 4> p) : parts(p)
        {
            for (QWidget* w : parts)
                w->setUpdatesEnabled(false);
        }
        void release()
        {
            if (held)
                for (QWidget* w : parts)
                    w->setUpdatesEnabled(true);
            held = false;
        }
        ~PaintHold() { release(); }
    };

    // Result windows, set up from the used copies as they load; the last one is active.
    PaintHold paint({mdiArea_, toolbar_, statusBar_, menuBar()});
    for (const ResultWindow& w : kResultWindows) {
        if (!fncOptionFlag(w.option) || (w.needs && *w.needs <= 0))
            continue;
        gFormIndex = static_cast<int16_t>(w.slot);
        if (w.table)
            showResultTable(this, w.slot);
        else
            showResultChart(this, w.slot);
    }

    // Arrangement.
    mnuWindowArrange_Click(fncOptionInt(Option::WindowArrange));
    paint.release();

    // Section parameters and the run.
    SectionParameter secPrestress{}, secAxial{};
    fncMainSectionParameters(secPrestress, secAxial);
    fncMainSolver(secPrestress, secAxial);

    // The file, then the end sound.
    closeSolverFile();
    if (beepEnd)
        tavo::host().playSound(endSound);
}

// ---------------------------------------------------------------------------------------------
// Job commands

bool mdiMain::jobActive() const { return gJobState == JobRunning || gJobState == JobPaused; }

void mdiMain::mnuFileJob_Click(int Index)
{
    if (Index < 0 || Index > 3)
        tavo::raiseError51("mnuFileJob index " + std::to_string(Index));
    QAction* pause = button("Pause");
    QAction* item = mnuFileJob[1];
    // Switched off: Start while a job runs, Pause and End while none does.
    if (Index == 0 ? jobActive() : !jobActive())
        return;

    switch (Index) {
    case 0: {
        auto finish = [this] {
            setPanelText("Status", "Waiting");
            gJobState = JobEnded;
            fncUpdateCommands();
            if (closeAfterJob_)
                QTimer::singleShot(0, this, [this] { close(); });
        };
        // A grid whose rows cannot be stored stays open, and the job does not start.
        if (!gridsStorable())
            return;
        setPanelText("Status", "Start");
        startStepBox();
        gJobState = JobRunning;
        jobPolled_ = false;
        fncUpdateCommands();
        try {
            if (jobProcedure_)
                jobProcedure_();
        } catch (...) {
            finish();
            throw;
        }
        finish();
        return;
    }
    case 1:
    case 3: {
        item->setChecked(!item->isChecked());
        // The menu presses or raises the button itself; a click on the button already did.
        if (Index == 1)
            pause->setChecked(!pause->isChecked());
        const bool paused = pause->isChecked();
        setPanelText("Status", paused ? "Pause" : "Start");
        gJobState = paused ? JobPaused : JobRunning;
        fncUpdateCommands();
        return;
    }
    case 2: {
        const int answer = tavo::host().messageBox(
            "End calculation ?", tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2, kTitle);
        if (answer != tavo::mb::Yes)
            return;
        pause->setChecked(false);
        item->setChecked(false);
        setPanelText("Status", "Waiting");
        gJobState = JobEnded;
        fncUpdateCommands();
        return;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// The curvature-step box

void mdiMain::Combo1_GotFocus()
{
    if (gJobState != JobRunning)
        return;
    mnuFileJob[1]->setChecked(true);
    button("Pause")->setChecked(true);
    setPanelText("Status", "Pause");
    gJobState = JobPaused;
    fncUpdateCommands();
}

void mdiMain::Combo1_KeyPress(int16_t& KeyAscii) { tavo::fncControlKeyFilter(KeyAscii, "Double"); }

void mdiMain::Combo1_LostFocus()
{
    const std::string saved = fncOptionText(Option::CurvatureUserRangeStep);
    tavo::fncControlCheckNumeric(*combo1_, saved);
    if (stepBoxText() == "Large")
        combo1_->setEditText("Small");
}

bool mdiMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != combo1_)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A drop-down list or another application taking the keyboard is no leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (event->type() == QEvent::FocusIn)
            runGuarded("Combo1_GotFocus", [this] { Combo1_GotFocus(); });
        else
            runGuarded("Combo1_LostFocus", [this] { Combo1_LostFocus(); });
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only character keys reach KeyPress; Tab moves the focus, and Delete (whose text the
        // desktop gives as DEL) edits the text.
        if (key->text().isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
            key->key() == Qt::Key_Delete)
            break;
        const char16_t ch = key->text().at(0).unicode();
        int16_t keyAscii = static_cast<int16_t>(ch > 0x7F ? 0x7F : ch); // no number key either way
        runGuarded("Combo1_KeyPress", [this, &keyAscii] { Combo1_KeyPress(keyAscii); });
        if (keyAscii == 0)
            return true;
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
