#include "MeshKernel/ballpivoting/BallPivotingAdapter.h"

#include <exception>

namespace meshkernel {

namespace {

// Beyond this the mesher's edge and triangle counts would no longer fit its int indices.
constexpr int kMaxPoints = 1 << 28;

}  // namespace

BallPivotingAdapter::BallPivotingAdapter() = default;
BallPivotingAdapter::~BallPivotingAdapter() = default;

bool BallPivotingAdapter::allocatePoints(int n) {
    mesher_.reset();
    points_.clear();
    points_.shrink_to_fit();
    normals_.clear();
    normals_.shrink_to_fit();
    // With the points gone the count goes too, so that no later call reaches storage that is no more.
    n_ = 0;
    if (n <= 3 || n > kMaxPoints) return false;
    try {
        points_.assign(3 * std::size_t(n), 0.0);
    } catch (const std::exception&) {
        return false;
    }
    n_ = n;
    return true;
}

void BallPivotingAdapter::setPoint(int i, float x, float y, float z) {
    if (i < 0 || i >= n_) return;
    double* p = &points_[3 * std::size_t(i)];
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

void BallPivotingAdapter::setNormal(int i, float x, float y, float z) {
    if (i < 0 || i >= n_) return;
    if (normals_.empty()) {
        try {
            normals_.assign(3 * std::size_t(n_), 0.0);
        } catch (const std::exception&) {
            return;  // the mesher does without
        }
    }
    double* p = &normals_[3 * std::size_t(i)];
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

bool BallPivotingAdapter::run() {
    if (n_ == 0) return false;
    mesher_ = std::make_unique<BallPivotingMesher>();
    if (!mesher_->setPoints(points_.data(), n_)) return false;
    if (!normals_.empty()) mesher_->setNormals(normals_.data());
    return mesher_->run();
}

int BallPivotingAdapter::triangleCount() const {
    return mesher_ ? mesher_->triangleCount() : 0;
}

bool BallPivotingAdapter::getPoint(int i, float& x, float& y, float& z) const {
    if (i < 0 || i >= n_) return false;
    const double* p = &points_[3 * std::size_t(i)];
    x = float(p[0]);
    y = float(p[1]);
    z = float(p[2]);
    return true;
}

bool BallPivotingAdapter::getTriangle(int i, int& a, int& b, int& c) const {
    return mesher_ && mesher_->triangle(i, a, b, c);
}

}  // namespace meshkernel
