// Tensor-product NURBS surfaces: skinned (lofted) through section curves, evaluated with clamping,
// refined by knot insertion until the control grid is flat and tessellated into a welded mesh.
//
//   nlSurface(curves, count, curvesAsColumns)
//                      the skin through count >= 3 compatible sections (the control-point count, degree
//                      and knots of the first); otherwise, or when no line across the sections has any
//                      length, or the fit is not finite, the surface stays empty (verbose line)
//   evaluate(u, v)     u outside its knot range is clamped with the line "Surface Eval. Out of bounds U: "
//                      on standard output; v is clamped silently
//   getVertexNet(tol)  tol > 0: a refined copy's control grid (refinement stops at kMaxControlPoints with a
//                      verbose line); otherwise the own grid
//   getEdgeMesh(tol)   the grid of getVertexNet(tol) as an edge mesh (triangulateVertexNet)
//   tessellate(tol)    two triangles per grid cell, welded; the caller owns the mesh (empty for an empty
//                      surface)
//   surfaceParams      reports a zero chord on standard output ("Zero Chord Length @: ", "start pt: ",
//                      "end pt: ") and leaves lines of no length out of the average; empty when none is left
#pragma once

#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/NURBS/nlContainers.h"
#include "MeshKernel/NURBS/nlCurve.h"

namespace meshkernel {

class nlSurfaceBase {
public:
    virtual ~nlSurfaceBase() = default;
    virtual nlPoint evaluate(double u, double v) const = 0;
    virtual void getVertexNet(nlVertexNet& net, double tol) const = 0;
    virtual void getEdgeMesh(nlEdgeFaceMesh& mesh, double tol) const = 0;
    virtual nlPoint evaluateWithBasis(double u, double v, const double* Nu, const double* Nv) const = 0;
};

class nlSurface : public nlSurfaceBase {
public:
    nlSurface();
    nlSurface(const nlSurface& o);
    nlSurface& operator=(const nlSurface&) = delete;
    nlSurface(const nlCurve* const* curves, int count, bool curvesAsColumns);
    ~nlSurface() override;

    bool isEmpty() const { return !net_ || !knotsU_ || !knotsV_; }
    const nlCtrlPointNetSurface* getNet() const { return net_.get(); }
    const nlKnotVector* getKnotsU() const { return knotsU_.get(); }
    const nlKnotVector* getKnotsV() const { return knotsV_.get(); }
    int getDegreeU() const { return p_; }
    int getDegreeV() const { return q_; }
    ptrList<nlCurve>& curves() { return *curves_; }

    nlPoint evaluateHomogeneous(double u, double v, const double* Nu, const double* Nv) const;
    nlPoint evaluate(double u, double v) const override;
    nlPoint evaluateWithBasis(double u, double v, const double* Nu, const double* Nv) const override;
    void getVertexNet(nlVertexNet& net, double tol) const override;
    void getEdgeMesh(nlEdgeFaceMesh& mesh, double tol) const override;
    Mesh* tessellate(double tol) const;

    void insertKnot(double u, int direction, bool grow);
    bool refineU(double tol, bool onePass);
    bool refineV(double tol, bool onePass);

    static std::vector<double> surfaceParams(int paramType, const nlPoint* points, int rows, int cols,
                                             bool ofColumns);
    static std::vector<nlCtrlPoint> interpolateLine(const nlPoint* points, int count, const double* params,
                                                    const nlKnotVector& knots);
    static int getNumCtrlPts(const nlCurve& curve) { return curve.getNumCtrlPts(); }

private:
    bool clampParams(double& u, double& v) const;
    bool refineDir(int direction, double tol, bool onePass);
    std::size_t numCtrlPts() const { return net_ ? net_->getNumPts() : 0; }

    int p_ = 0, q_ = 0;
    std::unique_ptr<nlCtrlPointNetSurface> net_;
    std::unique_ptr<nlKnotVector> knotsU_, knotsV_;
    std::unique_ptr<ptrList<nlCurve>> curves_;
};

// The edge mesh of a vertex grid (vertex index r·cols + c): per cell the top and left edges (shared with
// the cells above and before), the diagonal (a + 1, a + cols), the right and bottom edges, then the faces
// (top, left, diagonal) and (bottom, right, diagonal).
void triangulateVertexNet(const nlVertexNet& net, nlEdgeFaceMesh& mesh);

}  // namespace meshkernel
