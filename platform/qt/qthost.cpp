/*
 * Carries out the program's dialogs, clipboard access, sounds and desktop calls with Qt and
 * libcanberra, translating the runtime's style bits, filter strings and byte texts on the way in
 * and out. Dialogs open over parentWidget(), block until answered and hand back plain results. A
 * sound request passes the gate, then a file check, then a library context opened on first use,
 * and the library's answer can switch the gate off. Printing goes through one shared QPrinter,
 * made on first use and deleted when the application object goes.
 */
#include "platform/qt/qthost.h"

#include "platform/core/soundgate.h"
#include "platform/core/system.h"
#include "platform/qt/printers.h"
#include "platform/qt/qtext.h"
#include "tavo_version.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QUrl>

#include <canberra.h>
#include <dlfcn.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>

namespace tavo {

// ---------------------------------------------------------------------------------------------
// Sounds

namespace {

// ALSA's error handler type; the library prints to standard error unless given another.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The sound library's ALSA driver reports a missing card with a screenful of lines; the
// program says it once in its own words instead. ALSA is loaded here (it is a dependency of
// the sound library), so the handler is in place before the driver first uses it.
void silenceAlsa()
{
    // The handle is not closed, so the library stays loaded with the handler set. If the library
    // or the symbol is missing, nothing changes and opening the sound context goes on.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa)
        return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&ignoreAlsaError);
}

} // namespace

SoundAnswer soundAnswer(int caResult)
{
    switch (caResult) {
    case CA_SUCCESS:
        return SoundAnswer::Played;
    case CA_ERROR_DISABLED: // the desktop's event sounds are switched off
        return SoundAnswer::Disabled;
    // The file was found readable before the request, so "not found" is the device.
    case CA_ERROR_NOTFOUND:
    case CA_ERROR_NODRIVER:
    case CA_ERROR_NOTAVAILABLE:
    case CA_ERROR_DISCONNECTED:
    case CA_ERROR_SYSTEM:
        return SoundAnswer::NoDevice;
    // A code not listed above is taken as the failure of one sound: answer() then leaves the gate
    // on, and later requests are still tried.
    default:
        return SoundAnswer::NotPlayed;
    }
}

// The sound library is given this object's address for its callbacks, so a Sound must not move or
// go away while a play is pending. QtHost keeps it on the heap for its whole life.
struct QtHost::Sound {
    SoundGate gate;
    // Null until the first admitted request for a readable file, and null again after a failed
    // open.
    ca_context* ctx = nullptr;
    // Last id given out. When the counter wraps, 4294967295 is followed by 0, which play() skips
    // by counting once more, so the next id is 1.
    uint32_t nextId = 0;
    ~Sound()
    {
        // This body runs before the gate member is destroyed, so the last callbacks still find it
        // alive.
        if (ctx)
            ca_context_destroy(ctx); // ends the plays; their callbacks run before it returns
    }
    // The result code is ignored: a play that broke off releases its id in the gate just like one
    // that reached its end.
    static void finished(ca_context*, uint32_t id, int, void* self)
    {
        static_cast<Sound*>(self)->gate.finished(id);
    }
    void switchOff(bool say)
    {
        // The gate comes first in the condition, so it is switched off even when nothing is to be
        // printed.
        if (gate.switchOff() && say)
            std::fprintf(stderr, "%s: no sound device or sound server; sounds are off.\n", TAVO_APP_TITLE);
    }
    // Applies the sound system's answer; false when the sound did not start.
    bool answer(int caResult)
    {
        const SoundAnswer a = soundAnswer(caResult);
        // Both answers concern every sound, not just this one, so the gate is switched off. Only a
        // missing device is reported, since switched-off event sounds are a setting of the
        // desktop.
        if (a == SoundAnswer::NoDevice || a == SoundAnswer::Disabled)
            switchOff(a == SoundAnswer::NoDevice);
        return a == SoundAnswer::Played;
    }
    ca_context* context()
    {
        // An existing context is reused. While the gate is off no new one is tried, so a failed
        // start does not load and connect again at each request.
        if (ctx || gate.off())
            return ctx;
        silenceAlsa();
        if (ca_context_create(&ctx) != CA_SUCCESS) {
            ctx = nullptr;
            switchOff(true);
            return nullptr;
        }
        ca_context_change_props(ctx, CA_PROP_APPLICATION_NAME, TAVO_APP_TITLE, nullptr);
        const int opened = ca_context_open(ctx);
        if (opened != CA_SUCCESS) {
            ca_context_destroy(ctx);
            ctx = nullptr;
            // Any failed open switches sounds off, even with a code that answer() would take as
            // the failure of one sound, because there is no context left to play on. The message
            // is left out only for Disabled.
            switchOff(soundAnswer(opened) != SoundAnswer::Disabled);
        }
        return ctx;
    }
    bool play(const std::string& path)
    {
        // The gate first: a run asks at every step, and most requests end here.
        const long long now = tavo::steadyClockNs();
        if (!gate.admit(path, now))
            return false;
        // Marked as playing before the request: the end may be reported on another thread
        // before ca_context_play_full returns. A missing file counts as a start, too.
        const uint32_t id = ++nextId == 0 ? ++nextId : nextId;
        gate.started(path, now, id);
        const bool played = start(path, id);
        // Once started() has been called, a failed start must be paired with finished() here, or
        // the gate would keep this id as playing.
        if (!played)
            gate.finished(id);
        return played;
    }
    bool start(const std::string& path, uint32_t id)
    {
        const QFileInfo file(toQString(path));
        // This test has to stay ahead of the request. soundAnswer() reads CA_ERROR_NOTFOUND as a
        // missing device, so one wrong path let through would switch off all sounds.
        if (!file.isFile() || !file.isReadable())
            return false;
        ca_context* c = context();
        if (!c)
            return false;
        ca_proplist* props = nullptr;
        if (ca_proplist_create(&props) != CA_SUCCESS)
            return false;
        ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, path.c_str());
        const int result = ca_context_play_full(c, id, props, &Sound::finished, this);
        ca_proplist_destroy(props);
        return answer(result);
    }
};

QtHost::QtHost() : sound_(std::make_unique<Sound>()) {}
// Defined here, where Sound is complete, because unique_ptr needs the full type to delete it.
QtHost::~QtHost() = default;

void QtHost::setDialogParent(QWidget* parent) { parent_ = parent; }

// A parent that was set wins even over an open modal window. Without one, the modal window comes
// before the active one, so a new box lies over the dialog that blocks the rest. The result can be
// null, and the dialog then has no parent.
QWidget* QtHost::parentWidget() const
{
    if (parent_)
        return parent_;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// ---------------------------------------------------------------------------------------------
// Message and input boxes

namespace {

QString boxText(const std::string& prompt)
{
    QString t = toQString(prompt);
    // The pairs go first. If single carriage returns were replaced before them, "a\r\nb" would
    // turn into "a\n\nb" and show an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// The order of the buttons counts, as the default button is chosen by position. The escape button
// must be one of them, since makeMessageBox() looks it up in the finished box.
struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton escape;
};

// Only the low four bits choose the set; icon and default bits may be present in style. An unknown
// value gives a box with OK alone, so there is always a button to leave by.
ButtonSet buttonSet(int style)
{
    using B = QMessageBox;
    switch (style & 0x0F) {
    case 1: return {{B::Ok, B::Cancel}, B::Cancel};
    case 2: return {{B::Abort, B::Retry, B::Ignore}, B::Ignore};
    case 3: return {{B::Yes, B::No, B::Cancel}, B::Cancel};
    case 4: return {{B::Yes, B::No}, B::No};
    case 5: return {{B::Retry, B::Cancel}, B::Cancel};
    default: return {{B::Ok}, B::Ok};
    }
}

int answerOf(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Ok: return mb::OK;
    case QMessageBox::Cancel: return mb::Cancel;
    case QMessageBox::Abort: return 3;
    case QMessageBox::Retry: return 4;
    case QMessageBox::Ignore: return 5;
    case QMessageBox::Yes: return mb::Yes;
    case QMessageBox::No: return mb::No;
    default: return 0;
    }
}

} // namespace

// The style packs three choices into one number: the low four bits are the button set, 0x70 masks
// the icon, and bits 8 and 9 give the position of the default button. The caller owns the box, and
// the box owns its buttons.
std::unique_ptr<QMessageBox> QtHost::makeMessageBox(const std::string& prompt, int buttons,
                                                    const std::string& title, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setTextFormat(Qt::PlainText); // paths and values are shown as they are
    box->setText(boxText(prompt));
    box->setWindowTitle(toQString(title));
    switch (buttons & 0x70) {
    case mb::Critical: box->setIcon(QMessageBox::Critical); break;
    case mb::Question: box->setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case mb::Information: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    const ButtonSet set = buttonSet(buttons);
    QList<QPushButton*> made;
    for (auto b : set.buttons)
        made.append(box->addButton(b));
    // 0x100 gives 1, the second button. With OK alone, 1 is out of range and the first button
    // becomes the default.
    const int def = (buttons >> 8) & 0x03;
    box->setDefaultButton(made.value(def < made.size() ? def : 0));
    box->setEscapeButton(box->button(set.escape));
    return box;
}

int QtHost::answerFor(const QMessageBox& box)
{
    QAbstractButton* clicked = box.clickedButton();
    // Without a click, as when the box was closed by its frame, the escape button answers: No for
    // a Yes/No box, Ignore for Abort/Retry/Ignore.
    if (!clicked)
        clicked = box.escapeButton();
    return answerOf(box.standardButton(clicked));
}

int QtHost::messageBox(const std::string& prompt, int buttons, const std::string& title)
{
    auto box = makeMessageBox(prompt, buttons, title, parentWidget());
    box->exec();
    return answerFor(*box);
}

// A cancelled box and an emptied text both return "", so a caller that must tell them apart has to
// pass cancelled.
std::string QtHost::inputBox(const std::string& prompt, const std::string& title,
                             const std::string& defaultText, bool* cancelled)
{
    QInputDialog dlg(parentWidget());
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setLabelText(boxText(prompt));
    dlg.setWindowTitle(toQString(title));
    dlg.setTextValue(toQString(defaultText));
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (cancelled)
        *cancelled = !ok;
    return ok ? fromQString(dlg.textValue()) : std::string();
}

// ---------------------------------------------------------------------------------------------
// File dialogs

namespace {

QStringList filterEntries(const std::string& runtimeFilter)
{
    const QStringList parts = toQString(runtimeFilter).split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken in pairs of description and patterns. A last description without patterns is
    // dropped: "A|*.a|B" gives one entry, and an empty filter gives none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            patterns.append(t == QLatin1String("*.*") ? QStringLiteral("*") : t);
        }
        // An empty pattern part, as in "All|", shows every file: the entry becomes "All (*)".
        if (patterns.isEmpty())
            patterns.append(QStringLiteral("*"));
        // Qt reads the patterns from the last parenthesised group; put ours there.
        if (desc.endsWith(QLatin1Char(')'))) {
            // Cuts the description's own group, so "Data (*.a;*.b)" with "*.a;*.b" becomes "Data
            // (*.a *.b)" and not two groups in a row. A closing parenthesis without an opening one
            // stays.
            const qsizetype open = desc.lastIndexOf(QLatin1Char('('));
            if (open >= 0)
                desc = desc.left(open).trimmed();
        }
        entries.append(desc + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return entries;
}

void setUp(QFileDialog& dlg, const FileDialogRequest& req)
{
    dlg.setWindowTitle(toQString(req.title));
    const QStringList filters = filterEntries(req.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1. An index of 0 or beyond the list falls back to the first
        // entry.
        dlg.selectNameFilter(filters.value(req.filterIndex - 1, filters.first()));
    }
    if (!req.initialDir.empty())
        dlg.setDirectory(toQString(req.initialDir));
    if (!req.fileName.empty())
        dlg.selectFile(toQString(req.fileName));
    if (!req.defaultExt.empty())
        dlg.setDefaultSuffix(toQString(req.defaultExt));
}

} // namespace

std::string qtFileFilter(const std::string& runtimeFilter)
{
    return fromQString(filterEntries(runtimeFilter).join(QLatin1String(";;")));
}

std::string qtFileFilterEntry(const std::string& runtimeFilter, int index)
{
    const QStringList entries = filterEntries(runtimeFilter);
    return index >= 1 && index <= entries.size() ? fromQString(entries[index - 1]) : std::string();
}

std::string withDefaultExtension(const std::string& path, const std::string& ext)
{
    if (ext.empty())
        return path;
    const QFileInfo info(toQString(path));
    // Any dot in the file name counts as an extension, while dots in folders do not: with "inp",
    // "/v1.2/run" becomes "/v1.2/run.inp", but "run.old" stays. A path ending in a slash has no
    // file name and is returned as it is.
    if (info.fileName().isEmpty() || info.fileName().contains(QLatin1Char('.')))
        return path;
    return path + "." + ext;
}

FileDialogResult QtHost::openFileDialog(const FileDialogRequest& req)
{
    QFileDialog dlg(parentWidget());
    setUp(dlg, req);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // multiSelect outranks fileMustExist, so with both set several files can be chosen, all of
    // them existing. With neither, a name that does not exist yet is accepted.
    dlg.setFileMode(req.multiSelect      ? QFileDialog::ExistingFiles
                    : req.fileMustExist ? QFileDialog::ExistingFile
                                        : QFileDialog::AnyFile);
    FileDialogResult r;
    if (dlg.exec() != QDialog::Accepted)
        return r;
    for (const QString& f : dlg.selectedFiles())
        r.files.push_back(fromQString(f));
    r.cancelled = r.files.empty();
    return r;
}

FileDialogResult QtHost::saveFileDialog(const FileDialogRequest& req)
{
    QWidget* parent = parentWidget();
    QFileDialog dlg(parent);
    setUp(dlg, req);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !req.overwritePrompt);
    // The early returns below hand this back untouched, so a new FileDialogResult has to mean
    // cancelled.
    FileDialogResult r;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return r;
    const std::string chosen = fromQString(dlg.selectedFiles().first());
    const std::string path = withDefaultExtension(chosen, req.defaultExt);
    // A native dialog may hand back the name without the suffix it never confirmed.
    if (path != chosen && req.overwritePrompt && QFileInfo::exists(toQString(path))) {
        const QString name = QFileInfo(toQString(path)).fileName();
        auto ask = makeMessageBox(fromQString(name) + " already exists.\nDo you want to replace it?",
                                  mb::YesNo | mb::Exclamation | mb::DefaultButton2, req.title, parent);
        ask->exec();
        // Closing the box counts as No through answerFor(), and the save then ends like a
        // cancelled dialog instead of reopening it.
        if (answerFor(*ask) != mb::Yes)
            return r;
    }
    r.files.push_back(path);
    r.cancelled = false;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Printer

QPrinter& programPrinter()
{
    // The exit routine resets this pointer as well, so a call after it would make a new printer,
    // not use the deleted one. References handed out earlier are invalid from then on.
    static QPrinter* printer = nullptr;
    if (!printer) {
        printer = new QPrinter(QPrinter::HighResolution);
        selectStartPrinter(*printer);
        // The printer holds platform resources that must go before the application does.
        qAddPostRoutine([] {
            delete printer;
            printer = nullptr;
        });
    }
    return *printer;
}

PrintDialogResult QtHost::printDialog(int flags, const std::string& pdfFile)
{
    QPrinter& printer = programPrinter();
    // The printer outlives each dialog, so without this reset the page range of the last print
    // would still be in force.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    QPrintDialog dlg(&printer, parentWidget());
    // The dialog's flags: 0x4 no selection, 0x8 no page numbers.
    dlg.setOption(QAbstractPrintDialog::PrintSelection, !(flags & 0x4));
    // The flag bits forbid, while Qt's options allow, hence the negation: flags of 0x8 leave
    // selection on and turn page ranges off.
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, !(flags & 0x8));
    dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The PDF file the dialog proposes, also when a printer is chosen in it first.
    if (auto* file = dlg.findChild<QLineEdit*>(QStringLiteral("filename")); file && !pdfFile.empty())
        file->setText(toQString(pdfFile));
    PrintDialogResult r;
    if (dlg.exec() != QDialog::Accepted)
        return r;
    r.cancelled = false;
    r.copies = printer.copyCount();
    // The page numbers are filled in only for a range; otherwise the result keeps its initial
    // ones.
    if (printer.printRange() == QPrinter::PageRange) {
        r.fromPage = printer.fromPage();
        r.toPage = printer.toPage();
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Clipboard

std::string QtHost::clipboardText() { return fromQString(QGuiApplication::clipboard()->text()); }

bool QtHost::clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void QtHost::setClipboardText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(toQString(text));
}

void QtHost::clearClipboard() { QGuiApplication::clipboard()->clear(); }

void QtHost::setClipboardImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

// ---------------------------------------------------------------------------------------------
// Sounds, desktop, programs

bool QtHost::playSound(const std::string& wavePath)
{
    // The request returns at once; the sound plays in the sound server.
    return !wavePath.empty() && sound_->play(wavePath);
}

void QtHost::beep() { QApplication::beep(); }

bool QtHost::openDocument(const std::string& path)
{
    if (!QFileInfo::exists(toQString(path)))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(path)));
}

// The arguments go over as a list without a shell, so blanks and quotes in them need no escaping.
// True means the program was started; how it ends is not reported, and it can outlive this one.
bool QtHost::startProgram(const std::string& program, const std::vector<std::string>& args)
{
    if (program.empty())
        return false;
    QStringList list;
    for (const auto& a : args)
        list.append(toQString(a));
    return QProcess::startDetached(toQString(program), list);
}

std::string QtHost::dateText()
{
    return fromQString(QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd")));
}

std::string QtHost::timeText()
{
    // Without an AM/PM mark in the format, hh counts to 23: half past two in the afternoon is
    // "14:30:00".
    return fromQString(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss")));
}

// Handlers of waiting events run inside this call, so a caller must expect its windows and state
// to have changed when it returns.
void QtHost::processEvents() { QCoreApplication::processEvents(); }

void QtHost::waitForEvents()
{
    // Sleeps in the event dispatcher until something happens, so a paused job uses no CPU.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtHost::endProgram(int code)
{
    // With a loop running, this function returns and the caller must unwind to that loop. Without
    // one, exit() would have nothing to end, so the process is ended directly below.
    if (QThread::currentThread()->loopLevel() > 0) {
        // Settings land on disk with every write, so nothing is lost by leaving at once; the
        // windows vanish now and the loop ends when control returns to it.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::exit(code);
        return;
    }
    // _Exit runs no destructors or exit handlers and need not flush C streams, so buffered output
    // is written out first.
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace tavo
