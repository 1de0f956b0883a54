/*
 * Takes the run's messages to the user and tells the run whether to go on. The global gBatch picks
 * the way: a box from the front, or a line in a log next to the project file, with standard error
 * as the last resort. Between steps the run calls fncMainJobContinue, which acts on the shared
 * gJobState and holds the run for as long as that says paused.
 */
#include "engine/modMain/message.h"

#include "engine/front.h"
#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/seqfile.h"

#include <cstdio>

namespace {
constexpr int kLogFile = 2;
constexpr std::size_t kPrintZone = 14;
} // namespace

std::string fncMainLogLine(const std::string& date, const std::string& time, const std::string& text) {
    std::string line = date + " " + time;
    // Print # with a comma moves to the next 14-column print zone.
    line.append(kPrintZone - line.size() % kPrintZone, ' ');
    // With a 10-character date and an 8-character time the line has 19 characters, so 14 - 19 % 14
    // = 9 blanks follow and the text starts at column 29. At an exact multiple of 14 a whole zone
    // of blanks is added, so the text never touches the time.
    line += text;
    return line;
}

void fncMainMessage(const std::string& text) {
    if (!gBatch) {
        front().showMessage(text);
        return;
    }
    const std::string line = fncMainLogLine(tavo::host().dateText(), tavo::host().timeText(), text);
    const std::string path = gProjectFile + ".log";
    std::string error;
    if (tavo::seqOpen(kLogFile, path, tavo::SeqMode::Append, &error)) {
        const bool written = tavo::seqPrint(kLogFile, line);
        // Closed even after a failed print, so that file number 2 is not left open for the next
        // message.
        const bool closed = tavo::seqClose(kLogFile, &error);
        if (written && closed) return;
    }
    std::fprintf(stderr, "%s: %s\n%s\n", path.c_str(), error.empty() ? "cannot write the log" : error.c_str(),
                 line.c_str());
}

bool fncMainJobContinue() {
    bool flushed = false;
    for (;;) {
        switch (gJobState) {
        case JobRunning: return true;
        case JobEnded: return false;
        case JobPaused:
            // The rows so far reach the disk while the user looks at a paused run.
            if (!flushed) {
                flushed = true;
                // This break leaves the switch, not the loop, so the state is read again and an
                // ended job returns false. As flushed is already set, a pause is flushed once,
                // however many events wake the wait.
                if (!front().flushOutput()) break;
            }
            front().waitForEvents();
            break;
        default: tavo::raiseError51("job state " + std::to_string(gJobState));
        }
    }
}
