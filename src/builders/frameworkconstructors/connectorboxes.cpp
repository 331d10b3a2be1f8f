/*
 * Measures each connector in the frame of its minimum-volume box, shifts the faces of that box by
 * the insets, and rotates the result back into the world. The rotation and the key axis are found
 * by two helpers; the main loop skips unusable connectors and gathers the boxes in one mesh.
 */
#include "builders/frameworkconstructors/connectorboxes.h"

#include <QDebug>
#include <algorithm>

#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/cgal/MinVolumeBox.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"

namespace frameworkconstructors {

using meshkernel::Mesh;
using meshkernel::point;

namespace {

// The rotation of the minimum-volume box of the mesh's vertices (columns: the box's axes, no
// translation); the identity when the box cannot be found.
meshkernel::xform boxRotation(const Mesh& mesh, std::size_t entry) {
    meshkernel::MinVolumeBox mvb;
    mvb.points.resize(3, Eigen::Index(mesh.vertices.size()));
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
        mvb.setPoint(int(v), mesh.vertices[v][0], mesh.vertices[v][1], mesh.vertices[v][2]);
    meshkernel::xform r;
    if (!mvb.compute(0.1, 0.001, 500, 5, 0, 5)) {
        qDebug() << "connector cut boxes: no minimum-volume box for connector" << entry
                 << "; its box follows the world axes";
        return r;
    }
    const Eigen::Matrix3d m = mvb.box.orientation.toRotationMatrix();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r(i, j) = m(i, j);
    return r;
}

// The key axis of the extents, or -1 when there is none.
int keyAxis(const point& e, bool longest) {
    // The comparison with >= lets a later axis win a tie: extents 4, 7, 7 give axis 2.
    if (longest) {
        int key = 0;
        for (int a = 1; a < 3; ++a)
            if (e[a] >= e[key]) key = a;
        return key;
    }
    // Each axis is compared with the other two, strictly: extents 5, 2, 9 give axis 0, while 5, 5,
    // 9 give -1.
    for (int a = 0; a < 3; ++a) {
        const float p = e[(a + 1) % 3], q = e[(a + 2) % 3];
        if ((p < e[a] && e[a] < q) || (q < e[a] && e[a] < p)) return a;
    }
    return -1;
}

}  // namespace

std::unique_ptr<Mesh> makeConnectorCutBoxes(const std::vector<Object3D*>& connectorObjects,
                                            const std::vector<int>& expanderCodes,
                                            const std::vector<bool>& expanderFlags, float keyInset,
                                            float sideInset) {
    std::vector<Mesh*> boxes;
    for (std::size_t i = 0; i < connectorObjects.size(); ++i) {
        const Object3D* connector = connectorObjects[i];
        const Mesh* mesh = connector ? connector->mesh : nullptr;
        if (i >= expanderCodes.size() || i >= expanderFlags.size()) {
            qDebug() << "connector cut boxes: connector" << i << "has no expander code and flag; no box";
            continue;
        }
        if (!mesh || mesh->vertices.empty()) {
            qDebug() << "connector cut boxes: connector" << i << "has no vertices; no box";
            continue;
        }
        const meshkernel::xform rotation = boxRotation(*mesh, i);
        point lo, hi;
        // The inverse rotation brings the vertices into the box's frame, so lo and hi are
        // coordinates along its axes, not the world's.
        mesh->transformed_bounding_box(meshkernel::invert_xform(rotation), lo, hi);

        const int key = keyAxis(hi - lo, expanderFlags[i]);
        const int code = expanderCodes[i];
        const float lateral = (code == 62 || code == 0) ? 1.35f : 0.65f;
        point inset(0, 0, 0);
        // The key axis is tested first, so a key on axis 0 takes keyInset and the lateral value
        // goes unused. With key 2, code 62, keyInset 1 and sideInset 0.5 the insets are -1.35, 0.5
        // and 1: the box grows by 2.7 on the first axis and shrinks by 1 and 2 on the others.
        if (key >= 0)
            for (int a = 0; a < 3; ++a)
                inset[a] = a == key ? keyInset : a == 0 ? -lateral : sideInset;
        lo += inset;
        hi -= inset;
        // Insets larger than half an extent make the corners cross: an extent of 1 with an inset
        // of 0.8 gives lo 0.8 and hi 0.2. Sorting them keeps the box from being turned inside out.
        const float bbox[6] = {std::min(lo[0], hi[0]), std::min(lo[1], hi[1]), std::min(lo[2], hi[2]),
                               std::max(lo[0], hi[0]), std::max(lo[1], hi[1]), std::max(lo[2], hi[2])};
        Mesh* box = meshkernel::MeshGenerator().box(bbox);
        // Here the rotation itself is applied, undoing the inverse used for measuring.
        meshkernel::apply_xform(box, rotation, true, true);
        boxes.push_back(box);
    }
    auto result = std::make_unique<Mesh>();
    meshkernel::appendMeshes(result.get(), boxes, true);
    return result;
}

}  // namespace frameworkconstructors
