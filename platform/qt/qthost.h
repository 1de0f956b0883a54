#pragma once
// The Host over Qt: the real dialogs, clipboard, sounds and desktop services.
#include "platform/core/host.h"

#include <memory>

class QImage;
class QMessageBox;
class QPrinter;
class QWidget;

namespace tavo {

class QtHost : public Host {
public:
    QtHost();
    ~QtHost() override;

    int messageBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText, bool* cancelled = nullptr) override;
    FileDialogResult openFileDialog(const FileDialogRequest& req) override;
    FileDialogResult saveFileDialog(const FileDialogRequest& req) override;
    PrintDialogResult printDialog(int flags, const std::string& pdfFile) override;

    std::string clipboardText() override;
    bool clipboardHasText() override;
    void setClipboardText(const std::string& text) override;
    void clearClipboard() override;

    bool playSound(const std::string& wavePath) override;
    void beep() override;
    bool openDocument(const std::string& path) override;
    bool startProgram(const std::string& program, const std::vector<std::string>& args) override;

    std::string dateText() override;
    std::string timeText() override;

    void processEvents() override;
    void waitForEvents() override;
    void endProgram(int code) override;

    // Charts go to the clipboard as a picture; not part of the Host because no engine code needs it.
    static void setClipboardImage(const QImage& image);

    // Dialogs open over this window (the main window); none means the active window.
    void setDialogParent(QWidget* parent);

    // The message box messageBox() shows, without showing it: icon, buttons, default and
    // escape button from the runtime's style bits. answerFor() maps a button back to the
    // runtime's answer value.
    static std::unique_ptr<QMessageBox> makeMessageBox(const std::string& prompt, int buttons,
                                                       const std::string& title, QWidget* parent);
    static int answerFor(const QMessageBox& box);

private:
    QWidget* parentWidget() const;
    struct Sound;
    std::unique_ptr<Sound> sound_;
    QWidget* parent_ = nullptr;
};

// What an answer of the sound library means for the program: the sound started, it did not
// (this once), no device or server is there, or the desktop's event sounds are off.
enum class SoundAnswer { Played, NotPlayed, NoDevice, Disabled };
SoundAnswer soundAnswer(int caResult);

// "Input File (*.inp)|*.inp|All Files (*.*)|*.*" -> "Input File (*.inp);;All Files (*)".
// Patterns separated by ";" become Qt's blank-separated list and "*.*" becomes "*", so the
// "all files" entry also shows files without an extension.
std::string qtFileFilter(const std::string& runtimeFilter);
// The Qt filter string of entry `index` (1-based, as the runtime counts), or "" when out of range.
std::string qtFileFilterEntry(const std::string& runtimeFilter, int index);
// Appends "." + ext when the file name part has no extension and ext is not empty.
std::string withDefaultExtension(const std::string& path, const std::string& ext);

// The program's printer: current printer, paper and orientation, shared by the print dialog,
// the printer setup dialog and every print command.
QPrinter& programPrinter();

} // namespace tavo
