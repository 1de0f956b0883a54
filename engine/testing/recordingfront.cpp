/*
 * Stands in for the result windows of a job: while a RecordingFront exists it is the installed
 * front, and what the engine shows through it is kept in memory to be read back. Tables and charts
 * are built at the first request for their slot, and the slot number also picks the headers, axes
 * and caption they get from the two set-up functions. Event waits, event processing and flushes
 * run the callbacks onEvents and onFlush, so a caller can step in at those points. Destruction
 * puts the earlier front back.
 */
#include "engine/testing/recordingfront.h"

#include "engine/modMain/model.h"
#include "engine/modMain/writers.h"
#include "platform/core/error51.h"
#include "platform/core/numtext.h"

#include <algorithm>
#include <stdexcept>

namespace {

Front* installedFront() { return &front(); }

// One body serves solids, bars and tendons: R picks the used-record table, and the member pointer
// says which field fills the last column. Record i goes to row i + 1 under the header, so with no
// records only the header row remains. Columns 1 to 4 get a header but no values here.
template <class R>
void setUpObjectTable(tavo::FlexGrid& grid, double R::*ultimate) {
    const auto& used = usedTable<R>();
    const int n = usedCount<R>();
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setRows(1 + n);
    grid.setCols(8);
    const char* headers[] = {"No", "Strain w/o Load", "Strain", "Stress", "Force", "Area", "Depth", "Ultimate Strain"};
    for (int c = 0; c < 8; ++c) grid.setTextMatrix(0, c, headers[c]);
    for (int i = 0; i < n; ++i) {
        grid.setTextMatrix(1 + i, 0, std::to_string(i + 1));
        grid.setNumber(1 + i, 5, used[i].Area, tavo::CellFormat::E4);
        grid.setNumber(1 + i, 6, used[i].Depth, tavo::CellFormat::E4);
        grid.setNumber(1 + i, 7, used[i].*ultimate, tavo::CellFormat::E4);
    }
}

} // namespace

// The returned text becomes the window's caption, which findTableByCaption compares exactly, so
// changing a title here breaks lookups by the old one.
std::string setUpResultTable(int kind, tavo::FlexGrid& grid) {
    switch (kind) {
    case TableKind::Solid:
        setUpObjectTable<Solid>(grid, &Solid::UltimateStrain);
        return "Table - Solid (Compression +)";
    case TableKind::Bar:
        setUpObjectTable<Bar>(grid, &Bar::UltimateStrain);
        return "Table - Bar (Tension +)";
    case TableKind::Tendon:
        setUpObjectTable<Tendon>(grid, &Tendon::UltimateStrain);
        return "Table - Tendon (Tension +)";
    case TableKind::SectionParameter: {
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setRows(grid.FixedRows() + 5);
        grid.setCols(grid.FixedCols() + 10);
        grid.setTextMatrix(0, 0, "Section");
        const char* headers[] = {"A", "y'", "y", "I", "Z'", "Z", "E", "EI", "EA", "Note"};
        for (int c = 0; c < 10; ++c) grid.setTextMatrix(0, grid.FixedCols() + c, headers[c]);
        return "Table - Section Parameter";
    }
    case TableKind::Solver: {
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setRows(grid.FixedRows() + 1);
        grid.setCols(grid.FixedCols() + 6);
        grid.setTextMatrix(0, 0, "Output");
        const char* headers[] = {"Load", "Displacement", "Moment", "Curvature", "Neutral Axis Depth", "Compression Force"};
        for (int c = 0; c < 6; ++c) grid.setTextMatrix(0, grid.FixedCols() + c, headers[c]);
        // Each title adds one column and writes to the last one. With 1 fixed column and 6 headers
        // there are 7 columns; the first title makes it 8 and goes to index 8 - 1 = 7. The
        // subtraction hits the last column only because FixedCols is 1.
        for (const std::string& title : fncMainOutputTitles()) {
            grid.setCols(grid.Cols() + 1);
            grid.setTextMatrix(0, grid.Cols() - grid.FixedCols(), title);
        }
        return "Table - Solver";
    }
    }
    tavo::raiseError51("table kind " + std::to_string(kind));
}

// Unlike the tables, an unknown kind raises no error: the chart stays at zero rows and columns and
// gets the plain caption "Chart".
std::string setUpResultChart(int kind, tavo::Chart& chart) {
    chart.setColumnCount(0);
    chart.setColumnLabelCount(0);
    chart.setRowCount(0);
    chart.setRowLabelCount(0);
    chart.setRandomFill(false);
    chart.setChartType(tavo::chartType::XY2d);
    auto layout = [&](int rows, int cols, const char* x, const char* y) {
        chart.setRowCount(rows);
        chart.setColumnCount(cols);
        chart.setAxisTitle(tavo::chartAxis::X, x);
        chart.setAxisTitle(tavo::chartAxis::Y, y);
    };
    // The first beam is read only when one is in use; without beams the span charts get 0 rows.
    const int spanRows = gUsedBeamCount > 0 ? gUsedBeams[0].HalfSpanFiberNumber : 0;
    // Solids, bars and tendons share the rows, so the longest list sets the count: 40 solids, 6
    // bars and 2 tendons give 40 rows.
    const int objectRows = std::max({int(gUsedSolidCount), int(gUsedBarCount), int(gUsedTendonCount)});
    switch (kind) {
    case ChartKind::MomentCurvature:
        layout(1, 2, "Curvature (Micro/Length)", "Moment x1000");
        return "Chart - Moment-Curvature";
    case ChartKind::LoadDisplacement:
        layout(1, 2, "Displacement", "Load x1000");
        return "Chart - Load-Displacement";
    case ChartKind::Stress:
        layout(objectRows, 6, "Compression Stress (Bar/Tendon x10)", "Depth");
        return "Chart - Stress";
    case ChartKind::Strain:
        layout(objectRows, 6, "Compression Strain (Tendon x10) (%)", "Depth");
        return "Chart - Strain";
    case ChartKind::Moment:
        layout(spanRows, 2, "Half Span", "Moment x1000");
        return "Chart - Moment";
    case ChartKind::Curvature:
        layout(spanRows, 2, "Half Span", "Curvature (Micro/Length)");
        return "Chart - Curvature";
    case ChartKind::Displacement:
        layout(spanRows, 2, "Half Span", "Displacement");
        return "Chart - Displacement";
    default:
        return "Chart";
    }
}

// The earlier front is saved in the initializer, before setFront replaces it. Nested fronts must
// therefore end in reverse order of creation, or a destroyed one would be installed again.
RecordingFront::RecordingFront() : previous_(installedFront()) { setFront(this); }

RecordingFront::~RecordingFront() { setFront(previous_); }

// The latest text is kept whatever recordHistory says; the flag governs only the log that
// panelHistory filters.
void RecordingFront::setPanelText(const std::string& key, const std::string& text) {
    panels_[key] = text;
    if (recordHistory) panelWrites.push_back({key, text});
}

std::string RecordingFront::panelText(const std::string& key) const {
    const auto it = panels_.find(key);
    return it == panels_.end() ? std::string() : it->second;
}

std::vector<std::string> RecordingFront::panelHistory(const std::string& key) const {
    std::vector<std::string> out;
    for (const PanelWrite& w : panelWrites)
        if (w.key == key) out.push_back(w.text);
    return out;
}

void RecordingFront::setPausedLook(bool paused) {
    paused_ = paused;
    if (recordHistory) pausedLookHistory.push_back(paused);
}

void RecordingFront::setStepBoxText(const std::string& text) {
    stepBox_ = text;
    if (recordHistory) stepBoxWrites.push_back(text);
}

// Counted before the callback runs, so onEvents already sees the number of the current call.
void RecordingFront::processEvents() {
    ++processEventsCount;
    if (onEvents) onEvents();
}

// Without a callback nothing could end the pause, so this throws instead of letting the job wait
// forever.
void RecordingFront::waitForEvents() {
    ++waitForEventsCount;
    if (!onEvents) throw std::logic_error("a paused job waits for events and nothing will resume it");
    onEvents();
}

void RecordingFront::playSound(const std::string& wavePath) {
    if (recordHistory) sounds.push_back(wavePath);
}

bool RecordingFront::flushOutput() {
    // Stores how many messages had been shown at this flush: a 3 means the first three came before
    // it and later ones after.
    flushesAfterMessages.push_back(messages.size());
    return onFlush ? onFlush() : true;
}

void RecordingFront::showMessage(const std::string& text) { messages.push_back(text); }

// The slot is checked by at() before anything changes; a negative one turns into a huge index and
// throws std::out_of_range too. gFormIndex is set only when a window is created, so asking again
// for an existing grid leaves it alone.
tavo::FlexGrid& RecordingFront::tableGrid(int slot) {
    TableWindow& w = tables_.at(static_cast<std::size_t>(slot));
    if (!w.grid) {
        gFormIndex = static_cast<int16_t>(slot);
        w.grid = std::make_unique<tavo::FlexGrid>();
        tablesCreated.push_back(slot);
        formIndexAtCreation.push_back(gFormIndex);
        if (setUpWindows) w.caption = setUpResultTable(gFormIndex, *w.grid);
    }
    return *w.grid;
}

tavo::Chart& RecordingFront::chart(int slot) {
    ChartWindow& w = charts_.at(static_cast<std::size_t>(slot));
    if (!w.chart) {
        gFormIndex = static_cast<int16_t>(slot);
        w.chart = std::make_unique<tavo::Chart>();
        chartsCreated.push_back(slot);
        formIndexAtCreation.push_back(gFormIndex);
        if (setUpWindows) w.caption = setUpResultChart(gFormIndex, *w.chart);
    }
    return *w.chart;
}

// Never creates the grid, and a slot out of range gives false where tableGrid throws.
bool RecordingFront::isTableLoaded(int slot) const {
    return slot >= 0 && slot < int(tables_.size()) && tables_[static_cast<std::size_t>(slot)].grid;
}

bool RecordingFront::isChartLoaded(int slot) const {
    return slot >= 0 && slot < int(charts_.size()) && charts_[static_cast<std::size_t>(slot)].chart;
}

// The first match in slot order wins, and null means none. Captions are filled in at creation only
// while setUpWindows is on. The grid still belongs to its slot.
tavo::FlexGrid* RecordingFront::findTableByCaption(const std::string& caption) {
    for (TableWindow& w : tables_)
        if (w.grid && w.caption == caption) return w.grid.get();
    return nullptr;
}

std::string RecordingFront::tableCaption(int slot) const { return tables_.at(static_cast<std::size_t>(slot)).caption; }

std::string RecordingFront::chartCaption(int slot) const { return charts_.at(static_cast<std::size_t>(slot)).caption; }
