// Feeds arbitrary bytes to the profile parser as a file, then reads and rewrites it.
#include "platform/core/profile.h"
#include "tests/fuzz/support/fuzz_scratch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::scratchFile("f.ini");
    fuzz::writeFile(path, data, size);
    tavo::profileCacheClear();
    // Section and key names taken from the input's first bytes, so lookups hit real names.
    std::string section, key;
    size_t i = 0;
    for (; i < size && i < 8 && data[i] != '\n'; ++i)
        section += static_cast<char>(data[i]);
    for (++i; i < size && key.size() < 8 && data[i] != '\n'; ++i)
        key += static_cast<char>(data[i]);

    char buf[255];
    tavo::GetPrivateProfileStringA(section.c_str(), key.c_str(), "d", buf, sizeof buf, path.c_str());
    // Buffers of exactly the size passed, small ones too, so every cut of a list is tried.
    const size_t listSize = size > 0 ? 1 + data[size - 1] % 64 : 512;
    std::vector<char> list(listSize);
    const auto listSize32 = static_cast<uint32_t>(listSize);
    tavo::GetPrivateProfileStringA(section.c_str(), nullptr, "", list.data(), listSize32, path.c_str());
    tavo::GetPrivateProfileStringA(nullptr, nullptr, "", list.data(), listSize32, path.c_str());
    std::vector<char> value(listSize);
    tavo::GetPrivateProfileStringA(section.c_str(), key.c_str(), "default", value.data(), listSize32,
                                   path.c_str());
    tavo::GetPrivateProfileIntA(section.c_str(), key.c_str(), 5, path.c_str());
    tavo::WritePrivateProfileStringA(section.c_str(), key.c_str(), "v", path.c_str());
    {
        tavo::ProfileBatch batch;
        tavo::WritePrivateProfileStringA("New", "k", "x", path.c_str());
        tavo::WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, path.c_str());
        tavo::WritePrivateProfileStringA("New", key.c_str(), nullptr, path.c_str());
    }
    tavo::profileCacheClear();
    tavo::GetPrivateProfileStringA(section.c_str(), key.c_str(), "d", buf, sizeof buf, path.c_str());

    // A value written reads the same at once and after the file is parsed again.
    const std::string written(reinterpret_cast<const char*>(data), std::min<size_t>(size, 300));
    if (tavo::WritePrivateProfileStringA("Check", "value", written.c_str(), path.c_str()) != 0) {
        char now[255], later[255];
        tavo::GetPrivateProfileStringA("Check", "value", "", now, sizeof now, path.c_str());
        tavo::profileCacheClear();
        tavo::GetPrivateProfileStringA("Check", "value", "", later, sizeof later, path.c_str());
        if (std::string(now) != std::string(later))
            std::abort();
    }
    return 0;
}
