// Which sound requests reach the sound system, on a clock the test sets.
#include "platform/core/soundgate.h"

#include <gtest/gtest.h>

namespace {

constexpr long long ms = 1'000'000;

TEST(SoundGate, AFileStartsAgainOnlyWhenEndedAndAfterTheGap)
{
    tavo::SoundGate gate;
    EXPECT_TRUE(gate.admit("a.wav", 0));
    gate.started("a.wav", 0, 1);
    EXPECT_FALSE(gate.admit("a.wav", 50 * ms));   // playing, and too soon
    EXPECT_FALSE(gate.admit("a.wav", 500 * ms));  // still playing
    EXPECT_TRUE(gate.admit("b.wav", 50 * ms));    // another file has its own gate
    gate.finished(1);
    EXPECT_TRUE(gate.admit("a.wav", 500 * ms));
    gate.started("a.wav", 500 * ms, 2);
    gate.finished(2); // a short sound
    EXPECT_FALSE(gate.admit("a.wav", 599 * ms));
    EXPECT_TRUE(gate.admit("a.wav", 600 * ms));
    // A request that did not start still counts as a start for the gap.
    gate.started("a.wav", 600 * ms, 0);
    EXPECT_FALSE(gate.admit("a.wav", 650 * ms));
    EXPECT_TRUE(gate.admit("a.wav", 700 * ms));
}

TEST(SoundGate, AtMostTenStartsASecondFromAStepLoop)
{
    tavo::SoundGate gate;
    int starts = 0;
    uint32_t id = 0;
    for (long long t = 0; t < 1000 * ms; t += ms / 10) { // a request every 0.1 ms
        if (!gate.admit("step.wav", t))
            continue;
        ++starts;
        gate.started("step.wav", t, ++id);
        gate.finished(id);
    }
    EXPECT_EQ(starts, 10);
}

TEST(SoundGate, SwitchedOffRefusesEverythingAndSaysSoOnce)
{
    tavo::SoundGate gate;
    EXPECT_FALSE(gate.off());
    EXPECT_TRUE(gate.switchOff());
    EXPECT_FALSE(gate.switchOff());
    EXPECT_TRUE(gate.off());
    EXPECT_FALSE(gate.admit("a.wav", 0));
}

} // namespace
