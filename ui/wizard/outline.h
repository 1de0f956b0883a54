#pragma once
// The wizard's outline preview: the whole section in columns 1 and 2 of a chart and the hole in
// columns 3 and 4, redrawn completely from the inputs at every call. Nothing is validated; a
// value that cannot be computed (a field that is no number, 0/0, an overflow) leaves its cell
// empty, and columns from 5 on are never touched.
#include "ui/wizard/fibers.h"

namespace tavo {
class Chart;
}

namespace wizard {

void drawOutline(tavo::Chart& chart, const SectionInput& in);

} // namespace wizard
