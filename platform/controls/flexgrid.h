#pragma once
// Model of the grid control: cells, fixed rows and columns, current cell and selection, sizes
// in twips, cell colours, row and column data, Tag. Plain C++; a view (platform/qt) watches it
// through FlexGridObserver and repaints. Indexes count from 0 and include the fixed rows and
// columns, as in the control. An index out of range throws std::out_of_range.
#include "platform/controls/color.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// How a cell given a number makes its text when the text is read. The text is exactly the one
// the number formatter gives (platform/core/numtext.h); a cell never formats twice.
enum class CellFormat : std::uint8_t {
    Text,          // the cell holds text
    General,       // formatGeneral: 15 significant digits, integers as plain digits
    GeneralSingle, // formatGeneralSingle
    E4,            // "0.0000E+00"
    E8,            // "0.00000000E+00"
};

// ColAlignment codes as the control numbers them.
namespace flexAlign {
constexpr int LeftTop = 0;
constexpr int LeftCenter = 1;
constexpr int LeftBottom = 2;
constexpr int CenterTop = 3;
constexpr int CenterCenter = 4;
constexpr int CenterBottom = 5;
constexpr int RightTop = 6;
constexpr int RightCenter = 7;
constexpr int RightBottom = 8;
constexpr int General = 9; // text left, numbers right (vertically centred)
} // namespace flexAlign

// ScrollBars codes.
namespace flexScroll {
constexpr int None = 0;
constexpr int Horizontal = 1;
constexpr int Vertical = 2;
constexpr int Both = 3;
} // namespace flexScroll

// The parts of a grid a view shows apart: the scrollable cells, the fixed rows above them (the
// column heads), the fixed columns beside them (the row heads) and the fixed cells of both.
namespace gridPart {
constexpr unsigned Cells = 1;
constexpr unsigned ColumnHeads = 2;
constexpr unsigned RowHeads = 4;
constexpr unsigned Corner = 8;
} // namespace gridPart

// The block between the selection's two corners; bounds included, row1 <= row2, col1 <= col2.
struct CellBlock {
    int row1 = 0;
    int col1 = 0;
    int row2 = 0;
    int col2 = 0;
    bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
    int rowCount() const { return row2 - row1 + 1; }
    int colCount() const { return col2 - col1 + 1; }
    friend bool operator==(const CellBlock&, const CellBlock&) = default;
};

// Notifications fire whether Redraw is on or off, so a view's own bookkeeping (a table model's
// row count) never falls out of step; a view uses Redraw only to hold back painting.
class FlexGridObserver {
public:
    virtual ~FlexGridObserver() = default;
    // Texts or background colours of the cells in the block changed (bounds included).
    virtual void cellsChanged(int /*row1*/, int /*col1*/, int /*row2*/, int /*col2*/) {}
    // `count` rows were inserted before `first` (appending: first == old Rows).
    virtual void rowsInserted(int /*first*/, int /*count*/) {}
    virtual void rowsRemoved(int /*first*/, int /*count*/) {}
    virtual void colsInserted(int /*first*/, int /*count*/) {}
    virtual void colsRemoved(int /*first*/, int /*count*/) {}
    // FixedRows or FixedCols changed.
    virtual void fixedChanged() {}
    // ColWidth, RowHeight, ColAlignment or FixedAlignment changed; -1 means every column / row.
    virtual void colLayoutChanged(int /*col*/) {}
    virtual void rowLayoutChanged(int /*row*/) {}
    // Row, Col, RowSel or ColSel changed.
    virtual void selectionChanged() {}
    // TopRow or LeftCol changed.
    virtual void scrollChanged() {}
    // Redraw switched on or off; on: repaint everything now.
    virtual void redrawChanged(bool /*on*/) {}
    // ScrollBars changed.
    virtual void scrollBarsChanged() {}

protected:
    // An observer that only needs to know that some cells changed (a painter) sets this before
    // it is added: it then hears of cell changes once, until it calls FlexGrid::rearmCells.
    bool cellsOnce_ = false;

private:
    friend class FlexGrid;
    bool cellsHeard_ = false;
};

class FlexGrid {
public:
    // Default sizes of a new row or column, twips: 64 x 16 pixels at 96 dpi.
    static constexpr int kDefaultColWidth = 960;
    static constexpr int kDefaultRowHeight = 240;

    // A new grid is 2 x 2 with one fixed row and one fixed column, current cell (1, 1).
    FlexGrid();
    FlexGrid(const FlexGrid&) = delete;
    FlexGrid& operator=(const FlexGrid&) = delete;

    // Size. Growing keeps every cell; rows are added in amortized O(1) each. Rows >= FixedRows
    // and Cols >= FixedCols; a smaller value throws std::out_of_range.
    int Rows() const { return static_cast<int>(rows_.size()); }
    void setRows(int n);
    int Cols() const { return static_cast<int>(cols_.size()); }
    void setCols(int n);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int n); // 0..Rows
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n); // 0..Cols

    // Cells. The reference stays valid until that cell is changed or the grid is resized.
    const std::string& TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, std::string_view text);
    // Keeps the number; its text is made in `format` the first time it is read.
    void setNumber(int row, int col, double value, CellFormat format = CellFormat::General) {
        if (format == CellFormat::Text) {
            setNumberAsText(row, col, value);
            return;
        }
        Cell& c = cell(row, col);
        c.value = value;
        c.format = format;
        c.textReady = false;
        cellsWritten(row, col, row, col);
    }
    // Cells (row, col) .. (row, col + n - 1) from n numbers, one notification for the run.
    void setNumbers(int row, int col, const double* values, int n, CellFormat format) {
        if (n <= 0) return;
        if (format == CellFormat::Text) {
            for (int k = 0; k < n; ++k) setNumberAsText(row, col + k, values[k]);
            return;
        }
        checkRow(row);
        checkCol(col);
        checkCol(col + n - 1);
        Cell* cells = &at(row, col);
        for (int k = 0; k < n; ++k) {
            cells[k].value = values[k];
            cells[k].format = format;
            cells[k].textReady = false;
        }
        cellsWritten(row, col, row, col + n - 1);
    }
    // The number a cell was given by setNumber, or nothing for a text cell.
    std::optional<double> number(int row, int col) const;
    // Text of the current cell.
    const std::string& Text() const { return TextMatrix(row_, col_); }
    void setText(std::string_view text) { setTextMatrix(row_, col_, text); }

    // Current cell and the other corner of the selection. Setting Row or Col makes the
    // selection that single cell; RowSel / ColSel move only the other corner.
    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);
    int RowSel() const { return rowSel_; }
    void setRowSel(int row);
    int ColSel() const { return colSel_; }
    void setColSel(int col);
    // The block between the two corners, whichever is the current cell.
    CellBlock selection() const;
    bool isSingleCell() const { return row_ == rowSel_ && col_ == colSel_; }
    // Sets all four corners with one notification.
    void select(int row, int col, int rowSel, int colSel);

    // The selection as clipboard text: cells joined by TAB, rows by CR, nothing after the last.
    std::string Clip() const;
    // Fills the selection from such a text, from its top left; cells outside the text or the
    // selection keep their text.
    void setClip(std::string_view text);

    // Sizes in twips; 0 hides. -1 as the index in a setter sets every column / row.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // A 32-bit number kept with each row and column.
    std::int32_t RowData(int row) const;
    void setRowData(int row, std::int32_t value);
    std::int32_t ColData(int col) const;
    void setColData(int col, std::int32_t value);

    // Alignment code (flexAlign) of a column; a code outside 0..9 throws std::out_of_range.
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code); // -1: every column
    // Alignment code of the column's fixed cells; a new column has the same default as
    // ColAlignment. Same codes and checks.
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int code); // -1: every column

    // Background colour of a cell; automatic = the view's default for fixed or normal cells.
    Color cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, Color color);
    // The control's CellBackColor: the colour of the current cell.
    Color CellBackColor() const { return cellBackColor(row_, col_); }
    void setCellBackColor(Color color) { setCellBackColor(row_, col_, color); }

    const std::string& Tag() const { return tag_; }
    void setTag(std::string_view tag) { tag_ = tag; }

    // Inserts a row before `index` (appends when none is given); `item` fills its cells from
    // column 0, TAB separating the cells. index may be Rows (append); otherwise 0..Rows-1.
    void AddItem(std::string_view item, std::optional<int> index = std::nullopt);
    // Removes a row; the current cell and the selection stay in range.
    void RemoveItem(int index);

    // Whether the view repaints; observers still hear every change.
    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);

    // First scrollable row and column shown (clamped to FixedRows..Rows-1, FixedCols..Cols-1).
    int TopRow() const { return topRow_; }
    void setTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void setLeftCol(int col);

    int ScrollBars() const { return scrollBars_; }
    void setScrollBars(int code); // flexScroll codes

    // The cell under the mouse, kept by the view (-1 when outside every cell).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }
    void setMouseCell(int row, int col) { mouseRow_ = row; mouseCol_ = col; }

    // Which parts of the grid had cells written (texts, numbers, colours) since the last
    // forgetWrittenParts, as gridPart bits, so that a view repaints only those. A view that
    // finds writtenResets() moved on since its own forget must not trust them.
    unsigned writtenParts() const { return written_; }
    void forgetWrittenParts() {
        written_ = 0;
        ++writtenResets_;
    }
    unsigned long long writtenResets() const { return writtenResets_; }

    void addObserver(FlexGridObserver* o);
    void removeObserver(FlexGridObserver* o);
    // A cells-once observer hears of the next cell change again.
    void rearmCells(FlexGridObserver* o);

private:
    // 16 bytes: a table of numbers keeps no text but for the cells it shows, and a grid has
    // few colours.
    struct Cell {
        double value = 0;
        mutable std::uint32_t text = 0; // 1 + index into texts_; 0: none, the empty text
        CellFormat format = CellFormat::Text;
        mutable bool textReady = true;
        std::uint16_t back = 0; // index into colors_; 0: automatic
    };
    struct RowStore {
        int height = kDefaultRowHeight;
        std::int32_t data = 0;
    };
    struct ColStore {
        int width = kDefaultColWidth;
        std::int32_t data = 0;
        int alignment = flexAlign::General;
        int fixedAlignment = flexAlign::General;
    };

    void checkRow(int row) const {
        if (row < 0 || row >= Rows()) outOfRange("FlexGrid: row out of range");
    }
    void checkCol(int col) const {
        if (col < 0 || col >= Cols()) outOfRange("FlexGrid: column out of range");
    }
    [[noreturn]] static void outOfRange(const char* what);
    // Unchecked. A row's cells lie side by side in the block of its kChunkRows rows.
    static constexpr int kChunkRows = 64;
    Cell& at(int row, int col) {
        return chunks_[static_cast<std::size_t>(row / kChunkRows)]
                      [static_cast<std::size_t>(row % kChunkRows) * cols_.size() + static_cast<std::size_t>(col)];
    }
    const Cell& at(int row, int col) const { return const_cast<FlexGrid*>(this)->at(row, col); }
    // Blocks for `rows` rows of the current width; rows that go are emptied for a later growth.
    void resizeCells(int rows);
    // `to` takes the cells of `from`, which is left empty; `to` holds no text beforehand.
    void moveRow(int from, int to);
    // Empties a row, its texts given back.
    void clearRow(int row);
    void releaseText(const Cell& c) const;
    // The text kept for a cell, made when it has none.
    std::string& textOf(const Cell& c) const;
    void assignText(Cell& c, std::string_view text);
    const Cell& cell(int row, int col) const {
        checkRow(row);
        checkCol(col);
        return at(row, col);
    }
    Cell& cell(int row, int col) {
        checkRow(row);
        checkCol(col);
        return at(row, col);
    }
    void setNumberAsText(int row, int col, double value);
    void setAlignment(int col, int code, int ColStore::*member);
    void clampCursor();
    void notifyCells(int r1, int c1, int r2, int c2);
    void cellsWritten(int r1, int c1, int r2, int c2) {
        const bool fixedRow = r1 < fixedRows_, row = r2 >= fixedRows_;
        const bool fixedCol = c1 < fixedCols_, col = c2 >= fixedCols_;
        written_ |= (row && col ? gridPart::Cells : 0u) | (fixedRow && col ? gridPart::ColumnHeads : 0u) |
                    (row && fixedCol ? gridPart::RowHeads : 0u) | (fixedRow && fixedCol ? gridPart::Corner : 0u);
        if (listening_ > 0) notifyCells(r1, c1, r2, c2);
    }
    void notifySelection();

    std::vector<RowStore> rows_;
    std::vector<ColStore> cols_;
    // The cells in blocks of kChunkRows rows: a table growing by a row per step allocates once
    // in kChunkRows steps and never moves the cells it has.
    std::vector<std::unique_ptr<Cell[]>> chunks_;
    // Texts of the cells; a deque, so a text's place never moves while others are added.
    mutable std::deque<std::string> texts_;
    mutable std::vector<std::uint32_t> freeTexts_;
    std::vector<Color> colors_{Color::autoColor()}; // the background colours in use
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    int scrollBars_ = flexScroll::Both;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    bool redraw_ = true;
    std::string tag_;
    std::vector<FlexGridObserver*> observers_;
    int listening_ = 0; // observers that hear of the next cell change
    unsigned written_ = 0;
    unsigned long long writtenResets_ = 0;
};

} // namespace tavo
