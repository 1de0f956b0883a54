/*
 * Builds the global state that a solver run reads, so a test can start an analysis without input
 * files or windows. The constructor empties the global model and marks the job as running; the
 * static helpers then fill in a beam, section parts and options. After the run, tests read results
 * from the recording front or from the globals, which the solver also updates.
 */
#pragma once
// A headless analysis: settings in a fresh Windows directory, used copies built by hand, a
// recording front, and the job running.
#include "engine/modMain/model.h"
#include "engine/modMain/solver.h"
#include "engine/testing/recordingfront.h"
#include "platform/core/profile.h"
#include "tests/support/temp_windir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RunTest : public tavo::test::WinDirTest {
protected:
    RecordingFront fr;

    RunTest() {
        // Each vector keeps one blank element past its count, and the add helpers insert in front
        // of it.
        gUsedBeams.assign(2, Beam{});
        gUsedSolids.assign(1, Solid{});
        gUsedBars.assign(1, Bar{});
        gUsedTendons.assign(1, Tendon{});
        gUsedAxialForces.assign(1, AxialForce{});
        gUsedBeamCount = gUsedSolidCount = gUsedBarCount = gUsedTendonCount = gUsedAxialForceCount = 0;
        gJobState = JobRunning;
        gBatch = false;
        gMediaPath = "/media/";
        gProjectFile = winDir.file("beam.inp");
        // Nobody is there to resume a pause, so the next event turn does it. Only JobPaused is
        // changed, so an ended job stays ended. Tests that count pauses replace this hook.
        fr.onEvents = [] {
            if (gJobState == JobPaused) gJobState = JobRunning;
        };
    }
    // The job state is global and would otherwise carry over into the next test.
    ~RunTest() override { gJobState = JobIdle; }

    static void option(const char* key, const std::string& value) {
        tavo::WritePrivateProfileStringA("Option", key, value.c_str(), fncMainSettingsFile().c_str());
    }

    static void beam(double span, double flexuralSpan, double shearSpan, int fibres) {
        Beam b;
        b.Use = 1;
        b.Span = span;
        b.FlexuralSpan = flexuralSpan;
        b.ShearSpan = shearSpan;
        b.HalfSpanFiberNumber = static_cast<int16_t>(fibres);
        // A span of 6000 with 30 fibres gives 100; zero fibres give length 0 instead of a division
        // by zero.
        b.HalfSpanFiberLength = fibres > 0 ? span / 2 / fibres : 0;
        gUsedBeams.assign(2, Beam{});
        gUsedBeams[0] = b;
        gUsedBeamCount = 1;
    }

    static Solid& addSolid(const std::string& type, double area, double depth, double e) {
        Solid s;
        s.Use = 1;
        s.Type = type;
        s.Number = 1;
        s.Area = area;
        s.Depth = depth;
        s.ElasticModulus = e;
        gUsedSolids.insert(gUsedSolids.begin() + gUsedSolidCount, s);
        // The reference lasts only until the next insertion, which may move the elements. Setting
        // the count to 0 restarts filling at the front.
        return gUsedSolids[gUsedSolidCount++];
    }

    // b x h rectangle of n elastic strips from depth 0 down.
    static void elasticRectangle(double b, double h, int n, double e) {
        // Depths are strip centres: h = 600 and n = 200 give 1.5, 4.5, up to 598.5.
        for (int i = 0; i < n; ++i) addSolid("Elastic", b * h / n, (i + 0.5) * h / n, e);
    }

    static Bar& addBar(double area, double depth, double e) {
        Bar s;
        s.Use = 1;
        s.Type = "Elastic";
        s.Number = 1;
        s.Area = area;
        s.Depth = depth;
        s.ElasticModulus = e;
        gUsedBars.insert(gUsedBars.begin() + gUsedBarCount, s);
        return gUsedBars[gUsedBarCount++];
    }

    // The prestressing text is case-sensitive: "post-tensioning" makes the run throw Error51.
    static Tendon& addTendon(double area, double depth, double e, double strain, const char* prestressing) {
        Tendon t;
        t.Use = 1;
        t.Type = "Elastic";
        t.Number = 1;
        t.Area = area;
        t.Depth = depth;
        t.ElasticModulus = e;
        t.IntroductionStrain = strain;
        t.Prestressing = prestressing;
        gUsedTendons.insert(gUsedTendons.begin() + gUsedTendonCount, t);
        return gUsedTendons[gUsedTendonCount++];
    }

    static AxialForce& addAxialForce(double depth, double force, int16_t number = 1) {
        AxialForce a;
        a.Use = 1;
        a.Number = number;
        a.Depth = depth;
        a.Force = force;
        gUsedAxialForces.insert(gUsedAxialForces.begin() + gUsedAxialForceCount, a);
        return gUsedAxialForces[gUsedAxialForceCount++];
    }

    static SectionParameter section(double a, double yPrime, double i, double e) {
        SectionParameter p;
        p.A = a;
        p.yPrime = yPrime;
        p.I = i;
        p.ZPrime = i / yPrime;
        p.E = e;
        return p;
    }

    // Column c of the solver table's step rows (the last row is the empty one).
    std::vector<double> solverColumn(int c) {
        tavo::FlexGrid& g = fr.tableGrid(4);
        std::vector<double> out;
        // Index 0 is the zero-curvature step; a cell without a number reads as -999.
        for (int r = g.FixedRows(); r < g.Rows() - 1; ++r) out.push_back(g.number(r, c).value_or(-999));
        return out;
    }
    // Leaves out one heading row and the empty last row.
    int solverSteps() { return fr.tableGrid(4).Rows() - 2; }
};

// Solver table columns.
constexpr int kLoad = 1, kDisplacement = 2, kMoment = 3, kCurvature = 4, kDepth = 5, kCompression = 6;
