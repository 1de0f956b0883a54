#pragma once
// What start-up decides before the frame exists.
#include <string>

// The Windows-version test of start-up on the version text ("4.10"): below 4 is refused.
bool versionIsSupported(const std::string& versionText);

// The user guide beside the program: program folder & "/help/" & application title & ".html".
std::string helpFilePath(const std::string& programFolder);

// The message for a settings file that cannot be read (UTF-16 text, a FIFO, ...), "" when it
// can be read or does not exist yet. Its values then take their defaults and it is not written.
// A file that can be read but holds a NUL byte gets a message naming the line that is not read.
std::string unreadableSettingsMessage(const std::string& settingsFile);

// A file-size limit (ulimit -f) then makes a write fail with "File too large", which every
// writer reports as it reports a full disk, instead of killing the program with unsaved work.
void ignoreFileSizeSignal();
