/*
 * Stores the chart's numbers row by row in one vector, with its styles and scales beside them, and
 * tells registered observers after each change so that a painter can redraw. Cell writes pass
 * through the header's store, which widens the cached range of each axis or marks it stale;
 * dataRange recounts a stale one on demand, and autoScale turns the range into round ends and
 * divisions for valueScale and drawnScale. Setters change the state first and notify last, so an
 * observer reading back from its callback sees the new values.
 */
#include "platform/controls/chart.h"

#include "platform/core/numtext.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tavo {

namespace {

// NaN never equals itself, so an empty cell has to be found with std::isnan, not with ==.
constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();

// One shared object, so series() can return a reference for a column that has no entry of its own.
const ChartSeries& defaultSeries() {
    static const ChartSeries s;
    return s;
}

} // namespace

// Reached from checkCell before anything is stored, so a refused write leaves the grid as it was.
void Chart::outOfRange() { throw std::out_of_range("Chart: data point out of range"); }

// The id indexes two-element arrays directly, so the methods that take one check it first.
void Chart::checkAxis(int id) const {
    if (id != chartAxis::X && id != chartAxis::Y) throw std::out_of_range("Chart: no such axis");
}

void Chart::setRowCount(int n) {
    if (n < 0) throw std::out_of_range("Chart: negative RowCount");
    if (n == rows_) return;
    const int old = rows_;
    // Row-major storage: a new row is appended at the end, amortized O(1). New rows hold no
    // point; rows that go may take some with them.
    data_.resize(static_cast<std::size_t>(n) * cols_, kEmpty);
    rows_ = n;
    // Growing keeps the cached range, since empty rows add no point; shrinking may have dropped
    // the smallest or largest one.
    if (n < old) rangeKnown_[0] = rangeKnown_[1] = false;
    // With no rows the current row rests at 1, which also keeps the clamp's upper bound from
    // falling below its lower one. Reading or writing that cell still throws.
    row_ = std::clamp(row_, 1, std::max(1, rows_));
    notifySize(old, cols_);
}

void Chart::setColumnCount(int n) {
    if (n < 0) throw std::out_of_range("Chart: negative ColumnCount");
    if (n == cols_) return;
    const int old = cols_;
    // A new column count changes every row's offset, so the cells are copied one by one into a
    // fresh vector. Going from 2 to 3 columns, the cell at row 2, column 1 moves from index 2 to
    // index 3.
    std::vector<double> next(static_cast<std::size_t>(rows_) * n, kEmpty);
    const int keep = std::min(old, n);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < keep; ++c)
            next[static_cast<std::size_t>(r) * n + c] = data_[static_cast<std::size_t>(r) * old + c];
    data_.swap(next);
    cols_ = n;
    rangeKnown_[0] = rangeKnown_[1] = false; // columns that lost or gained a partner
    column_ = std::clamp(column_, 1, std::max(1, cols_));
    notifySize(rows_, old);
}

void Chart::setRow(int row) {
    if (row < 1 || row > rows_) throw std::out_of_range("Chart: Row out of range");
    row_ = row;
}

void Chart::setColumn(int column) {
    if (column < 1 || column > cols_) throw std::out_of_range("Chart: Column out of range");
    column_ = column;
}

std::string Chart::Data() const {
    const auto v = value(row_, column_);
    return v ? formatGeneral(*v) : std::string();
}

void Chart::setData(std::string_view text) {
    const auto v = parseNumber(text);
    if (v)
        setValue(row_, column_, *v);
    else
        clearValue(row_, column_);
}

std::optional<double> Chart::value(int row, int column) const {
    checkCell(row, column);
    const double v = data_[static_cast<std::size_t>(row - 1) * cols_ + (column - 1)];
    if (std::isnan(v)) return std::nullopt;
    return v;
}

// Clearing counts as a change even if the cell was already empty: it is marked and announced all
// the same.
void Chart::clearValue(int row, int column) {
    checkCell(row, column);
    store(row, column, kEmpty);
    markChanged(row, column, column);
    notifyData(row, column, row, column);
}

void Chart::setChartType(int type) {
    chartType_ = type;
    notifyStyle();
}

void Chart::setBackdropColor(Color c) {
    backdrop_ = c;
    notifyStyle();
}

void Chart::setUniformAxis(bool on) {
    if (on == uniformAxis_) return;
    uniformAxis_ = on;
    notifyStyle();
}

void Chart::setTitleText(std::string_view text) {
    title_.assign(text);
    notifyStyle();
}

// Looks up with find, not [], so reading a style never creates an entry.
const ChartSeries& Chart::series(int xColumn) const {
    const auto it = series_.find(xColumn);
    return it == series_.end() ? defaultSeries() : it->second;
}

void Chart::setSeries(int xColumn, const ChartSeries& s) {
    series_[xColumn] = s;
    notifyStyle();
}

// Creates the entry with default style if there is none, and leaves the marker settings alone. The
// column is not checked against the grid, so a series can be styled before its columns exist.
void Chart::setSeriesLine(int xColumn, bool show, const ChartPen& pen) {
    ChartSeries& s = series_[xColumn];
    s.showLine = show;
    s.pen = pen;
    notifyStyle();
}

void Chart::setSeriesMarker(int xColumn, bool autoMarker, const ChartMarker& marker) {
    ChartSeries& s = series_[xColumn];
    s.autoMarker = autoMarker;
    s.marker = marker;
    notifyStyle();
}

const ChartAxisStyle& Chart::axis(int id) const {
    checkAxis(id);
    return axes_[id];
}

void Chart::setAxis(int id, const ChartAxisStyle& style) {
    checkAxis(id);
    axes_[id] = style;
    notifyStyle();
}

void Chart::setAxisTitle(int id, std::string_view text) {
    checkAxis(id);
    axes_[id].title.assign(text);
    notifyStyle();
}

const ChartValueScale& Chart::storedScale(int id) const {
    checkAxis(id);
    return scales_[id];
}

// Ends and division count are worked out afresh at each call while Auto is on; the stored numbers
// stay untouched. Without data, 0 to 1 gives a step of 0.2 and 5 divisions.
ChartValueScale Chart::valueScale(int id) const {
    const ChartValueScale& s = storedScale(id);
    if (!s.Auto) return s;
    // As drawn: the data's round scale, or that of 0 to 1 while there is no data.
    ChartValueScale out = s;
    const auto range = dataRange(id);
    const ChartValueScale a = range ? autoScale(range->first, range->second) : autoScale(0, 1);
    out.Minimum = a.Minimum;
    out.Maximum = a.Maximum;
    out.MajorDivision = a.MajorDivision;
    return out;
}

// Differs from valueScale only for a fixed scale such as 10 to 5: that one is reported as stored,
// but drawn with the data's round scale. The stored numbers are kept, so correcting one end brings
// the fixed scale back.
ChartValueScale Chart::drawnScale(int id) const {
    const ChartValueScale& s = storedScale(id);
    if (s.Auto || !(s.Minimum < s.Maximum)) {
        ChartValueScale out = s;
        const auto range = dataRange(id);
        const ChartValueScale a = range ? autoScale(range->first, range->second) : autoScale(0, 1);
        out.Minimum = a.Minimum;
        out.Maximum = a.Maximum;
        out.MajorDivision = a.MajorDivision;
        return out;
    }
    return s;
}

void Chart::setValueScaleAuto(int id, bool on) {
    checkAxis(id);
    if (scales_[id].Auto == on) return;
    // Must run while Auto is still on, because valueScale then returns the computed scale and not
    // the stale stored numbers.
    if (!on) scales_[id] = valueScale(id); // keep what was shown
    scales_[id].Auto = on;
    notifyStyle();
}

// Auto goes off before the new value is stored, since switching it off overwrites the whole scale
// with the one shown. With an automatic 0 to 50, setting 10 gives 10 to 50 and keeps the
// divisions. The finite check comes first, so a refused value leaves Auto on.
bool Chart::setValueScaleMinimum(int id, double v) {
    checkAxis(id);
    if (!std::isfinite(v)) return false;
    if (scales_[id].Auto) setValueScaleAuto(id, false);
    scales_[id].Minimum = v;
    notifyStyle();
    return true;
}

bool Chart::setValueScaleMaximum(int id, double v) {
    checkAxis(id);
    if (!std::isfinite(v)) return false;
    if (scales_[id].Auto) setValueScaleAuto(id, false);
    scales_[id].Maximum = v;
    notifyStyle();
    return true;
}

bool Chart::setValueScaleMajorDivision(int id, double v) {
    checkAxis(id);
    if (!std::isfinite(v)) return false;
    const double n = std::nearbyint(v); // the runtime rounds halves to even
    // Tested after rounding: 20.5 becomes 20 and is accepted, 0.5 becomes 0 and is refused.
    if (n < 1 || n > 20) return false;
    if (scales_[id].Auto) setValueScaleAuto(id, false);
    scales_[id].MajorDivision = static_cast<int>(n);
    notifyStyle();
    return true;
}

// Text that is no number returns false before the axis id is looked at.
bool Chart::setValueScaleMinimum(int id, std::string_view text) {
    const auto v = parseNumber(text);
    return v && setValueScaleMinimum(id, *v);
}

bool Chart::setValueScaleMaximum(int id, std::string_view text) {
    const auto v = parseNumber(text);
    return v && setValueScaleMaximum(id, *v);
}

bool Chart::setValueScaleMajorDivision(int id, std::string_view text) {
    const auto v = parseNumber(text);
    return v && setValueScaleMajorDivision(id, *v);
}

// Counts again only after a change that could have shrunk the range; otherwise it answers from the
// cache, which store keeps widening as points appear.
std::optional<std::pair<double, double>> Chart::dataRange(int id) const {
    checkAxis(id);
    if (!rangeKnown_[id]) {
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        for (int r = 0; r < rows_; ++r) {
            const double* row = data_.data() + static_cast<std::size_t>(r) * cols_;
            for (int x = 0; x + 1 < cols_; x += 2) {
                // A point needs both halves: an X without its Y counts on neither axis.
                if (std::isnan(row[x]) || std::isnan(row[x + 1])) continue;
                const double v = row[x + id];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        rangeLo_[id] = lo;
        rangeHi_[id] = hi;
        rangeKnown_[id] = true;
    }
    // With no point found, the infinities are still crossed, lowest above highest.
    if (rangeLo_[id] > rangeHi_[id]) return std::nullopt;
    return std::make_pair(rangeLo_[id], rangeHi_[id]);
}

// Aims at about five divisions: a fifth of the range is rounded up to 1, 2, 5 or 10 times a power
// of ten, then both ends move outward to multiples of that step. For 3 to 47 the fifth is 8.8, the
// step 10, and the result 0 to 50 in 5 divisions.
ChartValueScale Chart::autoScale(double lo, double hi) {
    ChartValueScale s;
    if (lo > hi) std::swap(lo, hi);
    // A single value has no width to divide, so it is widened by half its size, or by 1 around
    // zero: 8 becomes 4 to 12, with step 2 and 4 divisions.
    if (lo == hi) {
        const double d = lo == 0 ? 1 : std::abs(lo) * 0.5;
        lo -= d;
        hi += d;
    }
    const double raw = (hi - lo) / 5;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = mag;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * mag;
        if (step >= raw) break;
    }
    // A little tolerance keeps a value that sits on a tick from adding a whole division.
    const double eps = step * 1e-9;
    double min = std::floor((lo + eps) / step) * step;
    double max = std::ceil((hi - eps) / step) * step;
    int div = static_cast<int>(std::lround((max - min) / step));
    if (div < 2) {
        max = min + 2 * step;
        div = 2;
    }
    s.Auto = true;
    s.Minimum = min == 0 ? 0 : min; // no "-0" on an axis label
    s.Maximum = max == 0 ? 0 : max;
    s.MajorDivision = div;
    return s;
}

// Null and repeated observers are ignored. The pointer is not owned, so an observer has to be
// removed before it is destroyed.
void Chart::addObserver(ChartObserver* o) {
    if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end()) {
        observers_.push_back(o);
        o->dataHeard_ = false;
        ++listening_;
    }
}

void Chart::removeObserver(ChartObserver* o) {
    const auto it = std::find(observers_.begin(), observers_.end(), o);
    if (it == observers_.end()) return;
    // An observer that has already heard was taken off the count in notifyData; subtracting it
    // again would silence setValue and setPoint for the others.
    if (!o->dataHeard_) --listening_;
    observers_.erase(it);
}

void Chart::rearmData(ChartObserver* o) {
    if (o->dataHeard_ && std::find(observers_.begin(), observers_.end(), o) != observers_.end()) {
        o->dataHeard_ = false;
        ++listening_;
    }
}

// Observers without dataOnce_ are called each time and stay in listening_, so the count reaches
// zero only when every observer is a data-once one that has heard. Callbacks must not add or
// remove observers, as the loop runs over the live list.
void Chart::notifyData(int r1, int c1, int r2, int c2) {
    for (auto* o : observers_) {
        if (o->dataOnce_) {
            if (o->dataHeard_) continue;
            // Set before the call, so an observer may rearm itself from inside dataChanged.
            o->dataHeard_ = true;
            --listening_;
        }
        o->dataChanged(r1, c1, r2, c2);
    }
}

void Chart::notifySize(int oldRows, int oldCols) {
    for (auto* o : observers_) o->sizeChanged(oldRows, oldCols);
}

void Chart::notifyStyle() {
    for (auto* o : observers_) o->styleChanged();
}

} // namespace tavo
