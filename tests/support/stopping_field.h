// A unit sphere that raises a stop flag at its n-th evaluation (0: never): a stop that arrives while a
// grid is sampled, at a known point of the build rather than at a time.
#pragma once

#include <atomic>

#include "MeshKernel/SDF/sdf_entities.h"

class StoppingSphere final : public meshkernel::SDF_Base {
public:
    StoppingSphere(std::atomic<bool>& stop, long raiseAt)
        : sphere_(meshkernel::point(0, 0, 0), 1.0f), stop_(stop), raiseAt_(raiseAt) {
        setBoundsFrom(sphere_.getBounds());
    }
    double distance(const meshkernel::dpoint& p) const override {
        if (calls_.fetch_add(1) + 1 == raiseAt_) stop_ = true;
        return sphere_.distance(p);
    }
    long calls() const { return calls_.load(); }

private:
    meshkernel::SDF_Sphere sphere_;
    std::atomic<bool>& stop_;
    long raiseAt_;
    mutable std::atomic<long> calls_{0};
};
