#include "platform/qt/flexgridview.h"
#include "platform/qt/twips.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tavo;

namespace {

struct GridView : ::testing::Test {
    FlexGridView view;
    FlexGrid& g = view.grid();
    QAbstractItemModel* m = view.model();

    void SetUp() override
    {
        g.setRows(6);
        g.setCols(4);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c)
                g.setTextMatrix(r, c, std::to_string(r) + ":" + std::to_string(c));
    }
    void show()
    {
        view.resize(400, 200);
        view.show();
        QApplication::processEvents();
    }
    QString cell(int row, int col) { return m->index(row, col).data().toString(); }
    QPoint centreOf(int row, int col)
    {
        return view.visualRect(m->index(row - g.FixedRows(), col - g.FixedCols())).center();
    }
};

// Counts the paint events of the widgets it watches.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

TEST(GridKeys, RuntimeKeyCodesAndShiftBits)
{
    struct Case { int qt; int vb; } cases[] = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9},
        {Qt::Key_Delete, 46}, {Qt::Key_Insert, 45}, {Qt::Key_Backspace, 8}, {Qt::Key_F2, 113},
        {Qt::Key_A, 65}, {Qt::Key_5, 53}, {Qt::Key_Down, 40}, {Qt::Key_Home, 36}, {Qt::Key_Escape, 27},
    };
    for (auto c : cases)
        EXPECT_EQ(vbKeyCode(c.qt), c.vb) << c.qt;
    EXPECT_EQ(vbShiftState(Qt::ShiftModifier | Qt::ControlModifier), 3);
    EXPECT_EQ(vbShiftState(Qt::AltModifier), 4);
    EXPECT_EQ(vbShiftState(Qt::NoModifier), 0);
}

TEST_F(GridView, FixedRowsAndColumnsAreTheHeaders)
{
    EXPECT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->columnCount(), 3);
    EXPECT_EQ(cell(0, 0), "1:1");
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "0:1");
    EXPECT_EQ(m->headerData(2, Qt::Vertical).toString(), "3:0");
    EXPECT_EQ(view.fixedText(0, 0), "0:0");

    g.setTextMatrix(0, 2, "Depth");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Depth");
    // What a narrow cell cuts short is whole in its tool tip.
    g.setTextMatrix(0, 2, "Half Span Fiber Number");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), "Half Span Fiber Number");
    g.setTextMatrix(1, 1, "-1.23456789012345E-09");
    EXPECT_EQ(m->data(m->index(0, 0), Qt::ToolTipRole).toString(), "-1.23456789012345E-09");
    g.setTextMatrix(1, 1, "");
    EXPECT_FALSE(m->data(m->index(0, 0), Qt::ToolTipRole).isValid());
    g.setTextMatrix(1, 1, "1:1");
    g.setFixedCols(2);
    EXPECT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Vertical).toString(), "1:0 1:1");
    g.setFixedRows(0);
    g.setFixedCols(0);
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_FALSE(view.horizontalHeader()->isVisibleTo(&view));
    EXPECT_FALSE(view.verticalHeader()->isVisibleTo(&view));
}

TEST_F(GridView, SizesInTwipsAndHiddenAtZero)
{
    g.setColWidth(0, 1200);
    g.setColWidth(2, 1500);
    g.setRowHeight(0, 300);
    g.setRowHeight(3, 480);
    EXPECT_EQ(view.verticalHeader()->sizeHint().width(), 80);
    EXPECT_EQ(view.horizontalHeader()->sizeHint().height(), 20);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(1), 100);
    EXPECT_EQ(view.verticalHeader()->sectionSize(2), 32);

    g.setColWidth(2, 0);
    g.setRowHeight(3, 0);
    EXPECT_TRUE(view.horizontalHeader()->isSectionHidden(1));
    EXPECT_TRUE(view.verticalHeader()->isSectionHidden(2));
    g.setColWidth(2, 1500);
    g.setRowHeight(3, 480);
    EXPECT_FALSE(view.horizontalHeader()->isSectionHidden(1));
    EXPECT_EQ(view.horizontalHeader()->sectionSize(1), 100);
    EXPECT_EQ(view.verticalHeader()->sectionSize(2), 32);

    // Held back while repainting is off, applied when it comes back.
    g.setRedraw(false);
    g.setColWidth(1, 0);
    EXPECT_FALSE(view.horizontalHeader()->isSectionHidden(0));
    g.setRedraw(true);
    EXPECT_TRUE(view.horizontalHeader()->isSectionHidden(0));

    // A column the user drags wider is stored in twips.
    view.horizontalHeader()->resizeSection(2, 70);
    EXPECT_EQ(g.ColWidth(3), 1050);
}

TEST_F(GridView, SelectionColoursAndAlignment)
{
    g.select(2, 1, 1, 2); // current cell at the bottom left, other corner above right
    EXPECT_EQ(view.currentIndex(), m->index(1, 0));
    const QColor highlight = view.palette().color(QPalette::Highlight);
    EXPECT_EQ(m->index(0, 1).data(Qt::BackgroundRole).value<QBrush>().color(), highlight);
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), highlight);
    EXPECT_FALSE(m->index(1, 0).data(Qt::BackgroundRole).isValid()); // the current cell
    EXPECT_FALSE(m->index(2, 0).data(Qt::BackgroundRole).isValid());
    g.select(4, 3, 4, 3);
    EXPECT_FALSE(m->index(0, 0).data(Qt::BackgroundRole).isValid());

    g.setCellBackColor(3, 2, Color::rgb(255, 0, 0));
    EXPECT_EQ(m->index(2, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));

    auto align = [&](int r, int c) { return Qt::Alignment(m->index(r, c).data(Qt::TextAlignmentRole).toInt()); };
    g.setTextMatrix(1, 1, "12.5");
    g.setTextMatrix(2, 1, "abc");
    EXPECT_EQ(align(0, 0), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(align(1, 0), Qt::AlignLeft | Qt::AlignVCenter);
    g.setColAlignment(1, flexAlign::CenterCenter);
    EXPECT_EQ(align(1, 0), Qt::AlignCenter);
    g.setTextMatrix(0, 2, "7");
    EXPECT_EQ(Qt::Alignment(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt()), Qt::AlignRight | Qt::AlignVCenter);
}

// Left and right end of the dark pixels (text) inside a box; left > right when there are none.
std::pair<int, int> inkSpan(const QImage& img, const QRect& box)
{
    int left = box.right() + 1, right = box.left() - 1;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST_F(GridView, FixedCellsShowTheFixedAlignment)
{
    // Data left, fixed cells centred: the header, the row labels and the corner follow the
    // fixed cells' alignment, on screen and in the picture.
    g.setColAlignment(-1, flexAlign::LeftCenter);
    g.setFixedAlignment(-1, flexAlign::CenterCenter);
    g.setTextMatrix(0, 3, "Ultimate Strain"); // wider than its cell
    auto role = [](const QVariant& v) { return Qt::Alignment(v.toInt()); };
    EXPECT_EQ(role(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole)), Qt::AlignCenter);
    EXPECT_EQ(role(m->headerData(2, Qt::Vertical, Qt::TextAlignmentRole)), Qt::AlignCenter);
    EXPECT_EQ(role(m->index(2, 1).data(Qt::TextAlignmentRole)), Qt::AlignLeft | Qt::AlignVCenter);
    // A header of words too wide for its cell breaks between them, from the top left.
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap);

    show();
    const QImage shot = view.grab().toImage();
    QImage picture(int(view.pictureWidth() / 15), int(view.pictureHeight() / 15), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.scale(1.0 / 15, 1.0 / 15);
        view.paintPicture(p, view.pictureWidth(), view.pictureHeight());
    }
    struct Case {
        int row, col;
        bool centred; // else it shows its beginning
    };
    const Case cases[] = {{0, 0, true}, {0, 2, true}, {3, 0, true}, {3, 2, false}, {0, 3, false}};
    for (const Case k : cases) {
        SCOPED_TRACE(std::to_string(k.row) + ":" + std::to_string(k.col));
        const QRect onScreen = view.cellRect(k.row, k.col).adjusted(2, 2, -3, -3);
        const QRect inPicture = QRect(k.col * 64, k.row * 16, 64, 16).adjusted(2, 2, -3, -3);
        for (auto [img, box] : {std::pair<const QImage*, QRect>{&shot, onScreen}, {&picture, inPicture}}) {
            const auto [left, right] = inkSpan(*img, box);
            ASSERT_LE(left, right);
            if (k.centred)
                EXPECT_NEAR((left + right) / 2.0, box.center().x(), 3);
            else
                EXPECT_LE(left, box.left() + 6);
        }
    }
}

TEST_F(GridView, KeysReachTheWindowInTheRuntimesTerms)
{
    show();
    std::vector<std::pair<int, int>> downs;
    std::vector<int> presses;
    bool swallowArrows = false;
    view.KeyDown = [&](int& code, int shift) {
        if (code != vbKey::Shift && code != vbKey::Control) // the modifier keys come first, as keys of their own
            downs.emplace_back(code, shift);
        if (swallowArrows && code == vbKey::Down)
            code = 0;
    };
    view.KeyPress = [&](int& ascii) { presses.push_back(ascii); };
    g.select(1, 1, 1, 1);

    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_A);
    ASSERT_GE(downs.size(), 4u);
    EXPECT_EQ(downs[0], std::make_pair(13, 0));
    EXPECT_EQ(downs[1], std::make_pair(9, 1));
    EXPECT_EQ(downs[2], std::make_pair(46, 2));
    EXPECT_EQ(downs[3], std::make_pair(65, 0));
    EXPECT_EQ(presses, (std::vector<int>{13, 97}));
    EXPECT_EQ(g.Row(), 1); // Enter and Tab are the window's to handle

    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(g.selection(), (CellBlock{2, 1, 2, 2}));
    EXPECT_EQ(g.Col(), 1);
    swallowArrows = true;
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(g.Col(), 3);
}

TEST_F(GridView, MouseSelectsAndReportsButtonsAndCells)
{
    show();
    std::vector<int> buttons;
    double lastX = -1;
    int dbl = 0;
    view.MouseDown = [&](int button, int, double x, double) {
        buttons.push_back(button);
        lastX = x;
    };
    view.DblClick = [&] { ++dbl; };

    const QPoint p = centreOf(3, 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.MouseRow(), 3);
    EXPECT_EQ(g.MouseCol(), 2);
    EXPECT_EQ(lastX, 15.0 * view.viewport()->mapTo(&view, p).x());

    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, centreOf(4, 3));
    EXPECT_EQ(g.Row(), 3); // a right click leaves the selection
    EXPECT_EQ(buttons, (std::vector<int>{vbButton::Left, vbButton::Right}));

    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(5, 3));
    EXPECT_EQ(g.selection(), (CellBlock{3, 2, 5, 3}));

    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centreOf(2, 1));
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(g.MouseRow(), 2);

    // Header row: the column is selected; a double click there reports row 0.
    QHeaderView* across = view.horizontalHeader();
    const QPoint h(across->sectionViewportPosition(1) + 10, across->height() / 2);
    QTest::mouseMove(across->viewport(), h);
    QTest::mouseClick(across->viewport(), Qt::LeftButton, {}, h);
    EXPECT_EQ(g.selection(), (CellBlock{1, 2, 5, 2}));
    QTest::mouseDClick(across->viewport(), Qt::LeftButton, {}, h);
    EXPECT_EQ(dbl, 2);
    EXPECT_EQ(g.MouseRow(), 0);
    EXPECT_EQ(g.MouseCol(), 2);
}

TEST_F(GridView, DoubleClickBesideADividerIsTheWindows)
{
    g.setTextMatrix(3, 1, "a text much wider than its column");
    show();
    int dbl = 0;
    view.DblClick = [&] { ++dbl; };
    QHeaderView* across = view.horizontalHeader();
    const QPoint divider(across->sectionViewportPosition(0) + across->sectionSize(0) - 1, across->height() / 2);
    QTest::mouseMove(across->viewport(), divider);
    QTest::mouseDClick(across->viewport(), Qt::LeftButton, {}, divider);
    QApplication::processEvents();
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(g.MouseRow(), 0);
    EXPECT_EQ(g.MouseCol(), 1);
    EXPECT_EQ(g.ColWidth(1), FlexGrid::kDefaultColWidth);
}

TEST_F(GridView, TopRowFollowsBothWays)
{
    g.setRows(200);
    show();
    int scrolls = 0;
    view.Scroll = [&] { ++scrolls; };
    g.setTopRow(51);
    EXPECT_EQ(view.verticalScrollBar()->value(), 50);
    EXPECT_EQ(scrolls, 0);
    view.verticalScrollBar()->setValue(20);
    EXPECT_EQ(g.TopRow(), 21);
    EXPECT_EQ(scrolls, 1);
    // RowPos counts from the top edge with the header first: 240 + 2 rows of 240.
    EXPECT_EQ(view.RowPos(23), 720);
    EXPECT_TRUE(view.RowIsVisible(22));
    EXPECT_FALSE(view.RowIsVisible(20));
    EXPECT_FALSE(view.RowIsVisible(120));

    FlexGridView hidden;
    hidden.grid().setRows(200);
    hidden.grid().setTopRow(101);
    hidden.resize(400, 200);
    hidden.show();
    QApplication::processEvents();
    EXPECT_EQ(hidden.verticalScrollBar()->value(), 100);
    EXPECT_EQ(hidden.grid().TopRow(), 101);
}

TEST_F(GridView, PictureShowsFixedCellsAndTheShownBlock)
{
    g.setCellBackColor(2, 2, Color::rgb(255, 0, 0));
    g.setColWidth(1, 0);
    // 4 columns of 960 twips less the hidden one; 6 rows of 240.
    EXPECT_EQ(view.pictureWidth(), 3 * 960);
    EXPECT_EQ(view.pictureHeight(), 6 * 240);
    QImage img(int(view.pictureWidth() / 15), int(view.pictureHeight() / 15), QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.scale(1.0 / 15, 1.0 / 15);
        view.paintPicture(p, view.pictureWidth(), view.pictureHeight());
    }
    // Cell (2, 2) is the second column shown (column 1 is hidden): x 64..128, y 32..48.
    EXPECT_EQ(img.pixelColor(100, 40), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(180, 88), QColor(Qt::white)); // an empty part of cell (5, 3)

    g.setTopRow(4);
    EXPECT_EQ(view.pictureHeight(), 3 * 240); // header and rows 4, 5
}

TEST_F(GridView, RowsAppendedWhileShownArriveTogether)
{
    show();
    g.setRows(2);
    for (int i = 0; i < 3000; ++i)
        g.AddItem(std::to_string(i) + "\tx");
    EXPECT_EQ(m->rowCount(), 1); // not laid out once per row
    for (int i = 0; i < 100 && m->rowCount() != 3001; ++i)
        QTest::qWait(10);
    EXPECT_EQ(m->rowCount(), 3001);
    EXPECT_EQ(m->headerData(3000, Qt::Vertical).toString(), "2999");

    // A shrink that takes shown rows and rows not shown yet.
    for (int i = 0; i < 10; ++i)
        g.AddItem("new");
    g.setRows(g.Rows() - 15);
    view.flushRows();
    EXPECT_EQ(m->rowCount(), g.Rows() - 1);
    EXPECT_EQ(m->headerData(m->rowCount() - 1, Qt::Vertical).toString(), "2994");

    // Anything but an append shows the waiting rows first.
    g.AddItem("a");
    g.AddItem("b", 1);
    EXPECT_EQ(m->rowCount(), g.Rows() - 1);
    EXPECT_EQ(m->headerData(0, Qt::Vertical).toString(), "b");
    g.RemoveItem(1);
    EXPECT_EQ(m->rowCount(), g.Rows() - 1);
}

TEST_F(GridView, EachTurnRepaintsOnceWithTheScrollKeptOffScreen)
{
    g.setRows(200);
    show();
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    // The repaint asked for in one pass of the event loop comes in the next.
    auto settle = [] {
        QApplication::processEvents();
        QApplication::processEvents();
    };
    for (int turn = 0; turn < 3; ++turn) {
        const int before = counter.paints;
        for (int r = 1; r < 40; ++r) {
            g.setTextMatrix(r, 1, std::to_string(turn));
            g.setRedraw(false);
            g.setTopRow(50 + turn);
            g.setRedraw(true);
        }
        settle();
        EXPECT_EQ(counter.paints, before + 1) << turn;
        EXPECT_EQ(view.verticalScrollBar()->value(), 49 + turn);
        EXPECT_EQ(g.TopRow(), 50 + turn);
    }
    for (int turn = 0; turn < 2; ++turn) {
        const int before = counter.paints;
        g.setTextMatrix(55, 1, "cell " + std::to_string(turn));
        settle();
        EXPECT_EQ(counter.paints, before + 1) << turn;
    }
    // Painting stays held back while Redraw is off across turns.
    const int before = counter.paints;
    g.setRedraw(false);
    g.setTextMatrix(60, 1, "held");
    settle();
    EXPECT_EQ(counter.paints, before);
    g.setRedraw(true);
    settle();
    EXPECT_EQ(counter.paints, before + 1);
}

// A turn repaints the parts whose cells were written, and only those: a run rewrites its rows
// at every step while the column heads stay; what a part shows after its repaint is new.
TEST_F(GridView, ATurnRepaintsOnlyThePartsWhoseCellsWereWritten)
{
    show();
    PaintCounter cells, columnHeads, rowHeads;
    view.viewport()->installEventFilter(&cells);
    view.horizontalHeader()->viewport()->installEventFilter(&columnHeads);
    view.verticalHeader()->viewport()->installEventFilter(&rowHeads);
    auto settle = [] {
        QApplication::processEvents();
        QApplication::processEvents();
    };
    struct Case {
        const char* what;
        std::function<void()> write;
        int cells, columnHeads, rowHeads; // repainted (1) or not (0); -1: Qt's own affair
    };
    const Case cases[] = {
        {"numbers in the scrollable cells", [&] { g.setNumber(2, 2, 1.5); }, 1, 0, 0},
        // The headers mark the current section themselves.
        {"the current cell moved", [&] { g.setRow(3); }, 1, -1, -1},
        {"a row number", [&] { g.setTextMatrix(4, 0, "row"); }, 0, 0, 1},
        {"a column title", [&] { g.setTextMatrix(0, 3, "title"); }, 0, 1, 0},
        {"a fixed cell's colour", [&] { g.setCellBackColor(0, 1, Color::rgb(255, 255, 255)); }, 0, 1, 0},
        {"a block over all parts", [&] {
             g.select(0, 0, 5, 3);
             g.setClip("a\tb\rc\td");
         }, 1, 1, 1},
    };
    for (const Case& k : cases) {
        settle();
        const int before[3] = {cells.paints, columnHeads.paints, rowHeads.paints};
        k.write();
        settle();
        const int after[3] = {cells.paints, columnHeads.paints, rowHeads.paints};
        const int expected[3] = {k.cells, k.columnHeads, k.rowHeads};
        for (int part = 0; part < 3; ++part) {
            if (expected[part] >= 0) {
                EXPECT_EQ(after[part] > before[part], expected[part] == 1) << k.what << ", part " << part;
            }
        }
    }
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "title");
    EXPECT_EQ(m->headerData(3, Qt::Vertical).toString(), "row");
}

// A scroll bar that moves at every turn of a run repaints alone, not the frame around it (and
// so not the window's title bar).
TEST_F(GridView, AMovingScrollBarRepaintsWithoutTheFrameBehindIt)
{
    g.setRows(200);
    show();
    PaintCounter frame, bar;
    view.installEventFilter(&frame);
    view.verticalScrollBar()->installEventFilter(&bar);
    for (int turn = 1; turn <= 3; ++turn) {
        g.setTopRow(10 * turn);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    EXPECT_GE(bar.paints, 3);
    EXPECT_EQ(frame.paints, 0);
}

// Which rows are shown whole follows every change of the rows: their sizes, rows added and
// removed before and after the shown ones, the fixed rows, the scroll position. A row is shown
// whole when the fixed rows and the rows from TopRow down to it fit the client height.
TEST_F(GridView, RowsShownWholeFollowEveryChangeOfTheRows)
{
    g.setRows(60);
    show();
    auto shownWhole = [&](int row) {
        if (row < g.FixedRows())
            return true;
        if (row < g.TopRow())
            return false;
        const double client = view.Height() - (view.horizontalScrollBar()->isVisible()
                                                   ? pixelsToTwips(view.horizontalScrollBar()->height())
                                                   : 0);
        double p = 0;
        for (int k = 0; k < g.FixedRows(); ++k)
            p += g.RowHeight(k);
        for (int k = g.TopRow(); k <= row; ++k)
            p += g.RowHeight(k);
        return p <= client + 1e-9;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"as loaded", [] {}},
        {"scrolled", [&] { g.setTopRow(20); }},
        {"a shown row higher", [&] { g.setRowHeight(22, 1200); }},
        {"a shown row hidden", [&] { g.setRowHeight(23, 0); }},
        {"a row added above", [&] { g.AddItem("new", 5); }},
        {"rows removed above", [&] {
             g.RemoveItem(3);
             g.RemoveItem(3);
         }},
        {"rows cut off below the view", [&] { g.setRows(27); }},
        {"rows added below", [&] { g.setRows(40); }},
        {"two fixed rows", [&] { g.setFixedRows(2); }},
        {"the fixed rows higher", [&] { g.setRowHeight(0, 900); }},
        {"scrolled to the end", [&] { g.setTopRow(39); }},
    };
    for (const Step& k : steps) {
        k.change();
        QApplication::processEvents();
        for (int r = 0; r < g.Rows(); ++r)
            ASSERT_EQ(view.RowIsVisible(r), shownWhole(r)) << k.what << ", row " << r;
    }
}

TEST_F(GridView, CellBoxForTheInCellEditors)
{
    show();
    g.setColWidth(0, 1200); // 80 px
    g.setRowHeight(0, 300); // 20 px
    g.setColWidth(1, 1500);
    g.select(2, 2, 2, 2);
    const QRect r = view.cellRect(2, 2);
    // Right of the fixed column and the 100 px of column 1, below the header and row 1.
    EXPECT_EQ(r.width(), 64);
    EXPECT_EQ(r.height(), 16);
    EXPECT_EQ(r.x() - view.cellRect(2, 0).x(), 80 + 100);
    EXPECT_EQ(r.y() - view.cellRect(0, 2).y(), 20 + 16);
    EXPECT_EQ(view.CellWidth(), 960);
    EXPECT_EQ(view.CellLeft(), 15.0 * r.x());
    EXPECT_EQ(view.viewport()->mapTo(&view, view.visualRect(m->index(1, 1)).topLeft()), r.topLeft());

    g.setColWidth(2, 0);
    EXPECT_TRUE(view.cellRect(2, 2).isEmpty());
    g.setRows(300);
    EXPECT_TRUE(view.cellRect(250, 1).isEmpty()); // scrolled away
}

namespace {

// What a cell too narrow for its text draws: a number keeps its magnitude with fewer digits (a
// number cut before its exponent reads as another number), "#" marks where not even one digit
// and the exponent fit; a text ends in an elision mark. Widths are those of the expected texts.
TEST(GridCellText, ANumberTooWideKeepsItsMagnitudeAndATextEndsInAnElisionMark)
{
    const QFontMetricsF fm(QApplication::font());
    // Half a pixel to spare: the elision measures its mark apart from the text before it.
    auto width = [&](const char* t) { return fm.horizontalAdvance(QString::fromUtf8(t)) + 0.5; };
    struct Case {
        const char* text;
        double width;
        const char* shown;
    } const cases[] = {
        {"3.85E-09", 1000, "3.85E-09"}, // fits
        {"-1.44823407690844E-04", width("-1.448E-04"), "-1.448E-04"},
        {"5.64102564102564E-03", width("5.641E-03"), "5.641E-03"},
        {"3.84703530012345E-09", width("3.8470353E-09"), "3.8470353E-09"},
        {"1.23456789012345E+20", width("1.2E+20"), "1.2E+20"},
        {"9.99999E-05", width("9.9E-05"), "1E-04"},            // rounds up into the next power
        {"0.0000E+00", width("0E+00"), "0E+00"},
        {"0.000000000000", width("0"), "0"},
        {"-1.44823407690844E-04", width("-1E-04") - 1, "#"}, // not one digit and its exponent
        // A plain number: the form with more digits in the width, the exponent on a tie.
        {"0.0017250000", width("1.725E-03"), "1.725E-03"},
        {"0.001725", width("0.00173"), "0.00173"},
        {"123456789012345", width("1.235E+14"), "1.235E+14"},
        {"1234.56789012345", width("1234.568"), "1234.568"},
        {"-99.96", width("-100"), "-100"}, // the carry reaches the whole number
        {" -1.5E+03 ", width("-2E+03"), "-2E+03"},
        {"JSCE (Design)", width("JSCE (D…"), "JSCE (D…"},
        {"Solid Strain 12 wide text", width("Solid…"), "Solid…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString shown = tavo::FlexGridView::shownText(QString::fromUtf8(c.text), fm, c.width);
        if (std::string(c.shown) == "#") {
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown, QString(shown.size(), QLatin1Char('#')));
        } else {
            EXPECT_EQ(shown.toStdString(), c.shown);
        }
        EXPECT_LE(fm.horizontalAdvance(shown), std::max(c.width, fm.horizontalAdvance(QLatin1Char('#'))));
    }
}

} // namespace
