#include "MeshKernel/random.h"

#include <atomic>
#include <cstdint>

namespace meshkernel {
namespace {

std::atomic<std::uint32_t> g_randomState{0};

}  // namespace

float uniformRandom() {
    std::uint32_t state = g_randomState.load(std::memory_order_relaxed), next;
    do {
        next = state * 1664525u + 1013904223u;
    } while (!g_randomState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    // The conversion rounds to nearest, so states within 128 of 2^32 give exactly 1.0.
    return float(next) * 0x1p-32f;
}

}  // namespace meshkernel
