#include "ui/main/project_file.h"
#include "platform/core/path.h"

#include "platform/core/profile.h"
#include "platform/core/textcode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unistd.h>

using tavo::GetPrivateProfileStringA;
using tavo::WritePrivateProfileStringA;

namespace {

constexpr uint32_t kValueBuffer = 255; // what the settings readers give: 254 characters at most

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string where(const std::string& section, const char* key)
{
    return "section [" + section + "], key " + quoted(key);
}

bool inInt16(int64_t v) { return v >= -32768 && v <= 32767; }

// The integer reading of the profile functions (an optional minus, then the leading digits;
// none reads as 0), without their 32-bit wrap, so that 4294967297 is refused rather than read as 1.
int64_t readInteger(const std::string& section, const char* key, int64_t def, const std::string& path)
{
    char buffer[kValueBuffer];
    const std::string defText = std::to_string(def);
    GetPrivateProfileStringA(section.c_str(), key, defText.c_str(), buffer, kValueBuffer, path.c_str());
    std::string_view v = buffer;
    const bool negative = !v.empty() && v[0] == '-';
    if (negative)
        v.remove_prefix(1);
    int64_t n = 0;
    for (size_t i = 0; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = std::min<int64_t>(n * 10 + (v[i] - '0'), int64_t(1) << 40);
    return negative ? -n : n;
}

template <class R>
bool readRecord(R& record, const std::string& section, const std::string& path, std::string& failure)
{
    char buffer[kValueBuffer];
    for (const Field<R>& f : fieldsOf<R>()) {
        if (f.type == FieldType::Int16) {
            const int64_t v = readInteger(section, f.name, static_cast<int64_t>(f.defaultValue), path);
            if (!inInt16(v)) {
                failure = where(section, f.name) + ": " + std::to_string(v) + " is outside -32768 to 32767";
                return false;
            }
            record.*f.int16Member = static_cast<int16_t>(v);
            continue;
        }
        GetPrivateProfileStringA(section.c_str(), f.name, f.defaultText, buffer, kValueBuffer, path.c_str());
        if (!f.setText(record, buffer)) {
            failure = where(section, f.name) + ": " + quoted(tavo::visibleText(buffer)) + " is not a number";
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
    const int64_t count = readInteger(countSection, "All", 0, path);
    if (count < 0 || !inInt16(count)) {
        failure = where(countSection, "All") + ": " + std::to_string(count) +
                  (count < 0 ? " is not a count" : " is outside -32768 to 32767");
        return false;
    }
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
std::string writeObstacle(const std::string& path)
{
    if (::access(path.c_str(), F_OK) == 0) {
        if (::access(path.c_str(), W_OK) != 0)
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
        reason = writeObstacle(path);
        if (reason.empty())
            reason = errno ? std::strerror(errno) : "the file could not be replaced";
        // What stayed in memory must not stand for the file on disk.
        tavo::profileCacheClear();
    }
    return ok;
}
