/*
 * A test queues answers with the expect methods, runs the code under test, then calls verify. Each
 * prompt is first recorded in asked_, then takes the front entry of the queue for its kind, so
 * order matters within a kind but not between kinds. Mismatched texts and left-over entries go
 * through fail, which records the text before it calls the handler or aborts. Requests such as
 * sounds and programs are logged and answered with preset results.
 */
#include "platform/core/testhost.h"

#include <cstdio>
#include <cstdlib>

namespace tavo {

namespace {
TestHost::FailureHandler& defaultHandler()
{
    static TestHost::FailureHandler h;
    return h;
}
} // namespace

void TestHost::setDefaultFailureHandler(FailureHandler handler) { defaultHandler() = std::move(handler); }

// Copies the default handler, so a later setDefaultFailureHandler does not reach hosts that
// already exist.
TestHost::TestHost() : onFailure_(defaultHandler()) {}

// Comes back when a handler is set and returns, so callers must still produce an answer; without a
// handler the process ends here.
void TestHost::fail(const std::string& what)
{
    failures_.push_back(what);
    if (onFailure_)
        onFailure_(what);
    else {
        // Nobody routes failures (tests include tests/support/scripted_host.h): never pass silently.
        std::fprintf(stderr, "TestHost: %s\n", what.c_str());
        std::abort();
    }
}

// Contains looks for the pattern anywhere and minds letter case: "save" matches "Please save now"
// but not "Save now". An empty Contains pattern matches any text.
bool TestHost::matches(const TextAnswer& a, const std::string& text)
{
    return a.match == Match::Exact ? text == a.pattern : text.find(a.pattern) != std::string::npos;
}

TestHost& TestHost::expectMessage(std::string text, int answer, Match match)
{
    messageQueue_.push_back({std::move(text), match, answer, {}, false});
    return *this;
}

TestHost& TestHost::expectInput(std::string prompt, std::string answer, Match match)
{
    inputQueue_.push_back({std::move(prompt), match, mb::OK, std::move(answer), false});
    return *this;
}

TestHost& TestHost::expectInputCancel(std::string prompt, Match match)
{
    inputQueue_.push_back({std::move(prompt), match, mb::Cancel, {}, true});
    return *this;
}

TestHost& TestHost::expectOpen(FileDialogResult result)
{
    openQueue_.push_back(std::move(result));
    return *this;
}

TestHost& TestHost::expectOpen(std::vector<std::string> files)
{
    FileDialogResult r;
    // Must be read before the move below, after which files no longer tells whether the list was
    // empty. An empty list scripts a cancelled dialog.
    r.cancelled = files.empty();
    r.files = std::move(files);
    return expectOpen(std::move(r));
}

TestHost& TestHost::expectSave(FileDialogResult result)
{
    saveQueue_.push_back(std::move(result));
    return *this;
}

TestHost& TestHost::expectSave(std::string file)
{
    FileDialogResult r;
    r.cancelled = file.empty();
    if (!file.empty())
        r.files.push_back(std::move(file));
    return expectSave(std::move(r));
}

TestHost& TestHost::expectPrint(PrintDialogResult result)
{
    printQueue_.push_back(result);
    return *this;
}

size_t TestHost::pendingCount() const
{
    return messageQueue_.size() + inputQueue_.size() + openQueue_.size() + saveQueue_.size() +
           printQueue_.size();
}

// Message and input leftovers are reported one by one, dialogs as one count per kind. The queues
// are cleared afterwards, so a second call reports nothing and returns true.
bool TestHost::verify()
{
    // Taken before the clearing below, which would make the count 0 in every case.
    const bool clean = pendingCount() == 0;
    for (const auto& m : messageQueue_)
        fail("expected message box never shown: \"" + m.pattern + "\"");
    for (const auto& m : inputQueue_)
        fail("expected input box never shown: \"" + m.pattern + "\"");
    if (!openQueue_.empty())
        fail(std::to_string(openQueue_.size()) + " expected open dialog(s) never shown");
    if (!saveQueue_.empty())
        fail(std::to_string(saveQueue_.size()) + " expected save dialog(s) never shown");
    if (!printQueue_.empty())
        fail(std::to_string(printQueue_.size()) + " expected print dialog(s) never shown");
    messageQueue_.clear();
    inputQueue_.clear();
    openQueue_.clear();
    saveQueue_.clear();
    printQueue_.clear();
    return clean;
}

std::vector<std::string> TestHost::messages() const
{
    std::vector<std::string> out;
    for (const auto& p : asked_) {
        if (p.kind == Kind::Message)
            out.push_back(p.text);
    }
    return out;
}

void TestHost::setClock(std::string date, std::string time)
{
    date_ = std::move(date);
    time_ = std::move(time);
}

// The prompt is logged even when nobody expected it. A text mismatch is reported but still uses up
// the front entry and returns its button, so later prompts stay in step with the script.
int TestHost::messageBox(const std::string& prompt, int buttons, const std::string& title)
{
    Prompt p;
    p.kind = Kind::Message;
    p.text = prompt;
    p.title = title;
    p.buttons = buttons;
    asked_.push_back(p);
    if (messageQueue_.empty()) {
        if (!allowMessages_)
            fail("unexpected message box: \"" + prompt + "\" [" + title + "]");
        return defaultButtonAnswer(buttons);
    }
    TextAnswer a = messageQueue_.front();
    messageQueue_.pop_front();
    if (!matches(a, prompt))
        fail("message box \"" + prompt + "\" shown where \"" + a.pattern + "\" was expected");
    return a.button;
}

// With nothing queued the box counts as cancelled. The pointer may be null; a scripted cancel
// returns an empty text, so only the flag tells it from an empty answer.
std::string TestHost::inputBox(const std::string& prompt, const std::string& title,
                               const std::string& defaultText, bool* cancelled)
{
    Prompt p;
    p.kind = Kind::Input;
    p.text = prompt;
    p.title = title;
    p.defaultText = defaultText;
    asked_.push_back(p);
    if (inputQueue_.empty()) {
        fail("unexpected input box: \"" + prompt + "\" [" + title + "]");
        if (cancelled)
            *cancelled = true;
        return {};
    }
    TextAnswer a = inputQueue_.front();
    inputQueue_.pop_front();
    if (!matches(a, prompt))
        fail("input box \"" + prompt + "\" shown where \"" + a.pattern + "\" was expected");
    if (cancelled)
        *cancelled = a.cancel;
    return a.cancel ? std::string() : a.text;
}

// Shared by open and save: the caller passes the queue and the word for the failure text. The
// request is logged but not compared with the script; a test can check it through asked().
FileDialogResult TestHost::fileDialog(Kind kind, const FileDialogRequest& req,
                                      std::deque<FileDialogResult>& queue, const char* what)
{
    Prompt p;
    p.kind = kind;
    p.text = req.title;
    p.request = req;
    asked_.push_back(p);
    if (queue.empty()) {
        fail(std::string("unexpected ") + what + " dialog: \"" + req.title + "\"");
        return {};
    }
    FileDialogResult r = queue.front();
    queue.pop_front();
    return r;
}

FileDialogResult TestHost::openFileDialog(const FileDialogRequest& req)
{
    return fileDialog(Kind::Open, req, openQueue_, "open");
}

FileDialogResult TestHost::saveFileDialog(const FileDialogRequest& req)
{
    return fileDialog(Kind::Save, req, saveQueue_, "save");
}

PrintDialogResult TestHost::printDialog(int flags, const std::string& pdfFile)
{
    Prompt p;
    p.kind = Kind::Print;
    p.printFlags = flags;
    p.request.fileName = pdfFile;
    asked_.push_back(p);
    if (printQueue_.empty()) {
        fail("unexpected print dialog");
        return {};
    }
    PrintDialogResult r = printQueue_.front();
    printQueue_.pop_front();
    return r;
}

// The flag is kept apart from the text, so setting an empty string still counts as having text
// until clearClipboard.
void TestHost::setClipboardText(const std::string& text)
{
    clipboard_ = text;
    hasClipboardText_ = true;
}

void TestHost::clearClipboard()
{
    clipboard_.clear();
    hasClipboardText_ = false;
}

// The path is logged whatever the preset result, so a test sees failed attempts too; openDocument
// and startProgram work the same way.
bool TestHost::playSound(const std::string& wavePath)
{
    sounds_.push_back(wavePath);
    return soundResult_;
}

bool TestHost::openDocument(const std::string& path)
{
    documents_.push_back(path);
    return documentResult_;
}

bool TestHost::startProgram(const std::string& program, const std::vector<std::string>& args)
{
    programs_.emplace_back(program, args);
    return programResult_;
}

// Counted before the callback runs, so the callback sees a number that includes the current call.
// waitForEvents comes through here too and does not wait.
void TestHost::processEvents()
{
    ++processEventsCalls_;
    if (onEvents_)
        onEvents_();
}

} // namespace tavo
