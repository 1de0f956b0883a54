#pragma once
// Host answers to the Windows system queries, and the emulated registry.
#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;

// Emulated registry values ("" when missing). "MediaPath" under
// "SOFTWARE\Microsoft\Windows\CurrentVersion" answers the installed media folder.
std::string registryValue(uint32_t root, const std::string& subkey, const std::string& name);

struct VersionInfo { int major = 0; int minor = 0; int build = 0; std::string platform; };
VersionInfo osVersion(); // the host kernel stands in for the Windows version

struct MemoryStatus { uint64_t totalPhys = 0, availPhys = 0, totalVirtual = 0, availVirtual = 0; int loadPercent = 0; };
MemoryStatus memoryStatus();

struct ProcessorInfo { std::string name; int count = 1; int architecture = 0; };
ProcessorInfo processorInfo();

// Folder of the running program, with no trailing separator.
std::string programDirectory();
// Nanoseconds of a monotonic clock with an arbitrary origin: for intervals only.
long long steadyClockNs();
// The command-line arguments after the program's own path, as the program received them.
void setCommandArgs(int argc, char** argv);
const std::vector<std::string>& commandArgs();

} // namespace tavo
