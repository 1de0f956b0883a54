#pragma once
// modCommonDialog: the application's help file and opening it at a topic.
#include <string>

namespace tavo {

// The application's help file (set at start-up: program folder, application title, help extension).
std::string& appHelpFile();

// Opens the help file with the desktop's handler. The key names the topic; the desktop's viewers
// have no keyword lookup, so the file opens at its start. When it cannot be shown, a message says
// why (no such file, or no program to show HTML files) and names the file.
void fncCommonDialogHelp(const std::string& key);

} // namespace tavo
