// The option-key table: spelling, order and defaults, and the readers over the settings file.
#include "engine/modMain/model.h"
#include "engine/modMain/options.h"
#include "platform/core/error51.h"
#include "platform/core/numtext.h"
#include "tests/support/temp_windir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tavo::test::WinDirTest;

class Options : public WinDirTest {
protected:
    void SetUp() override { gMediaPath = "/media/"; }
    void store(const std::string& body) { winDir.write(fncMainSettingsFile(), "[Option]\r\n" + body); }
};

// The options dialog loads and stores its keys in this order, with these defaults.
TEST_F(Options, DialogKeysComeInTheDialogsOrderWithTheirDefaults)
{
    struct Row {
        const char* key;
        OptionType type;
        const char* def;
    };
    using T = OptionType;
    const Row rows[] = {
        {"SelectedTab", T::Int, "1"},
        {"CurvatureSmallRangeFrom", T::Double, "0"},
        {"CurvatureSmallRangeTo", T::Double, "2E-05"},
        {"CurvatureSmallRangeStep", T::Double, "1E-07"},
        {"CurvatureLargeRangeFrom", T::Double, "2E-05"},
        {"CurvatureLargeRangeTo", T::Double, "0.5"},
        {"CurvatureLargeRangeStep", T::Double, "1E-06"},
        {"ConvergenceMaxIteration", T::Int, "1000"},
        {"ConvergenceDiffWidth", T::Int, "6"},
        {"ConvergencePrecision", T::Int, "3"},
        {"ChartMomentCurvature", T::Flag, "1"},
        {"ChartLoadDisplacement", T::Flag, "1"},
        {"ChartStress", T::Flag, "1"},
        {"ChartStrain", T::Flag, "1"},
        {"ChartMoment", T::Flag, "1"},
        {"ChartCurvature", T::Flag, "1"},
        {"ChartDisplacement", T::Flag, "1"},
        {"FileSolver", T::Flag, "0"},
        {"TableSolver", T::Flag, "1"},
        {"TableSection", T::Flag, "0"},
        {"TableSolid", T::Flag, "1"},
        {"TableBar", T::Flag, "1"},
        {"TableTendon", T::Flag, "1"},
        {"StrainSolidFrom", T::Double, "-0.001"},
        {"StrainSolidTo", T::Double, "0.01"},
        {"StrainSolidStep", T::Double, "1E-05"},
        {"StrainBarFrom", T::Double, "-0.1"},
        {"StrainBarTo", T::Double, "0.1"},
        {"StrainBarStep", T::Double, "0.0001"},
        {"StrainTendonFrom", T::Double, "-0.1"},
        {"StrainTendonTo", T::Double, "0.1"},
        {"StrainTendonStep", T::Double, "0.0001"},
        {"MessagesBeepStart", T::Flag, "1"},
        {"MessagesBeepEnd", T::Flag, "1"},
        {"MessagesBeepConvergence", T::Flag, "1"},
        {"MessagesPausePreLoading", T::Flag, "0"},
        {"MessagesPauseWatch", T::Flag, "1"},
        {"MessagesBeepStartSound", T::Text, "/media/chimes.wav"},
        {"MessagesBeepEndSound", T::Text, "/media/chimes.wav"},
        {"MessagesBeepConvergenceSound", T::Text, "/media/start.wav"},
        {"MessagesPausePreLoadingSound", T::Text, "/media/ding.wav"},
        {"MessagesPauseWatchSound", T::Text, "/media/ding.wav"},
        {"WindowArrange", T::Int, "2"},
    };
    static_assert(std::size(rows) == kOptionDialogCount);
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionKey& k = kOptionKeys[static_cast<size_t>(i)];
        SCOPED_TRACE(k.key);
        EXPECT_EQ(static_cast<int>(k.id), i);
        EXPECT_STREQ(k.section, "Option");
        EXPECT_EQ(fncOptionFind(k.key), &k);
        if (i >= kOptionDialogCount)
            continue;
        EXPECT_STREQ(k.key, rows[i].key);
        EXPECT_EQ(k.type, rows[i].type);
        EXPECT_EQ(fncOptionDefaultText(k.id), rows[i].def);
        // The default text is what the dialog shows: the general number form of the value.
        if (k.type == T::Double) {
            EXPECT_EQ(tavo::formatGeneral(*tavo::parseNumber(k.defaultText)), k.defaultText);
        }
    }
    const OptionKey& step = fncOptionKey(Option::CurvatureUserRangeStep);
    EXPECT_EQ(step.type, T::Text);
    EXPECT_STREQ(step.defaultText, "Small");
}

TEST_F(Options, KeysAreFoundWithoutRegardToCase)
{
    EXPECT_EQ(fncOptionFind("tabletendon"), &fncOptionKey(Option::TableTendon));
    EXPECT_EQ(fncOptionFind("WINDOWARRANGE"), &fncOptionKey(Option::WindowArrange));
    EXPECT_EQ(fncOptionFind("Window"), nullptr);
    EXPECT_EQ(fncOptionFind(""), nullptr);
    EXPECT_STREQ(fncOptionKey(Option::TableTendon).runKey, "Tabletendon");
}

TEST_F(Options, MissingKeysGiveTheDefaults)
{
    EXPECT_DOUBLE_EQ(fncOptionDouble(Option::CurvatureSmallRangeTo), 2e-5);
    EXPECT_DOUBLE_EQ(fncOptionDouble(Option::StrainSolidFrom), -0.001);
    EXPECT_EQ(fncOptionInt(Option::ConvergenceMaxIteration), 1000);
    EXPECT_EQ(fncOptionInt16(Option::ConvergencePrecision), 3);
    EXPECT_TRUE(fncOptionFlag(Option::TableTendon));
    EXPECT_TRUE(fncOptionRunFlag(Option::TableTendon));
    EXPECT_FALSE(fncOptionFlag(Option::FileSolver));
    EXPECT_EQ(fncOptionText(Option::MessagesPauseWatchSound), "/media/ding.wav");
    EXPECT_EQ(fncOptionText(Option::CurvatureUserRangeStep), "Small");
    // Reading writes nothing.
    EXPECT_EQ(winDir.read(fncMainSettingsFile()), "");
}

TEST_F(Options, StoredValuesAreReadByTheKeysType)
{
    store("curvaturelargerangeto=0.25\r\nConvergenceMaxIteration=2500x\r\nTableTendon=0\r\n"
          "ChartStress=2\r\nMessagesBeepStartSound=a b.wav\r\nWindowArrange=-1\r\n");
    EXPECT_DOUBLE_EQ(fncOptionDouble(Option::CurvatureLargeRangeTo), 0.25);
    EXPECT_EQ(fncOptionInt(Option::ConvergenceMaxIteration), 2500);
    EXPECT_FALSE(fncOptionFlag(Option::TableTendon));
    EXPECT_FALSE(fncOptionRunFlag(Option::TableTendon));
    EXPECT_FALSE(fncOptionFlag(Option::ChartStress)); // on only when exactly 1
    EXPECT_EQ(fncOptionInt(Option::ChartStress), 2);
    EXPECT_EQ(fncOptionText(Option::MessagesBeepStartSound), "a b.wav");
    EXPECT_EQ(fncOptionInt(Option::WindowArrange), -1);
}

TEST_F(Options, TheRunsSixteenBitReadingRefusesValuesOutsideItsRange)
{
    store("ConvergenceMaxIteration=40000\r\n");
    EXPECT_EQ(fncOptionInt(Option::ConvergenceMaxIteration), 40000);
    EXPECT_THROW(fncOptionInt16(Option::ConvergenceMaxIteration), tavo::Error51);
}

TEST_F(Options, AReaderOfAnotherTypeIsAProgrammingError)
{
    EXPECT_THROW(fncOptionDouble(Option::WindowArrange), tavo::Error51);
    EXPECT_THROW(fncOptionText(Option::FileSolver), tavo::Error51);
    EXPECT_THROW(fncOptionFlag(Option::SelectedTab), tavo::Error51);
    EXPECT_THROW(fncOptionKey(Option::Count), tavo::Error51);
}

TEST_F(Options, WritesLandUnderTheTablesSpelling)
{
    fncOptionWrite(Option::SelectedTab, "4");
    fncOptionWrite(Option::CurvatureUserRangeStep, "0.5");
    EXPECT_EQ(winDir.read(fncMainSettingsFile()),
              "[Option]\r\nSelectedTab=4\r\nCurvatureUserRangeStep=0.5\r\n");
    EXPECT_EQ(fncOptionInt(Option::SelectedTab), 4);
}

} // namespace
