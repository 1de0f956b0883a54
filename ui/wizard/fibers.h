#pragma once
// Cutting a standard whole section (trapezoid, ellipse, I-section), less an optional hole, into
// horizontal fibre strips and appending them as solid rows. Plain C++: the wizard hands over
// the texts of its fields, so the generation is tested and measured without a screen.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wizard {

namespace shape {
constexpr int Trapezoid = 0;
constexpr int Ellipse = 1;
constexpr int ISection = 2; // whole only
constexpr int None = 2;     // hole only
} // namespace shape

// The wizard's inputs, as its option groups and fields hold them.
struct SectionInput {
    int whole = shape::Trapezoid;
    int hole = shape::None;
    int mode = 0; // 0 "in Number", 1 "in Height"
    std::array<std::string, 6> dims{"0", "0", "0", "0", "0", "0"}; // A..F
    std::string top = "0";                                          // P
    std::array<std::string, 3> holeDims{"0", "0", "0"};             // a, b, c
    std::string holeTop = "0";                                      // p
    std::string count = "100";
    std::string height = "10";
    int countMin = 5; // the up-down's limits at the moment of the call
    int countMax = 500;
};

// One strip. `sides` marks a hole-zone row: the two equal strips beside the hole (Number 2).
struct Fiber {
    double width = 0;
    double height = 0;
    double area = 0;
    double depth = 0;
    bool sides = false;
};

inline constexpr const char* kInvalidSection = "Invalid section.";

// The dimension fields by the names refusals give them: A..F, then a..c.
inline constexpr const char* kWholeNames[6] = {"Whole A", "Whole B", "Whole C", "Whole D", "Whole E", "Whole F"};
inline constexpr const char* kHoleNames[3] = {"Hollow a", "Hollow b", "Hollow c"};
// The refusal of a width, height or thickness below 0. The depths P and p may be negative.
std::string belowZero(const char* field, double value);

// Straight-line width of a trapezoid at `depth` (extrapolated outside it); NaN for height 0.
double fncLinearWidth(double topWidth, double bottomWidth, double height, double topDepth, double depth);
// Chord of an ellipse with the given bounding box at `depth`; NaN for height 0 and outside
// the band topDepth .. topDepth + height.
double fncEllipseWidth(double width, double height, double topDepth, double depth);

// Computes every row of the section without touching the model. Returns "" when the rows can
// be appended next to `solidCount` existing solids, else the message for the user: a field
// that is no number, a dimension below 0 or a count outside its limits (named), too many rows,
// or "Invalid section." (also for a section of no row or of no area).
// Raises error 51 for a shape or mode index outside its set.
std::string planFibers(const SectionInput& in, int solidCount, std::vector<Fiber>& rows);

// Appends the rows in one step (zone by zone, top down). False leaves gSolids and gSolidCount
// exactly as they were and puts the message into `refusal`.
bool fncAddFibers(const SectionInput& in, std::string& refusal);

} // namespace wizard
