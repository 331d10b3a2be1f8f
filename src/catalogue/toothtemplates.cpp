/*
 * Fits a stored tooth crown to a scanned arch and cuts out the tooth's region. A placement resets
 * the earlier result, builds the crown for the quadrant and type, poses it roughly from picked
 * points, finds the region from a given or traced outline, and refines the pose by two
 * registrations. Arches, frames and the vertical direction must be set beforehand, because the
 * placement reads them as members. Landmark and axis queries use the same frames and, on request,
 * the fitted pose. Cutting a region changes the selection state of the shared arch mesh.
 */
#include "catalogue/toothtemplates.h"

#include <limits>

#include "MeshKernel/alignment.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/mesh_remove.h"
#include "catalogue/meshfactory.h"
#include "catalogue/tables.h"
#include "catalogue/toothtemplatedata.h"
#include "catalogue_tables.h"

using catalogue::TableRef;
using meshkernel::dpoint;
using meshkernel::KDtree;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;
namespace tables = catalogue_tables;

namespace {

// Indexed by jaw, then by type - 1. Being constant, the pointers can be followed by the count
// check at compile time.
constexpr const TableRef* kCrowns[2][catalogue::kToothTypes] = {
    {&tables::toothTemplateUpper1, &tables::toothTemplateUpper2, &tables::toothTemplateUpper3,
     &tables::toothTemplateUpper4, &tables::toothTemplateUpper5, &tables::toothTemplateUpper6,
     &tables::toothTemplateUpper7, &tables::toothTemplateUpper8},
    {&tables::toothTemplateLower1, &tables::toothTemplateLower2, &tables::toothTemplateLower3,
     &tables::toothTemplateLower4, &tables::toothTemplateLower5, &tables::toothTemplateLower6,
     &tables::toothTemplateLower7, &tables::toothTemplateLower8},
};

// The generator must have met the counts the crowns are known by.
constexpr bool crownsHaveTheirCounts() {
    for (int jaw = 0; jaw < 2; ++jaw)
        for (int t = 0; t < catalogue::kToothTypes; ++t)
            if (kCrowns[jaw][t]->vertexCount != catalogue::kToothTemplateCounts[jaw][t].vertices ||
                kCrowns[jaw][t]->faceCount != catalogue::kToothTemplateCounts[jaw][t].faces)
                return false;
    return true;
}
static_assert(crownsHaveTheirCounts());
static_assert(tables::toothTemplateUpper1.vertexCount == 483 && tables::toothTemplateUpper1.faceCount == 826);

constexpr float kSnapLimit2 = 0.1f;  // outline points snap to arch vertices within 0.316 mm
// Squared like the limit above, so a landmark snaps within 1 mm.
constexpr float kLandmarkSnapLimit2 = 1.0f;
// Multiplies the crown's bounding radius: a radius of 5 searches 11.25 around its centre.
constexpr double kNeighbourhoodScale = 2.25;

bool validKey(int quadrant, int type) {
    return quadrant >= 1 && quadrant <= 4 && type >= 1 && type <= catalogue::kToothTypes;
}

int jawOf(int quadrant) {
    return quadrant <= 2 ? 0 : 1;
}

// The stored crowns belong to these quadrants. A mesh is therefore mirrored for the even
// quadrants, while a landmark constant, kept in the mirrored frame, is mirrored for the odd ones.
bool oddQuadrant(int quadrant) {
    return quadrant == 1 || quadrant == 3;
}

// A direction through the 3 x 3 part alone.
point mapDirection(const xform& m, const point& d) {
    return point(float(m(0, 0) * d[0] + m(0, 1) * d[1] + m(0, 2) * d[2]),
                 float(m(1, 0) * d[0] + m(1, 1) * d[1] + m(1, 2) * d[2]),
                 float(m(2, 0) * d[0] + m(2, 1) * d[1] + m(2, 2) * d[2]));
}

// d without its component along the unit direction v, normalised; (1, 0, 0) when nothing is left.
dpoint horizontalUnit(const dpoint& d, const dpoint& v) {
    // v must have unit length for this to remove the whole component: d = (3, 0, 4) with v = (0,
    // 0, 1) leaves (3, 0, 0), normalised to (1, 0, 0).
    dpoint h = d - v * dot(d, v);
    meshkernel::normalize(h);
    return h;
}

}  // namespace

// Smaller is better. The cap of 100 is also the score that placeTemplate stores when registration
// fails.
float toothFitScore(float distance) {
    // Also a distance that is not a number scores as the worst fit.
    return distance < 100.0f ? distance : 100.0f;
}

ToothTemplateLibrary::ToothTemplateLibrary() = default;
ToothTemplateLibrary::~ToothTemplateLibrary() = default;

// Only the pointers are kept, so meshes and trees must outlive their use here. Each tree must
// index its own mesh's vertices in their present order, since its results are used directly as
// vertex numbers.
void ToothTemplateLibrary::setArches(Mesh* upper, const KDtree* upperTree, Mesh* lower,
                                     const KDtree* lowerTree) {
    upperArch_ = upper;
    upperTree_ = upperTree;
    lowerArch_ = lower;
    lowerTree_ = lowerTree;
}

void ToothTemplateLibrary::setVerticalDirection(const point& direction) {
    vertical_ = direction;
}

// The arch frame moves positions and crown meshes; the direction frame turns the axes before any
// fit.
void ToothTemplateLibrary::setFrames(const xform& archFrame, const xform& directionFrame) {
    archFrame_ = archFrame;
    directionFrame_ = directionFrame;
}

void ToothTemplateLibrary::setAlternativePoints(const point& second, const point& first) {
    alternativeSecond_ = second;
    alternativeFirst_ = first;
}

// Either pointer may be null when that arch was not set, so callers must test before cutting.
ToothTemplateLibrary::Arch ToothTemplateLibrary::archOf(int quadrant) const {
    return quadrant < 3 ? Arch{upperArch_, upperTree_} : Arch{lowerArch_, lowerTree_};
}

// The mirror comes before the arch frame, because it is defined in the crown's own coordinates.
// The caller owns the result; an invalid quadrant or type gives null.
Mesh* ToothTemplateLibrary::templateMesh(int quadrant, int type) const {
    if (!validKey(quadrant, type)) return nullptr;
    const TableRef& t = *kCrowns[jawOf(quadrant)][type - 1];
    Mesh* mesh = templateMeshFromTables(catalogue::tableVertices(t), t.vertexCount, catalogue::tableFaces(t),
                                        t.faceCount, !oddQuadrant(quadrant));
    if (mesh) meshkernel::apply_xform(mesh, archFrame_, true, true);
    return mesh;
}

// A constant is mirrored if needed, put through the arch frame, then the fitted pose, then snapped
// to the arch. Kinds 11 and 12 are the picked points or their alternatives and return before the
// quadrant and type are checked.
bool ToothTemplateLibrary::landmark(int quadrant, int type, int kind, point& out, bool applyFit,
                                    bool snap) const {
    if (kind == 11 || kind == 12) {
        out = kind == 11 ? (snap ? alternativeSecond_ : second_) : (snap ? alternativeFirst_ : first_);
        return true;
    }
    if (!validKey(quadrant, type)) return false;
    const auto* constant = catalogue::toothLandmark(jawOf(quadrant), type, kind);
    if (!constant) return false;
    point p((*constant)[0], (*constant)[1], (*constant)[2]);
    // For quadrant 1, type 1, kind 1 the y of 3.22907 becomes -3.22907, on the stored crown's
    // side.
    if (oddQuadrant(quadrant)) p[1] = -p[1];
    p = archFrame_ * p;
    // Snapping implies the fit, since an unfitted landmark may lie far from its tooth.
    if (applyFit || snap) p = fittedPose_ * p;
    // Set before snapping: when no arch vertex is close enough, the function returns false but out
    // holds the unsnapped position. With no arch set, snapping is skipped and the result is true.
    out = p;
    const Arch arch = archOf(quadrant);
    if (snap && arch.mesh && arch.tree) {
        const int v = arch.tree->nearest_index(p.data(), kLandmarkSnapLimit2);
        if (v < 0 || std::size_t(v) >= arch.mesh->vertices.size()) return false;
        out = arch.mesh->vertices[std::size_t(v)];
    }
    return true;
}

bool ToothTemplateLibrary::axisDirection(int quadrant, int type, int axis, point& origin, point& direction,
                                         bool applyFit) const {
    if (!validKey(quadrant, type)) return false;
    // Axis 2 points towards the crown's end, -z for the upper jaw and +z for the lower; a value
    // other than 1 or 2 gives x.
    point o(0, 0, 0), d(1, 0, 0);
    if (axis == 1) d = point(0, 1, 0);
    if (axis == 2) d = point(0, 0, jawOf(quadrant) == 0 ? -1.0f : 1.0f);
    if (oddQuadrant(quadrant)) o[1] = -o[1], d[1] = -d[1];
    o = archFrame_ * o;
    d = mapDirection(directionFrame_, d);
    if (applyFit) {
        o = fittedPose_ * o;
        // Only the 3 x 3 part acts on a direction, so the pose's translation moves the origin
        // alone. The length is not restored here; toothAxes normalises.
        d = mapDirection(meshkernel::normal_xform(fittedPose_), d);
    }
    origin = o;
    direction = d;
    return true;
}

bool ToothTemplateLibrary::toothAxes(int quadrant, int type, point& origin, point& x, point& y, point& z,
                                     bool applyFit) const {
    point axes[3];
    for (int a = 0; a < 3; ++a) {
        if (!axisDirection(quadrant, type, a, origin, axes[a], applyFit)) return false;
        meshkernel::normalize(axes[a]);
    }
    z = axes[2];
    // z is kept as measured and the other two are rebuilt by cross products, which makes the three
    // perpendicular and right-handed even if the mapped axes were not.
    x = cross(axes[1], z);
    y = cross(z, x);
    // Negating two axes keeps the handedness. With identity frames, quadrants 1 and 2 then both
    // give x = (-1, 0, 0) and y = (0, 1, 0), so the two sides of a jaw agree.
    if (quadrant == 1 || quadrant == 4) x = -x, y = -y;
    return true;
}

// Needs a non-null mesh and tree. The outline is input and output: it is replaced by the snapped
// arch vertices even when no region results and null is returned.
std::unique_ptr<Mesh> ToothTemplateLibrary::enclosedRegion(const Arch& arch, std::vector<point>& outline) {
    std::vector<point> snapped;
    std::vector<int> loop;
    for (const point& p : outline) {
        const int v = arch.tree->nearest_index(p.data(), kSnapLimit2);
        // A point too far from the arch is dropped from outline and loop alike, so the two stay
        // parallel but may become shorter.
        if (v < 0 || std::size_t(v) >= arch.mesh->vertices.size()) continue;  // nothing to snap to
        snapped.push_back(arch.mesh->vertices[std::size_t(v)]);
        loop.push_back(v);
    }
    outline = std::move(snapped);
    Mesh& mesh = *arch.mesh;
    mesh.need_vertex_neighbors(false);
    // The region selection adds to the vertex selection: an earlier one would be cut out with the tooth.
    mesh.deselectAll();
    std::unique_ptr<Mesh> region;
    if (mesh.selectRegionEnclosedByLoop(loop, true)) {
        mesh.selectFacesBySelectedVertices(false);
        auto part = std::make_unique<Mesh>(&mesh, false, true);
        if (!part->vertices.empty() && !part->faces.empty()) {
            meshkernel::erase_unused_vertices(part.get());
            region = std::move(part);
        }
    }
    // Done only after the part has been copied, and on failure too, so the arch is left without a
    // selection.
    mesh.clearSelections();
    return region;
}

std::unique_ptr<Mesh> ToothTemplateLibrary::neighbourhood(const Arch& arch, int type) const {
    // Reads the crown, its bounding sphere, the picked points and the pose, so placeTemplate must
    // have set them first; at that stage the pose is still the initial one.
    const point centre = fittedPose_ * template_->bounding_sphere.center;
    std::vector<const float*> found;
    arch.tree->points_in_radius(found, centre.data(),
                                float(kNeighbourhoodScale * template_->bounding_sphere.r));
    if (type >= 4 && type <= 8) {
        // Leave the occlusal middle out, so that the outline runs round the crown and not over it.
        const point middle = (first_ + second_) * 0.5f;
        if (const float* top = arch.tree->nearest_to_ray(middle.data(), vertical_.data())) {
            const point hit(top);
            // Squared quarter of the distance between the picks: picks 8 apart give 64 / 16 = 4,
            // so points within 2 of the hit are left out.
            const float reach2 = dist2(first_, second_) / 16.0f;
            std::erase_if(found, [&](const float* p) { return dist2(point(p), hit) <= reach2; });
        }
    }
    std::vector<const point*> listed;
    listed.reserve(found.size());
    for (const float* p : found)
        listed.push_back(&arch.mesh->vertices[std::size_t(arch.tree->index_of(p))]);
    auto mesh = std::make_unique<Mesh>(arch.mesh, listed);
    meshkernel::cleanMesh(mesh.get());
    meshkernel::erase_unused_vertices(mesh.get());
    return mesh;
}

bool ToothTemplateLibrary::placeTemplate(int quadrant, int type, const point& first, const point& second,
                                         const std::vector<point>& outline, const point& firstReference,
                                         const point& secondReference) {
    // A missing arch returns before the reset, leaving the previous placement intact. Later
    // failures have already cleared it.
    if (((quadrant == 1 || quadrant == 2) && (!upperArch_ || !upperTree_)) ||
        ((quadrant == 3 || quadrant == 4) && (!lowerArch_ || !lowerTree_)))
        return false;

    quadrant_ = quadrant;
    type_ = type;
    second_ = second;
    first_ = first;
    template_.reset();
    toothRegion_.reset();
    initialPose_ = xform();
    fittedPose_ = xform();
    outline_ = outline;
    // Marks a placement without a score yet, well above the cap of toothFitScore.
    fitScore_ = std::numeric_limits<float>::max();

    template_.reset(templateMesh(quadrant, type));
    if (!template_) return false;
    template_->need_bounding_sphere(false);

    // Initial pose: the template's span between its side landmarks (or its -x) turned onto the picked
    // span seen from above, and moved onto it.
    const dpoint v = meshkernel::normalized(dpoint(vertical_));
    dpoint target, from, shift;
    // Coinciding reference points mean that no reference span is given, and the picked points
    // serve instead.
    if (dist(firstReference, secondReference) > 0) {
        point l1, l2;
        // The results need no test: the crown was built, so the key is valid, and the landmark
        // table has kinds 1 and 2 for all eight types of both jaws.
        landmark(quadrant, type, 1, l1, false, false);
        landmark(quadrant, type, 2, l2, false, false);
        target = horizontalUnit(dpoint(firstReference - secondReference), v);
        from = meshkernel::normalized(dpoint(l2 - l1));
        shift = dpoint((firstReference + secondReference) * 0.5f) - dpoint((l1 + l2) * 0.5f);
    } else {
        target = horizontalUnit(dpoint(first - second), v);
        from = dpoint(-1, 0, 0);
        shift = dpoint((first + second) * 0.5f);
    }
    // Transforms act from right to left: the crown turns about the origin first and is then
    // shifted. Without references its origin thus lands midway between the picks.
    initialPose_ =
        xform::trans(shift[0], shift[1], shift[2]) * meshkernel::rotation_from_to(from, target, 1e-6);
    // Must precede the neighbourhood search, which centres itself with the fitted pose.
    fittedPose_ = initialPose_;

    const Arch arch = archOf(quadrant);
    if (outline_.empty()) {
        std::unique_ptr<Mesh> near = neighbourhood(arch, type);
        const KDtree nearTree(near->vertices);
        // The trace runs on the partial mesh, so the picks need its vertex numbers, not the
        // arch's. The traced points are later snapped to the arch afresh.
        const int a = nearTree.nearest_index(second_.data()), b = nearTree.nearest_index(first_.data());
        std::vector<int> loop;
        near->traceLoopThroughVertices(vertical_, a, b, outline_, loop);
        std::unique_ptr<Mesh> region = enclosedRegion(arch, outline_);
        // If the traced outline encloses nothing, registration uses the whole neighbourhood; a
        // given outline has no such fallback.
        toothRegion_ = region ? std::move(region) : std::move(near);
    } else {
        toothRegion_ = enclosedRegion(arch, outline_);
        if (!toothRegion_) {
            // Nothing to register onto: no pose, the worst score.
            fittedPose_ = xform();
            fitScore_ = 100.0f;
            return false;
        }
    }

    const xform identity;
    xform pose = fittedPose_;
    float distance = 0;
    // The first pass starts from the rough pose; if it fails, the second starts from the identity
    // instead.
    fittedPose_ = meshkernel::alignMeshesICP(toothRegion_.get(), template_.get(), identity, pose, distance,
                                             false, false, 0, false)
                      ? pose
                      : identity;
    pose = fittedPose_;
    // This pass alone decides the final pose and score. Its failure still returns true, so a
    // caller must read the score, 100 in that case, to notice it.
    if (meshkernel::alignMeshesICP(toothRegion_.get(), template_.get(), identity, pose, distance, false, true,
                                   0, false)) {
        fittedPose_ = pose;
        fitScore_ = toothFitScore(distance);
    } else {
        fittedPose_ = identity;
        fitScore_ = 100.0f;
    }
    return true;
}

// Returns a new copy of the region taken from the arch, not of the crown; null when no region is
// held. The caller owns it.
Mesh* ToothTemplateLibrary::placedTemplate() const {
    return toothRegion_ ? new Mesh(toothRegion_.get(), false, false) : nullptr;
}

// Leaves the stored placement alone, but rewrites the caller's outline with snapped points and
// clears the arch's selection. Ownership of the region passes to the caller; null means a missing
// arch or nothing enclosed.
Mesh* ToothTemplateLibrary::cutToothRegion(int quadrant, int, std::vector<point>& outline) const {
    const Arch arch = archOf(quadrant);
    if (!arch.mesh || !arch.tree) return nullptr;
    return enclosedRegion(arch, outline).release();
}

// After a placement that reached the cut, these are the snapped points rather than the ones passed
// in.
std::vector<point> ToothTemplateLibrary::points() const {
    return outline_;
}

float ToothTemplateLibrary::fitScore() const {
    return fitScore_;
}
