/*
 * Turns host figures into the text and numbers of an about box. hostVersionLine and hostMemory
 * query the running system and pass what they read to versionLine and readPageFile, which parse it
 * using only their arguments. The other functions format single values, and nothing is kept
 * between calls.
 */
#include "ui/dialogs/about_info.h"

#include "platform/core/system.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <sys/utsname.h>

namespace about {

namespace {

// The decimal number at `pos` (digits only), moving past it and one following ".".
unsigned long takeNumber(const std::string& text, size_t& pos)
{
    unsigned long n = 0;
    bool any = false;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // Stops adding digits once n has nine, so it cannot pass 999999999 or overflow; further
        // digits are still skipped.
        if (n < 100000000UL)
            n = n * 10 + static_cast<unsigned long>(text[pos] - '0');
        ++pos;
        any = true;
    }
    if (any && pos < text.size() && text[pos] == '.')
        ++pos;
    return n;
}

} // namespace

std::string versionLine(const std::string& sysname, const std::string& release)
{
    size_t pos = 0;
    // The three calls share pos and must run in this order. At a non-digit pos stays put, so
    // "6.1-rc2" gives 6, 1 and build 0.
    const unsigned long major = takeNumber(release, pos);
    const unsigned long minor = takeNumber(release, pos);
    const unsigned long build = takeNumber(release, pos);
    return sysname + " Version " + std::to_string(major) + "." + std::to_string(minor) + " (Build " +
           std::to_string(build) + ": " + release + ")";
}

std::string hostVersionLine()
{
    utsname u{};
    if (uname(&u) != 0)
        return versionLine("Unknown", "");
    return versionLine(u.sysname, u.release);
}

void readPageFile(const std::string& meminfo, Memory& m)
{
    std::istringstream in(meminfo);
    std::string name, unit;
    unsigned long long value = 0;
    m.totalPage = m.availPage = 0;
    // Ends at the first line with no number after its name; getline drops the unit so the next
    // read starts on a name.
    while (in >> name >> value) {
        std::getline(in, unit);
        if (name == "SwapTotal:")
            m.totalPage = value * 1024;
        else if (name == "SwapFree:")
            m.availPage = value * 1024;
    }
    if (m.availPage > m.totalPage)
        m.availPage = m.totalPage;
}

Memory hostMemory()
{
    const tavo::MemoryStatus s = tavo::memoryStatus();
    Memory m;
    m.totalPhys = s.totalPhys;
    m.availPhys = s.availPhys;
    m.totalVirtual = s.totalVirtual;
    m.availVirtual = s.availVirtual;
    std::ifstream in("/proc/meminfo");
    std::stringstream text;
    text << in.rdbuf();
    readPageFile(text.str(), m);
    return m;
}

int percent(uint64_t avail, uint64_t total)
{
    if (total == 0)
        return 0;
    if (avail >= total)
        return 100;
    // Dividing before scaling keeps large byte counts from overflowing, and the cast truncates: 2
    // of 3 gives 66.
    return static_cast<int>(static_cast<long double>(avail) / static_cast<long double>(total) * 100);
}

std::string kilobytes(uint64_t bytes)
{
    const std::string digits = std::to_string(bytes / 1024);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 8388608 gets one at i = 1 and
        // i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out + " KB";
}

// The range test on bits keeps the shift within 64 bits; 8 gives "256 Colors".
std::string colorsText(int bits)
{
    std::string name;
    if (bits == 15 || bits == 16)
        name = "High Color";
    else if (bits == 24 || bits == 32)
        name = "True Color";
    else if (bits >= 1 && bits < 63)
        name = std::to_string(1ULL << bits) + " Colors";
    else
        name = "0 Colors";
    return name + " (1plane/" + std::to_string(bits) + "bit)";
}

} // namespace about
