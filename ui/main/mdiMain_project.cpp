// Project commands of the frame: new, open, save, recent paths, dropped files, the command line,
// and the project file's reader and writer as the frame uses them.
#include "ui/main/mdiMain.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/system.h"
#include "services/modControl/modControl_qt.h"
#include "services/modUtil/modUtil.h"
#include "tavo_version.h"
#include "ui/main/busy_pointer.h"
#include "ui/main/command_line.h"
#include "ui/main/guard.h"
#include "ui/main/project_file.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The folder the Open and Save As dialogs used last, for a project that has no file yet.
std::string& lastDialogFolder()
{
    static std::string folder;
    return folder;
}

// Makes the name absolute first, so a bare "a.inp" gives the working folder and not an empty
// parent. When that fails, the folder remembered before stays.
void rememberDialogFolder(const std::string& file)
{
    std::error_code ec;
    const fs::path full = fs::absolute(file, ec);
    if (!ec)
        lastDialogFolder() = full.parent_path().string();
}

// The current project's folder, else the one used last ("" before any: the dialog's own choice).
std::string dialogFolder()
{
    if (gProjectFile.empty())
        return lastDialogFolder();
    // The error_code overload reports failure through ec instead of throwing, and the last used
    // folder then stands in.
    std::error_code ec;
    const fs::path full = fs::absolute(gProjectFile, ec);
    return ec ? lastDialogFolder() : full.parent_path().string();
}

constexpr const char* kTitle = TAVO_APP_TITLE;
constexpr const char* kFilter = "Input Files (*.inp)|*.inp|All Files (*.*)|*.*|";

void notice(const std::string& text)
{
    tavo::host().messageBox(text, tavo::mb::OKOnly | tavo::mb::Information, kTitle);
}

// Sets the count to zero but leaves two blank records in the table. The project reader keeps the
// same margin: a file with 3 records gives a table of 5.
template <class R>
void emptyTable()
{
    modelCount<R>() = 0;
    modelTable<R>().assign(2, R{});
}

// An error counts as "not a folder", so a path that cannot be examined still goes on to
// fncReadInputFile, which reports it.
bool isFolder(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

} // namespace

// Resets the project state without asking or closing anything. The caller settles unsaved work and
// closes the child windows first.
void mdiMain::fncNewProject()
{
    setPanelText("Status", "Waiting");
    gJobState = JobIdle;
    fncUpdateCommands();
    gProjectFile.clear();
    gBatch = false;
    gSaved = true;
    gFormIndex = -1;
    gMediaPath = tavo::fncUtilGetRegString(tavo::HKEY_LOCAL_MACHINE,
                                           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "MediaPath");
    // The path always ends in a slash; an empty registry value becomes "/".
    if (gMediaPath.empty() || gMediaPath.back() != '/')
        gMediaPath += '/';
    emptyTable<Beam>();
    emptyTable<Solid>();
    emptyTable<Bar>();
    emptyTable<Tendon>();
    emptyTable<AxialForce>();
    setCaption(std::string(kTitle) + " - " + "(New File)");
}

// Reads into local tables and installs them only once the whole file has been accepted. A failed
// read therefore leaves the model, the caption, gProjectFile and gSaved as they were, and false
// tells the caller not to start a job.
bool mdiMain::fncReadInputFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || ::access(path.c_str(), R_OK) != 0) {
        notice("Can't open " + path);
        // A path that cannot be opened leaves the recent list; one that opens but holds bad
        // contents, handled further down, keeps its place.
        tavo::fncControlRemoveRecentPath(*this, path);
        return false;
    }
    ProjectTables tables;
    std::string failure;
    bool ok;
    {
        // The inner block ends the busy pointer's life before a notice can wait for the user.
        BusyPointer busy;
        ok = readProjectTables(path, tables, failure);
    }
    if (!ok) {
        notice("Can't read " + path + ": " + failure + ".");
        return false;
    }
    tavo::fncControlAddRecentPath(*this, path);
    setProjectCaption(path);
    gProjectFile = path;
    gSaved = true;
    installProjectTables(std::move(tables));
    return true;
}

// Writes the model tables, not what open grids show, so callers run closeAll first to have the
// grids store their rows. On failure gSaved and gProjectFile keep their values.
bool mdiMain::fncWriteInputFile(const std::string& path)
{
    std::string reason;
    bool ok;
    {
        BusyPointer busy;
        ok = writeProjectTables(path, reason);
    }
    if (!ok) {
        notice("Can't save " + path + ": " + reason + ".");
        return false;
    }
    tavo::fncControlAddRecentPath(*this, path);
    setProjectCaption(path);
    gProjectFile = path;
    gSaved = true;
    return true;
}

// True means the caller may go on: either nothing is unsaved, or the user answered Yes to losing
// it. Nothing is saved here, and No is the default button.
bool mdiMain::askUnsaved(const char* what)
{
    if (gSaved)
        return true;
    const int answer = tavo::host().messageBox(
        std::string("Object(s) have not been saved.  ") + what + " a file ?",
        tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2, kTitle);
    return answer == tavo::mb::Yes;
}

void mdiMain::mnuFileManage_Click(int Index)
{
    switch (Index) {
    case 0:
        if (!askUnsaved("Create"))
            return;
        // Closing must come before the reset: grids with storable rows still write them to the
        // model as they close, which would refill tables already emptied.
        closeAllDiscarding();
        fncNewProject();
        return;
    case 1: {
        if (!askUnsaved("Open"))
            return;
        closeAllDiscarding();
        tavo::FileDialogRequest req;
        req.title = std::string(kTitle) + " - Open";
        req.filter = kFilter;
        req.filterIndex = 1;
        req.defaultExt = "inp";
        req.fileName = "*.inp";
        req.initialDir = dialogFolder();
        req.multiSelect = true;
        // A typed name that does not exist comes back from the dialog and gets its notice from
        // fncReadInputFile.
        req.fileMustExist = false;
        const tavo::FileDialogResult chosen = tavo::host().openFileDialog(req);
        if (chosen.cancelled || chosen.files.empty())
            return;
        rememberDialogFolder(chosen.files[0]);
        const size_t n = chosen.files.size();
        gBatch = n > 1;
        if (n == 1) {
            fncReadInputFile(chosen.files[0]);
            return;
        }
        // Runs from the last chosen file to the first: with three files, i is 2, 1, 0. The flag is
        // tested again before each file, so a pending close ends the list; a file that fails to
        // read is merely passed over.
        for (size_t i = n; i-- > 0 && !closeAfterJob_;) {
            if (fncReadInputFile(chosen.files[i]))
                runStart();
        }
        return;
    }
    case 2:
        if (gProjectFile.empty()) {
            mnuFileManage_Click(3);
            return;
        }
        // False means a window stayed open, such as a grid whose rows cannot be stored; writing
        // now would leave those rows out of the file.
        if (!closeAll())
            return;
        fncWriteInputFile(gProjectFile);
        return;
    case 3: {
        tavo::FileDialogRequest req;
        req.title = std::string(kTitle) + " - Save As";
        req.filter = kFilter;
        req.filterIndex = 1;
        req.defaultExt = "inp";
        // The current project's own name in its own folder, wherever the program runs.
        req.initialDir = dialogFolder();
        req.fileName = gProjectFile.empty() ? std::string() : fs::path(gProjectFile).filename().string();
        req.overwritePrompt = true;
        const tavo::FileDialogResult chosen = tavo::host().saveFileDialog(req);
        if (chosen.cancelled || chosen.files.empty())
            return;
        rememberDialogFolder(chosen.files[0]);
        // Windows close only after a name is chosen, so cancelling the dialog leaves them open.
        if (!closeAll())
            return;
        fncWriteInputFile(chosen.files[0]);
        return;
    }
    default:
        tavo::raiseError51("mnuFileManage index " + std::to_string(Index));
    }
}

void mdiMain::mnuFileRecentPath_Click(int Index)
{
    // Checked before the index reaches the array of menu entries, ahead of any question to the
    // user.
    if (Index < 0 || Index > 4)
        tavo::raiseError51("mnuFileRecentPath index " + std::to_string(Index));
    if (!askUnsaved("Open"))
        return;
    closeAllDiscarding();
    fncReadInputFile(tavo::fncControlRecentPathOf(*mnuFileRecentPath[static_cast<size_t>(Index)]));
}

// Reads and runs the dropped files in the order given. The running-job test comes before the
// question and the closing of windows, so a refused drop changes nothing.
void mdiMain::MDIForm_OLEDragDrop(const std::vector<std::string>& files)
{
    if (files.empty())
        return;
    if (gJobState == JobRunning || gJobState == JobPaused) {
        // No second job inside a running one.
        tavo::host().beep();
        return;
    }
    if (!askUnsaved("Open"))
        return;
    gBatch = files.size() > 1;
    closeAllDiscarding();
    for (const std::string& f : files) {
        if (closeAfterJob_)
            break;
        // Folders are skipped silently; without this test each would bring up a "Can't open"
        // notice.
        if (isFolder(f))
            continue;
        if (fncReadInputFile(f))
            runStart();
    }
}

void mdiMain::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts any URL here; dropEvent then keeps the local files. A drop of web links alone gives
    // an empty list, which MDIForm_OLEDragDrop ignores.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void mdiMain::dropEvent(QDropEvent* event)
{
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    }
    event->acceptProposedAction();
    runGuarded("MDIForm_OLEDragDrop", [this, &files] { MDIForm_OLEDragDrop(files); });
}

void mdiMain::runCommandLine()
{
    const CommandLine cl = splitCommandLine(tavo::commandArgs());
    for (const std::string& c : cl.ignoredOptions)
        notice("Option \"" + c + "\" ignored.");
    if (cl.files.empty())
        return;
    gBatch = cl.files.size() >= 2;
    for (const std::string& f : cl.files) {
        // Unlike a drop or a multiple Open, the first file that cannot be read ends the list, and
        // the files after it are not tried.
        if (closeAfterJob_ || !fncReadInputFile(f))
            break;
        runStart();
    }
}

// Start for one file of a list: an error in one job is reported and the next file follows.
void mdiMain::runStart()
{
    // Index 0 is the same command as the toolbar's Start button.
    runGuarded("mnuFileJob_Click", [this] { mnuFileJob_Click(0); });
}
