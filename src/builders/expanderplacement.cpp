/*
 * Brings an expander body from its catalogue pose to its place in the arch, carrying its clearance
 * boxes along with each move. placeExpanderBody runs the steps in a fixed order: find the target,
 * turn and translate, tilt to the surface along Z, step towards the arch until a box meets it,
 * then tilt along X. Body and boxes are the shared state and must be moved together, which is why
 * the steps go through moveExpander. The contact search depends on the frame axes the earlier
 * turns leave behind.
 */
#include "builders/expanderplacement.h"

#include <algorithm>
#include <initializer_list>

#include "MeshKernel/box_query.h"
#include "MeshKernel/filter.h"
#include "builders/schemetraits.h"

using meshkernel::dpoint;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace expanderplacement {

namespace {

// The columns are where the x, y and z axes end up, which lets baseTurn and sideTurn be written as
// three images.
xform fromColumns(const point& c0, const point& c1, const point& c2) {
    xform m;
    for (int row = 0; row < 3; ++row) {
        m(row, 0) = c0[row];
        m(row, 1) = c1[row];
        m(row, 2) = c2[row];
    }
    return m;
}

xform translation(const point& p) {
    return xform::trans(p[0], p[1], p[2]);
}

// Stops at the first absent screw in the order listed and reports its number; missing keeps its
// value when all are there.
bool haveScrews(const ScrewOrigins& screws, std::initializer_list<int> needed, int& missing) {
    for (int n : needed)
        if (!screws[std::size_t(n)]) {
            missing = n;
            return false;
        }
    return true;
}

// Reads the optional without a test, so haveScrews must have accepted screw n first.
float screwZ(const ScrewOrigins& screws, int n) {
    return (*screws[std::size_t(n)])[2];
}

// Whether any box, at the body's frame axes, holds an arch point within reach of the body's centre.
bool boxesMeetArch(const meshkernel::KDtree& arch, const Boxes& boxes, const point axes[3],
                   const point& offset, const point& centre, float reach) {
    for (const ClearanceBox& b : boxes)
        if (meshkernel::treeHasPointInBox(arch, point(b.centreX, b.centreY, b.centreZ) + offset,
                                          point(b.halfX, b.halfY, b.halfZ), axes, centre, reach))
            return true;
    return false;
}

bool slopeAlongZApplies(int scheme) {
    return scheme == schemeid::kK2713 || schemetraits::isPairedExpander(scheme) ||
           schemetraits::isK2720K3811(scheme) || schemetraits::isLeftMini(scheme) ||
           schemetraits::isRightMini(scheme);
}

bool sidePosition(int position) {
    return position == 3 || position == 4 || position == 6 || position == 7;
}

}  // namespace

// Reversing two axes is a half turn about X, so the frame keeps its handedness; reversing one
// alone would mirror it.
void setEditingFrame(Mesh& body) {
    body.setFrame(body.getFrameOrigin(), body.getReferencePoint(), body.getFrameAxisX(),
                  -body.getFrameAxisY(), -body.getFrameAxisZ());
}

void moveExpander(const xform& x, Mesh& body, Boxes& boxes) {
    meshkernel::apply_xform(&body, x, true, true);
    for (ClearanceBox& b : boxes) {
        // Only the centre is transformed. The half extents are measured along the body's frame
        // axes, which turn with the body, so they stay correct under a rotation.
        const dpoint c = x * dpoint(b.centreX, b.centreY, b.centreZ);
        b.centreX = float(c[0]), b.centreY = float(c[1]), b.centreZ = float(c[2]);
    }
}

// A translation carries the bounds along: the vertices need not be searched for them again.
void translateExpander(const point& offset, Mesh& body, Boxes& boxes) {
    // The bounds are copied before their valid flags are cleared for the move, then written back
    // shifted. Bounds that were not valid on entry are not restored from the copies.
    const meshkernel::BoundingSphere sphere = body.bounding_sphere;
    const meshkernel::BoundingBox box = body.bounding_box;
    body.bounding_sphere.valid = body.bounding_box.valid = false;
    moveExpander(translation(offset), body, boxes);
    if (sphere.valid) body.bounding_sphere = {sphere.center + offset, sphere.r, true};
    if (box.valid) {
        body.bounding_box.min = box.min + offset;
        body.bounding_box.max = box.max + offset;
        body.bounding_box.valid = true;
    }
}

int placementTarget(int scheme, int position, const point& marker, const ScrewOrigins& screws,
                    point& target) {
    const bool tads = schemetraits::isTad(scheme);
    int missing = -1;
    point p = marker;
    switch (position) {
        case 0:
            if (!tads || schemetraits::isMirvo(scheme)) break;
            if (schemetraits::isFourTadArms(scheme)) {
                if (!haveScrews(screws, {0, 1, 2, 3}, missing)) return missing;
                p[2] = (screwZ(screws, 0) + screwZ(screws, 1) + screwZ(screws, 2) + screwZ(screws, 3)) / 4.0f;
            } else {
                if (!haveScrews(screws, {0, 1}, missing)) return missing;
                const float below = schemetraits::isDistalizer(scheme) ? 13.0f : 7.0f;
                // The marker's height is kept if it is already low enough. With marker z 20,
                // screws at 18 and 22 and no distalizer, the result is min(20, 18 - 7) = 11.
                p[2] = std::min(p[2], std::min(screwZ(screws, 0), screwZ(screws, 1)) - below);
            }
            break;
        case 1:
        case 5:
            if (!haveScrews(screws, {0, 1}, missing)) return missing;
            // With the lower screw at z = 20, position 1 lands at 25 and position 5 at 12.5, both
            // on x = y = 0.
            p = point(0, 0, std::min(screwZ(screws, 0), screwZ(screws, 1)) + (position == 1 ? 5.0f : -7.5f));
            break;
        case 2:
            if (!haveScrews(screws, {2, 3}, missing)) return missing;
            p = point(0, 0, std::max(screwZ(screws, 2), screwZ(screws, 3)) - 6.0f);
            break;
        case 3:
        case 6:
        case 4:
        case 7: {
            const bool left = position == 3 || position == 6;
            const float side = left ? 5.0f : -5.0f;
            if (!tads) {
                // Without TADs the side positions are offsets from the marker: (2, 1, 10) becomes
                // (7, 1, 4.5) on the left and (-3, 1, 4.5) on the right.
                p = point(p[0] + side, p[1], p[2] - 5.5f);
                break;
            }
            // The left positions read screw 1 and the right ones screw 0; the other screw may be
            // absent.
            const int n = left ? 1 : 0;
            if (!haveScrews(screws, {n}, missing)) return missing;
            const point& s = *screws[std::size_t(n)];
            p = point(s[0] + side, 0, s[2] - 12.5f);
            break;
        }
        default:
            break;
    }
    target = p;
    return -1;
}

xform baseTurn(int scheme) {
    // Ids past 64 read as no scheme, which is turned like the schemes up to 50.
    if (scheme > 50 && scheme <= 64) return xform();
    return fromColumns(point(1, 0, 0), point(0, -1, 0), point(0, 0, -1));
}

xform sideTurn(int position) {
    // The left turn sends x to z and z to -x; the right turn below is its inverse. Positions
    // outside these four are not turned.
    if (position == 3 || position == 6) return fromColumns(point(0, 0, 1), point(0, 1, 0), point(-1, 0, 0));
    if (position == 4 || position == 7) return fromColumns(point(0, 0, -1), point(0, 1, 0), point(1, 0, 0));
    return xform();
}

bool alignWithSurface(Mesh& body, Boxes& boxes, int axis, float offset, const point& direction,
                      const RayCast& cast) {
    if (!cast) return false;
    const point c = body.getReferencePoint();
    const point a = axis == 0 ? body.getFrameAxisX() : body.getFrameAxisZ();
    point h1, h2;
    // Both hits are needed before anything moves, so a miss on either side leaves body and boxes
    // as they were.
    if (!cast(c + a * offset, direction, h1) || !cast(c - a * offset, direction, h2)) return false;
    point d = h1 - h2;
    const float length = meshkernel::len(d);
    // Two coincident hits give no chord to normalise; +x then stands in and avoids a division by
    // zero.
    d = length > 0.0f ? d / length : point(1, 0, 0);
    const xform turn =
        meshkernel::rotation_from_to(dpoint(a[0], a[1], a[2]), dpoint(d[0], d[1], d[2]), kTurnTolerance);
    // Read from right to left: the reference point goes to the origin, the body turns, and the
    // point goes back, so it stays fixed. For the X axis with offset 5, hits at (5, 2, 0) and (-5,
    // 0, 0) tilt the body by about 11 degrees.
    moveExpander(translation(c) * turn * translation(-c), body, boxes);
    return true;
}

point contactStep(bool lowerArch) {
    return point(0, lowerArch ? -kStepLength : kStepLength, 0);
}

// Moving the whole body a hundred times would cost a hundred passes over its vertices; the boxes and the
// bounding sphere move with it rigidly, so the search moves only them and the body goes once at the end.
ContactSearch contactSearch(Mesh& body, Boxes& boxes, const meshkernel::KDtree* arch, const point& step) {
    // The sphere must be current before its centre and radius are read, since they limit which
    // arch points are considered.
    body.need_bounding_sphere(true);
    const point axes[3] = {body.getFrameAxisX(), body.getFrameAxisY(), body.getFrameAxisZ()};
    const point centre = body.bounding_sphere.center;
    const float reach = kQueryReach * body.bounding_sphere.r;
    ContactSearch result;
    // Without an arch tree the loop does not run, yet the result reads like a full search that
    // found nothing.
    result.steps = arch ? 0 : kMaxSteps;
    for (int k = 1; arch && k <= kMaxSteps && !result.contact; ++k) {
        // The offset counts from the starting pose, not from the previous step: k = 1 tests -5
        // steps and k = 100 tests 94.
        const point offset = step * float(kStartSteps + k);
        result.contact = boxesMeetArch(*arch, boxes, axes, offset, centre + offset, reach);
        result.steps = k;
    }
    // On contact one step back; without one the hundred steps are undone too.
    const int net = result.contact ? kStartSteps + result.steps - 1 : kStartSteps;
    // Contact at k = 10 gives -6 + 10 - 1 = 3 steps, or 1.5 units with a step of 0.5. Contact at k
    // = 1 ends at -6 like no contact, so only the flag tells the two apart.
    translateExpander(step * float(net), body, boxes);
    return result;
}

Placement placeExpanderBody(Mesh& body, Boxes& boxes, const PlacementInput& in) {
    Placement result;
    point target;
    result.missingScrew = placementTarget(in.scheme, in.position, in.marker, in.screws, target);
    if (result.missingScrew >= 0) return result;

    // The turns act about the origin, so they must come before the translation; in the other order
    // they would swing the body away from its target.
    moveExpander(translation(target) * sideTurn(in.position) * baseTurn(in.scheme), body, boxes);

    if (slopeAlongZApplies(in.scheme)) {
        // Bodies that are not single, and the two minis, probe along +y at 1.0 either side of the
        // reference point; other single bodies probe along -y at 0.5.
        const bool upward = !schemetraits::isSingleExpander(in.scheme) ||
                            schemetraits::isLeftMini(in.scheme) || schemetraits::isRightMini(in.scheme);
        result.slopeAlongZ = alignWithSurface(body, boxes, 2, upward ? 1.0f : 0.5f,
                                              point(0, upward ? 1.0f : -1.0f, 0), in.cast);
    }

    // This follows the Z tilt because the boxes are tested along the frame axes that tilt sets.
    result.contact = contactSearch(body, boxes, in.arch, contactStep(in.lowerArch));
    // The rays follow the body's own Y axis, which the Z tilt may have moved away from the scene's
    // y.
    if (result.contact.contact && sidePosition(in.position))
        result.slopeAlongX = alignWithSurface(body, boxes, 0, 5.0f, body.getFrameAxisY(), in.cast);

    // The X tilt may have turned the body after the search, so both bounds are brought up to date
    // before the caller reads them.
    body.need_bounding_sphere(true);
    body.need_bounding_box(true);
    return result;
}

}  // namespace expanderplacement
