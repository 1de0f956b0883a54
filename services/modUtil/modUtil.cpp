/*
 * Reads and writes settings through the profile functions, and holds helpers for paths, argument
 * splitting, rounding and the Variant type. Typed reads go through fncUtilGetProfileString and
 * turn the text into a number, falling back to the default when it is none. The write functions
 * return the result of the call, which a caller can hand on to fncUtilSideWrite to have a failure
 * told on stderr. List results carry one empty element after the last entry, so the count and not
 * the vector's size tells how many there are.
 */
#include "services/modUtil/modUtil.h"

#include "platform/core/error51.h"
#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "platform/core/system.h"
#include "platform/core/windir.h"
#include "platform/core/writecheck.h"
#include "tavo_version.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

namespace tavo {

namespace {

// The size includes the closing NUL, so a value is cut after 254 characters.
constexpr uint32_t kValueBuffer = 255;
constexpr uint32_t kKeyListBuffer = 32767;

// The profile functions see C strings, so a text holding NUL is cut there for the call.
} // namespace

std::string fncUtilGetProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& fileName)
{
    char buffer[kValueBuffer] = {};
    GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer, kValueBuffer,
                             fileName.c_str());
    return std::string(buffer); // up to the first NUL
}

double fncUtilGetProfileDouble(const std::string& section, const std::string& key,
                               double defaultValue, const std::string& fileName)
{
    // The default travels as text and is parsed like a stored value, so a missing key and an
    // unreadable value give the same number.
    const std::string defaultText = formatGeneral(defaultValue);
    const std::string text = fncUtilGetProfileString(section, key, defaultText, fileName);
    if (auto v = parseNumber(text))
        return *v;
    // Not a number: the default, as a missing key would give it.
    return parseNumber(defaultText).value_or(defaultValue);
}

float fncUtilGetProfileSingle(const std::string& section, const std::string& key,
                              float defaultValue, const std::string& fileName)
{
    const std::string defaultText = formatGeneralSingle(defaultValue);
    const std::string text = fncUtilGetProfileString(section, key, defaultText, fileName);
    auto asSingle = [](const std::string& t) -> std::optional<float> {
        auto v = parseNumber(t);
        // A value past the float range, such as 1E39, counts as no number and gives the default;
        // converting it to float would be undefined.
        if (!v || std::fabs(*v) > std::numeric_limits<float>::max())
            return std::nullopt;
        return static_cast<float>(*v);
    };
    if (auto v = asSingle(text))
        return *v;
    return asSingle(defaultText).value_or(defaultValue);
}

std::string fncUtilGetProfileVariant(const std::string& section, const std::string& key,
                                     const std::string& defaultValue, const std::string& fileName)
{
    return fncUtilGetProfileString(section, key, defaultValue, fileName);
}

std::string fncUtilGetProfileVariant(const std::string& section, const std::string& key,
                                     double defaultValue, const std::string& fileName)
{
    return fncUtilGetProfileString(section, key, formatGeneral(defaultValue), fileName);
}

int16_t fncUtilGetProfileKeys(const std::string& section, std::vector<std::string>& keys,
                              const std::string& fileName)
{
    std::string buffer(kKeyListBuffer, '\0');
    // A null key asks for the names of all keys in the section, each ended by a NUL and the list
    // by one more. "a\0b\0\0" gives keys {"a", "b", ""} and returns 2. With no keys, `keys` stays
    // as the caller passed it.
    GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(), kKeyListBuffer,
                             fileName.c_str());
    int16_t n = 0;
    size_t pos = 0;
    while (pos < buffer.size() && buffer[pos] != '\0' && n < std::numeric_limits<int16_t>::max()) {
        const size_t end = buffer.find('\0', pos);
        ++n;
        keys.resize(static_cast<size_t>(n) + 1);
        keys[static_cast<size_t>(n) - 1] = buffer.substr(pos, end - pos);
        keys[static_cast<size_t>(n)].clear();
        pos = end + 1;
    }
    return n;
}

int32_t fncUtilWriteProfileString(const std::string& section, const std::string& key,
                                  const std::string& value, const std::string& fileName)
{
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), fileName.c_str());
}

int32_t fncUtilWriteWinIni(const std::string& section, const std::string& key, const std::string& value)
{
    return WriteProfileStringA(section.c_str(), key.c_str(), value.c_str());
}

std::string fncUtilWriteFailure(const std::string& fileName)
{
    // Resolved first, so that the tests and the message name the file really used and not the bare
    // name.
    const std::string path = resolveProfilePath(fileName);
    const std::string problem = profileReadProblem(path.c_str());
    // The reasons are tried from the file's reading, through its writing as a profile, to writing
    // the file at all, and the first one found is told. The general text is left for when none
    // applies any more.
    std::string reason = problem.empty() ? profileWriteProblem(path.c_str()) : problem;
    if (reason.empty())
        reason = fileWriteProblem(path);
    if (reason.empty())
        reason = "the file could not be replaced";
    return "cannot write \"" + path + "\": " + reason;
}

bool fncUtilSideWrite(bool written, const std::string& what, const std::string& fileName)
{
    if (written)
        return true;
    // Each failure is told once: a settings folder that cannot be written fails every write.
    static std::set<std::string> told;
    // The whole line is the key in `told`, so the same item failing for another reason is printed
    // again.
    const std::string line = std::string(TAVO_APP_TITLE) + ": " + what + " not saved: " +
                             fncUtilWriteFailure(fileName) + ".";
    if (told.insert(line).second)
        std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}

std::string fncUtilGetSystemIniString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue)
{
    return fncUtilGetProfileString(section, key, defaultValue, "system.ini");
}

std::string fncUtilGetRegString(uint32_t root, const std::string& subKey, const std::string& valueName)
{
    std::string v = registryValue(root, subKey.c_str(), valueName.c_str());
    // Cut at the first NUL and then to 254 bytes, the same limits a profile value has.
    v.resize(std::strlen(v.c_str()));
    if (v.size() > kValueBuffer - 1)
        v.resize(kValueBuffer - 1);
    return v;
}

std::string fncUtilGetWindowsVersion()
{
    const VersionInfo v = osVersion();
    // The minor number counts in hundredths: 6 and 1 give 6.01, 6 and 10 give 6.10.
    double version = v.major + v.minor / 100.0;
    // Any host we run on counts as "Windows 95 or later".
    if (version < 4)
        version = 4;
    return formatFixed(version);
}

std::string fncUtilGetWindowsDirectory() { return windowsDirectory(); }

int16_t fncUtilGetCommandArgs(int16_t& count, std::vector<std::string>& args)
{
    // The runtime saw one command-line text; rebuild it, quoting what the shell had split off.
    std::string text;
    for (const std::string& a : commandArgs()) {
        if (!text.empty())
            text += ' ';
        // An argument with a space, or an empty one, gets quotes so that the split below keeps it
        // whole. The arguments a, b c and an empty one become a "b c" "". The quotes remain in the
        // pieces returned.
        if (a.empty() || a.find(' ') != std::string::npos)
            text += '"' + a + '"';
        else
            text += a;
    }
    count = 0;
    fncUtilSplitArgs(text, " ", count, args);
    return count;
}

// Cuts at any delimiter outside quotes and drops empty pieces. With delimiters comma and space,
// a,,"b,c" d gives a, "b,c" (quotes kept) and d. Pieces are stored from position `count` on, so
// the caller sets it to 0 for a new list. After an unclosed quote the rest is one piece.
void fncUtilSplitArgs(std::string text, std::string delimiters, int16_t& count,
                      std::vector<std::string>& list)
{
    // Iterative form of the piece-by-piece recursion: each rest is scanned from outside quotes.
    auto add = [&](std::string piece) {
        // At 32767 further pieces are dropped, since one more would overflow the 16-bit count.
        if (piece.empty() || count == std::numeric_limits<int16_t>::max())
            return;
        ++count;
        list.resize(static_cast<size_t>(count) + 1);
        list[static_cast<size_t>(count) - 1] = std::move(piece);
        list[static_cast<size_t>(count)].clear();
    };
    size_t pos = 0;
    for (;;) {
        bool quoted = false;
        size_t split = std::string::npos;
        for (size_t i = pos; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && delimiters.find(c) != std::string::npos) {
                split = i;
                break;
            }
        }
        if (split == std::string::npos) {
            add(text.substr(pos));
            return;
        }
        add(text.substr(pos, split - pos));
        pos = split + 1;
        if (text[split] == ' ') {
            while (pos < text.size() && text[pos] == ' ')
                ++pos;
        }
    }
}

std::string fncUtilAddPath(const std::string& folder, const std::string& fileName)
{
    // A folder that ends in "/" gets no second one; an empty folder gives "/name", a path from the
    // root.
    if (!folder.empty() && folder.back() == '/')
        return folder + fileName;
    return folder + "/" + fileName;
}

std::string fncUtilTrimLeadingSpaces(std::string& text)
{
    // Text of nothing but spaces becomes empty. The caller's string is changed and a copy of it
    // returned.
    const size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    return text;
}

std::string fncUtilTrimLeadingSpaces(std::string&& text)
{
    std::string t = std::move(text);
    // `t` has a name, so this picks the overload above and does not call itself.
    return fncUtilTrimLeadingSpaces(t);
}

std::string fncUtilCompactPath(const std::string& path, int16_t& width)
{
    // The 40 is written back to the caller's variable. The overload for temporaries below works on
    // a copy of its own.
    if (width == 0)
        width = 40;
    if (path.size() <= static_cast<size_t>(std::max<int16_t>(width, 0)))
        return path;
    const size_t first = path.find('/');
    const std::string head = first == std::string::npos ? std::string() : path.substr(0, first + 1);
    std::string tail = path;
    bool found = false;
    // Drops leading folders until the rest fits in width - 3, leaving room for the dots. For width
    // 15, "/data/work/docs/plan.txt" becomes "/.../plan.txt". The head is not counted and the last
    // name is kept whole, so the result can be longer than `width`.
    for (size_t i = path.find('/', 1); i != std::string::npos; i = path.find('/', i + 1)) {
        tail = path.substr(i);
        found = true;
        if (static_cast<long>(tail.size()) <= static_cast<long>(width) - 3)
            break;
    }
    if (!found)
        tail = path;
    return head + "..." + tail;
}

std::string fncUtilCompactPath(const std::string& path, int16_t&& width)
{
    int16_t w = width;
    return fncUtilCompactPath(path, w);
}

// Halves go up: 2.5 gives 3 and -2.5 gives -2.
double fncUtilRound(double x) { return std::floor(x + 0.5); }

// ---- Variant ---------------------------------------------------------------------------------

Variant::Variant(int v)
{
    // The size of the number picks the kind: 32767 is an Integer, 32768 a Long. As equality
    // compares kinds too, this decides what the value equals.
    if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max()) {
        kind = Kind::Integer;
        i16 = static_cast<int16_t>(v);
    } else {
        kind = Kind::Long;
        i32 = v;
    }
}

Variant::Variant(int32_t v, bool asLong)
{
    if (asLong) {
        kind = Kind::Long;
        i32 = v;
    } else {
        *this = Variant(static_cast<int>(v));
    }
}

Variant Variant::Currency(int64_t tenThousandths)
{
    Variant v;
    v.kind = Kind::Currency;
    // The amount is counted in ten-thousandths, so 12.5 is passed as 125000.
    v.cur = tenThousandths;
    return v;
}

Variant Variant::Null()
{
    Variant v;
    v.kind = Kind::Null;
    return v;
}

bool Variant::isNumber() const
{
    switch (kind) {
    case Kind::Integer:
    case Kind::Long:
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency: return true;
    default: return false;
    }
}

double Variant::toDouble() const
{
    // Strings and Booleans raise the error too, even a string that reads as a number; isNumber
    // tells beforehand.
    switch (kind) {
    case Kind::Integer: return i16;
    case Kind::Long: return i32;
    case Kind::Single: return sng;
    case Kind::Double: return dbl;
    case Kind::Currency: return static_cast<double>(cur) / 10000.0;
    default: raiseError51("not a numeric value");
    }
}

bool Variant::operator==(const Variant& o) const
{
    // Kinds must match before values are compared: an Integer 5 and a Long 5 are not equal, while
    // two Nulls are.
    if (kind != o.kind)
        return false;
    switch (kind) {
    case Kind::Empty:
    case Kind::Null: return true;
    case Kind::Integer: return i16 == o.i16;
    case Kind::Long: return i32 == o.i32;
    case Kind::Single: return sng == o.sng;
    case Kind::Double: return dbl == o.dbl;
    case Kind::Currency: return cur == o.cur;
    case Kind::String: return str == o.str;
    case Kind::Boolean: return boolean == o.boolean;
    }
    return false;
}

namespace {

// Exact enough for every pair of accepted kinds: long double holds int32, float, double and the
// currency range's integer part.
long double numeric(const Variant& v)
{
    if (v.kind == Variant::Kind::Currency)
        return static_cast<long double>(v.cur) / 10000.0L;
    return v.toDouble();
}

void requireNumbers(const Variant& a, const Variant& b, const char* who)
{
    if (!a.isNumber() || !b.isNumber())
        raiseError51(std::string(who) + ": operand is not a number");
}

} // namespace

Variant fncUtilMax(const Variant& a, const Variant& b)
{
    requireNumbers(a, b, "fncUtilMax");
    // On a tie the first operand is returned with its own kind: Integer 5 against Double 5.0 gives
    // the Integer. fncUtilMin does the same.
    return numeric(a) >= numeric(b) ? a : b;
}

Variant fncUtilMin(const Variant& a, const Variant& b)
{
    requireNumbers(a, b, "fncUtilMin");
    return numeric(a) <= numeric(b) ? a : b;
}

} // namespace tavo
