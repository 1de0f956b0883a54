#pragma once
// Everything that talks to the user or the desktop goes through the Host, so the engine and
// every window run headless under a scripted host in tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavo {

// Message-box style bits and answers, with the values the runtime used.
namespace mb {
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int DefaultButton1 = 0;
constexpr int DefaultButton2 = 256;
// answers
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace mb

struct FileDialogRequest {
    std::string title;
    std::string filter;        // runtime form: "Text (*.inp)|*.inp|All (*.*)|*.*"
    int filterIndex = 1;
    std::string defaultExt;    // without the dot
    std::string initialDir;
    std::string fileName;      // initial name
    bool multiSelect = false;  // open only
    bool overwritePrompt = true; // save only
    bool fileMustExist = true;   // open only
};

struct FileDialogResult {
    bool cancelled = true;
    std::vector<std::string> files; // full paths; one for save
};

struct PrintDialogResult {
    bool cancelled = true;
    int copies = 1;
    // The pages asked for, 1-based; 0 and 0 for all of them.
    int fromPage = 0;
    int toPage = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Modal message box; returns mb::OK / mb::Yes / mb::No / mb::Cancel.
    virtual int messageBox(const std::string& prompt, int buttons, const std::string& title) = 0;
    // Input box; `cancelled` set on Cancel (the returned text is then "").
    virtual std::string inputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText, bool* cancelled = nullptr) = 0;
    virtual FileDialogResult openFileDialog(const FileDialogRequest& req) = 0;
    virtual FileDialogResult saveFileDialog(const FileDialogRequest& req) = 0;
    // The print dialog over the program's printer; `pdfFile` is the file it proposes for a PDF.
    virtual PrintDialogResult printDialog(int flags, const std::string& pdfFile) = 0;

    virtual std::string clipboardText() = 0;       // "" when the clipboard holds no text
    virtual bool clipboardHasText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    virtual void clearClipboard() = 0;

    // Plays a wave file without waiting; a missing file does no harm. Returns false when not played.
    virtual bool playSound(const std::string& wavePath) = 0;
    virtual void beep() = 0;
    // Opens a document with the desktop's handler (help file); false when nothing opened it.
    virtual bool openDocument(const std::string& path) = 0;
    // Starts a program with an argument list, never through a shell.
    virtual bool startProgram(const std::string& program, const std::vector<std::string>& args) = 0;

    // Local date and time, for logs and status panels.
    virtual std::string dateText() = 0; // "yyyy/mm/dd"
    virtual std::string timeText() = 0; // "hh:mm:ss"

    // DoEvents: process pending window events once.
    virtual void processEvents() = 0;
    // Waits until at least one event arrives (a paused job), then processes events.
    virtual void waitForEvents() { processEvents(); }
    virtual void endProgram(int code) = 0;
};

// The program's one host. Tests install a scripted one.
Host& host();
void setHost(Host* h); // nullptr restores the console fallback
Host* installedHost(); // nullptr while the console fallback answers

// Installs a host for the lifetime of the object and puts the previous one back.
class ScopedHost {
public:
    explicit ScopedHost(Host& h) : previous_(installedHost()) { setHost(&h); }
    ~ScopedHost() { setHost(previous_); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;
private:
    Host* previous_;
};

// Answers without a display: prompts go to stderr, questions take their default button, dialogs
// are cancelled, the clipboard lives in memory.
class ConsoleHost : public Host {
public:
    int messageBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText, bool* cancelled = nullptr) override;
    FileDialogResult openFileDialog(const FileDialogRequest& req) override;
    FileDialogResult saveFileDialog(const FileDialogRequest& req) override;
    PrintDialogResult printDialog(int flags, const std::string& pdfFile) override;
    std::string clipboardText() override { return clipboard_; }
    bool clipboardHasText() override { return !clipboard_.empty(); }
    void setClipboardText(const std::string& text) override { clipboard_ = text; }
    void clearClipboard() override { clipboard_.clear(); }
    bool playSound(const std::string& wavePath) override;
    void beep() override;
    bool openDocument(const std::string& path) override;
    bool startProgram(const std::string& program, const std::vector<std::string>& args) override;
    std::string dateText() override;
    std::string timeText() override;
    void processEvents() override {}
    void endProgram(int code) override;
private:
    std::string clipboard_;
};

// The default answer of a message box with these style bits (what Enter would choose).
int defaultButtonAnswer(int buttons);
// Local date "yyyy/mm/dd" and time "hh:mm:ss" of the system clock.
std::string localDateText();
std::string localTimeText();

} // namespace tavo
