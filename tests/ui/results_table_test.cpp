// The result table window: layouts of every kind, commands over the job states, column widths
// kept per kind, the close command during a job.
#include "results_fixture.h"

#include "platform/qt/twips.h"

#include <QFontMetrics>

#include "platform/core/error51.h"
#include "platform/core/profile.h"
#include "platform/qt/flexgridview.h"
#include "services/modUtil/modUtil.h"
#include "ui/results/frmTable.h"

#include <QTest>

#include <string>
#include <vector>

using tavo::FlexGrid;

namespace {

// Opens result table windows of kinds 0 to 4 in a real main frame and checks their grid, commands
// and stored settings. A test first fills the global tables of used objects, since rows and the
// solver's extra columns follow from them, and then opens a window by kind and reads its FlexGrid
// through MSFlexGrid1(). Column widths and the window state pass from one window to the next
// through the settings file: they are written on closing and read on loading, so the order of
// closing, writing and opening matters. The job state is global too and decides part of the
// commands.
Solid solid(double area, double depth, double ultimate, int16_t output = 0)
{
    Solid s;
    s.Use = 1;
    s.Area = area;
    s.Depth = depth;
    s.UltimateStrain = ultimate;
    s.Output = output;
    return s;
}

// Sets just the two fields that row counts and solver columns depend on. It suits tests that do
// not look at areas, depths or strains, and R must have both fields.
template <class R> R object(int16_t output)
{
    R r;
    r.Use = 1;
    r.Output = output;
    return r;
}

// Includes the fixed column 0, so comparing the result with an expected list checks the number of
// columns as well as their texts.
std::vector<std::string> rowTexts(const FlexGrid& g, int row)
{
    std::vector<std::string> out;
    for (int c = 0; c < g.Cols(); ++c) out.push_back(g.TextMatrix(row, c));
    return out;
}

// Shared by kinds 0, 1 and 2, whose grids differ in caption and row count but not in columns.
const std::vector<std::string> kObjectHeaders = {
    "No", "Strain w/o Load", "Strain", "Stress", "Force", "Area", "Depth", "Ultimate Strain"};

} // namespace

using TableTest = ResultWindowTest;

// The object kinds have one header row plus one row per used object: 2 solids give 3 rows, 3 bars
// give 4 and 1 tendon gives 2. The other two kinds have fixed row counts. None of the objects is
// marked for output, so the solver table keeps its 7 basic columns.
TEST_F(TableTest, LayoutOfEveryKind)
{
    use<Solid>({solid(1, 1, 1), solid(1, 1, 1)});
    use<Bar>({object<Bar>(0), object<Bar>(0), object<Bar>(0)});
    use<Tendon>({object<Tendon>(0)});
    struct Case {
        int kind;
        const char* caption;
        int rows;
        int cols;
        std::vector<std::string> headers;
    };
    const Case cases[] = {
        {0, "Table - Solid (Compression +)", 3, 8, kObjectHeaders},
        {1, "Table - Bar (Tension +)", 4, 8, kObjectHeaders},
        {2, "Table - Tendon (Tension +)", 2, 8, kObjectHeaders},
        {3, "Table - Section Parameter", 6, 11,
         {"Section", "A", "y'", "y", "I", "Z'", "Z", "E", "EI", "EA", "Note"}},
        {4, "Table - Solver", 2, 7,
         {"Output", "Load", "Displacement", "Moment", "Curvature", "Neutral Axis Depth",
          "Compression Force"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caption);
        frmTable* w = open<frmTable>(k.kind);
        const FlexGrid& g = w->MSFlexGrid1();
        EXPECT_EQ(w->objectName(), "frmTable");
        EXPECT_EQ(w->Tag(), std::to_string(k.kind));
        EXPECT_EQ(w->Caption(), k.caption);
        EXPECT_EQ(g.FixedRows(), 1);
        EXPECT_EQ(g.FixedCols(), 1);
        EXPECT_EQ(g.Rows(), k.rows);
        EXPECT_EQ(g.Cols(), k.cols);
        // Row 0 is the header row, and the list must match in order and length.
        EXPECT_EQ(rowTexts(g, 0), k.headers);
        // Header row twice the height of a data row; header texts and row numbers centred,
        // data left-aligned and centred vertically.
        EXPECT_EQ(g.RowHeight(0), 2 * g.RowHeight(1));
        for (int c = 0; c < g.Cols(); ++c) EXPECT_EQ(g.FixedAlignment(c), tavo::flexAlign::CenterCenter);
        for (int c = 1; c < g.Cols(); ++c) EXPECT_EQ(g.ColAlignment(c), tavo::flexAlign::LeftCenter);
        // The first data cell is current, scrolled to the top left.
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 1);
        EXPECT_EQ(g.TopRow(), 1);
        EXPECT_EQ(g.LeftCol(), 1);
        w->close();
    }
}

TEST_F(TableTest, HeaderTextsAndRowNumbersShowCentred)
{
    // The section headers are short enough for their cells.
    const QAbstractItemModel* section = open<frmTable>(3)->gridView()->model();
    // Ten sections are read: the grid has eleven columns, and one of them is fixed.
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(section->headerData(j, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter)) << j;
    // Filled before the next window opens, because without a used solid the table would have no
    // data row and thus no row number to check.
    use<Solid>({solid(1, 1, 1)});
    const QAbstractItemModel* solids = open<frmTable>(0)->gridView()->model();
    EXPECT_EQ(solids->headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

// The number, area, depth and ultimate strain are known on loading; the four columns between hold
// results and start blank. Numbers have four decimals and a two-digit exponent, so 126.7 becomes
// 1.2670E+02. Zero and a negative depth are included to cover their forms.
TEST_F(TableTest, SolidRowsHoldNumberAreaDepthAndUltimateStrain)
{
    use<Solid>({solid(126.7, 0.0035, 0), solid(2500, 75, 0.0035), solid(1, -12.5, 0.01)});
    const FlexGrid& g = open<frmTable>(0)->MSFlexGrid1();
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(rowTexts(g, 1), (std::vector<std::string>{"1", "", "", "", "", "1.2670E+02",
                                                         "3.5000E-03", "0.0000E+00"}));
    EXPECT_EQ(rowTexts(g, 2), (std::vector<std::string>{"2", "", "", "", "", "2.5000E+03",
                                                         "7.5000E+01", "3.5000E-03"}));
    EXPECT_EQ(rowTexts(g, 3), (std::vector<std::string>{"3", "", "", "", "", "1.0000E+00",
                                                         "-1.2500E+01", "1.0000E-02"}));
}

// The number in a strain header is the object's place in its own table, not a count of output
// objects: solid 2 is skipped, yet the next header still says 3. Seven basic columns plus two
// solids and one tendon make 10, with the solids ahead of the tendon.
TEST_F(TableTest, SolverStrainColumnsNumberEveryUsedObject)
{
    // Solids 1 and 3 and tendon 1 are output objects; the bar is not.
    use<Solid>({solid(1, 1, 1, 1), solid(1, 1, 1, 0), solid(1, 1, 1, 1)});
    use<Bar>({object<Bar>(0)});
    use<Tendon>({object<Tendon>(1)});
    const FlexGrid& g = open<frmTable>(4)->MSFlexGrid1();
    ASSERT_EQ(g.Cols(), 10);
    EXPECT_EQ(g.TextMatrix(0, 7), "Solid Strain 1");
    EXPECT_EQ(g.TextMatrix(0, 8), "Solid Strain 3");
    EXPECT_EQ(g.TextMatrix(0, 9), "Tendon Strain 1");
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(rowTexts(g, 1), std::vector<std::string>(10, ""));
}

// The bar table is empty here, so the grid shrinks to the header row alone; no blank data row is
// added.
TEST_F(TableTest, KindWithoutUsedObjectsShowsItsHeader)
{
    frmTable* w = open<frmTable>(1);
    EXPECT_EQ(w->MSFlexGrid1().Rows(), 1);
    EXPECT_EQ(rowTexts(w->MSFlexGrid1(), 0), kObjectHeaders);
}

// Kind 5 is the first past the valid range, and the window is opened by hand so that the exception
// can be caught and the caption read. While closing, the error appears as a message instead of a
// throw, so the host must be told to expect it before close is called.
TEST_F(TableTest, UnknownKindRaisesError51AndKeepsTheCaption)
{
    gFormIndex = 5;
    auto* w = new frmTable(frame.get());
    frame->mdiArea()->addSubWindow(w);
    EXPECT_THROW(w->Form_Load(), tavo::Error51);
    EXPECT_EQ(w->Caption(), "Table");
    // Its deactivation raises the same error when the window goes.
    host.expectMessage("table window tag \"5\"");
    w->close();
}

TEST_F(TableTest, CommandsFollowKindAndJobState)
{
    // The two expectations are independent: chart depends on the kind and is true for kind 4 even
    // during a job, while closeAll depends on the job state and is false while running or paused.
    struct Case {
        int kind;
        int16_t state;
        bool chart;
        bool closeAll;
    };
    const Case cases[] = {
        {4, JobIdle, true, true},  {4, JobRunning, true, false}, {0, JobPaused, false, false},
        {3, JobEnded, false, true}, {1, JobIdle, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.kind) + " in state " + std::to_string(k.state));
        gJobState = k.state;
        frmTable* w = open<frmTable>(k.kind);
        // Starts from commands that are switched off, so the checks below see the work of
        // Form_Activate alone.
        w->Form_Deactivate();
        w->Form_Activate();
        EXPECT_TRUE(frame->mnuFilePrint[1]->isEnabled());
        EXPECT_TRUE(frame->button("Print")->isEnabled());
        EXPECT_TRUE(frame->mnuEditEdit[1]->isEnabled());
        EXPECT_TRUE(frame->button("Copy")->isEnabled());
        EXPECT_TRUE(frame->mnuEditEdit[4]->isEnabled());
        EXPECT_TRUE(frame->mnuEditGrid[2]->isEnabled());
        EXPECT_EQ(frame->mnuObjectChart->isEnabled(), k.chart);
        EXPECT_EQ(frame->button("Chart")->isEnabled(), k.chart);
        EXPECT_EQ(windowItems(), (std::vector<bool>{true, true, true, true, true, true, k.closeAll}));

        w->Form_Deactivate();
        // Menu items and toolbar buttons are listed separately, since each pair has to be switched
        // together. The action's text in the message tells which one stayed on.
        for (QAction* a : {frame->mnuFilePrint[1], frame->button("Print"), frame->mnuEditEdit[1],
                           frame->button("Copy"), frame->mnuEditEdit[4], frame->mnuEditGrid[2],
                           frame->mnuObjectChart, frame->button("Chart")})
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        EXPECT_EQ(windowItems(), std::vector<bool>(7, false));
        // Cut, Paste and the row items are not this window's.
        w->close();
    }
}

TEST_F(TableTest, UnknownJobStateRaisesError51AfterTheOtherItems)
{
    frmTable* w = open<frmTable>(3);
    // Turns the items off first. The enabled Window item found after the throw must then have been
    // set by the failing Form_Activate, which shows that the job state is looked at after it.
    w->Form_Deactivate();
    gJobState = 7;
    EXPECT_THROW(w->Form_Activate(), tavo::Error51);
    EXPECT_TRUE(frame->mnuWindowAll[1]->isEnabled());
    // A valid state again before the fixture closes the window, or a further activation could
    // raise the error once more.
    gJobState = JobIdle;
}

TEST_F(TableTest, ColumnWidthsAreKeptPerKind)
{
    use<Solid>({solid(1, 1, 1)});
    use<Bar>({object<Bar>(0)});
    frmTable* bar = open<frmTable>(1);
    // Copied while the window is open, as the window may be gone after close; the value is
    // compared with later windows.
    const int valueWidth = bar->valueColumnDefaultWidth(4);
    EXPECT_EQ(bar->MSFlexGrid1().ColWidth(0), 800);
    for (int c = 1; c < 8; ++c) EXPECT_EQ(bar->MSFlexGrid1().ColWidth(c), bar->valueColumnDefaultWidth(c));
    // Each unsized column shows the widest number of its format whole.
    const QFontMetrics fm(bar->gridView()->font());
    // Widths are in twips and font metrics in pixels, so the width is converted first. The 6
    // pixels are room beside the text.
    auto shows = [&](frmTable* t, int col, const char* text) {
        return tavo::twipsToPixels(t->MSFlexGrid1().ColWidth(col)) >= fm.horizontalAdvance(text) + 6;
    };
    // Column 1 takes eight decimals where the others take four, so it has to be the wider one, as
    // checked below.
    EXPECT_TRUE(shows(bar, 1, "-0.00000000E+00"));
    for (int c = 2; c < 8; ++c) EXPECT_TRUE(shows(bar, c, "-0.0000E+00")) << c;
    EXPECT_GT(bar->MSFlexGrid1().ColWidth(1), bar->MSFlexGrid1().ColWidth(2));
    frmTable* solver = open<frmTable>(4);
    // The solver's values can have 15 significant digits, so its columns are measured with a
    // longer text than those of the object tables.
    for (int c = 1; c < solver->MSFlexGrid1().Cols(); ++c)
        EXPECT_TRUE(shows(solver, c, "-1.23456789012345E-09")) << c;
    bar->MSFlexGrid1().setColWidth(3, 1500);
    bar->MSFlexGrid1().setColWidth(0, 400);
    bar->close();
    const std::string ini = fncMainSettingsFile();
    // The key is the kind, a name and the column: kind 1 and column 3 give 1ColWidth3, and the
    // fixed column has a name of its own. The default of -1 shows up a key that was not written.
    EXPECT_EQ(tavo::GetPrivateProfileIntA("frmTable", "1ColWidth3", -1, ini.c_str()), 1500);
    EXPECT_EQ(tavo::GetPrivateProfileIntA("frmTable", "1FixedColWidth0", -1, ini.c_str()), 400);

    const FlexGrid& again = open<frmTable>(1)->MSFlexGrid1();
    EXPECT_EQ(again.ColWidth(3), 1500);
    EXPECT_EQ(again.ColWidth(0), 400);
    // A column left at its default opens at that width again. The solid table below has neither
    // 1500 nor 400, because its keys begin with 0.
    EXPECT_EQ(again.ColWidth(4), valueWidth);
    const FlexGrid& solids = open<frmTable>(0)->MSFlexGrid1();
    EXPECT_EQ(solids.ColWidth(3), valueWidth);
    EXPECT_EQ(solids.ColWidth(0), 800);
}

// A stored value that is negative or no number ends as width 0, which hides the column. That
// differs from a missing key: column 3 has none and gets its default width. The values must be in
// the file before the window opens.
TEST_F(TableTest, StoredWidthThatIsNotAWidthHidesTheColumn)
{
    const std::string ini = fncMainSettingsFile();
    tavo::fncUtilWriteProfileString("frmTable", "3ColWidth2", "-200", ini);
    tavo::fncUtilWriteProfileString("frmTable", "3ColWidth4", "wide", ini);
    frmTable* w = open<frmTable>(3);
    const FlexGrid& g = w->MSFlexGrid1();
    EXPECT_EQ(g.ColWidth(2), 0);
    EXPECT_EQ(g.ColWidth(4), 0);
    EXPECT_EQ(g.ColWidth(3), w->valueColumnDefaultWidth(3));
}

// The stored width belongs to the column position and not to the object shown there. Two output
// solids add columns 7 and 8 to the basic seven; 7 finds the stored 1234, and 8 has no key and
// takes the default.
TEST_F(TableTest, SolverStrainColumnsTakeTheWidthOfTheirIndex)
{
    tavo::fncUtilWriteProfileString("frmTable", "4ColWidth7", "1234", fncMainSettingsFile());
    use<Solid>({solid(1, 1, 1, 1), solid(1, 1, 1, 1)});
    frmTable* w = open<frmTable>(4);
    const FlexGrid& g = w->MSFlexGrid1();
    ASSERT_EQ(g.Cols(), 9);
    EXPECT_EQ(g.ColWidth(7), 1234);
    EXPECT_EQ(g.ColWidth(8), w->valueColumnDefaultWidth(8));
}

TEST_F(TableTest, UnsizedValueColumnShowsAWholeResultNumber)
{
    use<Solid>({solid(1, 1, 1)});
    frmTable* w = open<frmTable>(0);
    const QFontMetrics metrics(w->gridView()->font());
    // A sample with a minus sign, four decimals and a signed exponent. The comparison below is
    // strict, so the text may not fill the column completely.
    const int needed = metrics.horizontalAdvance(QStringLiteral("-5.0670E+02"));
    EXPECT_GE(w->valueColumnDefaultWidth(3), 800);
    EXPECT_LT(needed, tavo::twipsToPixels(w->MSFlexGrid1().ColWidth(3)));
}

TEST_F(TableTest, CloseCommandGreyedOnlyWhenLoadedWhileRunning)
{
    // The helper opens this kind once in each of the four job states and compares pictures of the
    // close box as well as the command itself.
    expectCloseGreyedOnlyWhenLoadedWhileRunning<frmTable>(3);
}

TEST_F(TableTest, UnloadSavesStateAndSwitchesCommandsOff)
{
    // Closing may destroy the window; the QPointer then becomes null, and the check after close
    // accepts both outcomes.
    QPointer<frmTable> w = open<frmTable>(4);
    EXPECT_TRUE(frame->mnuObjectChart->isEnabled());
    w->showMaximized();
    w->close();
    EXPECT_TRUE(w.isNull() || w->isUnloaded());
    // No other result window is open to switch these commands on again, so they have to be off.
    EXPECT_FALSE(frame->mnuObjectChart->isEnabled());
    EXPECT_FALSE(frame->mnuFilePrint[1]->isEnabled());
    // The state is stored without the kind, unlike the column widths. A window of kind 4 closed
    // maximized, stored as 2, therefore decides how kind 3 opens.
    EXPECT_EQ(tavo::GetPrivateProfileIntA("frmTable", "State", -1, fncMainSettingsFile().c_str()), 2);
    // The next table opens maximized.
    EXPECT_TRUE(open<frmTable>(3)->isMaximized());
}

TEST_F(TableTest, RightButtonOnTheGridShowsTheEditMenu)
{
    use<Solid>({solid(1, 1, 1)});
    frmTable* w = open<frmTable>(0);
    // The event goes to the viewport, because a Qt scroll area receives its mouse input there.
    // This covers the way from the grid to the window's handler, which the next test calls
    // directly.
    QTest::mousePress(w->gridView()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(frame->mnuEdit->isVisible());
    frame->mnuEdit->hide();
}

TEST_F(TableTest, OnlyTheRightButtonAloneShowsTheEditMenu)
{
    expectEditMenuOnRightButtonAlone(open<frmTable>(3), &frmTable::MSFlexGrid1_MouseDown);
}
