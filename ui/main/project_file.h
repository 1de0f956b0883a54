#pragma once
// Moving a project between its file and the model tables. A read builds a complete set of
// tables first, so a file that cannot be read leaves the model as it was; a write goes to the
// file in one replace and keeps the sections it does not write (the wizard's, stale objects).
#include "engine/modMain/model.h"

#include <string>
#include <vector>

template <class R>
struct ProjectKindTable {
    std::vector<R> records; // count + 2 elements, the objects first
    int16_t count = 0;
};

struct ProjectTables {
    ProjectKindTable<Beam> beams;
    ProjectKindTable<Solid> solids;
    ProjectKindTable<Bar> bars;
    ProjectKindTable<Tendon> tendons;
    ProjectKindTable<AxialForce> axialForces;

    template <class R> ProjectKindTable<R>& of();
};

template <> inline ProjectKindTable<Beam>& ProjectTables::of<Beam>() { return beams; }
template <> inline ProjectKindTable<Solid>& ProjectTables::of<Solid>() { return solids; }
template <> inline ProjectKindTable<Bar>& ProjectTables::of<Bar>() { return bars; }
template <> inline ProjectKindTable<Tendon>& ProjectTables::of<Tendon>() { return tendons; }
template <> inline ProjectKindTable<AxialForce>& ProjectTables::of<AxialForce>() { return axialForces; }

// Reads every kind's count and records from the project file at `path` (a path with a folder).
// A missing key takes the field's default. False when a value cannot be taken: `failure` then
// names the section and the key and says why; `tables` is then incomplete and must not be used.
bool readProjectTables(const std::string& path, ProjectTables& tables, std::string& failure);

// Makes `tables` the model (gBeams ... gAxialForces and their counts).
void installProjectTables(ProjectTables&& tables);

// Writes the model to `path`: count sections, then every stored field of every object, in
// field order; other sections of an existing file stay. Line breaks in texts become one blank.
// False when the file cannot be written, with the system's reason; the file is then unchanged.
bool writeProjectTables(const std::string& path, std::string& reason);
