// What a run shows, pinned: the prestressed example run from the window with every result
// window and the solver text file, its tables (texts and marked cells), charts (every data
// point), panels and file compared with digests of the same run as the program has always
// shown it. Any change to how a step's values reach the windows and the file that changes one
// character, one point or one colour shows here.
#include "tests/ui/job_fixture.h"

#include "platform/controls/chart.h"
#include "platform/qt/flexgridview.h"
#include "ui/results/frmTable.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

namespace {

namespace fs = std::filesystem;

const fs::path kRepo = fs::path(__FILE__).parent_path().parent_path().parent_path();

struct Digest {
    std::string section;
    size_t length;
    std::uint64_t fnv; // FNV-1a, 64 bits
};

std::uint64_t fnv1a(const std::string& text)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string gridText(const tavo::FlexGrid& g)
{
    std::string s = "rows " + std::to_string(g.Rows()) + " cols " + std::to_string(g.Cols()) + " current " +
                    std::to_string(g.Row()) + " " + std::to_string(g.Col()) + "\n";
    for (int r = 0; r < g.Rows(); ++r) {
        for (int c = 0; c < g.Cols(); ++c)
            s += g.TextMatrix(r, c) + '\t';
        s += '\n';
    }
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            if (const tavo::Color k = g.cellBackColor(r, c); !k.automatic)
                s += "colour " + std::to_string(r) + " " + std::to_string(c) + " " + std::to_string(k.packed()) + "\n";
    return s;
}

std::string chartText(const tavo::Chart& chart)
{
    std::string s = "rows " + std::to_string(chart.RowCount()) + " cols " + std::to_string(chart.ColumnCount()) + "\n";
    for (int r = 1; r <= chart.RowCount(); ++r) {
        for (int c = 1; c <= chart.ColumnCount(); ++c) {
            const auto v = chart.value(r, c);
            s += (v ? tavo::formatGeneral(*v) : std::string()) + '\t';
        }
        s += '\n';
    }
    return s;
}

class RunResults : public JobTest {
protected:
    // The example and its strand's curve in the Windows directory, so the run writes there.
    std::string example()
    {
        for (const char* f : {"pt-beam.inp", "strand-swpr7bl-12.7.ss"})
            fs::copy_file(kRepo / "examples" / f, winDir.file(f), fs::copy_options::overwrite_existing);
        return winDir.file("pt-beam.inp");
    }

    // The models of every loaded result window and the panels.
    std::vector<std::pair<std::string, std::string>> models()
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (int slot = 0; slot <= 4; ++slot)
            if (frame->isTableLoaded(slot))
                out.emplace_back("table " + std::to_string(slot), gridText(frame->tableGrid(slot)));
        for (int slot = 2; slot <= 8; ++slot)
            if (frame->isChartLoaded(slot))
                out.emplace_back("chart " + std::to_string(slot), chartText(frame->chart(slot)));
        out.emplace_back("panels", frame->panelText("Mu") + "\n" + frame->panelText("Count") + "\n");
        return out;
    }

    // After the run: the models, what each table view holds once its rows are shown, and the file.
    std::vector<std::pair<std::string, std::string>> finalResults()
    {
        QCoreApplication::processEvents();
        auto out = models();
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            auto* t = dynamic_cast<frmTable*>(w);
            if (!t || !t->gridView())
                continue;
            tavo::FlexGridView& v = *t->gridView();
            v.flushRows();
            out.emplace_back("view " + t->Tag(), "rows " + std::to_string(v.model()->rowCount()) + " cols " +
                                                     std::to_string(v.model()->columnCount()) + "\n");
        }
        out.emplace_back("file", winDir.read("pt-beam.inp.txt"));
        return out;
    }

    static std::vector<Digest> digests(const std::vector<std::pair<std::string, std::string>>& sections)
    {
        std::vector<Digest> out;
        for (const auto& [name, text] : sections)
            out.push_back({name, text.size(), fnv1a(text)});
        return out;
    }

    // The digests as the expected tables' source lines, so a difference names its section.
    static std::string lines(const std::vector<Digest>& ds)
    {
        std::string s;
        char buf[96];
        for (const Digest& d : ds) {
            std::snprintf(buf, sizeof buf, "{\"%s\", %zu, 0x%016llxull},\n", d.section.c_str(), d.length,
                          static_cast<unsigned long long>(d.fnv));
            s += buf;
        }
        return s;
    }
};

// What the run below leaves in every window and the file.
const std::vector<Digest> kAfterTheRun = {
        {"table 0", 6981, 0x3d5e43da4a575f31ull},
        {"table 1", 265, 0x326308c0a5dc14edull},
        {"table 2", 177, 0xfe8f625db06f21a7ull},
        {"table 3", 700, 0x20c041ec800357f6ull},
        {"table 4", 50167, 0x2f936491d69122f3ull},
        {"chart 2", 8104, 0xbc25f78a67533088ull},
        {"chart 3", 8060, 0x2c66cf47ac5beea8ull},
        {"chart 4", 1092, 0xb300bad0437d11c7ull},
        {"chart 5", 2331, 0x566a01b4a11bcce6ull},
        {"chart 6", 2867, 0xb35dddfc8af2b6afull},
        {"chart 7", 2946, 0xee216ec688e25173ull},
        {"chart 8", 2859, 0xede0049010d4954full},
        {"panels", 13, 0xc1b10832ddd76925ull},
        {"view 2", 14, 0xdf5242824ae8adabull},
        {"view 1", 14, 0xd259f8e0b0c0aedaull},
        {"view 0", 15, 0x9d2c7193e8d12698ull},
        {"view 3", 15, 0x1a2cc750e9ab6c33ull},
        {"view 4", 17, 0x0006b6380defecdeull},
        {"file", 49532, 0x5389dc5f48cb9aeaull},
};

// 200 small and 30 large steps, every result window, the solver text file. Run at the default
// event interval, so the views that every step overwrites are written as the program writes
// them when events are not due at every step.
TEST_F(RunResults, EveryWindowAndTheFileShowWhatTheyAlwaysShowed)
{
    option("CurvatureLargeRangeTo", "5E-05");
    option("TableSection", "1");
    option("FileSolver", "1");
    setArgs({});
    frame = std::make_unique<mdiMain>();
    frame->MDIForm_Load();
    frame->show();
    ASSERT_TRUE(frame->fncReadInputFile(example()));
    host.expectMessage("Loading end.");
    frame->mnuFileJob_Click(0);

    const std::vector<Digest> actual = digests(finalResults());
    EXPECT_EQ(lines(actual), lines(kAfterTheRun));
}

// The same with watch strains on the top solid and a bar (crossings mark their cells, and no
// view waits for a later step), events processed at every step, and the windows as they stand
// at the poll after the 100th step.
TEST_F(RunResults, WatchedRunShowsWhatItAlwaysShowedDuringAndAfter)
{
    option("CurvatureLargeRangeTo", "5E-05");
    option("TableSection", "1");
    option("FileSolver", "1");
    load().show();
    ASSERT_TRUE(frame->fncReadInputFile(example()));
    gSolids[0].WatchStrain = "0.0003";
    gBars[0].WatchStrain = "0.0004";
    std::vector<Digest> during;
    host.onProcessEvents([&] {
        if (during.empty() && frame->isTableLoaded(4) && solverRows() == 101)
            during = digests(models());
    });
    host.expectMessage("Loading end.");
    frame->mnuFileJob_Click(0);

    const std::vector<Digest> expectedDuring = {
        {"table 0", 6978, 0x1d7e2feee741a40full},
        {"table 1", 265, 0xd078094c5140453eull},
        {"table 2", 177, 0x2c352742dcd29932ull},
        {"table 3", 700, 0x20c041ec800357f6ull},
        {"table 4", 21634, 0x7f7707e7da0f5d77ull},
        {"chart 2", 3497, 0x670d439123cda6e2ull},
        {"chart 3", 3471, 0xf3a6688374f82979ull},
        {"chart 4", 1222, 0xc62edf5fcdd543a0ull},
        {"chart 5", 2421, 0x15fd8a575d73368bull},
        {"chart 6", 2865, 0xe86645bb2219c5f2ull},
        {"chart 7", 2962, 0x25a3095da6121033ull},
        {"chart 8", 2861, 0x3e6a349b2136a40eull},
        {"panels", 13, 0xbd2da08eddd3e506ull},
    };
    EXPECT_EQ(lines(during), lines(expectedDuring));
    // The crossings mark cells of the solver table; everything else ends as without them.
    std::vector<Digest> expected = kAfterTheRun;
    expected[4] = {"table 4", 50230, 0x9f433317308f4cabull};
    const std::vector<Digest> actual = digests(finalResults());
    EXPECT_EQ(lines(actual), lines(expected));
}

} // namespace
