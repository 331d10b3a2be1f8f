// NURBS curves: built from control points or fitted through points (open or closed), evaluated with
// derivatives, tangents and radii of curvature, refined and split; and the linear solver of the fits.
//
//   nlCurve(p, n, points, knots)       the control points; knots (n + p + 1) copied, or uniform clamped on
//                                      [0, 1] when null; fewer than p + 1 points give the empty curve
//   nlCurve(points, n, paramType, p, closed, outParams)
//                                      global interpolation, chord length (0) or centripetal (1); closed
//                                      drops a last point equal to the first. Coincident consecutive points,
//                                      all points coinciding, fewer than p + 1 points, degree below 1, an
//                                      unknown paramType or a solution that is not finite give the empty
//                                      curve (with a verbose line)
//   empty curve                        degree 0, no net, no knots: evaluation gives the origin, getVertexNet
//                                      leaves the net alone, refine, insertKnot and splitAt do nothing
//   refine(tol)                        inserts knots until every window of p + 1 control points lies within
//                                      tol of its chord; a tolerance not above 0 (or NaN) does nothing, and
//                                      it stops at kMaxControlPoints with a verbose line
//   nlLinearSystem                     Gaussian elimination without pivoting, restricted to the band the
//                                      matrix's non-zeros span (the same operations as the full scheme)
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "MeshKernel/NURBS/nlContainers.h"
#include "MeshKernel/NURBS/nlKnots.h"

namespace meshkernel {

// The refinements stop growing a net at this many control points.
inline constexpr std::size_t kMaxControlPoints = 1000000;

class nlLinearSystem {
public:
    // A dense n x n row-major matrix and n x m right-hand sides.
    nlLinearSystem(int n, int m, std::vector<double> A, std::vector<double> B);
    // A band matrix: row r holds columns r - kl .. r + ku at r·(kl + ku + 1) + (c - r + kl).
    nlLinearSystem(int n, int m, int kl, int ku, std::vector<double> band, std::vector<double> B);

    // The n x m solution, row-major.
    const std::vector<double>& solution() const { return B_; }
    bool finite() const;

private:
    int n_, m_;
    std::vector<double> A_, B_;
};

class nlCurveBase {
public:
    virtual ~nlCurveBase() = default;
    virtual nlPoint evaluate(double u) const = 0;
    virtual void getVertexNet(nlVertexNet& net, double tol, bool sampled) const = 0;
};

class nlCurve : public nlCurveBase {
public:
    nlCurve() = default;
    nlCurve(const nlCurve& o);
    nlCurve& operator=(const nlCurve& o);
    nlCurve(int p, int n, std::vector<nlCtrlPoint> points, const double* knots);
    nlCurve(const nlPoint* points, int n, int paramType, int p, bool closed, std::vector<double>* outParams);
    ~nlCurve() override = default;

    bool isEmpty() const { return !net_ || !knots_; }
    nlCtrlPointNetCurve* getNet() { return net_.get(); }
    const nlCtrlPointNetCurve* getNet() const { return net_.get(); }
    nlKnotVector* getKnotVector() { return knots_.get(); }
    const nlKnotVector* getKnotVector() const { return knots_.get(); }
    int getDegree() const { return p_; }
    int getNumCtrlPts() const { return net_ ? static_cast<int>(net_->getNumPts()) : 0; }

    nlPoint evaluateHomogeneous(double u) const;
    nlPoint evaluate(double u) const override;
    std::vector<nlPoint> derivativesHomogeneous(double u, int k) const;
    std::vector<nlPoint> derivatives(double u, int k) const;
    nlVector tangent(double u) const;
    double curvatureRadius(double u) const;

    void insertKnot(double u, bool grow);
    void splitAt(double u, bool keepTail, bool renormalise);
    void refine(double tol);

    void getVertexNet(nlVertexNet& net, double tol, bool sampled) const override;
    void sampleUniform(nlVertexNet& net, double tol) const;

private:
    void makeEmpty();
    bool interpolate(int paramType, const nlPoint* points, int n, int p, std::vector<double>* outParams);
    bool interpolateClosed(int paramType, const nlPoint* points, int n, int p,
                           std::vector<double>* outParams);

    int p_ = 0;
    std::unique_ptr<nlCtrlPointNetCurve> net_;
    std::unique_ptr<nlKnotVector> knots_;
};

// binomial(j, i) for 0 <= i, j < 64, exact; 0 for any other pair and for i > j.
std::int64_t binomial(int j, int i);

}  // namespace meshkernel
