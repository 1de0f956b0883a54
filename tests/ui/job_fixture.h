#pragma once
// A loaded frame that runs the real job procedure, over a fresh Windows directory and a
// scripted host, with helpers for the options and small projects.
#include "engine/modMain/model.h"
#include "platform/controls/flexgrid.h"
#include "platform/core/numtext.h"
#include "services/modUtil/modUtil.h"
#include "tests/ui/main_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class JobTest : public tavo::test::WinDirTest {
protected:
    void SetUp() override
    {
        setArgs({});
        // Quiet, short runs unless a test says otherwise.
        option("MessagesBeepConvergence", "0");
        option("MessagesPauseWatch", "0");
    }

    void TearDown() override
    {
        host.onProcessEvents(nullptr); // it may hold a finished test's locals
        if (frame)
            frame->mnuWindowAll_Click(2);
    }

    mdiMain& load(std::vector<std::string> args = {})
    {
        setArgs(std::move(args));
        frame = std::make_unique<mdiMain>();
        frame->setEventInterval(0); // every poll of the run reaches the host's hook
        frame->MDIForm_Load();
        return *frame;
    }

    static void option(const char* key, const std::string& value)
    {
        tavo::fncUtilWriteProfileString("Option", key, value, fncMainSettingsFile());
    }

    std::string project(const std::string& name, const std::string& text)
    {
        winDir.write(name, text);
        return winDir.file(name);
    }

    // Captions of the loaded child windows in the order they were created.
    std::vector<std::string> childCaptions() const
    {
        std::vector<std::string> out;
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
            if (!w->isHidden())
                out.push_back(w->windowTitle().toStdString());
        return out;
    }

    std::string activeCaption() const
    {
        QMdiSubWindow* w = frame->mdiArea()->activeSubWindow();
        return w ? w->windowTitle().toStdString() : std::string();
    }

    // The solver table's cell as a number (the table is loaded).
    double solverCell(int row, int col) { return tavo::val(frame->tableGrid(4).TextMatrix(row, col)); }
    int solverRows() { return frame->tableGrid(4).Rows(); }

    tavo::test::ScriptedHost host;
    std::unique_ptr<mdiMain> frame;
};

using Keys = std::vector<std::pair<std::string, std::string>>;

// Two elastic strips 300 x 10 at depths 5 and 15 (E = 20000) under a beam of 6 m with shear
// spans of 2 m: at a curvature phi the neutral axis stays at 10, M = 2 E A phi 5^2 and
// C = E A phi 5. A key of `solid0` or `solid1` replaces the strip's own; `more` is appended.
inline std::string elasticProject(const Keys& solid0 = {}, const Keys& solid1 = {},
                                  const std::string& more = "")
{
    std::string s = "[Beams]\r\nAll=1\r\n[Beam0]\r\nUse=1\r\nSpan=6000\r\nFlexuralSpan=2000\r\n"
                    "ShearSpan=2000\r\nHalfSpanFiberNumber=6\r\nHalfSpanFiberLength=500\r\n"
                    "[Solids]\r\nAll=2\r\n";
    for (int i = 0; i < 2; ++i) {
        Keys keys = {{"Use", "1"},      {"Output", "1"}, {"Type", "Elastic"},
                     {"Number", "1"},   {"Width", "300"}, {"Height", "10"},
                     {"Area", "3000"},  {"Depth", std::to_string(5 + 10 * i)},
                     {"ElasticModulus", "20000"}};
        for (const auto& [k, v] : i == 0 ? solid0 : solid1) {
            bool found = false;
            for (auto& kv : keys)
                if (kv.first == k) {
                    kv.second = v;
                    found = true;
                }
            if (!found)
                keys.emplace_back(k, v);
        }
        s += "[Solid" + std::to_string(i) + "]\r\n";
        for (const auto& [k, v] : keys)
            s += k + "=" + v + "\r\n";
    }
    return s + more;
}

// `text` with its first `from` replaced by `to`.
inline std::string replacedIn(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}
