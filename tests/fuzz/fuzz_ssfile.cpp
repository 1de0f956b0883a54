// Stress-strain files: any bytes are read as points or refused with a message, at most 32767
// pairs, and every strain then gives a stress without harm; the job's check passes only curves
// whose strains ascend.
#include "engine/modMain/records.h"
#include "engine/modSS/modSS.h"
#include "tests/fuzz/support/fuzz_scratch.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::installQuietHost();
    const std::string path = fuzz::scratchFile("c.ss");
    fuzz::writeFile(path, data, size);
    gSSSolidFile = SSFileCache{};
    gSSBarFile = SSFileCache{};

    double strains[] = {-1, -0.001, 0, 0.0005, 0.001, 0.002, 0.01, 1e300, 0};
    if (size >= sizeof(double))
        std::memcpy(&strains[8], data, sizeof(double));
    for (const double e : strains)
        fncSSSolidFile(e, path);
    // Walking down after walking up, as consecutive loading steps do.
    for (int i = 8; i >= 0; --i)
        fncSSBarFile(strains[i], path);
    if (gSSSolidFile.Count < 0 || gSSSolidFile.Count > 32767 ||
        gSSSolidFile.Strain.size() != static_cast<size_t>(gSSSolidFile.Count))
        std::abort();
    // The job's check: a refusal always says why, and a file it passes has ascending strains.
    const SSFileCheck check = fncSSCheckFile(path, "");
    if (check.ok() != check.reason.empty())
        std::abort();
    if (check.ok()) {
        const SSFileCache& c = gSSSolidFile;
        for (size_t i = 1; i < c.Strain.size(); ++i)
            if (c.Strain[i] < c.Strain[i - 1])
                std::abort();
    }
    return 0;
}
