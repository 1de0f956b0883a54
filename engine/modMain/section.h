#pragma once
// Geometry and elastic properties of the analysed section, from the used copies.
#include "engine/modMain/records.h"

#include <array>

// Caption of the section table window, by which its grid is found.
inline constexpr const char* kSectionTableCaption = "Table - Section Parameter";

// Letters and notes of the five section variants, in table order g, c, t, d, e.
inline constexpr std::array<const char*, 5> kSectionLetters{"g", "c", "t", "d", "e"};
inline constexpr std::array<const char*, 5> kSectionNotes{
    "Solid", "Solid - Bars - Ducts", "Solid - Bars - Tendons", "Solid - Bars - Ducts + Eq.Bars",
    "Solid - Bars - Tendons + Eq.Bars + Eq.Tendons"};

// Top and Bottom of gUsedBeams[0] from the used solids, shown in the panels "Beam Top" and
// "Beam Bottom". Without a used solid both are 0 and the panels are left empty.
void fncMainBeamTopBottom();

// The five variants; the section table's rows when that window is loaded; d into secPrestress
// and e into secAxial. A section whose used solids have no area (none used, or areas adding up
// to 0) is reported once and leaves the rows' values empty; a value with a zero denominator
// (a centroid at depth 0 for Z', at the lower edge for Z, a variant of no area) is left empty
// in the table and 0 in the records handed back.
void fncMainSectionParameters(SectionParameter& secPrestress, SectionParameter& secAxial);
