// The option-key table: spelling, order and defaults, and the readers over the settings file.
#include "engine/modMain/model.h"
#include "engine/modMain/options.h"
#include "platform/core/error51.h"
#include "platform/core/numtext.h"
#include "tests/support/temp_windir.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using tavo::test::WinDirTest;

// Each test reads and writes the settings file in the fixture's Windows directory, so a test that
// stores nothing sees the defaults.
class Options : public WinDirTest {
protected:
    // A fixed media folder makes the full default paths of the sound keys predictable.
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
    // A row's position is also the number of its option, since the loop below compares rows[i]
    // with the key whose id is i. A key added to the dialog needs its row at the same place.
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
    // Keeps rows[i] within bounds in the loop: a dialog key added without a row here stops the
    // build.
    static_assert(std::size(rows) == kOptionDialogCount);
    // Runs past the dialog's keys to the whole table, because id and position must agree for every
    // option.
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionKey& k = kOptionKeys[static_cast<size_t>(i)];
        SCOPED_TRACE(k.key);
        EXPECT_EQ(static_cast<int>(k.id), i);
        // Comparing addresses also shows that no other key answers to the same name; a duplicate
        // found first would give a different entry.
        EXPECT_EQ(fncOptionFind(k.key), &k);
        // Options after the dialog's keys have no row, so just the two checks above apply to them.
        if (i >= kOptionDialogCount)
            continue;
        EXPECT_STREQ(k.section, "Option");
        EXPECT_STREQ(k.key, rows[i].key);
        EXPECT_EQ(k.type, rows[i].type);
        // For the sound keys the expected text includes the media folder set in SetUp.
        EXPECT_EQ(fncOptionDefaultText(k.id), rows[i].def);
        // The default text is what the dialog shows: the general number form of the value.
        if (k.type == T::Double) {
            // Parsing and formatting must give the same text again, so a default has to be spelled
            // "2E-05" and not "0.00002".
            EXPECT_EQ(tavo::formatGeneral(*tavo::parseNumber(k.defaultText)), k.defaultText);
        }
    }
    const OptionKey& step = fncOptionKey(Option::CurvatureUserRangeStep);
    // This key holds either a word such as "Small" or a number such as "0.5", so it is stored as
    // text.
    EXPECT_EQ(step.type, T::Text);
    EXPECT_STREQ(step.defaultText, "Small");
    // The main window's switches: menu check marks, -1 for on.
    for (auto [id, name, def] : {std::tuple{Option::ToolBar, "ToolBar", "1"}, std::tuple{Option::StatusBar, "StatusBar", "1"},
                                 std::tuple{Option::Resize, "Resize", "-1"}}) {
        const OptionKey& k = fncOptionKey(id);
        EXPECT_STREQ(k.section, "Tool");
        EXPECT_STREQ(k.key, name);
        EXPECT_EQ(k.type, T::Switch);
        // The defaults differ in spelling, 1 and -1, but both mean on: a switch counts any number
        // other than 0 as on.
        EXPECT_STREQ(k.defaultText, def);
    }
}

TEST_F(Options, KeysAreFoundWithoutRegardToCase)
{
    EXPECT_EQ(fncOptionFind("tabletendon"), &fncOptionKey(Option::TableTendon));
    EXPECT_EQ(fncOptionFind("WINDOWARRANGE"), &fncOptionKey(Option::WindowArrange));
    // "Window" is merely the start of WindowArrange; a name has to match in full.
    EXPECT_EQ(fncOptionFind("Window"), nullptr);
    EXPECT_EQ(fncOptionFind(""), nullptr);
    // The run key is a separate field with its own spelling, here with a small t in the middle, so
    // it must not be derived from the key.
    EXPECT_STREQ(fncOptionKey(Option::TableTendon).runKey, "Tabletendon");
}

TEST_F(Options, MissingKeysGiveTheDefaults)
{
    EXPECT_DOUBLE_EQ(fncOptionDouble(Option::CurvatureSmallRangeTo), 2e-5);
    EXPECT_DOUBLE_EQ(fncOptionDouble(Option::StrainSolidFrom), -0.001);
    EXPECT_EQ(fncOptionInt(Option::ConvergenceMaxIteration), 1000);
    EXPECT_EQ(fncOptionInt(Option::ConvergencePrecision), 3);
    EXPECT_EQ(fncOptionInt(Option::WindowArrange), 2);
    EXPECT_TRUE(fncOptionFlag(Option::TableTendon));
    EXPECT_FALSE(fncOptionFlag(Option::FileSolver));
    // Switches are read through the same function as flags.
    EXPECT_TRUE(fncOptionFlag(Option::ToolBar));
    EXPECT_TRUE(fncOptionFlag(Option::Resize));
    EXPECT_EQ(fncOptionText(Option::MessagesPauseWatchSound), "/media/ding.wav");
    EXPECT_EQ(fncOptionText(Option::CurvatureUserRangeStep), "Small");
    // Reading writes nothing.
    EXPECT_EQ(winDir.read(fncMainSettingsFile()), "");
}

// What a stored text reads as: a number of the key's type within its range, or the default.
TEST_F(Options, AStoredValueThatIsNoNumberOfTheKeysTypeReadsAsTheDefault)
{
    struct Row {
        Option id;
        const char* stored;
        // One double column holds the expected result for every key type; the values are small
        // enough to compare exactly with whole numbers.
        double reads; // a flag: 1 on, 0 off
    };
    using O = Option;
    // Whole-number keys take the full text or nothing: "2500x" and "12.5" give the default, yet
    // "8.0" reads as 8. Values beyond 16 bits also give the default, and so do those outside a
    // key's own range: tab 6 is accepted, 7 and 0 are not. For a flag, 1 is on and another number
    // such as 2 or -1 is off, while a word or a number too large gives the default. A switch is on
    // for 2, 1 and -1 alike.
    const Row rows[] = {
        {O::CurvatureLargeRangeTo, "0.25", 0.25},
        {O::CurvatureLargeRangeTo, " .5 ", 0.5},
        {O::CurvatureLargeRangeTo, "abc", 0.5},
        {O::CurvatureLargeRangeTo, "", 0.5},
        {O::CurvatureSmallRangeStep, "1e-6x", 1e-7},
        {O::ConvergenceMaxIteration, "2500", 2500},
        {O::ConvergenceMaxIteration, "2500x", 1000},
        {O::ConvergenceMaxIteration, "abc", 1000},
        {O::ConvergenceMaxIteration, "12.5", 1000},
        {O::ConvergenceMaxIteration, "32767", 32767},
        {O::ConvergenceMaxIteration, "32768", 1000},
        {O::ConvergenceMaxIteration, "99999999999", 1000},
        {O::ConvergenceDiffWidth, "8.0", 8},
        {O::ConvergencePrecision, "-32768", -32768},
        {O::ConvergencePrecision, "-32769", 3},
        {O::SelectedTab, "6", 6},
        {O::SelectedTab, "7", 1},
        {O::SelectedTab, "0", 1},
        {O::WindowArrange, "3", 3},
        {O::WindowArrange, "-5", 2},
        {O::WindowArrange, "4", 2},
        {O::ChartStress, "1", 1},
        {O::ChartStress, "2", 0},
        {O::ChartStress, "-1", 0},
        {O::ChartStress, "0", 0},
        {O::ChartStress, "abc", 1},
        {O::ChartStress, "99999999999", 1},
        {O::FileSolver, " 1", 1},
        {O::FileSolver, "yes", 0},
        {O::TableTendon, "0", 0},
        {O::ToolBar, "-1", 1},
        {O::ToolBar, "1", 1},
        {O::ToolBar, "0", 0},
        {O::ToolBar, "abc", 1},
        {O::Resize, "0", 0},
        {O::Resize, "2", 1},
    };
    for (const Row& r : rows) {
        const OptionKey& k = fncOptionKey(r.id);
        // Names the key and its stored text in a failure, since all rows share the same checks.
        SCOPED_TRACE(std::string(k.key) + "=" + r.stored);
        // The file is written anew with this one key, in the section the table gives for it, so a
        // row cannot be affected by the one before.
        winDir.write(fncMainSettingsFile(), std::string("[") + k.section + "]\r\n" + k.key + "=" + r.stored + "\r\n");
        // The reader has to match the key's type, as the others raise an error. The default branch
        // serves flags and switches; the rows hold no text key, which would throw there.
        switch (k.type) {
        case OptionType::Double: EXPECT_DOUBLE_EQ(fncOptionDouble(r.id), r.reads); break;
        case OptionType::Int: EXPECT_EQ(fncOptionInt(r.id), r.reads); break;
        default: EXPECT_EQ(fncOptionFlag(r.id), r.reads == 1); break;
        }
    }
    // A stored sound name comes back as it is, with its inner space and without the media folder
    // in front.
    store("MessagesBeepStartSound=a b.wav\r\n");
    EXPECT_EQ(fncOptionText(Option::MessagesBeepStartSound), "a b.wav");
}

TEST_F(Options, AReaderOfAnotherTypeIsAProgrammingError)
{
    // A mismatch raises the error and does not convert the value, even where a conversion would be
    // possible, such as a whole number read as a double.
    EXPECT_THROW(fncOptionDouble(Option::WindowArrange), tavo::Error51);
    EXPECT_THROW(fncOptionText(Option::FileSolver), tavo::Error51);
    EXPECT_THROW(fncOptionFlag(Option::SelectedTab), tavo::Error51);
    EXPECT_THROW(fncOptionInt(Option::ChartStress), tavo::Error51);
    // Writing checks the type too, so a flag's 1 or 0 cannot end up in a whole-number key.
    EXPECT_THROW(fncOptionWriteFlag(Option::WindowArrange, true), tavo::Error51);
    // Count is no option and has no entry to return.
    EXPECT_THROW(fncOptionKey(Option::Count), tavo::Error51);
}

TEST_F(Options, WritesLandUnderTheTablesSpelling)
{
    EXPECT_TRUE(fncOptionWrite(Option::SelectedTab, "4"));
    EXPECT_TRUE(fncOptionWrite(Option::CurvatureUserRangeStep, "0.5"));
    // Off is stored as 0 for flags and switches alike; on is stored as -1 for a switch, as the
    // toolbar line of the expected text shows.
    EXPECT_TRUE(fncOptionWriteFlag(Option::TableSolid, false));
    EXPECT_TRUE(fncOptionWriteFlag(Option::ToolBar, true));
    EXPECT_TRUE(fncOptionWriteFlag(Option::Resize, false));
    // The whole file is compared, so section order, key order and spelling all count. The toolbar
    // key is written as "Toolbar" although its key field reads "ToolBar".
    EXPECT_EQ(winDir.read(fncMainSettingsFile()),
              "[Option]\r\nSelectedTab=4\r\nCurvatureUserRangeStep=0.5\r\nTableSolid=0\r\n"
              "[Tool]\r\nToolbar=-1\r\nResize=0\r\n");
    // Reads the value back through the file, which shows that writer and reader agree on section
    // and key.
    EXPECT_EQ(fncOptionInt(Option::SelectedTab), 4);
}

} // namespace
