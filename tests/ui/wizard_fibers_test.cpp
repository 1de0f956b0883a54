// Fibre generation of the solid wizard: the rows of the standard shapes, the refusals (which
// leave the model as it was), and the area the rows add up to.
#include "engine/modMain/model.h"
#include "tests/support/temp_windir.h"
#include "ui/wizard/fibers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using wizard::SectionInput;

namespace {

constexpr double kPi = 3.14159265358979323846;

// One expected solid. The depth is that of the row's middle, and number is 2 where equal strips
// lie on both sides of a hole, with width the width of one strip.
struct Row {
    double depth, width, height;
    int number;
};

// The values are texts, as the dialog's fields hold them. Fibres go by number and there is no hole
// unless another helper changes that.
SectionInput trapezoid(std::string A, std::string B, std::string C, std::string P, int N)
{
    SectionInput in;
    in.whole = wizard::shape::Trapezoid;
    in.dims = {A, B, C, "0", "0", "0"};
    in.top = P;
    in.count = std::to_string(N);
    return in;
}

// Works on its own copy, so one base section can serve many cases. Hole 0 is a trapezoid and 1 an
// ellipse.
SectionInput withHole(SectionInput in, int hole, std::string a, std::string b, std::string c, std::string p)
{
    in.hole = hole;
    in.holeDims = {a, b, c};
    in.holeTop = p;
    return in;
}

SectionInput ellipse(std::string A, std::string C, std::string P, int N)
{
    SectionInput in = trapezoid(A, "junk", C, P, N); // B is not read for an ellipse
    in.whole = wizard::shape::Ellipse;
    return in;
}

SectionInput iSection(std::string A, std::string B, std::string C, std::string D, std::string E, std::string F,
                      std::string P, int N)
{
    SectionInput in = trapezoid(A, B, C, P, N);
    in.whole = wizard::shape::ISection;
    // A, B and C are the widths of top flange, web and bottom flange; D, E and F are their heights
    // in the same order.
    in.dims = {A, B, C, D, E, F};
    return in;
}

SectionInput inHeight(SectionInput in, std::string h)
{
    in.mode = 1;
    in.height = h;
    // A text that is no number shows that the count is left unread when fibres go by height.
    in.count = "not read";
    return in;
}

// Starts each test with a model that is not empty, so the tests can tell whether new rows go after
// the existing solids and leave them alone.
class FiberTest : public tavo::test::WinDirTest {
protected:
    void SetUp() override
    {
        // Two solids already in the model, and a stale spare record past the count.
        Solid a, b, spare;
        // Values unlike those of a new solid, so an overwritten record would be noticed.
        a.Use = 1, a.Number = 3, a.Width = 7, a.Depth = 1, a.Type = "Elastic";
        b.Use = 0, b.Width = 9, b.Area = 81;
        // gSolids may be longer than gSolidCount. The odd width shows whether a new row takes over
        // values from a record left behind there.
        spare.Width = 123;
        gSolids = {a, b, spare};
        gSolidCount = 2;
    }
    void TearDown() override
    {
        gSolids.assign(1, Solid{});
        gSolidCount = 0;
    }

    static double sumArea()
    {
        // Starts behind the two solids of SetUp. Area is that of one strip, so a row beside a hole
        // counts twice through its Number.
        double s = 0;
        for (int k = 2; k < gSolidCount; ++k)
            s += gSolids[static_cast<size_t>(k)].Number * gSolids[static_cast<size_t>(k)].Area;
        return s;
    }
};

} // namespace

TEST_F(FiberTest, StandardShapesGiveTheirRowsInZoneOrder)
{
    const SectionInput rect = trapezoid("40", "40", "60", "0", 6);
    SectionInput iWithHoleChoice = iSection("40", "10", "30", "10", "30", "10", "0", 5);
    iWithHoleChoice.hole = wizard::shape::Trapezoid; // ignored: the fields below are not read
    iWithHoleChoice.holeDims = {"x", "y", "z"};
    // The fibre height is 100 / 10 = 10, but each zone is rounded on its own. The 35 above the
    // hole gives floor(3.5 + 0.5) = 4 rows of 8.75, the hole's 30 gives 3 of 10 and the 35 below
    // gives 4 again: 11 rows for a count of 10.
    const std::vector<Row> zoneRounding = {
        {4.375, 40, 8.75, 1}, {13.125, 40, 8.75, 1}, {21.875, 40, 8.75, 1}, {30.625, 40, 8.75, 1},
        {40, 10, 10, 2},      {50, 10, 10, 2},       {60, 10, 10, 2},       {69.375, 40, 8.75, 1},
        {78.125, 40, 8.75, 1}, {86.875, 40, 8.75, 1}, {95.625, 40, 8.75, 1}};
    struct Case {
        const char* name;
        SectionInput in;
        // Widths are taken at the middle of a row. In the trapezoid from 20 to 40 over a height of
        // 50, the row at depth 5 is 20 + 20 * 5 / 50 = 22 wide.
        std::vector<Row> rows;
        const char* refusal = ""; // an invalid section appends nothing
    } cases[] = {
        {"trapezoid", trapezoid("20", "40", "50", "0", 5),
         {{5, 22, 10, 1}, {15, 26, 10, 1}, {25, 30, 10, 1}, {35, 34, 10, 1}, {45, 38, 10, 1}}},
        {"ellipse", ellipse("30", "60", "10", 6),
         {{15, 16.583, 10, 1}, {25, 25.981, 10, 1}, {35, 29.580, 10, 1}, {45, 29.580, 10, 1},
          {55, 25.981, 10, 1}, {65, 16.583, 10, 1}}},
        {"I-section", iWithHoleChoice,
         {{5, 40, 10, 1}, {15, 10, 10, 1}, {25, 10, 10, 1}, {35, 10, 10, 1}, {45, 30, 10, 1}}},
        {"rectangle with a rectangular hole", withHole(rect, 0, "20", "20", "20", "20"),
         {{5, 40, 10, 1}, {15, 40, 10, 1}, {25, 10, 10, 2}, {35, 10, 10, 2}, {45, 40, 10, 1}, {55, 40, 10, 1}}},
        {"per-zone rounding", withHole(trapezoid("40", "40", "100", "0", 10), 0, "20", "20", "30", "35"),
         zoneRounding},
        {"hole top level with the whole's top", withHole(trapezoid("40", "40", "60", "10", 6), 0, "20", "20", "20", "10"),
         {{15, 10, 10, 2}, {25, 10, 10, 2}, {35, 40, 10, 1}, {45, 40, 10, 1}, {55, 40, 10, 1}, {65, 40, 10, 1}}},
        // A whole above the datum: depths may be negative.
        {"trapezoid above the datum", trapezoid("20", "40", "50", "-60", 5),
         {{-55, 22, 10, 1}, {-45, 26, 10, 1}, {-35, 30, 10, 1}, {-25, 34, 10, 1}, {-15, 38, 10, 1}}},
        {"hole reaching above the datum", withHole(trapezoid("40", "40", "60", "-30", 6), 0, "20", "20", "20", "-10"),
         {{-25, 40, 10, 1}, {-15, 40, 10, 1}, {-5, 10, 10, 2}, {5, 10, 10, 2}, {15, 40, 10, 1}, {25, 40, 10, 1}}},
        // No row, or rows of no area, is no section.
        {"fibre height 0", inHeight(rect, "0"), {}, "Invalid section."},
        {"whole of height 0 in Number", trapezoid("40", "40", "0", "0", 5), {}, "Invalid section."},
        {"every dimension 0", trapezoid("0", "0", "0", "0", 100), {}, "Invalid section."},
        {"I-section of no height in Number", iSection("40", "10", "30", "0", "0", "0", "0", 5), {}, "Invalid section."},
        {"ellipse of width 0", ellipse("0", "60", "0", 6), {}, "Invalid section."},
        {"trapezoid of widths 0", trapezoid("0", "0", "60", "0", 6), {}, "Invalid section."},
        {"hole as wide as the whole: width 0 stays", withHole(rect, 0, "40", "40", "20", "20"),
         {{5, 40, 10, 1}, {15, 40, 10, 1}, {25, 0, 10, 2}, {35, 0, 10, 2}, {45, 40, 10, 1}, {55, 40, 10, 1}}},
        // Zone 1 of -15 with h = 10 counts floor(-1.5 + 0.5) = -1.
        {"hole top 15 above the whole's top", withHole(trapezoid("40", "40", "60", "20", 6), 0, "20", "20", "20", "5"),
         {}, "Invalid section."},
        // The first hole-zone row, at depth 25, is (40 - 43.301) / 2 = -1.651 wide.
        {"ellipse hole wider than the rectangle", withHole(rect, 1, "50", "0", "20", "20"), {}, "Invalid section."},
    };
    // Adds one solid the ordinary way, behind the two of SetUp, as the pattern for the fields the
    // wizard does not fill.
    fncMainAddObjects(ObjectType::Solid, 1);
    // Copied, because SetUp replaces the whole array at the start of each case.
    const Solid newSolid = gSolids[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::vector<Solid> before(gSolids.begin(), gSolids.begin() + 2);
        // Filled beforehand, so the check below also proves that a success clears the text.
        std::string refusal = "unset";
        ASSERT_EQ(wizard::fncAddFibers(c.in, refusal), !*c.refusal) << refusal;
        EXPECT_EQ(refusal, c.refusal);
        // A refused section has no expected rows, so the count must still be 2.
        ASSERT_EQ(gSolidCount, 2 + static_cast<int>(c.rows.size()));
        EXPECT_EQ(std::vector<Solid>(gSolids.begin(), gSolids.begin() + 2), before);
        for (size_t k = 0; k < c.rows.size(); ++k) {
            SCOPED_TRACE(k);
            const Solid& s = gSolids[2 + k];
            EXPECT_NEAR(s.Depth, c.rows[k].depth, 1e-9);
            // Wider than the other tolerances because the ellipse widths in the table have three
            // decimals.
            EXPECT_NEAR(s.Width, c.rows[k].width, 5e-4);
            EXPECT_NEAR(s.Height, c.rows[k].height, 1e-12);
            EXPECT_DOUBLE_EQ(s.Area, s.Width * s.Height);
            EXPECT_EQ(s.Number, c.rows[k].number);
            // Every other field is the default of a new solid.
            Solid expected = newSolid;
            // Rows beside a hole differ from a new solid in their Number too.
            if (c.rows[k].number == 2) expected.Number = 2;
            expected.Width = s.Width, expected.Height = s.Height, expected.Area = s.Area, expected.Depth = s.Depth;
            // Compares whole records, so a field filled by mistake fails even if nobody thought of
            // checking it.
            EXPECT_EQ(s, expected);
        }
    }
}

TEST_F(FiberTest, WidthFunctionsFollowTheLineAndTheChord)
{
    // Halfway down, the width is halfway between 20 and 40.
    EXPECT_DOUBLE_EQ(wizard::fncLinearWidth(20, 40, 50, 0, 25), 30);
    EXPECT_DOUBLE_EQ(wizard::fncLinearWidth(20, 40, 50, 0, 100), 60); // extrapolated
    // A height of 0 gives no line to follow; the answer is NaN, not an infinite width.
    EXPECT_TRUE(std::isnan(wizard::fncLinearWidth(20, 40, 0, 0, 1)));
    // The ellipse reaches from 20 to 40 with its middle at 30. Depth 25 is half of the half height
    // away, so the chord is 50 * sqrt(1 - 0.25) = 43.301.
    EXPECT_NEAR(wizard::fncEllipseWidth(50, 20, 20, 25), 43.301, 5e-4);
    // The -1.651 of a hole chord wider than the rectangle around it.
    EXPECT_NEAR((wizard::fncLinearWidth(40, 40, 60, 0, 25) - wizard::fncEllipseWidth(50, 20, 20, 25)) / 2, -1.651, 5e-4);
    // The band runs from 10 to 70: full width at its middle 40, and 0 at its edge 10.
    EXPECT_DOUBLE_EQ(wizard::fncEllipseWidth(30, 60, 10, 40), 30);
    EXPECT_DOUBLE_EQ(wizard::fncEllipseWidth(30, 60, 10, 10), 0);
    EXPECT_TRUE(std::isnan(wizard::fncEllipseWidth(30, 60, 10, 75))); // outside the band
    EXPECT_TRUE(std::isnan(wizard::fncEllipseWidth(30, 0, 10, 10)));
}

TEST_F(FiberTest, RefusalsLeaveTheModelExactlyAsItWas)
{
    const SectionInput rect = trapezoid("40", "40", "60", "0", 6);
    struct Case {
        const char* name;
        SectionInput in;
        // 2 is what SetUp provides. With 32762 solids the 6 new rows would make 32768, one more
        // than the limit, though 6 rows alone are few.
        int existing; // solids in the model before
        // Messages with a field name concern one input. "Invalid section." is for inputs that are
        // sound one by one but do not fit together, such as a hole 5 high at depth 59 in a whole
        // of 60, or for a fibre height that is not positive.
        std::string message;
    } cases[] = {
        {"empty field", trapezoid("40", "", "60", "0", 6), 2, "Whole B: \"\" is not a number."},
        {"two points", trapezoid("40", "1.2.3", "60", "0", 6), 2, "Whole B: \"1.2.3\" is not a number."},
        {"overflowing number", trapezoid("40", "40", "1e999", "0", 6), 2, "Whole C: \"1e999\" is not a number."},
        {"nan", withHole(rect, 1, "nan", "0", "20", "20"), 2, "Hollow a: \"nan\" is not a number."},
        {"hole top", withHole(rect, 0, "20", "20", "20", "x"), 2, "Hollow p: \"x\" is not a number."},
        {"I-section flange", iSection("40", "10", "30", "10", "", "10", "0", 5), 2, "Whole E: \"\" is not a number."},
        {"count 0", trapezoid("40", "40", "60", "0", 0), 2, "Fibers in Number: 0 is not from 5 to 500."},
        {"count 600", trapezoid("40", "40", "60", "0", 600), 2, "Fibers in Number: 600 is not from 5 to 500."},
        {"count 7.5", [&] { SectionInput i = rect; i.count = "7.5"; return i; }(), 2,
         "Fibers in Number: 7.5 is not a whole number."},
        {"count text", [&] { SectionInput i = rect; i.count = "abc"; return i; }(), 2,
         "Fibers in Number: \"abc\" is not a number."},
        {"height text", inHeight(rect, "1.2.3"), 2, "Fibers in Height: \"1.2.3\" is not a number."},
        {"a zone of more than 32767 rows", inHeight(rect, "0.001"), 2,
         "Too many fibers: 60000 rows; a model holds at most 32767 solids."},
        {"rows that do not fit next to the model", rect, 32762,
         "Too many fibers: 6 rows; a model holds at most 32767 solids."},
        {"hole wider than the whole", withHole(rect, 0, "50", "50", "20", "20"), 2, "Invalid section."},
        {"hole reaching below the whole", withHole(ellipse("40", "60", "0", 6), 0, "2", "2", "5", "59"), 2,
         "Invalid section."},
        {"negative fibre height", inHeight(rect, "-10"), 2, "Invalid section."},
        // A negative width, height or thickness is refused by name for every shape; without
        // a hole it would give rows of negative width, height or area.
        {"trapezoid of negative bottom width", trapezoid("300", "-300", "600", "50", 6), 2,
         "Whole B: -300 is below 0; widths and heights are 0 or more."},
        {"trapezoid of negative height", trapezoid("40", "40", "-60", "0", 6), 2,
         "Whole C: -60 is below 0; widths and heights are 0 or more."},
        {"ellipse of negative width", ellipse("-30", "60", "0", 6), 2,
         "Whole A: -30 is below 0; widths and heights are 0 or more."},
        {"I-section of negative web width", iSection("40", "-10", "30", "10", "30", "10", "0", 5), 2,
         "Whole B: -10 is below 0; widths and heights are 0 or more."},
        {"I-section of negative bottom flange", iSection("40", "10", "30", "10", "30", "-10", "0", 5), 2,
         "Whole F: -10 is below 0; widths and heights are 0 or more."},
        {"I-section of negative flange width", iSection("40", "10", "-1E-05", "10", "30", "10", "0", 5), 2,
         "Whole C: -1E-05 is below 0; widths and heights are 0 or more."},
        // Negative hole widths would make the side strips wider than the whole.
        {"hole of negative widths", withHole(rect, 0, "-20", "-20", "20", "20"), 2,
         "Hollow a: -20 is below 0; widths and heights are 0 or more."},
        {"hole of negative bottom width", withHole(rect, 0, "20", "-20", "20", "20"), 2,
         "Hollow b: -20 is below 0; widths and heights are 0 or more."},
        {"ellipse hole of negative height", withHole(rect, 1, "20", "0", "-20", "20"), 2,
         "Hollow c: -20 is below 0; widths and heights are 0 or more."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.existing > 2) {
            // One record more than the count, so there is a spare one past the end here as well.
            gSolids.resize(static_cast<size_t>(c.existing) + 1);
            gSolidCount = static_cast<int16_t>(c.existing);
        }
        // The copy takes in the spare record, so even a change behind the count, or a longer
        // array, is noticed.
        const std::vector<Solid> before = gSolids;
        const int16_t count = gSolidCount;
        std::string refusal;
        EXPECT_FALSE(wizard::fncAddFibers(c.in, refusal));
        EXPECT_EQ(refusal, c.message);
        EXPECT_EQ(gSolidCount, count);
        EXPECT_TRUE(gSolids == before);
    }
}

TEST_F(FiberTest, RowsFillExactlyTheFieldsOfTheChosenShapes)
{
    // Fields that the chosen shapes and mode do not use may hold anything.
    SectionInput in = ellipse("30", "60", "10", 6);
    // These are D, E and F, which only the I-section reads. B already holds "junk" from the
    // helper.
    in.dims[3] = in.dims[4] = in.dims[5] = "?";
    in.holeDims = {"?", "?", "?"};
    in.holeTop = "?";
    // Fibres go by number here, so the height is not read either.
    in.height = "?";
    std::string refusal;
    EXPECT_TRUE(wizard::fncAddFibers(in, refusal)) << refusal;
    // An elliptic hole has one width, a; its b may be any text, as B may for an elliptic whole.
    SectionInput hollowEllipse = withHole(ellipse("300", "500", "0", 50), 1, "100", "b is not read", "200", "150");
    EXPECT_TRUE(wizard::fncAddFibers(hollowEllipse, refusal)) << refusal;
}

TEST_F(FiberTest, StraightSidedShapesAddUpToTheirExactArea)
{
    // Where the width changes in a straight line, the width at a row's middle times its height is
    // the exact area of that row. The sum must therefore fit for any division.
    struct Shape {
        const char* name;
        SectionInput in;
        double area;
    } shapes[] = {
        {"trapezoid", trapezoid("20", "40", "50", "0", 5), (20 + 40) / 2.0 * 50},
        // Flanges far thinner than half a fibre keep one row each.
        {"I-section", iSection("300", "20", "250", "3", "200", "4", "15", 5), 300 * 3 + 20 * 200 + 250 * 4},
        {"trapezoid with a trapezoid hole",
         withHole(trapezoid("400", "300", "600", "50", 5), 0, "100", "150", "300", "200"),
         (400 + 300) / 2.0 * 600 - (100 + 150) / 2.0 * 300},
    };
    for (const Shape& s : shapes) {
        // A plain number is a count, and a text starting with h is a fibre height. Most of them do
        // not divide the zones evenly: 50 / 7.3 = 6.85 gives 7 rows of about 7.14, which still
        // fill the 50 exactly.
        for (const char* mode : {"5", "7", "100", "500", "h 7.3", "h 13", "h 0.9"}) {
            SCOPED_TRACE(std::string(s.name) + " " + mode);
            // sumArea adds everything behind the first two solids, so the rows of the previous
            // round have to go first.
            SetUp();
            SectionInput in = s.in;
            // Skips the "h" and the blank, which leaves the number.
            if (mode[0] == 'h')
                in = inHeight(in, mode + 2);
            else
                in.count = mode;
            std::string refusal;
            ASSERT_TRUE(wizard::fncAddFibers(in, refusal)) << refusal;
            // Only rounding errors are allowed, in proportion to the area.
            EXPECT_NEAR(sumArea(), s.area, 1e-9 * s.area);
        }
    }
}

TEST_F(FiberTest, CurvedShapesApproachTheirAreaAsFibresGetFiner)
{
    // A quarter of pi times the width times the height, here for the first shape; the two others
    // subtract a hole from the whole.
    const double ellipseArea = kPi / 4 * 300 * 500;
    struct Shape {
        const char* name;
        SectionInput in;
        double area;
    } shapes[] = {
        {"ellipse", ellipse("300", "500", "20", 5), ellipseArea},
        {"rectangle with an ellipse hole", withHole(trapezoid("400", "400", "600", "0", 5), 1, "200", "", "300", "150"),
         400 * 600 - kPi / 4 * 200 * 300},
        {"ellipse with a rectangular hole", withHole(ellipse("400", "600", "0", 5), 0, "100", "100", "200", "200"),
         kPi / 4 * 400 * 600 - 100 * 200},
    };
    for (const Shape& s : shapes) {
        // From the smallest count allowed to the largest.
        for (int n : {5, 7, 100, 500}) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(n));
            SetUp();
            SectionInput in = s.in;
            in.count = std::to_string(n);
            std::string refusal;
            ASSERT_TRUE(wizard::fncAddFibers(in, refusal)) << refusal;
            // The error must shrink with the count, not just stay small: the bound is about 4.5%
            // for 5 fibres, 0.05% for 100 and 0.0045% for 500. It falls with the power 1.5 because
            // an ellipse's width changes infinitely fast at its top and bottom, where rows of
            // constant width fit worst.
            EXPECT_LE(std::abs(sumArea() - s.area) / s.area, 0.5 * std::pow(n, -1.5));
        }
    }
}
