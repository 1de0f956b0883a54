/*
 * Gives a grid view spreadsheet behaviour: clipboard, keys, row changes, column fitting, paged
 * printing and scrolling. Key codes go to fncFlexGridKeyDown, which calls the copy, cut, clear and
 * paste functions and keeps gFlexGridCopyPending, the flag that lets Enter paste. Work on many
 * cells holds repainting back through BusyFrame or RedrawOff, whose destructors put it back on
 * whichever return is taken. Printing hides the rows and columns left out by giving them size 0,
 * lets paintPages draw the rest in runs, then restores sizes and scroll position.
 */
#include "services/modFlexGrid/modFlexGrid_qt.h"

#include "platform/core/host.h"
#include "platform/qt/printers.h"
#include "platform/qt/qthost.h"
#include "platform/qt/qtext.h"
#include "platform/qt/twips.h"
#include "tavo_version.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavo {

namespace {

// The window the grid sits on: the widget an MDI child shows, or the top-level window.
QWidget* formOf(QWidget& w)
{
    QWidget* f = w.parentWidget();
    if (!f)
        return &w;
    // The climb stops below a QMdiSubWindow, so the cursor and font used by callers are those of
    // the child's own widget and not of its frame.
    while (!f->isWindow() && f->parentWidget() && !qobject_cast<QMdiSubWindow*>(f->parentWidget()))
        f = f->parentWidget();
    return f;
}

// Hourglass on the window and repainting held back; both restored as they were.
class BusyFrame {
public:
    // Members are initialised in the order they are declared, so grid_ must stay above redraw_,
    // which reads it. Redraw is read here, before the body turns it off.
    explicit BusyFrame(FlexGridView& v) : grid_(v.grid()), form_(formOf(v)), redraw_(grid_.Redraw())
    {
        form_->setCursor(Qt::WaitCursor);
        grid_.setRedraw(false);
    }
    ~BusyFrame()
    {
        grid_.setRedraw(redraw_);
        form_->unsetCursor();
    }
    BusyFrame(const BusyFrame&) = delete;
    BusyFrame& operator=(const BusyFrame&) = delete;

private:
    FlexGrid& grid_;
    QWidget* form_;
    bool redraw_;
};

// Holds repainting back without touching the cursor. It restores the value it found, so inside a
// scope that has already turned Redraw off it leaves it off.
class RedrawOff {
public:
    explicit RedrawOff(FlexGrid& g) : g_(g), redraw_(g.Redraw()) { g_.setRedraw(false); }
    ~RedrawOff() { g_.setRedraw(redraw_); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    FlexGrid& g_;
    bool redraw_;
};

// The runtime's conversion to a 32-bit integer: halves to even.
int toLong(double v) { return static_cast<int>(std::nearbyint(v)); }

bool rowHasText(const FlexGrid& g, int r, int c1, int c2)
{
    for (int c = c1; c <= c2; ++c)
        if (!g.TextMatrix(r, c).empty())
            return true;
    return false;
}

bool colHasText(const FlexGrid& g, int c, int r1, int r2)
{
    for (int r = r1; r <= r2; ++r)
        if (!g.TextMatrix(r, c).empty())
            return true;
    return false;
}

// Parks the height in RowData, where fncFlexGridPrint finds it again. Hide a row once only before
// restoring it: a second call would park the 0.
void hideRow(FlexGrid& g, int r)
{
    g.setRowData(r, g.RowHeight(r));
    g.setRowHeight(r, 0);
}

void hideCol(FlexGrid& g, int c)
{
    g.setColData(c, g.ColWidth(c));
    g.setColWidth(c, 0);
}

// A run of shown rows (columns) that goes on one page: the first of them and their size.
struct Run {
    int first;
    double size;
};

// The shown (non-zero) sizes from `from` on, cut into runs of at most `room` twips; a run holds
// at least one, so a row taller than the page still prints, cut at its edge.
template <class Size> std::vector<Run> runsOf(int from, int count, double room, Size size)
{
    // With room 1000 and sizes 400, 500, 0, 300 the runs are {0, 900} and {3, 300}: 900 + 300
    // would pass 1000, and the hidden third item is skipped, so it never starts a run.
    std::vector<Run> runs;
    for (int k = from; k < count; ++k) {
        const double s = size(k);
        if (s <= 0)
            continue;
        // The new run starts at size 0 because the line below adds this item's size to it, as for
        // an item that joins an open run.
        if (runs.empty() || runs.back().size + s > room)
            runs.push_back({k, 0});
        runs.back().size += s;
    }
    if (runs.empty())
        runs.push_back({from, 0}); // the fixed rows and columns alone
    return runs;
}

// Fixed rows and columns are painted on every page, so the caller takes this total off the room
// left for the scrollable ones.
template <class Size> double fixedSize(int fixed, Size size)
{
    double total = 0;
    for (int k = 0; k < fixed; ++k)
        total += size(k);
    return total;
}

// The pages of the grid as it stands (hidden rows and columns left out): down the rows first,
// then across to the next columns, the fixed rows and columns on every page, each page headed
// by the caption and its number.
std::string paintPages(FlexGridView& v, QPrinter& printer, const std::string& caption)
{
    FlexGrid& g = v.grid();
    // Device pixels per twip, at 1440 twips to the inch. At 600 dots per inch the scale is about
    // 0.417, and a paint area 4800 pixels wide is 11520 twips.
    const double scale = printer.resolution() / 1440.0;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double width = page.width() / scale, height = page.height() / scale;

    QFont font = v.font();
    // The painter is scaled to twips below, so a font pixel is one twip there and the screen size
    // has to be multiplied up. The floor of 1 is there because setPixelSize needs a size above 0.
    font.setPixelSize(std::max(1, QFontInfo(v.font()).pixelSize()) * kTwipsPerPixel);
    const QFontMetricsF metrics(font);
    const double head = std::ceil(metrics.height() * 1.5);

    const auto rowHeight = [&](int r) { return double(g.RowHeight(r)); };
    const auto colWidth = [&](int c) { return double(g.ColWidth(c)); };
    const double fixedHeight = fixedSize(g.FixedRows(), rowHeight);
    const double fixedWidth = fixedSize(g.FixedCols(), colWidth);
    // The heading and the fixed rows are taken off the page height first, so a run of rows fits
    // below both.
    const std::vector<Run> rows = runsOf(g.FixedRows(), g.Rows(), height - head - fixedHeight, rowHeight);
    const std::vector<Run> cols = runsOf(g.FixedCols(), g.Cols(), width - fixedWidth, colWidth);
    const int pages = static_cast<int>(rows.size() * cols.size());
    // The page count is known before the painter starts, so a print with no wanted page ends here
    // with its reason and no begun job.
    if (std::string none = noPageWanted(printer, pages); !none.empty())
        return none;

    QPainter p;
    if (std::string failure = beginPrinting(p, printer); !failure.empty())
        return failure;
    p.scale(scale, scale);
    int number = 0;
    bool first = true;
    for (const Run& across : cols) {
        for (const Run& down : rows) {
            // The number goes up for skipped pages too, so a print of page 3 alone is still headed
            // "Page 3 of 5".
            if (!pageWanted(printer, ++number))
                continue;
            // The printer already stands on its first page once painting has begun. A new one is
            // asked for only between printed pages, so skipped pages leave no blank sheets.
            if (!first && !printer.newPage()) {
                p.end();
                return "a new page could not be started";
            }
            first = false;
            p.save();
            p.setFont(font);
            p.setPen(Qt::black);
            const QString pageText = QStringLiteral("Page %1 of %2").arg(number).arg(pages);
            const double pageTextWidth = metrics.horizontalAdvance(pageText);
            const QRectF line(0, 0, width, metrics.height());
            p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, pageText);
            p.drawText(line.adjusted(0, 0, -pageTextWidth - metrics.averageCharWidth() * 2, 0),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       metrics.elidedText(toQString(caption), Qt::ElideRight, width - pageTextWidth * 1.5));
            p.restore();

            // The picture starts at TopRow and LeftCol and ends where the run does.
            g.setTopRow(down.first);
            g.setLeftCol(across.first);
            // The shift by the heading height applies to this picture alone; save and restore keep
            // it from adding up over the pages.
            p.save();
            p.translate(0, head);
            v.paintPicture(p, fixedWidth + across.size, fixedHeight + down.size);
            p.restore();
        }
    }
    return endPrinting(p);
}

} // namespace

bool fncFlexGridIsRowEmpty(const FlexGridView& grid, int16_t row) { return fncFlexGridIsRowEmpty(grid.grid(), row); }

bool fncFlexGridAutoColWidth(FlexGridView& v)
{
    FlexGrid& g = v.grid();
    RedrawOff hold(g);
    const int mr = g.MouseRow(), mc = g.MouseCol();
    // A scrollable cell is left to the caller. Of what remains, only a header cell goes on: fixed
    // cells beside the scrollable rows and points outside the grid return true with nothing
    // fitted.
    if (mc >= g.FixedCols() && mr >= g.FixedRows())
        return false;
    if (mr >= g.FixedRows() || mr < 0 || mc < 0)
        return true;
    // The clicked column is made current before the selection is read, because the loop below fits
    // the columns of that block.
    if (mc != g.ColSel())
        g.setCol(mc);
    QWidget* form = formOf(v);
    form->setCursor(Qt::WaitCursor);
    const QFontMetricsF fm(form->font());
    const CellBlock b = g.selection();
    for (int c = b.col1; c <= b.col2; ++c) {
        // Starting at 1 keeps a fitted column from getting width 0, which is how a hidden column
        // is marked. Fixed rows are measured too, so headers fit as well.
        int w = 1;
        for (int r = 0; r < g.Rows(); ++r) {
            // The text is measured in the form's font with a space on both sides, which leaves a
            // margin in the cell.
            const double t = pixelsToTwips(fm.horizontalAdvance(QLatin1Char(' ') + toQString(g.TextMatrix(r, c)) + QLatin1Char(' ')));
            if (w < t)
                w = toLong(t);
        }
        g.setColWidth(c, w);
    }
    form->unsetCursor();
    return true;
}

void fncFlexGridCopy(FlexGridView& v)
{
    host().clearClipboard();
    BusyFrame busy(v);
    host().setClipboardText(v.grid().Clip());
}

void fncFlexGridCut(FlexGridView& v)
{
    // The copy must come first, since clearing empties the very cells it reads.
    fncFlexGridCopy(v);
    fncFlexGridClear(v);
}

void fncFlexGridClear(FlexGridView& v)
{
    FlexGrid& g = v.grid();
    BusyFrame busy(v);
    const CellBlock b = g.selection();
    for (int r = b.row1; r <= b.row2; ++r)
        for (int c = b.col1; c <= b.col2; ++c)
            g.setTextMatrix(r, c, "");
}

// Acts on the current cell or the selection. Enter pastes while a keyboard copy or cut is pending
// and otherwise moves down a row; Enter and Tab stop at the last row or column and do not wrap.
void fncFlexGridKeyDown(FlexGridView& v, int16_t keyCode, int16_t shift)
{
    FlexGrid& g = v.grid();
    auto paste = [&] {
        // A paste that does not fit leaves the flag set, so Enter tries again from another cell.
        // The focus goes back to the grid after the message box.
        if (fncFlexGridPaste(v))
            gFlexGridCopyPending = false;
        else
            v.setFocus();
    };
    switch (keyCode) {
    case vbKey::Return:
        if (gFlexGridCopyPending)
            paste();
        else if (g.Row() < g.Rows() - 1)
            g.setRow(g.Row() + 1);
        break;
    case vbKey::Tab:
        if (g.Col() < g.Cols() - 1)
            g.setCol(g.Col() + 1);
        break;
    case vbKey::Delete:
        // The shift bits are compared as a whole: Shift alone cuts, while Delete with any other
        // combination, such as Ctrl+Shift, clears.
        if (shift == vbShift::Shift) {
            fncFlexGridCut(v);
            gFlexGridCopyPending = true;
        } else {
            fncFlexGridClear(v);
        }
        break;
    case vbKey::Back: fncFlexGridClear(v); break;
    case vbKey::Insert:
        if (shift == vbShift::Shift) {
            paste();
        } else if (shift == vbShift::Ctrl) {
            fncFlexGridCopy(v);
            gFlexGridCopyPending = true;
        }
        break;
    default: break;
    }
}

void fncFlexGridInsertRows(FlexGridView& v, double rowHeight)
{
    FlexGrid& g = v.grid();
    BusyFrame busy(v);
    // The block is copied before the loop, so the count and the first row stay fixed whatever
    // AddItem does to the selection.
    const CellBlock b = g.selection();
    const int h = toLong(rowHeight);
    for (int i = 0; i < b.rowCount(); ++i) {
        // Each row goes in at the same index and pushes the earlier ones down. With rows 4 to 6
        // selected, three rows are added at 4 and the old row 4 ends up as row 7.
        g.AddItem("", b.row1);
        g.setRowHeight(b.row1, h);
    }
}

void fncFlexGridDeleteRows(FlexGridView& v, double rowHeight)
{
    FlexGrid& g = v.grid();
    BusyFrame busy(v);
    const CellBlock b = g.selection();
    const int h = toLong(rowHeight);
    for (int i = 0; i < b.rowCount(); ++i) {
        // The same index is removed each time because the rows below move up: for rows 4 and 5,
        // row 4 is removed twice. Appending in the same round keeps the row count steady, so
        // Rows() - 1 is the row just added.
        g.RemoveItem(b.row1);
        g.AddItem("");
        g.setRowHeight(g.Rows() - 1, h);
    }
}

bool fncFlexGridPaste(FlexGridView& v)
{
    FlexGrid& g = v.grid();
    const PasteText t = fncFlexGridPasteText(host().clipboardText());
    BusyFrame busy(v);
    // Checked before anything is written, so a refused paste changes no cell. With 10 rows and the
    // current row 8, two lines fit (8 + 2 = 10) and three do not. The width is judged by the last
    // line only.
    if (g.Row() + t.lines > g.Rows() || g.Col() + t.cells > g.Cols()) {
        host().messageBox("Can't paste.", mb::Information, std::string(TAVO_APP_TITLE) + " MSFlexGrid");
        return false;
    }
    // Clip fills the selected block, so the selection is first stretched to the size of the text:
    // two lines from row 3 give RowSel 4.
    g.setRowSel(g.Row() + t.lines - 1);
    g.setColSel(g.Col() + t.cells - 1);
    g.setClip(t.text);
    return true;
}

std::string fncFlexGridPrint(FlexGridView& v, QPrinter& printer, const std::string& caption)
{
    FlexGrid& g = v.grid();
    BusyFrame busy(v);
    const int scrollBars = g.ScrollBars();
    g.setScrollBars(flexScroll::None);
    const int top = g.TopRow(), left = g.LeftCol();
    const int fr = g.FixedRows(), fc = g.FixedCols();
    const CellBlock b = g.selection();
    const bool block = !g.isSingleCell();
    // First hidden row and column of the used area, needed for the restore. These starting values
    // hold when the loops below find no text and hide everything after the first scrollable one.
    int lastRow = fr + 1, lastCol = fc + 1;

    if (block) {
        for (int r = fr; r < g.Rows(); ++r)
            if (r < b.row1 || r > b.row2)
                hideRow(g, r);
        for (int c = fc; c < g.Cols(); ++c)
            if (c < b.col1 || c > b.col2)
                hideCol(g, c);
    } else {
        // The used area: trailing empty rows and columns go; the first scrollable ones stay.
        for (int r = g.Rows() - 1; r >= fr + 1; --r) {
            if (rowHasText(g, r, fc, g.Cols() - 1)) {
                lastRow = r + 1;
                break;
            }
            hideRow(g, r);
        }
        for (int c = g.Cols() - 1; c >= fc + 1; --c) {
            if (colHasText(g, c, fr, g.Rows() - 1)) {
                lastCol = c + 1;
                break;
            }
            hideCol(g, c);
        }
    }
    // A failure is kept and returned at the end, so the restoring below runs whether or not the
    // pages were printed.
    const std::string failure = paintPages(v, printer, caption);

    // The conditions must match those used for hiding. Only hidden rows and columns have their
    // size parked in RowData or ColData, and reading it for another would set a wrong size.
    if (block) {
        for (int r = fr; r < g.Rows(); ++r)
            if (r < b.row1 || r > b.row2)
                g.setRowHeight(r, g.RowData(r));
        for (int c = fc; c < g.Cols(); ++c)
            if (c < b.col1 || c > b.col2)
                g.setColWidth(c, g.ColData(c));
    } else {
        for (int r = lastRow; r < g.Rows(); ++r)
            g.setRowHeight(r, g.RowData(r));
        for (int c = lastCol; c < g.Cols(); ++c)
            g.setColWidth(c, g.ColData(c));
    }
    // paintPages moves TopRow and LeftCol for each page, so both are put back, after the sizes
    // they depend on.
    g.setTopRow(top);
    g.setLeftCol(left);
    g.setScrollBars(scrollBars);
    return failure;
}

void fncFlexGridShowCell(FlexGridView& v)
{
    FlexGrid& g = v.grid();
    // A table growing by a row per step asks at every step, and mostly nothing moves: the
    // scroll position is worked out first and set only when it changes.
    int top = g.TopRow();
    // RowPos is asked where the row would lie with `top` as the first scrolled row, so nothing
    // moves yet. Going up stops at half the view or at the first scrollable row: with rows of 300
    // in a view 3000 high and no fixed rows, five rows end up above the current one.
    if (!v.RowIsVisible(g.Row())) {
        top = g.Row();
        while (v.RowPos(g.Row(), top) < v.Height() / 2 && top > g.FixedRows())
            --top;
    }
    int left = g.LeftCol();
    if (!v.ColIsVisible(g.Col())) {
        left = g.Col();
        while (v.ColPos(g.Col(), left) < v.Width() / 2 && left > g.FixedCols())
            --left;
    }
    if (top == g.TopRow() && left == g.LeftCol())
        return;
    RedrawOff hold(g);
    g.setTopRow(top);
    g.setLeftCol(left);
}

void fncFlexGridSelectAll(FlexGridView& v)
{
    FlexGrid& g = v.grid();
    // Fixed rows and columns stay outside the block, so a clear that follows leaves the headers
    // alone.
    g.select(g.FixedRows(), g.FixedCols(), g.Rows() - 1, g.Cols() - 1);
}

} // namespace tavo
