#pragma once
// Model of the chart control as the program uses it: a data grid of numbers (empty = no point),
// XY series from column pairs addressed by their X column (1, 3, 5, ...), two value axes with
// titles, fonts, pens and value scales, uniform axes. Plain C++; the chart widget
// (platform/qt) paints it and listens through ChartObserver.
#include "platform/controls/color.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavo {

// Chart type codes the program uses.
namespace chartType {
constexpr int XY2d = 16;
} // namespace chartType

// Pen styles (0 none, 1 solid, 3 dotted) and marker styles as the control numbers them.
namespace penStyle {
constexpr int Null = 0;
constexpr int Solid = 1;
constexpr int Dashed = 2;
constexpr int Dotted = 3;
} // namespace penStyle
namespace markerStyle {
constexpr int FilledCircle = 9;
constexpr int FilledSquare = 10;
constexpr int FilledDiamond = 11;
constexpr int FilledUpTriangle = 12;
constexpr int FilledDownTriangle = 13;
constexpr int Null = 15;
} // namespace markerStyle

// Widths and marker sizes are in twips; a pen of width 10 is drawn one pixel wide, 30 about
// two. The widget converts.
struct ChartPen {
    int style = penStyle::Solid;
    int width = 10;
    Color color; // automatic: the series' own colour, black for axes
    friend bool operator==(const ChartPen&, const ChartPen&) = default;
};

struct ChartFont {
    std::string name; // "" = the widget's default face
    double size = 8;  // points
    bool bold = false;
    Color color = Color::rgb(0, 0, 0);
    friend bool operator==(const ChartFont&, const ChartFont&) = default;
};

struct ChartMarker {
    bool visible = false;
    int style = markerStyle::FilledCircle;
    float size = 120; // twips across
    Color fillColor;
    ChartPen pen;
    friend bool operator==(const ChartMarker&, const ChartMarker&) = default;
};

struct ChartSeries {
    bool showLine = true;
    ChartPen pen;
    bool autoMarker = true; // the control picks a marker when no marker is set
    ChartMarker marker;
    friend bool operator==(const ChartSeries&, const ChartSeries&) = default;
};

// Auto: the scale follows the data. Minimum and Maximum accept any finite number; a minimum not
// below the maximum is drawn as automatic. MajorDivision is 1..20. A refused value leaves only
// that property as it was. Setting Minimum, Maximum or MajorDivision switches Auto off;
// switching Auto off keeps the scale in use at that moment, as shown.
struct ChartValueScale {
    bool Auto = true;
    double Minimum = 0;
    double Maximum = 100;
    int MajorDivision = 10;
    friend bool operator==(const ChartValueScale&, const ChartValueScale&) = default;
};

struct ChartAxisStyle {
    std::string title;
    ChartFont titleFont;
    ChartFont labelFont;
    ChartPen axisPen;
    ChartPen gridPen;
    friend bool operator==(const ChartAxisStyle&, const ChartAxisStyle&) = default;
};

// Axis ids.
namespace chartAxis {
constexpr int X = 0;
constexpr int Y = 1;
} // namespace chartAxis

class ChartObserver {
public:
    virtual ~ChartObserver() = default;
    // Values in the block of data rows / columns changed (1-based, bounds included).
    virtual void dataChanged(int /*row1*/, int /*col1*/, int /*row2*/, int /*col2*/) {}
    // RowCount or ColumnCount changed; old cells inside the new size are kept.
    virtual void sizeChanged(int /*oldRows*/, int /*oldCols*/) {}
    // Anything else: series styles, axes, scales, title, chart type, uniform axes.
    virtual void styleChanged() {}

protected:
    // An observer that only needs to know that some data changed (a painter) sets this before
    // it is added: it then hears of data changes once, until it calls Chart::rearmData.
    bool dataOnce_ = false;

private:
    friend class Chart;
    bool dataHeard_ = false;
};

class Chart {
public:
    Chart() = default;
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    // Data grid. Rows and columns count from 1. Growing by one row costs amortized O(1) and
    // keeps every cell; new cells are empty. Current cell (Row, Column) defaults to (1, 1).
    int RowCount() const { return rows_; }
    void setRowCount(int n);
    int ColumnCount() const { return cols_; }
    void setColumnCount(int n);
    int Row() const { return row_; }
    void setRow(int row);
    int Column() const { return column_; }
    void setColumn(int column);
    // The current cell as text: "" when empty, else the number in the general number form.
    std::string Data() const;
    // Sets the current cell from text: "" (or a text that is no number) empties it.
    void setData(std::string_view text);

    // Direct access without moving the current cell. Throws std::out_of_range outside the grid.
    std::optional<double> value(int row, int column) const;
    bool isEmpty(int row, int column) const { return !value(row, column).has_value(); }
    // A value that is not finite empties the cell, so no NaN or infinity is ever drawn.
    void setValue(int row, int column, double v) {
        checkCell(row, column);
        store(row, column, v);
        markChanged(row, column, column);
        if (listening_ > 0) notifyData(row, column, row, column);
    }
    void clearValue(int row, int column);
    // One point of an XY series: (row, xColumn) := x and (row, xColumn + 1) := y.
    void setPoint(int row, int xColumn, double x, double y) {
        checkCell(row, xColumn);
        checkCell(row, xColumn + 1);
        store(row, xColumn, x);
        store(row, xColumn + 1, y);
        markChanged(row, xColumn, xColumn + 1);
        if (listening_ > 0) notifyData(row, xColumn, row, xColumn + 1);
    }
    // Raw row-major storage for painting: (RowCount x ColumnCount), NaN = empty.
    const double* rawRow(int row) const { return data_.data() + static_cast<std::size_t>(row - 1) * cols_; }

    // Label counts and random sample filling: kept for the reset helper, never drawn.
    int RowLabelCount() const { return rowLabels_; }
    void setRowLabelCount(int n) { rowLabels_ = n; }
    int ColumnLabelCount() const { return colLabels_; }
    void setColumnLabelCount(int n) { colLabels_ = n; }
    bool RandomFill() const { return randomFill_; }
    void setRandomFill(bool on) { randomFill_ = on; }

    int ChartType() const { return chartType_; }
    void setChartType(int type);
    Color backdropColor() const { return backdrop_; }
    void setBackdropColor(Color c);
    bool UniformAxis() const { return uniformAxis_; }
    void setUniformAxis(bool on);
    const std::string& TitleText() const { return title_; }
    void setTitleText(std::string_view text);

    // Series by the number of their X column (1, 3, 5, ...). Reading a series never set gives
    // the default style; the series of columns (k, k + 1) is drawn for every odd k < ColumnCount.
    const ChartSeries& series(int xColumn) const;
    void setSeries(int xColumn, const ChartSeries& s);
    void setSeriesLine(int xColumn, bool show, const ChartPen& pen);
    void setSeriesMarker(int xColumn, bool autoMarker, const ChartMarker& marker);

    // Axes 0 (X) and 1 (Y); another id throws std::out_of_range.
    const ChartAxisStyle& axis(int id) const;
    void setAxis(int id, const ChartAxisStyle& style);
    void setAxisTitle(int id, std::string_view text);

    // Value scale as stored. With Auto on the stored numbers are not used for drawing.
    const ChartValueScale& storedScale(int id) const;
    // The scale the chart reports (what a reader of ValueScale sees): with Auto on, the round
    // automatic scale of the data on that axis (of 0 to 1 while there is no data, as drawn);
    // with Auto off, the stored one.
    ChartValueScale valueScale(int id) const;
    // The scale to draw: as reported, except that a fixed scale whose Minimum is not below its
    // Maximum is drawn as automatic.
    ChartValueScale drawnScale(int id) const;
    bool valueScaleAuto(int id) const { return storedScale(id).Auto; }
    void setValueScaleAuto(int id, bool on);
    // Return false (and change nothing) when refused.
    bool setValueScaleMinimum(int id, double v);
    bool setValueScaleMaximum(int id, double v);
    bool setValueScaleMajorDivision(int id, double v);
    // The same from text, converted as the control converts (strict number text).
    bool setValueScaleMinimum(int id, std::string_view text);
    bool setValueScaleMaximum(int id, std::string_view text);
    bool setValueScaleMajorDivision(int id, std::string_view text);

    // Smallest and largest value of the data on an axis: X from the odd columns of every
    // series, Y from the even ones. Nothing when that axis has no point.
    std::optional<std::pair<double, double>> dataRange(int id) const;
    // Round automatic scale for a range: ends on multiples of a 1, 2 or 5 step, 2..10
    // divisions; an empty range (lo == hi) is widened around its value.
    static ChartValueScale autoScale(double lo, double hi);

    void addObserver(ChartObserver* o);
    void removeObserver(ChartObserver* o);
    // A data-once observer hears of the next data change again.
    void rearmData(ChartObserver* o);

    // The columns whose cells were written since the last forgetChanges (first > second when
    // none), so a painter can lay out again only the series that use them, and the first row
    // written (RowCount + 1 when none), so it can go on from there with a series that only
    // grew. A painter that finds changeResets() moved on since its own forgetChanges must not
    // trust them.
    std::pair<int, int> changedColumns() const { return {changedLo_, changedHi_}; }
    int firstChangedRow() const { return std::min(changedRow_, rows_ + 1); }
    void forgetChanges() {
        changedLo_ = std::numeric_limits<int>::max();
        changedHi_ = 0;
        changedRow_ = std::numeric_limits<int>::max();
        ++changeResets_;
    }
    unsigned long long changeResets() const { return changeResets_; }

private:
    void checkCell(int row, int column) const {
        if (row < 1 || row > rows_ || column < 1 || column > cols_) outOfRange();
    }
    [[noreturn]] static void outOfRange();
    void checkAxis(int id) const;
    void notifyData(int r1, int c1, int r2, int c2);
    void markChanged(int row, int c1, int c2) {
        if (c1 < changedLo_) changedLo_ = c1;
        if (c2 > changedHi_) changedHi_ = c2;
        if (row < changedRow_) changedRow_ = row;
    }
    // Writes one cell (checked by the caller) and keeps the data ranges up to date: a point
    // that only appears widens them, one that moves or goes leaves them to be counted again.
    void store(int row, int column, double v) {
        // -0 would read back as "-0".
        const double value = std::isfinite(v) ? (v == 0 ? 0.0 : v) : std::numeric_limits<double>::quiet_NaN();
        const std::size_t at = static_cast<std::size_t>(row - 1) * cols_ + (column - 1);
        const double old = data_[at];
        data_[at] = value;
        const int c = column - 1;     // 0-based: X in even columns, Y in odd ones
        const int x = c - c % 2;      // the point's X column
        if (x + 1 >= cols_) return; // a last column without a partner belongs to no point
        const double partner = data_[at - static_cast<std::size_t>(c - x) + static_cast<std::size_t>(c == x)];
        if (std::isnan(partner)) return;
        if (!std::isnan(old)) {
            if (old != value) rangeKnown_[0] = rangeKnown_[1] = false;
        } else if (!std::isnan(value)) {
            widenRange(c - x, value);
            widenRange(1 - (c - x), partner);
        }
    }
    void widenRange(int id, double v) {
        if (v < rangeLo_[id]) rangeLo_[id] = v;
        if (v > rangeHi_[id]) rangeHi_[id] = v;
    }
    void notifySize(int oldRows, int oldCols);
    void notifyStyle();

    int rows_ = 0;
    int cols_ = 0;
    int row_ = 1;
    int column_ = 1;
    std::vector<double> data_; // row-major, NaN = empty
    int rowLabels_ = 0;
    int colLabels_ = 0;
    bool randomFill_ = false;
    int chartType_ = chartType::XY2d;
    Color backdrop_ = Color::rgb(255, 255, 255);
    bool uniformAxis_ = false;
    std::string title_;
    std::map<int, ChartSeries> series_;
    ChartAxisStyle axes_[2];
    ChartValueScale scales_[2];
    std::vector<ChartObserver*> observers_;
    int listening_ = 0; // observers that hear of the next data change
    int changedLo_ = std::numeric_limits<int>::max();
    int changedHi_ = 0;
    int changedRow_ = std::numeric_limits<int>::max();
    unsigned long long changeResets_ = 0;
    // Smallest and largest value of the points on each axis (lo > hi: none), while known.
    mutable bool rangeKnown_[2] = {true, true};
    mutable double rangeLo_[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    mutable double rangeHi_[2] = {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
};

} // namespace tavo
