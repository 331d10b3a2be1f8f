// Seating the distalizer's tube and attachments on the segmented teeth, and the tooth axis the side
// rebuild measures the tube's height against. Every new part mesh is built and seated before the scene is
// touched, so a failure anywhere leaves the old parts where they were.
#include "builders/distalizerparts.h"

#include <easylogging++.h>

#include <QColor>
#include <cmath>
#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/rt/rtCore.h"
#include "builders/brackets/bracketplacer.h"

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

constexpr int kBracketSystem = 2;
// These numbers match the ones BracketPlacer uses for its own parts. Part 1, the seating base, is
// missing here because fitBaseToTooth loads it itself.
constexpr int kPartBody = 0;  // attachment or tube
constexpr int kPartJig = 2;
constexpr int kPartCut = 3;
constexpr int kCutVariant = 0;
constexpr float kRayStart = 50.0f;  // mm out along the part's base normal
constexpr float kRayReach = 1e10f;
constexpr bool kCullBackFaces = true;
constexpr float kJigAlpha = 0.4f;

// The seating transform and the frame every new part of one seating receives.
struct Seat {
    // The transform includes the slide onto the surface, while the origin is the point hit by the
    // ray, so the two are kept separately.
    xform transform;
    point origin, x, y, z;
};

// The new part made by the placer, seated and framed; null when the catalogue has none.
std::unique_ptr<Mesh> seatedPart(const BracketPlacer& placer, int part, const QString& tooth, int variant,
                                 bool offsetMolar, const Seat& seat) {
    // The caller owns the result. The frame is written after the transform so that the stored axes
    // are exactly those of the seat.
    std::unique_ptr<Mesh> m(placer.partModel(part, tooth, variant, offsetMolar));
    if (!m) return nullptr;
    meshkernel::apply_xform(m.get(), seat.transform, true, true);
    m->setFrame(seat.origin, seat.origin, seat.x, seat.y, seat.z);
    return m;
}

// Removing first is what makes the new mesh land: an add under a taken name keeps the old element.
Object3D* replaceElement(CustomOpenGLScene* scene, const QString& name, std::unique_ptr<Mesh> mesh,
                         bool hidden) {
    scene->removeObject3DNamed(name, false);
    return scene->addObject3D(mesh.release(), name, false, hidden);
}

// Casts from start along -along onto the surface; the seating point, or false on a miss.
bool castOnto(meshkernel::rtCore& rays, const point& start, const point& along, point& hit) {
    // along must be a unit vector, because the hit distance is multiplied by it to get the point.
    // On a miss hit keeps its old value.
    const point dir = -along;
    if (!rays.intersect(start.data(), dir.data(), 0.0f, kRayReach, kCullBackFaces)) return false;
    hit = start - rays.hitDistance() * along;
    return true;
}

}  // namespace

// Projects the crown's end and the margin line's crossing onto the tooth's Z axis. Both outputs
// lie on the line through the frame origin and are written only on success.
bool toothAxisEnds(const QString& tooth, CustomOpenGLScene* scene, point& crownEnd, point& marginEnd) {
    Object3D* object = scene ? scene->getObject3D(QStringLiteral("tooth_") + tooth) : nullptr;
    Curve3D* margin = scene ? scene->getCurve3D(QStringLiteral("marginLine_") + tooth) : nullptr;
    if (!object || !object->mesh || object->mesh->vertices.empty() || !margin) {
        LOG(WARNING) << "Tooth axis " << tooth.toStdString() << ": no tooth or no margin line";
        return false;
    }
    const Mesh& m = *object->mesh;
    const point O = m.getFrameOrigin(), X = m.getFrameAxisX(), Y = m.getFrameAxisY(), Z = m.getFrameAxisZ();
    float low, high;
    point lowest, V;
    object->getExtentAlongDirection(Z, low, high, lowest, V);

    // The closed margin line crosses the mesio-distal plane once on each side of the tooth.
    const std::vector<point> p = margin->getPoints(false);
    // The modulo below closes the polygon, and the search stops at the second crossing.
    const std::size_t n = p.size();
    std::vector<point> crossings;
    for (std::size_t i = 0; i < n && crossings.size() < 2; ++i) {
        const point& a = p[i];
        const point& b = p[(i + 1) % n];
        const float sa = meshkernel::dot(a - O, Y), sb = meshkernel::dot(b - O, Y);
        const float step = meshkernel::dot(b - a, Y);
        // The point is interpolated along the edge: with sa = 2 and sb = -6, step is -8 and the
        // cut lies at -2 / -8, a quarter of the way from a. An edge parallel to the plane has step
        // 0 and is passed over.
        if (sa * sb <= 0 && step != 0) crossings.push_back(a + (b - a) * (meshkernel::dot(O - a, Y) / step));
    }
    if (crossings.size() < 2) {
        LOG(WARNING) << "Tooth axis " << tooth.toStdString() << ": the margin line crosses the tooth's plane "
                     << crossings.size() << " times, two needed";
        return false;
    }
    // The crossing on the tooth's +X side is preferred; if the first is not there, the second is
    // taken.
    const point M = meshkernel::dot(crossings[0] - O, X) > 0 ? crossings[0] : crossings[1];
    // Only the share along Z remains, so an end at 9 and a margin at 1 lie exactly 8 apart,
    // however far to the side the two points were.
    crownEnd = O + Z * meshkernel::dot(V - O, Z);
    marginEnd = O + Z * meshkernel::dot(M - O, Z);
    return true;
}

// Re-seats a tube already in the scene, turned to follow direction. The old tube supplies the
// place and the outward axis, so it must exist. False means no new tube was put in.
bool placeTubeOnTooth(const QString& tooth, CustomOpenGLScene* scene, point direction, int type,
                      float toothOffset) {
    const std::string N = tooth.toStdString();
    Object3D* molar = scene ? scene->getObject3D(QStringLiteral("tooth_") + tooth) : nullptr;
    Object3D* tube = scene ? scene->getObject3D(QStringLiteral("bracket_") + tooth) : nullptr;
    if (!molar || !molar->mesh || !tube || !tube->mesh) {
        LOG(WARNING) << "Tube seating " << N << ": no tooth or no tube";
        return false;
    }
    // A value that is not a number would spread through the cross products into every part's
    // frame, so it is stopped before any geometry is made.
    if (!meshkernel::isFinite(direction) || !std::isfinite(toothOffset)) {
        LOG(WARNING) << "Tube seating " << N << ": direction or offset not a number";
        return false;
    }
    const QString cutName = QStringLiteral("cut_") + tooth;
    // Noted before the scene changes, because a new cut is made only for a tooth that already had
    // one.
    const bool hadCut = scene->getObject3D(cutName) != nullptr;

    // The offset moves vertices, so it works on a copy and leaves the tooth in the scene as it is.
    // The copy must live until the collision test at the end. An offset of zero or less seats the
    // tube on the plain surface.
    auto surface = std::make_unique<Mesh>(molar->mesh, false, false);
    if (toothOffset > 0) meshkernel::offset(surface.get(), toothOffset);
    const point O = tube->mesh->getFrameOrigin(), Y = tube->mesh->getFrameAxisY();
    // Starting far out along the tube's Y and casting back finds the surface whether the old
    // origin lies above it or, after a larger offset, beneath it.
    const point R = O + kRayStart * Y;
    meshkernel::rtCore rays(surface.get());
    Seat seat;
    if (!castOnto(rays, R, Y, seat.origin)) {
        LOG(WARNING) << "Tube seating " << N << ": the ray misses the molar";
        return false;
    }
    seat.y = Y;
    // Y is kept, and z becomes the part of direction perpendicular to it. With Y = (0, 1, 0) and
    // direction (0, 1, 1), x is (1, 0, 0) and z is (0, 0, 1). A direction parallel to Y would
    // leave x undefined.
    seat.x = meshkernel::normalized(meshkernel::cross(Y, direction));
    seat.z = meshkernel::normalized(meshkernel::cross(seat.x, Y));

    const BracketPlacer placer(scene, kBracketSystem, type, toothOffset);
    bool seated = false;
    // The caster covers the offset copy, so the base comes to rest on the raised surface. If
    // seated stays false the transform must not be used, which is why the body is made only after
    // checking it.
    seat.transform = placer.fitBaseToTooth(tooth, &rays, seat.origin, seat.x, seat.y, false, seated);
    // Only the body is asked for in its offset-molar form; the jig and the cut below use the plain
    // one.
    std::unique_ptr<Mesh> body =
        seated ? seatedPart(placer, kPartBody, tooth, type, toothOffset > 0, seat) : nullptr;
    if (!body) {
        LOG(WARNING) << "Tube seating " << N << ": " << (seated ? "no tube model" : "the base does not seat");
        return false;
    }
    std::unique_ptr<Mesh> jig = seatedPart(placer, kPartJig, tooth, type, false, seat);
    std::unique_ptr<Mesh> cut =
        hadCut ? seatedPart(placer, kPartCut, tooth, kCutVariant, false, seat) : nullptr;

    replaceElement(scene, QStringLiteral("bracket_") + tooth, std::move(body), false)->setPlasterLook(1.0f);
    if (jig) {
        // Tested against the surface the tube sits on, the offset one included.
        const bool collides = BracketPlacer::jigCollides(jig.get(), surface.get());
        // The jig is shown only when it collides, in red, as a warning; otherwise it is stored
        // hidden and blue.
        Object3D* j = replaceElement(scene, QStringLiteral("jig_") + tooth, std::move(jig), !collides);
        j->setColor(collides ? QColor(Qt::red) : QColor(Qt::blue));
        j->setVisible(collides);
        j->setAlpha(kJigAlpha);
    }
    if (hadCut) {
        // The old cut is removed even when the catalogue has no new one, so none is left at the
        // tube's former place.
        scene->removeObject3DNamed(cutName, false);
        if (cut) scene->addObject3D(cut.release(), cutName, false, true);
    }
    return true;
}

// Moves an attachment to the plane through heightPoint normal to tubeX and seats it there. Nothing
// is returned: a failure shows only in the log, and the old parts stay.
void placeAttachmentAtHeight(const QString& tooth, CustomOpenGLScene* scene, point heightPoint, point tubeX,
                             int type, bool opaque) {
    const std::string N = tooth.toStdString();
    Object3D* crown = scene ? scene->getObject3D(QStringLiteral("tooth_") + tooth) : nullptr;
    Object3D* attachment = scene ? scene->getObject3D(QStringLiteral("bracket_") + tooth) : nullptr;
    if (!crown || !crown->mesh || !attachment || !attachment->mesh) {
        LOG(WARNING) << "Attachment seating " << N << ": no tooth or no attachment";
        return;
    }
    if (!meshkernel::isFinite(heightPoint) || !meshkernel::isFinite(tubeX)) {
        LOG(WARNING) << "Attachment seating " << N << ": height plane not a number";
        return;
    }
    const point O = attachment->mesh->getFrameOrigin(), Y = attachment->mesh->getFrameAxisY();
    // Takes the share along tubeX out of the old outward axis, which needs tubeX to be a unit
    // vector. With Y = (0.6, 0.8, 0) and tubeX = (1, 0, 0), u becomes (0, 1, 0), so the ray stays
    // within the height plane.
    const point u = meshkernel::normalized(Y - tubeX * meshkernel::dot(Y, tubeX));
    // The old origin moved onto the height plane keeps the attachment's place along the arch.
    const point R = O - tubeX * meshkernel::dot(O - heightPoint, tubeX) + kRayStart * u;
    // The tooth's own mesh is used directly, since no offset is applied and nothing changes it.
    meshkernel::rtCore rays(crown->mesh);
    Seat seat;
    if (!castOnto(rays, R, u, seat.origin)) {
        LOG(WARNING) << "Attachment seating " << N << ": the ray misses the tooth";
        return;
    }
    // tubeX is taken over unchanged as the part's X, so the attachment lines up with the tube. u
    // is already perpendicular to it, and the cross product completes the right-handed frame.
    seat.x = tubeX;
    seat.y = u;
    seat.z = meshkernel::normalized(meshkernel::cross(tubeX, u));

    const BracketPlacer placer(scene, kBracketSystem, type, 0.0f);
    bool seated = false;
    seat.transform = placer.fitBaseToTooth(tooth, &rays, seat.origin, tubeX, u, false, seated);
    std::unique_ptr<Mesh> body = seated ? seatedPart(placer, kPartBody, tooth, type, false, seat) : nullptr;
    if (!body) {
        LOG(WARNING) << "Attachment seating " << N << ": "
                     << (seated ? "no attachment model" : "the base does not seat");
        return;
    }
    // Jig and cut are optional: a missing model gives null and does not stop the new body. Unlike
    // the tube's, this cut is made whether or not the tooth had one before.
    std::unique_ptr<Mesh> jig = seatedPart(placer, kPartJig, tooth, type, false, seat);
    std::unique_ptr<Mesh> cut = seatedPart(placer, kPartCut, tooth, kCutVariant, false, seat);

    // A molar's part is never drawn see-through.
    const float alpha = opaque || tooth.contains(u'6') ? 1.0f : 0.5f;
    replaceElement(scene, QStringLiteral("bracket_") + tooth, std::move(body), false)->setPlasterLook(alpha);
    // The jig is added visible and the cut hidden. No collision test is made here, so the jig
    // takes the body's look instead of a warning colour.
    if (jig)
        replaceElement(scene, QStringLiteral("jig_") + tooth, std::move(jig), false)->setPlasterLook(alpha);
    if (cut)
        replaceElement(scene, QStringLiteral("cut_") + tooth, std::move(cut), true)->setPlasterLook(alpha);
}
