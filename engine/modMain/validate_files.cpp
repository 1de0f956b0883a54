// The stress-strain files of the used objects, checked before a job opens or writes anything.
#include "engine/modMain/model.h"
#include "engine/modMain/validate.h"
#include "engine/modSS/modSS.h"

#include <algorithm>

namespace {

template <class R>
std::string fileProblem(const char* kind, const std::string& projectFolder) {
    const std::vector<R>& model = modelTable<R>();
    const int count = std::min<int>(modelCount<R>(), static_cast<int>(model.size()));
    for (int i = 0; i < count; ++i) {
        const R& r = model[static_cast<size_t>(i)];
        if (r.Use != 1 || r.Type != "File") continue;
        const SSFileCheck check = fncSSCheckFile(r.File, projectFolder);
        if (check.ok) continue;
        std::string where = "\"" + r.File + "\"";
        if (check.path != r.File) where += " (" + check.path + ")";
        return std::string(kind) + " " + std::to_string(i + 1) + ", File: " + where +
               " can't be used: " + check.reason + ".";
    }
    return {};
}

} // namespace

std::string fncMainCheckFiles(const std::string& projectFolder) {
    std::string problem = fileProblem<Solid>("Solid", projectFolder);
    if (problem.empty()) problem = fileProblem<Bar>("Bar", projectFolder);
    if (problem.empty()) problem = fileProblem<Tendon>("Tendon", projectFolder);
    return problem;
}
