#include "platform/core/profile.h"
#include "platform/core/path.h"

#include "platform/core/textcode.h"
#include "platform/core/windir.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <exception>
#include <set>
#include <string_view>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace tavo {

namespace {

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

struct Entry {
    std::string line;  // the line as it stands in the file
    bool isKey = false;
    std::string key;   // as spelled in the file
    std::string value; // trimmed, quotes kept
};

struct Section {
    std::string header; // the "[name]" line as read or written
    std::string name;   // as spelled in the file
    bool hidden = false; // its header holds a NUL byte: no name finds it
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> keys; // lower-case key -> first entry
};

struct File {
    bool unreadable = false; // exists but could not be read: never overwritten
    std::string problem;     // why it is unreadable, for the reader's message
    bool bom = false;        // began with a UTF-8 byte-order mark, which a rewrite keeps
    size_t nulLine = 0;      // first line holding a NUL byte (1-based; 0: none), read as absent
    size_t nulColumn = 0;    // its byte column (1-based)
    bool onDisk = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    bool dirty = false; // changed in memory, rewrite pending (batch)
    bool watched = false; // its folder is watched: no change event means no change
    bool suspect = false; // an event named it since it was last checked
    std::chrono::steady_clock::time_point checked{}; // last compared with the disk
    uint64_t snapshot = 0; // the snapshot in which it was last checked
    std::vector<std::string> preamble; // lines before the first section
    std::vector<Section> sections;
    std::unordered_map<std::string, size_t> index; // lower-case section -> first section
};

struct Cache {
    std::unordered_map<std::string, File> files;
    int batchDepth = 0;
    int snapshotDepth = 0;
    uint64_t snapshot = 0; // number of the open snapshot
    std::set<std::string> pending; // paths written inside the open batch
    std::unordered_map<std::string, int> writeErrors; // errno of each file's last failed write
};

Cache& cache()
{
    static Cache c;
    return c;
}

void addSection(File& f, Section s)
{
    if (!s.hidden)
        f.index.emplace(lower(s.name), f.sections.size());
    f.sections.push_back(std::move(s));
}

void addEntry(Section& s, Entry e)
{
    if (e.isKey)
        s.keys.emplace(lower(e.key), s.entries.size());
    s.entries.push_back(std::move(e));
}

Entry parseEntry(std::string line)
{
    Entry e;
    std::string_view t = trim(line);
    const size_t eq = t.find('=');
    // A line with a NUL byte is kept as it stands but holds no key: a C string would see only
    // part of its key or value.
    if (!t.empty() && t[0] != ';' && eq != std::string_view::npos && line.find('\0') == std::string::npos) {
        std::string_view k = trim(t.substr(0, eq));
        if (!k.empty()) {
            e.isKey = true;
            e.key = std::string(k);
            e.value = std::string(trim(t.substr(eq + 1)));
        }
    }
    e.line = std::move(line);
    return e;
}

void parseLine(File& f, std::string line, size_t lineNumber)
{
    if (const size_t nul = line.find('\0'); nul != std::string::npos && f.nulLine == 0) {
        f.nulLine = lineNumber;
        f.nulColumn = nul + 1;
    }
    std::string_view t = trim(line);
    if (!t.empty() && t[0] == '[') {
        Section s;
        const size_t close = t.find(']');
        s.name = std::string(trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
        s.hidden = line.find('\0') != std::string::npos;
        s.header = std::move(line);
        addSection(f, std::move(s));
        return;
    }
    if (f.sections.empty())
        f.preamble.push_back(std::move(line));
    else
        addEntry(f.sections.back(), parseEntry(std::move(line)));
}

// Lines end with CR LF, LF or a lone CR; a last line without an ending still counts. A UTF-8
// byte-order mark is no part of the first line.
void parseText(File& f, const std::string& text)
{
    f.bom = hasUtf8Bom(text);
    size_t start = f.bom ? 3 : 0;
    size_t lineNumber = 1;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            parseLine(f, text.substr(start, i - start), lineNumber++);
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        parseLine(f, text.substr(start), lineNumber);
}

std::string serialize(const File& f)
{
    size_t total = 0;
    for (const auto& l : f.preamble)
        total += l.size() + 2;
    for (const auto& s : f.sections) {
        total += s.header.size() + 2;
        for (const auto& e : s.entries)
            total += e.line.size() + 2;
    }
    std::string out;
    out.reserve(total + 3);
    if (f.bom)
        out += "\xEF\xBB\xBF";
    auto put = [&out](const std::string& l) {
        out += l;
        out += "\r\n";
    };
    for (const auto& l : f.preamble)
        put(l);
    for (const auto& s : f.sections) {
        put(s.header);
        for (const auto& e : s.entries)
            put(e.line);
    }
    return out;
}

// A FIFO or a device would block the open or never end; only regular files are read.
constexpr const char* kNotRegular = "it is not a regular file";

bool sameStamp(const File& f, const struct stat& st)
{
    return f.onDisk && f.dev == st.st_dev && f.ino == st.st_ino && f.size == st.st_size &&
           f.mtime.tv_sec == st.st_mtim.tv_sec && f.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

void setStamp(File& f, const struct stat& st)
{
    f.onDisk = true;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    f.size = st.st_size;
    f.mtime = st.st_mtim;
}

// The largest project the program writes (32767 objects of every kind) is far below this.
constexpr off_t kLargestFile = off_t(256) * 1024 * 1024;

std::string tooLarge(off_t size)
{
    return "it is " + std::to_string(size) + " bytes long; files over 256 MB (" + std::to_string(kLargestFile) +
           " bytes) are not read";
}

// False with the reason when the file cannot be read whole; a file that grows past the limit
// while it is read is refused as well.
bool readWhole(const std::string& path, std::string& text, struct stat& st, std::string& problem)
{
    // Non-blocking, in case a FIFO took the file's place since it was looked at.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok)
        problem = kNotRegular;
    else if (st.st_size > kLargestFile) {
        problem = tooLarge(st.st_size);
        ok = false;
    }
    if (ok) {
        text.clear();
        text.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                problem = std::strerror(errno);
                ok = false;
            }
            if (got <= 0)
                break;
            text.append(buf, static_cast<size_t>(got));
            if (text.size() > static_cast<size_t>(kLargestFile)) {
                problem = tooLarge(static_cast<off_t>(text.size()));
                ok = false;
                break;
            }
        }
    }
    ::close(fd);
    return ok;
}

// Change events of the folders that hold cached files. A stat per call costs more than the
// lookup it guards (tens of thousands of calls per project), so a cached file whose folder is
// watched is trusted until an event names it; then its size, mtime and inode decide as before.
// Without inotify (or past its limits) every call stats the file.
class FolderWatch {
public:
    ~FolderWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Called before the file is read or stat'ed, so no change after that can go unnoticed.
    bool watch(const std::string& path)
    {
        if (fd_ < 0 && !failed_) {
            fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            failed_ = fd_ < 0;
        }
        if (fd_ < 0)
            return false;
        struct stat lst{};
        if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode))
            return false; // the target may live in another folder
        const std::string dir = folderOf(path);
        const int wd = ::inotify_add_watch(fd_, dir.c_str(),
                                           IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                               IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
        if (wd < 0)
            return false;
        auto& dirs = dirs_[wd];
        if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end())
            dirs.push_back(dir);
        return true;
    }

    // Marks the cached files that events name; a folder-level event or a lost queue distrusts
    // every file concerned.
    template <class Files>
    void drain(Files& files)
    {
        if (fd_ < 0)
            return;
        alignas(inotify_event) char buf[16384];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0)
                return;
            for (ssize_t off = 0; off < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
                off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
                if (ev->mask & IN_Q_OVERFLOW) {
                    for (auto& [p, f] : files)
                        f.suspect = true;
                    continue;
                }
                auto it = dirs_.find(ev->wd);
                if (it == dirs_.end())
                    continue;
                if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    for (const std::string& dir : it->second)
                        distrustFolder(files, dir);
                    if (!(ev->mask & IN_IGNORED))
                        ::inotify_rm_watch(fd_, ev->wd);
                    dirs_.erase(it);
                    continue;
                }
                if (ev->len == 0)
                    continue;
                const std::string name(ev->name);
                for (const std::string& dir : it->second) {
                    auto f = files.find(dir == "/" ? "/" + name : dir + "/" + name);
                    if (f != files.end())
                        f->second.suspect = true;
                }
            }
        }
    }

private:
    template <class Files>
    static void distrustFolder(Files& files, const std::string& dir)
    {
        for (auto& [p, f] : files) {
            if (folderOf(p) == dir) {
                f.suspect = true;
                f.watched = false;
            }
        }
    }

    int fd_ = -1;
    bool failed_ = false;
    std::unordered_map<int, std::vector<std::string>> dirs_;
};

FolderWatch& folderWatch()
{
    static FolderWatch w;
    return w;
}

constexpr std::chrono::milliseconds kTrustEvents{100};

// The cached model of a file, re-read when the file changed on disk. Pending batch writes are
// kept in memory whatever the disk holds.
File& load(const std::string& path, bool forWrite = false)
{
    Cache& c = cache();
    auto& files = c.files;
    auto it = files.find(path);
    const uint64_t snapshot = c.snapshotDepth > 0 ? c.snapshot : 0;
    if (it != files.end()) {
        File& f = it->second;
        // A write always starts from the file as it is, so it never undoes a change made outside.
        if (f.dirty || (snapshot != 0 && f.snapshot == snapshot && !forWrite))
            return f;
        f.snapshot = snapshot;
        folderWatch().drain(files);
        // Events miss a folder that is renamed or replaced higher up the path, so the trust
        // lasts a moment only, and a write never relies on it.
        if (f.watched && !f.suspect && !forWrite &&
            std::chrono::steady_clock::now() - f.checked < kTrustEvents)
            return f;
    }
    const bool watched = folderWatch().watch(path);
    struct stat st{};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (it != files.end()) {
        File& f = it->second;
        if (exists ? sameStamp(f, st) : (!f.onDisk && !f.unreadable)) {
            f.suspect = false;
            f.watched = watched;
            f.checked = std::chrono::steady_clock::now();
            return f;
        }
        files.erase(it);
    }
    File f;
    f.watched = watched;
    f.snapshot = snapshot;
    f.checked = std::chrono::steady_clock::now();
    if (exists && !S_ISREG(st.st_mode)) {
        f.unreadable = true;
        f.problem = kNotRegular;
    } else if (exists && st.st_size > kLargestFile) {
        // Refused before a byte is read; kept with its stamp like a UTF-16 file.
        f.unreadable = true;
        f.problem = tooLarge(st.st_size);
        setStamp(f, st);
    } else if (exists) {
        std::string text;
        struct stat rst{};
        std::string problem;
        if (!readWhole(path, text, rst, problem)) {
            f.unreadable = true;
            f.problem = problem;
        } else if (looksUtf16(text)) {
            // Kept with its stamp, so the many reads of a start-up do not read it again.
            f.unreadable = true;
            f.problem = std::string("it is ") + kUtf16NotRead;
            setStamp(f, rst);
        } else {
            parseText(f, text);
            setStamp(f, rst);
        }
    }
    return files.emplace(path, std::move(f)).first->second;
}

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// The file a path stands for: symbolic links followed, a relative target taken from the link's
// folder. A save replaces that file, so the link stays a link.
std::string linkTarget(const std::string& path)
{
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat lst{};
        if (::lstat(p.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode))
            return p;
        std::vector<char> buf(static_cast<size_t>(lst.st_size > 0 ? lst.st_size : 255) + 1);
        const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n <= 0 || static_cast<size_t>(n) >= buf.size())
            return p;
        std::string target(buf.data(), static_cast<size_t>(n));
        p = target[0] == '/' ? target : folderOf(p) + "/" + target;
    }
    return p;
}

// Writes the model next to the file and renames it over the old one, so the old file stays whole
// when anything fails.
bool rewriteFile(const std::string& linkPath, File& f, bool sync);

// The reason of a failed write is kept for its report: the message comes later, after other
// calls have changed errno, and a probe of the folder cannot see a full disk or a size limit.
bool rewrite(const std::string& linkPath, File& f, bool sync)
{
    const bool ok = rewriteFile(linkPath, f, sync);
    if (ok)
        cache().writeErrors.erase(linkPath);
    else
        cache().writeErrors[linkPath] = errno;
    return ok;
}

bool rewriteFile(const std::string& linkPath, File& f, bool sync)
{
    const std::string path = linkTarget(linkPath);
    const std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    std::string tmpl = folderOf(path) + "/." + base + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && folderOf(path) == windowsDirectory()) {
        // Someone removed the Windows directory since it was made.
        std::error_code ec;
        std::filesystem::create_directories(folderOf(path), ec);
        std::copy(tmpl.begin(), tmpl.end(), name.begin());
        fd = ::mkostemp(name.data(), O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    struct stat old{};
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, serialize(f));
    if (ok && sync)
        ok = ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(name.data(), path.c_str()) == 0;
    if (!ok) {
        // The caller reports why (a full disk, a file-size limit), so errno outlives the clean-up.
        const int err = errno;
        ::unlink(name.data());
        errno = err;
        return false;
    }
    struct stat st{};
    if (::stat(linkPath.c_str(), &st) == 0)
        setStamp(f, st);
    f.dirty = false;
    return true;
}

// A value must stay on its own line.
std::string oneLine(const char* value)
{
    std::string v = value;
    for (char& c : v) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return v;
}

bool isBlankLine(const std::string& l) { return trim(l).empty(); }

void setValue(File& f, const std::string& section, const std::string& key, const std::string& given)
{
    // The line keeps the value as given; a read sees it trimmed, as it will after a re-read.
    const std::string value(trim(given));
    auto sit = f.index.find(lower(section));
    if (sit == f.index.end()) {
        Section s;
        s.name = section;
        s.header = "[" + section + "]";
        addSection(f, std::move(s));
        sit = f.index.find(lower(section));
    }
    Section& s = f.sections[sit->second];
    auto kit = s.keys.find(lower(key));
    if (kit != s.keys.end()) {
        Entry& e = s.entries[kit->second];
        e.value = value;
        e.line = e.key + "=" + given;
        return;
    }
    // New keys go after the section's last non-blank line, so blank separators stay in place.
    size_t pos = s.entries.size();
    while (pos > 0 && !s.entries[pos - 1].isKey && isBlankLine(s.entries[pos - 1].line))
        --pos;
    Entry e;
    e.isKey = true;
    e.key = key;
    e.value = value;
    e.line = key + "=" + given;
    if (pos == s.entries.size()) {
        addEntry(s, std::move(e));
    } else {
        s.entries.insert(s.entries.begin() + static_cast<std::ptrdiff_t>(pos), std::move(e));
        s.keys.emplace(lower(key), pos); // only blank lines moved, no key index changes
    }
}

void reindex(File& f)
{
    f.index.clear();
    for (size_t i = 0; i < f.sections.size(); ++i) {
        Section& s = f.sections[i];
        if (!s.hidden)
            f.index.emplace(lower(s.name), i);
        s.keys.clear();
        for (size_t j = 0; j < s.entries.size(); ++j) {
            if (s.entries[j].isKey)
                s.keys.emplace(lower(s.entries[j].key), j);
        }
    }
}

bool removeSection(File& f, const std::string& section)
{
    auto sit = f.index.find(lower(section));
    if (sit == f.index.end())
        return false;
    f.sections.erase(f.sections.begin() + static_cast<std::ptrdiff_t>(sit->second));
    reindex(f);
    return true;
}

bool removeKey(File& f, const std::string& section, const std::string& key)
{
    auto sit = f.index.find(lower(section));
    if (sit == f.index.end())
        return false;
    Section& s = f.sections[sit->second];
    auto kit = s.keys.find(lower(key));
    if (kit == s.keys.end())
        return false;
    s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(kit->second));
    reindex(f);
    return true;
}

// One pair of matching enclosing quotes is dropped, as Windows does.
std::string_view unquote(std::string_view v)
{
    if (v.size() > 1 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

uint32_t copyText(std::string_view text, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

// Names each followed by NUL, then one more NUL; a list too long for the buffer is cut and
// returns size - 2, as Windows does.
uint32_t copyList(const std::vector<std::string_view>& names, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    size_t pos = 0;
    for (std::string_view n : names) {
        if (pos + n.size() + 1 > size - 1) {
            // pos can stand at size - 1 when the names so far filled the buffer exactly.
            const size_t room = pos < size - 2 ? size - 2 - pos : 0;
            std::memcpy(buffer + pos, n.data(), std::min(room, n.size()));
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + pos, n.data(), n.size());
        pos += n.size();
        buffer[pos++] = '\0';
    }
    buffer[pos] = '\0';
    return static_cast<uint32_t>(pos == 0 ? 0 : pos);
}

const Entry* findEntry(const File& f, const char* section, const char* key)
{
    auto sit = f.index.find(lower(section));
    if (sit == f.index.end())
        return nullptr;
    const Section& s = f.sections[sit->second];
    auto kit = s.keys.find(lower(key));
    if (kit == s.keys.end())
        return nullptr;
    return &s.entries[kit->second];
}

int32_t write(const std::string& path, const char* sectionName, const char* keyName, const char* value)
{
    if (!sectionName)
        return 0;
    const std::string section(trim(sectionName));
    const std::string keyText = keyName ? std::string(trim(keyName)) : std::string();
    const char* key = keyName ? keyText.c_str() : nullptr;
    cache().writeErrors.erase(path); // a reason told is that of this write
    File& f = load(path, true);
    if (f.unreadable)
        return 0;
    // A read-only file stays as it is, as on Windows, although its folder would allow a rename.
    if (!f.dirty && f.onDisk && ::access(path.c_str(), W_OK) != 0)
        return 0;
    if (!key) {
        if (!removeSection(f, section))
            return 1;
    } else if (!value) {
        if (!removeKey(f, section, key))
            return 1;
    } else {
        setValue(f, section, key, oneLine(value));
    }
    Cache& c = cache();
    if (c.batchDepth > 0) {
        if (!f.dirty && ::access(folderOf(linkTarget(path)).c_str(), W_OK) != 0) {
            c.writeErrors[path] = errno;
            c.files.erase(path);
            return 0;
        }
        f.dirty = true;
        c.pending.insert(path);
        return 1;
    }
    if (!rewrite(path, f, false)) {
        // The disk still holds the old file; forget what we changed.
        c.files.erase(path);
        return 0;
    }
    return 1;
}

} // namespace

uint32_t GetPrivateProfileStringA(const char* sectionName, const char* keyName, const char* defaultValue,
                                  char* buffer, uint32_t size, const char* fileName)
{
    // Names are matched without their surrounding blanks, as Windows does.
    const std::string sectionText = sectionName ? std::string(trim(sectionName)) : std::string();
    const std::string keyText = keyName ? std::string(trim(keyName)) : std::string();
    const char* section = sectionName ? sectionText.c_str() : nullptr;
    const char* key = keyName ? keyText.c_str() : nullptr;
    const std::string path = resolveProfilePath(fileName ? fileName : "win.ini");
    const File& f = load(path);
    if (!section) {
        std::vector<std::string_view> names;
        for (size_t i = 0; i < f.sections.size(); ++i) {
            const auto it = f.index.find(lower(f.sections[i].name));
            if (it != f.index.end() && it->second == i)
                names.push_back(f.sections[i].name);
        }
        return copyList(names, buffer, size);
    }
    if (!key) {
        std::vector<std::string_view> names;
        auto sit = f.index.find(lower(section));
        if (sit != f.index.end()) {
            const Section& s = f.sections[sit->second];
            for (size_t j = 0; j < s.entries.size(); ++j) {
                const Entry& e = s.entries[j];
                if (e.isKey && s.keys.at(lower(e.key)) == j)
                    names.push_back(e.key);
            }
        }
        return copyList(names, buffer, size);
    }
    if (const Entry* e = findEntry(f, section, key))
        return copyText(unquote(e->value), buffer, size);
    // Windows drops trailing blanks of the default.
    std::string_view d = defaultValue ? defaultValue : "";
    while (!d.empty() && d.back() == ' ')
        d.remove_suffix(1);
    return copyText(d, buffer, size);
}

int32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t defaultValue,
                              const char* fileName)
{
    if (!section || !key)
        return defaultValue;
    const File& f = load(resolveProfilePath(fileName ? fileName : "win.ini"));
    const Entry* e = findEntry(f, std::string(trim(section)).c_str(), std::string(trim(key)).c_str());
    if (!e)
        return defaultValue;
    std::string_view v = unquote(e->value);
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && v[i] == '-') {
        negative = true;
        ++i;
    }
    uint32_t n = 0; // wraps like the 32-bit original
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = n * 10u + static_cast<uint32_t>(v[i] - '0');
    if (negative)
        n = 0u - n;
    return static_cast<int32_t>(n);
}

int32_t WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                   const char* fileName)
{
    if (!fileName || !*fileName)
        return 0;
    return write(resolveProfilePath(fileName), section, key, value);
}

int32_t WriteProfileStringA(const char* section, const char* key, const char* value)
{
    return write(resolveProfilePath("win.ini"), section, key, value);
}

ProfileBatch::ProfileBatch() : uncaught_(std::uncaught_exceptions()) { ++cache().batchDepth; }

ProfileBatch::~ProfileBatch()
{
    if (flushed_)
        return;
    if (std::uncaught_exceptions() > uncaught_) {
        // Left by an exception: the writer stopped half-way, so the files keep their old text.
        flushed_ = true;
        Cache& c = cache();
        --c.batchDepth;
        for (const std::string& path : c.pending)
            c.files.erase(path);
        c.pending.clear();
        return;
    }
    flush();
}

bool ProfileBatch::flush()
{
    if (flushed_)
        return true;
    flushed_ = true;
    Cache& c = cache();
    if (--c.batchDepth > 0)
        return true;
    bool ok = true;
    const std::set<std::string> pending = std::move(c.pending);
    c.pending.clear();
    for (const std::string& path : pending) {
        auto it = c.files.find(path);
        if (it == c.files.end() || !it->second.dirty)
            continue;
        if (!rewrite(path, it->second, true)) {
            c.files.erase(it);
            ok = false;
        }
    }
    return ok;
}

ProfileSnapshot::ProfileSnapshot()
{
    Cache& c = cache();
    if (c.snapshotDepth++ == 0)
        ++c.snapshot;
}

ProfileSnapshot::~ProfileSnapshot() { --cache().snapshotDepth; }

std::string profileReadProblem(const char* fileName)
{
    const File& f = load(resolveProfilePath(fileName ? fileName : "win.ini"));
    return f.unreadable ? (f.problem.empty() ? std::string("it cannot be read") : f.problem) : std::string();
}

std::string profileWriteProblem(const char* fileName)
{
    const Cache& c = cache();
    const auto it = c.writeErrors.find(resolveProfilePath(fileName ? fileName : "win.ini"));
    return it == c.writeErrors.end() || it->second == 0 ? std::string() : std::strerror(it->second);
}

std::string profileNulProblem(const char* fileName)
{
    const File& f = load(resolveProfilePath(fileName ? fileName : "win.ini"));
    if (f.nulLine == 0)
        return {};
    return "line " + std::to_string(f.nulLine) + ", column " + std::to_string(f.nulColumn) + " holds a NUL byte";
}

bool profileHasSection(const char* section, const char* fileName)
{
    if (!section)
        return false;
    const File& f = load(resolveProfilePath(fileName ? fileName : "win.ini"));
    return f.index.count(lower(trim(section))) != 0;
}

void profileCacheClear()
{
    Cache& c = cache();
    for (auto it = c.files.begin(); it != c.files.end();) {
        if (it->second.dirty)
            ++it; // a pending batch write is not thrown away
        else
            it = c.files.erase(it);
    }
}

} // namespace tavo
