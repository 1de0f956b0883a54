#pragma once
#include <string>

namespace tavo {

// Why a file cannot be written, in the system's words ("Permission denied", "Not a directory",
// "Read-only file system"), found by trying what a save does: the folder must exist and take a
// new file, and a file already there must be writable. "" when nothing stands in the way.
std::string fileWriteProblem(const std::string& path);

} // namespace tavo
