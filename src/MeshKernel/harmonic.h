// k-harmonic interpolation on a triangle mesh given as matrices: V (n x 3 positions), F (m x 3 vertex
// indices), for the fairing and the deformer.
//
//   cotangentMatrix(V, F)          L, n x n, symmetric: L(i,j) = (cot a + cot b) / 2 over the angles facing
//                                  edge ij, L(i,i) = -sum of row i (negative semi-definite)
//   voronoiMassMatrix(V, F)        M, n x n diagonal: mixed Voronoi area per vertex (a corner of an obtuse
//                                  triangle takes half its area at the obtuse corner, a quarter elsewhere)
//   harmonicEnergyMatrix(L, M, k)  Q = -L for k = 1, L * M^-1 * L for k = 2 (a vertex of zero mass
//                                  contributes nothing); false for any other k
//   solveWithFixed(Q, b, bc, x)    minimises x^T Q x with rows b held at bc: Q_ff x_f = -Q_fb bc by sparse
//                                  LDL^T; x has n rows, rows b equal bc exactly
//   harmonicSolve(V, F, b, bc, k, W)
//                                  the three steps above: W minimises the k-harmonic energy with rows b
//                                  held at bc
//
// Faces naming a vertex outside V and faces of zero area add nothing to L or M; harmonicSolve refuses
// the former. Every bool result is false, with an error line and x/W untouched, for malformed input
// (wrong sizes, b out of range or repeated), a free vertex that no path of non-zero coefficients ties
// to a fixed one (nothing determines it), a failed factorisation, or an allocation failure. A solution
// may still hold non-numbers when the input did; callers check. The parallel loops are joined before
// each function returns.
#pragma once

#include <Eigen/Core>
#include <Eigen/SparseCore>

namespace meshkernel {

using SparseMatrixD = Eigen::SparseMatrix<double>;

SparseMatrixD cotangentMatrix(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F);
SparseMatrixD voronoiMassMatrix(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F);
bool harmonicEnergyMatrix(const SparseMatrixD& L, const SparseMatrixD& M, int k, SparseMatrixD& Q);
bool solveWithFixed(const SparseMatrixD& Q, const Eigen::VectorXi& b, const Eigen::MatrixXd& bc,
                    Eigen::MatrixXd& x);
bool harmonicSolve(const Eigen::MatrixXd& V, const Eigen::MatrixXi& F, const Eigen::VectorXi& b,
                   const Eigen::MatrixXd& bc, int k, Eigen::MatrixXd& W);

}  // namespace meshkernel
