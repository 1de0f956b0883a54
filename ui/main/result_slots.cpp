#include "ui/main/result_slots.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"

namespace {
void checkSlot(int slot, int count, const char* what)
{
    if (slot < 0 || slot >= count)
        tavo::raiseError51(std::string(what) + " slot " + std::to_string(slot));
}
} // namespace

tavo::FlexGrid& resultTableGrid(mdiMain*, int slot)
{
    checkSlot(slot, gTablesSlotCount, "table");
    tavo::raiseError51("no table window for slot " + std::to_string(slot));
}

tavo::Chart& resultChart(mdiMain*, int slot)
{
    checkSlot(slot, gChartsSlotCount, "chart");
    tavo::raiseError51("no chart window for slot " + std::to_string(slot));
}

bool resultTableLoaded(int) { return false; }
bool resultChartLoaded(int) { return false; }
tavo::FlexGrid* resultTableByCaption(const std::string&) { return nullptr; }
