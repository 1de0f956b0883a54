#pragma once
// The analysis run of one job: pre-loading stages (prestress, axial forces) and the loading by
// curvature steps, with the deflection of the half span.
#include "engine/modMain/records.h"
#include "engine/modSS/modSS.h"

#include <cstdint>
#include <string>
#include <vector>

// Section "Option" of the settings file, read once when a run starts.
struct SolverOptions {
    double CurvatureSmallRangeTo = 2e-5;
    double CurvatureSmallRangeStep = 1e-7;
    double CurvatureLargeRangeTo = 0.5;
    double CurvatureLargeRangeStep = 1e-6;
    int16_t ConvergenceMaxIteration = 1000;
    int16_t ConvergenceDiffWidth = 6;
    int16_t ConvergencePrecision = 3;
    bool ChartMomentCurvature = true;
    bool ChartLoadDisplacement = true;
    bool ChartStress = true;
    bool ChartStrain = true;
    bool ChartMoment = true;
    bool ChartCurvature = true;
    bool ChartDisplacement = true;
    bool FileSolver = false;
    bool TableSolver = true;
    bool TableSolid = true;
    bool TableBar = true;
    bool TableTendon = true;
    bool MessagesBeepConvergence = true;
    bool MessagesPausePreLoading = false;
    bool MessagesPauseWatch = true;
    std::string MessagesBeepConvergenceSound;
    std::string MessagesPausePreLoadingSound;
    std::string MessagesPauseWatchSound;

    double tolP() const; // 10^-ConvergencePrecision
    double tolD() const; // 10^-ConvergenceDiffWidth
};
SolverOptions fncMainReadSolverOptions();

// The material laws a run calls, taken when it starts. Measurements swap in wrappers that
// count or time them; the defaults are the laws themselves.
struct SolverLaws {
    double (*solid)(const double&, const Solid&) = &fncSSSolid;
    double (*bar)(const double&, const Bar&) = &fncSSBar;
    double (*tendon)(const double&, const Tendon&) = &fncSSTendon;
};
extern SolverLaws gSolverLaws;

// A run holds fewer loading steps than this; reaching it ends the run.
constexpr int32_t kLoadingStepLimit = 32767;

// True when loading reaches the curvature limit ("Loading end."); False after a failure
// message, at the step limit, or when the user ended the job (no message). secPrestress is
// variant "d", secAxial variant "e" of the section parameters.
bool fncMainSolver(const SectionParameter& secPrestress, const SectionParameter& secAxial);

// InitialStrain := Strain for every used solid and bar, IntroductionStrain := Strain for every
// used tendon.
void fncMainSetInitialStrains();

// Rotation and displacements of the half span from the fibre curvatures phi[0..N-1], fibre
// length `fiberLength` and span `span`: theta = sum phi * length; displacement[0] is mid-span,
// displacement[i + 1] the centre of fibre i. O(N) running sums.
struct SpanDeflection {
    double rotation = 0;
    std::vector<double> displacement; // N + 1 values
};
void fncMainSpanDeflection(const std::vector<double>& phi, int n, double span, double fiberLength,
                           SpanDeflection& out);

// The curvature at a fibre moment from the moment-curvature list elements 0..last: the first
// segment that encloses the moment (ends included, rising or falling), searched forward from
// the fibre's segment index and then backward; `zeroMomentCurvature` when none does. Updates
// the segment index on a hit. This is the plain scan, O(last) at worst.
double fncMainFiberCurvature(const std::vector<MomentCurvature>& list, int32_t last, double moment,
                             double zeroMomentCurvature, int32_t& segment);

// The same search in O(log n): the list is a polyline, so the first segment from j on that
// encloses x ends at the first later point on the other side of x (or at x). A tree of the
// points' largest and smallest moments finds that point. Gives exactly the scan's answer.
class MomentCurvatureSearch {
public:
    void clear();
    // Adds the next point's moment (the points must be added in list order).
    void append(double moment);
    int32_t size() const { return size_; }
    // What one fibre's search knew last time: the smallest and largest moment of the points
    // from..to. It lets a search that will find nothing forward skip straight to backward.
    struct Hint {
        int32_t from = -1;
        int32_t to = -1;
        double lo = 0;
        double hi = 0;
    };
    double curvature(const std::vector<MomentCurvature>& list, int32_t last, double moment,
                     double zeroMomentCurvature, int32_t& segment) const;
    double curvature(const std::vector<MomentCurvature>& list, int32_t last, double moment,
                     double zeroMomentCurvature, int32_t& segment, Hint& hint) const;

private:
    // Smallest k in [lo, hi] with M_k >= x (ge) or M_k <= x (!ge); -1 when none.
    int32_t first(int32_t lo, int32_t hi, double x, bool ge) const;
    // Largest such k.
    int32_t last(int32_t lo, int32_t hi, double x, bool ge) const;
    int32_t first(int32_t node, int32_t nodeLo, int32_t nodeHi, int32_t lo, int32_t hi, double x, bool ge) const;
    int32_t last(int32_t node, int32_t nodeLo, int32_t nodeHi, int32_t lo, int32_t hi, double x, bool ge) const;
    void rebuild(int32_t capacity);
    // Smallest and largest moment of the points lo..hi.
    void range(int32_t lo, int32_t hi, double& mn, double& mx) const;

    int32_t size_ = 0;
    int32_t capacity_ = 0; // leaves, a power of two
    std::vector<double> max_, min_; // heap order, root at 1
};
