#pragma once
// What the about box shows, as plain functions of the host's figures so tests give fixed ones.
#include <cstdint>
#include <string>

namespace about {

// sysname & " Version " & major.minor & " (Build " & build & ": " & release & ")", the numbers
// read from the front of the release ("6.1.0-18-amd64": 6, 1 and build 0); missing ones are 0.
std::string versionLine(const std::string& sysname, const std::string& release);
// versionLine of this host's uname.
std::string hostVersionLine();

// Memory figures in bytes: physical, virtual (the address space) and the page file (swap).
struct Memory {
    uint64_t totalPhys = 0, availPhys = 0;
    uint64_t totalVirtual = 0, availVirtual = 0;
    uint64_t totalPage = 0, availPage = 0;
};
// The page file from the text of /proc/meminfo (SwapTotal, SwapFree in kB).
void readPageFile(const std::string& meminfo, Memory& m);
// The host's figures now.
Memory hostMemory();

// avail / total in percent, 0 when the total is 0.
int percent(uint64_t avail, uint64_t total);
// Bytes as whole kilobytes grouped by thousands, & " KB": "8,388,608 KB".
std::string kilobytes(uint64_t bytes);

// "High Color", "True Color" or 2^bits & " Colors", then " (1plane/" & bits & "bit)".
std::string colorsText(int bitsPerPixel);

} // namespace about
