// User stress-strain files. Each reader keeps the points of one file and reads it again when
// it is asked about another name, or, from the start of a job or a chart on, when the file's
// size or modification time changed.
#include "engine/modSS/modSS.h"

#include "engine/modMain/message.h"
#include "engine/modMain/model.h"
#include "platform/core/host.h"
#include "platform/core/path.h"
#include "platform/core/seqfile.h"
#include "platform/core/system.h"
#include "platform/core/numtext.h"
#include "platform/core/textcode.h"
#include "tavo_version.h"

#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string_view>

SSFileCache gSSBarFile;
SSFileCache gSSTendonFile;
SSFileCache gSSSolidFile;

namespace {

struct DiskState {
    bool exists = false;
    bool folder = false;
    bool regular = false;
    long long size = 0;
    long long modifiedNs = 0;
};

DiskState diskState(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, S_ISDIR(st.st_mode), S_ISREG(st.st_mode), static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// The path as stored; a path written on Windows is also tried with "/" for "\\".
std::string storedPath(const std::string& name) {
    if (diskState(name).exists || name.find('\\') == std::string::npos) return name;
    std::string alt = name;
    for (char& c : alt)
        if (c == '\\') c = '/';
    return diskState(alt).exists ? alt : name;
}

} // namespace

std::string fncSSResolveFile(const std::string& name, const std::string& projectFolder) {
    const std::string stored = storedPath(name);
    if (stored.empty() || stored.front() == '/' || diskState(stored).exists) return stored;
    // A relative name: the folder the program runs in (above), the program's folder, then the
    // folder of the project that names it, so a project and its curves move together.
    std::string relative = stored;
    for (char& c : relative)
        if (c == '\\') c = '/';
    for (const std::string& folder : {tavo::programDirectory(), projectFolder}) {
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + relative;
        if (diskState(candidate).exists) return candidate;
    }
    return stored;
}

namespace {

// Free-format numbers: blanks and line ends are skipped before a number, which ends at a blank,
// a comma or a line end; one comma after it (blanks around it allowed) is its separator. The
// file is read piece by piece, so a reader that stops early never holds the rest of it. A NUL
// byte is refused where it stands: read as text it would cut a number short.
class NumberInput {
public:
    explicit NumberInput(std::FILE* in) : in_(in) {}

    bool atEnd() {
        skipBlanks();
        return !more();
    }

    // False with an error text when the input ended or the field is not a number.
    bool next(double& value, std::string& error) {
        skipBlanks();
        if (!more()) {
            error = readError_ ? "Device I/O error" : "Input past end of file";
            return false;
        }
        fieldLine_ = line_;
        std::string field;
        bool tooLong = false;
        while (more() && !isBlank(peek()) && peek() != ',' && peek() != '\0') {
            if (field.size() < kLongestField) field += peek();
            else tooLong = true;
            advance();
        }
        if (more() && peek() == '\0') {
            error = "line " + std::to_string(line_) + ", column " + std::to_string(column_ + 1) +
                    " holds a NUL byte";
            return false;
        }
        // Trailing blanks on the line, then one separating comma.
        while (more() && (peek() == ' ' || peek() == '\t')) advance();
        if (more() && peek() == ',') advance();
        auto v = tooLong ? std::nullopt : tavo::parseNumber(field);
        if (!v) {
            error = "Type mismatch";
            return false;
        }
        value = *v;
        return true;
    }

    // The first bytes, for the byte-order mark; a UTF-8 mark is then passed over.
    std::string_view start() {
        more(8);
        return std::string_view(buf_).substr(pos_, 8);
    }
    void skip(std::size_t n) { pos_ += n; }

    bool failed() const { return readError_; }
    // The line (1-based) on which the last number read began.
    int fieldLine() const { return fieldLine_; }

private:
    static constexpr std::size_t kLongestField = 1024; // no number is longer
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    char peek() const { return buf_[pos_]; }
    // True when at least `n` bytes are buffered, reading more as needed (short at the end).
    bool more(std::size_t n = 1) {
        while (buf_.size() - pos_ < n && !eof_) {
            buf_.erase(0, pos_);
            pos_ = 0;
            char chunk[65536];
            const std::size_t got = std::fread(chunk, 1, sizeof chunk, in_);
            buf_.append(chunk, got);
            if (got < sizeof chunk) {
                eof_ = true;
                readError_ = std::ferror(in_) != 0;
            }
        }
        return buf_.size() - pos_ >= n;
    }
    void skipBlanks() {
        while (more() && isBlank(peek())) advance();
    }
    // Past the byte at hand, counting lines: CR LF, LF and a lone CR each end one.
    void advance() {
        const char c = peek();
        if (c == '\n' && afterCr_) {
            afterCr_ = false;
        } else if (c == '\r' || c == '\n') {
            ++line_;
            column_ = 0;
            afterCr_ = c == '\r';
        } else {
            ++column_;
            afterCr_ = false;
        }
        ++pos_;
    }
    std::FILE* in_;
    std::string buf_;
    std::size_t pos_ = 0;
    bool eof_ = false;
    bool readError_ = false;
    int line_ = 1;
    int column_ = 0; // bytes of the line passed so far
    bool afterCr_ = false;
    int fieldLine_ = 0;
};

// Reads the points, at most 32767 pairs; returns false with the runtime's error text. The
// points read before an error stay in the cache. `lines`, when given, gets the line of each
// point's strain.
bool readPoints(SSFileCache& c, const std::string& path, std::string& error, std::vector<int>* lines = nullptr) {
    const DiskState d = diskState(path);
    if (!d.exists || d.folder) {
        error = d.folder ? "Path/File access error" : "File not found";
        return false;
    }
    if (!d.regular) {
        error = "Not a regular file";
        return false;
    }
    int err = 0;
    bool folder = false;
    std::FILE* in = tavo::seqOpenRegular(path, err, folder);
    if (!in) {
        error = err ? "Permission denied" : "Not a regular file";
        return false;
    }
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{in};
    NumberInput input(in);
    const std::string_view head = input.start();
    if (tavo::looksUtf16(head)) {
        error = std::string("The file is ") + tavo::kUtf16NotRead;
        return false;
    }
    if (tavo::hasUtf8Bom(head)) input.skip(3);
    while (!input.atEnd()) {
        if (c.Count == 32767) {
            error = "Overflow";
            return false;
        }
        double stress = 0, strain = 0;
        if (!input.next(stress, error) || !input.next(strain, error)) return false;
        c.Stress.push_back(stress);
        c.Strain.push_back(strain);
        if (lines) lines->push_back(input.fieldLine());
        c.Count = int16_t(c.Count + 1);
    }
    if (input.failed()) {
        error = "Device I/O error";
        return false;
    }
    return true;
}

void load(SSFileCache& c, const std::string& name, const char* reader) {
    c.FileName = name;
    c.Count = 0;
    c.Index = 0;
    c.Strain.clear();
    c.Stress.clear();
    c.OpenedPath = fncSSResolveFile(name, fncMainProjectFolder());
    const DiskState d = diskState(c.OpenedPath);
    c.Existed = d.exists;
    c.Size = d.size;
    c.ModifiedNs = d.modifiedNs;
    c.Recheck = false;
    std::string error;
    if (readPoints(c, c.OpenedPath, error)) return;
    const std::string text = "\"" + name + "\": " + error;
    // A batch run has nobody to answer a box: the log gets it and the next file runs.
    if (gBatch)
        fncMainMessage(text);
    else
        tavo::host().messageBox(text, tavo::mb::Information, std::string(TAVO_APP_TITLE) + " " + reader);
}

// The disk is looked at again only when a job or a chart starts (fncSSFileRefresh), so one run
// uses one version of each file.
bool stale(SSFileCache& c, const std::string& name) {
    if (name != c.FileName) return true;
    if (!c.Recheck) return false;
    c.Recheck = false;
    const DiskState d = diskState(c.OpenedPath);
    return d.exists != c.Existed || d.size != c.Size || d.modifiedNs != c.ModifiedNs ||
           fncSSResolveFile(name, fncMainProjectFolder()) != c.OpenedPath;
}

double interpolate(const SSFileCache& c, int j, double x) {
    const double e0 = c.Strain[std::size_t(j)], e1 = c.Strain[std::size_t(j) + 1];
    const double s0 = c.Stress[std::size_t(j)], s1 = c.Stress[std::size_t(j) + 1];
    if (e1 == e0) return s0; // two points at one strain: the first of them
    return (s1 - s0) / (e1 - e0) * (x - e0) + s0;
}

double lookup(SSFileCache& c, const std::string& name, double x, const char* reader) {
    if (stale(c, name)) load(c, name, reader);
    if (c.Count < 2) return 0;
    int i = c.Index;
    if (i < 0 || i >= c.Count) i = 0;
    if (x > c.Strain[std::size_t(i)]) {
        for (; i <= c.Count - 2; ++i) {
            if (c.Strain[std::size_t(i)] <= x && x <= c.Strain[std::size_t(i) + 1]) {
                c.Index = int16_t(i);
                return interpolate(c, i, x);
            }
        }
        c.Index = int16_t(c.Count - 1);
        return 0;
    }
    for (; i >= 1; --i) {
        if (c.Strain[std::size_t(i) - 1] <= x && x <= c.Strain[std::size_t(i)]) {
            c.Index = int16_t(i);
            return interpolate(c, i - 1, x);
        }
    }
    c.Index = 0;
    return 0;
}

} // namespace

double fncSSBarFile(const double& strain, const std::string& fileName) {
    return lookup(gSSBarFile, fileName, strain, "fncSSBarFile");
}

double fncSSTendonFile(const double& strain, const std::string& fileName) {
    return lookup(gSSTendonFile, fileName, strain, "fncSSTendonFile");
}

double fncSSSolidFile(const double& strain, const std::string& fileName) {
    return lookup(gSSSolidFile, fileName, strain, "fncSSSolidFile");
}

void fncSSFileRefresh() {
    for (SSFileCache* c : {&gSSBarFile, &gSSTendonFile, &gSSSolidFile}) c->Recheck = true;
}

namespace {

// The search finds every segment only while the strains ascend; equal neighbours (a vertical
// drop) it handles. The first pair whose strain falls below the one before it, or "".
std::string descentProblem(const SSFileCache& points, const std::vector<int>& lines) {
    for (std::size_t i = 1; i < std::size_t(points.Count); ++i) {
        if (points.Strain[i] >= points.Strain[i - 1]) continue;
        auto pair = [&](std::size_t k) {
            return "line " + std::to_string(lines[k]) + " (" + tavo::formatGeneral(points.Stress[k]) + ", " +
                   tavo::formatGeneral(points.Strain[k]) + ")";
        };
        return "the strains must ascend, but " + pair(i) + " follows " + pair(i - 1);
    }
    return {};
}

} // namespace

SSFileCheck fncSSCheckFile(const std::string& fileName, const std::string& projectFolder) {
    SSFileCheck check;
    check.path = fncSSResolveFile(fileName, projectFolder);
    SSFileCache points;
    std::vector<int> lines;
    std::string error;
    const DiskState d = diskState(check.path);
    if (fileName.empty()) {
        check.problem = SSFileProblem::NotFound;
        check.reason = "no file named";
    } else if (!d.exists || d.folder) {
        check.problem = SSFileProblem::NotFound;
        check.reason = d.folder ? "a folder, not a file" : "File not found";
        if (!d.folder && check.path.front() != '/')
            check.reason += " (looked for from the current folder, the program's folder and the project's folder)";
    } else if (!readPoints(points, check.path, error, &lines)) {
        check.problem = SSFileProblem::Unreadable;
        check.reason = error;
    } else if (points.Count < 2) {
        check.problem = SSFileProblem::Unreadable;
        check.reason = std::to_string(points.Count) + (points.Count == 1 ? " pair" : " pairs") +
                       " of stress and strain; at least 2 are needed";
    } else if (const std::string order = descentProblem(points, lines); !order.empty()) {
        check.problem = SSFileProblem::Unreadable;
        check.reason = order;
    }
    check.pairs = points.Count;
    return check;
}
