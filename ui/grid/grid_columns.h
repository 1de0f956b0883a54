#pragma once
// The object grid's columns per object kind: header, record field, how a cell converts to the
// field, which in-cell editor opens on it and what a typed character does there.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace grid {

enum class Value : uint8_t {
    Check,       // 16-bit 1/0 shown as "+" / ""
    Integer,     // 16-bit whole number
    Number,      // double in the general number form
    Text,        // as stored
    WatchStrain, // text that must read as a number when not empty
};

enum class Editor : uint8_t { None, Check, Text, Count, List, Combo, File };
enum class Condition : uint8_t { Always, OutputChecked, PostTensioned };
enum class List : uint8_t { None, SolidLaws, BarLaws, Prestressing, BarSizes, TendonSizes };
// Where a character typed on the grid goes.
enum class Route : uint8_t { Dropped, Text, Combo, File };

struct Column {
    const char* header;
    Value value;
    Editor editor;
    const char* filter = nullptr; // key filter kind of a text editor
    Condition condition = Condition::Always;
    List list = List::None;
    Route route = Route::Dropped;
    int16_t min = 0, max = 0, increment = 0; // count editors
};

// Columns after "No" of kind 0..4; another kind raises error 51.
std::span<const Column> columnsOf(int kind);
// Offset of the column headed `header` in the kind, or -1.
int columnOffset(int kind, std::string_view header);
// "Beam", "Solid", "Bar", "Tendon", "Axial Force".
const char* kindName(int kind);
// "Object - Beam", "Object - Solid (Compression +)", ...
const char* kindCaption(int kind);
// The items of a list, in order.
std::span<const char* const> listItems(List list);

// Nominal area of a bar (kind 2) or tendon (kind 3) size, found by its list text or its stored
// name; false when neither matches.
bool sizeArea(int kind, std::string_view size, double& area);

// Half to even, within -32768..32767.
bool toInt16(double v, int16_t& out);

} // namespace grid
