/*
 * Stretches a copy of a mesh along the axes of its minimum-volume box: the copy is moved into that
 * frame, measured and scaled there, then carried back by the inverse of the same transform, so the
 * centre c stays put.
 */
#include "MeshKernel/boxframescale.h"

#include "MeshKernel/XForm.h"
#include "MeshKernel/cgal/MinVolumeBox.h"
#include "MeshKernel/filter.h"

namespace meshkernel {

namespace {

// The rigid map whose columns are the box axes in world coordinates.
xform boxRotation(const Mesh& mesh) {
    MinVolumeBox mvb;
    mvb.points.resize(3, Eigen::Index(mesh.vertices.size()));
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const point& p = mesh.vertices[i];
        mvb.setPoint(int(i), p[0], p[1], p[2]);
    }
    xform r;
    if (!mvb.compute(0.1, 0.001, 500, 5, 0, 5)) return r;
    // Eigen's toRotationMatrix yields a rotation only for a unit quaternion, hence the
    // normalisation first.
    const Eigen::Matrix3d axes = mvb.box.orientation.normalized().toRotationMatrix();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r(row, col) = axes(row, col);
    return r;
}

}  // namespace

Mesh* scaleMeshInBoxFrame(const Mesh& mesh, float margin) {
    auto* copy = new Mesh(&mesh, false, false);
    copy->need_bounding_box(true);
    const point c = copy->bounding_box.valid ? copy->bounding_box.center() : point(0, 0, 0);
    const xform toBox =
        invert_xform(boxRotation(mesh)) * xform::trans(-double(c[0]), -double(c[1]), -double(c[2]));
    apply_xform(copy, toBox, false, true);
    copy->need_bounding_box(true);
    const point m = copy->bounding_box.valid ? copy->bounding_box.max : point(0, 0, 0);

    // m holds the largest coordinate on the positive side of c, not the full extent. Strict
    // comparisons settle ties: m = (2, 3, 3) picks axis 1.
    int longest = 0;
    if (m[1] > m[0]) longest = 1;
    if (m[2] > m[0] && m[2] > m[1]) longest = 2;
    float factor[3];
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == longest)
            factor[axis] = 1.5f;
        else
            factor[axis] = m[axis] > 0.0f ? (m[axis] + margin) / m[axis] : 1.0f;
    }
    // With m = (4, 2, 1) and margin 0.5 the factors are 1.5, 1.25 and 1.5.
    apply_xform(copy,
                invert_xform(toBox) * xform::scale(double(factor[0]), double(factor[1]), double(factor[2])),
                false, true);
    copy->need_bounding_box(true);
    return copy;
}

}  // namespace meshkernel
