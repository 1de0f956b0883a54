#pragma once
#include <string>

namespace tavo {

// The emulated Windows directory: $TAVO_WINDIR, else $XDG_CONFIG_HOME/tavo, else ~/.config/tavo.
// Created on first use; no trailing separator.
std::string windowsDirectory();
// A bare file name (no folder) lives in the Windows directory; any other name is used as given.
std::string resolveProfilePath(const std::string& fileName);

} // namespace tavo
