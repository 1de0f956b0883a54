#include "ui/main/set_default.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/profile.h"
#include "services/modUtil/modUtil.h"
#include "ui/main/grid_columns.h"
#include "ui/main/mdiMain.h"

#include <utility>

namespace {

bool isCheckMark(const char* field)
{
    return std::string_view(field) == "Use" || std::string_view(field) == "Output";
}

template <class R>
std::string defaultsOf(int16_t kind, const std::vector<std::string>& cells, int row)
{
    const char* word = kind == ObjectType::AxialForce ? "Axial Force" : kindSection(kind);
    auto bad = [&](const char* field, const std::string& text, const char* what) {
        return std::string(word) + " " + std::to_string(row) + ", " + field + ": \"" + text + "\" " + what;
    };
    const auto fields = fieldsOf<R>();
    std::vector<std::pair<const char*, std::string>> keys;
    R record{};
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field<R>& f = fields[i];
        const size_t column = static_cast<size_t>(gridColumnOfField(kind, i));
        const std::string text = column < cells.size() ? cells[column] : std::string();
        std::string value = text;
        if (isCheckMark(f.name)) {
            if (text != "+" && !text.empty())
                return bad(f.name, text, "is not a check mark.");
            value = text == "+" ? "1" : "0";
        } else if (text.empty()) {
            value = f.defaultText;
        }
        if (!f.setText(record, value))
            return bad(f.name, text, f.type == FieldType::Int16 ? "is not a whole number from -32768 to 32767."
                                                                : "is not a number.");
        keys.emplace_back(f.name, value);
    }
    if (std::string problem = mdiMain::fncCheckJobObject(record, row); !problem.empty())
        return problem;

    const std::string ini = fncMainSettingsFile();
    tavo::ProfileBatch batch;
    for (const auto& [key, value] : keys)
        tavo::fncUtilWriteProfileString(kindSection(kind), key, value, ini);
    if (!batch.flush())
        return "Can't write the defaults to \"" + (tavo::fncUtilGetWindowsDirectory() + "/" + ini) + "\".";
    return {};
}

} // namespace

std::string fncDefaultsFromRow(int16_t kind, const std::vector<std::string>& cells, int row)
{
    switch (kind) {
    case ObjectType::Beam: return defaultsOf<Beam>(kind, cells, row);
    case ObjectType::Solid: return defaultsOf<Solid>(kind, cells, row);
    case ObjectType::Bar: return defaultsOf<Bar>(kind, cells, row);
    case ObjectType::Tendon: return defaultsOf<Tendon>(kind, cells, row);
    case ObjectType::AxialForce: return defaultsOf<AxialForce>(kind, cells, row);
    }
    tavo::raiseError51("object kind " + std::to_string(kind));
}
