/*
 * Predicts whether a save would work by checking the target and its folder, then writing a scratch
 * file there and removing it.
 */
#include "platform/core/writecheck.h"

#include "platform/core/path.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavo {

std::string fileWriteProblem(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return std::strerror(EISDIR);
        if (::access(path.c_str(), W_OK) != 0)
            return std::strerror(errno);
    } else if (errno != ENOENT) {
        return std::strerror(errno);
    }
    const std::string folder = folderOf(path);
    if (::stat(folder.c_str(), &st) != 0)
        return std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return std::strerror(ENOTDIR);
    // The file is saved as a new file in its folder, renamed over the old one: try that much.
    std::string name = folder + "/.tavo-write-check-XXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable buffer ending in zero;
    // unlink then uses that name.
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    // A byte is written because creating a file can succeed where storing data fails, as on a full
    // disk.
    const bool wrote = ::write(fd, "\n", 1) == 1;
    // Saved here because close and unlink may change errno.
    const int err = errno;
    ::close(fd);
    ::unlink(buf.data());
    return wrote ? std::string() : std::strerror(err);
}

} // namespace tavo
