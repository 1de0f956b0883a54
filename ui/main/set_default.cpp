/*
 * Turns the texts of one grid row into the stored defaults of its object kind. fncDefaultsFromRow
 * picks the record type, and defaultsOf walks that type's fields, checking each cell, filling a
 * scratch record and collecting key and text pairs. Writing starts only after each cell and then
 * the whole record have passed, so a refused row never reaches the settings file.
 */
#include "ui/main/set_default.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "services/modUtil/modUtil.h"
#include "ui/grid/grid_columns.h"
#include "ui/grid/grid_rows.h"
#include "ui/main/grid_row.h"
#include "ui/main/mdiMain.h"

#include <utility>

namespace {

template <class R>
std::string defaultsOf(int16_t kind, const std::vector<std::string>& cells, int row)
{
    const auto columns = grid::columnsOf(kind);
    std::vector<std::pair<const char*, std::string>> keys;
    // Serves only the whole-object check below; what gets saved are the texts in keys.
    R record{};
    for (const Field<R>& f : fieldsOf<R>()) {
        const int k = columnOfField(kind, f.name);
        // A row with fewer cells than columns counts as having empty cells at its end.
        const std::string text = k >= 0 && static_cast<size_t>(k) < cells.size() ? cells[static_cast<size_t>(k)] : "";
        // The store's conversion decides what the cell may hold.
        if (const std::string fault = grid::cellFault(kind, k, text); !fault.empty())
            return std::string(grid::kindName(kind)) + " " + std::to_string(row) + ", " +
                   columns[static_cast<size_t>(k)].header + ": " + fault + ".";
        std::string value = text;
        // A check cell is settled first, so an empty one is stored as "0" and does not fall back
        // to the field's default text.
        if (columns[static_cast<size_t>(k)].value == grid::Value::Check)
            value = text == "+" ? "1" : "0";
        else if (text.empty())
            value = f.defaultText;
        if (!f.setText(record, value) && f.int16Member) {
            // The rounded number goes into the record alone; the key keeps the text as typed.
            int16_t n = 0; // a count typed with decimals, as the store rounds it
            grid::toInt16(tavo::val(value), n);
            record.*f.int16Member = n;
        }
        keys.emplace_back(f.name, value);
    }
    if (std::string problem = mdiMain::fncCheckJobObject(record, row); !problem.empty())
        return problem;

    const std::string ini = fncMainSettingsFile();
    tavo::ProfileBatch batch;
    bool written = true;
    // The write stands before "&& written", so the remaining keys are still handed over after one
    // has failed.
    for (const auto& [key, value] : keys)
        written = tavo::fncUtilWriteProfileString(kindSection(kind), key, value, ini) != 0 && written;
    // flush is called first and so runs whatever the single writes returned.
    if (!batch.flush() || !written)
        return "The defaults were not saved: " + tavo::fncUtilWriteFailure(ini) + ".";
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
