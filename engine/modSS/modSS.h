#pragma once
// Material laws: a strain and one record in, the stress in N/mm² out. Bars and tendons are
// positive in tension, solids in compression. The record's Type selects the law; a Type that
// names no law raises error 51. The dispatchers allocate nothing.
#include "engine/modMain/records.h"

#include <cstdint>
#include <string>
#include <vector>

// Dispatchers.
double fncSSBar(const double& strain, const Bar& bar);
double fncSSTendon(const double& strain, const Tendon& tendon);
double fncSSSolid(const double& strain, const Solid& solid);

// Bar laws.
double fncSSBarFRP(const double& strain, const Bar& bar);
double fncSSBarJSCE(const double& strain, const Bar& bar);
double fncSSBarSteel(const double& strain, const Bar& bar);

// Tendon laws.
double fncSSTendonFRP(const double& strain, const Tendon& tendon);
double fncSSTendonJSCE(const double& strain, const Tendon& tendon);
double fncSSTendonSteel(const double& strain, const Tendon& tendon);

// Solid laws ("Muguruma (Plane)" and "Restoration (Confined)" work in kgf/cm² inside).
double fncSSSolidJSCE(const double& strain, const Solid& solid);
double fncSSSolidEFunction(const double& strain, const Solid& solid);
double fncSSSolidMuguruma(const double& strain, const Solid& solid);
// About how many trapezoids the area sum of "Muguruma (Plane)" takes for a strength (ε0 / h);
// NaN or infinity for a strength that is no number. Above the limit the law is not evaluated
// (its stresses are NaN) and the job's check refuses the solid.
double fncSSMugurumaTrapezoids(double ultimateStress);
constexpr double kSSMugurumaMaxTrapezoids = 1e6;
// Asks the confinement questions once per program run (through the host). Cancel ends a
// running or paused job (gJobState becomes JobEnded; outside a job the state is left alone),
// the result is 0 and nothing is kept, so the next run asks again.
double fncSSSolidRestoration(const double& strain, const Solid& solid);

// Answers of "Restoration (Confined)", kept until the program ends; 0 = not yet asked.
struct SSConfinementState {
    double StrengthFactor = 0; // 0.2 rectangular, 1 circular
    double StrainFactor = 0;   // 0.4 rectangular, 1 circular
    double TieYieldStress = 0; // kgf/cm²
};
extern SSConfinementState SSConfinement;
// Set when the questions were cancelled; while it is set and gJobState is still the state the
// cancel left (JobEnded in a job), the law returns 0 without asking again, so one cancel is one
// answer for the rest of that job or plot. A call made in any other job state clears it. A
// caller that plots the law outside a job after a cancel clears it itself before its next plot.
extern bool gSSConfinementCancelled;

// ---------------------------------------------------------------------------------------------
// User stress-strain files: number pairs, stress first, then strain.

struct SSFileCache {
    std::string FileName;        // path asked about last; "" at program start
    std::vector<double> Strain;  // points in file order
    std::vector<double> Stress;
    int16_t Count = 0;
    int16_t Index = 0;           // where the next search starts
    // What was on disk when the points were read: after fncSSFileRefresh a change makes the
    // next call read again; during a run the points stay as read.
    std::string OpenedPath;
    bool Existed = false;
    long long Size = 0;
    long long ModifiedNs = 0;
    bool Recheck = false; // compare with the disk at the next call
};

extern SSFileCache gSSBarFile;
extern SSFileCache gSSTendonFile;
extern SSFileCache gSSSolidFile;

// The start of a job or a chart: each reader compares its file with the disk at its next call
// and reads it again when it changed. Nothing else makes a reader look at the disk again.
void fncSSFileRefresh();

// Where a file name leads: the name as stored (also with "/" for "\\"); a relative name not
// found from the current folder is looked for in the program's folder, then in projectFolder
// ("" for none). The name as stored when none has it.
std::string fncSSResolveFile(const std::string& fileName, const std::string& projectFolder);

// Whether a file law can use a file, without a message and without touching any reader's
// points: NotFound when nothing (or a folder) is at the resolved path or no name is given,
// Unreadable when it reads with an error (a NUL byte included), holds fewer than two pairs, or
// has a strain below the one before it (the search would miss segments). `reason` is "" for
// None, else a text such as "File not found" or "1 pair of stress and strain; at least 2 are
// needed"; `path` is the resolved path (fncSSResolveFile).
enum class SSFileProblem { None, NotFound, Unreadable };
struct SSFileCheck {
    SSFileProblem problem = SSFileProblem::None;
    std::string reason;
    std::string path;
    int pairs = 0;
    bool ok() const { return problem == SSFileProblem::None; }
};
SSFileCheck fncSSCheckFile(const std::string& fileName, const std::string& projectFolder);

// Linear interpolation in the file's points; 0 outside them and for fewer than two points.
// A file that cannot be read shows one message naming it (caption: title & " fncSSBarFile" ...;
// in batch mode a line of the log) and gives what the points read before the error give.
double fncSSBarFile(const double& strain, const std::string& fileName);
double fncSSTendonFile(const double& strain, const std::string& fileName);
double fncSSSolidFile(const double& strain, const std::string& fileName);
