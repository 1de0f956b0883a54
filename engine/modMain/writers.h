#pragma once
// Result writers of the analysis run: the solver table row with its watch test, the solver text
// file, the object result tables and the stress and strain distribution charts.
#include <cstdint>
#include <string>
#include <vector>

// Output objects: the used solids, bars and tendons whose Output is 1, in that order. `number`
// is the 1-based position among all used objects of the kind (gaps where Output is 0).
struct OutputObject {
    int16_t kind = 0; // ObjectType::Solid, Bar or Tendon
    int index = 0;    // into the used copy
    int number = 0;
};
std::vector<OutputObject> fncMainOutputObjects();
// "Solid Strain " & k, "Bar Strain " & k, "Tendon Strain " & k, in output order.
std::vector<std::string> fncMainOutputTitles();
// "Load", "Displacement", "Moment", "Curvature", "Neutral Axis Depth", "Compression Force",
// then the output titles: the header of the solver table and of the solver text file.
std::vector<std::string> fncMainSolverTitles();

// The values of one converged loading step.
struct SolverRow {
    int32_t step = 0; // the step counter, 0 for zero applied curvature
    double load = 0;
    double displacement = 0;
    double moment = 0;
    double curvature = 0;
    double neutralAxisDepth = 0;
    double compressionForce = 0;
};

// The watch test's state during one run: the previous strain of every used object (one list
// per kind, indexed like the used copies) and the two watch options.
struct WatchState {
    std::vector<double> prevSolid;
    std::vector<double> prevBar;
    std::vector<double> prevTendon;
    bool pauseWatch = true;
    std::string pauseWatchSound;
};

// A watch crossing: w above the lower and at most at the higher of the two strains.
bool fncMainWatchCrossed(double watch, double previous, double current);

// Writes the last row of the solver table (gTables slot 4), tests the watch strains of the
// output objects on the way, and adds the next empty row. False when the user ended the job
// during a watch pause (the rest of the row stays empty).
bool fncMainSolverTableRow(const SolverRow& row, const std::vector<OutputObject>& outputs,
                           WatchState& watch);
// The header line and the step lines of the solver text file (file number 1): every field
// followed by a TAB, CR LF at the end. The file is opened and closed by the job procedure.
void fncMainSolverFileHeader();
void fncMainSolverFileRow(const SolverRow& row, const std::vector<OutputObject>& outputs);
// The text of one file line without its CR LF.
std::string fncMainSolverFileLine(const std::vector<std::string>& fields);

// Object result tables (gTables slots 0, 1, 2): initial strains with eight decimals, strain,
// stress and force with four. A kind without used objects touches no window.
void fncMainTableSolidInitial();
void fncMainTableBarInitial();
void fncMainTableTendonInitial();
void fncMainTableSolidResults();
void fncMainTableBarResults();
void fncMainTableTendonResults();
// Distribution charts (gCharts slots 4 and 5), compression positive, depth downwards.
void fncMainChartStress();
void fncMainChartStrain();
