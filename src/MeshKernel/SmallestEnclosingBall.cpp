#include "MeshKernel/SmallestEnclosingBall.h"

#include <cmath>
#include <iterator>

namespace meshkernel {
namespace {

// Each round grows the ball strictly, so a handful of rounds is normal; the bound only matters when
// rounding on extreme coordinates keeps producing tiny gains.
constexpr int kMaxPivotRounds = 1000;

}  // namespace

SmallestEnclosingBall::SmallestEnclosingBall(const std::vector<point>& points) {
    for (const point& p : points)
        if (isFinite(p)) points_.push_back(p);
    if (points_.empty()) return;
    pivot();
    if (!std::isfinite(sqrR_) || !isFinite(center_)) {
        // Coordinates so large that their squares overflow: there is no ball to report.
        center_ = point();
        sqrR_ = -1.0f;
    }
}

bool SmallestEnclosingBall::push(const point& p) {
    if (m_ >= 4) return false;
    if (m_ == 0) {
        q0_ = p;
        c_[0] = p;
        sqrRs_[0] = 0.0f;
    } else {
        const point q = p - q0_;
        point vm = q;
        for (int i = 1; i < m_; ++i)
            vm -= ((2.0f / z_[i]) * dot(v_[i], q)) * v_[i];
        const float zm = 2.0f * len2(vm);
        // A zero zm would divide by zero below; it means p adds no dimension to the support either.
        if (!(zm > 0.0f) || zm < 1e-13f * sqrR_) return false;
        const float e = dist2(p, c_[m_ - 1]) - sqrRs_[m_ - 1];
        const float f = e / zm;
        v_[m_] = vm;
        z_[m_] = zm;
        c_[m_] = c_[m_ - 1] + f * vm;
        sqrRs_[m_] = sqrRs_[m_ - 1] + e * f / 2.0f;
    }
    center_ = c_[m_];
    sqrR_ = sqrRs_[m_];
    ++m_;
    return true;
}

void SmallestEnclosingBall::toFront(Iter it) {
    if (supportEnd_ == it) ++supportEnd_;
    points_.splice(points_.begin(), points_, it);
}

void SmallestEnclosingBall::moveToFront(Iter end) {
    supportEnd_ = points_.begin();
    if (m_ == 4) return;
    for (Iter k = points_.begin(); k != end;) {
        const Iter j = k++;
        if (excess(*j) > 0.0f && push(*j)) {
            moveToFront(j);
            pop();
            toFront(j);
        }
    }
}

void SmallestEnclosingBall::pivot() {
    Iter t = std::next(points_.begin());
    moveToFront(t);
    for (int round = 0; round < kMaxPivotRounds; ++round) {
        float maxExcess = 0.0f;
        Iter pivot = points_.end();
        for (Iter k = t; k != points_.end(); ++k) {
            const float e = excess(*k);
            if (e > maxExcess) {
                maxExcess = e;
                pivot = k;
            }
        }
        if (pivot == points_.end()) return;
        t = supportEnd_;
        if (t == pivot) ++t;
        const float oldSqrR = sqrR_;
        if (!push(*pivot)) return;
        moveToFront(supportEnd_);
        pop();
        toFront(pivot);
        if (!(sqrR_ > oldSqrR)) return;
    }
}

}  // namespace meshkernel
