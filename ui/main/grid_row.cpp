/*
 * Reads an object grid as plain text and finds a field's place in it by matching header captions
 * against field names.
 */
#include "ui/main/grid_row.h"

#include "platform/core/numtext.h"
#include "ui/grid/frmGrid.h"
#include "ui/grid/grid_columns.h"

#include <algorithm>

int columnOfField(int16_t kind, std::string_view name)
{
    const auto columns = grid::columnsOf(kind);
    for (size_t k = 0; k < columns.size(); ++k) {
        // Blanks are erased from a copy: a header "Sheath Depth" matches "SheathDepth".
        std::string header = columns[k].header;
        std::erase(header, ' ');
        if (header == name)
            return static_cast<int>(k);
    }
    return -1;
}

GridRow currentRow(const frmGrid& w)
{
    const tavo::FlexGrid& g = w.MSFlexGrid1();
    GridRow out;
    out.kind = static_cast<int16_t>(tavo::val(w.Tag()));
    const int r = g.Row();
    out.row = static_cast<int>(tavo::val(g.TextMatrix(r, 0)));
    // Skipping the fixed columns lets columnOfField's result index cells directly.
    for (int c = g.FixedCols(); c < g.Cols(); ++c)
        out.cells.push_back(g.TextMatrix(r, c));
    return out;
}
