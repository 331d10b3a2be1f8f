/*
 * Builds, evaluates, refines and meshes a rational tensor-product surface: a control net whose
 * rows run in u and columns in v, with a degree and a knot vector for each direction. The skinning
 * constructor takes parameters from surfaceParams and solves each line across the sections with
 * interpolateLine. Evaluation clamps the parameters, sums in homogeneous coordinates and divides
 * by the weight last. Knot insertion and refinement must replace the net and the knot vector
 * together, since each fixes the size of the other. Mesh output refines a copy and takes its
 * control points as vertices, so the surface itself stays as it was.
 */
#include "MeshKernel/NURBS/nlSurface.h"

#include <cmath>
#include <iomanip>
#include <iostream>

#include "MeshKernel/NURBS/nlKnotInsertion.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/cleaner.h"

namespace meshkernel {

using nurbs_detail::InsertionLine;

namespace {

enum class Pass { Flat, Inserted, Stuck };

}  // namespace

nlSurface::nlSurface() : curves_(std::make_unique<ptrList<nlCurve>>()) {}

nlSurface::~nlSurface() = default;

// A deep copy: net, knot vectors and trailing curves are duplicated, so refining the copy cannot
// touch the source. Delegating to the default constructor creates curves_ before the loop appends
// to it. An empty source leaves the net and knot pointers null.
nlSurface::nlSurface(const nlSurface& o) : nlSurface() {
    p_ = o.p_;
    q_ = o.q_;
    if (o.net_) net_ = std::make_unique<nlCtrlPointNetSurface>(*o.net_);
    if (o.knotsU_) knotsU_ = std::make_unique<nlKnotVector>(*o.knotsU_);
    if (o.knotsV_) knotsV_ = std::make_unique<nlKnotVector>(*o.knotsV_);
    for (auto* it = o.curves_->first(); it; it = it->next)
        if (it->item) curves_->append(new nlCurve(*it->item), true);
}

// Skins the sections: their control points, not points on them, are interpolated across the
// sections with degree 2, which needs at least three control points and hence three sections. Each
// early return leaves the surface as the delegated constructor made it, because members are
// assigned only after every line has been solved.
nlSurface::nlSurface(const nlCurve* const* C, int count, bool curvesAsColumns) : nlSurface() {
    if (!C || count < 3) {
        verbose_printf("nlSurface: %d sections cannot be skinned; the surface is empty\n", count);
        return;
    }
    // Section 0 is checked first, so the others are compared with a section that exists.
    for (int i = 0; i < count; ++i) {
        const nlCurve* c = C[i];
        // Sections must agree in point count, degree and exact knot values because the surface has
        // one knot vector along them, copied from section 0. The null and empty tests come first
        // so that the later terms can dereference c.
        const bool differs = !c || c->isEmpty() || c->getNumCtrlPts() != C[0]->getNumCtrlPts() ||
                             c->getDegree() != C[0]->getDegree() ||
                             !(*c->getKnotVector() == *C[0]->getKnotVector());
        if (differs) {
            verbose_printf("nlSurface: section %d is empty or differs from the first; the surface is empty\n",
                           i);
            return;
        }
    }
    const int n = C[0]->getNumCtrlPts();
    // Section i becomes column i or row i. With 4 sections of 6 points, curvesAsColumns gives a 6
    // x 4 grid, otherwise 4 x 6.
    const int rows = curvesAsColumns ? n : count, cols = curvesAsColumns ? count : n;
    std::vector<nlPoint> grid(static_cast<std::size_t>(rows) * cols);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < n; ++j) {
            const nlPoint& pt = C[i]->getNet()->getPts()[j];
            grid[curvesAsColumns ? static_cast<std::size_t>(j) * cols + i
                                 : static_cast<std::size_t>(i) * cols + j] = pt;
        }
    // Type 1 spaces the sections by the square roots of their chords. One parameter list serves
    // all n lines, which is what lets them share the single knot vector built from it.
    const std::vector<double> params = surfaceParams(1, grid.data(), rows, cols, curvesAsColumns);
    if (params.empty()) {
        verbose_printf("nlSurface: the sections have no extent between them; the surface is empty\n");
        return;
    }
    auto across = std::make_unique<nlKnotVector>(static_cast<uint32_t>(count), 2, params.data());
    auto along = std::make_unique<nlKnotVector>(*C[0]->getKnotVector());
    std::vector<nlCtrlPoint> net(grid.size());
    std::vector<nlPoint> line(static_cast<std::size_t>(count));
    for (int j = 0; j < n; ++j) {
        auto index = [&](int i) {
            return curvesAsColumns ? static_cast<std::size_t>(j) * cols + i
                                   : static_cast<std::size_t>(i) * cols + j;
        };
        for (int i = 0; i < count; ++i)
            line[i] = grid[index(i)];
        // Solves line j, made of the j-th control point of each section. Weights are interpolated
        // along with x, y and z, so rational sections need no separate treatment.
        const std::vector<nlCtrlPoint> ctrl = interpolateLine(line.data(), count, params.data(), *across);
        for (int i = 0; i < count; ++i) {
            // One bad coordinate rejects the whole skin, since net is still a local and nothing
            // has been stored yet.
            if (!ctrl[i].isFinite()) {
                verbose_printf("nlSurface: the skin has no finite solution; the surface is empty\n");
                return;
            }
            net[index(i)] = ctrl[i];
        }
    }
    net_ = std::make_unique<nlCtrlPointNetSurface>(std::move(net), rows, cols);
    if (curvesAsColumns) {
        p_ = C[0]->getDegree(), q_ = 2;
        knotsU_ = std::move(along), knotsV_ = std::move(across);
    } else {
        p_ = 2, q_ = C[0]->getDegree();
        knotsU_ = std::move(across), knotsV_ = std::move(along);
    }
}

// Returns N parameters from 0 to 1 for interpolating L parallel lines of N points, averaging the
// normalised chord steps over the lines. With ofColumns the step runs from column to column and
// each row is a line. The result is empty when there are no points or no line has a finite,
// positive length.
std::vector<double> nlSurface::surfaceParams(int paramType, const nlPoint* pts, int rows, int cols,
                                             bool ofColumns) {
    const int N = ofColumns ? cols : rows, L = ofColumns ? rows : cols;
    if (N <= 0 || L <= 0) return {};
    auto at = [&](int i, int j) -> const nlPoint& {
        return ofColumns ? pts[static_cast<std::size_t>(j) * cols + i]
                         : pts[static_cast<std::size_t>(i) * cols + j];
    };
    std::vector<double> d(static_cast<std::size_t>(N) * L, 0.0), D(static_cast<std::size_t>(L), 0.0);
    for (int j = 0; j < L; ++j)
        for (int i = 1; i < N; ++i) {
            // The difference covers all four homogeneous coordinates, so a change of weight alone
            // counts as length too.
            const nlPoint diff = at(i, j) - at(i - 1, j);
            double dij = std::sqrt(diff.norm2());
            // A zero chord is only reported; it adds nothing to the line's length, and the line
            // still counts if its other chords are positive.
            if (dij == 0.0) {
                std::cout << "Zero Chord Length @: " << i << ", " << j << std::endl << "start pt: ";
                at(i - 1, j).print();
                std::cout << std::endl << "end pt: ";
                at(i, j).print();
                std::cout << std::endl;
            }
            if (paramType == 1) dij = std::sqrt(dij);
            d[static_cast<std::size_t>(j) * N + i] = dij;
            D[j] += dij;
        }
    // A line of no length has no parameters to offer; the average runs over the others.
    int used = 0;
    for (int j = 0; j < L; ++j)
        if (D[j] > 0.0 && std::isfinite(D[j])) ++used;
    if (used == 0) return {};
    std::vector<double> u(static_cast<std::size_t>(N), 0.0);
    // For a single line with chords 1 and 4, type 1 gives steps 1 and 2 of a total 3, so u = 0,
    // 1/3, 1; other types keep the plain chords and give u = 0, 1/5, 1.
    for (int i = 1; i <= N - 2; ++i) {
        double s = 0.0;
        for (int j = 0; j < L; ++j)
            if (D[j] > 0.0 && std::isfinite(D[j])) s += d[static_cast<std::size_t>(j) * N + i] / D[j];
        u[i] = u[i - 1] + s / used;
    }
    // Set directly instead of summed, so rounding cannot leave the last parameter beside 1. With N
    // = 1 the only parameter is therefore 1.
    u[static_cast<std::size_t>(N - 1)] = 1.0;
    return u;
}

// Finds the c control points whose curve over knots passes through points[k] at params[k]. It
// solves a c x c system, stored by rows, with four right-hand sides, one for each homogeneous
// coordinate.
std::vector<nlCtrlPoint> nlSurface::interpolateLine(const nlPoint* points, int c, const double* params,
                                                    const nlKnotVector& knots) {
    const std::size_t C = static_cast<std::size_t>(c);
    std::vector<double> A(C * C, 0.0), B(C * 4);
    const int d = knots.getDegree();
    // Unit rows at both ends make the first and last control points equal to the first and last
    // given points.
    A[0] = 1.0;
    A[(C - 1) * C + (C - 1)] = 1.0;
    for (int k = 1; k <= c - 2; ++k) {
        const int s = knots.findSpan(params[k]);
        if (s < d) continue;
        const std::vector<double> N = knots.basisFunctions(params[k]);
        // Only the d + 1 functions of span s are non-zero at this parameter, and they belong to
        // control points s - d to s. For d = 2 and s = 3 the row is filled in columns 1 to 3.
        for (int j = 0; j <= d; ++j)
            A[static_cast<std::size_t>(k) * C + (s - d + j)] = N[j];
    }
    for (int k = 0; k < c; ++k) {
        B[4 * k] = points[k].x(), B[4 * k + 1] = points[k].y(), B[4 * k + 2] = points[k].z(),
              B[4 * k + 3] = points[k].w();
    }
    nlLinearSystem sys(c, 4, std::move(A), std::move(B));
    const auto& X = sys.solution();
    std::vector<nlCtrlPoint> out(C);
    for (int k = 0; k < c; ++k)
        out[k] = nlPoint(X[4 * k], X[4 * k + 1], X[4 * k + 2], X[4 * k + 3]);
    return out;
}

// ---- evaluation --------------------------------------------------------------------------------------

bool nlSurface::clampParams(double& u, double& v) const {
    // The false result is how evaluateWithBasis learns that there is nothing to evaluate;
    // otherwise u and v are changed in place.
    if (isEmpty()) return false;
    const double umin = knotsU_->getFirst(), umax = knotsU_->getLast();
    auto report = [&]() {
        std::cout << std::setprecision(16) << "Surface Eval. Out of bounds U: " << u << "  Min: " << umin
                  << "  Max: " << umax << std::endl;
    };
    // The report comes before the assignment so that it prints the value the caller passed. A NaN
    // fails both comparisons and goes through unchanged, and v is clamped without a message.
    if (u > umax) report(), u = umax;
    if (umin > u) report(), u = umin;
    const double vmin = knotsV_->getFirst(), vmax = knotsV_->getLast();
    if (v > vmax) v = vmax;
    if (vmin > v) v = vmin;
    return true;
}

// Sums the (p_ + 1) x (q_ + 1) control points that act on the spans of u and v, without dividing
// by the weight. Nu and Nv may be null; if given, they must hold the degree + 1 basis values for
// the very spans evalSpan finds here.
nlPoint nlSurface::evaluateHomogeneous(double u, double v, const double* Nu, const double* Nv) const {
    if (isEmpty()) return nlPoint();
    const int s = knotsU_->evalSpan(u), t = knotsV_->evalSpan(v);
    nurbs_detail::BasisBuffers bu(p_), bv(q_);
    // Nu and Nv are redirected into bu and bv, which therefore have to live until the sums are
    // done.
    if (!Nu) knotsU_->basisInto(u, s, bu.N, bu.scratch), Nu = bu.N;
    if (!Nv) knotsV_->basisInto(v, t, bv.N, bv.scratch), Nv = bv.N;
    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
    for (int i = 0; i <= p_; ++i) {
        double tx = 0.0, ty = 0.0, tz = 0.0, tw = 0.0;
        for (int j = 0; j <= q_; ++j) {
            // For degrees 2 and 2 with s = 2 and t = 3, this reads rows 0 to 2 and columns 1 to 3.
            const nlCtrlPoint& P =
                net_->at(static_cast<uint32_t>(s - p_ + i), static_cast<uint32_t>(t - q_ + j));
            tx += Nv[j] * P.x(), ty += Nv[j] * P.y(), tz += Nv[j] * P.z(), tw += Nv[j] * P.w();
        }
        x += Nu[i] * tx, y += Nu[i] * ty, z += Nu[i] * tz, w += Nu[i] * tw;
    }
    return {x, y, z, w};
}

nlPoint nlSurface::evaluate(double u, double v) const {
    return evaluateWithBasis(u, v, nullptr, nullptr);
}

// Supplied basis values are used as they are, so they must match u and v after clamping, not the
// raw arguments.
nlPoint nlSurface::evaluateWithBasis(double u, double v, const double* Nu, const double* Nv) const {
    if (!clampParams(u, v)) return nlPoint();
    nlPoint r = evaluateHomogeneous(u, v, Nu, Nv);
    r.project();
    return r;
}

// ---- refinement --------------------------------------------------------------------------------------

void nlSurface::insertKnot(double u, int direction, bool /*grow*/) {
    if (isEmpty()) return;
    nlKnotVector& W = direction == 0 ? *knotsU_ : *knotsV_;
    // Written as a negated range test so that NaN is refused along with values outside the knots.
    if (!(u >= W.getFirst() && u <= W.getLast())) return;
    const int p = direction == 0 ? p_ : q_;
    const int s = W.evalSpan(u);
    std::vector<double> a(static_cast<std::size_t>(p));
    // The ratios depend on the knots alone, so one set, taken before W changes, serves every
    // control line.
    nurbs_detail::boehmRatios(W.knots(), u, s, p, a.data());
    const uint32_t rows = net_->getNumRows(), cols = net_->getNumCols();
    const uint32_t lines = direction == 0 ? cols : rows, len = direction == 0 ? rows : cols;
    std::vector<nlCtrlPoint> out(static_cast<std::size_t>(lines) * (len + 1));
    const uint32_t newCols = direction == 0 ? cols : cols + 1;
    for (uint32_t l = 0; l < lines; ++l) {
        std::vector<nlCtrlPoint> pts(len);
        for (uint32_t k = 0; k < len; ++k)
            pts[k] = direction == 0 ? net_->at(k, l) : net_->at(l, k);
        InsertionLine<nlCtrlPoint> line(std::move(pts));
        nurbs_detail::boehmInsert(line, s, p, a.data());
        for (uint32_t k = 0; k <= len; ++k)
            out[direction == 0 ? static_cast<std::size_t>(k) * newCols + l
                               : static_cast<std::size_t>(l) * newCols + k] = line[k];
    }
    // Each line has grown by one point and W now gains one knot, which keeps the point count at
    // knots - degree - 1.
    net_->setGrid(std::move(out), direction == 0 ? rows + 1 : rows, newCols);
    W.insertKnot(u, 1);
}

// One pass in a direction: every non-empty span whose control lines deviate from their chords by more than
// tol gets its midpoint, inserted in span order. The insertions of one pass are applied line by line in a
// single sweep, with the knots and ratios each insertion would see one after the other.
bool nlSurface::refineDir(int direction, double tol, bool onePass) {
    // Returns true when no span exceeds tol, and also for an empty surface or a degree below 2,
    // whose spans have no interior control points to deviate. False means that one pass was made,
    // or that the point limit or the knot spacing stopped it.
    if (isEmpty()) return true;
    const int p = direction == 0 ? p_ : q_;
    if (p < 2) return true;
    for (;;) {
        nlKnotVector& W = direction == 0 ? *knotsU_ : *knotsV_;
        const uint32_t rows = net_->getNumRows(), cols = net_->getNumCols();
        const uint32_t lines = direction == 0 ? cols : rows, len = direction == 0 ? rows : cols;
        std::vector<int> marked;
        // The walk ends when nextSpan gives 0; the test on j keeps a first span of 0 from ending
        // it at once.
        for (int k = W.firstSpan(), j = 0;; k = W.nextSpan(k), ++j) {
            if (j > 0 && k == 0) break;
            // Span k is shaped by control points k - p to k, so both ends must lie inside the
            // line. A single line above tol marks the span for all lines, because a knot always
            // cuts across the whole net.
            if (k - p >= 0 && static_cast<uint32_t>(k) < len) {
                for (uint32_t l = 0; l < lines; ++l) {
                    const double dev = direction == 0 ? net_->getColChordDev(static_cast<uint32_t>(k - p), l,
                                                                             static_cast<uint32_t>(p + 1))
                                                      : net_->getRowChordDev(l, static_cast<uint32_t>(k - p),
                                                                             static_cast<uint32_t>(p + 1));
                    if (dev > tol) {
                        marked.push_back(k);
                        break;
                    }
                }
            }
            if (W.getNumKnots() < 2) break;
        }
        if (marked.empty()) return true;
        Pass result = Pass::Inserted;
        // Each marked span adds one point to every line: a 4 x 5 net with 2 spans marked in u
        // grows by 2 · 5 to 30 points. The limit is checked before any work, so a pass is made
        // whole or not at all.
        if (numCtrlPts() + marked.size() * lines > kMaxControlPoints) {
            verbose_printf("nlSurface: refinement stopped at %zu control points\n", numCtrlPts());
            result = Pass::Stuck;
        }
        // The spans, ratios and knots each insertion sees after the ones before it.
        std::vector<int> spans;
        std::vector<double> ratios;
        InsertionLine<double> U(W.knots());
        for (std::size_t t = 0; result == Pass::Inserted && t < marked.size(); ++t) {
            const int k = marked[t];
            const double lo = W.getKnot(k), hi = W.getKnot(k + 1);
            const double mid = lo + (hi - lo) * 0.5;
            // Once lo and hi are neighbouring doubles the midpoint rounds onto one of them, and
            // inserting it would raise a multiplicity without splitting anything.
            if (!(mid > lo && mid < hi)) {
                verbose_printf("nlSurface: no knot span left to split\n");
                result = Pass::Stuck;
                break;
            }
            // marked holds span numbers from before the pass in increasing order, and each earlier
            // insertion moved the later spans up by one. Marked spans 2 and 3 thus become 2 and 4.
            const int s = k + static_cast<int>(t);
            ratios.resize(ratios.size() + static_cast<std::size_t>(p));
            // The pointer is taken after the resize, which may move the storage. The ratios of
            // insertion t start at t · p, where the sweep over the lines reads them.
            nurbs_detail::boehmRatios(U, mid, s, p, ratios.data() + ratios.size() - p);
            U.insertAt(static_cast<std::size_t>(s) + 1, mid);
            U.commit(static_cast<std::size_t>(std::max(s - p + 1, 0)));
            spans.push_back(s);
        }
        // Up to here only U, spans and ratios have changed, so a stuck pass leaves the net and
        // knots as they were.
        if (result == Pass::Stuck) return false;
        const uint32_t T = static_cast<uint32_t>(spans.size());
        const uint32_t newLen = len + T, newCols = direction == 0 ? cols : newLen;
        std::vector<nlCtrlPoint> out(static_cast<std::size_t>(lines) * newLen);
        for (uint32_t l = 0; l < lines; ++l) {
            std::vector<nlCtrlPoint> pts(len);
            for (uint32_t k = 0; k < len; ++k)
                pts[k] = direction == 0 ? net_->at(k, l) : net_->at(l, k);
            InsertionLine<nlCtrlPoint> line(std::move(pts));
            for (uint32_t t = 0; t < T; ++t) {
                nurbs_detail::boehmInsert(line, spans[t], p, ratios.data() + static_cast<std::size_t>(t) * p);
                line.commit(static_cast<std::size_t>(std::max(spans[t] - p + 1, 0)));
            }
            for (uint32_t k = 0; k < newLen; ++k)
                out[direction == 0 ? static_cast<std::size_t>(k) * newCols + l
                                   : static_cast<std::size_t>(l) * newCols + k] = line[k];
        }
        // The net and the knots are swapped in together; an evaluation with only one of them
        // replaced would pair spans with the wrong points.
        net_->setGrid(std::move(out), direction == 0 ? newLen : rows, newCols);
        W.knots() = U.finish();
        // Returns false even if this pass made everything flat; only a later call that marks
        // nothing reports true.
        if (onePass) return false;
    }
}

bool nlSurface::refineU(double tol, bool onePass) {
    return refineDir(0, tol, onePass);
}
bool nlSurface::refineV(double tol, bool onePass) {
    return refineDir(1, tol, onePass);
}

// ---- output ------------------------------------------------------------------------------------------

void nlSurface::getVertexNet(nlVertexNet& net, double tol) const {
    if (isEmpty()) return;
    // With a tol of zero or less, or NaN, the control net is handed over unrefined.
    if (tol > 0.0) {
        nlSurface copy(*this);
        // The directions alternate one pass at a time because new rows add lines for v to test,
        // and new columns do so for u. When both calls return true neither changed the net, so
        // both answers hold for the same net.
        for (;;) {
            const std::size_t before = copy.numCtrlPts();
            const bool flatU = copy.refineU(tol, true);
            const bool flatV = copy.refineV(tol, true);
            if (flatU && flatV) break;
            if (copy.numCtrlPts() == before) break;  // capped or out of spans: nothing more can change
        }
        net.setFromGrid(copy.net_->getPts(), static_cast<int>(copy.net_->getNumRows()),
                        static_cast<int>(copy.net_->getNumCols()));
    } else {
        net.setFromGrid(net_->getPts(), static_cast<int>(net_->getNumRows()),
                        static_cast<int>(net_->getNumCols()));
    }
}

void nlSurface::getEdgeMesh(nlEdgeFaceMesh& mesh, double tol) const {
    nlVertexNet net;
    getVertexNet(net, tol);
    triangulateVertexNet(net, mesh);
}

// Splits each grid cell into two triangles along the diagonal from its upper right to its lower
// left vertex. Faces are given by edge numbers, so each edge is created once and its number passed
// on to the neighbouring cell.
void triangulateVertexNet(const nlVertexNet& net, nlEdgeFaceMesh& mesh) {
    const int rows = net.getNumRows(), cols = net.getNumCols();
    if (rows <= 0 || cols <= 0) return;
    mesh.addVerts(net.getVerts(), rows * cols);
    // The bottom edges of the previous row of cells and the right edge of the previous cell are shared.
    std::vector<int> bottom(static_cast<std::size_t>(cols), -1);
    for (int i = 0; i + 1 < rows; ++i) {
        int right = -1;
        for (int j = 0; j + 1 < cols; ++j) {
            const int a = i * cols + j;
            // Only the first row creates top edges; later rows read bottom[j] here, before it is
            // overwritten below. A 2 x 2 net gives edges 0-1, 0-2, 1-2, 1-3 and 2-3 and two faces.
            const int top = i == 0 ? mesh.addEdge(a, a + 1) : bottom[j];
            const int left = j == 0 ? mesh.addEdge(a, a + cols) : right;
            const int diag = mesh.addEdge(a + 1, a + cols);
            right = mesh.addEdge(a + 1, a + cols + 1);
            bottom[j] = mesh.addEdge(a + cols, a + cols + 1);
            mesh.addFace(top, left, diag);
            mesh.addFace(bottom[j], right, diag);
        }
    }
}

// Makes a triangle mesh in single precision from the same vertex net and with the same diagonals
// as getEdgeMesh. The pointer returned is the one weldMesh gives back, so later code should use
// that and not mesh.
Mesh* nlSurface::tessellate(double tol) const {
    nlVertexNet net;
    getVertexNet(net, tol);
    auto* mesh = new Mesh();
    const int rows = net.getNumRows(), cols = net.getNumCols();
    const nlVertex* V = net.getVerts();
    mesh->vertices.reserve(static_cast<std::size_t>(rows) * cols);
    for (int k = 0; k < rows * cols; ++k)
        mesh->vertices.emplace_back(static_cast<float>(V[k].x()), static_cast<float>(V[k].y()),
                                    static_cast<float>(V[k].z()));
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < cols; ++j) {
            const int a = i * cols + j;
            // Both triangles turn the same way round, running along the shared diagonal in
            // opposite directions. With 3 columns, cell 0 gives (0, 1, 3) and (1, 4, 3).
            mesh->faces.emplace_back(a, a + 1, a + cols);
            mesh->faces.emplace_back(a + 1, a + cols + 1, a + cols);
        }
    return weldMesh(mesh, false, false, 1e-6f);
}

}  // namespace meshkernel
