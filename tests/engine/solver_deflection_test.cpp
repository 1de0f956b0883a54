// Half-span deflection and the fibre search of the moment-curvature list.
#include "engine/modMain/solver.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SpanDeflection, RunningSumsAgreeWithTheDoubleSum) {
    for (int n : {1, 7, 300, 800}) {
        const double span = 7200, dx = span / 2 / n;
        std::vector<double> phi(static_cast<std::size_t>(n) + 1);
        for (int i = 0; i < n; ++i) phi[i] = 1e-5 * (1 + std::sin(0.37 * i)) + 2e-6 * (i % 5); // all positive
        SpanDeflection d;
        fncMainSpanDeflection(phi, n, span, dx, d);
        double theta = 0;
        for (int i = 0; i < n; ++i) theta += phi[i] * dx;
        EXPECT_NEAR(d.rotation, theta, std::abs(theta) * 1e-14);
        double mid = span / 2 * theta;
        for (int j = 0; j < n; ++j) mid -= dx * phi[j] * dx * (j + 0.5);
        EXPECT_NEAR(d.displacement[0], mid, std::abs(mid) * 1e-12) << n;
        for (int i = 0; i < n; ++i) {
            double ref = (span / 2 - (i + 0.5) * dx) * theta;
            for (int k = i + 1; k < n; ++k) ref -= dx * phi[k] * dx * (k - i);
            ASSERT_NEAR(d.displacement[static_cast<std::size_t>(i) + 1], ref, std::abs(ref) * 1e-12) << n << " " << i;
        }
    }
}

TEST(SpanDeflection, ConstantCurvatureGivesTheParabola) {
    // delta(x) = phi ((L/2)^2 - x^2) / 2 at the fibre centres, by integrating twice.
    const int n = 10;
    const double span = 2000, dx = 100, phi0 = 2e-6;
    SpanDeflection d;
    fncMainSpanDeflection(std::vector<double>(n + 1, phi0), n, span, dx, d);
    EXPECT_NEAR(d.displacement[0], phi0 * 1000 * 1000 / 2, 1e-12);
    for (int i = 0; i < n; ++i) {
        const double x = (i + 0.5) * dx;
        // The fibre-centre sums add phi dx^2 / 8 to the parabola at every centre.
        EXPECT_NEAR(d.displacement[i + 1], phi0 * (1000.0 * 1000 - x * x) / 2 + phi0 * dx * dx / 8, 1e-12) << i;
    }
    SpanDeflection none;
    fncMainSpanDeflection({0.0}, 0, span, 0, none);
    EXPECT_EQ(none.rotation, 0);
    EXPECT_EQ(none.displacement, std::vector<double>{0});
}

TEST(FiberCurvature, SearchesForwardThenBackwardFromTheSegmentIndex) {
    // Moment-curvature points 0..3: (0, 0), (10, 1), (20, 3), (15, 4).
    const std::vector<MomentCurvature> list = {{0, 0}, {10, 1}, {20, 3}, {15, 4}, {99, 99}};
    struct Case {
        double moment;
        int32_t start;
        double phi;
        int32_t segment;
    } cases[] = {
        {5, 0, 0.5, 0},
        {10, 0, 1, 0},   // on a point: the first segment in search order
        {10, 2, 1, 2},   // forward (20, 15) misses, backward (10, 20) hits
        {17.5, 0, 2.5, 1},
        {17.5, 2, 3.5, 2}, // forward from 2: the falling segment (20, 15)
        {5, 3, 0.5, 1},  // nothing forward from 3: backward down to (0, 10)
        {25, 0, -7, 0},  // enclosed by none: the zero-moment curvature, index kept
        {-1, 2, -7, 2},
    };
    for (const Case& c : cases) {
        int32_t seg = c.start;
        EXPECT_NEAR(fncMainFiberCurvature(list, 3, c.moment, -7, seg), c.phi, 1e-12) << c.moment << " " << c.start;
        EXPECT_EQ(seg, c.segment) << c.moment << " " << c.start;
    }
    int32_t seg = 0;
    EXPECT_EQ(fncMainFiberCurvature(list, 0, 0, -7, seg), -7); // one point: no segment yet
}

TEST(FiberCurvature, TreeSearchGivesExactlyTheScansAnswer) {
    // Rising, falling and flat stretches, repeated values, every start index.
    std::vector<MomentCurvature> list;
    unsigned seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    double m = 0;
    for (int i = 0; i < 400; ++i) {
        const unsigned r = next() % 10;
        m += r < 5 ? 1.0 : r < 7 ? 0.0 : r < 9 ? -1.5 : -2; // a walk without drift
        list.push_back({m, i * 0.01});
    }
    MomentCurvatureSearch search;
    // Fibres that keep their segment index and hint from step to step, as in a run.
    std::vector<int32_t> scanSeg(161, 0), treeSeg(161, 0);
    std::vector<MomentCurvatureSearch::Hint> hints(161);
    for (int32_t last = 0; last < 400; ++last) {
        search.append(list[last].Moment);
        for (int f = 0; f < 161; ++f) {
            const double x = -40 + 0.5 * f + 0.01 * (last % 3); // on and between the points
            const double pa = fncMainFiberCurvature(list, last, x, -1, scanSeg[f]);
            const double pb = search.curvature(list, last, x, -1, treeSeg[f], hints[f]);
            ASSERT_EQ(pa, pb) << last << " " << x;
            ASSERT_EQ(scanSeg[f], treeSeg[f]) << last << " " << x;
        }
        if (last % 37 != 0 && last != 399) continue;
        for (double x = -40; x <= 40; x += 0.5)
            for (int32_t g = 0; g <= last; g += 7) {
                int32_t a = g, b = g;
                const double pa = fncMainFiberCurvature(list, last, x, -1, a);
                const double pb = search.curvature(list, last, x, -1, b);
                ASSERT_EQ(pa, pb) << last << " " << x << " " << g;
                ASSERT_EQ(a, b) << last << " " << x << " " << g;
            }
    }
}
