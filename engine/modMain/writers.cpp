/*
 * Writes the results of a run to the grids, the distribution charts and the solver text file. The
 * list from fncMainOutputObjects fixes which objects get a column and in what order; the titles,
 * the table row and the file row follow that order, so the columns agree. The list holds indexes,
 * not values: strains are read from the used copies when a row is written, so the list has to be
 * built after those copies and again whenever they change. The table row also compares each
 * watched strain with the one kept in WatchState from the row before, and can pause or end the
 * job. The object tables and charts read the used copies directly.
 */
#include "engine/modMain/writers.h"

#include "engine/front.h"
#include "engine/modMain/message.h"
#include "engine/modMain/model.h"
#include "platform/controls/chart.h"
#include "platform/controls/flexgrid.h"
#include "platform/core/numtext.h"
#include "platform/core/seqfile.h"

#include <charconv>
#include <string_view>

using tavo::CellFormat;

namespace {

constexpr int kSolverFile = 1;

// `kind` must belong to R, because the functions below choose the table from it. Outputs of 1, 0,
// 1 give the indexes 0 and 2 with the numbers 1 and 3.
template <class R>
void collectOutputs(std::vector<OutputObject>& out, int16_t kind) {
    const auto& used = usedTable<R>();
    for (int i = 0; i < usedCount<R>(); ++i)
        if (used[i].Output == 1) out.push_back(OutputObject{kind, i, i + 1});
}

// A kind other than Solid or Bar is treated as a tendon, here and in the two functions that
// follow.
double outputStrain(const OutputObject& o) {
    switch (o.kind) {
    case ObjectType::Solid: return gUsedSolids[o.index].Strain;
    case ObjectType::Bar: return gUsedBars[o.index].Strain;
    default: return gUsedTendons[o.index].Strain;
    }
}

const std::string& outputWatch(const OutputObject& o) {
    switch (o.kind) {
    case ObjectType::Solid: return gUsedSolids[o.index].WatchStrain;
    case ObjectType::Bar: return gUsedBars[o.index].WatchStrain;
    default: return gUsedTendons[o.index].WatchStrain;
    }
}

// Returns a reference so that the caller can store the new strain through it. The index isn't
// checked: each list in WatchState must be as long as its used table.
double& previousStrain(WatchState& w, const OutputObject& o) {
    switch (o.kind) {
    case ObjectType::Solid: return w.prevSolid[o.index];
    case ObjectType::Bar: return w.prevBar[o.index];
    default: return w.prevTendon[o.index];
    }
}

// The order must match the first six titles in fncMainSolverTitles, since the table and the file
// place values by k alone.
double rowValue(const SolverRow& r, int k) {
    switch (k) {
    case 0: return r.load;
    case 1: return r.displacement;
    case 2: return r.moment;
    case 3: return r.curvature;
    case 4: return r.neutralAxisDepth;
    default: return r.compressionForce;
    }
}

// The grid's Tag holds a whole number as text.
void setTagNumber(tavo::FlexGrid& grid, int n) {
    // The longest 32-bit number, -2147483648, takes 11 characters. to_chars writes no terminating
    // zero, so the length comes from the end pointer.
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, n).ptr;
    const std::string_view t(text, static_cast<std::size_t>(end - text));
    if (grid.Tag() != t) grid.setTag(t);
}

template <class R, class Get>
void writeTable(int slot, int firstValueCol, CellFormat format, std::initializer_list<Get> values) {
    const int n = usedCount<R>();
    if (n == 0) return;
    tavo::FlexGrid& grid = front().tableGrid(slot);
    const auto& used = usedTable<R>();
    const int row0 = grid.FixedRows();
    const int col0 = grid.FixedCols() + firstValueCol;
    // Room for four values per object; a longer list of fields would write past the array.
    double row[4];
    const int count = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        int k = 0;
        // The values are member pointers, so one loop serves all three kinds. The row is collected
        // first and handed to the grid in one call.
        for (const Get& get : values) row[k++] = used[i].*get;
        grid.setNumbers(row0 + i, col0, row, count, format);
    }
}

using SolidField = double Solid::*;
using BarField = double Bar::*;
using TendonField = double Tendon::*;

// X and Y of one kind's points: data row i + 1, columns xCol and xCol + 1.
template <class R, class X>
void writeChartKind(tavo::Chart& chart, int xCol, X x) {
    const auto& used = usedTable<R>();
    // The depth is negated so that deeper points lie lower: a Depth of 300 is drawn at Y = -300.
    for (int i = 0; i < usedCount<R>(); ++i) chart.setPoint(i + 1, xCol, x(used[i]), -used[i].Depth);
}

} // namespace

std::vector<OutputObject> fncMainOutputObjects() {
    std::vector<OutputObject> out;
    collectOutputs<Solid>(out, ObjectType::Solid);
    collectOutputs<Bar>(out, ObjectType::Bar);
    collectOutputs<Tendon>(out, ObjectType::Tendon);
    return out;
}

std::vector<std::string> fncMainOutputTitles() {
    std::vector<std::string> titles;
    for (const OutputObject& o : fncMainOutputObjects()) {
        const char* word = o.kind == ObjectType::Solid ? "Solid Strain "
                           : o.kind == ObjectType::Bar ? "Bar Strain "
                                                       : "Tendon Strain ";
        titles.push_back(word + std::to_string(o.number));
    }
    return titles;
}

std::vector<std::string> fncMainSolverTitles() {
    std::vector<std::string> titles = {"Load",      "Displacement",       "Moment",
                                       "Curvature", "Neutral Axis Depth", "Compression Force"};
    for (std::string& t : fncMainOutputTitles()) titles.push_back(std::move(t));
    return titles;
}

// The half-open test reports a steady pass once, even if a step lands on the watch value. For a
// watch of 0.002, the step 0.001 to 0.002 crosses and 0.002 to 0.003 does not. Two equal strains
// never cross.
bool fncMainWatchCrossed(double watch, double previous, double current) {
    return (current < watch && watch <= previous) || (previous < watch && watch <= current);
}

bool fncMainSolverTableRow(const SolverRow& row, const std::vector<OutputObject>& outputs,
                           WatchState& watch) {
    tavo::FlexGrid& grid = front().tableGrid(TableKind::Solver);
    // The last row is the empty one left by the previous call, so the grid must already have such
    // a row at the first call.
    const int r = grid.Rows() - 1;
    const int fixedCols = grid.FixedCols();
    grid.setNumber(r, 0, static_cast<double>(row.step) + 1);
    for (int k = 0; k < 6; ++k) grid.setNumber(r, fixedCols + k, rowValue(row, k));
    // The Tag is the column counter; it is written out when someone can see it (a pause, the
    // row's end), not at every column.
    int counter = fixedCols + 6;
    for (const OutputObject& o : outputs) {
        ++counter;
        // With one fixed column the six values fill columns 1 to 6; the counter is 8 at the first
        // output object and its strain goes to column 7.
        const int c = counter - fixedCols;
        const double strain = outputStrain(o);
        grid.setNumber(r, c, strain);
        const std::string& watchText = outputWatch(o);
        if (watchText.empty()) continue;
        const auto w = tavo::parseNumber(watchText);
        if (!w) continue; // a watch strain that is no number watches nothing
        // A reference into the watch state, so the assignment at the end of the loop body is what
        // the next step compares with. The first row is compared with whatever the caller put
        // there.
        double& previous = previousStrain(watch, o);
        if (fncMainWatchCrossed(*w, previous, strain)) {
            // setCellBackColor takes no position and colours the current cell, so row and column
            // are set before each call.
            grid.setRow(r);
            grid.setCol(fixedCols - 1);
            grid.setCellBackColor(tavo::Color::rgb(255, 255, 255));
            grid.setRow(r);
            grid.setCol(c);
            grid.setCellBackColor(tavo::Color::rgb(192, 192, 192));
            // The sound belongs to the crossing itself and is played even when pausing is switched
            // off.
            front().playSound(watch.pauseWatchSound);
            // A job that has already ended must not be set to paused, or the end request would be
            // overwritten.
            if (watch.pauseWatch && gJobState != JobEnded) {
                setTagNumber(grid, counter);
                front().setPausedLook(true);
                front().setPanelText("Status", "Pause");
                gJobState = JobPaused;
                // Leaving here skips the remaining columns and the new empty row, so the caller
                // must not go on to write another step.
                if (!fncMainJobContinue()) return false;
                front().setPanelText("Status", "Loading");
            }
        }
        // Must follow the test: stored earlier, it would make both strains equal and no crossing
        // would be found.
        previous = strain;
    }
    setTagNumber(grid, counter);
    // The added row becomes the last one, where the next call writes, and is made the current row.
    grid.setRows(grid.Rows() + 1);
    grid.setRow(grid.Rows() - 1);
    return true;
}

std::string fncMainSolverFileLine(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& f : fields) {
        line += f;
        line += '\t';
    }
    return line;
}

void fncMainSolverFileHeader() {
    tavo::seqPrint(kSolverFile, fncMainSolverFileLine(fncMainSolverTitles()));
}

// Builds its line directly from the numbers, but must keep the layout of fncMainSolverFileLine,
// with a TAB after the last value too, so that rows line up with the header.
void fncMainSolverFileRow(const SolverRow& row, const std::vector<OutputObject>& outputs) {
    std::string line;
    // Only a first size to save reallocations; longer values still fit because the string grows.
    line.reserve(24 * (6 + outputs.size()));
    for (int k = 0; k < 6; ++k) {
        tavo::appendGeneral(line, rowValue(row, k));
        line += '\t';
    }
    for (const OutputObject& o : outputs) {
        tavo::appendGeneral(line, outputStrain(o));
        line += '\t';
    }
    tavo::seqPrint(kSolverFile, line);
}

void fncMainTableSolidInitial() {
    writeTable<Solid, SolidField>(TableKind::Solid, 0, CellFormat::E8, {&Solid::InitialStrain});
}
void fncMainTableBarInitial() {
    writeTable<Bar, BarField>(TableKind::Bar, 0, CellFormat::E8, {&Bar::InitialStrain});
}
// For tendons the first column shows the introduction strain, which takes the place of the initial
// strain of solids and bars.
void fncMainTableTendonInitial() {
    writeTable<Tendon, TendonField>(TableKind::Tendon, 0, CellFormat::E8, {&Tendon::IntroductionStrain});
}
// Starts at value column 1, so the initial strains written to column 0 stay in place.
void fncMainTableSolidResults() {
    writeTable<Solid, SolidField>(TableKind::Solid, 1, CellFormat::E4,
                                  {&Solid::Strain, &Solid::Stress, &Solid::Force});
}
void fncMainTableBarResults() {
    writeTable<Bar, BarField>(TableKind::Bar, 1, CellFormat::E4, {&Bar::Strain, &Bar::Stress, &Bar::Force});
}
void fncMainTableTendonResults() {
    writeTable<Tendon, TendonField>(TableKind::Tendon, 1, CellFormat::E4,
                                    {&Tendon::Strain, &Tendon::Stress, &Tendon::Force});
}

// Each kind takes a pair of columns, hence 1, 3 and 5. Bar and tendon stresses change sign and are
// divided by 10 to share the axis with the solids: a bar stress of 300 is drawn at -30.
void fncMainChartStress() {
    tavo::Chart& chart = front().chart(ChartKind::Stress);
    writeChartKind<Solid>(chart, 1, [](const Solid& o) { return o.Stress; });
    writeChartKind<Bar>(chart, 3, [](const Bar& o) { return -o.Stress / 10; });
    writeChartKind<Tendon>(chart, 5, [](const Tendon& o) { return -o.Stress / 10; });
}

// Strains are drawn in percent, those of tendons at a tenth of that: a bar strain of 0.002 appears
// at -0.2, a tendon strain of 0.006 at -0.06.
void fncMainChartStrain() {
    tavo::Chart& chart = front().chart(ChartKind::Strain);
    writeChartKind<Solid>(chart, 1, [](const Solid& o) { return o.Strain * 100; });
    writeChartKind<Bar>(chart, 3, [](const Bar& o) { return -(o.Strain * 100); });
    writeChartKind<Tendon>(chart, 5, [](const Tendon& o) { return -(o.Strain * 100) / 10; });
}
