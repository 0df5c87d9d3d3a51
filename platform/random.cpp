/*
 * Hands out the program's uniform random floats. Random() returns the source installed by
 * SetRandomSource, or else a generator that is created on first use and kept until the program
 * ends. The installed source is only pointed to, so its owner must restore nullptr before
 * destroying it.
 */
#include "platform/random.h"

#include <chrono>
#include <random>

namespace Platform {

RandomSource::~RandomSource() = default;

namespace {

class StandardRandom final : public RandomSource {
public:
    StandardRandom() { seedFromClock(); }

    void seedFromClock() override
    {
        const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        // The seeding count goes in beside both halves of the clock value, so two seedings within
        // one clock tick still get different input.
        std::seed_seq seq{static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32),
                          m_reseeds++};
        m_engine.seed(seq);
    }

    float next() override
    {
        // 24 random bits scaled by 2^-24: exactly representable in a float, so the
        // result is always below 1 (std::generate_canonical<float> can round up to 1.0).
        const std::uint32_t bits = m_engine() >> 8;
        return static_cast<float>(bits) * (1.0f / 16777216.0f);
    }

private:
    std::mt19937 m_engine;
    unsigned m_reseeds = 0;
};

RandomSource* g_source = nullptr;

} // namespace

std::unique_ptr<RandomSource> MakeStandardRandom()
{
    return std::make_unique<StandardRandom>();
}

RandomSource& Random()
{
    static const std::unique_ptr<RandomSource> standard = MakeStandardRandom();
    return g_source ? *g_source : *standard;
}

void SetRandomSource(RandomSource* source)
{
    g_source = source;
}

} // namespace Platform
