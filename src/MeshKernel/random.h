// The kernel's pseudo-random draws: one 32-bit linear congruential generator (state * 1664525 +
// 1013904223, times 2^-32 in single precision: a float in [0, 1], exactly 1.0 for the largest states).
//
//   uniformRandom()      the next draw of the one process-wide generator (starting from 0, never
//                        reseeded). Every caller in the process draws from the one sequence, so what a
//                        caller sees depends on every draw made before it, on any thread. Each draw
//                        advances the state by one atomic read-modify-write: draws from several threads
//                        never lose or repeat an update.
//   UniformRandom(seed)  a generator of its own, for work whose result must not depend on what else runs:
//                        next() gives the same sequence as the process-wide one would from the same state
//                        (seed 0: the sequence a fresh process starts with). One thread at a time.
// Neither can fail.
#pragma once

#include <cstdint>

namespace meshkernel {

float uniformRandom();

class UniformRandom {
public:
    explicit UniformRandom(std::uint32_t seed = 0) : state(seed) {}
    float next() { return toUnit(nextState()); }
    // The raw 32-bit state after the step, for integer draws.
    std::uint32_t nextState() {
        state = step(state);
        return state;
    }

    static constexpr std::uint32_t step(std::uint32_t s) { return s * 1664525u + 1013904223u; }
    // The conversion rounds to nearest, so states within 128 of 2^32 give exactly 1.0.
    static constexpr float toUnit(std::uint32_t s) { return float(s) * 0x1p-32f; }

private:
    std::uint32_t state;
};

}  // namespace meshkernel
