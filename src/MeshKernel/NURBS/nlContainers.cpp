/*
 * Fills vertex nets from point arrays and builds up the edge-face mesh by index. A net is replaced
 * as a whole by each fill: points are copied, projected and, for a grid, given normals from their
 * neighbours. The mesh only grows, and its steps have an order: edges come before the faces that
 * name them, because adding a face writes its index into its edges.
 */
#include "MeshKernel/NURBS/nlContainers.h"

namespace meshkernel {

void nlVertexNet::setFromGrid(const nlCtrlPoint* points, int rows, int cols) {
    rows = rows > 0 ? rows : 0;
    cols = cols > 0 ? cols : 0;
    verts_.assign(static_cast<std::size_t>(rows) * cols, nlVertex());
    for (std::size_t i = 0; i < verts_.size(); ++i) {
        verts_[i].set(points[i].x(), points[i].y(), points[i].z(), points[i].w());
        verts_[i].project();
    }
    // The dimensions must be set before computeNormals, which finds neighbours through them.
    rows_ = rows;
    cols_ = cols;
    computeNormals();
}

namespace {

// One row of projected points with zero normals, from either kind of point array.
template <class P>
void fillRow(std::vector<nlVertex>& verts, const P* points, int n) {
    verts.assign(static_cast<std::size_t>(n), nlVertex());
    for (int i = 0; i < n; ++i) {
        const nlPoint& p = points[i];
        // Assigns only the nlPoint part of the vertex, leaving its normal untouched.
        static_cast<nlPoint&>(verts[static_cast<std::size_t>(i)]) = p;
        verts[static_cast<std::size_t>(i)].project();
    }
}

}  // namespace

void nlVertexNet::setFromCtrlPts(const nlCtrlPoint* points, int n) {
    n = n > 0 ? n : 0;
    fillRow(verts_, points, n);
    // No normals are computed: a single row has no quadrant, so the sum would be zero anyway.
    rows_ = 1;
    cols_ = n;
}

void nlVertexNet::setFromPts(const nlPoint* points, int n) {
    n = n > 0 ? n : 0;
    fillRow(verts_, points, n);
    rows_ = 1;
    cols_ = n;
}

void nlVertexNet::computeNormals() {
    auto V = [&](int i, int j) -> const nlPoint& { return verts_[static_cast<std::size_t>(i) * cols_ + j]; };
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < cols_; ++j) {
            const nlPoint& c = V(i, j);
            const bool hasDown = i<rows_ - 1, hasUp = i> 0, hasRight = j<cols_ - 1, hasLeft = j> 0;
            nlVector down, up, right, left;
            if (hasDown) down.setDiff(c, V(i + 1, j));
            if (hasUp) up.setDiff(c, V(i - 1, j));
            if (hasRight) right.setDiff(c, V(i, j + 1));
            if (hasLeft) left.setDiff(c, V(i, j - 1));
            nlVector n;
            // Adds the triangles (a, b), (a, d) and (d, b), where d is the diagonal neighbour.
            // With a = (1, 0, 0), b = (0, 1, 0) and d = (1, 1, 0), each product is (0, 0, 1). The
            // products are not normalised, so larger triangles weigh more.
            auto quadrant = [&](const nlVector& a, const nlVector& b, int di, int dj) {
                nlVector d, t;
                d.setDiff(c, V(i + di, j + dj));
                t.cross(a, b), n.add(t);
                t.cross(a, d), n.add(t);
                t.cross(d, b), n.add(t);
            };
            // The four calls go round the vertex in one direction, so on a flat grid their
            // products add up instead of cancelling.
            if (hasRight && hasUp) quadrant(right, up, -1, 1);
            if (hasUp && hasLeft) quadrant(up, left, -1, -1);
            if (hasLeft && hasDown) quadrant(left, down, 1, -1);
            if (hasDown && hasRight) quadrant(down, right, 1, 1);
            // A zero sum has no direction: the vertex keeps a zero normal rather than NaN.
            if (n.length() > 0.0) n.normalize();
            n.homogeneous = false;
            verts_[static_cast<std::size_t>(i) * cols_ + j].normal = n;
        }
    }
}

// Returns the index of the last vertex added, so the first is the result - n + 1. An empty mesh
// given n = 0 returns -1.
int nlEdgeFaceMesh::addVerts(const nlVertex* vertices, int n) {
    for (int i = 0; i < n; ++i)
        verts_.at(nv_++) = vertices[i];
    return nv_ - 1;
}

int nlEdgeFaceMesh::addEdge(int a, int b) {
    nlEdge& e = edges_.at(ne_);
    e = nlEdge{a, b, -1, -1};
    return ne_++;
}

int nlEdgeFaceMesh::addFace(int e0, int e1, int e2) {
    const int f = nf_++;
    faces_.at(f) = nlFace{{e0, e1, e2}};
    for (int e : {e0, e1, e2}) {
        nlEdge& edge = edges_.at(e);
        // The first face on an edge takes f0, the next f1. This relies on addEdge having set both
        // to -1.
        if (edge.f0 == -1)
            edge.f0 = f;
        else
            edge.f1 = f;
    }
    return f;
}

}  // namespace meshkernel
