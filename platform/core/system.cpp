/*
 * Answers Windows-style queries from Linux sources: /proc, uname, sysconf and getrlimit, with an
 * ini file behind the registry values. System figures are read anew on every call and keep a
 * default where the source gives nothing. The state kept between calls is the argument list, which
 * setCommandArgs fills and commandArgs hands out by reference.
 */
#include "platform/core/system.h"
#include "platform/core/path.h"

#include "platform/core/profile.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace tavo {

namespace {

std::vector<std::string>& args()
{
    static std::vector<std::string> a;
    return a;
}

std::string rootName(uint32_t root)
{
    switch (root) {
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    default: return {};
    }
}

std::string lowerAscii(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// A number from /proc/meminfo in kB, or -1.
long long meminfoKb(const std::string& field)
{
    std::ifstream in("/proc/meminfo");
    std::string name;
    long long value = 0;
    std::string unit;
    while (in >> name >> value) {
        // Takes the rest of the line, such as " kB" or nothing, so that the next read starts at a
        // name.
        std::getline(in, unit);
        if (name == field + ":")
            return value;
    }
    return -1;
}

// The colon is part of the match, so a longer field name cannot match. From "VmSize:   5120 kB"
// atoll skips the blanks and stops at the unit, giving 5120; -1 when no line matches.
long long selfStatusKb(const std::string& field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::atoll(line.c_str() + field.size() + 1);
    }
    return -1;
}

} // namespace

std::string registryValue(uint32_t root, const std::string& subkey, const std::string& name)
{
    const std::string rootText = rootName(root);
    if (rootText.empty())
        return {};
    // The user may set values in registry.ini of the Windows directory: section "<root>\<subkey>".
    const std::string section = rootText + "\\" + subkey;
    char buf[256] = {};
    // Passed as the default, so that an absent key can be told from one the user has set.
    const char marker[] = "\x01missing";
    GetPrivateProfileStringA(section.c_str(), name.c_str(), marker, buf, sizeof buf, "registry.ini");
    if (std::strcmp(buf, marker) != 0)
        return buf;
    // Reached only when the ini file has no such value, so the user's setting wins.
    if (root == HKEY_LOCAL_MACHINE &&
        lowerAscii(subkey) == "software\\microsoft\\windows\\currentversion" &&
        lowerAscii(name) == "mediapath")
        return programDirectory() + "/media/";
    return {};
}

VersionInfo osVersion()
{
    VersionInfo v;
    utsname u{};
    if (uname(&u) != 0)
        return v;
    v.platform = u.sysname;
    // "6.8.0-45-generic" gives 6, 8 and 0; "6.1-rc3" stops after 6.1 and build stays 0.
    std::sscanf(u.release, "%d.%d.%d", &v.major, &v.minor, &v.build);
    return v;
}

MemoryStatus memoryStatus()
{
    MemoryStatus m;
    const long long total = meminfoKb("MemTotal");
    long long avail = meminfoKb("MemAvailable");
    if (avail < 0)
        avail = meminfoKb("MemFree");
    if (total > 0) {
        m.totalPhys = static_cast<uint64_t>(total) * 1024u;
        m.availPhys = static_cast<uint64_t>(avail > 0 ? avail : 0) * 1024u;
        // With 16000 kB in total and 4000 available the load is 100 - 25 = 75.
        m.loadPercent = static_cast<int>(100 - (100 * (avail > 0 ? avail : 0)) / total);
    }
    // The user address space: the address-space limit, else 128 TiB of a 64-bit process.
    uint64_t space = uint64_t(1) << 47;
    rlimit rl{};
    if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
        space = rl.rlim_cur;
    m.totalVirtual = space;
    const long long used = selfStatusKb("VmSize");
    const uint64_t usedBytes = used > 0 ? static_cast<uint64_t>(used) * 1024u : 0;
    // Unsigned subtraction would wrap to a huge number if usage exceeded the limit, so that case
    // gives 0.
    m.availVirtual = usedBytes < space ? space - usedBytes : 0;
    return m;
}

ProcessorInfo processorInfo()
{
    ProcessorInfo p;
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    p.count = n > 0 ? static_cast<int>(n) : 1;
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        // Case matters: the lower-case "model" line of x86, a bare number, is passed over.
        if (line.rfind("model name", 0) == 0 || line.rfind("Model", 0) == 0) {
            const size_t colon = line.find(':');
            if (colon != std::string::npos) {
                size_t b = colon + 1;
                while (b < line.size() && line[b] == ' ')
                    ++b;
                p.name = line.substr(b);
                break;
            }
        }
    }
    utsname u{};
    if (uname(&u) == 0) {
        // "arm64" must be compared before the "arm" prefix, which would also take it and answer 5
        // instead of 12.
        const std::string m = u.machine;
        // Windows' PROCESSOR_ARCHITECTURE codes.
        if (m == "x86_64")
            p.architecture = 9;
        else if (m == "aarch64" || m == "arm64")
            p.architecture = 12;
        else if (m.rfind("arm", 0) == 0)
            p.architecture = 5;
        else
            p.architecture = 0;
        if (p.name.empty())
            p.name = m;
    }
    return p;
}

std::string programDirectory()
{
    char buf[PATH_MAX];
    // readlink adds no terminating zero; the string below takes its length from n.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    return folderOf(std::string(buf, static_cast<size_t>(n)));
}

void setCommandArgs(int argc, char** argv)
{
    args().clear();
    // A null pointer becomes an empty string, so later arguments keep their positions.
    for (int i = 1; i < argc; ++i)
        args().push_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& commandArgs() { return args(); }

long long steadyClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace tavo
