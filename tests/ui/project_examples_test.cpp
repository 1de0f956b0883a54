// The example projects open as complete projects: one beam whose fibres fill its half span,
// 10 mm concrete fibres over the whole depth, and every file a "File" law names exists.
#include "engine/modSS/modSS.h"
#include "tests/ui/main_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

const fs::path kRepo = fs::path(__FILE__).parent_path().parent_path().parent_path();

struct Example {
    const char* file;
    double depth;
    int bars, tendons;
};

using Examples = MainFrameTest;

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Examples, OpenAsCompleteProjects)
{
    const Example cases[] = {{"rc-beam.inp", 600, 2, 0}, {"pt-beam.inp", 800, 2, 1}};
    for (const Example& e : cases) {
        SCOPED_TRACE(e.file);
        if (!frame)
            load();
        ASSERT_TRUE(frame->fncReadInputFile((kRepo / "examples" / e.file).string()));
        ASSERT_EQ(gBeamCount, 1);
        const Beam& b = gBeams[0];
        EXPECT_EQ(b.Use, 1);
        EXPECT_EQ(2 * b.ShearSpan + b.FlexuralSpan, b.Span);
        EXPECT_EQ(b.HalfSpanFiberNumber * b.HalfSpanFiberLength, b.Span / 2);
        ASSERT_EQ(gSolidCount, static_cast<int>(e.depth / 10));
        for (int i = 0; i < gSolidCount; ++i) {
            const Solid& s = gSolids[static_cast<size_t>(i)];
            EXPECT_EQ(s.Height, 10);
            EXPECT_EQ(s.Depth, 5 + 10 * i);
            EXPECT_EQ(s.Area, s.Width * s.Height);
        }
        EXPECT_EQ(gBarCount, e.bars);
        EXPECT_EQ(gTendonCount, e.tendons);
        // Written as the program writes a project: saving it again gives the same bytes.
        const std::string copy = winDir.file(e.file);
        ASSERT_TRUE(frame->fncWriteInputFile(copy));
        EXPECT_EQ(readAll(copy), readAll((kRepo / "examples" / e.file).string()));
        for (int i = 0; i < gTendonCount; ++i) {
            const Tendon& t = gTendons[static_cast<size_t>(i)];
            EXPECT_LT(t.Depth, e.depth);
            // Named beside the project, so it is found whichever folder the program runs in.
            if (t.Type == "File") {
                EXPECT_TRUE(fncSSCheckFile(t.File, (kRepo / "examples").string()).ok()) << t.File;
            }
        }
    }
}

} // namespace
