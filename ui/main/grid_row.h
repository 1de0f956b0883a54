#pragma once
// A row of the object editor as plain texts, which the material curve and Set Default read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class frmGrid;

struct GridRow {
    int16_t kind = -1;
    int row = 0;                    // the row's "No"
    std::vector<std::string> cells; // by column offset from the first value column
};

// Column offset of the stored field `name` in the object editor of `kind` (0..4): the column
// whose header, without its blanks, is the field's name; -1 when none is.
int columnOfField(int16_t kind, std::string_view name);

// The grid window's kind and its current row.
GridRow currentRow(const frmGrid& grid);
