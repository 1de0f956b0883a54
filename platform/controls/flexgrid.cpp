/*
 * Stores a grid's cells in blocks of rows and keeps their strings apart, so that a cell carries
 * only a slot number into a shared pool of texts. Writing one cell checks its indexes, changes it
 * and reports it through cellsWritten. A number is stored as it is and becomes text at the first
 * TextMatrix call that reads it. Changes of size bring the cells and the row or column records
 * into line, pull the cursor inside after a shrink, and only then report the inserted or removed
 * range to the observers.
 */
#include "platform/controls/flexgrid.h"

#include "platform/core/numtext.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tavo {

namespace {

// TextMatrix calls this only while textReady is false. Text cells always have it true, so their
// case merely completes the switch.
std::string formatCell(double v, CellFormat f) {
    switch (f) {
    case CellFormat::General: return formatGeneral(v);
    case CellFormat::GeneralSingle: return formatGeneralSingle(static_cast<float>(v));
    case CellFormat::E4: return formatE4(v);
    case CellFormat::E8: return formatE8(v);
    case CellFormat::Text: break;
    }
    return {};
}

} // namespace

FlexGrid::FlexGrid() {
    rows_.resize(2);
    cols_.resize(2);
    resizeCells(2);
}

// Must run while rows_ still has the old count and cols_ already has the width the blocks need.
// Rows are rounded up to whole blocks: 64 rows need 1, 65 need (65 + 63) / 64 = 2.
void FlexGrid::resizeCells(int rows) {
    const std::size_t need = static_cast<std::size_t>((rows + kChunkRows - 1) / kChunkRows);
    // Rows cut off inside the last block kept are emptied, because a later growth takes them up
    // again without initialising them. Going from 60 rows to 50 clears rows 50 to 59.
    for (int r = rows; r < std::min(Rows(), static_cast<int>(need) * kChunkRows); ++r) clearRow(r);
    chunks_.resize(std::min(chunks_.size(), need));
    while (chunks_.size() < need)
        chunks_.push_back(std::make_unique<Cell[]>(static_cast<std::size_t>(kChunkRows) * cols_.size()));
}

// The slot number moves with the cell, so the source is reset without releaseText, which would
// empty the text the target now owns.
void FlexGrid::moveRow(int from, int to) {
    for (int c = 0; c < Cols(); ++c) {
        at(to, c) = at(from, c);
        at(from, c) = Cell{};
    }
}

void FlexGrid::clearRow(int row) {
    for (int c = 0; c < Cols(); ++c) {
        releaseText(at(row, c));
        at(row, c) = Cell{};
    }
}

void FlexGrid::releaseText(const Cell& c) const {
    if (c.text == 0) return;
    texts_[c.text - 1].clear();
    freeTexts_.push_back(c.text);
    c.text = 0;
}

std::string& FlexGrid::textOf(const Cell& c) const {
    if (c.text == 0) {
        if (freeTexts_.empty()) {
            texts_.emplace_back();
            // After emplace_back the size is the index plus one: the first text gets 1, which
            // leaves 0 to mean no text.
            c.text = static_cast<std::uint32_t>(texts_.size());
        } else {
            c.text = freeTexts_.back();
            freeTexts_.pop_back();
        }
    }
    return texts_[c.text - 1];
}

// An old number stays in value, but the Text format makes number() ignore it. Empty text gives its
// slot back, so a blank cell holds no pool entry.
void FlexGrid::assignText(Cell& c, std::string_view text) {
    c.format = CellFormat::Text;
    c.textReady = true;
    if (text.empty())
        releaseText(c);
    else
        textOf(c).assign(text);
}

void FlexGrid::outOfRange(const char* what) { throw std::out_of_range(what); }

void FlexGrid::setRows(int n) {
    if (n < fixedRows_ || n < 0) outOfRange("FlexGrid: Rows below FixedRows");
    const int old = Rows();
    if (n == old) return;
    // This goes first because it compares n with the old Rows(). Shrinking from 10 to 7 later
    // reports rowsRemoved(7, 3).
    resizeCells(n);
    rows_.resize(static_cast<std::size_t>(n));
    if (n > old) {
        for (auto* o : observers_) o->rowsInserted(old, n - old);
    } else {
        clampCursor();
        for (auto* o : observers_) o->rowsRemoved(n, old - n);
    }
}

void FlexGrid::setCols(int n) {
    if (n < fixedCols_ || n < 0) outOfRange("FlexGrid: Cols below FixedCols");
    const int old = Cols();
    if (n == old) return;
    // A cell's place in its block depends on the column count, so a new count means new blocks.
    // The old ones are held here while resizeCells, finding chunks_ empty, builds the full set at
    // the new width.
    std::vector<std::unique_ptr<Cell[]>> chunks;
    chunks.swap(chunks_);
    cols_.resize(static_cast<std::size_t>(n));
    resizeCells(Rows());
    const int keep = std::min(old, n);
    for (int r = 0; r < Rows(); ++r) {
        // at() already uses the new width, so the old place is worked out by hand. Row 65 of a
        // grid 5 wide starts in block 1 at 1 * 5 = 5.
        Cell* from = chunks[static_cast<std::size_t>(r / kChunkRows)].get() +
                     static_cast<std::size_t>(r % kChunkRows) * static_cast<std::size_t>(old);
        // The copies take over the text slots, so only the columns beyond keep have theirs
        // released.
        std::copy(from, from + keep, &at(r, 0));
        for (int c = keep; c < old; ++c) releaseText(from[c]);
    }
    if (n > old) {
        for (auto* o : observers_) o->colsInserted(old, n - old);
    } else {
        clampCursor();
        for (auto* o : observers_) o->colsRemoved(n, old - n);
    }
}

// n may equal Rows(), which leaves no scrollable row. A current cell that now lies in a fixed row
// stays where it is.
void FlexGrid::setFixedRows(int n) {
    if (n < 0 || n > Rows()) outOfRange("FlexGrid: FixedRows out of range");
    if (n == fixedRows_) return;
    fixedRows_ = n;
    clampCursor();
    for (auto* o : observers_) o->fixedChanged();
}

void FlexGrid::setFixedCols(int n) {
    if (n < 0 || n > Cols()) outOfRange("FlexGrid: FixedCols out of range");
    if (n == fixedCols_) return;
    fixedCols_ = n;
    clampCursor();
    for (auto* o : observers_) o->fixedChanged();
}

// After a shrink the current cell, the selection corner and the scroll position stay inside.
void FlexGrid::clampCursor() {
    const int lastRow = std::max(0, Rows() - 1);
    const int lastCol = std::max(0, Cols() - 1);
    const int r = row_, c = col_, rs = rowSel_, cs = colSel_;
    row_ = std::min(row_, lastRow);
    col_ = std::min(col_, lastCol);
    rowSel_ = std::min(rowSel_, lastRow);
    colSel_ = std::min(colSel_, lastCol);
    // The lower bound is itself limited to lastRow, since std::clamp requires low <= high. With 5
    // rows, all fixed, it is min(5, 4) = 4.
    topRow_ = std::clamp(topRow_, std::min(fixedRows_, lastRow), lastRow);
    leftCol_ = std::clamp(leftCol_, std::min(fixedCols_, lastCol), lastCol);
    if (r != row_ || c != col_ || rs != rowSel_ || cs != colSel_) notifySelection();
}

// The formatted text is kept in the cell's slot, which is why text and textReady are mutable. A
// later setNumber resets only textReady, and the next read overwrites the same slot.
const std::string& FlexGrid::TextMatrix(int row, int col) const {
    const Cell& c = cell(row, col);
    if (!c.textReady) {
        textOf(c) = formatCell(c.value, c.format);
        c.textReady = true;
    }
    static const std::string kEmpty;
    return c.text == 0 ? kEmpty : texts_[c.text - 1];
}

void FlexGrid::setTextMatrix(int row, int col, std::string_view text) {
    assignText(cell(row, col), text);
    cellsWritten(row, col, row, col);
}

void FlexGrid::setNumberAsText(int row, int col, double value) { setTextMatrix(row, col, formatGeneral(value)); }

std::optional<double> FlexGrid::number(int row, int col) const {
    const Cell& c = cell(row, col);
    if (c.format == CellFormat::Text) return std::nullopt;
    return c.value;
}

void FlexGrid::setRow(int row) {
    checkRow(row);
    row_ = rowSel_ = row;
    colSel_ = col_;
    notifySelection();
}

void FlexGrid::setCol(int col) {
    checkCol(col);
    col_ = colSel_ = col;
    rowSel_ = row_;
    notifySelection();
}

void FlexGrid::setRowSel(int row) {
    checkRow(row);
    rowSel_ = row;
    notifySelection();
}

void FlexGrid::setColSel(int col) {
    checkCol(col);
    colSel_ = col;
    notifySelection();
}

// All four indexes are checked before one is stored, so a throw leaves the old selection whole.
void FlexGrid::select(int row, int col, int rowSel, int colSel) {
    checkRow(row);
    checkRow(rowSel);
    checkCol(col);
    checkCol(colSel);
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    notifySelection();
}

// Either corner may be the upper or left one: current cell (5, 3) and other corner (2, 4) give
// rows 2 to 5, columns 3 to 4.
CellBlock FlexGrid::selection() const {
    return CellBlock{std::min(row_, rowSel_), std::min(col_, colSel_), std::max(row_, rowSel_),
                     std::max(col_, colSel_)};
}

std::string FlexGrid::Clip() const {
    const CellBlock b = selection();
    std::string out;
    for (int r = b.row1; r <= b.row2; ++r) {
        if (r > b.row1) out += '\r';
        for (int c = b.col1; c <= b.col2; ++c) {
            if (c > b.col1) out += '\t';
            out += TextMatrix(r, c);
        }
    }
    return out;
}

// Walks text and selection together until either ends. In a 2 x 2 selection, a TAB b CR c fills
// three cells and leaves the fourth. CR alone ends a row, and empty text empties the top left
// cell.
void FlexGrid::setClip(std::string_view text) {
    const CellBlock b = selection();
    int r = b.row1;
    std::size_t pos = 0;
    while (r <= b.row2) {
        const std::size_t eol = text.find('\r', pos);
        const std::string_view line =
            text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        int c = b.col1;
        std::size_t cpos = 0;
        while (c <= b.col2) {
            const std::size_t tab = line.find('\t', cpos);
            assignText(cell(r, c), line.substr(cpos, tab == std::string_view::npos ? std::string_view::npos
                                                                                    : tab - cpos));
            ++c;
            if (tab == std::string_view::npos) break;
            cpos = tab + 1;
        }
        ++r;
        if (eol == std::string_view::npos) break;
        pos = eol + 1;
    }
    cellsWritten(b.row1, b.col1, b.row2, b.col2);
}

int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    return cols_[static_cast<std::size_t>(col)].width;
}

void FlexGrid::setColWidth(int col, int twips) {
    if (twips < 0) twips = 0;
    if (col == -1) {
        for (auto& c : cols_) c.width = twips;
    } else {
        checkCol(col);
        cols_[static_cast<std::size_t>(col)].width = twips;
    }
    for (auto* o : observers_) o->colLayoutChanged(col);
}

int FlexGrid::RowHeight(int row) const {
    checkRow(row);
    return rows_[static_cast<std::size_t>(row)].height;
}

void FlexGrid::setRowHeight(int row, int twips) {
    if (twips < 0) twips = 0;
    if (row == -1) {
        for (auto& r : rows_) r.height = twips;
    } else {
        checkRow(row);
        rows_[static_cast<std::size_t>(row)].height = twips;
    }
    for (auto* o : observers_) o->rowLayoutChanged(row);
}

std::int32_t FlexGrid::RowData(int row) const {
    checkRow(row);
    return rows_[static_cast<std::size_t>(row)].data;
}

void FlexGrid::setRowData(int row, std::int32_t value) {
    checkRow(row);
    rows_[static_cast<std::size_t>(row)].data = value;
}

std::int32_t FlexGrid::ColData(int col) const {
    checkCol(col);
    return cols_[static_cast<std::size_t>(col)].data;
}

void FlexGrid::setColData(int col, std::int32_t value) {
    checkCol(col);
    cols_[static_cast<std::size_t>(col)].data = value;
}

int FlexGrid::ColAlignment(int col) const {
    checkCol(col);
    return cols_[static_cast<std::size_t>(col)].alignment;
}

void FlexGrid::setColAlignment(int col, int code) { setAlignment(col, code, &ColStore::alignment); }

// The member pointer selects alignment or fixedAlignment, so both setters share the checks and the
// -1 form.
void FlexGrid::setAlignment(int col, int code, int ColStore::*member) {
    if (code < flexAlign::LeftTop || code > flexAlign::General)
        outOfRange("FlexGrid: alignment code out of range");
    if (col == -1) {
        for (auto& c : cols_) c.*member = code;
    } else {
        checkCol(col);
        cols_[static_cast<std::size_t>(col)].*member = code;
    }
    for (auto* o : observers_) o->colLayoutChanged(col);
}

int FlexGrid::FixedAlignment(int col) const {
    checkCol(col);
    return cols_[static_cast<std::size_t>(col)].fixedAlignment;
}

void FlexGrid::setFixedAlignment(int col, int code) { setAlignment(col, code, &ColStore::fixedAlignment); }

Color FlexGrid::cellBackColor(int row, int col) const { return colors_[cell(row, col).back]; }

// Entry 0 of the palette is the automatic colour from the start, matching a new cell's back of 0.
// Entries stay even when no cell uses them.
void FlexGrid::setCellBackColor(int row, int col, Color color) {
    Cell& c = cell(row, col);
    auto it = std::find(colors_.begin(), colors_.end(), color);
    if (it == colors_.end()) {
        // The palette grows with the colours a program gives its cells, a few of them.
        if (colors_.size() > std::numeric_limits<std::uint16_t>::max()) outOfRange("FlexGrid: too many cell colours");
        // At most 65536 entries get in, so the last index, 65535, still fits the cell's 16 bits.
        it = colors_.insert(colors_.end(), color);
    }
    c.back = static_cast<std::uint16_t>(it - colors_.begin());
    cellsWritten(row, col, row, col);
}

void FlexGrid::AddItem(std::string_view item, std::optional<int> index) {
    const int row = index.value_or(Rows());
    if (row < 0 || row > Rows()) outOfRange("FlexGrid: AddItem index out of range");
    resizeCells(Rows() + 1);
    // Working from the bottom up keeps each target empty, as moveRow requires. Inserting at 2
    // among 5 rows moves 4 to 5, 3 to 4 and 2 to 3, leaving row 2 blank for the item. Row and
    // RowSel keep their numbers.
    for (int r = Rows(); r > row; --r) moveRow(r - 1, r);
    rows_.insert(rows_.begin() + row, RowStore{});
    std::size_t pos = 0;
    for (int c = 0; c < Cols(); ++c) {
        const std::size_t tab = item.find('\t', pos);
        assignText(at(row, c), item.substr(pos, tab == std::string_view::npos ? std::string_view::npos : tab - pos));
        if (tab == std::string_view::npos) break;
        pos = tab + 1;
    }
    for (auto* o : observers_) o->rowsInserted(row, 1);
}

void FlexGrid::RemoveItem(int index) {
    checkRow(index);
    if (index < fixedRows_ || Rows() - 1 < fixedRows_)
        outOfRange("FlexGrid: RemoveItem of a fixed row");
    // Cleared first, because moveRow would overwrite its slot numbers and lose them. The shift
    // leaves the last row blank, so resizeCells can drop its block without losing a text.
    clearRow(index);
    for (int r = index; r + 1 < Rows(); ++r) moveRow(r + 1, r);
    resizeCells(Rows() - 1);
    rows_.erase(rows_.begin() + index);
    clampCursor();
    for (auto* o : observers_) o->rowsRemoved(index, 1);
}

void FlexGrid::setRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    for (auto* o : observers_) o->redrawChanged(on);
}

void FlexGrid::setTopRow(int row) {
    const int last = std::max(0, Rows() - 1);
    const int v = std::clamp(row, std::min(fixedRows_, last), last);
    if (v == topRow_) return;
    topRow_ = v;
    for (auto* o : observers_) o->scrollChanged();
}

void FlexGrid::setLeftCol(int col) {
    const int last = std::max(0, Cols() - 1);
    const int v = std::clamp(col, std::min(fixedCols_, last), last);
    if (v == leftCol_) return;
    leftCol_ = v;
    for (auto* o : observers_) o->scrollChanged();
}

void FlexGrid::setScrollBars(int code) {
    if (code < flexScroll::None || code > flexScroll::Both)
        outOfRange("FlexGrid: ScrollBars code out of range");
    if (code == scrollBars_) return;
    scrollBars_ = code;
    for (auto* o : observers_) o->scrollBarsChanged();
}

// The grid keeps a plain pointer, so an observer has to be removed before it is destroyed.
// listening_ counts the observers whose cellsHeard_ is false; at 0, cellsWritten skips
// notifyCells.
void FlexGrid::addObserver(FlexGridObserver* o) {
    if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end()) {
        observers_.push_back(o);
        o->cellsHeard_ = false;
        ++listening_;
    }
}

void FlexGrid::removeObserver(FlexGridObserver* o) {
    const auto it = std::find(observers_.begin(), observers_.end(), o);
    if (it == observers_.end()) return;
    if (!o->cellsHeard_) --listening_;
    observers_.erase(it);
}

void FlexGrid::rearmCells(FlexGridObserver* o) {
    if (o->cellsHeard_ && std::find(observers_.begin(), observers_.end(), o) != observers_.end()) {
        o->cellsHeard_ = false;
        ++listening_;
    }
}

// A callback must not add or remove observers, as that would invalidate the running loop.
void FlexGrid::notifyCells(int r1, int c1, int r2, int c2) {
    for (auto* o : observers_) {
        if (o->cellsOnce_) {
            if (o->cellsHeard_) continue;
            // Marked before the call, so that the observer can rearm itself from inside
            // cellsChanged.
            o->cellsHeard_ = true;
            --listening_;
        }
        o->cellsChanged(r1, c1, r2, c2);
    }
}

void FlexGrid::notifySelection() {
    for (auto* o : observers_) o->selectionChanged();
}

} // namespace tavo
