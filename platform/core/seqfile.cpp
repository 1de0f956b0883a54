/*
 * Keeps a process-wide table from file number to open file, which the other calls look up. An
 * input file is read whole into memory when it is opened and then scanned by a moving position,
 * while output and append files write through a buffered C stream. Because of that buffer, a write
 * failure may surface only at a flush or close, so each entry remembers the first error number
 * seen. The table has no lock, so calls must not overlap between threads.
 */
#include "platform/core/seqfile.h"
#include "platform/core/path.h"

#include "platform/core/numtext.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {

namespace {

// Owns `out` without a destructor: erasing an entry does not close its stream, so close it first.
// `out` stays null for input files.
struct SeqFile {
    SeqMode mode = SeqMode::Input;
    std::FILE* out = nullptr; // Output and Append
    int writeErrno = 0;       // why a print failed, for the flush or close that reports it
    std::string text;         // Input: the whole file
    size_t pos = 0;
};

// Map nodes do not move, so a pointer from find() stays valid until that entry is erased, even
// when other files open.
std::map<int, SeqFile>& files()
{
    static std::map<int, SeqFile> f;
    return f;
}

void setError(std::string* error, const char* text)
{
    if (error)
        *error = text;
}

bool folderExists(const std::string& path)
{
    struct stat st{};
    return ::stat(folderOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void openError(std::string* error, const std::string& path, int err)
{
    if (!error)
        return;
    switch (err) {
    // The system gives ENOENT for a missing file and a missing folder alike, so the parent folder
    // decides the text.
    case ENOENT: *error = folderExists(path) ? "File not found" : "Path not found"; break;
    case ENOTDIR: *error = "Path not found"; break;
    case EACCES:
    case EPERM:
    case EROFS: *error = "Permission denied"; break;
    case EISDIR: *error = "Path/File access error"; break;
    default: *error = std::strerror(err); break;
    }
}

// The open file `number` when its mode allows reading (input) or writing (!input).
SeqFile* find(int number, bool input, std::string* error)
{
    auto it = files().find(number);
    // With `input` false both Output and Append match. A file open in the wrong mode gives the
    // same error as a number that is not open.
    if (it == files().end() || input != (it->second.mode == SeqMode::Input)) {
        setError(error, "Bad file name or number");
        return nullptr;
    }
    return &it->second;
}

// A failed write or flush in the system's words; a plain I/O error in the runtime's.
void writeError(std::string* error, int err)
{
    if (error)
        *error = err == 0 || err == EIO ? "Device I/O error" : std::strerror(err);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

bool seqOpen(int number, const std::string& path, SeqMode mode, std::string* error)
{
    if (number < 1 || number > 511) {
        setError(error, "Bad file name or number");
        return false;
    }
    if (files().count(number)) {
        setError(error, "File already open");
        return false;
    }
    SeqFile f;
    f.mode = mode;
    if (mode == SeqMode::Input) {
        // A FIFO would block the open and a device never end: look before opening.
        struct stat pre{};
        // A failed stat is no error yet: the open below fails too and supplies the reason.
        if (::stat(path.c_str(), &pre) == 0 && !S_ISREG(pre.st_mode)) {
            setError(error, S_ISDIR(pre.st_mode) ? "Path/File access error" : "Not a regular file");
            return false;
        }
        int err = 0;
        bool folder = false;
        // Checks again on the opened descriptor, since the path may have changed after the stat.
        // Null with `err` 0 means it opened but is no regular file.
        std::FILE* in = seqOpenRegular(path, err, folder);
        if (!in) {
            if (err)
                openError(error, path, err);
            else
                setError(error, folder ? "Path/File access error" : "Not a regular file");
            return false;
        }
        char buf[65536];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, in)) > 0)
            f.text.append(buf, got);
        const bool bad = std::ferror(in) != 0;
        std::fclose(in);
        if (bad) {
            setError(error, "Device I/O error");
            return false;
        }
    } else {
        // Non-blocking open: a FIFO without a reader fails at once instead of holding the job.
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (mode == SeqMode::Append ? O_APPEND : O_TRUNC);
        const int fd = ::open(path.c_str(), flags, 0666);
        // Only the open should be non-blocking; later writes must wait rather than fail with
        // EAGAIN.
        if (fd >= 0)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        f.out = fd >= 0 ? ::fdopen(fd, mode == SeqMode::Append ? "ab" : "wb") : nullptr;
        if (!f.out) {
            // Saved before close(), which may overwrite errno.
            const int err = errno;
            if (fd >= 0)
                ::close(fd);
            openError(error, path, err);
            return false;
        }
    }
    // Reached only on success, so a failed open leaves the number free.
    files().emplace(number, std::move(f));
    return true;
}

bool seqIsOpen(int number) { return files().count(number) != 0; }

bool seqPrint(int number, const std::string& text, bool newline)
{
    SeqFile* f = find(number, false, nullptr);
    if (!f)
        return false;
    errno = 0;
    bool ok = std::fwrite(text.data(), 1, text.size(), f->out) == text.size();
    // The write stands left of && so that the line end is attempted even when the text failed.
    if (newline)
        ok = std::fwrite("\r\n", 1, 2, f->out) == 2 && ok;
    // The first cause is kept; later failures do not replace it.
    if (!ok && f->writeErrno == 0)
        f->writeErrno = errno;
    return ok;
}

bool seqInputNumber(int number, double& value, std::string* error)
{
    SeqFile* f = find(number, true, error);
    if (!f)
        return false;
    const std::string& t = f->text;
    size_t& p = f->pos;
    // Line ends are skipped like blanks, so a number may stand on a later line; a comma is not
    // skipped.
    while (p < t.size() && (isBlank(t[p]) || isLineEnd(t[p])))
        ++p;
    if (p >= t.size()) {
        setError(error, "Input past end of file");
        return false;
    }
    const size_t start = p;
    while (p < t.size() && !isBlank(t[p]) && !isLineEnd(t[p]) && t[p] != ',')
        ++p;
    const std::string_view token(t.data() + start, p - start);
    // The delimiter after the field belongs to it: blanks, then one comma or one line end.
    while (p < t.size() && isBlank(t[p]))
        ++p;
    // Only one comma is taken: "1,,2" reads as 1, 0, 2, and "3 4" needs no comma at all.
    if (p < t.size() && t[p] == ',') {
        ++p;
    } else if (p < t.size() && isLineEnd(t[p])) {
        if (t[p] == '\r' && p + 1 < t.size() && t[p + 1] == '\n')
            ++p;
        ++p;
    }
    if (token.empty()) { // an empty field between commas reads as 0
        value = 0;
        return true;
    }
    // The position is already past the field, so after a type mismatch the next call reads the
    // following item.
    auto v = parseNumber(token);
    if (!v) {
        setError(error, "Type mismatch");
        return false;
    }
    value = *v;
    return true;
}

bool seqLineInput(int number, std::string& line, std::string* error)
{
    SeqFile* f = find(number, true, error);
    if (!f)
        return false;
    const std::string& t = f->text;
    size_t& p = f->pos;
    if (p >= t.size()) {
        setError(error, "Input past end of file");
        return false;
    }
    const size_t start = p;
    while (p < t.size() && !isLineEnd(t[p]))
        ++p;
    line = t.substr(start, p - start);
    if (p < t.size()) {
        // CR LF counts as one line end: "a", CR LF, CR LF, "b" gives "a", "" and "b".
        if (t[p] == '\r' && p + 1 < t.size() && t[p + 1] == '\n')
            ++p;
        ++p;
    }
    return true;
}

bool seqEof(int number)
{
    auto it = files().find(number);
    if (it == files().end() || it->second.mode != SeqMode::Input)
        return true;
    const SeqFile& f = it->second;
    // Looks ahead without moving the position, so seqLineInput can still return blank lines after
    // this reports true.
    for (size_t p = f.pos; p < f.text.size(); ++p) {
        if (!isBlank(f.text[p]) && !isLineEnd(f.text[p]))
            return false;
    }
    return true;
}

bool seqFlush(int number, std::string* error)
{
    SeqFile* f = find(number, false, error);
    if (!f)
        return false;
    errno = 0;
    // The stream's error flag is sticky, so an earlier failed print fails this flush even when
    // fflush itself succeeds.
    if (std::fflush(f->out) == 0 && !std::ferror(f->out))
        return true;
    if (f->writeErrno == 0)
        f->writeErrno = errno;
    writeError(error, f->writeErrno);
    return false;
}

bool seqClose(int number, std::string* error)
{
    auto it = files().find(number);
    if (it == files().end()) {
        setError(error, "Bad file name or number");
        return false;
    }
    bool ok = true;
    if (it->second.out) {
        errno = 0;
        // Must be read before fclose, after which the stream is gone.
        const bool hadError = std::ferror(it->second.out) != 0;
        const int closed = std::fclose(it->second.out);
        if (closed != 0 || hadError) {
            ok = false;
            writeError(error, closed != 0 && errno ? errno : it->second.writeErrno);
        }
    }
    // Erased even after a failed close, because fclose gives up the stream either way.
    files().erase(it);
    return ok;
}

void seqCloseAll()
{
    for (auto& [n, f] : files()) {
        if (f.out)
            std::fclose(f.out);
    }
    files().clear();
}

std::FILE* seqOpenRegular(const std::string& path, int& err, bool& folder)
{
    err = 0;
    folder = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    std::FILE* in = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!in) {
        err = errno;
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    struct stat st{};
    // When fstat fails, the zeroed `st` leaves `folder` false.
    if (::fstat(fileno(in), &st) != 0 || !S_ISREG(st.st_mode)) {
        folder = S_ISDIR(st.st_mode);
        std::fclose(in);
        return nullptr;
    }
    return in;
}

} // namespace tavo
