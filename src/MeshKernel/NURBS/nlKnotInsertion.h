// Knot insertion shared by curves and surfaces (internal to the NURBS folder).
//
//   InsertionLine<T>  a sequence whose front part is final (a vector) and whose rest is a deque, so that a
//                     pass inserting many knots from left to right costs linear time instead of shifting
//                     the whole array at every insertion; the results are those of plain insertion
//   boehmInsert       one insertion by Boehm's rule at span s with the ratios a[0..p-1]: Q_i =
//                     a_i·P[s-p+1+i] + (1 - a_i)·P[s-p+i] (flag of P[s-p+1+i]) takes s-p+1..s, the points
//                     from s on move up one place
//   boehmRatios       the ratios for inserting u in span s of the knots U
//   BasisBuffers      basis functions and their scratch on the stack for the degrees in use
//   spanFrom          the span of u (u below the last knot) searched forward from a span known to lie at or
//                     before it; -1 when u is not below the last knot
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "MeshKernel/NURBS/nlKnots.h"

namespace meshkernel::nurbs_detail {

template <class T>
class InsertionLine {
public:
    explicit InsertionLine(std::vector<T> v) : rest_(v.begin(), v.end()) {}

    std::size_t size() const { return done_.size() + rest_.size(); }
    T& operator[](std::size_t g) { return g < done_.size() ? done_[g] : rest_[g - done_.size()]; }
    // g must not lie in the final part.
    void insertAt(std::size_t g, const T& v) {
        rest_.insert(rest_.begin() + static_cast<std::ptrdiff_t>(g - done_.size()), v);
    }
    // Marks everything before g final.
    void commit(std::size_t g) {
        while (done_.size() < g && !rest_.empty()) {
            done_.push_back(rest_.front());
            rest_.pop_front();
        }
    }
    std::size_t committed() const { return done_.size(); }
    std::vector<T> finish() {
        commit(size());
        return std::move(done_);
    }

private:
    std::vector<T> done_;
    std::deque<T> rest_;
};

template <class Knots>
void boehmRatios(Knots& U, double u, int s, int p, double* a) {
    for (int i = 0; i < p; ++i) {
        const double lo = U[static_cast<std::size_t>(s - p + 1 + i)];
        a[i] = (u - lo) / (U[static_cast<std::size_t>(s + 1 + i)] - lo);
    }
}

template <class Line>
void boehmInsert(Line& P, int s, int p, const double* a) {
    std::vector<nlCtrlPoint> Q(static_cast<std::size_t>(p));
    for (int i = 0; i < p; ++i) {
        const nlCtrlPoint& P1 = P[static_cast<std::size_t>(s - p + 1 + i)];
        const nlCtrlPoint& P0 = P[static_cast<std::size_t>(s - p + i)];
        const double ai = a[i], bi = 1.0 - a[i];
        nlCtrlPoint q = nlPoint(ai * P1.x() + bi * P0.x(), ai * P1.y() + bi * P0.y(),
                                ai * P1.z() + bi * P0.z(), ai * P1.w() + bi * P0.w());
        q.setSel(P1.isSel());
        Q[static_cast<std::size_t>(i)] = q;
    }
    nlCtrlPoint moved = P[static_cast<std::size_t>(s)];
    P.insertAt(static_cast<std::size_t>(s), moved);
    for (int i = 0; i < p; ++i)
        P[static_cast<std::size_t>(s - p + 1 + i)] = Q[static_cast<std::size_t>(i)];
}

template <class Knots>
int spanFrom(Knots& U, double u, int from) {
    const std::size_t m = U.size();
    if (m < 2 || !(u < U[m - 1]) || from < 0) return -1;
    std::size_t i = static_cast<std::size_t>(from);
    while (i + 1 < m - 1 && !(u < U[i + 1]))
        ++i;
    return static_cast<int>(i);
}

// Basis buffers on the stack for the degrees in use; a heap fallback above.
struct BasisBuffers {
    explicit BasisBuffers(int p) {
        if (p + 1 > kInline) heap.resize(3 * static_cast<std::size_t>(p + 1));
        N = heap.empty() ? inl.data() : heap.data();
        scratch = N + p + 1;
    }
    static constexpr int kInline = 16;
    std::array<double, 3 * kInline> inl;  // every entry is written before it is read
    std::vector<double> heap;
    double* N;
    double* scratch;
};

}  // namespace meshkernel::nurbs_detail
