// Section parameters of the five variants, written into the section table.
#include "engine/modMain/model.h"
#include "engine/modMain/section.h"
#include "engine/testing/recordingfront.h"
#include "platform/controls/flexgrid.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Row = std::array<const char*, 9>;

// Depth is the depth of the centroid, so the edges lie at depth - height / 2 and depth + height /
// 2: solid(200, 400, 200) spans 0 to 400. Area is stored beside Width and Height, which lets a
// test set it apart from them.
Solid solid(double width, double height, double depth, double modulus = 28000) {
    Solid s;
    s.Use = 1;
    s.Number = 1;
    s.Width = width;
    s.Height = height;
    s.Area = width * height;
    s.Depth = depth;
    s.ElasticModulus = modulus;
    return s;
}

// The code under test takes its input from the gUsed globals, so a test fills them with setUsed or
// example, calls run, and reads the table, the panel texts and the two results. Rows 0 to 4 are g,
// c, t, d and e; prestress receives the values of row d and axial those of row e.
class SectionParameters : public ::testing::Test {
protected:
    void SetUp() override {
        gUsedBeams.assign(1, Beam{});
        gUsedBeamCount = 1;
        setUsed({}, {}, {});
        // Asking for the grid loads the table. Without this call the calculation creates none, as
        // SectionTable.NotLoadedIsNotCreated shows, and there would be no cells to read.
        front.tableGrid(TableKind::SectionParameter);
    }
    // The globals outlive the fixture, so they are emptied here to keep one test's section out of
    // the next.
    void TearDown() override {
        setUsed({}, {}, {});
        gUsedBeams.clear();
        gUsedBeamCount = 0;
    }

    static void setUsed(std::vector<Solid> solids, std::vector<Bar> bars, std::vector<Tendon> tendons) {
        // The counts are taken before the moves, because the size of a moved-from vector can't be
        // relied on. They are 16 bits wide, so more than 32767 items would not fit.
        gUsedSolidCount = int16_t(solids.size());
        gUsedBarCount = int16_t(bars.size());
        gUsedTendonCount = int16_t(tendons.size());
        gUsedSolids = std::move(solids);
        gUsedBars = std::move(bars);
        gUsedTendons = std::move(tendons);
    }

    // One solid 200 x 400 at depth 200, one bar of 1000 at 350, one tendon of 100 in a duct
    // of 400, both at 300.
    static void example(double shift = 0, int16_t number = 1) {
        // The shift goes into every depth, the sheath's included, so the parts keep their
        // distances from each other and only the datum moves.
        Solid s = solid(200, 400, 200 + shift);
        s.Number = number;
        Bar b;
        b.Use = 1;
        b.Number = number;
        b.Area = 1000;
        b.Depth = 350 + shift;
        b.ElasticModulus = 200000;
        Tendon t;
        t.Use = 1;
        t.Number = number;
        t.Area = 100;
        t.Depth = 300 + shift;
        // The duct is larger than the tendon in it: c deducts the 400 of the sheath, t the 100 of
        // the tendon.
        t.SheathArea = 400;
        t.SheathDepth = 300 + shift;
        t.ElasticModulus = 200000;
        setUsed({s}, {b}, {t});
    }

    tavo::FlexGrid& table() { return front.tableGrid(TableKind::SectionParameter); }
    // Fields 0 to 8 are A, y', y, I, Z', Z, E, EI and EA, and field 9 is the note. The fixed rows
    // and columns are skipped here, so callers count from the first value.
    std::string cell(int variant, int field) {
        return table().TextMatrix(table().FixedRows() + variant, table().FixedCols() + field);
    }
    void expectRow(int variant, const Row& values) {
        EXPECT_EQ(table().TextMatrix(table().FixedRows() + variant, 0), kSectionLetters[std::size_t(variant)]);
        for (int f = 0; f < 9; ++f) EXPECT_EQ(cell(variant, f), values[std::size_t(f)]) << "row " << variant << " field " << f;
        EXPECT_EQ(cell(variant, 9), kSectionNotes[std::size_t(variant)]);
    }
    void run() { fncMainSectionParameters(prestress, axial); }

    // The front is never handed to the functions under test; it has to exist while they run, since
    // it receives the table and the panel texts.
    RecordingFront front;
    tavo::test::ScriptedHost host;
    SectionParameter prestress, axial;
};

TEST_F(SectionParameters, ExampleTable) {
    example();
    run();
    EXPECT_EQ(gUsedBeams[0].Top, 0);
    EXPECT_EQ(gUsedBeams[0].Bottom, 400);
    EXPECT_EQ(front.panelText("Beam Top"), "0.0000E+00");
    EXPECT_EQ(front.panelText("Beam Bottom"), "4.0000E+02");
    // Area of c: 80000 - 1000 - 400 = 78600; of t: 80000 - 1000 - 100 = 78900. Row d adds the bar
    // to c, and row e adds bar and tendon to t, each times the modulus ratio n. EI and EA are the
    // products of the columns before them, as in 28000 * 80000 = 2.24E+09.
    const Row rows[5] = {
        {"8.0000E+04", "2.0000E+02", "2.0000E+02", "1.0667E+09", "5.3333E+06", "5.3333E+06", "2.8000E+04", "2.9867E+13", "2.2400E+09"},
        {"7.8600E+04", "1.9758E+02", "2.0242E+02", "1.0397E+09", "5.2621E+06", "5.1365E+06", "2.8000E+04", "2.9112E+13", "2.2008E+09"},
        {"7.8900E+04", "1.9797E+02", "2.0203E+02", "1.0428E+09", "5.2676E+06", "5.1619E+06", "2.8000E+04", "2.9200E+13", "2.2092E+09"},
        {"8.5743E+04", "2.1028E+02", "1.8972E+02", "1.1918E+09", "5.6678E+06", "6.2820E+06", "2.8000E+04", "3.3371E+13", "2.4008E+09"},
        {"8.6757E+04", "2.1133E+02", "1.8867E+02", "1.1999E+09", "5.6778E+06", "6.3597E+06", "2.8000E+04", "3.3597E+13", "2.4292E+09"},
    };
    for (int v = 0; v < 5; ++v) expectRow(v, rows[v]);
    // d by hand: n = 200000/28000, A = 78600 + 1000 n, centroid (78600 * 197.5827 + 350000 n) / A.
    const double n = 200000.0 / 28000;
    EXPECT_DOUBLE_EQ(prestress.A, 78600 + 1000 * n);
    // The numerator is the first moment about the datum: solid less bar less sheath, plus the
    // transformed bar, 18030000 / 85742.86 = 210.28. It equals y' only because the beam's top is
    // at 0.
    EXPECT_NEAR(prestress.yPrime, (80000.0 * 200 - 350000 - 120000 + 350000 * n) / prestress.A, 1e-9);
    EXPECT_DOUBLE_EQ(axial.A, 78900 + 1000 * n + 100 * n);
    // Steel enters as an equivalent area of the solid's material, so the modulus of the whole
    // stays that of the solid.
    EXPECT_NEAR(axial.E, 28000, 1e-9);
}

TEST_F(SectionParameters, ShiftChangesOnlyTopBottomAndZPrime) {
    example();
    run();
    std::array<std::array<std::string, 9>, 5> unshifted;
    for (int v = 0; v < 5; ++v)
        for (int f = 0; f < 9; ++f) unshifted[std::size_t(v)][std::size_t(f)] = cell(v, f);
    example(100);
    run();
    EXPECT_EQ(front.panelText("Beam Top"), "1.0000E+02");
    EXPECT_EQ(front.panelText("Beam Bottom"), "5.0000E+02");
    // y' is measured from the beam's top and stays 200, while Z' divides by the centroid's depth
    // below the datum: 1.0667E+09 / 300 = 3.5556E+06, where the unshifted section had 1.0667E+09 /
    // 200.
    expectRow(0, {"8.0000E+04", "2.0000E+02", "2.0000E+02", "1.0667E+09", "3.5556E+06", "5.3333E+06",
                  "2.8000E+04", "2.9867E+13", "2.2400E+09"});
    for (int v = 0; v < 5; ++v)
        for (int f = 0; f < 9; ++f) {
            if (f == 4) continue; // Z'
            EXPECT_EQ(cell(v, f), unshifted[std::size_t(v)][std::size_t(f)]) << v << " " << f;
        }
    // Z' of d: I / (100 + y').
    EXPECT_EQ(cell(3, 1), "2.1028E+02");
    EXPECT_NEAR(prestress.ZPrime, prestress.I / (100 + prestress.yPrime), 1e-6);
}

TEST_F(SectionParameters, NumberTwoDoublesTheSums) {
    example();
    run();
    // Copies are needed, because the second run overwrites both members.
    const SectionParameter d1 = prestress, e1 = axial;
    std::array<std::array<std::string, 9>, 5> once;
    for (int v = 0; v < 5; ++v)
        for (int f = 0; f < 9; ++f) once[std::size_t(v)][std::size_t(f)] = cell(v, f);

    example(0, 2);
    run();
    for (const auto& [twice, one] : {std::pair{prestress, d1}, std::pair{axial, e1}}) {
        for (auto m : {&SectionParameter::A, &SectionParameter::I, &SectionParameter::ZPrime,
                       &SectionParameter::Z, &SectionParameter::EI, &SectionParameter::EA})
            EXPECT_NEAR(twice.*m, 2 * (one.*m), 1e-9 * std::abs(one.*m));
        for (auto m : {&SectionParameter::yPrime, &SectionParameter::y, &SectionParameter::E})
            EXPECT_NEAR(twice.*m, one.*m, 1e-9 * std::abs(one.*m));
    }
    // g by hand: 2 x 80000, 2 x 200 * 400^3 / 12, 2 x 200 * 400^2 / 6.
    EXPECT_EQ(cell(0, 0), "1.6000E+05");
    EXPECT_EQ(cell(0, 1), "2.0000E+02");
    EXPECT_EQ(cell(0, 3), "2.1333E+09");
    EXPECT_EQ(cell(0, 4), "1.0667E+07");
    // Rows c and t are not handed back in a SectionParameter, so they can be checked through their
    // cells only: y of c and E of t.
    EXPECT_EQ(cell(1, 2), once[1][2]);
    EXPECT_EQ(cell(2, 6), once[2][6]);
}

TEST_F(SectionParameters, OneRectangleGivesFiveEqualRows) {
    setUsed({solid(300, 600, 300, 30000)}, {}, {});
    run();
    // b h = 180000, h / 2 = 300, b h^3 / 12 = 5.4E+09, b h^2 / 6 = 1.8E+07.
    const Row row{"1.8000E+05", "3.0000E+02", "3.0000E+02", "5.4000E+09", "1.8000E+07", "1.8000E+07",
                  "3.0000E+04", "1.6200E+14", "5.4000E+09"};
    for (int v = 0; v < 5; ++v) expectRow(v, row);
    EXPECT_EQ(prestress, axial);
}

TEST_F(SectionParameters, ReinforcementChangesOnlyItsRows) {
    struct Case {
        const char* change;
        void (*apply)();
        std::array<bool, 5> changes; // g, c, t, d, e
    };
    // The sheath is deducted in c, on which d builds; the tendon is deducted in t, on which e
    // builds; the bar enters all but g. The lambdas capture nothing, so they convert to plain
    // function pointers, and they edit the globals that example has just filled.
    const Case cases[] = {
        {"sheath", [] { gUsedTendons[0].SheathArea = 800; gUsedTendons[0].SheathDepth = 250; },
         {false, true, false, true, false}},
        {"tendon", [] { gUsedTendons[0].Area = 300; gUsedTendons[0].Depth = 250; },
         {false, false, true, false, true}},
        {"bar", [] { gUsedBars[0].Area = 2000; gUsedBars[0].Depth = 320; },
         {false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        // Each case starts from the unchanged example, so the edits of earlier cases don't add up.
        example();
        run();
        std::array<std::array<std::string, 9>, 5> before;
        for (int v = 0; v < 5; ++v)
            for (int f = 0; f < 9; ++f) before[std::size_t(v)][std::size_t(f)] = cell(v, f);
        c.apply();
        run();
        for (int v = 0; v < 5; ++v) {
            // One differing cell marks the row as changed. Cells hold five digits, so an edit must
            // be large enough to show: a bar of 2000 takes the area of c from 78600 to 77600.
            bool same = true;
            for (int f = 0; f < 9; ++f) same = same && cell(v, f) == before[std::size_t(v)][std::size_t(f)];
            EXPECT_EQ(!same, c.changes[std::size_t(v)]) << c.change << " row " << kSectionLetters[std::size_t(v)];
        }
    }
}

TEST_F(SectionParameters, ASolidOfNumberZeroOnlyBoundsTheSection) {
    // This solid spans 400 to 500 and so moves the bottom from 400 to 500, but zero times its area
    // adds nothing to the sums: the area stays 80000 and the centroid 200.
    Solid ghost = solid(100, 100, 450);
    ghost.Number = 0;
    setUsed({solid(200, 400, 200), ghost}, {}, {});
    run();
    EXPECT_EQ(front.panelText("Beam Bottom"), "5.0000E+02");
    EXPECT_EQ(cell(0, 0), "8.0000E+04");
    // y = 500 - 200
    EXPECT_EQ(cell(0, 2), "3.0000E+02");
}

TEST_F(SectionParameters, ZeroSolidModulusSkipsTheTransformedSections) {
    // The shift of 50 puts the top at 50, which makes y' of the skipped rows distinguishable from
    // their zeros.
    example(50);
    gUsedSolids[0].ElasticModulus = 0;
    host.expectMessage("Warning: Avarage elastic modulus of solid is 0.\rEquivalent sections calculations are skipped.",
                       tavo::mb::OK, tavo::TestHost::Match::Exact);
    run();
    EXPECT_EQ(cell(0, 0), "8.0000E+04");
    EXPECT_EQ(cell(0, 6), "0.0000E+00");
    EXPECT_EQ(cell(1, 0), "7.8600E+04");
    // Skipped rows are still printed. Their centroid stays 0, and y' is that less the top: 0 - 50
    // = -50.
    for (int v : {3, 4}) {
        EXPECT_EQ(cell(v, 1), "-5.0000E+01");
        for (int f : {0, 2, 3, 4, 5, 6, 7, 8}) EXPECT_EQ(cell(v, f), "0.0000E+00");
    }
    SectionParameter skipped;
    skipped.yPrime = -50;
    EXPECT_EQ(prestress, skipped);
    EXPECT_EQ(axial, skipped);
}

TEST_F(SectionParameters, NoSolidAreaIsReportedOnceAndLeavesTheValuesEmpty) {
    // Both ways to have no area: no solid at all, and one whose area is zero. The bar shows that
    // steel alone doesn't make a section.
    for (bool anySolid : {false, true}) {
        Bar b;
        b.Number = 1;
        b.Area = 100;
        b.Depth = 50;
        b.ElasticModulus = 200000;
        Solid flat = solid(0, 0, 100);
        setUsed(anySolid ? std::vector<Solid>{flat} : std::vector<Solid>{}, {b}, {});
        // The front lives through both rounds, so the first round's message must go before the
        // second is counted.
        front.messages.clear();
        // A leftover value shows that the call resets its results even when it can't calculate.
        prestress.A = 5;
        run();
        ASSERT_EQ(front.messages.size(), 1u);
        EXPECT_NE(front.messages[0].find("no area"), std::string::npos);
        for (int v = 0; v < 5; ++v) {
            EXPECT_EQ(table().TextMatrix(table().FixedRows() + v, 0), kSectionLetters[std::size_t(v)]);
            for (int f = 0; f < 9; ++f) EXPECT_EQ(cell(v, f), "");
        }
        EXPECT_EQ(prestress, SectionParameter{});
        EXPECT_EQ(axial, SectionParameter{});
    }
    // Top and bottom are found even without an area: the flat solid of the last round has no
    // height, so its top is its depth of 100.
    EXPECT_EQ(front.panelText("Beam Top"), "1.0000E+02");
}

TEST_F(SectionParameters, ZeroDenominatorsLeaveTheirValuesEmpty) {
    // Centroid at the datum: Z' has no value.
    setUsed({solid(100, 200, 0)}, {}, {});
    run();
    // The solid spans -100 to 100. Z' would be I / 0 and its cell stays blank, while y is 100 and
    // Z = 6.6667E+07 / 100. The result record holds 0 where the cell is blank.
    EXPECT_EQ(cell(0, 4), "");
    EXPECT_EQ(cell(0, 5), "6.6667E+05"); // 100 * 200^2 / 6
    EXPECT_EQ(prestress.ZPrime, 0);
    // Centroid at the lower edge (a fibre of no height): Z has no value.
    Solid thin = solid(0, 0, 100);
    // Area without height puts top, bottom and centroid at 100 with I = 0: Z' is 0 / 100 = 0, but
    // Z would be 0 / 0.
    thin.Area = 50;
    setUsed({thin}, {}, {});
    run();
    EXPECT_EQ(cell(0, 2), "0.0000E+00");
    EXPECT_EQ(cell(0, 4), "0.0000E+00");
    EXPECT_EQ(cell(0, 5), "");
    // A bar that takes all of the net area: c has no centroid, and d none either.
    Bar b;
    b.Number = 1;
    b.Area = 20000;
    b.Depth = 100;
    // The modulus equals the solid's, so n = 1 and d gets back exactly the 20000 that c lost. Its
    // centroid is blank all the same, since c has none to start from.
    b.ElasticModulus = 28000;
    setUsed({solid(100, 200, 100)}, {b}, {});
    run();
    EXPECT_EQ(cell(1, 0), "0.0000E+00");
    for (int f : {1, 2, 3, 4, 5, 6, 7}) EXPECT_EQ(cell(1, f), "") << f;
    EXPECT_EQ(cell(3, 0), "2.0000E+04");
    EXPECT_EQ(cell(3, 1), "");
    EXPECT_EQ(cell(2, 0), "0.0000E+00");
    for (int v = 0; v < 5; ++v)
        for (int f = 0; f < 9; ++f) {
            EXPECT_EQ(cell(v, f).find("nan"), std::string::npos);
            EXPECT_EQ(cell(v, f).find("inf"), std::string::npos);
        }
}

TEST(SectionTable, NotLoadedIsNotCreated) {
    RecordingFront front;
    gUsedBeams.assign(1, Beam{});
    gUsedBeamCount = 1;
    gUsedSolids = {solid(200, 400, 200)};
    gUsedSolidCount = 1;
    // Without steel d and e equal the gross section, so the expected results are plain rectangle
    // formulas.
    gUsedBarCount = gUsedTendonCount = 0;
    SectionParameter d, e;
    fncMainSectionParameters(d, e);
    EXPECT_FALSE(front.isTableLoaded(TableKind::SectionParameter));
    EXPECT_EQ(front.panelText("Beam Bottom"), "4.0000E+02");
    EXPECT_DOUBLE_EQ(d.A, 80000);
    EXPECT_DOUBLE_EQ(e.Z, 200.0 * 400 * 400 / 6);
    gUsedSolids.clear();
    gUsedSolidCount = 0;
    gUsedBeams.clear();
    gUsedBeamCount = 0;
}

TEST(BeamTopBottom, WidestSolidBoundsAndNoSolid) {
    RecordingFront front;
    gUsedBeams.assign(1, Beam{});
    // These span 250 to 350, 0 to 50 and 20 to 620, so top and bottom come from different solids,
    // neither of them the first.
    gUsedSolids = {solid(100, 100, 300), solid(100, 50, 25), solid(10, 600, 320)};
    gUsedSolidCount = 3;
    fncMainBeamTopBottom();
    EXPECT_EQ(gUsedBeams[0].Top, 0);     // 25 - 25
    EXPECT_EQ(gUsedBeams[0].Bottom, 620); // 320 + 300
    EXPECT_EQ(front.panelText("Beam Bottom"), "6.2000E+02");
    // The count decides, not the vector, which still holds three solids. With none in use both
    // bounds are 0 and the panel text is blank.
    gUsedSolidCount = 0;
    fncMainBeamTopBottom();
    EXPECT_EQ(gUsedBeams[0].Top, 0);
    EXPECT_EQ(gUsedBeams[0].Bottom, 0);
    EXPECT_EQ(front.panelText("Beam Top"), "");
    gUsedSolids.clear();
    gUsedBeams.clear();
}

} // namespace
