// The uniform random generator of the seat change, behind an interface that tests replace.
#pragma once

#include <memory>

namespace Platform {

class RandomSource {
public:
    virtual ~RandomSource();
    // Re-seeds from a high-resolution clock, so that every run draws a fresh sequence.
    virtual void seedFromClock() = 0;
    // The next value, uniform in [0, 1) with single precision; never 1.0.
    virtual float next() = 0;
};

RandomSource& Random();
// Installs a source (not owned); nullptr restores the standard generator.
void SetRandomSource(RandomSource* source);

// The standard generator (std::mt19937 seeded from the clock).
std::unique_ptr<RandomSource> MakeStandardRandom();

} // namespace Platform
