// The stress-strain files of the used objects, checked before a job opens or writes anything.
#include "engine/modMain/model.h"
#include "engine/modMain/validate.h"
#include "engine/modSS/modSS.h"

#include <algorithm>
#include <set>

namespace {

// `usable`: the names already found usable; thousands of fibres commonly share one curve.
template <class R>
std::string fileProblem(const char* kind, const std::string& projectFolder, std::set<std::string>& usable) {
    const std::vector<R>& model = modelTable<R>();
    const int count = std::min<int>(modelCount<R>(), static_cast<int>(model.size()));
    for (int i = 0; i < count; ++i) {
        const R& r = model[static_cast<size_t>(i)];
        if (r.Use != 1 || r.Type != "File" || usable.count(r.File)) continue;
        const SSFileCheck check = fncSSCheckFile(r.File, projectFolder);
        if (check.ok()) {
            usable.insert(r.File);
            continue;
        }
        std::string where = "\"" + r.File + "\"";
        if (check.path != r.File) where += " (" + check.path + ")";
        return std::string(kind) + " " + std::to_string(i + 1) + ", File: " + where +
               " can't be used: " + check.reason + ".";
    }
    return {};
}

} // namespace

std::string fncMainCheckFiles(const std::string& projectFolder) {
    std::set<std::string> usable;
    std::string problem = fileProblem<Solid>("Solid", projectFolder, usable);
    if (problem.empty()) problem = fileProblem<Bar>("Bar", projectFolder, usable);
    if (problem.empty()) problem = fileProblem<Tendon>("Tendon", projectFolder, usable);
    return problem;
}
