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
// Asks the confinement questions once per program run (through the host). Cancel ends the job:
// gJobState becomes JobEnded, the result is 0 and nothing is kept, so the next run asks again.
double fncSSSolidRestoration(const double& strain, const Solid& solid);

// Answers of "Restoration (Confined)", kept until the program ends; 0 = not yet asked.
struct SSConfinementState {
    double StrengthFactor = 0; // 0.2 rectangular, 1 circular
    double StrainFactor = 0;   // 0.4 rectangular, 1 circular
    double TieYieldStress = 0; // kgf/cm²
};
extern SSConfinementState SSConfinement;
// Set when the questions were cancelled; while it is set and gJobState is JobEnded the law
// returns 0 without asking again, so one cancel is one answer for the rest of that job. A call
// made in any other job state clears it. A caller that plots the law outside a job after a
// cancel clears it itself before its next plot.
extern bool gSSConfinementCancelled;

// ---------------------------------------------------------------------------------------------
// User stress-strain files: number pairs, stress first, then strain.

struct SSFileCache {
    std::string FileName;        // path asked about last; "" at program start
    std::vector<double> Strain;  // points in file order
    std::vector<double> Stress;
    int16_t Count = 0;
    int16_t Index = 0;           // where the next search starts
    // What was on disk when the points were read: a change makes the next call read again.
    // The disk is looked at again at most every kRecheckNs, so a run's many calls stay cheap.
    std::string OpenedPath;
    bool Existed = false;
    long long Size = 0;
    long long ModifiedNs = 0;
    long long CheckedNs = 0; // steady clock of the last look
    static constexpr long long kRecheckNs = 20'000'000;
};

extern SSFileCache gSSBarFile;
extern SSFileCache gSSTendonFile;
extern SSFileCache gSSSolidFile;

// Linear interpolation in the file's points; 0 outside them and for fewer than two points.
// A file that cannot be read shows one message (caption: title & " fncSSBarFile" ...) and
// gives what the points read before the error give.
double fncSSBarFile(const double& strain, const std::string& fileName);
double fncSSTendonFile(const double& strain, const std::string& fileName);
double fncSSSolidFile(const double& strain, const std::string& fileName);
// Why the laws cannot use the stress-strain file (the reader's error, or fewer than two
// pairs), "" when they can. The path is found as the laws find it.
std::string fncSSFileFault(const std::string& fileName);

// Whether a file law can use a file, without a message and without touching any reader's
// points: NotFound when nothing (or a folder) is at the path as the laws resolve it, or no name
// is given; Unreadable when it reads with an error or holds fewer than two pairs. `reason` is ""
// for None, else the reader's error or what is missing; `path` is the resolved path.
// `projectFolder`: the project file's folder ("" for none), for names found beside the project.
enum class SSFileProblem { None, NotFound, Unreadable };
struct SSFileCheck {
    SSFileProblem problem = SSFileProblem::None;
    std::string reason;
    std::string path;
    int pairs = 0;
    bool ok() const { return problem == SSFileProblem::None; }
};
SSFileCheck fncSSCheckFile(const std::string& fileName, const std::string& projectFolder);
