/*
 * Draws from one shared atomic state, stepped with UniformRandom's own arithmetic.
 */
#include "MeshKernel/random.h"

#include <atomic>

namespace meshkernel {
namespace {

std::atomic<std::uint32_t> g_randomState{0};

}  // namespace

float uniformRandom() {
    std::uint32_t state = g_randomState.load(std::memory_order_relaxed), next;
    // A failed exchange reloads state, so next must be computed again.
    do {
        next = UniformRandom::step(state);
    } while (!g_randomState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return UniformRandom::toUnit(next);
}

}  // namespace meshkernel
