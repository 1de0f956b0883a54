#pragma once
// Model records of one kind as grid rows and back. The store builds the whole new table first,
// so a cell it cannot convert leaves the model as it was.
#include "platform/controls/flexgrid.h"

#include <optional>
#include <string>

namespace grid {

// Why a cell's text does not convert to the column's field, as `"abc" is not a number`, or "".
// An empty number or integer cell converts (to the field's default); the store refuses it only
// where the row opens an editor on it.
std::string cellFault(int kind, int offset, const std::string& text);
// True when the cell opens an in-cell editor: its column has one and the row meets its condition
// (an output row for "Watch Strain", a post-tensioned tendon for the sheath columns).
bool opensEditor(const tavo::FlexGrid& g, int kind, int row, int col);
// `Solid 6, Width: "abc" is not a number.`: the kind, the row's "No", the header, the fault.
std::string faultMessage(int kind, const tavo::FlexGrid& g, int row, int col, const std::string& fault);

// Appends one filled row per model record of the kind at the end of the grid.
void fncShowObjects(tavo::FlexGrid& g, int kind);

struct StoreFault {
    int row = 0;
    int col = 0;
    std::string message;
};
// Rebuilds the kind's model table from the non-empty rows, or changes nothing and returns the
// first cell that cannot be stored. In a row that holds anything, an empty number or count the
// user could have typed is such a cell: storing it would save a value nobody saw.
std::optional<StoreFault> fncStoreObjects(const tavo::FlexGrid& g, int kind);
// The same check without storing.
std::optional<StoreFault> checkStore(const tavo::FlexGrid& g, int kind);

} // namespace grid
