// The arm inputs a side's attachment and tube carry in their meshes: the profile stored before the four
// frame markers, the frames themselves, and the bend kept in the side's bend handle.
#include <easylogging++.h>

#include <algorithm>
#include <cmath>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "builders/distalizerparts.h"
#include "catalogue/distalizermodels.h"

using meshkernel::point;

namespace {

constexpr int kFrameMarkers = 4;  // origin, then one point along each of x, y, z
// Profiles exist for types 0 to 5; ddArmProfile refuses a type at or beyond this count.
constexpr int kTypeCount = 6;
constexpr int kRightSide = 0;
constexpr int kLeftSide = 1;

// Answers null for a null scene, an unknown name or an element without a mesh, so one pointer test
// is enough before the mesh is dereferenced.
Object3D* partElement(CustomOpenGLScene* scene, const QString& tooth) {
    Object3D* object = scene ? scene->getObject3D(QStringLiteral("bracket_") + tooth) : nullptr;
    return object && object->mesh ? object : nullptr;
}

}  // namespace

std::vector<point> ddArmProfile(const QString& tooth, int type, CustomOpenGLScene* scene, bool reverse) {
    // The count table answers 4 for any unknown type, which would read the wrong vertices.
    if (type < 0 || type >= kTypeCount) {
        LOG(WARNING) << "Arm profile " << tooth.toStdString() << ": no distalizer type " << type;
        return {};
    }
    Object3D* part = partElement(scene, tooth);
    if (!part) return {};
    const std::vector<point>& v = part->mesh->vertices;
    // The size is held as a signed int because the profile loop below counts downwards from it and
    // compares with a lower bound that is 0 when the mesh holds nothing but profile and markers.
    const int m = int(v.size()), k = ddGuidePointCount(type);
    if (m < k + kFrameMarkers) {
        LOG(WARNING) << "Arm profile " << tooth.toStdString() << ": " << m << " vertices cannot hold " << k
                     << " profile points and the frame markers";
        return {};
    }
    std::vector<point> profile;
    profile.reserve(k);
    // The profile sits directly in front of the markers. With m = 20 and k = 5 the markers are
    // vertices 16 to 19, and the loop reads 15 down to 11, so the point stored last comes out
    // first.
    for (int i = m - kFrameMarkers - 1; i >= m - kFrameMarkers - k; --i)
        profile.push_back(v[i]);
    if (reverse) std::reverse(profile.begin(), profile.end());
    return profile;
}

bool ddAttachmentFrame(const QString& tooth, CustomOpenGLScene* scene, bool fromMarkerVertices, point& origin,
                       point& x, point& y, point& z) {
    Object3D* part = partElement(scene, tooth);
    if (!part) return false;
    const meshkernel::Mesh& mesh = *part->mesh;
    // This branch reads the frame kept by the mesh itself and needs no vertices, so the marker
    // count is not checked for it.
    if (!fromMarkerVertices) {
        origin = mesh.getFrameOrigin();
        x = mesh.getFrameAxisX();
        y = mesh.getFrameAxisY();
        z = mesh.getFrameAxisZ();
        return true;
    }
    const std::size_t m = mesh.vertices.size();
    // The count is unsigned: without this test m - 4 would wrap round to a huge index on a mesh of
    // fewer than four vertices.
    if (m < kFrameMarkers) {
        LOG(WARNING) << "Part frame " << tooth.toStdString() << ": " << m << " vertices, no frame markers";
        return false;
    }
    // The markers move with every placement of the part, so they give its current frame.
    const point o = mesh.vertices[m - 4];
    origin = o;
    // The markers are positions, not directions, so the origin is subtracted before normalising;
    // how far a marker stands from the origin does not matter.
    x = meshkernel::normalized(mesh.vertices[m - 3] - o);
    y = meshkernel::normalized(mesh.vertices[m - 2] - o);
    z = meshkernel::normalized(mesh.vertices[m - 1] - o);
    return true;
}

bool ddBendFromMarker(CustomOpenGLScene* scene, int side, float& bend) {
    if (side != kRightSide && side != kLeftSide) {
        LOG(WARNING) << "Bend handle: no side " << side;
        return false;
    }
    const QString name = side == kRightSide ? QStringLiteral("cHand_1") : QStringLiteral("cHand_2");
    Marker3D* handle = scene ? scene->getMarker3D(name) : nullptr;
    if (!handle) return false;
    // The handle stores the bend as one coordinate of its position: y on the right side, z on the
    // left.
    const float value = handle->getPosition()[side == kRightSide ? 1 : 2];
    if (!std::isfinite(value)) {
        LOG(WARNING) << "Bend handle " << name.toStdString() << ": value not a number, read as unset";
        return false;
    }
    bend = value;
    return true;
}

bool ddArmInputs(const QString& attachmentTooth, const QString& tubeTooth, int type, CustomOpenGLScene* scene,
                 int side, float bend, DDArmInputs& inputs) {
    DDArmInputs& in = inputs;
    in.profile = ddArmProfile(attachmentTooth, type, scene, side == kLeftSide);
    // Both frames are read even when the profile is empty; the test below then names the first
    // input that failed, in the order profile, tube, attachment, bend.
    const bool tube = ddAttachmentFrame(tubeTooth, scene, true, in.tubeOrigin, in.tubeX, in.tubeY, in.tubeZ);
    const bool attachment = ddAttachmentFrame(attachmentTooth, scene, true, in.attachmentOrigin,
                                              in.attachmentX, in.attachmentY, in.attachmentZ);
    if (in.profile.empty() || !tube || !attachment || !std::isfinite(bend)) {
        LOG(WARNING) << "Arm inputs " << attachmentTooth.toStdString() << " - " << tubeTooth.toStdString()
                     << ": "
                     << (in.profile.empty() ? "no profile"
                         : !tube            ? "no tube"
                         : !attachment      ? "no attachment"
                                            : "bend not a number");
        return false;
    }
    in.bend = bend;
    // Worked through: attachment origin (0, 0, 10), its Z (0, 0, 1) and bend 4 give the bend point
    // (0, 0, 6). From a tube origin (3, 0, 2) the difference is (-3, 0, 4), of length 5, so the
    // direction is (-0.6, 0, 0.8).
    in.bendPoint = in.attachmentOrigin - bend * in.attachmentZ;
    in.direction = meshkernel::normalized(in.bendPoint - in.tubeOrigin);
    return true;
}
