// The sine generator's words as the instrument receives them (command 98), the frequency it
// really produces, and the sampling-clock divider for a leakage-free 2048-sample record.
#include "run/CRunEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Generated {
    std::vector<int> wire; // the seven words of command 98
    float frequency;
};

Generated Generate(float amplitude, float f)
{
    CRunEngine e;
    e.m_fAmplitude = amplitude;
    e.m_fFrequency = f;
    Generated g;
    g.frequency = e.SetSineFrequency();
    int32_t words[152];
    const int n = e.BuildPayload(98, words);
    g.wire.assign(words, words + n);
    return g;
}

} // namespace

TEST(SineGenerator, WordsInWireOrderAndTheFrequencyProduced)
{
    const struct {
        float amplitude, f;
        std::vector<int>
            wire; // divider-2 reload, on, prescaler, phase low, high, amplitude, full range
        double produced;
    } cases[] = {
        // Small amplitude at an audio frequency: coded ten times larger, full range off.
        {0.005f, 1000, {0, 0, 1, 5368, 0, 289, 0}, 999.868},
        // Not below 10 kHz: full range, the code of the amplitude itself.
        {0.005f, 20000, {0, 0, 1, 9070, 6, 28, 1}, 19999.966},
        {0.5f, 100, {0, 0, 10, 5368, 0, 2895, 1}, 99.9868}, // exactly 100 Hz: prescaler 10
        {0.5f, 10, {0, 0, 100, 5368, 0, 2895, 1}, 9.99868},
        {0.5f, 1, {252, 1, 250, 5368, 0, 2895, 1}, 0.999868}, // first band of the second divider
        {0.5f, 0.05f, {216, 1, 250, 2684, 0, 2895, 1}, 0.04999339},
        {0.5f, 0.01f, {56, 1, 250, 2684, 0, 2895, 1}, 0.009998679},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amplitude << " V " << c.f << " Hz");
        const Generated g = Generate(c.amplitude, c.f);
        EXPECT_EQ(g.wire, c.wire);
        EXPECT_NEAR(g.frequency, c.produced, c.produced * 2e-6);
    }
}

TEST(SineGenerator, DividerFitsWholePeriodsIntoTheRecord)
{
    CRunEngine e;
    // At b = 100 the record lasts 2048 x 2 us: 7 periods of 1708.984375 Hz; 200 gives 14.
    const float f = 7 * 5e7f / 204800;
    e.FindFrequencyDivider(f, 101);
    EXPECT_EQ(e.m_fBestDivider, 200);
    e.FindFrequencyDivider(f, 50);
    EXPECT_TRUE(e.m_fBestDivider == 100 || e.m_fBestDivider == 200) << e.m_fBestDivider;
    // A divider past the search range tries nothing.
    e.FindFrequencyDivider(f, 255);
    EXPECT_EQ(e.m_fBestDivider, 0);
    // Below one period per record the longest record (largest divider) is nearest.
    e.FindFrequencyDivider(1.0f, 50);
    EXPECT_EQ(e.m_fBestDivider, 254);
}
