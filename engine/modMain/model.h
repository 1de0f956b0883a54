#pragma once
// The project held in memory: the model tables, their used copies, the application state and
// the value sets that index the window slots. All of it lives from program start to exit.
#include "engine/modMain/records.h"

#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Value sets.

namespace ObjectType {
constexpr int16_t Beam = 0;
constexpr int16_t Solid = 1;
constexpr int16_t Bar = 2;
constexpr int16_t Tendon = 3;
constexpr int16_t AxialForce = 4;
} // namespace ObjectType

namespace TableKind {
constexpr int16_t Solid = 0;
constexpr int16_t Bar = 1;
constexpr int16_t Tendon = 2;
constexpr int16_t SectionParameter = 3;
constexpr int16_t Solver = 4;
} // namespace TableKind

namespace ChartKind {
constexpr int16_t BeamFigure = 0;
constexpr int16_t SectionFigure = 1;
constexpr int16_t MomentCurvature = 2;
constexpr int16_t LoadDisplacement = 3;
constexpr int16_t Stress = 4;
constexpr int16_t Strain = 5;
constexpr int16_t Moment = 6;
constexpr int16_t Curvature = 7;
constexpr int16_t Displacement = 8;
constexpr int16_t StressStrainCurve = 9;
} // namespace ChartKind

// Window slots gGrids, gTables, gCharts: the windows themselves belong to the main window and
// are reached through front() (tableGrid, chart); the engine keeps only their extents.
constexpr int gGridsSlotCount = 6;   // 0..5, 5 never used
constexpr int gTablesSlotCount = 6;  // 0..5, 5 never used
constexpr int gChartsSlotCount = 11; // 0..10, 10 never used

// Job states.
constexpr int16_t JobIdle = 0;
constexpr int16_t JobRunning = 1;
constexpr int16_t JobPaused = 2;
constexpr int16_t JobEnded = 3;

// ---------------------------------------------------------------------------------------------
// Application state, one record; its members are also reachable by their own names.

struct AppState {
    int16_t gJobState = JobIdle;
    std::string gProjectFile;  // "" for a project never read or saved
    bool gBatch = false;       // several project files read and run one after another
    bool gSaved = true;        // false as soon as the model may differ from the file
    int16_t gFormIndex = -1;   // slot index handed to the window being created or addressed
    std::string gMediaPath;    // media folder ending in the path separator
};

inline AppState gApp;
inline int16_t& gJobState = gApp.gJobState;
inline std::string& gProjectFile = gApp.gProjectFile;
inline bool& gBatch = gApp.gBatch;
inline bool& gSaved = gApp.gSaved;
inline int16_t& gFormIndex = gApp.gFormIndex;
inline std::string& gMediaPath = gApp.gMediaPath;

// The project file's folder, where its relative curve-file names are also looked for; "" while
// the project has no file.
std::string fncMainProjectFolder();

// ---------------------------------------------------------------------------------------------
// Model tables. The objects are elements 0..count-1; the vector always holds at least one more
// element (the spare at index count), which is not an object.

inline std::vector<Beam> gBeams;
inline std::vector<Solid> gSolids;
inline std::vector<Bar> gBars;
inline std::vector<Tendon> gTendons;
inline std::vector<AxialForce> gAxialForces;
inline int16_t gBeamCount = 0;
inline int16_t gSolidCount = 0;
inline int16_t gBarCount = 0;
inline int16_t gTendonCount = 0;
inline int16_t gAxialForceCount = 0;

// Used copies: the records whose Use is exactly 1, in model order; gUsedBeams[0] is the beam
// analysed. The engine reads and writes only these during a job.
inline std::vector<Beam> gUsedBeams;
inline std::vector<Solid> gUsedSolids;
inline std::vector<Bar> gUsedBars;
inline std::vector<Tendon> gUsedTendons;
inline std::vector<AxialForce> gUsedAxialForces;
inline int16_t gUsedBeamCount = 0;
inline int16_t gUsedSolidCount = 0;
inline int16_t gUsedBarCount = 0;
inline int16_t gUsedTendonCount = 0;
inline int16_t gUsedAxialForceCount = 0;

// Typed access to a kind's table and count, for code written once for every kind.
template <class R> std::vector<R>& modelTable();
template <class R> int16_t& modelCount();
template <class R> std::vector<R>& usedTable();
template <class R> int16_t& usedCount();

template <> inline std::vector<Beam>& modelTable<Beam>() { return gBeams; }
template <> inline std::vector<Solid>& modelTable<Solid>() { return gSolids; }
template <> inline std::vector<Bar>& modelTable<Bar>() { return gBars; }
template <> inline std::vector<Tendon>& modelTable<Tendon>() { return gTendons; }
template <> inline std::vector<AxialForce>& modelTable<AxialForce>() { return gAxialForces; }
template <> inline int16_t& modelCount<Beam>() { return gBeamCount; }
template <> inline int16_t& modelCount<Solid>() { return gSolidCount; }
template <> inline int16_t& modelCount<Bar>() { return gBarCount; }
template <> inline int16_t& modelCount<Tendon>() { return gTendonCount; }
template <> inline int16_t& modelCount<AxialForce>() { return gAxialForceCount; }
template <> inline std::vector<Beam>& usedTable<Beam>() { return gUsedBeams; }
template <> inline std::vector<Solid>& usedTable<Solid>() { return gUsedSolids; }
template <> inline std::vector<Bar>& usedTable<Bar>() { return gUsedBars; }
template <> inline std::vector<Tendon>& usedTable<Tendon>() { return gUsedTendons; }
template <> inline std::vector<AxialForce>& usedTable<AxialForce>() { return gUsedAxialForces; }
template <> inline int16_t& usedCount<Beam>() { return gUsedBeamCount; }
template <> inline int16_t& usedCount<Solid>() { return gUsedSolidCount; }
template <> inline int16_t& usedCount<Bar>() { return gUsedBarCount; }
template <> inline int16_t& usedCount<Tendon>() { return gUsedTendonCount; }
template <> inline int16_t& usedCount<AxialForce>() { return gUsedAxialForceCount; }

// Calls f with a value-initialised record of the kind's type (tag dispatch), e.g.
//   visitKind(kind, [](auto tag) { using R = decltype(tag); ... modelTable<R>() ... });
// Another kind raises error 51.
template <class F> decltype(auto) visitKind(int16_t objType, F&& f);

// ---------------------------------------------------------------------------------------------
// Operations.

// Appends n records of kind objType filled with the defaults of the settings file (the kind's
// section, every stored field by its own read) and raises the count by n. Appending a beam
// takes every earlier beam out of use first. Raises error 51 for a kind outside 0..4, for an
// append that would take the count past 32767, and for a 16-bit key outside -32768..32767
// (the message names the section and key); the tables are then unchanged.
void fncMainAddObjects(int16_t objType, int16_t n);

// GetPrivateProfileIntA narrowed to 16 bits without wrapping: a value outside -32768..32767
// raises error 51 with a message naming the key, the section and the file.
int16_t fncMainGetProfileInt16(const std::string& section, const std::string& key,
                               int16_t defaultValue, const std::string& fileName);

// Reads every stored field of `record` from `section` of `fileName` with the stored-field
// defaults (the settings readers for each type); shared by the append and the project reader.
template <class R> void fncMainReadRecord(R& record, const std::string& section,
                                          const std::string& fileName);

// The settings file: the application title & ".ini", without a folder.
std::string fncMainSettingsFile();

// ---------------------------------------------------------------------------------------------

#include "platform/core/error51.h"

template <class F> decltype(auto) visitKind(int16_t objType, F&& f) {
    switch (objType) {
    case ObjectType::Beam: return f(Beam{});
    case ObjectType::Solid: return f(Solid{});
    case ObjectType::Bar: return f(Bar{});
    case ObjectType::Tendon: return f(Tendon{});
    case ObjectType::AxialForce: return f(AxialForce{});
    }
    tavo::raiseError51("object kind " + std::to_string(objType));
}
