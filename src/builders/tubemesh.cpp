// The tube meshes and their placement on a surface.
#include "builders/tubemesh.h"

#include <easylogging++.h>

#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/filter.h"
#include "catalogue/ringsglyphs.h"

namespace tubemesh {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

// The grid resolution of the rounded edges and the round cutter's segments.
constexpr int kRoundResolution = 3;
constexpr int kCutterSegments = 20;

// A turn about z by a whole number of quarter turns, exact so that the frame axes stay unit and square.
xform quarterTurnsZ(int quarters) {
    // Indexed by quarter turns 0 to 3, these are the exact cosines and sines of 0, 90, 180 and 270
    // degrees. Computing them in floating point would leave tiny residues in place of the zeros.
    static constexpr int kCos[4] = {1, 0, -1, 0};
    static constexpr int kSin[4] = {0, 1, 0, -1};
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // remainder: -1 becomes 3, which picks cosine 0 and sine -1, a turn of -90 degrees.
    const int k = ((quarters % 4) + 4) % 4;
    xform r;
    r(0, 0) = kCos[k];
    r(0, 1) = -kSin[k];
    r(1, 0) = kSin[k];
    r(1, 1) = kCos[k];
    return r;
}

}  // namespace

std::unique_ptr<Mesh> tubeHoleCutter(const point& hole, int cells) {
    if (hole[0] == 0.0f) return nullptr;
    const meshkernel::MeshGenerator generator;
    // A hole length of 10 gives 5.5, so the cutter runs from z = -5.5 to 5.5. End faces lying
    // exactly in the planes of the box ends would leave the boolean coplanar faces to resolve.
    const double halfLength = hole[2] / 2.0 + 0.5;
    std::unique_ptr<Mesh> cutter;
    if (hole[1] != 0.0f) {
        cutter.reset(generator.cube(cells));
        meshkernel::apply_xform(cutter.get(), xform::scale(hole[0] / 2.0, hole[1] / 2.0, halfLength), false,
                                true);
    } else {
        // The radius is set here, so the scaling below stretches z alone; the cube above has all
        // three of its half-sizes set by scaling.
        cutter.reset(generator.cylinder(kCutterSegments, cells, hole[0] / 2.0f));
        meshkernel::apply_xform(cutter.get(), xform::scale(1.0, 1.0, halfLength), false, true);
    }
    return cutter;
}

std::unique_ptr<Mesh> genericTubeMesh(int side, const point& size, const point& hole, float fillet) {
    const float dims[3] = {size[0], size[1], size[2]};
    meshkernel::MeshGenerator generator;
    std::unique_ptr<Mesh> body(generator.roundedBox(dims, fillet, kRoundResolution));
    if (!body || body->faces.empty()) {
        LOG(WARNING) << "Generic tube: no body for the size " << size[0] << " x " << size[1] << " x "
                     << size[2];
        return nullptr;
    }
    // A straight hole gains nothing from cells along its walls, and the boolean's time grows with them:
    // with one cell the build stays well within a frame.
    if (std::unique_ptr<Mesh> cutter = tubeHoleCutter(hole, 1)) {
        // With no hole wanted, the cutter is null and this block is skipped, leaving the solid box
        // as the valid result. Once a cutter exists, a failed cut ends in null instead of falling
        // back to that box.
        std::unique_ptr<Mesh> holed =
            meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, body.get(), cutter.get());
        // A boolean that leaves nothing is no tube either.
        if (!holed || holed->faces.empty()) {
            LOG(WARNING) << "Generic tube: the hole " << hole[0] << " x " << hole[1]
                         << " could not be cut; no tube";
            return nullptr;
        }
        body = std::move(holed);
    }
    // For a width of 6, side 1 moves by -3 and the box spans x = -6 to 0; any other side value
    // moves it by +3, to 0 to 6. One face therefore lies on x = 0, the plane that the rest-pose
    // turns and placeTube work from.
    const double shift = (side == kSideNegative ? -0.5 : 0.5) * double(size[0]);
    meshkernel::apply_xform(body.get(), xform::trans(shift, 0.0, 0.0), false, true);
    return body;
}

std::unique_ptr<Mesh> makeTubeMesh(bool upper, bool right, bool tavro, const point& size, const point& hole,
                                   float fillet, QString& name) {
    name = QStringLiteral("%1_%2").arg(tavro ? QStringLiteral("tube") : QStringLiteral("tubeg"),
                                       right ? QStringLiteral("right") : QStringLiteral("left"));
    // Equal flags mean upper right or lower left.
    const bool rightModel = upper == right;
    std::unique_ptr<Mesh> mesh;
    if (tavro)
        mesh.reset(rightModel ? tubeMeshRight() : tubeMeshLeft());
    else
        mesh = genericTubeMesh(rightModel ? kSideNegative : kSidePositive, size, hole, fillet);
    if (!mesh) return nullptr;
    // The flags true, false turn the mesh's frame; false, true turn its geometry. Followed through
    // for the generic tube, both right tubes end with their body on x < 0 and both left ones on x
    // > 0: lower right, for example, starts as side 2 on x > 0 and its half turn carries it
    // across.
    if (upper && right) {
        meshkernel::apply_xform(mesh.get(), quarterTurnsZ(2), true, false);
    } else if (right) {
        meshkernel::apply_xform(mesh.get(), quarterTurnsZ(1), true, false);
        meshkernel::apply_xform(mesh.get(), quarterTurnsZ(2), false, true);
    } else if (upper) {
        meshkernel::apply_xform(mesh.get(), quarterTurnsZ(-1), true, false);
    } else {
        meshkernel::apply_xform(mesh.get(), quarterTurnsZ(2), false, true);
    }
    return mesh;
}

xform placeTube(Object3D& surface, const point& at, const point& dir, point normal) {
    // The offset is 2 mm only if dir has unit length, and dir must point away from the surface for
    // the rays along -dir to meet it.
    const point outside = at + 2.0f * dir;
    const point lift(0.0f, 0.0f, 0.5f);
    point hitAbove, hitBelow;
    if (surface.intersectRay(outside + lift, -dir, hitAbove) &&
        surface.intersectRay(outside - lift, -dir, hitBelow)) {
        point a(0, 0, 0), b(0, 0, 0);
        surface.getAverageNormal(hitAbove, a, -1.0f);
        surface.getAverageNormal(hitBelow, b, -1.0f);
        const point sum = a + b;
        // Opposite or zero normals add up to nothing that can be normalised, so the x axis stands
        // in.
        normal = meshkernel::len(sum) > 0.0f ? meshkernel::normalized(sum) : point(1, 0, 0);
    }
    const xform turn =
        meshkernel::rotation_from_to(meshkernel::dpoint(dir[0], dir[1], dir[2]),
                                     meshkernel::dpoint(normal[0], normal[1], normal[2]), 1e-6);
    // The turn acts first, about the tube's own origin, and the translation then carries that
    // origin to `at`. In the reverse order the rotation would swing the tube away from the point.
    return xform::trans(at[0], at[1], at[2]) * turn;
}

}  // namespace tubemesh
