// The object grid window: layout per kind, rows and records both ways, the store that refuses a
// bad cell, activation and the Object command.
#include "tests/ui/grid_fixture.h"

#include "platform/core/error51.h"
#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "platform/qt/updown.h"
#include "tests/platform/qt/modal.h"
#include "ui/wizard/frmDefSolid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using tavo::test::onNextModal;

namespace {

// Binary mode keeps the line ends as they are on disk. A file that can't be opened gives an empty
// string, so a search for text in it fails instead of throwing.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// Opens the grids one after another over an empty model, each closed before the next. Column 0
// numbers the rows and is not among the counted columns, so a beam grid has 1 + 6. With no records
// the 11 rows are the header and ten empty ones.
TEST_F(GridTest, EachKindLoadsItsCaptionColumnsAndTenEmptyRows)
{
    struct Case {
        int kind;
        const char* caption;
        int columns;
    } cases[] = {{0, "Object - Beam", 6},
                 {1, "Object - Solid (Compression +)", 17},
                 {2, "Object - Bar (Tension +)", 15},
                 {3, "Object - Tendon (Tension +)", 19},
                 {4, "Object - Axial Force (Compression +)", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        frmGrid* w = open(c.kind);
        const tavo::FlexGrid& g = w->MSFlexGrid1();
        EXPECT_EQ(w->objectName(), "frmGrid");
        EXPECT_EQ(w->Tag(), std::to_string(c.kind));
        EXPECT_EQ(w->windowTitle().toStdString(), c.caption);
        EXPECT_EQ(g.Cols(), 1 + c.columns);
        EXPECT_EQ(g.Rows(), 11);
        EXPECT_EQ(g.TextMatrix(0, 0), "No");
        EXPECT_EQ(g.TextMatrix(0, 1), "Use");
        EXPECT_EQ(g.TextMatrix(10, 0), "10");
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 1);
        for (int col = 0; col < g.Cols(); ++col) EXPECT_EQ(g.ColWidth(col), 800);
        // Row heights are in twips while the editor's height is in pixels, so the expected value
        // is converted and rounded. A row is exactly as high as the text editor laid over it.
        EXPECT_EQ(g.RowHeight(1), static_cast<int>(std::lround(tavo::pixelsToTwips(w->Text1->height()))));
        EXPECT_EQ(openEditor(w), "");
        ASSERT_TRUE(w->close());
    }
}

// Pins the column order around the sheath columns. A shift by one would show the strain under
// another header, which is why the cells are read by number here and not through cell().
TEST_F(GridTest, TendonShowsIntroductionStrainAfterTheSheathColumns)
{
    Tendon t = defaultRecord<Tendon>();
    t.IntroductionStrain = 0.006;
    t.Prestressing = "Post-tensioning";
    model<Tendon>({t});
    frmGrid* w = open(3);
    const tavo::FlexGrid& g = w->MSFlexGrid1();
    EXPECT_EQ(g.TextMatrix(0, 9), "Prestressing");
    EXPECT_EQ(g.TextMatrix(0, 12), "Sheath Depth");
    EXPECT_EQ(g.TextMatrix(0, 13), "Introduction Strain");
    EXPECT_EQ(g.TextMatrix(1, 13), "0.006");
    EXPECT_EQ(g.TextMatrix(1, 9), "Post-tensioning");
}

TEST_F(GridTest, RecordsShowInModelOrderAndStoreBackWithEmptyRowsSqueezedOut)
{
    Solid a = defaultRecord<Solid>(), b = defaultRecord<Solid>(), c = defaultRecord<Solid>();
    // A third has no finite decimal form, so this width shows how many digits survive the way into
    // the cell and back.
    a.Width = 1.0 / 3;
    b.Use = 5; // only 1 shows as checked
    c.Output = 1;
    c.WatchStrain = "0.002";
    model<Solid>({a, b, c});
    frmGrid* w = open(1);
    const tavo::FlexGrid& g = w->MSFlexGrid1();
    // One header, three records and ten empty rows make 14, so the last row is numbered 13.
    ASSERT_EQ(g.Rows(), 14);
    EXPECT_EQ(g.TextMatrix(13, 0), "13");
    EXPECT_EQ(cell(w, 1, "Use"), "+");
    EXPECT_EQ(cell(w, 2, "Use"), "");
    EXPECT_EQ(cell(w, 1, "Width"), "0.333333333333333");
    EXPECT_EQ(cell(w, 3, "Output"), "+");
    EXPECT_EQ(cell(w, 3, "Watch Strain"), "0.002");

    // Move row 2 down to row 5 and empty row 2; a blank is text and keeps a row.
    for (int col = 1; col < g.Cols(); ++col) {
        // The text has to be copied before row 2 is cleared, since both steps go through the same
        // grid.
        w->MSFlexGrid1().setTextMatrix(5, col, g.TextMatrix(2, col));
        w->MSFlexGrid1().setTextMatrix(2, col, "");
    }
    setCell(w, 7, "Type", " ");
    setCell(w, 1, "Use", "x"); // any text but "+" is unchecked
    // The row holding one blank is a row, and its empty numbers are none the user saw.
    host.expectMessage("Solid 7, Number: empty.", tavo::mb::OK, tavo::TestHost::Match::Exact);
    // The refused close leaves the grid and its rows in place, so the test can mend the cell and
    // close the same window again.
    ASSERT_FALSE(w->close());
    // With the blank gone row 7 is wholly empty again. It is then skipped like the other empty
    // rows instead of being stored as a fourth solid.
    setCell(w, 7, "Type", "");
    ASSERT_TRUE(w->close());
    ASSERT_EQ(gSolidCount, 3);
    // The table holds one element more than the count, the same spare last record that the
    // fixture's model() appends.
    EXPECT_EQ(gSolids.size(), 4u);
    EXPECT_EQ(gSolids[0].Use, 0);
    EXPECT_EQ(gSolids[0].Width, 0.333333333333333); // rounded to 15 digits by the cell
    // Rows 1, 3 and 5 hold text, so they become records 0, 1 and 2. The solid from row 3 moves up
    // to index 1 because row 2 is empty, and the moved one lands at index 2.
    EXPECT_EQ(gSolids[1].WatchStrain, "0.002");
    // This solid came in with Use 5, showed as unchecked and so is stored as 0. The original
    // number does not survive the round trip.
    EXPECT_EQ(gSolids[2].Use, 0);
    EXPECT_EQ(gSolids[2].ElasticModulus, 28000);
}

TEST_F(GridTest, StoreConvertsCellsByColumnClass)
{
    struct Case {
        const char* header;
        const char* text;
        int16_t number;
        const char* diameter;
    } cases[] = {
        {"Number", "2.5", 2, "JIS G 3112 D13"},
        {"Number", "3.5", 4, "JIS G 3112 D13"},
        {"Number", " 7 ", 7, "JIS G 3112 D13"},
        {"Diameter", "13", 1, "13"},
        {"Diameter", "D13 - JIS G 3112", 1, "D13 - JIS G 3112"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.text);
        // Loaded anew for each case, because closing the grid writes the previous case's cell into
        // the model.
        model<Bar>({defaultRecord<Bar>()});
        frmGrid* w = open(2);
        setCell(w, 1, c.header, c.text);
        ASSERT_TRUE(w->close());
        ASSERT_EQ(gBarCount, 1);
        EXPECT_EQ(gBars[0].Number, c.number);
        EXPECT_EQ(gBars[0].Diameter, c.diameter);
    }
}

// Covers text that is no number, an integer beyond the 16-bit range and a value too large for a
// double. 1e309 is past the largest double, about 1.8e308, and gets the same message as plain
// text.
TEST_F(GridTest, ABadCellKeepsTheWindowOpenAndTheModelAsItWas)
{
    struct Case {
        const char* header;
        const char* text;
        const char* message;
    } cases[] = {
        {"Width", "abc", "Solid 2, Width: \"abc\" is not a number."},
        {"Number", "40000", "Solid 2, Number: \"40000\" is outside -32768 to 32767."},
        {"Watch Strain", "x", "Solid 2, Watch Strain: \"x\" is not a number."},
        {"Depth", "1e309", "Solid 2, Depth: \"1e309\" is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        model<Solid>({defaultRecord<Solid>(), defaultRecord<Solid>()});
        // Taken before the grid opens, so the later comparison spans the whole table, spare last
        // element included.
        const std::vector<Solid> before = gSolids;
        frmGrid* w = open(1);
        setCell(w, 2, c.header, c.text);
        host.expectMessage(c.message, tavo::mb::OK, tavo::TestHost::Match::Exact);
        // Goes through the frame's window command instead of w->close(), so the refusal has to
        // hold when the frame does the closing.
        frame->mnuWindowAll_Click(2);
        EXPECT_FALSE(w->isHidden());
        EXPECT_EQ(objectGrid(1), w);
        // The selection moves to the refused cell, so the user lands on what needs mending.
        // Opening leaves it at row 1, column 1.
        EXPECT_EQ(w->MSFlexGrid1().Row(), 2);
        EXPECT_EQ(w->MSFlexGrid1().Col(), col(w, c.header));
        EXPECT_EQ(gSolids, before);
        // Without this the bad cell would refuse the close below too, and bring up a second
        // message that no expectation covers.
        w->discardRows();
        ASSERT_TRUE(w->close());
    }
}

// An emptied number or count the user could type in that row would be stored as a value never
// shown; a cell that opens no editor in its row is stored as before.
TEST_F(GridTest, AnEmptiedNumberIsRefusedWhereTheRowOpensAnEditorOnIt)
{
    struct Case {
        int kind;
        std::vector<std::pair<const char*, const char*>> row;
        const char* emptied;
        const char* message; // "" when the row is stored
    } cases[] = {
        {1, {}, "Width", "Solid 1, Width: empty."},
        {1, {}, "Number", "Solid 1, Number: empty."},
        {1, {}, "Elastic Modulus", "Solid 1, Elastic Modulus: empty."},
        {1, {{"Output", "+"}}, "Watch Strain", ""},
        {2, {}, "Diameter", ""},
        {2, {}, "Yield Strain", "Bar 1, Yield Strain: empty."},
        {3, {{"Prestressing", "Pre-tensioning"}}, "Sheath Diameter", ""},
        {3, {{"Prestressing", "Post-tensioning"}}, "Sheath Diameter", "Tendon 1, Sheath Diameter: empty."},
        {3, {{"Prestressing", "Post-tensioning"}}, "Sheath Area", "Tendon 1, Sheath Area: empty."},
        {0, {}, "Shear Span", ""},
        {0, {}, "Half Span Fiber Length", ""},
        {0, {}, "Span", "Beam 1, Span: empty."},
        {0, {}, "Half Span Fiber Number", "Beam 1, Half Span Fiber Number: empty."},
        {4, {}, "Force", "Axial Force 1, Force: empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.emptied);
        // All the tables get one default record, so row 1 is filled whichever kind the case opens.
        model<Beam>({defaultRecord<Beam>()});
        model<Solid>({defaultRecord<Solid>()});
        model<Bar>({defaultRecord<Bar>()});
        model<Tendon>({defaultRecord<Tendon>()});
        model<AxialForce>({defaultRecord<AxialForce>()});
        frmGrid* w = open(c.kind);
        // These cells decide which editors the row offers. With Pre-tensioning an empty Sheath
        // Diameter is stored, with Post-tensioning the same empty cell is refused. They must be
        // set before the close that judges the row.
        for (auto [h, t] : c.row) setCell(w, 1, h, t);
        setCell(w, 1, c.emptied, "");
        // Looks at the first character: an empty message marks a row that must close and store
        // without a word.
        if (*c.message) {
            host.expectMessage(c.message, tavo::mb::OK, tavo::TestHost::Match::Exact);
            EXPECT_FALSE(w->close());
            EXPECT_EQ(w->MSFlexGrid1().Row(), 1);
            EXPECT_EQ(w->MSFlexGrid1().Col(), col(w, c.emptied));
            // Checked inside the loop, so a message that did not come is reported under the trace
            // of its own case.
            EXPECT_TRUE(host.verify());
            w->discardRows();
        }
        // Reached both ways: with the emptied cell accepted, or after the refused rows were
        // discarded.
        ASSERT_TRUE(w->close());
    }
}

TEST_F(GridTest, SaveStopsOnAnEmptiedNumberAndShowsIt)
{
    model<Solid>({defaultRecord<Solid>(), defaultRecord<Solid>()});
    const std::string path = winDir.file("p.inp");
    gProjectFile = path;
    // press() sends keys to the widget holding the focus, and there is one only when the frame is
    // shown and active.
    showActive();
    frmGrid* w = open(1);
    w->gridView()->setFocus();
    // Empties two cells of the same row by key. One message is expected, about Width, so the store
    // stops at the first bad cell it meets.
    for (const char* header : {"Width", "Elastic Modulus"}) {
        go(w, 2, header);
        press(Qt::Key_Delete);
    }
    // Moves the selection away from row 2, so finding it back there proves that the refused save
    // moved it.
    go(w, 1, "Use");
    host.expectMessage("Solid 2, Width: empty.", tavo::mb::OK, tavo::TestHost::Match::Exact);
    frame->mnuFileManage_Click(2);
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ(objectGrid(1), w);
    EXPECT_EQ(w->MSFlexGrid1().Row(), 2);
    EXPECT_EQ(w->MSFlexGrid1().Col(), col(w, "Width"));
}

// Saving and starting a job both store the open grids first, so a cell that can't be stored has to
// stop either one before a file is written or the job runs.
TEST_F(GridTest, SaveAndJobStopWhileAGridCannotBeStored)
{
    model<Solid>({defaultRecord<Solid>()});
    const std::string path = winDir.file("p.inp");
    gProjectFile = path;
    frmGrid* w = open(1);
    setCell(w, 1, "Width", "abc");
    host.expectMessage("Solid 1, Width: \"abc\" is not a number.");
    frame->mnuFileManage_Click(2);
    EXPECT_FALSE(std::ifstream(path).good());
    int jobs = 0;
    // The job is replaced by a counter, so the test sees whether it was started at all.
    frame->setJobProcedure([&] { ++jobs; });
    // Expected a second time because the cell is still bad and the job command tries the store
    // afresh.
    host.expectMessage("Solid 1, Width: \"abc\" is not a number.");
    frame->mnuFileJob_Click(0);
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(gJobState, JobIdle);
    // New, after its question, closes it without storing.
    host.expectMessage("Create a file ?", tavo::mb::Yes);
    // The bad cell is still there, yet no message about it is scripted: a store attempted on this
    // path would show up as an unexpected one.
    frame->mnuFileManage_Click(0);
    EXPECT_EQ(objectGrid(1), nullptr);
}

TEST_F(GridTest, AnOpenEditorsTextReachesTheSavedFile)
{
    model<Beam>({defaultRecord<Beam>()});
    const std::string path = winDir.file("beam.inp");
    gProjectFile = path;
    frmGrid* w = open(0);
    go(w, 1, "Span");
    // The editor is left open with new text and no Return is pressed, so the save itself has to
    // commit it before the grid is stored and closed.
    w->fncShowEditor();
    w->Text1->setText("12000");
    frame->mnuFileManage_Click(2);
    EXPECT_EQ(objectGrid(0), nullptr);
    EXPECT_EQ(gBeams[0].Span, 12000);
    // Fits the rule (Span - Flexural Span) / 2 that the example test below checks: 12000 with a
    // flexural span of 3000 gives 4500.
    EXPECT_EQ(gBeams[0].ShearSpan, 4500);
    EXPECT_NE(slurp(path).find("Span=12000"), std::string::npos);
}

TEST_F(GridTest, ColumnWidthsAndStateAreKeptPerKind)
{
    frmGrid* w = open(1);
    w->MSFlexGrid1().setColWidth(3, 1234);
    ASSERT_TRUE(w->close());
    // The key is the kind, "ColWidth" and the column, so column 3 of the solid grid is
    // "1ColWidth3". The fallback of 0 makes a missing key fail the check.
    EXPECT_EQ(tavo::GetPrivateProfileIntA("frmGrid", "1ColWidth3", 0, fncMainSettingsFile().c_str()), 1234);
    EXPECT_EQ(open(1)->MSFlexGrid1().ColWidth(3), 1234);
    // The kind in the key keeps the grids apart: column 3 of the bar grid still has the width a
    // new grid starts with.
    EXPECT_EQ(open(2)->MSFlexGrid1().ColWidth(3), 800);
}

// While a grid is active its own Object entry reads "Add Default ..." and the others stay plain.
// Chart is enabled for solids, bars and tendons but not for beams and axial forces. Closing the
// last grid has to undo the caption and the enabling.
TEST_F(GridTest, ActivationSwitchesTheGridsCommandsAndItsAddCaption)
{
    struct Case {
        int kind;
        bool chart;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}};
    const char* plain[] = {"Bea&m", "&Solid", "&Bar", "&Tendon", "&Axial Force"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        frmGrid* w = open(c.kind);
        for (int i = 0; i < 5; ++i) {
            const std::string text = frame->mnuObjectSetting[static_cast<size_t>(i)]->text().toStdString();
            // The prefix goes before the whole caption, mnemonic mark included, so kind 1 reads
            // "Add Default &Solid".
            EXPECT_EQ(text, i == c.kind ? std::string("Add Default ") + plain[i] : plain[i]);
        }
        EXPECT_TRUE(frame->mnuFilePrint[1]->isEnabled());
        EXPECT_TRUE(frame->button("Print")->isEnabled());
        for (QAction* a : frame->mnuEditEdit) EXPECT_TRUE(a->isEnabled());
        for (QAction* a : frame->mnuEditGrid) EXPECT_TRUE(a->isEnabled());
        EXPECT_TRUE(frame->button("Paste")->isEnabled());
        EXPECT_TRUE(frame->mnuObjectSetDefault->isEnabled());
        EXPECT_EQ(frame->mnuObjectChart->isEnabled(), c.chart);
        EXPECT_EQ(frame->button("Chart")->isEnabled(), c.chart);
        EXPECT_TRUE(frame->mnuObjectFigure->isEnabled());
        EXPECT_TRUE(frame->mnuWindowAll[2]->isEnabled());
        ASSERT_TRUE(w->close());
        EXPECT_EQ(frame->mnuObjectSetting[static_cast<size_t>(c.kind)]->text().toStdString(), plain[c.kind]);
        for (const char* key : {"Print", "Cut", "Copy", "Paste", "Chart", "Figure"})
            EXPECT_FALSE(frame->button(key)->isEnabled()) << key;
        EXPECT_FALSE(frame->mnuObjectSetDefault->isEnabled());
        EXPECT_FALSE(frame->mnuWindowAll[2]->isEnabled());
    }
}

// The same command does two things: it opens the grid when that grid is not the active one, and
// adds a record when it is. The steps build on each other, so their order matters.
TEST_F(GridTest, ObjectCommandShowsThenAddsWhileItsGridIsActive)
{
    Beam used = defaultRecord<Beam>();
    model<Beam>({used, defaultRecord<Beam>()});
    gBeams[1].Use = 0;
    frame->mnuObjectSetting_Click(0); // shows
    frmGrid* w = objectGrid(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->MSFlexGrid1().Rows(), 13);
    // Showing a grid changes no record and must not mark the project as unsaved; the add that
    // follows must.
    EXPECT_TRUE(gSaved);
    frame->mnuObjectSetting_Click(0); // adds a beam: the grid reopens with three
    w = objectGrid(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gBeamCount, 3);
    EXPECT_EQ(w->MSFlexGrid1().Rows(), 14);
    // After the add row 1 is unchecked and the new row 3 is checked, so the added beam does not
    // join the first one as used.
    EXPECT_EQ(cell(w, 1, "Use"), "");
    EXPECT_EQ(cell(w, 3, "Use"), "+");
    EXPECT_FALSE(gSaved);

    // A bar add closes every child first; Solid opens the Solid grid and adds nothing.
    frame->mnuObjectSetting_Click(2);
    // The click before opened the bar grid and made it active, so this one adds a bar.
    frame->mnuObjectSetting_Click(2);
    EXPECT_EQ(objectGrid(0), nullptr);
    EXPECT_EQ(gBarCount, 1);
    frmGrid* bars = objectGrid(2);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(cell(bars, 1, "Diameter"), "JIS G 3112 D13");
    frame->mnuObjectSetting_Click(1);
    EXPECT_EQ(gSolidCount, 0);
    ASSERT_NE(objectGrid(1), nullptr);
    // "Add Default Solid" opens the wizard: Cancel adds nothing and leaves the grid closed.
    const bool savedBefore = gSaved;
    // The handler must be in place before the click, because the command does not return until the
    // modal wizard is closed.
    onNextModal([](QWidget* w) { static_cast<frmDefSolid*>(w)->Command1[3]->click(); });
    frame->mnuObjectSetting_Click(1);
    EXPECT_EQ(gSolidCount, 0);
    EXPECT_EQ(objectGrid(1), nullptr);
    EXPECT_EQ(gSaved, savedBefore);
    // Finish with the stored section appends its fibres, and the Solid grid shows them.
    frame->mnuObjectSetting_Click(1);
    onNextModal([](QWidget* w) {
        auto* d = static_cast<frmDefSolid*>(w);
        d->Option01[0]->setChecked(true); // a 40 x 60 rectangle, no hole, in 6 fibres
        d->Option02[2]->setChecked(true);
        const char* whole[6] = {"40", "40", "60", "0", "0", "0"};
        for (int i = 0; i < 6; ++i) d->Text11[i]->setText(whole[i]);
        d->Text13[0]->setText("0");
        d->Text21->setText("6");
        // The order of the clicks counts: the first button is pressed twice to go on through the
        // wizard, and Command1[2] finishes it.
        d->Command1[0]->click();
        d->Command1[0]->click();
        d->Command1[2]->click();
    });
    frame->mnuObjectSetting_Click(1);
    // One solid is added per fibre, and 6 was entered in Text21.
    EXPECT_EQ(gSolidCount, 6);
    EXPECT_EQ(objectGrid(2), nullptr);
    ASSERT_NE(objectGrid(1), nullptr);
    EXPECT_EQ(objectGrid(1)->MSFlexGrid1().Rows(), 1 + gSolidCount + 10);
    EXPECT_FALSE(gSaved);
}

// The count is a 16-bit integer and 32767 is its largest value, so one more record would overflow
// it. The add is refused with a message, leaves the count and the saved flag alone, and the grid
// is there afterwards.
TEST_F(GridTest, AnAddPastTheLimitIsANoticeAndTheGridStillShows)
{
    std::vector<AxialForce> many(32767, defaultRecord<AxialForce>());
    model<AxialForce>(many);
    gSaved = true;
    frame->mnuObjectSetting_Click(4);
    ASSERT_NE(objectGrid(4), nullptr);
    host.expectMessage("at most 32767 of a kind");
    frame->mnuObjectSetting_Click(4);
    EXPECT_EQ(gAxialForceCount, 32767);
    EXPECT_NE(objectGrid(4), nullptr);
    EXPECT_TRUE(gSaved);
}

// Pictures of every kind with an editor open, for a look by eye:
//   TAVO_GRID_SHOTS=/tmp/shots test_ui --gtest_also_run_disabled_tests --gtest_filter=*Pictures*
TEST_F(GridTest, DISABLED_Pictures)
{
    const char* dir = std::getenv("TAVO_GRID_SHOTS");
    ASSERT_NE(dir, nullptr);
    // The example is found from this source file's own path, three levels up, so the working
    // directory does not matter.
    ASSERT_TRUE(frame->fncReadInputFile((std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples" / "rc-beam.inp").string()));
    frame->resize(1100, 520);
    frame->show();
    // One header per kind, in kind order, naming the column whose editor is opened for the
    // picture.
    const char* editors[] = {"Half Span Fiber Number", "Type", "Diameter", "Prestressing", "Number"};
    for (int k = 0; k < 5; ++k) {
        frmGrid* w = open(k);
        w->showMaximized();
        go(w, 1, editors[k]);
        w->fncShowEditor();
        // Lets the pending layout and paint events run, so the grab shows the maximized grid with
        // its editor.
        QApplication::processEvents();
        frame->grab().save(QString("%1/grid%2.png").arg(dir).arg(k));
        w->commitEditor();
        ASSERT_TRUE(w->close());
    }
}

// The error has to come out of both the direct call and the menu command, and the empty window
// list shows that no half-built grid stays behind in the frame.
TEST_F(GridTest, AKindOutsideTheFiveIsError51AndLeavesNoWindow)
{
    EXPECT_THROW(showObjectGrid(frame.get(), 5), tavo::Error51);
    EXPECT_EQ(objectGrid(5), nullptr);
    EXPECT_THROW(frame->mnuObjectSetting_Click(5), tavo::Error51);
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
}

TEST_F(GridTest, EditsOfTheExampleReachTheSavedFileAndTheJob)
{
    const auto example = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples" / "rc-beam.inp";
    ASSERT_TRUE(frame->fncReadInputFile(example.string()));
    // Saved under another name in the temporary directory, so the example itself is not
    // overwritten.
    const std::string copy = winDir.file("edited.inp");
    frame->mnuObjectSetting_Click(0);
    frmGrid* w = objectGrid(0);
    ASSERT_NE(w, nullptr);
    // Read before the edit, since the expected shear span is worked out from it.
    const std::string flexural = cell(w, 1, "Flexural Span");
    go(w, 1, "Span");
    // The first key goes to the grid and the rest to the editor it opens, so '8' and then "000"
    // must give 8000 with no digit lost or doubled.
    QTest::keyClick(w->gridView(), '8'); // opens the editor, which takes the next keys
    QTest::keyClicks(w->Text1, "000");
    QTest::keyClick(w->Text1, Qt::Key_Return);
    // Return commits the span and refreshes the dependent cell, with half of what is left beyond
    // the flexural span. The expected number goes through formatGeneral because the cell holds
    // text.
    EXPECT_EQ(cell(w, 1, "Shear Span"), tavo::formatGeneral((8000 - tavo::parseNumber(flexural).value()) / 2));
    frame->mnuObjectSetting_Click(4); // another grid, and an axial force added from it
    frame->mnuObjectSetting_Click(4);
    // Taken after the add, so the job has to see the added force as well.
    const int16_t forces = gAxialForceCount;
    // Supplies the file name that the save-as command asks for, and so has to be scripted before
    // the click.
    host.expectSave(copy);
    frame->mnuFileManage_Click(3);
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty() ||
                frame->mdiArea()->subWindowList().front()->isHidden());
    EXPECT_NE(slurp(copy).find("Span=8000"), std::string::npos);
    EXPECT_TRUE(gSaved);
    frame->setJobProcedure([&] {
        // Fills gUsedBeams from the model, so the checks below read what a job works with and not
        // the grid's cells.
        frame->fncCollectUsedBeams();
        EXPECT_EQ(gUsedBeams[0].Span, 8000);
        EXPECT_EQ(gAxialForceCount, forces);
    });
    frame->mnuFileJob_Click(0);
}
