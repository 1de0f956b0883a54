// The beam and section figures: the points the Figure command writes, its refusals (an empty
// window and one message), and the pictures: proportions at two window sizes, the copy, a page.
#include "engine/modMain/section.h"
#include "platform/qt/chartwidget.h"
#include "tests/ui/figures_fixture.h"
#include "ui/main/figures.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstdlib>

namespace {

// Builds small models in memory, draws their figures and compares the chart's series, or the
// colours of the finished picture, with positions worked out by hand. A series takes two chart
// columns, x then y, so series are named by their odd x column: 1, 3, 5. Depths grow downwards and
// are drawn as negative y. Section tests go through sectionFigure() and the menu command, which
// shows a refusal as a message. Beam tests call the data function through draw(), which returns
// the refusal as text.
constexpr double kPi = 3.14159265358979;

using Points = std::vector<std::pair<double, double>>;

// The chart has as many rows as its longest series needs, so rows where x or y is empty are
// skipped and a shorter series gives just its own points.
Points seriesPoints(const tavo::Chart& c, int xColumn)
{
    Points out;
    for (int r = 1; r <= c.RowCount(); ++r) {
        const auto x = c.value(r, xColumn), y = c.value(r, xColumn + 1);
        if (x && y)
            out.emplace_back(*x, *y);
    }
    return out;
}

void expectPoints(const Points& got, const Points& want)
{
    // Ends this helper on a length mismatch, before got[i] can run past its end; the calling test
    // goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // The tolerance grows with the value: 1e-9 at 0, about 5e-6 at 5000.
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9 * (1 + std::abs(want[i].first))) << "point " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9 * (1 + std::abs(want[i].second))) << "point " << i;
    }
}

// The smallest rectangle around the pixels within 20 of the colour in each channel. With no such
// pixel the result stays an invalid QRect, which callers check before dividing by its height.
QRect boxOf(const QImage& img, int r, int g, int b)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (std::abs(qRed(px) - r) <= 20 && std::abs(qGreen(px) - g) <= 20 && std::abs(qBlue(px) - b) <= 20)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

TEST_F(FigureTest, SectionFigureDrawsSolidsAsRectanglesAndTheRestAsSpreadMarkers)
{
    // Depth is the solid's middle: 25 with a height of 50 puts the top at 0 and the bottom at 50.
    model<Solid>({object<Solid>([](Solid& s) {
        s.Number = 2;
        s.Width = 100;
        s.Height = 50;
        s.Depth = 25;
    })});
    model<Bar>({object<Bar>([](Bar& b) {
        b.Number = 3;
        b.Area = 100;
        b.Depth = 40;
    })});
    model<Tendon>({object<Tendon>([](Tendon& t) {
        t.Number = 2;
        t.Area = 100;
        t.Depth = 30;
    })});
    // Default axial forces lie at depth 0: their spacing is 0, every copy at x = 0.
    model<AxialForce>({object<AxialForce>([](AxialForce& a) { a.Number = 2; }),
                       object<AxialForce>([](AxialForce& a) { a.Number = 3; })});
    frmChart& w = sectionFigure();
    const tavo::Chart& c = w.MSChart1();
    // Two columns for each series: two from the wizard, then one for each object record, so the
    // two axial force records take two. That makes 14, with the first object at column 5.
    EXPECT_EQ(c.ColumnCount(), 2 * (2 + 1 + 1 + 1 + 2));
    // The longest series is the solid's: four corners for each of two copies and a closing point,
    // 4 * 2 + 1 = 9.
    EXPECT_GE(c.RowCount(), 9);
    EXPECT_EQ(pointCount(c, 1) + pointCount(c, 3), 0); // the wizard's two series
    // Two copies of width 100 stand side by side, centred on x = 0: the first from -100 to 0, the
    // second from 0 to 100. The last point goes back to the top right corner of the second copy.
    expectPoints(seriesPoints(c, 5), {{0, 0}, {0, -50}, {-100, -50}, {-100, 0}, {100, 0}, {100, -50},
                                      {0, -50}, {0, 0}, {100, 0}});
    // An area of 100 is a circle of diameter sqrt(400 / pi) = 11.284. Bars stand two diameters
    // apart and tendons three, each row centred on x = 0, so two tendons lie at plus and minus
    // 16.926.
    const double bar = 2 * std::sqrt(400 / kPi), tendon = 3 * std::sqrt(400 / kPi);
    EXPECT_NEAR(bar, 22.568, 1e-3);
    expectPoints(seriesPoints(c, 7), {{-bar, -40}, {0, -40}, {bar, -40}});
    expectPoints(seriesPoints(c, 9), {{-tendon / 2, -30}, {tendon / 2, -30}});
    expectPoints(seriesPoints(c, 11), {{0, 0}, {0, 0}});
    expectPoints(seriesPoints(c, 13), {{0, 0}, {0, 0}, {0, 0}});

    // Solids a line of the chart's colour, the others markers twice the width of a dot.
    EXPECT_TRUE(c.series(5).showLine);
    EXPECT_TRUE(c.series(5).pen.color.automatic);
    const struct {
        int xColumn, style;
        tavo::Color color;
    } markers[] = {{7, 10, tavo::Color::rgb(255, 0, 0)},
                   {9, 9, tavo::Color::rgb(0, 255, 0)},
                   {11, 11, tavo::Color::rgb(0, 0, 255)}};
    for (const auto& m : markers) {
        const tavo::ChartSeries& s = c.series(m.xColumn);
        EXPECT_FALSE(s.showLine) << m.xColumn;
        EXPECT_EQ(s.marker.style, m.style) << m.xColumn;
        EXPECT_EQ(s.marker.fillColor, m.color) << m.xColumn;
        EXPECT_EQ(s.marker.size, 2 * w.markerWidth()) << m.xColumn;
    }
    // The figures' axes: no axis lines, dotted grid lines.
    for (int id : {tavo::chartAxis::X, tavo::chartAxis::Y}) {
        EXPECT_EQ(c.axis(id).axisPen.style, tavo::penStyle::Null);
        EXPECT_EQ(c.axis(id).gridPen.style, tavo::penStyle::Dotted);
    }
    // Drawing leaves the current form index on the figure, as sectionFigure() set it.
    EXPECT_EQ(gFormIndex, ChartKind::SectionFigure);
}

TEST_F(FigureTest, SectionFigureOfUnusedOrEmptyObjects)
{
    // Nothing used: the window opens with its one row and four empty columns, and says nothing.
    model<Solid>({object<Solid>([](Solid& s) { s.Use = 0; })});
    model<Bar>({object<Bar>([](Bar& b) { b.Use = 0; })});
    const tavo::Chart& empty = sectionFigure().MSChart1();
    EXPECT_EQ(empty.RowCount(), 1);
    EXPECT_EQ(empty.ColumnCount(), 4);
    EXPECT_EQ(pointCount(empty, 1) + pointCount(empty, 3), 0);

    // Number below 1: a solid keeps only its closing point, a bar has none.
    model<Solid>({object<Solid>([](Solid& s) {
        // With no copies the row is 0 wide, so the closing point falls at x = 0, on the top edge:
        // 50 - 20 / 2 = 40.
        s.Number = 0;
        s.Width = 100;
        s.Height = 20;
        s.Depth = 50;
    })});
    model<Bar>({object<Bar>([](Bar& b) { b.Number = 0; })});
    const tavo::Chart& c = sectionFigure().MSChart1();
    expectPoints(seriesPoints(c, 5), {{0, -40}});
    EXPECT_EQ(pointCount(c, 7), 0);
}

// Each case spoils one field of one object. The message counts objects from 1 and includes unused
// ones, so the third bar is "Bar 3" although the second is not used.
TEST_F(FigureTest, SectionFigureRefusalsLeaveTheWindowEmptyWithOneMessage)
{
    struct Case {
        const char* name;
        void (*setUp)();
        const char* message;
    };
    const Case cases[] = {
        {"negative area", [] {
             model<Bar>({object<Bar>([](Bar&) {}), object<Bar>([](Bar& b) { b.Use = 0; }),
                         object<Bar>([](Bar& b) { b.Area = -100; })});
         },
         "Bar 3, Area: -100 gives no position to draw."},
        {"too many points", [] {
             // Solid 12 alone would need 4 * 32767 + 1 = 131069 points.
             std::vector<Solid> solids(64, object<Solid>([](Solid& s) { s.Height = 1; }));
             solids[11].Number = 32767;
             model<Solid>(solids);
         },
         "Solid 12, Number: 32767 gives too many points to draw."},
        {"width beyond the number range", [] {
             // The width itself is a finite double, but three copies come to 5.1e308, past the
             // largest double of about 1.8e308.
             model<Solid>({object<Solid>([](Solid& s) {
                 s.Number = 3;
                 s.Width = 1.7e308;
             })});
         },
         "Solid 1, Width: 1.7E+308 gives no position to draw."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A case fills one kind of object, so the records of the case before it must go first or
        // they would be refused again.
        clearModel();
        k.setUp();
        host.expectMessage(k.message, tavo::mb::OK, tavo::TestHost::Match::Exact);
        const tavo::Chart& c = sectionFigure().MSChart1();
        // One row and four columns is the state before any object is drawn: the wizard's two
        // series alone.
        EXPECT_EQ(c.RowCount(), 1);
        EXPECT_EQ(c.ColumnCount(), 4);
        EXPECT_TRUE(host.verify());
    }
}

// The beam figure from its data function: its window opens from the Beam grid.
class BeamFigureTest : public FigureTest {
protected:
    // Used copies and top/bottom as the command builds them, then the figure into a fresh window.
    std::string draw()
    {
        // The order matters: the figure works on the used copies, and the top and bottom come from
        // the used solids, so both collections are made before them. The chart is fetched after
        // the window opens because it belongs to that window.
        mdiMain::fncCollectUsedBeams();
        mdiMain::fncCollectUsedSections();
        fncMainBeamTopBottom();
        gFormIndex = ChartKind::BeamFigure;
        showResultChart(frame.get(), ChartKind::BeamFigure);
        chart = &activeChart()->MSChart1();
        return fncFigureBeam(*chart);
    }
    tavo::Chart* chart = nullptr;
};

TEST_F(BeamFigureTest, OutlineSupportLoadPointAndExtent)
{
    // Two beams: the first used one is drawn.
    model<Beam>({object<Beam>([](Beam& b) { b.Use = 0; }), object<Beam>([](Beam& b) {
                     b.Span = 10000;
                     b.FlexuralSpan = 3000;
                 }),
                 object<Beam>([](Beam& b) { b.Span = 99; })});
    model<Solid>({object<Solid>([](Solid& s) {
        s.Depth = 150;
        s.Height = 300;
    })});
    ASSERT_EQ(draw(), "");
    EXPECT_EQ(chart->RowCount(), 5);
    EXPECT_EQ(chart->ColumnCount(), 8);
    // Half the beam is drawn: x runs from 0 to 10000 / 2 = 5000. The solid at depth 150 with
    // height 300 gives a top of 0 and a bottom of 300.
    expectPoints(seriesPoints(*chart, 1), {{0, 0}, {5000, 0}, {5000, -300}, {0, -300}});
    // The support stands at the half span on the bottom edge.
    expectPoints(seriesPoints(*chart, 3), {{5000, -300}});
    // The load point is at half the flexural span, 3000 / 2, on the top edge.
    expectPoints(seriesPoints(*chart, 5), {{1500, 0}});
    // Two points widen the axes by 10 %: 500 beyond the half span of 5000, and 30 above and below
    // the depth of 300.
    expectPoints(seriesPoints(*chart, 7), {{5500, 30}, {5500, -330}});
    chart->setRow(1);
    chart->setColumn(1);
    EXPECT_EQ(chart->Data(), "0");
}

TEST_F(BeamFigureTest, RefusalsLeaveTheWindowEmpty)
{
    struct Case {
        const char* name;
        Beam beam;
        bool solid;
        const char* message;
    };
    const Case cases[] = {
        {"no used solid", object<Beam>([](Beam&) {}), false,
         "No solid is used: the beam's top and bottom are not known."},
        {"no span", object<Beam>([](Beam& b) { b.Span = 0; }), true, "Beam 1, Span: 0 leaves no beam to draw."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clearModel();
        model<Beam>({k.beam});
        // A used bar is in the model in both cases, which shows that bars do not supply the top
        // and bottom.
        model<Bar>({object<Bar>([](Bar&) {})});
        if (k.solid)
            model<Solid>({object<Solid>([](Solid& s) { s.Height = 300; })});
        EXPECT_EQ(draw(), k.message);
        // The x columns of the beam figure's four series.
        for (int xc = 1; xc <= 7; xc += 2)
            EXPECT_EQ(pointCount(*chart, xc), 0);
    }
    // Solids of no height: no depth to draw.
    clearModel();
    model<Beam>({object<Beam>([](Beam&) {})});
    model<Solid>({object<Solid>([](Solid& s) { s.Depth = 150; })});
    EXPECT_EQ(draw(), "The used solids' top and bottom are both at 150: the beam has no depth to draw.");
    // A section deeper than the number range: its 10 % margins cannot be placed.
    model<Solid>({object<Solid>([](Solid& s) { s.Depth = -1.5e308; }), object<Solid>([](Solid& s) { s.Depth = 1.5e308; })});
    // Each depth is a finite double, but their distance of 3e308 is not.
    EXPECT_EQ(draw(), "The used solids' top -1.5E+308 and bottom 1.5E+308 give no position to draw.");
    EXPECT_EQ(pointCount(*chart, 1), 0);
}

// ---- pictures

class SectionPictureTest : public FigureTest {
protected:
    // A 300 x 600 solid and one bar near its bottom.
    frmChart& figure()
    {
        model<Solid>({object<Solid>([](Solid& s) {
            s.Width = 300;
            s.Height = 600;
            // The middle at 300 puts the solid between depths 0 and 600, so the bar at 550 lies 50
            // above the bottom.
            s.Depth = 300;
        })});
        model<Bar>({object<Bar>([](Bar& b) { b.Depth = 550; })});
        return sectionFigure();
    }
};

TEST_F(SectionPictureTest, ProportionsAndMarkerSizesHoldAtEveryWindowSize)
{
    tavo::ChartWidget* w = figure().chartWidget();
    QSize markerSize;
    // One tall and one wide window: the section must keep 300 / 600 = 0.5 in both, so one scale
    // has to serve both axes.
    for (QSize size : {QSize(420, 640), QSize(960, 420)}) {
        SCOPED_TRACE(size.width());
        const QImage img = w->toImage(size);
        // With this variable set to a directory, the pictures are also saved there for viewing.
        if (const char* dir = std::getenv("TAVO_FIGURE_PNG"))
            img.save(QString("%1/section-%2.png").arg(dir).arg(size.width()));
        // The solid takes the chart's first automatic colour after the wizard's two series.
        const QRect solid = boxOf(img, 0, 160, 0);
        ASSERT_TRUE(solid.isValid());
        EXPECT_NEAR(double(solid.width()) / solid.height(), 0.5, 0.03);
        const QRect bar = boxOf(img, 255, 0, 0);
        ASSERT_TRUE(bar.isValid());
        // The size is still invalid on the first pass, so the comparison starts with the second
        // window. Markers keep their pixel size while the section scales with the window.
        if (markerSize.isValid()) {
            EXPECT_NEAR(bar.width(), markerSize.width(), 1);
            EXPECT_NEAR(bar.height(), markerSize.height(), 1);
        }
        markerSize = bar.size();
    }
}

TEST_F(SectionPictureTest, CopyIsThePictureAndAPageTakesItToo)
{
    frmChart& f = figure();
    tavo::ChartWidget* w = f.chartWidget();
    w->resize(500, 400);
    // Emptied first, so that a picture left from earlier cannot pass for the copy.
    QApplication::clipboard()->clear();
    w->copyToClipboard();
    const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    // Both sides are converted to one format because QImage's comparison also looks at the format.
    // The device pixel ratio makes the expected picture as fine as the one copied from the screen.
    EXPECT_EQ(copied, w->toImage(w->size(), w->devicePixelRatioF()).convertToFormat(QImage::Format_ARGB32));

    const QString pdf = QString::fromStdString(winDir.file("figure.pdf"));
    {
        // The inner block ends the painter and then the writer, which completes the file before it
        // is read.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        QPainter p(&writer);
        w->drawChart(p, QRectF(p.viewport()));
    }
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 1000);
    // On a 300-dpi page the section keeps its shape.
    QImage page(1800, 2400, QImage::Format_ARGB32);
    // 11811 dots per metre is 300 dpi, so the page measures 6 by 8 inches.
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    QPainter p(&page);
    w->drawChart(p, QRectF(page.rect()));
    p.end();
    const QRect solid = boxOf(page, 0, 160, 0);
    EXPECT_NEAR(double(solid.width()) / solid.height(), 0.5, 0.02);
}
