#pragma once
// modChart: the program's XY chart set-up and series styles, on the chart model.
#include "platform/controls/chart.h"

#include <cstdint>

namespace tavo {

// Empties the data grid: no rows, columns, labels or sample data.
void fncChartReset(Chart& chart);
// A 2D XY chart on white, both axes with grey solid axis and grid pens (width 10), 12-point blue
// titles, 12-point navy labels and automatic value scales; uniform axes off.
void fncChartInitXY(Chart& chart);
// The series of X column `series` drawn as a line of `penStyle`, width 30; any negative
// component means the chart's automatic colour.
void fncChartSetLine(Chart& chart, int16_t series, int16_t penStyle, int32_t red, int32_t green, int32_t blue);
// The series drawn as markers only: every point a visible marker of `markerStyle` and `size`
// (twips), filled and outlined (solid, width 30) in the colour.
void fncChartSetMarker(Chart& chart, int16_t series, int16_t markerStyle, int16_t size, int32_t red,
                       int32_t green, int32_t blue);

} // namespace tavo
