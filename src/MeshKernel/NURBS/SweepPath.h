// A polyline with one frame direction per point turned into a smooth path to sweep a cross-section along:
// stray points cleaned up, corners rounded with circular fillets, each straight run and fillet fitted and
// sampled densely, the samples indexed by arc length. Without rounding, when the rounded path bends more
// tightly than the minimum radius, or when no segment could be sampled, the path is one cubic from the
// first to the last point (the fallback).
//
//   samplePoints(out)           50 points of the fallback, or the samples
//   sampleFrames(h, P, T, F)    points about h apart with unit tangents and rotation-minimising frame
//                               directions, twisted evenly towards the last input direction
//
// Short input: the cleanup needs 3 points and is skipped below; a path of one point or none has no samples
// and no fallback, and sampleFrames then returns nothing. With fewer than 2 output points, the tangent is
// the path's own ((1, 0, 0) when it has none). Missing frame directions are taken as (1, 0, 0).
#pragma once

#include <memory>
#include <vector>

#include "MeshKernel/NURBS/nlCurve.h"
#include "MeshKernel/Vec.h"

namespace meshkernel {

class SweepPath {
public:
    SweepPath(std::vector<point> polyline, std::vector<point> frameDirections, int maxDegree, float maxStep,
              bool roundCorners, float filletRadius, float unused, float minCurvatureRadius,
              bool skipCurvatureTest, bool cleanup);
    ~SweepPath();
    SweepPath(const SweepPath&) = delete;
    SweepPath& operator=(const SweepPath&) = delete;

    void samplePoints(std::vector<point>& out) const;
    void sampleFrames(float step, std::vector<point>& points, std::vector<point>& tangents,
                      std::vector<point>& frames) const;
    void roundCorners(float radius, const std::vector<point>& polyline, const std::vector<point>& directions);

    static float curveLength(const nlCurve& curve);
    static std::vector<point> sampleCurvePoints(const nlCurve& curve, int m);
    static std::vector<point> sampleCurveTangents(const nlCurve& curve, int m);

    const std::vector<point>& roundedPoints() const { return rounded_; }
    const std::vector<bool>& breakpoints() const { return breaks_; }
    const std::vector<point>& frameDirections() const { return dirs_; }
    const std::vector<int>& segmentStarts() const { return segStarts_; }
    const std::vector<point>& samples() const { return samples_; }
    const std::vector<point>& sampleTangents() const { return tangents_; }
    const std::vector<float>& normalizedArcLength() const { return normArc_; }
    const std::vector<float>& segmentParameters() const { return segParams_; }
    const std::vector<float>& arcLength() const { return arc_; }
    const nlCurve* fallbackCurve() const { return fallback_.get(); }
    bool cleanupKept() const { return cleanupKept_; }

private:
    void makeFallback(const std::vector<point>& P, const std::vector<point>& D, const point& s,
                      const point& e);

    std::vector<point> rounded_;
    std::vector<bool> breaks_;
    std::vector<point> dirs_;
    std::vector<int> segStarts_;
    std::vector<point> samples_;
    std::vector<point> tangents_;
    std::vector<float> normArc_;
    std::vector<float> segParams_;
    std::vector<float> arc_;
    std::unique_ptr<nlCurve> fallback_;
    bool cleanupKept_ = false;
};

}  // namespace meshkernel
