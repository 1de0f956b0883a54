#pragma once
// The beam and section figures, the material curve and the solver re-plot as chart data: worked
// out from the model, a grid row's cell texts or the solver table, checked whole, and only then
// written, so a refusal writes nothing. No windows here; the Object commands show the results.
#include "platform/controls/chart.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavo {
class FlexGrid;
}

// ---- Figures (from the used copies; the caller has rebuilt them)

// Writes the beam figure into a freshly loaded beam figure chart (5 rows, 8 columns). "" when
// drawn, else why the chart stays empty. Top and Bottom of gUsedBeams[0] must be computed.
std::string fncFigureBeam(tavo::Chart& chart);
// Writes the section figure into a freshly loaded section figure chart, markers `markerSize`
// twips across. "" when drawn or when nothing is used, else why the chart stays empty.
std::string fncFigureSection(tavo::Chart& chart, int16_t markerSize);

// ---- Material curve

// The stress-strain curve of one grid row. `kind` is the grid's object kind (1 solid, 2 bar,
// 3 tendon; another raises error 51), `cells` the row's texts by column offset, `row` its
// 1-based row for messages.
struct MaterialCurve {
    std::string refusal; // not empty: show it and change no window
    bool cancelled = false; // a law's question was cancelled: change no window, say nothing
    std::string captionPart; // appended to the window's caption
    int rowCount = 0;
    std::vector<std::pair<double, double>> points; // strain x 100, stress
    std::optional<std::pair<double, double>> watch;
};
MaterialCurve fncCurveOfRow(int16_t kind, const std::vector<std::string>& cells, int row);
// Writes the curve into a freshly loaded stress-strain chart.
void fncCurveWrite(tavo::Chart& chart, const MaterialCurve& curve);

// ---- Solver re-plot

// Charts 2 and 3 from the solver table: its result rows as (X, Y) points of each chart.
struct SolverReplot {
    std::string refusal;
    int rowCount = 0; // result rows + 1, as the run leaves the charts
    std::vector<std::pair<double, double>> momentCurvature;
    std::vector<std::pair<double, double>> loadDisplacement;
};
SolverReplot fncReplotOfTable(const tavo::FlexGrid& table);
// Replaces the data of a result chart (kind 2 or 3) with the points, keeping its look.
void fncReplotWrite(tavo::Chart& chart, int rowCount, const std::vector<std::pair<double, double>>& points);
