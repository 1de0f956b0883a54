/*
 * Gives the program one Host to ask for dialogs, sounds, clock texts and process control. host()
 * returns the one setHost stored, or else a single shared ConsoleHost. That fallback never waits
 * for a user: it writes prompts to stderr and answers with the defaults, and its file and print
 * dialogs return default-constructed results.
 */
#include "platform/core/host.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tavo {

namespace {
Host* gInstalled = nullptr;

std::string clockText(const char* pattern)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, pattern, &tm);
    return buf;
}
} // namespace

Host& host()
{
    static ConsoleHost fallback;
    return gInstalled ? *gInstalled : fallback;
}

// The pointer is not owned, so the object must outlive its use through host(). Null brings the
// console fallback back.
void setHost(Host* h) { gInstalled = h; }

Host* installedHost() { return gInstalled; }

// The low three bits choose the button set. YesNo with DefaultButton2 gives No, without it Yes;
// sets not listed answer OK.
int defaultButtonAnswer(int buttons)
{
    const int set = buttons & 7;
    const bool second = (buttons & mb::DefaultButton2) != 0;
    switch (set) {
    case mb::OKCancel: return second ? mb::Cancel : mb::OK;
    case mb::YesNoCancel: return second ? mb::No : mb::Yes;
    case mb::YesNo: return second ? mb::No : mb::Yes;
    default: return mb::OK;
    }
}

std::string localDateText() { return clockText("%Y/%m/%d"); }
std::string localTimeText() { return clockText("%H:%M:%S"); }

int ConsoleHost::messageBox(const std::string& prompt, int buttons, const std::string& title)
{
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), prompt.c_str());
    return defaultButtonAnswer(buttons);
}

std::string ConsoleHost::inputBox(const std::string& prompt, const std::string& title,
                                  const std::string& defaultText, bool* cancelled)
{
    std::fprintf(stderr, "[%s] %s (%s)\n", title.c_str(), prompt.c_str(), defaultText.c_str());
    if (cancelled)
        *cancelled = false;
    return defaultText;
}

FileDialogResult ConsoleHost::openFileDialog(const FileDialogRequest&) { return {}; }
FileDialogResult ConsoleHost::saveFileDialog(const FileDialogRequest&) { return {}; }
PrintDialogResult ConsoleHost::printDialog(int, const std::string&) { return {}; }

bool ConsoleHost::playSound(const std::string&) { return false; }

void ConsoleHost::beep()
{
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

bool ConsoleHost::openDocument(const std::string&) { return false; }

bool ConsoleHost::startProgram(const std::string& program, const std::vector<std::string>& args)
{
    // The pointers borrow from program and args, and posix_spawnp needs the list to end in null. A
    // true result means the program was started; its end is not awaited.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

std::string ConsoleHost::dateText() { return localDateText(); }
std::string ConsoleHost::timeText() { return localTimeText(); }

void ConsoleHost::endProgram(int code) { std::exit(code); }

} // namespace tavo
