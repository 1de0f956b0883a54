// The wizard's outline preview: the points of each shape on the chart model, blanking and row
// growth, cells that cannot be computed, and the picture the section figure then shows.
#include "wizard_fixture.h"

#include "platform/qt/chartwidget.h"
#include "ui/results/frmChart.h"
#include "ui/wizard/outline.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>
#include <utility>
#include <vector>

using wizard::SectionInput;

namespace {

SectionInput whole(int shape, std::array<std::string, 6> dims, std::string top)
{
    SectionInput in;
    in.whole = shape;
    in.dims = std::move(dims);
    in.top = std::move(top);
    return in;
}

SectionInput withHole(SectionInput in, int shape, std::array<std::string, 3> dims, std::string top)
{
    in.hole = shape;
    in.holeDims = std::move(dims);
    in.holeTop = std::move(top);
    return in;
}

// A fresh section figure's data: one row, four columns (and two more another series owns).
void figureData(tavo::Chart& c, int columns = 4)
{
    c.setRowCount(1);
    c.setColumnCount(columns);
}

std::string cell(tavo::Chart& c, int row, int column)
{
    c.setRow(row);
    c.setColumn(column);
    return c.Data();
}

std::vector<std::pair<std::string, std::string>> series(tavo::Chart& c, int xColumn, int rows)
{
    std::vector<std::pair<std::string, std::string>> points;
    for (int r = 1; r <= rows; ++r) points.emplace_back(cell(c, r, xColumn), cell(c, r, xColumn + 1));
    return points;
}

bool emptyColumns(tavo::Chart& c, int xColumn, int fromRow, int toRow)
{
    for (int r = fromRow; r <= toRow; ++r)
        if (!c.isEmpty(r, xColumn) || !c.isEmpty(r, xColumn + 1)) return false;
    return true;
}

using Points = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST(WizardOutline, TrapezoidAndISectionPointsRunCounterClockwise)
{
    tavo::Chart c;
    figureData(c);
    wizard::drawOutline(c, whole(0, {"300", "200", "600", "0", "0", "0"}, "50"));
    EXPECT_EQ(c.RowCount(), 5);
    EXPECT_EQ(series(c, 1, 5),
              (Points{{"-150", "-50"}, {"-100", "-650"}, {"100", "-650"}, {"150", "-50"}, {"-150", "-50"}}));
    EXPECT_TRUE(emptyColumns(c, 3, 1, 5));

    // The I-section draws no hole whatever the hole group shows.
    wizard::drawOutline(c, withHole(whole(2, {"40", "10", "30", "10", "30", "10"}, "0"), 0, {"5", "5", "5"}, "5"));
    EXPECT_EQ(c.RowCount(), 13);
    EXPECT_EQ(series(c, 1, 13), (Points{{"-20", "0"},
                                        {"-20", "-10"},
                                        {"-5", "-10"},
                                        {"-5", "-40"},
                                        {"-15", "-40"},
                                        {"-15", "-50"},
                                        {"15", "-50"},
                                        {"15", "-40"},
                                        {"5", "-40"},
                                        {"5", "-10"},
                                        {"20", "-10"},
                                        {"20", "0"},
                                        {"-20", "0"}}));
    EXPECT_TRUE(emptyColumns(c, 3, 1, 13));
}

TEST(WizardOutline, EllipseHasSixtyOnePointsAndLaterShapesBlankTheRest)
{
    tavo::Chart c;
    figureData(c);
    wizard::drawOutline(c, whole(1, {"400", "x", "200", "0", "0", "0"}, "0"));
    ASSERT_EQ(c.RowCount(), 61);
    EXPECT_EQ(cell(c, 1, 1), "200");
    EXPECT_EQ(cell(c, 1, 2), "-100");
    EXPECT_NEAR(*c.value(31, 1), -200, 1e-9);
    EXPECT_NEAR(*c.value(31, 2), -100, 1e-9);
    EXPECT_EQ(cell(c, 61, 1), "200");
    EXPECT_NEAR(*c.value(61, 2), -100, 1e-9);
    EXPECT_NEAR(*c.value(16, 1), 0, 1e-9); // the top point
    EXPECT_NEAR(*c.value(16, 2), 0, 1e-9);
    EXPECT_NEAR(*c.value(46, 2), -200, 1e-9); // the bottom point
    // Every point lies on the ellipse x^2/200^2 + (y+100)^2/100^2 = 1.
    for (int r = 1; r <= 61; ++r) {
        const double x = *c.value(r, 1), y = *c.value(r, 2);
        EXPECT_NEAR(x * x / 40000 + (y + 100) * (y + 100) / 10000, 1, 1e-9) << r;
    }

    wizard::drawOutline(c, whole(0, {"300", "200", "600", "0", "0", "0"}, "50"));
    EXPECT_EQ(c.RowCount(), 61);
    EXPECT_EQ(cell(c, 5, 1), "-150");
    EXPECT_TRUE(emptyColumns(c, 1, 6, 61));
}

TEST(WizardOutline, HoleTopIsMeasuredFromTheDatumAndNothingIsChecked)
{
    tavo::Chart c;
    figureData(c, 6);
    c.setPoint(1, 5, 7, 8); // another series' point
    wizard::drawOutline(c, withHole(whole(0, {"300", "300", "600", "0", "0", "0"}, "100"), 0,
                                    {"500", "-20", "100"}, "150"));
    EXPECT_EQ(series(c, 3, 5),
              (Points{{"-250", "-150"}, {"10", "-250"}, {"-10", "-250"}, {"250", "-150"}, {"-250", "-150"}}));
    EXPECT_EQ(c.ColumnCount(), 6);
    EXPECT_EQ(c.value(1, 5), 7);
    EXPECT_EQ(c.value(1, 6), 8);

    // Defaults: every point at the datum on the centre line.
    wizard::drawOutline(c, SectionInput{});
    for (auto [x, y] : series(c, 1, 5)) {
        EXPECT_EQ(x, "0");
        EXPECT_EQ(y, "0");
    }
    EXPECT_TRUE(emptyColumns(c, 3, 1, 5));
}

TEST(WizardOutline, CellsThatCannotBeComputedStayEmpty)
{
    tavo::Chart c;
    figureData(c);
    // An unreadable P empties every Y of the whole and writes the X cells.
    wizard::drawOutline(c, whole(0, {"300", "200", "600", "0", "0", "0"}, ""));
    for (int r = 1; r <= 5; ++r) {
        EXPECT_FALSE(c.isEmpty(r, 1));
        EXPECT_TRUE(c.isEmpty(r, 2));
    }
    // An ellipse of width 0: X is 0 and Y cannot be formed (0/0).
    wizard::drawOutline(c, whole(1, {"0", "", "200", "0", "0", "0"}, "0"));
    for (int r = 1; r <= 61; ++r) {
        EXPECT_EQ(c.value(r, 1), 0.0);
        EXPECT_TRUE(c.isEmpty(r, 2));
    }
    // An overflow empties the cells concerned.
    wizard::drawOutline(c, whole(0, {"1E+308", "1E+308", "1E+308", "0", "0", "0"}, "1E+308"));
    EXPECT_EQ(c.value(1, 1), -5e307);
    EXPECT_EQ(c.value(1, 2), -1e308);
    EXPECT_TRUE(c.isEmpty(2, 2));
    // Nothing selected in the whole group draws neither outline.
    wizard::drawOutline(c, withHole(whole(-1, {"1", "1", "1", "0", "0", "0"}, "0"), 0, {"1", "1", "1"}, "0"));
    EXPECT_TRUE(emptyColumns(c, 1, 1, 61));
    EXPECT_TRUE(emptyColumns(c, 3, 1, 61));
    // A chart with fewer columns gets what fits and no failure.
    tavo::Chart narrow;
    figureData(narrow, 2);
    wizard::drawOutline(narrow, withHole(whole(0, {"2", "2", "2", "0", "0", "0"}, "0"), 1, {"1", "", "1"}, "0"));
    EXPECT_EQ(narrow.RowCount(), 61);
    EXPECT_EQ(narrow.value(1, 1), -1);
}

TEST_F(WizardTest, PreviewDrawsIntoTheSectionFigureAsTheFieldsChange)
{
    frmDefSolid& d = open();
    tavo::Chart& c = figure();
    EXPECT_EQ(c.RowCount(), 5); // the load step drew the default trapezoid
    d.Option01[1]->setChecked(true);
    EXPECT_EQ(c.RowCount(), 61);
    d.Option01[2]->setChecked(true);
    EXPECT_TRUE(emptyColumns(c, 1, 14, 61));
    d.Option01[0]->setChecked(true);
    d.Option02[1]->setChecked(true);
    EXPECT_FALSE(c.isEmpty(61, 3)); // the ellipse hole
    d.Option02[2]->setChecked(true);
    EXPECT_TRUE(emptyColumns(c, 3, 1, 61));
    // The fibre fields do not redraw.
    d.Text11[0]->setText("80");
    d.Option21[1]->setChecked(true);
    EXPECT_EQ(c.value(1, 1), 0.0);
    d.fncDrawSection();
    EXPECT_EQ(c.value(1, 1), -40);
    // With no chart to reach, the preview changes nothing.
    gFormIndex = 42;
    d.Text11[0]->setText("100");
    d.fncDrawSection();
    gFormIndex = ChartKind::SectionFigure;
    EXPECT_EQ(c.value(1, 1), -40);
}

TEST_F(WizardTest, RenderedPreviewShowsABlueOutlineAndATealHole)
{
    frmDefSolid& d = open();
    d.Option02[0]->setChecked(true);
    const char* dims[6] = {"400", "300", "600", "0", "0", "0"};
    for (int i = 0; i < 6; ++i) d.Text11[i]->setText(dims[i]);
    d.Text13[0]->setText("50");
    d.Text12[0]->setText("100");
    d.Text12[1]->setText("150");
    d.Text12[2]->setText("300");
    d.Text13[1]->setText("200");
    d.fncDrawSection();
    // Only the outlines in blue and teal: the axis titles (blue too) go.
    figure().setAxisTitle(tavo::chartAxis::X, "");
    figure().setAxisTitle(tavo::chartAxis::Y, "");

    auto* window = qobject_cast<frmChart*>(frame->mdiArea()->subWindowList().at(0));
    ASSERT_NE(window, nullptr);
    window->resize(480, 400);
    const QImage image = window->chartWidget()->grab().toImage();
    int blue = 0, teal = 0;
    int blueTop = image.height(), blueBottom = 0, tealTop = image.height(), tealBottom = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (p.red() < 40 && p.green() < 40 && p.blue() > 215) {
                ++blue;
                blueTop = std::min(blueTop, y), blueBottom = std::max(blueBottom, y);
            }
            if (p.red() < 40 && std::abs(p.green() - 128) < 30 && std::abs(p.blue() - 128) < 30) {
                ++teal;
                tealTop = std::min(tealTop, y), tealBottom = std::max(tealBottom, y);
            }
        }
    }
    EXPECT_GT(blue, 200);
    EXPECT_GT(teal, 100);
    // The hole lies inside the whole, its height half of the whole's (300 of 600).
    EXPECT_LT(blueTop, tealTop);
    EXPECT_GT(blueBottom, tealBottom);
    const double ratio = double(tealBottom - tealTop) / double(blueBottom - blueTop);
    EXPECT_NEAR(ratio, 0.5, 0.08);
}
