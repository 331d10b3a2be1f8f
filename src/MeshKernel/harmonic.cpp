#include "MeshKernel/harmonic.h"

#include <Eigen/Geometry>
#include <Eigen/SparseCholesky>
#include <new>
#include <vector>

#include "MeshKernel/base/messages.h"

namespace meshkernel {
namespace {

using Triplet = Eigen::Triplet<double>;

bool faceInside(const Eigen::MatrixXi& F, Eigen::Index f, Eigen::Index n) {
    for (int c = 0; c < 3; ++c)
        if (F(f, c) < 0 || F(f, c) >= n) return false;
    return true;
}

// What one triangle contributes: the cotangent of each corner's angle and twice its area. A face that
// names a missing vertex, or has no area (its angles have no finite cotangent), gets area 0 and is left
// out; non-numbers in the positions are passed on so that the caller's check sees them.
struct FaceTerms {
    double cot[3] = {0, 0, 0};
    double edge2[3] = {0, 0, 0};  // squared length of the edge facing each corner
    double area2 = 0;
};

std::vector<FaceTerms> faceTerms(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F) {
    const Eigen::Index m = F.cols() == 3 ? F.rows() : 0;
    std::vector<FaceTerms> terms(static_cast<std::size_t>(m));
    if (V.cols() != 3) return terms;
    const Eigen::Index n = V.rows();
#pragma omp parallel for schedule(static)
    for (Eigen::Index f = 0; f < m; ++f) {
        if (!faceInside(F, f, n)) continue;
        FaceTerms& t = terms[std::size_t(f)];
        const Eigen::Vector3d p[3] = {V.row(F(f, 0)).transpose(), V.row(F(f, 1)).transpose(),
                                      V.row(F(f, 2)).transpose()};
        const double area2 = (p[1] - p[0]).cross(p[2] - p[0]).norm();
        if (area2 == 0.0) continue;
        t.area2 = area2;
        for (int c = 0; c < 3; ++c) {
            const Eigen::Vector3d u = p[(c + 1) % 3] - p[c], v = p[(c + 2) % 3] - p[c];
            t.cot[c] = u.dot(v) / area2;
            t.edge2[c] = (p[(c + 2) % 3] - p[(c + 1) % 3]).squaredNorm();
        }
    }
    return terms;
}

// Mixed Voronoi share of each corner (Meyer et al. 2003): the true Voronoi region inside a triangle
// without obtuse angle, otherwise half the area to the obtuse corner and a quarter to the others, so
// that the shares never go negative and always sum to the area.
void cornerAreas(const FaceTerms& t, double out[3]) {
    for (int c = 0; c < 3; ++c) {
        if (t.cot[c] < 0.0) {
            for (int k = 0; k < 3; ++k)
                out[k] = t.area2 * (k == c ? 0.25 : 0.125);
            return;
        }
    }
    for (int c = 0; c < 3; ++c) {
        const int a = (c + 1) % 3, b = (c + 2) % 3;
        // Edge c-a faces corner b, edge c-b faces corner a.
        out[c] = (t.edge2[b] * t.cot[b] + t.edge2[a] * t.cot[a]) / 8.0;
    }
}

bool inputFits(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F) {
    if (V.cols() != 3 || (F.rows() > 0 && F.cols() != 3)) {
        error_printf("Harmonic solve: positions need 3 columns and faces 3 corners.\n");
        return false;
    }
    for (Eigen::Index f = 0; f < F.rows(); ++f)
        if (!faceInside(F, f, V.rows())) {
            error_printf("Harmonic solve: face %ld names a vertex outside the %ld given.\n", long(f),
                         long(V.rows()));
            return false;
        }
    return true;
}

// Free vertices reached from the fixed ones through non-zero coefficients. An unreached one lies in a
// part of the system with no boundary value: Q is singular there and the solve would return whatever
// rounding makes of it.
bool everyFreeVertexTied(const SparseMatrixD& Q, const std::vector<int>& fixedRow) {
    const Eigen::Index n = Q.rows();
    std::vector<char> reached(std::size_t(n), 0);
    std::vector<Eigen::Index> stack;
    for (Eigen::Index i = 0; i < n; ++i)
        if (fixedRow[std::size_t(i)] >= 0) {
            reached[std::size_t(i)] = 1;
            stack.push_back(i);
        }
    while (!stack.empty()) {
        const Eigen::Index j = stack.back();
        stack.pop_back();
        for (SparseMatrixD::InnerIterator it(Q, j); it; ++it)
            if (it.value() != 0.0 && !reached[std::size_t(it.row())]) {
                reached[std::size_t(it.row())] = 1;
                stack.push_back(it.row());
            }
    }
    for (char r : reached)
        if (!r) return false;
    return true;
}

bool solveSplit(const SparseMatrixD& Q, const std::vector<int>& fixedRow, const Eigen::MatrixXd& bc,
                Eigen::MatrixXd& x) {
    const Eigen::Index n = Q.rows();
    std::vector<int> freeIndex(std::size_t(n), -1);
    std::vector<Eigen::Index> freeList;
    for (Eigen::Index i = 0; i < n; ++i)
        if (fixedRow[std::size_t(i)] < 0) {
            freeIndex[std::size_t(i)] = int(freeList.size());
            freeList.push_back(i);
        }
    const Eigen::Index nf = Eigen::Index(freeList.size());

    Eigen::MatrixXd result(n, bc.cols());
    for (Eigen::Index i = 0; i < n; ++i)
        if (fixedRow[std::size_t(i)] >= 0) result.row(i) = bc.row(fixedRow[std::size_t(i)]);
    if (nf > 0) {
        std::vector<Triplet> ff, fb;
        for (Eigen::Index j = 0; j < n; ++j)
            for (SparseMatrixD::InnerIterator it(Q, j); it; ++it) {
                const int fi = freeIndex[std::size_t(it.row())];
                if (fi < 0) continue;
                const int fj = freeIndex[std::size_t(j)];
                if (fj >= 0)
                    ff.emplace_back(fi, fj, it.value());
                else
                    fb.emplace_back(fi, fixedRow[std::size_t(j)], it.value());
            }
        SparseMatrixD Qff(nf, nf), Qfb(nf, bc.rows());
        Qff.setFromTriplets(ff.begin(), ff.end());
        Qfb.setFromTriplets(fb.begin(), fb.end());
        const Eigen::MatrixXd rhs = -(Qfb * bc);

        Eigen::SimplicialLDLT<SparseMatrixD> ldlt(Qff);
        if (ldlt.info() != Eigen::Success) {
            error_printf("Harmonic solve: factorisation failed.\n");
            return false;
        }
        const Eigen::MatrixXd xf = ldlt.solve(rhs);
        if (ldlt.info() != Eigen::Success) {
            error_printf("Harmonic solve: back substitution failed.\n");
            return false;
        }
        for (Eigen::Index k = 0; k < nf; ++k)
            result.row(freeList[std::size_t(k)]) = xf.row(k);
    }
    x = std::move(result);
    return true;
}

}  // namespace

SparseMatrixD cotangentMatrix(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F) {
    const std::vector<FaceTerms> terms = faceTerms(V, F);
    std::vector<Triplet> entries;
    entries.reserve(terms.size() * 12);
    for (std::size_t f = 0; f < terms.size(); ++f) {
        const FaceTerms& t = terms[f];
        if (t.area2 == 0.0) continue;
        for (int c = 0; c < 3; ++c) {
            const int i = F(Eigen::Index(f), (c + 1) % 3), j = F(Eigen::Index(f), (c + 2) % 3);
            const double w = 0.5 * t.cot[c];
            entries.emplace_back(i, j, w);
            entries.emplace_back(j, i, w);
            entries.emplace_back(i, i, -w);
            entries.emplace_back(j, j, -w);
        }
    }
    SparseMatrixD L(V.rows(), V.rows());
    L.setFromTriplets(entries.begin(), entries.end());
    return L;
}

SparseMatrixD voronoiMassMatrix(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F) {
    const std::vector<FaceTerms> terms = faceTerms(V, F);
    std::vector<Triplet> entries;
    entries.reserve(terms.size() * 3);
    for (std::size_t f = 0; f < terms.size(); ++f) {
        if (terms[f].area2 == 0.0) continue;
        double a[3];
        cornerAreas(terms[f], a);
        for (int c = 0; c < 3; ++c) {
            const int i = F(Eigen::Index(f), c);
            entries.emplace_back(i, i, a[c]);
        }
    }
    SparseMatrixD M(V.rows(), V.rows());
    M.setFromTriplets(entries.begin(), entries.end());
    return M;
}

bool harmonicEnergyMatrix(const SparseMatrixD& L, const SparseMatrixD& M, int k, SparseMatrixD& Q) {
    if (k != 1 && k != 2) {
        error_printf("Harmonic solve: order %d is not supported (1 or 2).\n", k);
        return false;
    }
    if (L.rows() != L.cols() || (k == 2 && (M.rows() != L.rows() || M.cols() != L.cols()))) {
        error_printf("Harmonic solve: matrix sizes do not match.\n");
        return false;
    }
    if (k == 1) {
        Q = -L;
        return true;
    }
    // A vertex without area lies in no face, so its row of L is empty: dropping its inverse mass
    // (instead of dividing by zero) changes nothing and keeps infinities out of Q.
    Eigen::VectorXd inverseMass = M.diagonal();
    for (Eigen::Index i = 0; i < inverseMass.size(); ++i)
        inverseMass[i] = inverseMass[i] != 0.0 ? 1.0 / inverseMass[i] : 0.0;
    const SparseMatrixD scaled = L * inverseMass.asDiagonal();
    Q = scaled * L;
    return true;
}

bool solveWithFixed(const SparseMatrixD& Q, const Eigen::VectorXi& b, const Eigen::MatrixXd& bc,
                    Eigen::MatrixXd& x) {
    const Eigen::Index n = Q.rows();
    if (Q.cols() != n || bc.rows() != b.size()) {
        error_printf("Harmonic solve: %ld fixed values for %ld fixed vertices.\n", long(bc.rows()),
                     long(b.size()));
        return false;
    }
    try {
        std::vector<int> fixedRow(std::size_t(n), -1);
        for (Eigen::Index e = 0; e < b.size(); ++e) {
            const int v = b[e];
            if (v < 0 || v >= n || fixedRow[std::size_t(v)] >= 0) {
                error_printf("Harmonic solve: fixed vertex %d is outside 0..%ld or repeated.\n", v,
                             long(n) - 1);
                return false;
            }
            fixedRow[std::size_t(v)] = int(e);
        }
        if (!everyFreeVertexTied(Q, fixedRow)) {
            error_printf("Harmonic solve: some free vertices are tied to no fixed vertex.\n");
            return false;
        }
        return solveSplit(Q, fixedRow, bc, x);
    } catch (const std::bad_alloc&) {
        error_printf("Harmonic solve: out of memory.\n");
        return false;
    }
}

bool harmonicSolve(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, const Eigen::VectorXi& b,
                   const Eigen::MatrixXd& bc, int k, Eigen::MatrixXd& W) {
    if (!inputFits(V, F)) return false;
    try {
        const SparseMatrixD L = cotangentMatrix(V, F);
        const SparseMatrixD M = k == 2 ? voronoiMassMatrix(V, F) : SparseMatrixD();
        SparseMatrixD Q;
        if (!harmonicEnergyMatrix(L, M, k, Q)) return false;
        return solveWithFixed(Q, b, bc, W);
    } catch (const std::bad_alloc&) {
        error_printf("Harmonic solve: out of memory.\n");
        return false;
    }
}

}  // namespace meshkernel
