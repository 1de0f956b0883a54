// The stored-field table and appending objects with the settings file's defaults.
#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/numtext.h"
#include "tests/support/temp_windir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the names by walking the index from 0 to the kind's field count, so a test can compare
// the whole order at once. A kind without a table raises the error from storedFieldCount.
std::vector<std::string> names(int16_t kind) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < storedFieldCount(kind); ++i) out.push_back(storedField(kind, i).name);
    return out;
}

// The order matters beyond display: the tests below pick fields by position, such as bar[4] for
// Number and solid[12] for FlexuralStress. A field inserted in the middle shifts those positions.
TEST(StoredFields, NamesInFieldOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(names(ObjectType::Beam),
              (V{"Use", "Span", "FlexuralSpan", "ShearSpan", "HalfSpanFiberNumber", "HalfSpanFiberLength"}));
    EXPECT_EQ(names(ObjectType::Solid),
              (V{"Use", "Output", "Type", "File", "Number", "Width", "Height", "Area", "Depth",
                 "InitialStrain", "WatchStrain", "ElasticModulus", "FlexuralStress", "FlexuralStrain",
                 "UltimateStress", "UltimateStrain", "VolumetricRatio"}));
    EXPECT_EQ(names(ObjectType::Bar),
              (V{"Use", "Output", "Type", "File", "Number", "Diameter", "Area", "Depth", "InitialStrain",
                 "WatchStrain", "ElasticModulus", "YieldStress", "YieldStrain", "UltimateStress",
                 "UltimateStrain"}));
    EXPECT_EQ(names(ObjectType::Tendon),
              (V{"Use", "Output", "Type", "File", "Number", "Diameter", "Area", "Depth",
                 "IntroductionStrain", "Prestressing", "SheathDiameter", "SheathArea", "SheathDepth",
                 "WatchStrain", "ElasticModulus", "YieldStress", "YieldStrain", "UltimateStress",
                 "UltimateStrain"}));
    EXPECT_EQ(names(ObjectType::AxialForce), (V{"Use", "Number", "Depth", "Force"}));
    // Kinds run from 0 to 4, so 5 is the first one without a table.
    EXPECT_THROW(storedFieldCount(5), tavo::Error51);
    // Positions count from 0: Use is 0, SheathDiameter 10 and SheathArea 11.
    EXPECT_EQ(storedFieldIndex(ObjectType::Tendon, "SheathArea"), 11);
    // "Strain" is the tail of several names but no full name, so a partial match must not count.
    EXPECT_EQ(storedFieldIndex(ObjectType::Tendon, "Strain"), -1);
}

TEST(StoredFields, NumberDefaultsAreTheirGeneralForm) {
    for (int16_t kind = 0; kind <= 4; ++kind) {
        for (std::size_t i = 0; i < storedFieldCount(kind); ++i) {
            const FieldDesc& f = storedField(kind, i);
            // Only the number types have a numeric default to compare; text and Variant fields are
            // passed over.
            if (f.type == FieldType::Int16 || f.type == FieldType::Double) {
                EXPECT_EQ(tavo::formatGeneral(f.defaultValue), f.defaultText) << f.name;
            }
        }
    }
    // -0.42 * 30^(2/3), and it over 28000; pi * 23^2 / 4.
    const auto solid = fieldsOf<Solid>();
    // Compared exactly, because the table holds the computed double and not the value of its
    // 15-digit text.
    EXPECT_EQ(solid[12].defaultValue, -4.055055415343644);
    EXPECT_EQ(solid[13].defaultValue, -4.055055415343644 / 28000);
    // Position 11 is SheathArea, the circle area for a diameter of 23, about 415.48.
    EXPECT_EQ(fieldsOf<Tendon>()[11].defaultValue, 3.14159265358979 * (23.0 * 23.0) / 4);
}

TEST(StoredFields, TextAccessByType) {
    const auto bar = fieldsOf<Bar>();
    Bar b;
    // Blanks around the number are accepted, and reading the field back gives the text without
    // them.
    EXPECT_TRUE(bar[4].setText(b, " -12 "));
    EXPECT_EQ(b.Number, -12);
    EXPECT_EQ(bar[4].text(b), "-12");
    // Two values beyond the 16-bit range, a fraction, a word and the empty text are refused. A
    // refused text must leave the earlier -12 in place, not a zero or a half-read number.
    for (const char* bad : {"40000", "-32769", "1.5", "abc", ""}) {
        EXPECT_FALSE(bar[4].setText(b, bad)) << bad;
        EXPECT_EQ(b.Number, -12);
    }
    EXPECT_TRUE(bar[6].setText(b, "0.00001"));
    EXPECT_EQ(b.Area, 0.00001);
    // The text read back is the general number form, so it can differ from what was typed although
    // the value is the same.
    EXPECT_EQ(bar[6].text(b), "1E-05");
    EXPECT_FALSE(bar[6].setText(b, "1.2.3"));
    // Diameter takes a size name or a number, so "25" has to stay text and is not turned into a
    // number.
    EXPECT_TRUE(bar[5].setText(b, "25"));
    EXPECT_EQ(b.Diameter, "25");
    EXPECT_EQ(bar[5].type, FieldType::Variant);
}

// The object arrays and their counts are globals, so they are reset both before and after each
// test; otherwise objects added in one test would shift the positions expected in the next.
class AddObjects : public tavo::test::WinDirTest {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        // An empty model still has one element per array. It is the blank spare behind the counted
        // objects, so an array holds its count plus one.
        gBeams.assign(1, Beam{});
        gSolids.assign(1, Solid{});
        gBars.assign(1, Bar{});
        gTendons.assign(1, Tendon{});
        gAxialForces.assign(1, AxialForce{});
        gBeamCount = gSolidCount = gBarCount = gTendonCount = gAxialForceCount = 0;
    }
    void settings(const std::string& text) { winDir.write("Tavo.ini", text); }
};

TEST_F(AddObjects, NewSolidWithoutSettingsFile) {
    fncMainAddObjects(ObjectType::Solid, 1);
    ASSERT_EQ(gSolidCount, 1);
    // One counted object plus the blank spare.
    ASSERT_EQ(gSolids.size(), 2u);
    // Starts from a blank Solid and sets just the fields whose defaults are not blank, so the
    // comparison below also proves that the others were left alone.
    Solid expected;
    expected.Use = 1;
    expected.Type = "JSCE (Design)";
    expected.Number = 1;
    expected.ElasticModulus = 28000;
    // This is the 15-digit text of the default, not the longer double in the field table
    // (-4.055055415343644). Exact comparison makes the difference count.
    expected.FlexuralStress = -4.05505541534364;
    expected.FlexuralStrain = -0.000144823407690844;
    expected.UltimateStress = 30;
    expected.UltimateStrain = 0.0035;
    EXPECT_EQ(gSolids[0], expected);
    EXPECT_EQ(gSolids[1], Solid{});
    // The record built on its own must match the one appended, so both ways of getting defaults
    // stay in step.
    EXPECT_EQ(defaultRecord<Solid>(), expected);
}

TEST_F(AddObjects, OtherKindsGetTheirDefaults) {
    fncMainAddObjects(ObjectType::Beam, 1);
    fncMainAddObjects(ObjectType::Bar, 1);
    fncMainAddObjects(ObjectType::Tendon, 1);
    fncMainAddObjects(ObjectType::AxialForce, 1);
    const Beam& beam = gBeams[0];
    EXPECT_EQ(beam.Use, 1);
    EXPECT_EQ(beam.Span, 10000);
    EXPECT_EQ(beam.FlexuralSpan, 3000);
    EXPECT_EQ(beam.ShearSpan, 3500);
    EXPECT_EQ(beam.HalfSpanFiberNumber, 100);
    EXPECT_EQ(beam.HalfSpanFiberLength, 50);
    const Bar& bar = gBars[0];
    EXPECT_EQ(bar.Output, 1);
    EXPECT_EQ(bar.Diameter, "JIS G 3112 D13");
    EXPECT_EQ(bar.Area, 126.7);
    EXPECT_EQ(bar.YieldStrain, 0.001475);
    EXPECT_EQ(bar.UltimateStrain, 0.2);
    const Tendon& tendon = gTendons[0];
    EXPECT_EQ(tendon.Diameter, "JIS G 3109 13");
    EXPECT_EQ(tendon.Prestressing, "Post-tensioning");
    EXPECT_EQ(tendon.IntroductionStrain, 0.00378);
    EXPECT_EQ(tendon.SheathArea, 415.47562843725);
    EXPECT_EQ(tendon.UltimateStress, 1080);
    // The values stand in field order: Use 1, Number 1, Depth 0, Force 0.
    EXPECT_EQ(gAxialForces[0], (AxialForce{1, 1, 0, 0}));
}

TEST_F(AddObjects, ANewBeamTakesTheOldOnesOutOfUse) {
    fncMainAddObjects(ObjectType::Beam, 2);
    ASSERT_EQ(gBeamCount, 2);
    // Beams added by the same call are all in use; the call below takes out just those that were
    // there before it.
    EXPECT_EQ(gBeams[0].Use, 1);
    EXPECT_EQ(gBeams[1].Use, 1);
    fncMainAddObjects(ObjectType::Beam, 1);
    EXPECT_EQ(gBeamCount, 3);
    EXPECT_EQ(gBeams[0].Use, 0);
    EXPECT_EQ(gBeams[1].Use, 0);
    EXPECT_EQ(gBeams[2].Use, 1);
    EXPECT_EQ(gBeams.size(), 4u);
    // n = 0 adds nothing, keeps the spare and still takes the beams out of use.
    gBeams[2].Use = 1;
    fncMainAddObjects(ObjectType::Beam, 0);
    EXPECT_EQ(gBeamCount, 3);
    EXPECT_EQ(gBeams.size(), 4u);
    EXPECT_EQ(gBeams[2].Use, 0);
}

TEST_F(AddObjects, AppendsAfterTheExistingObjects) {
    // Nine elements but a count of five: the new objects must go to positions 5 to 7, straight
    // after the counted ones and not at the end of the array. The array then holds 8 + 1 elements.
    gSolids.assign(9, Solid{});
    for (int i = 0; i < 5; ++i) gSolids[std::size_t(i)].Depth = i + 1;
    gSolidCount = 5;
    // Two keys are overridden; UltimateStress is not in the file and keeps its built-in 30.
    settings("[Solid]\r\nElasticModulus=30000\r\nUse=0\r\n");
    fncMainAddObjects(ObjectType::Solid, 3);
    EXPECT_EQ(gSolidCount, 8);
    EXPECT_EQ(gSolids.size(), 9u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gSolids[std::size_t(i)].Depth, i + 1);
    for (int i = 5; i < 8; ++i) {
        EXPECT_EQ(gSolids[std::size_t(i)].ElasticModulus, 30000);
        EXPECT_EQ(gSolids[std::size_t(i)].Use, 0);
        EXPECT_EQ(gSolids[std::size_t(i)].UltimateStress, 30);
    }
}

TEST_F(AddObjects, SettingsValuesByType) {
    // The section is found although its case differs. Number takes the leading digits of "12abc",
    // while Area holds no number and falls back to 126.7.
    settings("[bar]\nDiameter=25\nNumber=12abc\nArea=abc\nType=Steel Bar\n");
    fncMainAddObjects(ObjectType::Bar, 1);
    EXPECT_EQ(gBars[0].Diameter, "25");
    EXPECT_EQ(gBars[0].Number, 12);
    EXPECT_EQ(gBars[0].Area, 126.7);
    EXPECT_EQ(gBars[0].Type, "Steel Bar");
}

TEST_F(AddObjects, RefusalsChangeNothing) {
    gSolids.assign(3, Solid{});
    gSolidCount = 2;
    EXPECT_THROW(fncMainAddObjects(5, 1), tavo::Error51);
    EXPECT_THROW(fncMainAddObjects(-1, 1), tavo::Error51);

    // 40000 does not fit 16 bits. The error has to name the key, the section and the value, so
    // that the user can find the line in the settings file.
    settings("[Solid]\nNumber=40000\n");
    try {
        fncMainAddObjects(ObjectType::Solid, 2);
        ADD_FAILURE() << "no refusal";
    } catch (const tavo::Error51& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("\"Number\""), std::string::npos) << m;
        EXPECT_NE(m.find("\"Solid\""), std::string::npos) << m;
        EXPECT_NE(m.find("40000"), std::string::npos) << m;
    }
    // The refusal comes before any change: neither the count nor the array has grown.
    EXPECT_EQ(gSolidCount, 2);
    EXPECT_EQ(gSolids.size(), 3u);

    // Removes the bad Number, so that the count is the one reason left to refuse.
    settings("");
    gSolids.assign(32767, Solid{});
    gSolidCount = 32766;
    // 32766 + 2 is 32768, one more than a 16-bit count can hold. Adding a single object reaches
    // 32767 and is accepted.
    EXPECT_THROW(fncMainAddObjects(ObjectType::Solid, 2), tavo::Error51);
    EXPECT_EQ(gSolidCount, 32766);
    fncMainAddObjects(ObjectType::Solid, 1);
    EXPECT_EQ(gSolidCount, 32767);
}

// A value outside 16 bits is refused and not cut down: 65537 would otherwise wrap to 1, and 32768
// to -32768.
TEST_F(AddObjects, SixteenBitKeysNeverWrap) {
    struct Case {
        const char* value;
        int expected; // -1000000: refused
    };
    // A key that is present but has no leading digits reads as 0, not as the default 7. The
    // default is for a missing key, which the last check covers.
    const Case cases[] = {{"12abc", 12}, {"abc", 0}, {"-5", -5}, {"", 0}, {"32767", 32767},
                          {"-32768", -32768}, {"32768", -1000000}, {"-32769", -1000000},
                          {"99999999999", -1000000}, {"65537", -1000000}};
    for (const Case& c : cases) {
        settings(std::string("[S]\nK=") + c.value + "\n");
        if (c.expected == -1000000)
            EXPECT_THROW(fncMainGetProfileInt16("S", "K", 7, "Tavo.ini"), tavo::Error51) << c.value;
        else
            EXPECT_EQ(fncMainGetProfileInt16("S", "K", 7, "Tavo.ini"), c.expected) << c.value;
    }
    EXPECT_EQ(fncMainGetProfileInt16("S", "Missing", 7, "Tavo.ini"), 7);
}

} // namespace
