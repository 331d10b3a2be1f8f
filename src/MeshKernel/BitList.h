// A packed list of bools with its own size: the selection bits of meshes.
// Bits beyond the size read as clear. set() is for one thread; setAtomic() may be called by several
// threads on bits that share a word without losing updates. Bits i and j share a word exactly when
// i / kWordBits == j / kWordBits, so threads that each take whole runs of kWordBits bits may use set().
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace meshkernel {

class BitList {
public:
    static constexpr std::size_t kWordBits = 64;

    BitList() = default;
    explicit BitList(std::size_t n) { resize(n); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Keeps the existing bits; new bits are clear. Shrinking drops the tail.
    void resize(std::size_t n) {
        words_.resize((n + kWordBits - 1) / kWordBits, 0);
        size_ = n;
        clearTail();
    }
    void clear() {
        words_.clear();
        size_ = 0;
    }
    // Clears every bit, keeping the size.
    void reset() { std::fill(words_.begin(), words_.end(), 0); }

    bool test(std::size_t i) const { return i < size_ && (words_[i >> 6] >> (i & 63) & 1u); }
    bool operator[](std::size_t i) const { return test(i); }

    void set(std::size_t i, bool value = true) {
        std::uint64_t mask = std::uint64_t(1) << (i & 63);
        if (value)
            words_[i >> 6] |= mask;
        else
            words_[i >> 6] &= ~mask;
    }
    void setAtomic(std::size_t i, bool value) {
        std::uint64_t mask = std::uint64_t(1) << (i & 63);
        std::atomic_ref<std::uint64_t> word(words_[i >> 6]);
        if (value)
            word.fetch_or(mask, std::memory_order_relaxed);
        else
            word.fetch_and(~mask, std::memory_order_relaxed);
    }

    std::size_t count() const {
        std::size_t n = 0;
        for (std::uint64_t w : words_)
            n += std::size_t(__builtin_popcountll(w));
        return n;
    }

    friend bool operator==(const BitList& a, const BitList& b) {
        return a.size_ == b.size_ && a.words_ == b.words_;
    }

private:
    void clearTail() {
        if (size_ & 63) words_.back() &= (std::uint64_t(1) << (size_ & 63)) - 1;
    }

    std::vector<std::uint64_t> words_;
    std::size_t size_ = 0;
};

}  // namespace meshkernel
