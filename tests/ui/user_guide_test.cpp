// The user guide: its topics and pictures, the option keys it names against the program's own
// table, and the copy the build puts beside the program with the examples.
#include "engine/modMain/options.h"
#include "ui/grid/grid_columns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Resolved two levels above this test's own source directory, so the result does not depend on the
// folder the test is started from.
const fs::path kSourceHelp = fs::path(QT_TESTCASE_SOURCEDIR) / "../../help";
// Set by the build: the folder that must hold the copied help and examples folders.
const fs::path kProgramDir = TAVO_PROGRAM_DIR;

// Binary mode keeps line ends as they are, so two files can be compared byte for byte. A file that
// cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returns what the first capture group of each match holds, so the expression needs one. The set
// folds repeats: a count of 1 below means present, not used once.
std::set<std::string> matches(const std::string& text, const std::regex& re)
{
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1].str());
    return out;
}

} // namespace

TEST(UserGuide, CoversItsTopicsWithPicturesOfTheProgram)
{
    const std::string html = readFile(kSourceHelp / "Tavo.html");
    // Stops here on a missing guide; otherwise each search below would fail for the same reason.
    ASSERT_FALSE(html.empty()) << kSourceHelp;
    for (const char* part : {"first-run", "why-it-ends", "windows", "status", "section", "kinds", "laws",
                             "wizard", "results", "options", "printing", "batch", "project", "solver",
                             "curves", "settings"})
        EXPECT_NE(html.find(std::string("id=\"") + part + "\""), std::string::npos) << part;
    const std::set<std::string> pictures = matches(html, std::regex(R"re(<img src="([^"]+)")re"));
    for (const char* shown : {"first-run.png", "run.png", "editor.png", "wizard.png", "options.png"})
        EXPECT_EQ(pictures.count(shown), 1u) << shown;
    for (const std::string& p : pictures)
        EXPECT_TRUE(fs::exists(kSourceHelp / p)) << p;
    // Every law the editors offer has its row in the table of the fields it reads.
    for (grid::List list : {grid::List::SolidLaws, grid::List::BarLaws})
        for (const char* law : grid::listItems(list))
            EXPECT_NE(html.find(std::string("<td>") + law + "</td>"), std::string::npos) << law;
}

// Two passes compare the guide with kOptionKeys, one in each direction: first for names the
// program does not have, then for keys the guide leaves out.
TEST(UserGuide, NamesEveryOptionKeyAndNoOther)
{
    const std::string html = readFile(kSourceHelp / "Tavo.html");
    const std::set<std::string> named = matches(html, std::regex(R"re(<code class="key">([^<]+)</code>)re"));
    for (const std::string& k : named) {
        const OptionKey* key = fncOptionFind(k);
        // Asserted, not just expected, because the next check reads through the pointer.
        ASSERT_NE(key, nullptr) << k << " is no option key";
        // Finding the key is not enough; the guide must also give its exact spelling.
        EXPECT_STREQ(key->key, k.c_str()) << "spelt as the settings file has it";
    }
    for (const OptionKey& k : kOptionKeys)
        EXPECT_EQ(named.count(k.key), 1u) << k.key << " is not in the guide";
}

TEST(UserGuide, TheBuildPutsItWithItsPicturesAndTheExamplesBesideTheProgram)
{
    const std::string html = readFile(kSourceHelp / "Tavo.html");
    EXPECT_EQ(readFile(kProgramDir / "help/Tavo.html"), html) << kProgramDir;
    for (const std::string& p : matches(html, std::regex(R"re(<img src="([^"]+)")re")))
        EXPECT_TRUE(fs::exists(kProgramDir / "help" / p)) << p;
    const fs::path examples = fs::path(QT_TESTCASE_SOURCEDIR) / "../../examples";
    // A missing copy reads as empty text and so differs from its example.
    for (const auto& e : fs::directory_iterator(examples))
        EXPECT_EQ(readFile(kProgramDir / "examples" / e.path().filename()), readFile(e.path()))
            << e.path().filename();
    // The guide names the folders it was just found in.
    for (const char* folder : {"<code>help/Tavo.html</code>", "<code>examples/</code>", "<code>build/app/</code>"})
        EXPECT_NE(html.find(folder), std::string::npos) << folder;
}
