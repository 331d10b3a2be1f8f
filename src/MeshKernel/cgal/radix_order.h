// Stable orders of indices by unsigned keys, in linear time: the boolean's results are put in order by
// position and its candidate pairs are searched along x, over hundreds of thousands of elements.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace corkkit {

// A float's bits in an order that agrees with its value and puts -0 before +0, so that no two
// different coordinates tie.
inline std::uint32_t orderKey(float x) {
    const auto bits = std::bit_cast<std::uint32_t>(x);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

// Reorders `order` stably by key(i), of which only the low `bits` bits may be set. Each key is read once
// and travels with its index through passes of eleven bits, all counted in that one reading; a pass
// that would move nothing (every key alike in its digit) is skipped.
template <class Key>
void radixOrder(std::vector<std::uint32_t>& order, unsigned bits, Key key) {
    constexpr unsigned kDigit = 11, kBuckets = 1u << kDigit, kMaxPasses = 3;
    const std::size_t n = order.size();
    const unsigned passes = std::min((bits + kDigit - 1) / kDigit, kMaxPasses);
    if (n < 2 || passes == 0) return;
    // Raw pointers in the loops: every index is in range by construction.
    std::vector<std::uint64_t> itemStore(n), movedStore(n);
    std::vector<std::uint32_t> startStore(kMaxPasses * kBuckets, 0);
    std::uint64_t *items = itemStore.data(), *moved = movedStore.data();
    std::uint32_t* const start = startStore.data();
    std::uint32_t* const indices = order.data();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t k = key(indices[i]);
        items[i] = std::uint64_t(k) << 32 | indices[i];
        ++start[k & (kBuckets - 1)];
        if (passes > 1) ++start[kBuckets + ((k >> kDigit) & (kBuckets - 1))];
        if (passes > 2) ++start[2 * kBuckets + ((k >> (2 * kDigit)) & (kBuckets - 1))];
    }
    for (unsigned p = 0; p < passes; ++p) {
        std::uint32_t* const count = start + p * kBuckets;
        const unsigned shift = 32 + p * kDigit;
        if (count[(items[0] >> shift) & (kBuckets - 1)] == n) continue;
        std::uint32_t sum = 0;
        for (unsigned d = 0; d < kBuckets; ++d)
            sum += std::exchange(count[d], sum);
        for (std::size_t i = 0; i < n; ++i)
            moved[count[(items[i] >> shift) & (kBuckets - 1)]++] = items[i];
        std::swap(items, moved);
    }
    for (std::size_t i = 0; i < n; ++i)
        indices[i] = std::uint32_t(items[i]);
}

// 0, 1, ... n - 1.
inline std::vector<std::uint32_t> identityOrder(std::uint32_t n) {
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    return order;
}

}  // namespace corkkit
