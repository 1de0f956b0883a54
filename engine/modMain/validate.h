#pragma once
// Values for which a material law or the section parameters have no defined result. Each check
// returns "" when the values are sound, else one message naming the kind, the 1-based row
// (the object editor's row, i.e. model order) and the field.
#include "engine/modMain/records.h"

#include <string>

std::string fncMainCheckSolid(const Solid& solid, int row);
std::string fncMainCheckBar(const Bar& bar, int row);
std::string fncMainCheckTendon(const Tendon& tendon, int row);
// The beam's geometry: Span, ShearSpan and HalfSpanFiberLength finite and above 0, FlexuralSpan
// finite, not negative and below Span, HalfSpanFiberNumber at least 1; ShearSpan within 0.1 % of
// (Span - FlexuralSpan) / 2 and HalfSpanFiberNumber x HalfSpanFiberLength within 0.1 % of Span / 2.
std::string fncMainCheckBeam(const Beam& beam, int row);

// The records of the model whose Use is 1 (those that become the used copies), solids (their
// law, then their size), bars, then tendons, and then the used solids' total area. The first
// problem found, or "".
std::string fncMainCheckModel();
// A solid's Width, Height and Area: finite and not below 0 (its Depth may be anything).
std::string fncMainCheckSolidSize(const Solid& solid, int row);

// The used solids, bars and tendons (Use = 1, model order) whose law is "File": the first whose
// file cannot be read or holds fewer than two pairs, as a message naming the kind, the row, the
// file and the reason, or "". Relative names are looked for as fncSSResolveFile does, with the
// folder of the project file.
std::string fncMainCheckFiles(const std::string& projectFolder);
