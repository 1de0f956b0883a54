#pragma once
// A loaded frame with a model set up in memory, for the figure, curve, re-plot, section
// parameter and set-default commands.
#include "engine/modMain/model.h"
#include "platform/controls/chart.h"
#include "tests/ui/main_fixture.h"
#include "services/modFlexGrid/modFlexGrid.h"
#include "ui/grid/frmGrid.h"
#include "ui/main/grid_row.h"
#include "ui/main/result_slots.h"
#include "ui/results/frmChart.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class FigureTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        load();
        clearModel();
    }
    void TearDown() override
    {
        host.allowUnexpectedMessages();
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
            if (auto* g = qobject_cast<frmGrid*>(w))
                g->discardRows();
        frame->mdiArea()->closeAllSubWindows();
        frame.reset();
        clearModel();
        gJobState = JobIdle;
        gFormIndex = -1;
    }

    static void clearModel()
    {
        model<Beam>({});
        model<Solid>({});
        model<Bar>({});
        model<Tendon>({});
        model<AxialForce>({});
    }

    template <class R> static void model(std::vector<R> records)
    {
        modelCount<R>() = static_cast<int16_t>(records.size());
        records.push_back(R{});
        modelTable<R>() = std::move(records);
    }

    template <class R> static R used(R r)
    {
        r.Use = 1;
        return r;
    }

    // A used record of the defaults with some fields changed.
    template <class R, class F> static R object(F change)
    {
        R r = defaultRecord<R>();
        r.Use = 1;
        change(r);
        return r;
    }

    // The row of the object editor that shows `r`: cells by column offset.
    template <class R> static std::vector<std::string> cellsOf(const R& r)
    {
        const auto fields = fieldsOf<R>();
        std::vector<std::string> cells(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string t = fields[i].text(r);
            if (std::string_view(fields[i].name) == "Use" || std::string_view(fields[i].name) == "Output")
                t = t == "1" ? "+" : "";
            cells[static_cast<size_t>(columnOfField(RecordKind<R>::value, fields[i].name))] = t;
        }
        return cells;
    }

    // The object grid of a kind, active, its current row the n-th object (from 0), or the first
    // row without an object when n is -1.
    frmGrid& gridAt(int kind, int n)
    {
        showObjectGrid(frame.get(), kind);
        frmGrid* w = activeObjectGrid(frame.get());
        EXPECT_TRUE(w);
        tavo::FlexGrid& g = w->MSFlexGrid1();
        for (int r = g.FixedRows(), seen = 0; r < g.Rows(); ++r) {
            const bool empty = tavo::fncFlexGridIsRowEmpty(g, static_cast<int16_t>(r));
            if ((n < 0 && empty) || (!empty && seen++ == n)) {
                g.setRow(r);
                break;
            }
        }
        return *w;
    }

    frmChart* activeChart() const { return qobject_cast<frmChart*>(frame->mdiArea()->activeSubWindow()); }

    // The section figure drawn with the section figure window active, as the add commands do.
    frmChart& sectionFigure()
    {
        gFormIndex = ChartKind::SectionFigure;
        showResultChart(frame.get(), ChartKind::SectionFigure);
        frame->mnuObjectFigure_Click();
        frmChart* w = activeChart();
        EXPECT_TRUE(w);
        EXPECT_EQ(w->Tag(), "1");
        return *w;
    }

    static std::optional<std::pair<double, double>> pointAt(const tavo::Chart& c, int row, int xColumn)
    {
        const auto x = c.value(row, xColumn), y = c.value(row, xColumn + 1);
        if (!x || !y)
            return std::nullopt;
        return std::pair(*x, *y);
    }

    static int pointCount(const tavo::Chart& c, int xColumn)
    {
        int n = 0;
        for (int r = 1; r <= c.RowCount(); ++r)
            n += pointAt(c, r, xColumn).has_value();
        return n;
    }
};
