// Whole project files: any bytes are read into a temporary model or refused; a model that is
// read is validated and, when it passes, written and read back with the same counts. Nothing
// may crash, hang or read without end.
#include "engine/modMain/model.h"
#include "engine/modMain/validate.h"
#include "platform/core/profile.h"
#include "tests/fuzz/support/fuzz_scratch.h"
#include "ui/main/project_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

template <class R>
int16_t countOf(ProjectTables& t)
{
    return t.of<R>().count;
}

bool sameCounts(ProjectTables& a, ProjectTables& b)
{
    return countOf<Beam>(a) == countOf<Beam>(b) && countOf<Solid>(a) == countOf<Solid>(b) &&
           countOf<Bar>(a) == countOf<Bar>(b) && countOf<Tendon>(a) == countOf<Tendon>(b) &&
           countOf<AxialForce>(a) == countOf<AxialForce>(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::installQuietHost();
    const std::string path = fuzz::scratchFile("p.inp");
    fuzz::writeFile(path, data, size);
    tavo::profileCacheClear();

    ProjectTables tables;
    std::string failure;
    if (!readProjectTables(path, tables, failure)) {
        if (failure.empty())
            std::abort(); // every refusal says why
        return 0;
    }
    ProjectTables kept = tables;
    installProjectTables(std::move(tables));
    std::string problem = fncMainCheckModel();
    for (int i = 0; problem.empty() && i < gBeamCount; ++i)
        if (gBeams[static_cast<size_t>(i)].Use == 1)
            problem = fncMainCheckBeam(gBeams[static_cast<size_t>(i)], i + 1);
    if (!problem.empty())
        return 0;

    // What was read writes and reads back as the same project.
    const std::string copy = fuzz::scratchFile("q.inp");
    std::remove(copy.c_str());
    tavo::profileCacheClear();
    std::string reason;
    if (!writeProjectTables(copy, reason))
        std::abort();
    ProjectTables again;
    if (!readProjectTables(copy, again, failure) || !sameCounts(kept, again))
        std::abort();
    return 0;
}
