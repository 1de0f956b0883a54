// The Edit commands on the object editor grid.
#include "grid_fixture.h"

#include "platform/qt/chartwidget.h"
#include "ui/results/frmChart.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

// Runs the frame's Edit commands on a grid of solids. solids() fills the model, opens the grid on
// it and makes that window active, because the commands are given no window.
class EditGrid : public GridTest {
protected:
    frmGrid* solids(int n)
    {
        std::vector<Solid> rows(static_cast<size_t>(n));
        // Depths run 10, 20, 30, so a cell's text tells which solid its row holds.
        for (int i = 0; i < n; ++i) rows[size_t(i)].Depth = 10.0 * (i + 1);
        model(rows);
        frmGrid* w = open(1);
        frame->mdiArea()->setActiveSubWindow(w);
        return w;
    }
};

} // namespace

TEST_F(EditGrid, CopyTakesTheGridsCellsNotAChart)
{
    frmGrid* w = solids(2);
    const int depth = col(w, "Depth");
    w->MSFlexGrid1().select(1, depth, 2, depth);
    frame->mnuEditEdit_Click(1);
    EXPECT_EQ(host.clipboardText(), "10\r20");
}

TEST_F(EditGrid, InsertARowAddsRowsAsHighAsTheEditorAndNumbersThemOn)
{
    frmGrid* w = solids(5);
    tavo::FlexGrid& g = w->MSFlexGrid1();
    const int rows = g.Rows();
    g.select(3, 1, 4, 1);
    frame->mnuEditGrid_Click(0);
    ASSERT_EQ(g.Rows(), rows + 2);
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        EXPECT_EQ(g.TextMatrix(r, 0), std::to_string(r - g.FixedRows() + 1)) << r;
    EXPECT_EQ(g.RowHeight(3), static_cast<int>(tavo::pixelsToTwips(w->Text1->height())));
    // Rows 3 and 4 were selected, so two rows go in there and the solid of depth 30 moves to row
    // 5.
    EXPECT_EQ(cell(w, 5, "Depth"), "30");

    g.select(3, 1, 4, 1);
    frame->mnuEditGrid_Click(1);
    // Taking two rows out leaves the count unchanged, as the grid gains rows at the bottom.
    EXPECT_EQ(g.Rows(), rows + 2);
    EXPECT_EQ(cell(w, 3, "Depth"), "30");
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 0), std::to_string(g.Rows() - g.FixedRows()));
}
