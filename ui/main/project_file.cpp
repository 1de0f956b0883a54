#include "ui/main/project_file.h"
#include "platform/core/path.h"

#include "platform/core/profile.h"
#include "platform/core/textcode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unistd.h>

using tavo::GetPrivateProfileStringA;
using tavo::WritePrivateProfileStringA;

namespace {

constexpr uint32_t kValueBuffer = 255; // the profile readers' buffer: 254 characters at most

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string where(const std::string& section, const char* key)
{
    return "section [" + section + "], key " + inQuotes(key);
}

bool inInt16(int64_t v) { return v >= -32768 && v <= 32767; }

// The value of a key whole, however long (the default when it is missing): the profile reader
// cuts at its buffer, so a value that fills it is read again with a larger one.
std::string readValue(const std::string& section, const char* key, const char* def, const std::string& path)
{
    char buffer[kValueBuffer];
    uint32_t n = GetPrivateProfileStringA(section.c_str(), key, def, buffer, kValueBuffer, path.c_str());
    if (n + 1 < kValueBuffer)
        return std::string(buffer, n);
    std::vector<char> larger(kValueBuffer);
    do {
        larger.resize(larger.size() * 4);
        n = GetPrivateProfileStringA(section.c_str(), key, def, larger.data(), static_cast<uint32_t>(larger.size()),
                                     path.c_str());
    } while (n + 1 >= larger.size());
    return std::string(larger.data(), n);
}

// A number longer than the profile readers' buffer would be read cut; it is refused instead.
bool fitsTheBuffer(const std::string& value, const std::string& section, const char* key, std::string& failure)
{
    if (value.size() < kValueBuffer)
        return true;
    failure = where(section, key) + ": the value is " + std::to_string(value.size()) +
              " characters long, too long for a number (254 at most)";
    return false;
}

// A whole number as the writer writes it: an optional sign, then digits (the reader has taken
// off the blanks around it); the empty value reads 0. Far too large a number is held at 2^40,
// which is out of range all the same.
std::optional<int64_t> wholeNumber(std::string_view v)
{
    if (v.empty())
        return 0;
    const bool negative = v[0] == '-';
    if (v[0] == '-' || v[0] == '+')
        v.remove_prefix(1);
    if (v.empty())
        return std::nullopt;
    int64_t n = 0;
    for (const char c : v) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = std::min<int64_t>(n * 10 + (c - '0'), int64_t(1) << 40);
    }
    return negative ? -n : n;
}

// An integer key: a whole number within 16 bits, for a count also not below 0.
bool readInteger(const std::string& section, const char* key, int64_t def, const std::string& path, int64_t& out,
                 std::string& failure, bool count = false)
{
    const std::string text = readValue(section, key, std::to_string(def).c_str(), path);
    if (!fitsTheBuffer(text, section, key, failure))
        return false;
    const std::optional<int64_t> v = wholeNumber(text);
    if (!v) {
        failure = where(section, key) + ": " + inQuotes(tavo::visibleText(text)) + " is not a whole number";
        return false;
    }
    if (count && *v < 0) {
        failure = where(section, key) + ": " + text + " is not a count";
        return false;
    }
    if (!inInt16(*v)) {
        failure = where(section, key) + ": " + text + " is outside -32768 to 32767";
        return false;
    }
    out = *v;
    return true;
}

template <class R>
bool readRecord(R& record, const std::string& section, const std::string& path, std::string& failure)
{
    for (const Field<R>& f : fieldsOf<R>()) {
        if (f.type == FieldType::Int16) {
            int64_t v = 0;
            if (!readInteger(section, f.name, static_cast<int64_t>(f.defaultValue), path, v, failure))
                return false;
            record.*f.int16Member = static_cast<int16_t>(v);
            continue;
        }
        const std::string value = readValue(section, f.name, f.defaultText, path);
        if (f.type == FieldType::Double && !fitsTheBuffer(value, section, f.name, failure))
            return false;
        if (!f.setText(record, value)) {
            failure = where(section, f.name) + ": " + inQuotes(tavo::visibleText(value)) + " is not a number";
            return false;
        }
    }
    return true;
}

template <class R>
bool readKind(ProjectKindTable<R>& table, const std::string& path, std::string& failure)
{
    constexpr int16_t kind = RecordKind<R>::value;
    const char* countSection = kindCountSection(kind);
    int64_t count = 0;
    if (!readInteger(countSection, "All", 0, path, count, failure, true))
        return false;
    const std::string word = kindSection(kind);
    // A count beyond the records the file holds (a cut file, a wrong count) is no project.
    for (int64_t i = 0; i < count; ++i) {
        const std::string section = word + std::to_string(i);
        if (!tavo::profileHasSection(section.c_str(), path.c_str())) {
            failure = where(countSection, "All") + ": the count " + std::to_string(count) + " names section [" +
                      section + "], which the file does not hold";
            return false;
        }
    }
    table.count = static_cast<int16_t>(count);
    table.records.assign(static_cast<size_t>(count) + 2, R{});
    for (int64_t i = 0; i < count; ++i) {
        if (!readRecord(table.records[static_cast<size_t>(i)], word + std::to_string(i), path, failure))
            return false;
    }
    return true;
}

template <class R>
void install(ProjectKindTable<R>& table)
{
    modelTable<R>() = std::move(table.records);
    modelCount<R>() = table.count;
}

// One line per value: a line break inside a text would end the value in the file.
std::string singleLine(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Why the file cannot be written, as the system says it; "" when nothing is known against it.
// A save replaces the file from its folder, so that folder must take a new file too.
std::string writeObstacle(const std::string& path)
{
    if (::access(path.c_str(), F_OK) == 0) {
        if (::access(path.c_str(), W_OK) != 0)
            return std::strerror(errno);
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::canonical(path, ec);
        if (::access(tavo::folderOf(ec ? path : target.string()).c_str(), W_OK) != 0)
            return std::strerror(errno);
    } else if (::access(tavo::folderOf(path).c_str(), W_OK) != 0) {
        return std::strerror(errno);
    }
    return "";
}

template <class R>
bool writeKind(const std::string& path)
{
    constexpr int16_t kind = RecordKind<R>::value;
    const char* file = path.c_str();
    const int16_t count = modelCount<R>();
    if (!WritePrivateProfileStringA(kindCountSection(kind), "All", std::to_string(count).c_str(), file))
        return false;
    const std::vector<R>& table = modelTable<R>();
    const std::string word = kindSection(kind);
    for (int16_t i = 0; i < count; ++i) {
        const std::string section = word + std::to_string(i);
        const R& record = table[static_cast<size_t>(i)];
        for (const Field<R>& f : fieldsOf<R>()) {
            std::string value = f.text(record);
            if (f.type == FieldType::Text || f.type == FieldType::Variant)
                value = singleLine(value);
            if (!WritePrivateProfileStringA(section.c_str(), f.name, value.c_str(), file))
                return false;
        }
    }
    return true;
}

} // namespace

bool readProjectTables(const std::string& path, ProjectTables& tables, std::string& failure)
{
    // One look at the file for the whole read: every key comes from the same version of it.
    tavo::ProfileSnapshot snapshot;
    failure = tavo::profileReadProblem(path.c_str());
    if (failure.empty())
        failure = tavo::profileNulProblem(path.c_str());
    if (!failure.empty())
        return false;
    return readKind(tables.beams, path, failure) && readKind(tables.solids, path, failure) &&
           readKind(tables.bars, path, failure) && readKind(tables.tendons, path, failure) &&
           readKind(tables.axialForces, path, failure);
}

void installProjectTables(ProjectTables&& tables)
{
    install(tables.beams);
    install(tables.solids);
    install(tables.bars);
    install(tables.tendons);
    install(tables.axialForces);
}

bool writeProjectTables(const std::string& path, std::string& reason)
{
    reason = writeObstacle(path);
    if (!reason.empty())
        return false;
    bool ok;
    {
        tavo::ProfileBatch batch;
        ok = writeKind<Beam>(path) && writeKind<Solid>(path) && writeKind<Bar>(path) &&
             writeKind<Tendon>(path) && writeKind<AxialForce>(path);
        errno = 0;
        ok = batch.flush() && ok;
    }
    if (!ok) {
        const int err = errno; // a full disk, a file-size limit
        reason = writeObstacle(path);
        if (reason.empty())
            reason = err ? std::strerror(err) : "the file could not be replaced";
        // What stayed in memory must not stand for the file on disk.
        tavo::profileCacheClear();
    }
    return ok;
}
