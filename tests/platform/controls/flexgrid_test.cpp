/*
 * Checks the grid control through its public calls: cell text and numbers, size, cursor,
 * selection, row and column settings, and the events sent to observers. Rows and columns count
 * from 0, with the fixed ones first. The cursor set by Row and Col is one corner of the selection
 * and RowSel and ColSel the other, and calls such as setClip and setCellBackColor work on that
 * state and not on a cell passed in. Changes of size must keep the remaining cells, pull the
 * cursor inside and tell observers in a set order.
 */
#include "platform/controls/flexgrid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using tavo::CellBlock;
using tavo::CellFormat;
using tavo::Color;
using tavo::FlexGrid;

namespace {

FlexGrid& sized(FlexGrid& g, int rows, int cols) {
    g.setRows(rows);
    g.setCols(cols);
    return g;
}

// Writes each event as a line of text in order of arrival, so a test can compare the whole
// sequence at once and also catch events that are extra or missing.
struct Recorder : tavo::FlexGridObserver {
    std::vector<std::string> events;
    void cellsChanged(int r1, int c1, int r2, int c2) override {
        events.push_back("cells " + std::to_string(r1) + "," + std::to_string(c1) + "-" + std::to_string(r2) + "," +
                         std::to_string(c2));
    }
    void rowsInserted(int first, int count) override {
        events.push_back("rows+ " + std::to_string(first) + " " + std::to_string(count));
    }
    void rowsRemoved(int first, int count) override {
        events.push_back("rows- " + std::to_string(first) + " " + std::to_string(count));
    }
    void colsInserted(int first, int count) override {
        events.push_back("cols+ " + std::to_string(first) + " " + std::to_string(count));
    }
    void selectionChanged() override { events.push_back("selection"); }
    void colLayoutChanged(int col) override { events.push_back("layout " + std::to_string(col)); }
};

} // namespace

TEST(FlexGrid, NewGridLooksLikeTheControl) {
    FlexGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    // The cursor starts on the first cell past the fixed row and column.
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.ColWidth(0), 960);
    EXPECT_EQ(g.RowHeight(1), 240);
    EXPECT_EQ(g.ColAlignment(1), tavo::flexAlign::General);
    EXPECT_TRUE(g.Redraw());
    EXPECT_EQ(g.TextMatrix(1, 1), "");
    EXPECT_TRUE(g.cellBackColor(1, 1).automatic);
}

TEST(FlexGrid, GrowingKeepsCellsAndShrinkingKeepsTheCursorInside) {
    FlexGrid g;
    sized(g, 3, 3);
    g.setTextMatrix(2, 2, "x");
    g.setRow(2);
    g.setCol(2);
    sized(g, 10, 9);
    EXPECT_EQ(g.TextMatrix(2, 2), "x");
    EXPECT_EQ(g.TextMatrix(9, 8), "");
    // The cursor was on (2, 2), which no longer exists, so it moves to the last cell left, (1, 1).
    // The other corner of the selection has to follow, or it would point outside the grid.
    sized(g, 2, 2);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.RowSel(), 1);
    sized(g, 3, 3);
    EXPECT_EQ(g.TextMatrix(2, 2), ""); // a removed cell comes back empty
}

TEST(FlexGrid, OutOfRangeIsAnError) {
    FlexGrid g;
    // A new grid has rows 0 and 1, so row 2 is the first one outside.
    EXPECT_THROW(g.TextMatrix(2, 0), std::out_of_range);
    EXPECT_THROW(g.setTextMatrix(0, -1, "a"), std::out_of_range);
    EXPECT_THROW(g.setRows(0), std::out_of_range); // below FixedRows
    EXPECT_THROW(g.setColAlignment(0, 10), std::out_of_range);
    EXPECT_THROW(g.setRow(5), std::out_of_range);
}

TEST(FlexGrid, SelectionBlockIsTheSameFromEitherCorner) {
    struct Case {
        int row, col, rowSel, colSel;
    } cases[] = {{2, 1, 4, 3}, {4, 3, 2, 1}, {4, 1, 2, 3}, {2, 3, 4, 1}};
    for (const Case& c : cases) {
        FlexGrid g;
        sized(g, 6, 5);
        // Row and Col come first because setting either collapses the selection to one cell and
        // would undo RowSel and ColSel. For the case 4, 3, 2, 1 the cursor goes to (4, 3), the far
        // corner to (2, 1), and selection() orders them into 2, 1 to 4, 3.
        g.setRow(c.row);
        g.setCol(c.col);
        g.setRowSel(c.rowSel);
        g.setColSel(c.colSel);
        EXPECT_EQ(g.selection(), (CellBlock{2, 1, 4, 3})) << c.row << "," << c.col;
        EXPECT_FALSE(g.isSingleCell());
    }
}

// The coordinate not set stays with the cursor, which select puts on its first corner. So
// setRow(3) after a block from (1, 1) to (4, 4) gives cell (3, 1), and setCol(2) gives (1, 2).
TEST(FlexGrid, SettingRowOrColMakesASingleCellSelection) {
    FlexGrid g;
    sized(g, 6, 5);
    g.select(1, 1, 4, 4);
    g.setRow(3);
    EXPECT_EQ(g.selection(), (CellBlock{3, 1, 3, 1}));
    g.select(1, 1, 4, 4);
    g.setCol(2);
    EXPECT_EQ(g.selection(), (CellBlock{1, 2, 1, 2}));
}

TEST(FlexGrid, NumberCellsShowTheFormattedText) {
    struct Case {
        double value;
        CellFormat format;
        const char* text;
    } cases[] = {
        {295, CellFormat::E4, "2.9500E+02"},
        {-0.5, CellFormat::E4, "-5.0000E-01"},
        {0, CellFormat::E4, "0.0000E+00"},
        {0.00378, CellFormat::E8, "3.78000000E-03"},
        {1.0 / 3, CellFormat::General, "0.333333333333333"},
        {0.00001, CellFormat::General, "1E-05"},
        {17, CellFormat::General, "17"},
    };
    // All cases reuse one cell, so the format of an earlier number must not stick to the next.
    FlexGrid g;
    for (const Case& c : cases) {
        g.setNumber(1, 1, c.value, c.format);
        EXPECT_EQ(g.TextMatrix(1, 1), c.text);
        // The number comes back exactly, not reread from the text: 1.0 / 3 shows 15 digits, which
        // would give a slightly different double.
        EXPECT_EQ(g.number(1, 1), c.value);
    }
    // Plain text replaces the number, so the cell no longer has one.
    g.setTextMatrix(1, 1, "abc");
    EXPECT_EQ(g.number(1, 1), std::nullopt);
}

TEST(FlexGrid, ClipReadsAndFillsTheSelection) {
    FlexGrid g;
    sized(g, 4, 4);
    g.select(1, 1, 2, 2);
    // A tab moves to the next column and a carriage return to the next row, and reading the clip
    // back adds no separator at the end.
    g.setClip("a\tb\rc\td");
    EXPECT_EQ(g.TextMatrix(1, 1), "a");
    EXPECT_EQ(g.TextMatrix(1, 2), "b");
    EXPECT_EQ(g.TextMatrix(2, 1), "c");
    EXPECT_EQ(g.TextMatrix(2, 2), "d");
    EXPECT_EQ(g.Clip(), "a\tb\rc\td");
    // A shorter text leaves the rest of the selection as it was.
    g.setClip("x");
    EXPECT_EQ(g.Clip(), "x\tb\rc\td");
}

TEST(FlexGrid, AddItemAndRemoveItemMoveRows) {
    FlexGrid g;
    sized(g, 3, 3);
    g.setTextMatrix(1, 0, "one");
    g.setTextMatrix(2, 0, "two");
    // The index is the row the new item will take, so "two" moves from 2 to 3. Without an index,
    // as below, the item goes to the end.
    g.AddItem("new\tcell", 2);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(2, 0), "new");
    EXPECT_EQ(g.TextMatrix(2, 1), "cell");
    EXPECT_EQ(g.TextMatrix(3, 0), "two");
    g.AddItem("");
    EXPECT_EQ(g.Rows(), 5);
    g.RemoveItem(1);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 0), "new");
    EXPECT_THROW(g.RemoveItem(0), std::out_of_range); // fixed row
}

// Long tables keep every cell through the changes a table of hundreds of rows meets: rows added
// and removed anywhere, cut off and grown back, columns added and taken away. A list of rows
// kept beside the grid says what each cell must hold.
TEST(FlexGrid, LongTablesKeepEveryCellThroughRowAndColumnChanges) {
    FlexGrid g;
    sized(g, 200, 4);
    // The model of the grid: each change below is made to both, and the two are compared at the
    // end.
    std::vector<std::vector<std::string>> expect(200, std::vector<std::string>(4));
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 4; ++c) {
            expect[r][c] = std::to_string(r) + "," + std::to_string(c);
            g.setTextMatrix(r, c, expect[r][c]);
        }
    g.setNumber(150, 3, 0.25, CellFormat::E4);
    expect[150][3] = "2.5000E-01";
    // An added item fills column 0 only. The model row is written with four cells, so this helper
    // fits only while the grid has four columns.
    auto add = [&](const std::string& text, int at) {
        g.AddItem(text, at);
        expect.insert(expect.begin() + at, {text, "", "", ""});
    };
    auto remove = [&](int at) {
        g.RemoveItem(at);
        expect.erase(expect.begin() + at);
    };
    // Adding "c" at row 1 pushes "a" from 63 to 64, so remove(64) takes out "a" again. "d" goes in
    // at the row count, which means the end, and is removed as the last row.
    add("a", 63);
    add("b", 64);
    add("c", 1);
    add("d", g.Rows());
    remove(64);
    remove(130);
    remove(g.Rows() - 1);
    g.setRows(70); // cut off: rows 70.. come back empty
    expect.resize(70);
    // Growing back past the cut must give blank rows, not the texts that stood there before.
    g.setRows(150);
    expect.resize(150, std::vector<std::string>(4));
    g.setCols(6);
    for (auto& row : expect) row.resize(6);
    g.setTextMatrix(149, 5, "last");
    expect[149][5] = "last";
    // Drops columns 3 to 5, "last" among them. Column 3 then returns empty, though its cells held
    // text before.
    g.setCols(3);
    for (auto& row : expect) row.resize(3);
    g.setCols(4);
    for (auto& row : expect) row.resize(4);
    // Texts given up and taken again: emptied, a number shown and then text again.
    g.setTextMatrix(5, 1, "");
    // This cell held text, so the number has to take its place, and the text set three lines
    // further on must in turn displace the number.
    g.setNumber(6, 1, 2.5);
    EXPECT_EQ(g.TextMatrix(6, 1), "2.5");
    g.setTextMatrix(7, 2, "again");
    g.setTextMatrix(6, 1, "text");
    expect[5][1] = "";
    expect[6][1] = "text";
    expect[7][2] = "again";
    // Stops the test if the row counts differ, since the loop below would otherwise index past the
    // end of the model.
    ASSERT_EQ(g.Rows(), static_cast<int>(expect.size()));
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) ASSERT_EQ(g.TextMatrix(r, c), expect[r][c]) << r << "," << c;
}

TEST(FlexGrid, SizesDataColoursAndTag) {
    FlexGrid g;
    // Column -1 stands for every column.
    g.setColWidth(-1, 500);
    EXPECT_EQ(g.ColWidth(0), 500);
    EXPECT_EQ(g.ColWidth(1), 500);
    // A height of 0 is kept as given and does not fall back to the default of 240.
    g.setRowHeight(1, 0);
    EXPECT_EQ(g.RowHeight(1), 0);
    g.setRowData(1, 300);
    g.setColData(0, -7);
    EXPECT_EQ(g.RowData(1), 300);
    EXPECT_EQ(g.ColData(0), -7);
    // setCellBackColor paints the cell under the cursor, so Row and Col are set first. The cursor
    // may stand in the fixed column.
    g.setRow(1);
    g.setCol(0);
    g.setCellBackColor(Color::rgb(192, 192, 192));
    EXPECT_EQ(g.cellBackColor(1, 0), Color::rgb(192, 192, 192));
    EXPECT_EQ(g.cellBackColor(1, 0).packed(), 192u + 192u * 256 + 192u * 65536);
    g.setTag("7");
    EXPECT_EQ(g.Tag(), "7");
}

TEST(FlexGrid, ObserversHearRowsCellsAndSelection) {
    FlexGrid g;
    Recorder rec;
    g.addObserver(&rec);
    g.setRows(5);
    g.setNumber(4, 1, 2.5);
    g.setRow(4);
    g.setCols(3);
    // Rows 3 and 4 go while the cursor is on row 4, so it has to move. The list below expects the
    // selection event before the removal event.
    g.setRows(3);
    g.removeObserver(&rec);
    // Made after the recorder was taken off, so it must add nothing to the list.
    g.setRows(4);
    const std::vector<std::string> expected = {"rows+ 2 3", "cells 4,1-4,1", "selection", "cols+ 2 1", "selection",
                                               "rows- 3 2"};
    EXPECT_EQ(rec.events, expected);
}

TEST(FlexGrid, FixedAlignmentIsKeptApartFromTheColumnsAlignment) {
    FlexGrid g;
    Recorder rec;
    g.addObserver(&rec);
    EXPECT_EQ(g.FixedAlignment(1), tavo::flexAlign::General);
    g.setFixedAlignment(1, tavo::flexAlign::CenterCenter);
    EXPECT_EQ(g.FixedAlignment(1), tavo::flexAlign::CenterCenter);
    EXPECT_EQ(g.ColAlignment(1), tavo::flexAlign::General);
    EXPECT_EQ(g.FixedAlignment(0), tavo::flexAlign::General);
    // Column -1 sets the columns that exist now and is no default for later ones, so the column
    // added next starts with General.
    g.setFixedAlignment(-1, tavo::flexAlign::RightBottom);
    EXPECT_EQ(g.FixedAlignment(0), tavo::flexAlign::RightBottom);
    g.setCols(3);
    EXPECT_EQ(g.FixedAlignment(2), tavo::flexAlign::General); // a new column has the default
    EXPECT_THROW(g.setFixedAlignment(0, 10), std::out_of_range);
    EXPECT_THROW(g.setFixedAlignment(3, 1), std::out_of_range);
    EXPECT_THROW(g.FixedAlignment(3), std::out_of_range);
    // One event for each accepted change, with -1 passed on as it was given. The refused calls
    // above must leave no event.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"layout 1", "layout -1", "cols+ 2 1"}));
}
