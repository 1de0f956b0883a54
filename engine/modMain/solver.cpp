/*
 * Runs the section analysis: prestress first, then axial force, then loading by growing curvature.
 * In each of the first two phases a uniform strain is solved for force balance and then a strain
 * gradient for zero moment; the strains reached become the next stage's initial strains. Loading
 * fixes a curvature per step and solves the neutral-axis depth, which yields the moment. Each
 * step's moment joins a searchable list that gives the curvature of every fibre along the half
 * span, and from those the deflection. Trial strains, stresses and forces live in the shared gUsed
 * tables, which each evaluation overwrites.
 */
#include "engine/modMain/solver.h"

#include "engine/front.h"
#include "engine/modMain/message.h"
#include "engine/modMain/model.h"
#include "engine/modMain/options.h"
#include "engine/modMain/writers.h"
#include "engine/modSS/modSS.h"
#include "platform/controls/chart.h"
#include "platform/core/error51.h"
#include "platform/core/numtext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// AnalysisRun copies this when it is constructed, so an assignment made during a run takes effect
// in the next one.
SolverLaws gSolverLaws;

// The options are counts of decimal places: 3 gives a tolerance of 0.001.
double SolverOptions::tolP() const { return 1.0 / std::pow(10.0, ConvergencePrecision); }
double SolverOptions::tolD() const { return 1.0 / std::pow(10.0, ConvergenceDiffWidth); }

SolverOptions fncMainReadSolverOptions() {
    SolverOptions o;
    o.CurvatureSmallRangeTo = fncOptionDouble(Option::CurvatureSmallRangeTo);
    o.CurvatureSmallRangeStep = fncOptionDouble(Option::CurvatureSmallRangeStep);
    o.CurvatureLargeRangeTo = fncOptionDouble(Option::CurvatureLargeRangeTo);
    o.CurvatureLargeRangeStep = fncOptionDouble(Option::CurvatureLargeRangeStep);
    o.ConvergenceMaxIteration = int16_t(fncOptionInt(Option::ConvergenceMaxIteration));
    o.ConvergenceDiffWidth = int16_t(fncOptionInt(Option::ConvergenceDiffWidth));
    o.ConvergencePrecision = int16_t(fncOptionInt(Option::ConvergencePrecision));
    o.ChartMomentCurvature = fncOptionFlag(Option::ChartMomentCurvature);
    o.ChartLoadDisplacement = fncOptionFlag(Option::ChartLoadDisplacement);
    o.ChartStress = fncOptionFlag(Option::ChartStress);
    o.ChartStrain = fncOptionFlag(Option::ChartStrain);
    o.ChartMoment = fncOptionFlag(Option::ChartMoment);
    o.ChartCurvature = fncOptionFlag(Option::ChartCurvature);
    o.ChartDisplacement = fncOptionFlag(Option::ChartDisplacement);
    o.FileSolver = fncOptionFlag(Option::FileSolver);
    o.TableSolver = fncOptionFlag(Option::TableSolver);
    o.TableSolid = fncOptionFlag(Option::TableSolid);
    o.TableBar = fncOptionFlag(Option::TableBar);
    o.TableTendon = fncOptionFlag(Option::TableTendon);
    o.MessagesBeepConvergence = fncOptionFlag(Option::MessagesBeepConvergence);
    o.MessagesPausePreLoading = fncOptionFlag(Option::MessagesPausePreLoading);
    o.MessagesPauseWatch = fncOptionFlag(Option::MessagesPauseWatch);
    o.MessagesBeepConvergenceSound = fncOptionText(Option::MessagesBeepConvergenceSound);
    o.MessagesPausePreLoadingSound = fncOptionText(Option::MessagesPausePreLoadingSound);
    o.MessagesPauseWatchSound = fncOptionText(Option::MessagesPauseWatchSound);
    return o;
}

// The evaluations add their trial strain to these fields, so copying the reached strains here lets
// the next stage start its own variable from a balanced state. Tendons keep theirs in
// IntroductionStrain. Calling it before a stage has converged would freeze trial values.
void fncMainSetInitialStrains() {
    for (int i = 0; i < gUsedSolidCount; ++i) gUsedSolids[i].InitialStrain = gUsedSolids[i].Strain;
    for (int i = 0; i < gUsedBarCount; ++i) gUsedBars[i].InitialStrain = gUsedBars[i].Strain;
    for (int i = 0; i < gUsedTendonCount; ++i) gUsedTendons[i].IntroductionStrain = gUsedTendons[i].Strain;
}

void fncMainSpanDeflection(const std::vector<double>& phi, int n, double span, double fiberLength,
                           SpanDeflection& out) {
    out.displacement.assign(static_cast<std::size_t>(n) + 1, 0.0);
    double theta = 0;
    for (int i = 0; i < n; ++i) theta += phi[i] * fiberLength;
    out.rotation = theta;
    const double d2 = fiberLength * fiberLength;
    // Mid-span: sum of phi_j (j + 0.5).
    double mid = 0;
    for (int j = 0; j < n; ++j) mid += phi[j] * (j + 0.5);
    out.displacement[0] = span / 2 * theta - d2 * mid;
    // Fibre i: S_i = sum over k > i of phi_k (k - i); S_{i-1} = S_i + A_{i-1}, A_{i-1} = A_i + phi_i,
    // with A_i the sum over k > i of phi_k. Only sums of like terms, so no cancellation.
    double a = 0;
    double s = 0;
    // Runs from the support inwards. The displacement uses s before fibre i is added, and a must
    // be updated before s, or each lever arm would be one fibre short.
    for (int i = n - 1; i >= 0; --i) {
        const double x = (i + 0.5) * fiberLength;
        out.displacement[static_cast<std::size_t>(i) + 1] = (span / 2 - x) * theta - d2 * s;
        a += phi[i];
        s += a;
    }
}

namespace {

// Both ends count and the segment may rise or fall, so a moment equal to a shared point belongs to
// two segments; the search order decides which one is taken.
bool encloses(const std::vector<MomentCurvature>& list, int32_t a, int32_t b, double moment) {
    const double m1 = list[a].Moment, m2 = list[b].Moment;
    return (m1 <= moment && moment <= m2) || (m2 <= moment && moment <= m1);
}

double interpolate(const std::vector<MomentCurvature>& list, int32_t a, int32_t b, double moment) {
    const double dm = list[b].Moment - list[a].Moment;
    // A flat segment through the moment: its first end, not 0/0.
    if (dm == 0) return list[a].Curvature;
    return list[a].Curvature + (list[b].Curvature - list[a].Curvature) / dm * (moment - list[a].Moment);
}

} // namespace

// Walks forward from the fibre's last segment, then backward, so a fibre tends to stay on the
// branch it was on when the moment curve falls. Forward stores the segment's first index, backward
// its second. With moments 0, 10, 20 and curvatures 0, 1, 2, a moment of 15 from segment 0 stores
// 1 and returns 1.5. If nothing encloses the moment, segment stays unchanged.
double fncMainFiberCurvature(const std::vector<MomentCurvature>& list, int32_t last, double moment,
                             double zeroMomentCurvature, int32_t& segment) {
    const int32_t g = segment;
    for (int32_t j = std::max<int32_t>(g, 0); j <= last - 1; ++j) {
        if (encloses(list, j, j + 1, moment)) {
            segment = j;
            return interpolate(list, j, j + 1, moment);
        }
    }
    for (int32_t j = std::min(g, last); j >= 1; --j) {
        if (encloses(list, j - 1, j, moment)) {
            segment = j;
            return interpolate(list, j - 1, j, moment);
        }
    }
    return zeroMomentCurvature;
}

void MomentCurvatureSearch::clear() {
    size_ = 0;
    capacity_ = 0;
    max_.clear();
    min_.clear();
}

// Both trees are arrays with the root at 1, the children of n at 2n and 2n + 1, and the leaves
// from capacity on. The leaves are copied out first because assign overwrites them; one copy
// serves both trees, since a leaf's maximum and minimum are the same number. Empty leaves hold
// infinities that no finite search value can match.
void MomentCurvatureSearch::rebuild(int32_t capacity) {
    std::vector<double> leaves(max_.begin() + capacity_, max_.begin() + capacity_ + size_);
    capacity_ = capacity;
    max_.assign(2 * static_cast<std::size_t>(capacity), -std::numeric_limits<double>::infinity());
    min_.assign(2 * static_cast<std::size_t>(capacity), std::numeric_limits<double>::infinity());
    for (int32_t i = 0; i < size_; ++i) max_[capacity + i] = min_[capacity + i] = leaves[i];
    // Parents are built from the highest index down, so both children are ready when a node is
    // computed.
    for (int32_t n = capacity - 1; n >= 1; --n) {
        max_[n] = std::max(max_[2 * n], max_[2 * n + 1]);
        min_[n] = std::min(min_[2 * n], min_[2 * n + 1]);
    }
}

// Capacity starts at 16 and doubles, which keeps it a power of two; the halving of index ranges in
// first and last depends on that. With capacity 16 the sixth moment goes to leaf 21, and nodes 10,
// 5, 2 and 1 are refreshed.
void MomentCurvatureSearch::append(double moment) {
    if (size_ == capacity_) rebuild(std::max<int32_t>(16, 2 * capacity_));
    int32_t n = capacity_ + size_++;
    max_[n] = min_[n] = moment;
    for (n /= 2; n >= 1; n /= 2) {
        max_[n] = std::max(max_[2 * n], max_[2 * n + 1]);
        min_[n] = std::min(min_[2 * n], min_[2 * n + 1]);
    }
}

// Finds the lowest index in lo..hi whose moment is at least x (ge) or at most x. A subtree is
// skipped when its extreme shows that no leaf can qualify.
int32_t MomentCurvatureSearch::first(int32_t node, int32_t nodeLo, int32_t nodeHi, int32_t lo, int32_t hi,
                                     double x, bool ge) const {
    if (nodeHi < lo || nodeLo > hi) return -1;
    if (ge ? !(max_[node] >= x) : !(min_[node] <= x)) return -1;
    if (nodeLo == nodeHi) return nodeLo;
    const int32_t mid = nodeLo + (nodeHi - nodeLo) / 2;
    // The left half is tried first so that the lowest index wins. It can fail although its extreme
    // qualifies, because the matching leaf may lie outside lo..hi; then the right half is
    // searched.
    const int32_t k = first(2 * node, nodeLo, mid, lo, hi, x, ge);
    return k >= 0 ? k : first(2 * node + 1, mid + 1, nodeHi, lo, hi, x, ge);
}

// The counterpart of first: the right half is tried before the left, so the highest matching index
// is returned.
int32_t MomentCurvatureSearch::last(int32_t node, int32_t nodeLo, int32_t nodeHi, int32_t lo, int32_t hi,
                                    double x, bool ge) const {
    if (nodeHi < lo || nodeLo > hi) return -1;
    if (ge ? !(max_[node] >= x) : !(min_[node] <= x)) return -1;
    if (nodeLo == nodeHi) return nodeLo;
    const int32_t mid = nodeLo + (nodeHi - nodeLo) / 2;
    const int32_t k = last(2 * node + 1, mid + 1, nodeHi, lo, hi, x, ge);
    return k >= 0 ? k : last(2 * node, nodeLo, mid, lo, hi, x, ge);
}

int32_t MomentCurvatureSearch::first(int32_t lo, int32_t hi, double x, bool ge) const {
    if (lo > hi) return -1;
    return first(1, 0, capacity_ - 1, lo, hi, x, ge);
}

int32_t MomentCurvatureSearch::last(int32_t lo, int32_t hi, double x, bool ge) const {
    if (lo > hi) return -1;
    return last(1, 0, capacity_ - 1, lo, hi, x, ge);
}

// Climbs from the leaves with a half-open range, taking a node whenever it sticks out of its
// parent. With capacity 16, points 1 to 4 start as 17..21: leaf 17 and leaf 20 are taken, then
// node 9 covers points 2 and 3. An empty range leaves the minimum above the maximum, so no moment
// lies between them.
void MomentCurvatureSearch::range(int32_t lo, int32_t hi, double& mn, double& mx) const {
    mn = std::numeric_limits<double>::infinity();
    mx = -mn;
    for (int32_t l = lo + capacity_, r = hi + capacity_ + 1; l < r; l /= 2, r /= 2) {
        if (l & 1) {
            mn = std::min(mn, min_[l]);
            mx = std::max(mx, max_[l]);
            ++l;
        }
        if (r & 1) {
            --r;
            mn = std::min(mn, min_[r]);
            mx = std::max(mx, max_[r]);
        }
    }
}

double MomentCurvatureSearch::curvature(const std::vector<MomentCurvature>& list, int32_t lastIndex,
                                        double moment, double zeroMomentCurvature, int32_t& segment) const {
    Hint hint;
    return curvature(list, lastIndex, moment, zeroMomentCurvature, segment, hint);
}

// Searches in the same two directions as fncMainFiberCurvature, but jumps with the trees instead
// of walking. The moments appended must equal those in list up to lastIndex. The hint keeps the
// extremes of the points from..to, so a fibre that stays on its segment looks only at points added
// since its last call.
double MomentCurvatureSearch::curvature(const std::vector<MomentCurvature>& list, int32_t lastIndex,
                                        double moment, double zeroMomentCurvature, int32_t& segment,
                                        Hint& hint) const {
    const int32_t g = std::max<int32_t>(segment, 0);
    // Forward finds a segment exactly when the moment lies within the points g..last: the
    // polyline passes every value between its extremes.
    bool forward = false;
    if (g <= lastIndex - 1) {
        // The stored extremes can be extended only if they start at the same point and do not
        // reach beyond lastIndex; otherwise they are taken afresh from the trees.
        if (hint.from == g && hint.to >= g && hint.to <= lastIndex) {
            for (int32_t k = hint.to + 1; k <= lastIndex; ++k) {
                hint.lo = std::min(hint.lo, list[k].Moment);
                hint.hi = std::max(hint.hi, list[k].Moment);
            }
        } else {
            range(g, lastIndex, hint.lo, hint.hi);
            hint.from = g;
        }
        hint.to = lastIndex;
        forward = hint.lo <= moment && moment <= hint.hi;
    }
    if (forward) {
        // The usual case: the fibre's own segment or the next one; else the first later point
        // on the other side of the moment closes the segment.
        int32_t j = -1;
        // When neither near segment fits, point g lies strictly on one side of the moment, and the
        // first later point on the other side ends the wanted segment. With moments 5, 3, 4, 9, g
        // = 0 and a moment of 7, that point is 3, so j is 2. The range test above guarantees that
        // such a point exists.
        if (encloses(list, g, g + 1, moment)) j = g;
        else if (g + 1 <= lastIndex - 1 && encloses(list, g + 1, g + 2, moment)) j = g + 1;
        else j = first(g + 1, lastIndex, moment, list[g].Moment < moment) - 1;
        segment = j;
        return interpolate(list, j, j + 1, moment);
    }
    // Backward: segments (j - 1, j), j = g .. 1, the mirror image.
    const int32_t gb = std::min(segment, lastIndex);
    if (gb >= 1) {
        int32_t j = -1;
        // Unlike the forward case, no range test came first, so the tree search may find nothing;
        // j then stays -1 and the zero-moment curvature is returned.
        if (encloses(list, gb - 1, gb, moment)) j = gb;
        else if (gb >= 2 && encloses(list, gb - 2, gb - 1, moment)) j = gb - 1;
        else if (const int32_t k = last(0, gb - 1, moment, list[gb].Moment < moment); k >= 0) j = k + 1;
        if (j >= 0) {
            segment = j;
            return interpolate(list, j - 1, j, moment);
        }
    }
    return zeroMomentCurvature;
}

namespace {

// Failed means the message has already been given. Ended means the job was stopped, which is
// passed up without a message.
enum class Outcome { Converged, Failed, Ended };

// A Cancel of the confinement questions ended the job inside a law: the run writes nothing more.
bool confinementCancelled() { return gSSConfinementCancelled && gJobState == JobEnded; }

// What kind of evaluation a stage makes.
enum class Stage { Tendon, Axial };

// One Newton level's description for the scheme below.
struct Level {
    const char* stageText;
    const char* failMessage;
    bool depth;   // the variable is a neutral-axis depth: 0 is no value for it
    bool writers; // one-level pre-loading solves and outer levels write the results
};

// Holds the state of one analysis from the first stage to the last loading step. It keeps
// references to the two section records, so they must outlive it, and it is meant for a single
// call of run().
class AnalysisRun {
public:
    AnalysisRun(const SectionParameter& secPrestress, const SectionParameter& secAxial)
        : secP_(secPrestress), secA_(secAxial) {}

    bool run();

private:
    // Section evaluations; they set Strain, Stress and Force of every used object and C, T, M.
    void evaluateUniform(double e, Stage stage);
    void evaluateBending(double s, double yn, Stage stage);
    void evaluateLoading(double y, double phi);

    template <class Count, class Eval, class Tol>
    Outcome newton(double& x0, int32_t& counter, const Level& level, Count count, Eval eval, Tol tol);

    Outcome uniformStage(Stage stage, double e0, const char* text, const char* fail);
    Outcome bendingStage(Stage stage, double s0, const char* outerText, const char* outerFail,
                         const char* innerText, const char* innerFail);
    bool endOfStage();
    void writeResults();
    bool loading();
    bool writeStep(int32_t s);
    // The pre-loading tolerances, never below the rounding noise of the sums they judge: with
    // no prestress or axial moment the moment tolerance is 0, and a concentric prestress would
    // otherwise fail on a residual of a few ulps.
    double forceTolerance() const {
        // With C and T at 1,000,000 and tolP 0.001 the allowed residual is 1; the noise floor of
        // 0.000002 matters only when one of the two is nearly 0.
        return std::max(std::min(C_, T_) * tolP_ / 1000, kRoundingNoise * (C_ + T_));
    }
    double momentTolerance() const {
        // Maxial_ is still 0 during the prestress stages, so Mp_ alone sets the scale there; in
        // the axial stages the larger of the two does.
        return std::max(std::max(std::abs(Maxial_) * tolP_ / 1000, std::abs(Mp_) * tolP_ / 1000),
                        kRoundingNoise * Mabs_);
    }
    static constexpr double kRoundingNoise = 1e-12;
    void fail(const char* message) { closingMessage(message, false); }
    bool closingMessage(const char* message, bool success);
    bool stepIsFinite(double load, int n) const;

    const SectionParameter& secP_;
    const SectionParameter& secA_;
    SolverOptions opt_;
    SolverLaws laws_ = gSolverLaws;
    double tolP_ = 0;
    double tolD_ = 0;
    Beam beam_;

    // Results of the latest evaluation, whichever function made it. evaluateUniform leaves M_ and
    // Mabs_ alone.
    double C_ = 0, T_ = 0, M_ = 0;
    double Mabs_ = 0; // sum of the moment terms' sizes in the last bending evaluation
    double Mp_ = 0, Maxial_ = 0;
    // Neutral-axis depth, passed by reference into the Newton scheme. Each inner solve and each
    // loading step therefore starts from the last depth found.
    double yn_ = 0;
    // Curvatures left by prestress and by axial force. Their sum is the curvature at zero applied
    // load and is added to each loading curvature.
    double phiP_ = 0, phiN_ = 0;
    // Points at the curvature that the current bending stage sets. newton reads it in the uniform
    // stages too, so it needs a valid target from the start.
    double* stageCurvature_ = &phiP_;
    std::vector<char> postTensioned_;

    std::string countText_;
    // A member, not a local, because the inner level's count text shows the outer counter as well.
    int32_t outerCounter_ = 0;

    // Loading.
    std::vector<MomentCurvature> mc_;
    std::vector<MomentCurvature> fibers_;
    // The segment each fibre used last, kept from step to step as the starting point of its next
    // search.
    std::vector<int32_t> segment_;
    // Holds the moments of the converged steps under the same indices as mc_.
    MomentCurvatureSearch search_;
    std::vector<MomentCurvatureSearch::Hint> hints_;
    double muShown_ = 0;         // the number the "Mu" panel shows
    double muSameTextBelow_ = 0; // moments below this show the same text
    std::vector<double> fiberPhi_;
    SpanDeflection deflection_;
    std::vector<OutputObject> outputs_;
    WatchState watch_;

    // The views a step overwrites (object tables, stress and strain charts, the charts along
    // the half span) are written when the windows can show them: at an event turn and at the
    // end of the run, not at every step. The strains, stresses and forces of a step still
    // unwritten are held while the next step is solved, for a run that ends in that step.
    void writeStepViews();
    void holdStep();
    void writePendingStep(bool held);
    bool deferViews_ = false; // no watch strain can pause the run inside a step
    bool stepPending_ = false;
    std::vector<double> held_;
};

// Applies one strain e to the whole section, positive for shortening. Solids count compression as
// positive and bars and tendons count tension as positive, so e is added to the former and
// subtracted from the latter.
void AnalysisRun::evaluateUniform(double e, Stage stage) {
    double C = 0, T = 0;
    for (int i = 0; i < gUsedSolidCount; ++i) {
        Solid& o = gUsedSolids[i];
        o.Strain = o.InitialStrain + e;
        o.Stress = laws_.solid(o.Strain, o);
        o.Force = o.Stress * o.Area * o.Number;
        // C and T are both collected as positive sizes, so a solid in tension adds to T and a bar
        // in compression adds to C.
        if (o.Force > 0) C += o.Force; else T -= o.Force;
    }
    for (int i = 0; i < gUsedBarCount; ++i) {
        Bar& o = gUsedBars[i];
        o.Strain = o.InitialStrain - e;
        o.Stress = laws_.bar(o.Strain, o);
        o.Force = o.Stress * o.Area * o.Number;
        if (o.Force < 0) C -= o.Force; else T += o.Force;
    }
    for (int i = 0; i < gUsedTendonCount; ++i) {
        Tendon& o = gUsedTendons[i];
        // While prestress is applied, a post-tensioned tendon keeps its introduction strain
        // whatever the section does. From the axial stages on it deforms with the section like the
        // others.
        o.Strain = (stage == Stage::Tendon && postTensioned_[i]) ? o.IntroductionStrain
                                                                 : o.IntroductionStrain - e;
        o.Stress = laws_.tendon(o.Strain, o);
        o.Force = o.Stress * o.Area * o.Number;
        if (o.Force < 0) C -= o.Force; else T += o.Force;
    }
    if (stage == Stage::Axial) {
        for (int i = 0; i < gUsedAxialForceCount; ++i) {
            const double f = gUsedAxialForces[i].Force;
            if (f < 0) C -= f; else T += f;
        }
    }
    C_ = C;
    T_ = T;
}

// Applies a linear strain field that is s in compression at depth 0 and zero at depth yn. With s =
// 0.0001 and yn = 100, a bar at depth 300 gains 200 * 0.0001 / 100 = 0.0002 of tension. yn must
// not be 0; newton checks the depth before it starts and after each correction.
void AnalysisRun::evaluateBending(double s, double yn, Stage stage) {
    *stageCurvature_ = s / yn;
    double C = 0, T = 0, M = 0, Mabs = 0;
    for (int i = 0; i < gUsedSolidCount; ++i) {
        Solid& o = gUsedSolids[i];
        const double d = (o.Depth - yn) * s / yn;
        o.Strain = o.InitialStrain - d;
        o.Stress = laws_.solid(o.Strain, o);
        o.Force = o.Stress * o.Area * o.Number;
        if (o.Force > 0) C += o.Force; else T -= o.Force;
        // Moments are taken about the neutral axis. Solids subtract because their force is
        // positive in compression, so compression above the axis and tension below it both raise
        // M.
        M -= (o.Depth - yn) * o.Force;
        Mabs += std::abs((o.Depth - yn) * o.Force);
    }
    for (int i = 0; i < gUsedBarCount; ++i) {
        Bar& o = gUsedBars[i];
        const double d = (o.Depth - yn) * s / yn;
        o.Strain = o.InitialStrain + d;
        o.Stress = laws_.bar(o.Strain, o);
        o.Force = o.Stress * o.Area * o.Number;
        if (o.Force < 0) C -= o.Force; else T += o.Force;
        M += (o.Depth - yn) * o.Force;
        Mabs += std::abs((o.Depth - yn) * o.Force);
    }
    for (int i = 0; i < gUsedTendonCount; ++i) {
        Tendon& o = gUsedTendons[i];
        const double d = (o.Depth - yn) * s / yn;
        o.Strain = (stage == Stage::Tendon && postTensioned_[i]) ? o.IntroductionStrain
                                                                 : o.IntroductionStrain + d;
        o.Stress = laws_.tendon(o.Strain, o);
        o.Force = o.Stress * o.Area * o.Number;
        if (o.Force < 0) C -= o.Force; else T += o.Force;
        M += (o.Depth - yn) * o.Force;
        Mabs += std::abs((o.Depth - yn) * o.Force);
    }
    if (stage == Stage::Axial) {
        for (int i = 0; i < gUsedAxialForceCount; ++i) {
            const AxialForce& a = gUsedAxialForces[i];
            if (a.Force < 0) C -= a.Force; else T += a.Force;
            M += (a.Depth - yn) * a.Force;
            Mabs += std::abs((a.Depth - yn) * a.Force);
        }
    }
    C_ = C;
    T_ = T;
    M_ = M;
    Mabs_ = Mabs;
}

// Like evaluateBending, but the curvature is given and only the depth varies, so the top strain
// follows from both. phi counts from the end of the axial stages, whose strains are the initial
// strains here. Every tendon now takes part, whatever its prestressing method.
void AnalysisRun::evaluateLoading(double y, double phi) {
    const double t = phi * y; // the top strain
    double C = 0, T = 0, M = 0;
    for (int i = 0; i < gUsedSolidCount; ++i) {
        Solid& o = gUsedSolids[i];
        const double d = (o.Depth - y) * t / y;
        o.Strain = o.InitialStrain - d;
        o.Stress = laws_.solid(o.Strain, o);
        o.Force = o.Area * o.Stress * o.Number;
        if (o.Force > 0) C += o.Force; else T -= o.Force;
        M -= (o.Depth - y) * o.Force;
    }
    for (int i = 0; i < gUsedBarCount; ++i) {
        Bar& o = gUsedBars[i];
        const double d = (o.Depth - y) * t / y;
        o.Strain = o.InitialStrain + d;
        o.Stress = laws_.bar(o.Strain, o);
        o.Force = o.Stress * o.Area * o.Number;
        if (o.Force < 0) C -= o.Force; else T += o.Force;
        M += (o.Depth - y) * o.Force;
    }
    for (int i = 0; i < gUsedTendonCount; ++i) {
        Tendon& o = gUsedTendons[i];
        const double d = (o.Depth - y) * t / y;
        o.Strain = o.IntroductionStrain + d;
        o.Stress = laws_.tendon(o.Strain, o);
        o.Force = o.Stress * o.Area * o.Number;
        if (o.Force < 0) C -= o.Force; else T += o.Force;
        M += (o.Depth - y) * o.Force;
    }
    for (int i = 0; i < gUsedAxialForceCount; ++i) {
        const AxialForce& a = gUsedAxialForces[i];
        if (a.Force < 0) C -= a.Force; else T += a.Force;
        M += (a.Depth - y) * a.Force;
    }
    C_ = C;
    T_ = T;
    M_ = M;
}

void AnalysisRun::writeResults() {
    if (opt_.TableSolid) fncMainTableSolidResults();
    if (opt_.TableBar) fncMainTableBarResults();
    if (opt_.TableTendon) fncMainTableTendonResults();
    if (opt_.ChartStress) fncMainChartStress();
    if (opt_.ChartStrain) fncMainChartStrain();
}

// The three-point Newton scheme. `eval(x, F)` evaluates the residual at x (an outer level runs
// an inner solve there and may fail); `count()` writes the "Count" panel before each
// evaluation. A slope that is zero or not finite, a next value that is not finite, a depth that
// would be 0 and a residual that is not finite fail the stage with its own message, so no NaN
// or infinity ever reaches a table, chart, panel or file.
template <class Count, class Eval, class Tol>
Outcome AnalysisRun::newton(double& x0, int32_t& counter, const Level& level, Count count, Eval eval,
                            Tol tol) {
    // The counter belongs to the caller because count() and, for the outer level, the inner count
    // text read it while the scheme runs.
    counter = 1;
    // The trial points are multiples of x0, so a depth of 0 would stay 0 and the strain formulas
    // would divide by it.
    if (level.depth && x0 == 0) {
        fail(level.failMessage);
        return Outcome::Failed;
    }
    // Relative distance of the outer trial points. With tolP and tolD both 0.001 it is 0.000001,
    // so x0 = 200 is tried at 199.9998, 200 and 200.0002.
    const double rel = tolP_ * tolD_;
    for (;;) {
        double X[3], F[3];
        // The upper point is evaluated last, so the used objects and C_, T_ and M_ are left at
        // X[2], while the residual judged below is the one at the middle point.
        for (int k = -1; k <= 1; ++k) {
            X[k + 1] = x0 * (1 + k * rel);
            count();
            const Outcome o = eval(X[k + 1], F[k + 1]);
            // An inner solve that failed has already shown its own message, so its outcome is
            // passed on unchanged.
            if (o != Outcome::Converged) return o;
            if (confinementCancelled()) return Outcome::Ended;
        }
        x0 = X[1];
        if (!std::isfinite(F[0]) || !std::isfinite(F[1]) || !std::isfinite(F[2]) || !std::isfinite(C_) ||
            !std::isfinite(T_) || !std::isfinite(M_) || !std::isfinite(x0) || !std::isfinite(*stageCurvature_)) {
            fail(level.failMessage);
            return Outcome::Failed;
        }
        if (level.writers) writeResults();
        // This test must come before the slope. With no prestress x0 is 0, all three points
        // coincide and the slope would be 0/0, but the residual of 0 meets even a tolerance of 0
        // and the stage converges here.
        if (std::abs(F[1]) <= tol()) return Outcome::Converged;
        if (counter >= opt_.ConvergenceMaxIteration) {
            fail(level.failMessage);
            return Outcome::Failed;
        }
        ++counter;
        // Slope across the two outer points, then one Newton step: a residual of -4 with a slope
        // of 2 moves x0 up by 2.
        const double slope = (F[2] - F[0]) / (X[2] - X[0]);
        const double next = x0 - F[1] / slope;
        if (slope == 0 || !std::isfinite(slope) || !std::isfinite(next) || (level.depth && next == 0)) {
            fail(level.failMessage);
            return Outcome::Failed;
        }
        x0 = next;
        // The job state is asked between rounds, so a user can stop a solve that converges slowly.
        if (!fncMainJobContinue()) return Outcome::Ended;
        front().setPanelText("Status", level.stageText);
        front().processEvents();
    }
}

// The solved strain e is local and not handed back; its effect stays in the strains of the used
// objects, which endOfStage then takes over.
Outcome AnalysisRun::uniformStage(Stage stage, double e0, const char* text, const char* fail) {
    int32_t counter = 0;
    double e = e0;
    const Level level{text, fail, false, true};
    return newton(
        e, counter, level, [&] { front().setPanelText("Count", std::to_string(counter)); },
        [&](double x, double& F) {
            evaluateUniform(x, stage);
            F = C_ - T_;
            return Outcome::Converged;
        },
        [&] { return forceTolerance(); });
}

// Two nested solves: for each trial top strain s, the inner one finds the depth where C equals T,
// and the outer one adjusts s until the moment vanishes. The outer residual means something only
// at a balanced depth, so an inner failure ends the stage.
Outcome AnalysisRun::bendingStage(Stage stage, double s0, const char* outerText, const char* outerFail,
                                  const char* innerText, const char* innerFail) {
    stageCurvature_ = stage == Stage::Tendon ? &phiP_ : &phiN_;
    int32_t inner = 0;
    double s = s0;
    const Level outerLevel{outerText, outerFail, false, true};
    // Only the outer level writes results; otherwise tables and charts would be rewritten in each
    // inner round.
    const Level innerLevel{innerText, innerFail, true, false};
    const Outcome o = newton(
        s, outerCounter_, outerLevel, [] {},
        [&](double sx, double& F) {
            const Outcome io = newton(
                yn_, inner, innerLevel,
                [&] {
                    countText_ = std::to_string(inner);
                    countText_ += '/';
                    countText_ += std::to_string(outerCounter_);
                    front().setPanelText("Count", countText_);
                },
                [&](double y, double& Fi) {
                    evaluateBending(sx, y, stage);
                    Fi = C_ - T_;
                    return Outcome::Converged;
                },
                [&] { return forceTolerance(); });
            // At force balance the moment does not depend on the point it is taken about, so M_
            // can be compared between different depths.
            F = M_;
            return io;
        },
        [&] { return momentTolerance(); });
    return o;
}

bool AnalysisRun::endOfStage() {
    // An ended job stays ended: no stage-end pause turns it into a paused one.
    if (gJobState == JobEnded) return false;
    // Must come before the tables of initial values are written, since those follow the strains
    // set here.
    fncMainSetInitialStrains();
    if (opt_.TableSolid) fncMainTableSolidInitial();
    if (opt_.TableBar) fncMainTableBarInitial();
    if (opt_.TableTendon) fncMainTableTendonInitial();
    front().playSound(opt_.MessagesPausePreLoadingSound);
    if (opt_.MessagesPausePreLoading) {
        front().setPausedLook(true);
        front().setPanelText("Status", "Pause");
        gJobState = JobPaused;
        if (!fncMainJobContinue()) return false;
    }
    return true;
}

// Checks the input, sizes the per-object and per-fibre arrays, then runs the four stages in a
// fixed order and hands over to loading. Each stage builds on the strains of the one before. The
// return value is true only when loading reached its end and its rows reached the disk.
bool AnalysisRun::run() {
    if (gUsedBeamCount < 1 || gUsedBeams.empty()) tavo::raiseError51("no beam in use");
    beam_ = gUsedBeams[0];
    // A negative fibre number counts as 0; the arrays get one spare element, so they are never
    // empty.
    const int n = std::max<int>(beam_.HalfSpanFiberNumber, 0);
    fibers_.assign(static_cast<std::size_t>(n) + 1, MomentCurvature{});
    segment_.assign(static_cast<std::size_t>(n) + 1, 0);
    hints_.assign(static_cast<std::size_t>(n) + 1, MomentCurvatureSearch::Hint{});
    fiberPhi_.assign(static_cast<std::size_t>(n) + 1, 0.0);
    watch_.prevSolid.assign(static_cast<std::size_t>(gUsedSolidCount) + 1, 0.0);
    watch_.prevBar.assign(static_cast<std::size_t>(gUsedBarCount) + 1, 0.0);
    watch_.prevTendon.assign(static_cast<std::size_t>(gUsedTendonCount) + 1, 0.0);

    opt_ = fncMainReadSolverOptions();
    tolP_ = opt_.tolP();
    tolD_ = opt_.tolD();
    watch_.pauseWatch = opt_.MessagesPauseWatch;
    watch_.pauseWatchSound = opt_.MessagesPauseWatchSound;

    postTensioned_.assign(static_cast<std::size_t>(gUsedTendonCount) + 1, 0);
    for (int i = 0; i < gUsedTendonCount; ++i) {
        const std::string& p = gUsedTendons[i].Prestressing;
        // An unknown prestressing text stops the run with error 51, since the method decides how
        // the tendon's strain is treated.
        if (p == "Post-tensioning") postTensioned_[i] = 1;
        else if (p != "Pre-tensioning") tavo::raiseError51("Tendon " + std::to_string(i + 1) + ": Prestressing \"" + p + "\"");
    }

    // Tendon (N).
    double yc = beam_.Top + secP_.yPrime;
    // P and Mp_ come from the introduction strains alone. They give the Newton start values, and
    // Mp_ also scales the moment tolerance, so it has to be set before the bending stage.
    double P = 0;
    Mp_ = 0;
    for (int i = 0; i < gUsedTendonCount; ++i) {
        const Tendon& t = gUsedTendons[i];
        const double sigma = laws_.tendon(t.IntroductionStrain, t);
        P += t.Area * sigma * t.Number;
        Mp_ += t.Area * sigma * t.Number * (t.Depth - yc);
    }
    // Elastic estimates: P = 100000 on an area of 20000 with modulus 28000 gives e0 = 0.000179. A
    // tendon below the centroid has a positive moment and stretches the top, hence the minus sign
    // in s0. A zero area or modulus gives a value that is not finite, which newton reports as a
    // failed stage.
    double e0 = P / secP_.A / secP_.E;
    double s0 = -(Mp_ / secP_.ZPrime) / secP_.E;
    if (uniformStage(Stage::Tendon, e0, "Tendon (N)", "Tendon convergence (N) failed.") != Outcome::Converged)
        return false;
    if (!endOfStage()) return false;

    // Tendon (MN) inside Tendon (MM).
    yn_ = yc;
    if (bendingStage(Stage::Tendon, s0, "Tendon (MM)", "Tendon convergence (MM) failed.", "Tendon (MN)",
                     "Tendon convergence (MN) failed.") != Outcome::Converged)
        return false;
    if (!endOfStage()) return false;

    // Axial force (N).
    yc = beam_.Top + secA_.yPrime;
    double N = 0;
    Maxial_ = 0;
    for (int i = 0; i < gUsedAxialForceCount; ++i) {
        const AxialForce& a = gUsedAxialForces[i];
        N += a.Force;
        Maxial_ += (a.Depth - yc) * a.Force;
    }
    // The same estimates with the axial section, where tendons count as part of the section.
    e0 = N / secA_.A / secA_.E;
    s0 = -(Maxial_ / secA_.ZPrime) / secA_.E;
    if (uniformStage(Stage::Axial, e0, "Axial force (N)", "Axial force convergence (N) failed.") !=
        Outcome::Converged)
        return false;
    if (!endOfStage()) return false;

    // Axial force (MN) inside Axial force (MM).
    yn_ = yc;
    if (bendingStage(Stage::Axial, s0, "Axial force (MM)", "Axial force convergence (MM) failed.",
                     "Axial force (MN)", "Axial force convergence (MN) failed.") != Outcome::Converged)
        return false;
    if (!endOfStage()) return false;

    // Hand-over: the previous strains of the watched objects.
    for (int i = 0; i < gUsedSolidCount; ++i)
        if (!gUsedSolids[i].WatchStrain.empty()) watch_.prevSolid[i] = gUsedSolids[i].Strain;
    for (int i = 0; i < gUsedBarCount; ++i)
        if (!gUsedBars[i].WatchStrain.empty()) watch_.prevBar[i] = gUsedBars[i].Strain;
    for (int i = 0; i < gUsedTendonCount; ++i)
        if (!gUsedTendons[i].WatchStrain.empty()) watch_.prevTendon[i] = gUsedTendons[i].Strain;

    return loading();
}

// Raises the applied curvature step by step and records the moment found at each. While a step is
// being solved, mc_[s] holds the applied curvature; once it has converged, that is replaced by the
// total including prestress and axial force, and the applied value moves on to the next element.
bool AnalysisRun::loading() {
    outputs_ = fncMainOutputObjects();
    front().setPanelText("Mu", tavo::formatE4(0));
    muShown_ = 0;
    muSameTextBelow_ = 0;
    int32_t s = 0;
    mc_.assign(2, MomentCurvature{});
    mc_[0].Curvature = 0;
    const Level level{"Loading", "Loading convergence failed.", true, false};
    int32_t counter = 0;
    // A watched strain may pause the run inside a step, and the views must then be current, so a
    // single watch text turns deferring off.
    deferViews_ = true;
    for (int i = 0; i < gUsedSolidCount; ++i) deferViews_ = deferViews_ && gUsedSolids[i].WatchStrain.empty();
    for (int i = 0; i < gUsedBarCount; ++i) deferViews_ = deferViews_ && gUsedBars[i].WatchStrain.empty();
    for (int i = 0; i < gUsedTendonCount; ++i) deferViews_ = deferViews_ && gUsedTendons[i].WatchStrain.empty();
    stepPending_ = false;
    for (;;) {
        // Must run before the solve, whose first evaluation overwrites the strains, stresses and
        // forces of the step still to be shown.
        if (stepPending_) holdStep();
        const double phi = mc_[s].Curvature;
        const Outcome o = newton(
            yn_, counter, level, [&] { front().setPanelText("Count", std::to_string(counter)); },
            [&](double y, double& F) {
                evaluateLoading(y, phi);
                mc_[s].Moment = M_;
                F = C_ - T_;
                return Outcome::Converged;
            },
            [&] { return std::min(C_, T_) * tolP_; });
        if (o != Outcome::Converged) {
            writePendingStep(true);
            return false;
        }

        // Step 0 is let through because, without prestress or axial force, a section at zero
        // curvature carries no force at all.
        if (C_ < 1e-6 && s > 0) {
            writePendingStep(true);
            fail("Loading causes compression force = tension force = 0.");
            return false;
        }
        if (opt_.MessagesBeepConvergence) front().playSound(opt_.MessagesBeepConvergenceSound);
        // The order matters: the applied value is passed on before the total replaces it. With
        // 2e-6 applied and -0.5e-6 from the earlier stages, mc_[s] becomes 1.5e-6 and the next
        // element starts from 2e-6.
        mc_[s + 1].Curvature = mc_[s].Curvature;
        mc_[s].Curvature = (phiN_ + phiP_) + mc_[s].Curvature;
        if (!writeStep(s)) return false;

        ++s;
        mc_.resize(static_cast<std::size_t>(s) + 2);

        // Next applied curvature from the step box.
        double& next = mc_[s].Curvature;
        // Read anew at each step, so a change of the box during the run takes effect at the next
        // one.
        const std::string box = front().stepBoxText();
        std::optional<double> step;
        if (box != "Small" && box != "Large") step = tavo::parseNumber(box);
        if (box == "Large") {
            next += opt_.CurvatureLargeRangeStep;
        } else if (step) {
            next += *step;
        } else { // "Small", or a text that is no number
            // The limit is compared before the step is added. The first value beyond it takes a
            // large step and switches the box, so later steps go straight to the large branch.
            if (next <= opt_.CurvatureSmallRangeTo) {
                next += opt_.CurvatureSmallRangeStep;
            } else {
                next += opt_.CurvatureLargeRangeStep;
                front().setStepBoxText("Large");
            }
        }
        // Written as a negation so that a curvature that is NaN ends the loop as well. The objects
        // still hold the finished step here, so nothing has to be swapped back.
        if (!(next < opt_.CurvatureLargeRangeTo)) {
            writePendingStep(false);
            return closingMessage("Loading end.", true);
        }
        if (s >= kLoadingStepLimit) {
            writePendingStep(false);
            fail("Loading step limit reached.");
            return false;
        }
        if (!fncMainJobContinue()) {
            writePendingStep(false);
            return false;
        }
        front().setPanelText("Status", "Loading");
        front().processEvents();
        // A pause shows the step it holds at.
        if (gJobState == JobPaused) writePendingStep(false);
    }
}

// The run's last message follows what it wrote reaching the disk, so a failed write is
// reported first, and a run whose rows did not all reach the disk does not end as a success.
bool AnalysisRun::closingMessage(const char* message, bool success) {
    const bool written = front().flushOutput();
    // A success message is withheld when the output did not reach the disk; a failure message is
    // shown in either case.
    if (written || !success) fncMainMessage(message);
    return success && written;
}

// Extreme but finite geometry (a tiny shear span, huge fibres) can still overflow a step's
// load, fibre values or displacements; none of them may reach a table, chart or file.
bool AnalysisRun::stepIsFinite(double load, int n) const {
    if (!std::isfinite(load)) return false;
    for (const double d : deflection_.displacement)
        if (!std::isfinite(d)) return false;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(fibers_[i].Moment) || !std::isfinite(fibers_[i].Curvature)) return false;
    return true;
}

// Draws the latest step from the used objects, fibers_ and deflection_, so all three must belong
// to the same step. Values along the half span are plotted negated at the fibre middles, with
// moments divided by 1000 and curvatures in units of 1e-6.
void AnalysisRun::writeStepViews() {
    writeResults();
    const int n = std::max<int>(beam_.HalfSpanFiberNumber, 0);
    const double len = beam_.HalfSpanFiberLength;
    if (opt_.ChartMoment) {
        tavo::Chart& c = front().chart(ChartKind::Moment);
        for (int i = 0; i < n; ++i) {
            c.setPoint(i + 1, 1, (i + 0.5) * len, -fibers_[i].Moment / 1000);
        }
    }
    if (opt_.ChartCurvature) {
        tavo::Chart& c = front().chart(ChartKind::Curvature);
        for (int i = 0; i < n; ++i) {
            c.setPoint(i + 1, 1, (i + 0.5) * len, -fibers_[i].Curvature / 1e-6);
        }
    }
    if (opt_.ChartDisplacement) {
        tavo::Chart& c = front().chart(ChartKind::Displacement);
        for (int i = 0; i < n; ++i) {
            c.setPoint(i + 1, 1, (i + 0.5) * len, -deflection_.displacement[static_cast<std::size_t>(i) + 1]);
        }
    }
}

namespace {

// Strain, stress and force of every used solid, bar and tendon, in that order, swapped with
// `values` (which holds them after a hold, or the ones to put back).
template <class R>
void swapResults(std::vector<R>& used, int count, std::vector<double>& values, std::size_t& at, bool take) {
    // at runs on across the three tables, so a hold and a swap must visit the objects in the same
    // order and with the same counts.
    for (int i = 0; i < count; ++i) {
        R& r = used[i];
        for (double* f : {&r.Strain, &r.Stress, &r.Force}) {
            if (take) values.push_back(*f);
            else std::swap(*f, values[at]);
            ++at;
        }
    }
}

void swapAllResults(std::vector<double>& values, bool take) {
    std::size_t at = 0;
    if (take) values.clear();
    swapResults(gUsedSolids, gUsedSolidCount, values, at, take);
    swapResults(gUsedBars, gUsedBarCount, values, at, take);
    swapResults(gUsedTendons, gUsedTendonCount, values, at, take);
}

} // namespace

void AnalysisRun::holdStep() { swapAllResults(held_, true); }

void AnalysisRun::writePendingStep(bool held) {
    if (!stepPending_) return;
    // Cleared before writing, so a step is shown once even if several exits ask for it.
    stepPending_ = false;
    if (!held) {
        writeStepViews();
        return;
    }
    // The objects hold the next step's trial values: show the pending step's own.
    swapAllResults(held_, false);
    // fibers_ and deflection_ need no swap: only writeStep changes them, and it has not run for
    // the unfinished step. The second swap gives the objects their trial values back.
    writeStepViews();
    swapAllResults(held_, false);
}

// Everything a converged step writes; false when the user ended the job at a watch pause.
bool AnalysisRun::writeStep(int32_t s) {
    const double M = mc_[s].Moment;
    const double totalCurvature = mc_[s].Curvature;
    // Half the load acts at each end of the constant-moment zone: with a shear span of 3500, a
    // moment of 17,500,000 means a load of 10,000.
    const double load = M / (beam_.ShearSpan / 2);

    const int n = std::max<int>(beam_.HalfSpanFiberNumber, 0);
    const double len = beam_.HalfSpanFiberLength;
    const double zeroPhi = phiN_ + phiP_;
    // One append per step keeps the search index equal to s, and it must come before the fibre
    // loop, which searches up to s.
    search_.append(M); // element s, now final
    for (int i = 0; i < n; ++i) {
        const double x = (i + 0.5) * len;
        // The moment is constant over the flexural span and falls in a straight line to 0 at the
        // support. With spans of 3000 and 3500, a fibre at 3250 is 1750 beyond the constant part
        // and gets M / 2.
        const double Mi = x < beam_.FlexuralSpan / 2 ? M : M - (x - beam_.FlexuralSpan / 2) * M / beam_.ShearSpan;
        fibers_[i].Moment = Mi;
        fibers_[i].Curvature = search_.curvature(mc_, s, Mi, zeroPhi, segment_[i], hints_[i]);
        fiberPhi_[i] = fibers_[i].Curvature;
    }
    fncMainSpanDeflection(fiberPhi_, n, beam_.Span, len, deflection_);
    const double midSpan = deflection_.displacement[0];
    // Stands before the first panel, table, file and chart output of the step, so a step that
    // overflowed leaves no trace there.
    if (!stepIsFinite(load, n)) {
        fail("Loading gives a load or displacement that is not a finite number.");
        return false;
    }

    // The panel's number is kept as written, so it is not read back from its text every step;
    // a moment that cannot change the four-decimal text is not formatted either.
    if (muShown_ < M && !(M < muSameTextBelow_)) {
        // The panel shows the largest moment so far. For a shown 12,346,000 the unit is 1000, so
        // moments below 12,346,490 would print the same text and are not formatted.
        const std::string text = tavo::formatE4(M);
        front().setPanelText("Mu", text);
        muShown_ = tavo::val(text);
        muSameTextBelow_ = muShown_;
        if (muShown_ > 0) {
            // Less than half a unit of the fourth decimal above the shown value keeps its text.
            const double unit = std::pow(10.0, std::floor(std::log10(muShown_)) - 4);
            muSameTextBelow_ = muShown_ + 0.49 * unit;
        }
    }

    SolverRow row;
    row.step = s;
    row.load = load;
    row.displacement = midSpan;
    row.moment = M;
    row.curvature = totalCurvature;
    row.neutralAxisDepth = yn_;
    row.compressionForce = C_;
    // A watch pause can end the job here, before the step's file row and charts are written.
    if (opt_.TableSolver && !fncMainSolverTableRow(row, outputs_, watch_)) return false;
    if (opt_.FileSolver || gBatch) fncMainSolverFileRow(row, outputs_);
    // Views wait only if nothing is watched and no event turn is due; the table and file rows are
    // written at every step regardless.
    stepPending_ = deferViews_ && !front().eventsDue();
    if (!stepPending_) writeStepViews();

    if (opt_.ChartMomentCurvature) {
        tavo::Chart& c = front().chart(ChartKind::MomentCurvature);
        // The last row is kept free for the next point: it is filled now and a new empty row is
        // added behind it.
        const int r = c.RowCount();
        c.setPoint(r, 1, totalCurvature / 1e-6, M / 1000);
        c.setRowCount(r + 1);
    }
    if (opt_.ChartLoadDisplacement) {
        tavo::Chart& c = front().chart(ChartKind::LoadDisplacement);
        const int r = c.RowCount();
        c.setPoint(r, 1, midSpan, load / 1000);
        c.setRowCount(r + 1);
    }
    return true;
}

} // namespace

// The run object is local, so no solver state carries over to the next call except what was
// written to the used objects and the views.
bool fncMainSolver(const SectionParameter& secPrestress, const SectionParameter& secAxial) {
    AnalysisRun run(secPrestress, secAxial);
    return run.run();
}
