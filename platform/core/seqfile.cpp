#include "platform/core/seqfile.h"
#include "platform/core/path.h"

#include "platform/core/numtext.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/stat.h>

namespace tavo {

namespace {

struct SeqFile {
    SeqMode mode = SeqMode::Input;
    std::FILE* out = nullptr; // Output and Append
    std::string text;         // Input: the whole file
    size_t pos = 0;
};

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
    if (it == files().end() || input != (it->second.mode == SeqMode::Input)) {
        setError(error, "Bad file name or number");
        return nullptr;
    }
    return &it->second;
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
        std::FILE* in = std::fopen(path.c_str(), "rb");
        if (!in) {
            openError(error, path, errno);
            return false;
        }
        struct stat st{};
        if (::fstat(fileno(in), &st) == 0 && S_ISDIR(st.st_mode)) {
            std::fclose(in);
            setError(error, "Path/File access error");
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
        f.out = std::fopen(path.c_str(), mode == SeqMode::Append ? "ab" : "wb");
        if (!f.out) {
            openError(error, path, errno);
            return false;
        }
    }
    files().emplace(number, std::move(f));
    return true;
}

bool seqIsOpen(int number) { return files().count(number) != 0; }

bool seqPrint(int number, const std::string& text, bool newline)
{
    SeqFile* f = find(number, false, nullptr);
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f->out) == text.size();
    if (newline)
        ok = std::fwrite("\r\n", 1, 2, f->out) == 2 && ok;
    return ok;
}

bool seqInputNumber(int number, double& value, std::string* error)
{
    SeqFile* f = find(number, true, error);
    if (!f)
        return false;
    const std::string& t = f->text;
    size_t& p = f->pos;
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
    for (size_t p = f.pos; p < f.text.size(); ++p) {
        if (!isBlank(f.text[p]) && !isLineEnd(f.text[p]))
            return false;
    }
    return true;
}

bool seqClose(int number, std::string* error)
{
    auto it = files().find(number);
    if (it == files().end()) {
        setError(error, "Bad file name or number");
        return false;
    }
    bool ok = true;
    if (it->second.out && std::fclose(it->second.out) != 0) {
        ok = false;
        setError(error, "Device I/O error");
    }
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

} // namespace tavo
