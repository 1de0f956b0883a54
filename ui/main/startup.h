#pragma once
// What start-up decides before the frame exists.
#include <string>

// The Windows-version test of start-up on the version text ("4.10"): below 4 is refused.
bool versionIsSupported(const std::string& versionText);

// The user guide beside the program: program folder & "/help/" & application title & ".html".
std::string helpFilePath(const std::string& programFolder);

// The message for a settings file that cannot be read (UTF-16 text, a FIFO, ...), "" when it
// can be read or does not exist yet. Its values then take their defaults and it is not written.
std::string unreadableSettingsMessage(const std::string& settingsFile);
