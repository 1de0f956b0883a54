/*
 * Lays out the columns of each object kind as constant tables and answers lookups on them: a
 * kind's columns and names, the items of a list, the nominal area of a size. A column's place in
 * its table is its offset in the grid after the fixed columns, and its header without blanks names
 * the record field, so both order and spelling bind the code that converts rows. Small builder
 * functions give each sort of column its editor, key filter, condition and route. The tables do
 * not change once set up, so the spans handed out stay valid. A kind outside 0 to 4 raises error
 * 51.
 */
#include "ui/grid/grid_columns.h"

#include "platform/core/error51.h"

#include <array>
#include <cmath>

namespace grid {

namespace {

using V = Value;
using E = Editor;

constexpr Column chk(const char* h) { return {h, V::Check, E::Check}; }
constexpr Column num(const char* h, const char* filter, Condition c = Condition::Always,
                     Route r = Route::Text)
{
    return {h, V::Number, E::Text, filter, c, List::None, r};
}
// With no editor, opensEditor is false for such a cell, so an empty one is stored as the field's
// default instead of being reported as a fault.
constexpr Column computed(const char* h) { return {h, V::Number, E::None}; }
// The limits are the last three members of Column, so the members before them have to be written
// out in order, even where they equal their defaults.
constexpr Column count(const char* h, int16_t min, int16_t max, int16_t inc)
{
    return {h, V::Integer, E::Count, "Integer", Condition::Always, List::None, Route::Text, min, max, inc};
}
constexpr Column list(const char* h, List l) { return {h, V::Text, E::List, nullptr, Condition::Always, l}; }
constexpr Column file() { return {"File", V::Text, E::File, nullptr, Condition::Always, List::None, Route::File}; }
// Opens only on rows whose Output cell is "+", so a table that uses this column must also have one
// headed exactly "Output".
constexpr Column watch()
{
    return {"Watch Strain", V::WatchStrain, E::Text, "-Double", Condition::OutputChecked, List::None, Route::Text};
}
constexpr Column size(List l)
{
    return {"Diameter", V::Text, E::Combo, nullptr, Condition::Always, l, Route::Combo};
}
// Opens only where the row's Prestressing cell reads "Post-tensioning", so the table needs that
// column too. The route is Dropped here, while num gives Text unless told otherwise.
constexpr Column sheath(const char* h, const char* filter)
{
    return num(h, filter, Condition::PostTensioned, Route::Dropped);
}

// The header "Half Span Fiber Number" is matched to a record field named HalfSpanFiberNumber. A
// header that matches no field raises error 51 when the kind's fields are looked up.
constexpr std::array kBeam{
    chk("Use"),
    num("Span", "Double"),
    num("Flexural Span", "Double"),
    computed("Shear Span"),
    count("Half Span Fiber Number", 50, 1000, 50),
    computed("Half Span Fiber Length"),
};

constexpr std::array kSolid{
    chk("Use"),
    chk("Output"),
    list("Type", List::SolidLaws),
    file(),
    count("Number", 1, 200, 1),
    num("Width", "Double"),
    num("Height", "Double"),
    num("Area", "Double"),
    num("Depth", "-Double"),
    num("Initial Strain", "-Double"),
    watch(),
    num("Elastic Modulus", "Double"),
    num("Flexural Stress", "-Double"),
    num("Flexural Strain", "-Double"),
    num("Ultimate Stress", "Double"),
    num("Ultimate Strain", "Double"),
    num("Volumetric Ratio", "Double"),
};

constexpr std::array kBar{
    chk("Use"),
    chk("Output"),
    list("Type", List::BarLaws),
    file(),
    count("Number", 1, 200, 1),
    size(List::BarSizes),
    num("Area", "Double"),
    num("Depth", "-Double"),
    num("Initial Strain", "-Double"),
    watch(),
    num("Elastic Modulus", "Double"),
    num("Yield Stress", "Double"),
    num("Yield Strain", "Double"),
    num("Ultimate Stress", "Double"),
    num("Ultimate Strain", "Double"),
};

constexpr std::array kTendon{
    chk("Use"),
    chk("Output"),
    list("Type", List::BarLaws),
    file(),
    count("Number", 1, 200, 1),
    size(List::TendonSizes),
    num("Area", "Double"),
    num("Depth", "-Double"),
    list("Prestressing", List::Prestressing),
    sheath("Sheath Diameter", "Double"),
    sheath("Sheath Area", "Double"),
    sheath("Sheath Depth", "-Double"),
    num("Introduction Strain", "-Double"),
    watch(),
    num("Elastic Modulus", "Double"),
    num("Yield Stress", "Double"),
    num("Yield Strain", "Double"),
    num("Ultimate Stress", "Double"),
    num("Ultimate Strain", "Double"),
};

constexpr std::array kAxialForce{
    chk("Use"),
    count("Number", 1, 200, 1),
    num("Depth", "-Double"),
    num("Force", "-Double"),
};

// The array lengths are written out: with fewer items than the length the tail would be null
// pointers, so change both together.
constexpr std::array<const char*, 6> kSolidLaws = {
    "File", "Elastic", "JSCE (Design)", "e Function (Plane)", "Muguruma (Plane)", "Restoration (Confined)"};
constexpr std::array<const char*, 5> kBarLaws = {"File", "Elastic", "JSCE (Design)", "Steel Bar", "FRP Bar"};
// opensEditor compares the cell with "Post-tensioning" letter for letter; a change of spelling
// here alone would keep the sheath columns closed.
constexpr std::array<const char*, 2> kPrestressing = {"Pre-tensioning", "Post-tensioning"};

struct Size {
    const char* item;
    const char* stored;
    double area;
};

constexpr std::array<Size, 13> kBarSizes{{
    {"D6 - JIS G 3112", "JIS G 3112 D6", 31.67},
    {"D10 - JIS G 3112", "JIS G 3112 D10", 71.33},
    {"D13 - JIS G 3112", "JIS G 3112 D13", 126.7},
    {"D16 - JIS G 3112", "JIS G 3112 D16", 198.6},
    {"D19 - JIS G 3112", "JIS G 3112 D19", 286.5},
    {"D22 - JIS G 3112", "JIS G 3112 D22", 387.1},
    {"D25 - JIS G 3112", "JIS G 3112 D25", 506.7},
    {"D29 - JIS G 3112", "JIS G 3112 D29", 642.4},
    {"D32 - JIS G 3112", "JIS G 3112 D32", 794.2},
    {"D35 - JIS G 3112", "JIS G 3112 D35", 956.6},
    {"D38 - JIS G 3112", "JIS G 3112 D38", 1140},
    {"D41 - JIS G 3112", "JIS G 3112 D41", 1340},
    {"D51 - JIS G 3112", "JIS G 3112 D51", 2027},
}};

constexpr std::array<Size, 13> kTendonSizes{{
    {"9.2 - JIS G 3109", "JIS G 3109 9.2", 66.48},
    {"11 - JIS G 3109", "JIS G 3109 11", 95.03},
    {"13 - JIS G 3109", "JIS G 3109 13", 132.7},
    {"(15) - JIS G 3109", "JIS G 3109 (15)", 176.7},
    {"17 - JIS G 3109", "JIS G 3109 17", 227},
    {"(19) - JIS G 3109", "JIS G 3109 (19)", 283.5},
    {"(21) - JIS G 3109", "JIS G 3109 (21)", 346.4},
    {"23 - JIS G 3109", "JIS G 3109 23", 415.5},
    {"26 - JIS G 3109", "JIS G 3109 26", 530.9},
    {"(29) - JIS G 3109", "JIS G 3109 (29)", 660.5},
    {"32 - JIS G 3109", "JIS G 3109 32", 804.2},
    {"36 - JIS G 3109", "JIS G 3109 36", 1018},
    {"40 - JIS G 3109", "JIS G 3109 40", 1257},
}};

// Copies the item pointers next to each other, because listItems returns a span of adjacent
// pointers and inside Size they are separated by the other members.
template <std::size_t N> std::array<const char*, N> itemsOf(const std::array<Size, N>& sizes)
{
    std::array<const char*, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = sizes[i].item;
    return out;
}

const std::array<const char*, 13> kBarSizeItems = itemsOf(kBarSizes);
const std::array<const char*, 13> kTendonSizeItems = itemsOf(kTendonSizes);

// Has to run before a kind is used as an array index, as nothing else bounds it there.
void checkKind(int kind)
{
    if (kind < 0 || kind > 4) tavo::raiseError51("object kind " + std::to_string(kind));
}

} // namespace

std::span<const Column> columnsOf(int kind)
{
    switch (kind) {
    case 0: return kBeam;
    case 1: return kSolid;
    case 2: return kBar;
    case 3: return kTendon;
    case 4: return kAxialForce;
    }
    // No return follows, so this relies on raiseError51 not coming back.
    tavo::raiseError51("object kind " + std::to_string(kind));
}

// The match is exact, blanks and case included: "Yield Stress" is at offset 11 for a bar (kind 2)
// and gives -1 for a solid (kind 1).
int columnOffset(int kind, std::string_view header)
{
    const auto cols = columnsOf(kind);
    for (std::size_t k = 0; k < cols.size(); ++k)
        if (header == cols[k].header) return static_cast<int>(k);
    return -1;
}

const char* kindName(int kind)
{
    static const char* const names[] = {"Beam", "Solid", "Bar", "Tendon", "Axial Force"};
    checkKind(kind);
    return names[kind];
}

const char* kindCaption(int kind)
{
    static const char* const captions[] = {
        "Object - Beam", "Object - Solid (Compression +)", "Object - Bar (Tension +)",
        "Object - Tendon (Tension +)", "Object - Axial Force (Compression +)"};
    checkKind(kind);
    return captions[kind];
}

std::span<const char* const> listItems(List list)
{
    switch (list) {
    case List::SolidLaws: return kSolidLaws;
    case List::BarLaws: return kBarLaws;
    case List::Prestressing: return kPrestressing;
    case List::BarSizes: return kBarSizeItems;
    case List::TendonSizes: return kTendonSizeItems;
    // Leads to the empty span below, so a caller can loop over the result without testing for
    // None.
    case List::None: break;
    }
    return {};
}

bool sizeArea(int kind, std::string_view size, double& area)
{
    std::span<const Size> table;
    if (kind == 2) table = kBarSizes;
    else if (kind == 3) table = kTendonSizes;
    else tavo::raiseError51("size of object kind " + std::to_string(kind));
    for (const Size& s : table) {
        // Either spelling finds the row: "D10 - JIS G 3112" and "JIS G 3112 D10" both give 71.33.
        // Without a match, area keeps the value it had.
        if (size == s.item || size == s.stored) {
            area = s.area;
            return true;
        }
    }
    return false;
}

bool toInt16(double v, int16_t& out)
{
    // NaN would pass both range comparisons below, and converting it to an integer is undefined.
    if (!std::isfinite(v)) return false;
    const double r = std::nearbyint(v); // the default rounding mode: half to even
    // The range is tested after rounding: 32767.4 becomes 32767 and is taken, 32767.5 becomes
    // 32768 and is refused. On refusal out is left as it was.
    if (r < -32768 || r > 32767) return false;
    out = static_cast<int16_t>(r);
    return true;
}

} // namespace grid
