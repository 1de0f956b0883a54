/*
 * Runs the grid helpers against a FlexGridView and compares the results with literal values. Most
 * tests fill the grid with known text, select a block, call one helper and then look at the
 * scrollable cells, the current cell, the clipboard or the scroll position. Clipboard and message
 * boxes go through the scripted host, so an expected message is announced before the call that
 * raises it. The flag gFlexGridCopyPending is global and links a copy to a later Return key, so
 * the fixture resets it. The printing tests write a PDF and search its text.
 */
#include "services/modFlexGrid/modFlexGrid_qt.h"

#include "tests/support/pdf.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_windir.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "platform/core/profile.h"

#include <string>

using namespace tavo;
using tavo::test::ScriptedHost;

namespace {

// A grid of rows x cols with one fixed row and column, every scrollable cell ".".
void fill(FlexGrid& g, int rows, int cols, const std::string& text = ".")
{
    // The size is set before the texts so that the cells exist. Row 0 and column 0 are not written
    // here, so tests that need headers set them separately.
    g.setRows(rows);
    g.setCols(cols);
    for (int r = 1; r < rows; ++r)
        for (int c = 1; c < cols; ++c)
            g.setTextMatrix(r, c, text);
}

// The scrollable cells, rows joined by "|", cells by ",".
std::string dump(const FlexGrid& g)
{
    std::string s;
    // The separator goes before each cell but the first of its row, so empty cells stay countable:
    // a row with "." and two empty cells reads ".,,".
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (r > g.FixedRows())
            s += "|";
        for (int c = g.FixedCols(); c < g.Cols(); ++c)
            s += (c > g.FixedCols() ? "," : "") + g.TextMatrix(r, c);
    }
    return s;
}

struct GridHelpers : ::testing::Test {
    ScriptedHost host;
    FlexGridView view;
    // Refers to the grid inside view, so it must stay declared after view: members are initialised
    // in declaration order.
    FlexGrid& g = view.grid();
    // A copy left pending by an earlier test would turn Return from a step down into a paste.
    void SetUp() override { gFlexGridCopyPending = false; }
};

} // namespace

TEST(FlexGridPasteText, LineBreaksOfEveryKind)
{
    // The columns are the input, the text with breaks turned into "\r", the line count and the
    // cells per line. With uneven lines cells is not the widest count: three cells above two give
    // 2. Empty text still counts as one line of one cell, which is why pasting it blanks a cell in
    // the next test.
    struct Case { const char* in; const char* text; int lines; int cells; } cases[] = {
        {"a\tb\r\nc\td\r\n", "a\tb\rc\td", 2, 2},
        {"a\tb\nc\td\n", "a\tb\rc\td", 2, 2},
        {"a\tb\rc\td\r", "a\tb\rc\td", 2, 2},
        {"a\tb\tc\rd\te", "a\tb\tc\rd\te", 2, 2},
        {"", "", 1, 1},
        {"x\r\n\r\n", "x\r", 2, 1}, // only one trailing break goes
        {"\t", "\t", 1, 2},
    };
    for (auto c : cases) {
        const PasteText p = fncFlexGridPasteText(c.in);
        EXPECT_EQ(p.text, c.text) << c.in;
        EXPECT_EQ(p.lines, c.lines) << c.in;
        EXPECT_EQ(p.cells, c.cells) << c.in;
    }
}

TEST_F(GridHelpers, PasteFromTheCurrentCell)
{
    // row and col are the current cell, rowSel and colSel the other corner of the selection. The
    // block must fit from the current cell to the grid's end: two lines at row 3 fill rows 3 and
    // 4, while at row 4 they would need row 5 and nothing is written. Likewise three cells from
    // column 2 would need column 4, and the last is 3.
    struct Case {
        const char* clip;
        int row, col, rowSel, colSel;
        bool ok;
        const char* after;
    } cases[] = {
        // 5 x 4 with one fixed row and column: 4 rows and 3 columns of "."
        {"a\tb\r\nc\td\r\n", 1, 1, 1, 1, true, "a,b,.|c,d,.|.,.,.|.,.,."},
        {"a\tb\nc\td\n", 1, 1, 1, 1, true, "a,b,.|c,d,.|.,.,.|.,.,."},
        {"a\tb\tc\rd\te", 1, 1, 1, 1, true, "a,b,.|d,e,.|.,.,.|.,.,."},
        {"a\tb\rc\td", 3, 2, 3, 2, true, ".,.,.|.,.,.|.,a,b|.,c,d"},
        {"", 2, 2, 2, 2, true, ".,.,.|.,,.|.,.,.|.,.,."},
        // from the current cell even when the selection was made upwards
        {"a\tb", 2, 2, 1, 1, true, ".,.,.|.,a,b|.,.,.|.,.,."},
        {"a\tb\r\nc\td\r\n", 4, 1, 4, 1, false, ".,.,.|.,.,.|.,.,.|.,.,."},
        {"a\tb\tc", 1, 2, 1, 2, false, ".,.,.|.,.,.|.,.,.|.,.,."},
    };
    for (auto c : cases) {
        // Each case starts from a fresh grid, because the one before may have left its text there.
        fill(g, 5, 4);
        g.select(c.row, c.col, c.rowSel, c.colSel);
        host.setClipboardText(c.clip);
        // Only the refused cases announce a message.
        if (!c.ok)
            host.expectMessage("Can't paste.", mb::OK, TestHost::Match::Exact);
        EXPECT_EQ(fncFlexGridPaste(view), c.ok) << c.clip;
        EXPECT_EQ(dump(g), c.after) << c.clip;
        // The current cell stays put whether the paste succeeds or is refused, and repainting is
        // on again in both cases.
        EXPECT_EQ(g.Row(), c.row);
        EXPECT_EQ(g.Col(), c.col);
        EXPECT_TRUE(g.Redraw());
    }
    const auto& asked = host.asked();
    // Stops the test here if no message was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().title, "Tavo MSFlexGrid");
    EXPECT_EQ(asked.back().buttons, mb::Information);
}

TEST_F(GridHelpers, EnterPastesWhileACopyIsPendingAndRetriesAfterAMiss)
{
    fill(g, 5, 4);
    // The copy takes rows 1 to 2 and columns 1 to 2. Cells are joined by tabs and rows by a lone
    // "\r", a break that the paste side also accepts.
    g.select(1, 1, 2, 2);
    g.setTextMatrix(1, 1, "x");
    fncFlexGridKeyDown(view, vbKey::Insert, vbShift::Ctrl);
    EXPECT_TRUE(gFlexGridCopyPending);
    EXPECT_EQ(host.clipboardText(), "x\t.\r.\t.");

    g.setRow(4); // the 2-row block does not fit on the last row
    host.expectMessage("Can't paste.");
    fncFlexGridKeyDown(view, vbKey::Return, 0);
    // A refused paste keeps the flag, so Return can be tried again elsewhere, and it does not fall
    // back to stepping down a row.
    EXPECT_TRUE(gFlexGridCopyPending);
    EXPECT_EQ(g.Row(), 4);

    // From row 3 the block takes rows 3 and 4, so the "x" lands in row 3, column 1. The success
    // ends the pending state, and the next Return would move down again.
    g.setRow(3);
    fncFlexGridKeyDown(view, vbKey::Return, 0);
    EXPECT_FALSE(gFlexGridCopyPending);
    EXPECT_EQ(dump(g), "x,.,.|.,.,.|x,.,.|.,.,.");
}

TEST_F(GridHelpers, KeyTable)
{
    // The first four columns are the key, the shift mask and the starting cell; the rest give the
    // flag before and the state after. For Delete the whole mask counts: Shift alone cuts, which
    // also copies and sets the flag, while Shift with Ctrl only clears. Shift with Back clears
    // without copying and leaves a pending flag as it was.
    struct Case {
        int key, shift, row, col;
        bool pendingBefore;
        int rowAfter, colAfter;
        bool cleared, copied, pendingAfter;
    } cases[] = {
        {vbKey::Return, 0, 2, 1, false, 3, 1, false, false, false},
        {vbKey::Return, 0, 4, 1, false, 4, 1, false, false, false}, // last row
        {vbKey::Tab, 0, 1, 1, false, 1, 2, false, false, false},
        {vbKey::Tab, vbShift::Shift, 1, 1, false, 1, 2, false, false, false},
        {vbKey::Tab, 0, 1, 3, false, 1, 3, false, false, false}, // last column, no wrap
        {vbKey::Delete, 0, 1, 1, false, 1, 1, true, false, false},
        {vbKey::Delete, vbShift::Shift | vbShift::Ctrl, 1, 1, false, 1, 1, true, false, false},
        {vbKey::Delete, vbShift::Shift, 1, 1, false, 1, 1, true, true, true},
        {vbKey::Back, vbShift::Shift, 1, 1, true, 1, 1, true, false, true},
        {vbKey::Insert, vbShift::Ctrl, 1, 1, false, 1, 1, false, true, true},
        {vbKey::Insert, 0, 1, 1, false, 1, 1, false, false, false},
        {vbKey::Insert, vbShift::Alt | vbShift::Shift, 1, 1, false, 1, 1, false, false, false},
        {vbKey::F2, 0, 1, 1, true, 1, 1, false, false, true},
    };
    for (auto c : cases) {
        // The cell text "v" and the clipboard text "old" differ, so a missing copy and an unwanted
        // one both show up.
        fill(g, 5, 4, "v");
        g.select(c.row, c.col, c.row, c.col);
        host.setClipboardText("old");
        gFlexGridCopyPending = c.pendingBefore;
        fncFlexGridKeyDown(view, int16_t(c.key), int16_t(c.shift));
        const std::string what = std::to_string(c.key) + "/" + std::to_string(c.shift);
        EXPECT_EQ(g.Row(), c.rowAfter) << what;
        EXPECT_EQ(g.Col(), c.colAfter) << what;
        // Looks at the cell the case started from, since Return and Tab may have moved the current
        // cell.
        EXPECT_EQ(g.TextMatrix(c.row, c.col), c.cleared ? "" : "v") << what;
        EXPECT_EQ(host.clipboardText(), c.copied ? "v" : "old") << what;
        EXPECT_EQ(gFlexGridCopyPending, c.pendingAfter) << what;
    }
}

TEST_F(GridHelpers, ClearAndCutTakeTheBlockWhicheverCornerIsCurrent)
{
    fill(g, 5, 4);
    // The current cell is the bottom right corner here, so the helper has to sort the corners
    // before it walks the block of rows 2 to 3 and columns 2 to 3.
    g.select(3, 3, 2, 2); // made from bottom right to top left
    fncFlexGridCut(view);
    EXPECT_EQ(host.clipboardText(), ".\t.\r.\t.");
    EXPECT_EQ(dump(g), ".,.,.|.,,|.,,|.,.,.");

    fill(g, 5, 4);
    // The other diagonal: rows run downwards while columns run backwards, so each direction has to
    // be sorted on its own.
    g.select(2, 3, 3, 2);
    fncFlexGridClear(view);
    EXPECT_EQ(dump(g), ".,.,.|.,,|.,,|.,.,.");
}

TEST_F(GridHelpers, RepaintingStaysOffWhenItWasOff)
{
    fill(g, 5, 4);
    // The helpers must put back the setting they found instead of switching repainting on, or a
    // caller that turned it off around several calls would get repaints in between.
    g.setRedraw(false);
    fncFlexGridClear(view);
    fncFlexGridInsertRows(view, 240);
    EXPECT_FALSE(g.Redraw());
}

TEST_F(GridHelpers, DeleteKeepsTheRowCountAndInsertAddsTheSelection)
{
    // Column 1 holds each row's own number, so after a shift the text tells which row a line came
    // from.
    auto numbered = [&] {
        g.setRows(20);
        g.setCols(3);
        for (int r = 1; r < 20; ++r)
            g.setTextMatrix(r, 1, std::to_string(r));
    };
    numbered();
    g.select(5, 1, 3, 1); // rows 3..5, made upwards
    // Rows 3 to 5 go and rows 6 to 19 move up by three, so old row 6 is found at 3 and old row 19
    // at 16. Three empty rows of the given height, 17 to 19, fill the end and keep the count at
    // 20.
    fncFlexGridDeleteRows(view, 300);
    EXPECT_EQ(g.Rows(), 20);
    EXPECT_EQ(g.TextMatrix(2, 1), "2");
    EXPECT_EQ(g.TextMatrix(3, 1), "6");
    EXPECT_EQ(g.TextMatrix(16, 1), "19");
    for (int r = 17; r < 20; ++r) {
        EXPECT_TRUE(fncFlexGridIsRowEmpty(view, int16_t(r))) << r;
        EXPECT_EQ(g.RowHeight(r), 300) << r;
    }

    numbered();
    g.select(3, 1, 5, 2);
    // The new rows go in above the first selected row, one for each selected row: 20 + 3 = 23, old
    // row 3 moves to 6 and old row 19 to 22. The height 299.5 lies between 299 and 300 and goes to
    // the even 300.
    fncFlexGridInsertRows(view, 299.5); // converted halves to even
    EXPECT_EQ(g.Rows(), 23);
    EXPECT_EQ(g.TextMatrix(2, 1), "2");
    for (int r = 3; r <= 5; ++r) {
        EXPECT_TRUE(fncFlexGridIsRowEmpty(view, int16_t(r))) << r;
        EXPECT_EQ(g.RowHeight(r), 300) << r;
    }
    EXPECT_EQ(g.TextMatrix(6, 1), "3");
    EXPECT_EQ(g.TextMatrix(22, 1), "19");
}

TEST_F(GridHelpers, EmptyRowLooksOnlyAtScrollableColumns)
{
    fill(g, 3, 3, "");
    // Text in the fixed column does not make a row count as used, but a single blank in a
    // scrollable cell does.
    g.setTextMatrix(1, 0, "1");
    EXPECT_TRUE(fncFlexGridIsRowEmpty(g, 1));
    g.setTextMatrix(1, 2, " ");
    EXPECT_FALSE(fncFlexGridIsRowEmpty(g, 1));
}

TEST_F(GridHelpers, SelectAllTakesEveryScrollableCell)
{
    fill(g, 6, 4);
    g.select(3, 2, 3, 2);
    fncFlexGridSelectAll(view);
    // The block reads first row, first column, last row, last column. In a 6 x 4 grid with one
    // fixed row and column that is 1, 1 to 5, 3, and the current cell moves to its top left.
    EXPECT_EQ(g.selection(), (CellBlock{1, 1, 5, 3}));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
}

TEST_F(GridHelpers, AutoColWidthOnlyFromTheHeaderRow)
{
    fill(g, 4, 4, "");
    // The longest text is in a data row and not in the header, so a width taken from the header
    // alone would fail below.
    g.setTextMatrix(2, 2, "a much longer text");
    g.setTextMatrix(0, 2, "Head");
    const int before = g.ColWidth(2);

    // The arguments are row and column. The result does not say that a width changed: over the
    // fixed column it is true although column 2 keeps its width, and only the scrollable cell
    // gives false here.
    g.setMouseCell(2, 2);
    EXPECT_FALSE(fncFlexGridAutoColWidth(view));
    g.setMouseCell(2, 0);
    EXPECT_TRUE(fncFlexGridAutoColWidth(view));
    EXPECT_EQ(g.ColWidth(2), before);
    g.setMouseCell(0, -1); // right of the last column
    EXPECT_TRUE(fncFlexGridAutoColWidth(view));
    EXPECT_EQ(g.ColWidth(2), before);

    g.setMouseCell(0, 2);
    EXPECT_TRUE(fncFlexGridAutoColWidth(view));
    EXPECT_EQ(g.Col(), 2);
    // Measured with the view's own font, because text widths depend on the fonts of the machine.
    // The factor 15 turns pixels into twips: 1440 twips per inch over 96 pixels.
    const QFontMetricsF fm(view.font());
    // The widest text of the column, a blank on either side, in twips.
    EXPECT_EQ(g.ColWidth(2), int(std::nearbyint(15 * fm.horizontalAdvance(" a much longer text "))));
    EXPECT_TRUE(g.Redraw());
}

TEST_F(GridHelpers, ShowCellScrollsAHiddenRowTowardsTheMiddle)
{
    g.setRows(100);
    g.setCols(3);
    view.resize(300, 200); // 4500 x 3000 twips
    view.show();
    // Row 50 lies below the visible rows at first. Top row 44 puts it at 240 + 6 * 240 = 1680,
    // while 45 would give 1440, which is less than the half height of 1500.
    g.select(50, 1, 50, 1);
    fncFlexGridShowCell(view);
    // RowPos(50) = 240 (header) + (50 - TopRow) * 240 must reach 3000 / 2: TopRow 44.
    EXPECT_EQ(g.TopRow(), 44);
    // With top row 44, row 46 starts at 240 + 2 * 240 = 720 of 3000 twips.
    g.select(46, 1, 46, 1); // shown: no scrolling
    fncFlexGridShowCell(view);
    EXPECT_EQ(g.TopRow(), 44);
    // Row 2 is above the visible part and too near the start to reach the middle, so the scroll
    // ends at row 1, the first one that can scroll.
    g.select(2, 1, 2, 1);
    fncFlexGridShowCell(view);
    EXPECT_EQ(g.TopRow(), 1);
}

// ---- printing -------------------------------------------------------------------------------

namespace {

using tavo::test::Printed;

Printed printToPdf(FlexGridView& view, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // An empty result means that printing succeeded. A fatal ASSERT cannot be used here, since it
    // needs a function that returns void.
    EXPECT_EQ(fncFlexGridPrint(view, printer, "Grid"), "");
    return tavo::test::readPdf(path);
}

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

} // namespace

TEST_F(GridHelpers, PrintsTheSelectionAndRestoresEverySize)
{
    // The page text is checked through an external tool, so without it the test is skipped and
    // does not fail.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is needed to read the page";
    g.setRows(6);
    g.setCols(5);
    // Each text names its own place, such as H3 for a header, L2 for a row label and r2c3 for a
    // cell. Heights and widths differ from one row or column to the next, so a size restored to
    // the wrong one is noticed.
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 5; ++c)
            g.setTextMatrix(r, c, r == 0 ? "H" + std::to_string(c) : c == 0 ? "L" + std::to_string(r)
                                                                  : "r" + std::to_string(r) + "c" + std::to_string(c));
        g.setRowHeight(r, 240 + 15 * r);
    }
    for (int c = 0; c < 5; ++c)
        g.setColWidth(c, 900 + 30 * c);
    // Row 2 is not the starting top row, so losing the scroll position during printing would show
    // at the end.
    g.setTopRow(2);
    g.select(3, 3, 2, 2); // upwards

    QTemporaryDir dir;
    const Printed p = printToPdf(view, dir.filePath("sel.pdf"));
    EXPECT_EQ(p.pages, 1);
    // The selection covers rows 2 to 3 and columns 2 to 3. Only the headers and labels belonging
    // to it are printed along with its cells.
    for (const char* shown : {"H2", "H3", "L2", "L3", "r2c2", "r2c3", "r3c2", "r3c3"})
        EXPECT_TRUE(has(p.text, shown)) << shown << " in " << p.text;
    for (const char* hidden : {"H1", "H4", "L1", "L4", "r1c1", "r4c4", "r5c2"})
        EXPECT_FALSE(has(p.text, hidden)) << hidden << " in " << p.text;

    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(g.RowHeight(r), 240 + 15 * r) << r;
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g.ColWidth(c), 900 + 30 * c) << c;
    EXPECT_EQ(g.TopRow(), 2);
    EXPECT_EQ(g.ScrollBars(), flexScroll::Both);
    EXPECT_TRUE(g.Redraw());
}

TEST_F(GridHelpers, PrintsTheUsedAreaOfAnEmptyGridAsItsFirstCell)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is needed to read the page";
    g.setRows(5);
    g.setCols(4);
    for (int c = 0; c < 4; ++c)
        g.setTextMatrix(0, c, "H" + std::to_string(c));
    for (int r = 1; r < 5; ++r)
        g.setTextMatrix(r, 0, "L" + std::to_string(r));
    // A selection of one cell does not limit the print; the used area is taken instead. No
    // scrollable cell has text yet, so that area is row 1, column 1 with its header and label, and
    // not the selected cell.
    g.select(3, 2, 3, 2);

    QTemporaryDir dir;
    const Printed p = printToPdf(view, dir.filePath("used.pdf"));
    EXPECT_EQ(p.pages, 1);
    for (const char* shown : {"H0", "H1", "L1"})
        EXPECT_TRUE(has(p.text, shown)) << shown << " in " << p.text;
    for (const char* hidden : {"H2", "H3", "L2", "L4"})
        EXPECT_FALSE(has(p.text, hidden)) << hidden << " in " << p.text;
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(g.RowHeight(r), FlexGrid::kDefaultRowHeight) << r;
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(g.ColWidth(c), FlexGrid::kDefaultColWidth) << c;

    // With text in row 2, column 3 the used area reaches them.
    g.setTextMatrix(2, 3, "x");
    const Printed q = printToPdf(view, dir.filePath("used2.pdf"));
    for (const char* shown : {"H3", "L2", "x"})
        EXPECT_TRUE(has(q.text, shown)) << shown << " in " << q.text;
    // Row 3 holds the current cell but has no text, so it stays outside the used area.
    EXPECT_FALSE(has(q.text, "L3"));
}

// Stored grid sizes are bounded when read: a damaged width cannot make a header too wide to
// paint.
TEST(FlexGridStoredSize, BoundedToZeroToOneHundredThousandTwips)
{
    tavo::test::TempWinDir dir;
    // A null stored value means that the key is missing, and only then does the default 1200
    // apply; "abc" reads as 0. The bounds work on the value after it is cut to 32 bits: 4294967297
    // is 2^32 + 1 and comes out as 1, not as 100000.
    const struct {
        const char* stored;
        int width;
    } cases[] = {
        {nullptr, 1200}, {"900", 900}, {"2147483647", 100000}, {"100001", 100000},
        {"-5", 0}, {"4294967297", 1}, {"abc", 0}, {"100000", 100000},
    };
    // The cases share one key in one file, so the missing key has to stay first: after any write
    // the key exists.
    for (const auto& c : cases) {
        if (c.stored)
            WritePrivateProfileStringA("frmTable", "4FixedColWidth0", c.stored, "Tavo.ini");
        EXPECT_EQ(fncFlexGridStoredSize("frmTable", "4FixedColWidth0", 1200, "Tavo.ini"), c.width)
            << (c.stored ? c.stored : "missing");
    }
}
