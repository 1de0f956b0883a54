#pragma once
#include <string>

namespace tavo {

// The folder part of a path: "." when it names no folder, "/" for a file at the root.
inline std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace tavo
