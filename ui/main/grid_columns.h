#pragma once
// Where the object editor shows each stored field: its column offset from the grid's first
// non-fixed column. The grid follows field order, except that a tendon's IntroductionStrain
// comes after its sheath columns.
#include <cstddef>
#include <cstdint>

// Column offset of stored field `fieldIndex` (fieldsOf order) of object kind `kind` (0..4).
inline int gridColumnOfField(int16_t kind, std::size_t fieldIndex)
{
    const int i = static_cast<int>(fieldIndex);
    if (kind != 3)
        return i;
    // Tendon fields: ... Depth 7, IntroductionStrain 8, Prestressing 9, SheathDiameter 10,
    // SheathArea 11, SheathDepth 12, WatchStrain 13 ...; columns: Prestressing 8 .. SheathDepth
    // 11, IntroductionStrain 12.
    if (i == 8)
        return 12;
    if (i >= 9 && i <= 12)
        return i - 1;
    return i;
}
