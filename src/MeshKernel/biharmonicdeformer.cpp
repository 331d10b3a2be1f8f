#include "MeshKernel/biharmonicdeformer.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "MeshKernel/base/messages.h"
#include "MeshKernel/harmonic.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/shape_caches.h"

namespace meshkernel {
namespace {

// The solution goes into float positions: a value that does not survive the conversion (a non-number,
// or beyond the float range) would corrupt the mesh.
bool convertsToFloats(const Eigen::MatrixXd& X) {
    const Eigen::Index n = X.rows(), cols = X.cols();
    bool ok = true;
#pragma omp parallel for schedule(static) reduction(&& : ok)
    for (Eigen::Index i = 0; i < n; ++i)
        for (Eigen::Index c = 0; c < cols; ++c)
            ok = ok && std::isfinite(float(X(i, c)));
    return ok;
}

// Positions moved, faces did not: the connectivity still holds, everything measured from positions
// does not. Normals and bounds in use are kept current; the rest is dropped for its need_ operation,
// which would otherwise trust an array of the right length.
void refreshAfterMove(Mesh& m, bool forceNormals) {
    if (forceNormals || m.normals.size() == m.vertices.size()) m.need_normals(true);
    dropShapeCaches(m);
    m.clear_edges();
    if (m.bounding_box.valid) m.need_bounding_box(true);
    if (m.bounding_sphere.valid) m.need_bounding_sphere(true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Deformer

class BiharmonicDeformerImpl {
public:
    explicit BiharmonicDeformerImpl(Mesh* m) : mesh(m) { updateSolver(); }

    void updateSolver();
    bool setHandles(const std::vector<int>& roles);
    void prepareBoundaryConditions(const std::vector<int>& roles);
    void setHandlePoint(int vertex, const point& target);
    void updateHandlerPointsByXform(int group, const xform& xf);
    bool Run(int k, bool absolute, bool writeBack);
    void updateVertices();

    Mesh* mesh;
    Eigen::MatrixXd V;  // rest positions
    Eigen::MatrixXi F;
    Eigen::MatrixXd U;        // result of the last run
    Eigen::VectorXi S;        // roles: > 0 handle group, 0 fixed, < 0 free
    Eigen::MatrixXd bc0;      // rest positions of the constrained vertices, one row per entry of b
    Eigen::MatrixXd bc;       // their targets
    Eigen::VectorXi b;        // constrained vertices, ascending
    std::vector<int> rowMap;  // row in b of each vertex, -1 when free
    bool ready = false;
};

void BiharmonicDeformerImpl::updateSolver() {
    const Eigen::Index nv = mesh ? Eigen::Index(mesh->vertices.size()) : 0;
    const Eigen::Index nf = mesh ? Eigen::Index(mesh->faces.size()) : 0;
    V.resize(nv, 3);
    F.resize(nf, 3);
#pragma omp parallel for schedule(static)
    for (Eigen::Index i = 0; i < nv; ++i)
        for (int c = 0; c < 3; ++c)
            V(i, c) = double(mesh->vertices[std::size_t(i)][c]);
#pragma omp parallel for schedule(static)
    for (Eigen::Index f = 0; f < nf; ++f)
        for (int c = 0; c < 3; ++c)
            F(f, c) = mesh->faces[std::size_t(f)][c];
    U = V;
}

bool BiharmonicDeformerImpl::setHandles(const std::vector<int>& roles) {
    bool handle = false, fixed = false, loose = false;
    for (int r : roles) {
        handle = handle || r > 0;
        fixed = fixed || r == 0;
        loose = loose || r < 0;
        if (handle && fixed && loose) break;
    }
    ready = handle && fixed && loose;
    // Roles are read per rest vertex; another count would be read past its end or misassigned.
    if (ready && Eigen::Index(roles.size()) != V.rows()) {
        error_printf("Deformer: %zu roles for %ld vertices.\n", roles.size(), long(V.rows()));
        ready = false;
    }
    if (!ready) return false;
    prepareBoundaryConditions(roles);
    return true;
}

void BiharmonicDeformerImpl::prepareBoundaryConditions(const std::vector<int>& roles) {
    const Eigen::Index nv = Eigen::Index(roles.size());
    S.resize(nv);
#pragma omp parallel for schedule(static)
    for (Eigen::Index i = 0; i < nv; ++i)
        S[i] = roles[std::size_t(i)];

    Eigen::Index nb = 0;
    for (Eigen::Index i = 0; i < nv; ++i)
        nb += S[i] >= 0;
    b.resize(nb);
    for (Eigen::Index i = 0, e = 0; i < nv; ++i)
        if (S[i] >= 0) b[e++] = int(i);

    rowMap.assign(std::size_t(nv), -1);
    bc0.resize(nb, 3);
#pragma omp parallel for schedule(static)
    for (Eigen::Index e = 0; e < nb; ++e) {
        rowMap[std::size_t(b[e])] = int(e);
        bc0.row(e) = V.row(b[e]);
    }
    bc = bc0;
}

void BiharmonicDeformerImpl::setHandlePoint(int vertex, const point& target) {
    const int n = int(rowMap.size());
    if (vertex < 0 || vertex >= n) {
        error_printf("Out of range! %d %d\n", vertex, n);
        return;
    }
    const int row = rowMap[std::size_t(vertex)];
    if (row < 0) return;
    for (int c = 0; c < 3; ++c)
        bc(row, c) = double(target[c]);
}

void BiharmonicDeformerImpl::updateHandlerPointsByXform(int group, const xform& xf) {
    const Eigen::Index nb = b.size();
#pragma omp parallel for schedule(static)
    for (Eigen::Index e = 0; e < nb; ++e) {
        if (S[b[e]] != group) continue;
        const point moved = xf * point(float(bc(e, 0)), float(bc(e, 1)), float(bc(e, 2)));
        for (int c = 0; c < 3; ++c)
            bc(e, c) = double(moved[c]);
    }
}

bool BiharmonicDeformerImpl::Run(int k, bool absolute, bool writeBack) {
    if (!ready) return false;
    // The rest shape was copied at construction; a mesh that has since gained or lost vertices cannot
    // take its rows back.
    if (writeBack && (!mesh || Eigen::Index(mesh->vertices.size()) != V.rows())) {
        error_printf("Deformer: the mesh has %zu vertices, %ld when the deformer was built.\n",
                     mesh ? mesh->vertices.size() : std::size_t(0), long(V.rows()));
        return false;
    }
    try {
        Eigen::MatrixXd result;
        bool solved;
        if (absolute) {
            solved = harmonicSolve(V, F, b, bc, k, result);
        } else {
            solved = harmonicSolve(V, F, b, bc - bc0, k, result);
            if (solved) result += V;
        }
        if (!solved) {
            error_printf("Failed deformation evaluation!\n");
            return false;
        }
        if (!convertsToFloats(result)) {
            error_printf("Failed deformation for NAN!\n");
            return false;
        }
        U = std::move(result);
        if (writeBack) updateVertices();
        return true;
    } catch (const std::exception&) {
        error_printf("Failed deformation evaluation!\n");
        return false;
    }
}

void BiharmonicDeformerImpl::updateVertices() {
    const Eigen::Index nv = U.rows();
#pragma omp parallel for schedule(static)
    for (Eigen::Index i = 0; i < nv; ++i)
        mesh->vertices[std::size_t(i)] = point(float(U(i, 0)), float(U(i, 1)), float(U(i, 2)));
    refreshAfterMove(*mesh, true);
}

BiharmonicDeformer::BiharmonicDeformer(Mesh* mesh) : impl_(std::make_unique<BiharmonicDeformerImpl>(mesh)) {}

BiharmonicDeformer::~BiharmonicDeformer() = default;

bool BiharmonicDeformer::setHandles(const std::vector<int>& roles) {
    return impl_->setHandles(roles);
}

void BiharmonicDeformer::setHandlePoint(int vertex, const point& target) {
    impl_->setHandlePoint(vertex, target);
}

void BiharmonicDeformer::updateHandlerPointsByXform(int group, const xform& xf) {
    impl_->updateHandlerPointsByXform(group, xf);
}

bool BiharmonicDeformer::run(int k, bool absolute, bool writeBack) {
    return impl_->Run(k, absolute, writeBack);
}

// ---------------------------------------------------------------------------------------------------
// Fairing

namespace {

constexpr int kFree = 1, kFixed = 2;

const std::vector<int>* neighborsOf(const Mesh& m, int v) {
    return inRange(v, m.vertex_neighbors.size()) ? &m.vertex_neighbors[std::size_t(v)] : nullptr;
}

// kFree for the selected vertices, kFixed for the band of max(1, rings - 1) rings around them, 0 for
// the rest. Returns the number of marked vertices.
int markPatch(const Mesh& m, unsigned rings, std::vector<int>& mark) {
    const int nv = int(m.vertices.size());
    mark.assign(std::size_t(nv), 0);
    for (int v = 0; v < nv; ++v) {
        if (!m.vertex_selection.test(std::size_t(v))) continue;
        mark[std::size_t(v)] = kFree;
        for (int u : m.vertex_neighbors[std::size_t(v)])
            if (mark[std::size_t(u)] == 0) mark[std::size_t(u)] = kFixed;
    }
    // Ring r + 1 grows from ring r only; a pass that adds nothing ends the growth early.
    for (unsigned r = 2; r + 1 <= rings; ++r) {
        bool grew = false;
        for (int v = 0; v < nv; ++v) {
            if (mark[std::size_t(v)] != int(r)) continue;
            for (int u : m.vertex_neighbors[std::size_t(v)])
                if (mark[std::size_t(u)] == 0) {
                    mark[std::size_t(u)] = int(r) + 1;
                    grew = true;
                }
        }
        if (!grew) break;
    }
    int count = 0;
    for (int& k : mark) {
        if (k != 0) ++count;
        if (k > kFixed) k = kFixed;
    }
    return count;
}

}  // namespace

bool smoothBiHarmonic_byVertices(Mesh* mesh, unsigned rings) {
    if (!mesh || mesh->vertices.empty() || mesh->faces.empty()) return false;
    Mesh& m = *mesh;
    // A forced build completes the lists that are there; lists left from other faces must go first.
    std::vector<std::vector<int>>().swap(m.vertex_neighbors);
    m.need_vertex_neighbors();

    std::vector<int> mark;
    const int n = markPatch(m, rings, mark);
    if (n == 0) return false;

    const int nv = int(m.vertices.size());
    std::vector<int> toLocal(std::size_t(nv), -1), toMesh;
    toMesh.reserve(std::size_t(n));
    for (int v = 0; v < nv; ++v)
        if (mark[std::size_t(v)] != 0) {
            toLocal[std::size_t(v)] = int(toMesh.size());
            toMesh.push_back(v);
        }

    Eigen::MatrixXd V(n, 3);
    std::vector<char> isFixed(static_cast<std::size_t>(n));
#pragma omp parallel for schedule(static)
    for (int i = 0; i < n; ++i) {
        const point& p = m.vertices[std::size_t(toMesh[std::size_t(i)])];
        V.row(i) << double(p[0]), double(p[1]), double(p[2]);
        isFixed[std::size_t(i)] = mark[std::size_t(toMesh[std::size_t(i)])] == kFixed;
    }

    std::vector<Eigen::Index> localFaces;
    for (const Mesh::Face& f : m.faces)
        if (faceInRange(m, f) && mark[std::size_t(f[0])] && mark[std::size_t(f[1])] &&
            mark[std::size_t(f[2])])
            localFaces.push_back(Eigen::Index(&f - m.faces.data()));
    Eigen::MatrixXi F(Eigen::Index(localFaces.size()), 3);
    for (std::size_t j = 0; j < localFaces.size(); ++j)
        for (int c = 0; c < 3; ++c)
            F(Eigen::Index(j), c) = toLocal[std::size_t(m.faces[localFaces[j]][c])];

    std::vector<int> fixedList;
    for (int i = 0; i < n; ++i)
        if (isFixed[std::size_t(i)]) fixedList.push_back(i);
    const Eigen::Index nb = Eigen::Index(fixedList.size());
    Eigen::VectorXi b(nb);
    Eigen::MatrixXd bc(nb, 3);
#pragma omp parallel for schedule(static)
    for (Eigen::Index e = 0; e < nb; ++e) {
        b[e] = fixedList[std::size_t(e)];
        bc.row(e) = V.row(b[e]);
    }

    Eigen::MatrixXd W = V;
    if (!harmonicSolve(V, F, b, bc, 2, W)) return false;
    if (!convertsToFloats(W)) {
        error_printf("Biharmonic fairing: the solution is not a number; vertices left in place.\n");
        return false;
    }
    // The fixed rows are bc, copied from the floats, so they come back bit for bit.
#pragma omp parallel for schedule(static)
    for (int i = 0; i < n; ++i)
        m.vertices[std::size_t(toMesh[std::size_t(i)])] =
            point(float(W(i, 0)), float(W(i, 1)), float(W(i, 2)));
    refreshAfterMove(m, false);
    return true;
}

bool smoothBiHarmonicAfterHoleFilling(Mesh* mesh, int firstNewVertex, int rings) {
    if (!mesh) return false;
    Mesh& m = *mesh;
    m.fitVertexSelection();
    const int nv = int(m.vertices.size());
    const int first = std::clamp(firstNewVertex, 0, nv);
    for (int v = first; v < nv; ++v)
        m.vertex_selection.set(std::size_t(v));

    if (rings > 0) {
        m.need_vertex_neighbors(false);
        // Rings of old vertices around the new ones: ring r + 1 is the unmarked old vertices next to ring
        // r as it stood when the pass began, so the rings do not depend on the vertex numbering.
        std::vector<int> mark(std::size_t(first), 0);
        for (int v = 0; v < first; ++v)
            if (const std::vector<int>* nb = neighborsOf(m, v))
                for (int u : *nb)
                    if (u >= first && u < nv) {
                        mark[std::size_t(v)] = 1;
                        break;
                    }
        for (int r = 1; r < rings; ++r) {
            bool grew = false;
            for (int v = 0; v < first; ++v) {
                const std::vector<int>* nb = neighborsOf(m, v);
                if (mark[std::size_t(v)] != 0 || !nb) continue;
                for (int u : *nb)
                    if (inRange(u, std::size_t(first)) && mark[std::size_t(u)] == r) {
                        mark[std::size_t(v)] = r + 1;
                        grew = true;
                        break;
                    }
            }
            if (!grew) break;
        }
        for (int v = 0; v < first; ++v)
            m.vertex_selection.set(std::size_t(v), mark[std::size_t(v)] != 0);
    }

    const bool faired = smoothBiHarmonic_byVertices(mesh, 3);
    m.deselectAll();
    return faired;
}

bool smoothBiHarmonic_byFaces(Mesh* mesh, int rings) {
    if (!mesh) return false;
    Mesh& m = *mesh;
    m.fitVertexSelection();
    const std::size_t nf = std::min(m.face_selection.size(), m.faces.size());
    for (std::size_t f = 0; f < nf; ++f) {
        if (!m.face_selection.test(f)) continue;
        for (int c = 0; c < 3; ++c)
            if (inRange(m.faces[f][c], m.vertices.size())) m.vertex_selection.set(std::size_t(m.faces[f][c]));
    }
    return smoothBiHarmonic_byVertices(mesh, unsigned(std::max(rings, 0)));
}

}  // namespace meshkernel
