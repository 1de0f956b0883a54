#pragma once
// A Host that answers from a script and records everything it was asked, so windows, dialogs and
// the engine run headless in tests and never block. A prompt nobody expected is reported through
// the failure handler (tests/support/scripted_host.h routes it to the current gtest).
#include "platform/core/host.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavo {

class TestHost : public Host {
public:
    enum class Kind { Message, Input, Open, Save, Print };
    enum class Match { Contains, Exact };

    struct Prompt {
        Kind kind = Kind::Message;
        std::string text;  // message or input prompt; dialog title
        std::string title; // caption
        int buttons = 0;
        std::string defaultText;
        FileDialogRequest request;
        int printFlags = 0; // and the proposed PDF file in request.fileName
    };

    using FailureHandler = std::function<void(const std::string&)>;
    // The handler new test hosts start with; without one a failure is printed and aborts.
    static void setDefaultFailureHandler(FailureHandler handler);

    TestHost();
    void setFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

    // Each kind is answered from its own queue, in the order queued.
    TestHost& expectMessage(std::string text, int answer = mb::OK, Match match = Match::Contains);
    TestHost& expectInput(std::string prompt, std::string answer, Match match = Match::Contains);
    TestHost& expectInputCancel(std::string prompt, Match match = Match::Contains);
    TestHost& expectOpen(FileDialogResult result);
    TestHost& expectOpen(std::vector<std::string> files);
    TestHost& expectSave(FileDialogResult result);
    TestHost& expectSave(std::string file);
    TestHost& expectPrint(PrintDialogResult result);
    // From now on, message boxes nobody queued are answered with their default button, no failure.
    void allowUnexpectedMessages(bool allow = true) { allowMessages_ = allow; }

    // Reports every queued answer that was never asked for; true when none is left.
    bool verify();
    size_t pendingCount() const;

    const std::vector<Prompt>& asked() const { return asked_; }
    std::vector<std::string> messages() const; // texts of the message boxes, in order
    const std::vector<std::string>& failures() const { return failures_; }
    const std::vector<std::string>& sounds() const { return sounds_; }
    int beeps() const { return beeps_; }
    const std::vector<std::string>& documents() const { return documents_; }
    const std::vector<std::pair<std::string, std::vector<std::string>>>& programs() const { return programs_; }
    int processEventsCalls() const { return processEventsCalls_; }
    std::optional<int> endedWith() const { return ended_; }

    // Called on every processEvents/waitForEvents, e.g. to press Pause while a job runs.
    void onProcessEvents(std::function<void()> f) { onEvents_ = std::move(f); }
    void setClock(std::string date, std::string time);
    void setSoundResult(bool played) { soundResult_ = played; }
    // What openDocument and startProgram answer (both true unless set).
    void setDocumentResult(bool opened) { documentResult_ = opened; }
    void setProgramResult(bool started) { programResult_ = started; }

    int messageBox(const std::string& prompt, int buttons, const std::string& title) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText, bool* cancelled = nullptr) override;
    FileDialogResult openFileDialog(const FileDialogRequest& req) override;
    FileDialogResult saveFileDialog(const FileDialogRequest& req) override;
    PrintDialogResult printDialog(int flags, const std::string& pdfFile) override;
    std::string clipboardText() override { return clipboard_; }
    bool clipboardHasText() override { return hasClipboardText_; }
    void setClipboardText(const std::string& text) override;
    void clearClipboard() override;
    bool playSound(const std::string& wavePath) override;
    void beep() override { ++beeps_; }
    bool openDocument(const std::string& path) override;
    bool startProgram(const std::string& program, const std::vector<std::string>& args) override;
    std::string dateText() override { return date_; }
    std::string timeText() override { return time_; }
    void processEvents() override;
    void waitForEvents() override { processEvents(); }
    void endProgram(int code) override { ended_ = code; }

private:
    struct TextAnswer {
        std::string pattern;
        Match match;
        int button = mb::OK;
        std::string text;
        bool cancel = false;
    };

    void fail(const std::string& what);
    FileDialogResult fileDialog(Kind kind, const FileDialogRequest& req,
                                std::deque<FileDialogResult>& queue, const char* what);
    static bool matches(const TextAnswer& a, const std::string& text);

    FailureHandler onFailure_;
    std::deque<TextAnswer> messageQueue_, inputQueue_;
    std::deque<FileDialogResult> openQueue_, saveQueue_;
    std::deque<PrintDialogResult> printQueue_;
    bool allowMessages_ = false;
    std::vector<Prompt> asked_;
    std::vector<std::string> failures_;
    std::string clipboard_;
    bool hasClipboardText_ = false;
    std::vector<std::string> sounds_;
    int beeps_ = 0;
    std::vector<std::string> documents_;
    std::vector<std::pair<std::string, std::vector<std::string>>> programs_;
    int processEventsCalls_ = 0;
    std::function<void()> onEvents_;
    std::optional<int> ended_;
    std::string date_ = "2001/02/03";
    std::string time_ = "04:05:06";
    bool soundResult_ = true;
    bool documentResult_ = true;
    bool programResult_ = true;
};

} // namespace tavo
