// The rebuild of a distalizer side and its validation, the refresh of whole sides, the tube orientation
// and the arm rebuild of the gap change.
#include <easylogging++.h>

#include <QColor>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <memory>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/distalizer/cmddigitaldistalizer.h"
#include "Commands/editors/editor_geometry.h"
#include "Commands/editors/scBracketEditor.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"
#include "builders/brackets/bracketplacer.h"
#include "builders/distalizerparts.h"
#include "builders/frameworkconstructors/distalizerarms.h"
#include "catalogue/distalizermodels.h"
#include "forms/mainwindowform.h"

using editors::unitOrX;
using meshkernel::point;

namespace {

const QString kArch = QStringLiteral("upperArch");
// The connector may lean back toward the tube by less than this many degrees.
constexpr float kConnectorAngleLimit = -2.0f;
// Share of the distance from attachment to tube at which a new bend point starts: 20 units apart
// gives a bend of 7.
constexpr float kDefaultBendShare = 0.35f;
constexpr int kDistalizerSystem = 2;

// The connector's angle in degrees from the tube's Z toward the bend point, negative toward -Y.
float connectorAngle(const point& u, const point& tubeY, const point& tubeZ) {
    // If either vector has no length, the cosine is taken as 1 and the angle is 0, which passes
    // the limit.
    const float norms = meshkernel::len(u) * meshkernel::len(tubeZ);
    const float c = norms > 0.0f ? meshkernel::dot(u, tubeZ) / norms : 1.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN. NaN fails the comparison
    // with the limit, so without the clamp a perfectly straight connector would be marked invalid.
    const float degrees = std::acos(std::clamp(c, -1.0f, 1.0f)) * 180.0f / float(M_PI);
    // A lean of 1 degree toward -Y gives -1 and passes the limit of -2; a lean of 3 degrees gives
    // -3 and fails. Toward +Y no lean is too large for that test.
    return meshkernel::dot(u, tubeY) < 0.0f ? -degrees : degrees;
}

// Colour doubles as state here: refreshSides paints a colliding jig red, and tubeJigClear reads
// the collision back from it. Recolouring a jig for looks would change the validation.
bool isRed(const Object3D* object) {
    return object->getColor() == QColor(Qt::red);
}

// A tube without its jig has nothing that could collide: it counts as clear.
bool tubeJigClear(CustomOpenGLScene* scene, const QString& tube) {
    const Object3D* jig = scene->getObject3D("jig_" + tube);
    if (!jig) {
        LOG(INFO) << "Distalizer: the tube " << tube.toStdString() << " has no jig; counted as clear";
        return true;
    }
    return !isRed(jig);
}

// Types 2 and 5 follow the opacity rule; the large connectors are always opaque.
float connectorAlpha(int type, bool opaque) {
    return (type == 2 || type == 5) && !opaque ? 0.5f : 1.0f;
}

}  // namespace

void CmdDigitalDistalizer::showPositionsMessage() {
    scene->showMessage(tr("Invalid configuration.\nPlease fix the elements positions."), true, false, false);
}

// Returns the stored bend of a side and makes sure there is one. The default is written back to
// the marker, so that rebuildArm and the curve editor, which read the marker, start from the same
// value.
float CmdDigitalDistalizer::bendParameter(int side, const point& attachmentOrigin, const point& tubeOrigin) {
    const int axis = side == 1 ? 2 : 1;
    Marker3D* marker = scene->getMarker3D(bendMarkerName(side));
    if (!marker) {
        // The -1 coordinates mean "not set yet": the test below finds a negative value and puts
        // the default in its place.
        marker = scene->addMarker3D(point(-1, -1, -1), 0.2f, QColor(Qt::red), bendMarkerName(side), QString(),
                                    QString(), 1.0f);
        marker->setVisible(false);
        marker->setPersistent(true);
    }
    point p = marker->getPosition();
    if (!std::isfinite(p[axis]) || p[axis] < 0.0f) {
        p[axis] = kDefaultBendShare * meshkernel::dist(attachmentOrigin, tubeOrigin);
        marker->setPosition(p);
    }
    return p[axis];
}

// Builds the arm mesh from the current controls and puts it in the scene in place of the old one.
// A null return means no mesh; ok reports separately whether the mesh that was built is valid, and
// colouring an invalid arm is left to the caller.
Object3D* CmdDigitalDistalizer::addArm(int side, const DDArmInputs& in, bool& ok) {
    const bool left = side == 1;
    const bool conformed = (left ? ui->pbConformLeft : ui->pbConformRight)->isChecked();
    const float offset = float((left ? ui->dsbOffLeft : ui->dsbOffRight)->value());
    const float gap = float(ui->dsbDDGap->value());
    const meshkernel::TriangleBVH* clearance = archStructure();
    std::unique_ptr<meshkernel::Mesh> mesh;
    // The conformed arm is built from the arch and the offset and takes no bend point; the curved
    // arm takes the bend point and neither of those.
    if (conformed)
        mesh = frameworkconstructors::buildConformedArm(
            scene->getObject3D(kArch), clearance, side, in.attachmentOrigin, in.tubeOrigin, offset, in.tubeX,
            in.attachmentZ, in.direction, in.profile, ddType, gap, ok);
    else
        mesh = frameworkconstructors::buildCurvedArm(clearance, side, in.attachmentOrigin, in.bendPoint,
                                                     in.tubeOrigin, in.tubeX, in.direction, in.profile,
                                                     ddType, gap, ok);
    // Leaving before the removal below means that rebuildArm keeps the previous arm on screen when
    // the build fails.
    if (!mesh) {
        LOG(WARNING) << "Distalizer: no arm could be built on side " << side;
        return nullptr;
    }
    // The name has to be free first, because the scene keeps an element that already carries it.
    // The scene then takes over the released mesh.
    scene->removeObject3DNamed(armName(side), false);
    Object3D* arm = scene->addObject3D(mesh.release(), armName(side), false, false);
    arm->setPlasterLook(ddOpaque ? 1.0f : 0.5f);
    return arm;
}

// Rebuilds one side after a change to its tube, attachment, bend or arm type. In order: drop the
// old connector and arm, check that the tube's height meets the anterior tooth, re-place the
// attachment if the tube moved, then build both parts and validate them. The early returns leave
// the side without an arm, which refreshSides later takes as a side still to be seated.
void CmdDigitalDistalizer::onPreviewChange(QString toothId) {
    if (!ui || !scene) return;
    // The tooth number carries both facts: "26" is the tube on the left, "13" an attachment on the
    // right.
    const bool tubeCall = toothId.contains(QLatin1Char('6'));
    const int side = toothId.contains(QLatin1Char('2')) ? 1 : 0;
    const bool left = side == 1;
    const QString P = tubeTooth(side);
    const QString A = attachTooth(side);
    // Removed before any check, so that no connector or arm of the former position survives an
    // early return.
    scene->removeObject3DNamed(connectorName(side), false);
    scene->removeObject3DNamed(armName(side), false);
    if (!scene->getObject3D("bracket_" + P)) {
        scene->update();
        return;
    }
    const bool jigClear = tubeJigClear(scene, P);
    point To, TX, TY, TZ;
    ddAttachmentFrame(P, scene, true, To, TX, TY, TZ);
    point Pc, Pm;
    if (!toothAxisEnds(A, scene, Pc, Pm)) {
        scene->showMessage(tr("The crown of tooth %1 cannot be measured.\nCheck its segmentation.").arg(A),
                           true, false, false);
        scene->update();
        return;
    }

    // The tube's height plane must cross the anterior tooth's axis between crown and margin.
    const point d = Pm - Pc;
    const float dLength = meshkernel::len(d);
    bool heightOk = false;
    float t = 0.0f;
    point dn(1, 0, 0);
    // A zero product means that the axis runs parallel to the height plane: there is no single
    // crossing point, and the division below would be by zero.
    if (meshkernel::dot(d, TX) != 0.0f) {
        if (dLength > 0.0f) dn = d / dLength;
        // t is the distance from the crown end along the axis to the plane through the tube's
        // origin with normal TX. With an axis of length 10 along TX and the tube 4 above the crown
        // end, t is 4 and passes; with the tube at 12, t is 12 and the configuration is refused.
        // The margin end itself, t equal to 10, is refused too.
        t = meshkernel::dot(To - Pc, TX) / meshkernel::dot(dn, TX);
        heightOk = t >= 0.0f && t < dLength;
    }
    if (!heightOk) {
        // The parts are hidden and not removed, and the disabled buttons keep the user from
        // editing an attachment that has no valid height.
        for (const QString& name : {"bracket_" + A, "jig_" + A})
            if (Object3D* part = scene->getObject3D(name)) part->setVisible(false);
        scene->showMessage(tr("Invalid configuration.\nPlease re-orient the tube."), true, false, false);
        (left ? ui->pbCAnteriorLeft : ui->pbCAnteriorRight)->setEnabled(false);
        (left ? ui->pbCMiddleLeft : ui->pbCMiddleRight)->setEnabled(false);
        scene->update();
        return;
    }
    // Takes down the message of an earlier failure. It must come before the validation below,
    // which may show a new one.
    scene->hideMessage();
    // Only a tube change moves the attachment to the new height; doing it for an attachment edit
    // would undo that edit. The frame is read afterwards, so that it belongs to the final
    // position.
    if (tubeCall) placeAttachmentAtHeight(A, scene, Pc + t * dn, TX, ddType, ddOpaque);

    point Ao, AX, AY, AZ;
    ddAttachmentFrame(A, scene, true, Ao, AX, AY, AZ);
    const float bend = bendParameter(side, Ao, To);
    DDArmInputs in;
    bool built = ddArmInputs(A, P, ddType, scene, side, bend, in);
    bool angleOk = false;
    bool ok = true;
    if (built) {
        angleOk = connectorAngle(in.direction, in.tubeY, in.tubeZ) > kConnectorAngleLimit;
        // Carries the connector from its own frame to the tube: its origin to the tube's origin,
        // its X to the tube's X and its Z to the arm's direction, reversed on the right side.
        const meshkernel::xform M =
            meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 0, 1), in.tubeOrigin,
                                          in.tubeX, (left ? 1.0f : -1.0f) * in.direction);
        std::unique_ptr<meshkernel::Mesh> connectorMesh(ddConnectorMesh(P.toStdString(), ddType));
        meshkernel::apply_xform(connectorMesh.get(), M, false, true);
        // The mesh is released to the scene only when the name is free; otherwise the unique_ptr
        // frees it.
        if (!scene->getObject3D(connectorName(side))) {
            Object3D* connector =
                scene->addObject3D(connectorMesh.release(), connectorName(side), false, false);
            connector->setPlasterLook(connectorAlpha(ddType, ddOpaque));
            if (!angleOk) connector->setColor(QColor(Qt::red));
        }
        Object3D* arm = addArm(side, in, ok);
        built = arm != nullptr;
        // An arm that was built but is not valid stays visible in red, so the user can see what to
        // correct.
        if (arm && !ok) arm->setColor(QColor(Qt::red));
    } else {
        LOG(WARNING) << "Distalizer: the arm inputs of side " << side << " are missing";
    }
    // All the causes share one message. The edit buttons are still enabled below, because moving
    // the parts is the way out of an invalid configuration.
    if (!built || !ok || !angleOk || !jigClear) showPositionsMessage();
    (left ? ui->pbCAnteriorLeft : ui->pbCAnteriorRight)->setEnabled(true);
    (left ? ui->pbCMiddleLeft : ui->pbCMiddleRight)->setEnabled(true);
    scene->update();
}

// Replaces the arm alone, leaving tube, attachment and connector where they are, and returns true
// only for a valid arm. Unlike onPreviewChange it creates no bend marker: a side without a bend is
// refused.
bool CmdDigitalDistalizer::rebuildArm(int side) {
    if (!ui || !scene) return false;
    side = side == 1 ? 1 : 0;
    const QString P = tubeTooth(side);
    float bend = 0.0f;
    DDArmInputs in;
    if (!ddBendFromMarker(scene, side, bend) ||
        !ddArmInputs(attachTooth(side), P, ddType, scene, side, bend, in)) {
        LOG(WARNING) << "Distalizer: the arm of side " << side << " has no bend or no parts to start from";
        showPositionsMessage();
        return false;
    }
    // The same causes as the side rebuild's: a red arm stays red only while one of them remains.
    const bool angleOk = connectorAngle(in.direction, in.tubeY, in.tubeZ) > kConnectorAngleLimit;
    const bool jigClear = tubeJigClear(scene, P);
    bool ok = true;
    Object3D* arm = addArm(side, in, ok);
    if (!arm) {
        showPositionsMessage();
        return false;
    }
    const bool valid = ok && angleOk && jigClear;
    if (!valid) {
        arm->setColor(QColor(Qt::red));
        showPositionsMessage();
    }
    scene->update();
    return valid;
}

// Turns the tube of a side toward its attachment. Both parts must already be in the scene, which
// is why refreshSides calls this only after all new parts have been added.
void CmdDigitalDistalizer::placeTube(int side) {
    const QString P = tubeTooth(side);
    const QString A = attachTooth(side);
    if (!scene->getObject3D("bracket_" + P)) return;
    point Ao, AX, AY, AZ, To, TX, TY, TZ;
    ddAttachmentFrame(A, scene, false, Ao, AX, AY, AZ);
    ddAttachmentFrame(P, scene, false, To, TX, TY, TZ);
    point w = unitOrX(To - Ao);
    // The direction runs from attachment to tube; on the left it is reversed.
    if (side == 1) w = -1.0f * w;
    // Taking out the share along TY leaves a direction at right angles to the tube's Y. With w
    // (0.6, 0.8, 0) and TY (0, 1, 0) it becomes (0.6, 0, 0) and, at unit length, (1, 0, 0).
    w = unitOrX(w - meshkernel::dot(w, TY) * TY);
    // The tube's own tooth is passed, so the rebuild also brings the attachment to the tube's new
    // height.
    if (placeTubeOnTooth(P, scene, w, ddType, toothOffset)) onPreviewChange(P);
}

// Works in two ways. When both sides have arms, the attachments of the requested sides are
// re-seated and their arms rebuilt. Otherwise the requested sides that have no arm get their parts
// placed from the start, and a side that has one is left alone.
void CmdDigitalDistalizer::refreshSides(bool left, bool right) {
    if (!ui || !scene) return;
    const bool rightArm = scene->getObject3D(armName(0)) != nullptr;
    const bool leftArm = scene->getObject3D(armName(1)) != nullptr;
    const float alpha = ddOpaque ? 1.0f : 0.5f;
    if (rightArm && leftArm) {
        for (int side : {1, 0}) {
            if (!(side == 1 ? left : right)) continue;
            const QString A = attachTooth(side);
            Object3D* attachment = scene->getObject3D("bracket_" + A);
            Object3D* tooth = scene->getObject3D("tooth_" + A);
            if (!attachment || !tooth) {
                LOG(WARNING) << "Distalizer: no attachment or tooth " << A.toStdString() << " to re-seat";
                continue;
            }
            auto editor = std::make_unique<scBracketEditor>(attachment, tooth, kDistalizerSystem, 0, scene,
                                                            ddType, toothOffset);
            editor->setAdaptToTooth(false);
            editor->setHighlightCollisions(false);
            editor->setShowDistances(false);
            editor->setHandlersVisible(false, false, true, true, false);
            // A step of zero length runs the editor's own placement without asking for a
            // displacement. The editor lives for this one pass of the loop.
            editor->stepMove(1, 0.0f);
            onPreviewChange(A);
            for (const QString& name : {"bracket_" + A, "jig_" + A})
                if (Object3D* part = scene->getObject3D(name)) part->setPlasterLook(alpha);
        }
        return;
    }

    QStringList teeth;
    bool seated[2] = {false, false};
    for (int side : {1, 0}) {
        // If only the left side has an arm, a refresh of both sides seats just the right one.
        if (!(side == 1 ? left : right) || scene->getObject3D(armName(side))) continue;
        teeth << attachTooth(side) << tubeTooth(side);
        seated[side] = true;
    }
    if (teeth.isEmpty()) return;
    BracketPlacer placer(scene, kDistalizerSystem, ddType, toothOffset);
    std::vector<meshkernel::Mesh*> attachments, jigs, cuts;
    std::vector<bool> collisions;
    QStringList placed;
    placer.placeOnTemporaryTooth(teeth, attachments, jigs, cuts, collisions, &placed);
    // An element that is already there stays; the new mesh is then ours to free.
    auto add = [this](meshkernel::Mesh* mesh, const QString& name, bool hidden) {
        Object3D* object = scene->addObject3D(mesh, name, false, hidden);
        if (object && object->mesh != mesh) delete mesh;
        return object;
    };
    // The result lists run parallel to placed, not to the requested teeth, so names come from
    // placed. Each list is checked for its own length and for null entries.
    for (qsizetype i = 0; i < placed.size() && std::size_t(i) < attachments.size(); ++i) {
        const QString& n = placed[i];
        const bool molar = n.contains(QLatin1Char('6'));
        const float partAlpha = ddOpaque || molar ? 1.0f : 0.5f;
        Object3D* part = attachments[i] ? add(attachments[i], "bracket_" + n, false) : nullptr;
        if (part) {
            part->setPlasterLook(partAlpha);
            part->setVisible(!n.contains(QLatin1Char('3')));
        }
        if (std::size_t(i) < cuts.size() && cuts[i]) {
            add(cuts[i], "cut_" + n, true);
            // A tube with a cut follows the opacity setting after all; without a cut it stays
            // opaque as set above.
            if (molar && part) part->setPlasterLook(alpha);
        }
        if (std::size_t(i) < jigs.size() && jigs[i]) {
            const bool collides = std::size_t(i) < collisions.size() && collisions[i];
            if (Object3D* jig = add(jigs[i], "jig_" + n, false)) {
                jig->setVisible(molar && collides);
                // The colour is set on hidden jigs as well, since tubeJigClear judges by colour
                // and not by visibility.
                jig->setColor(collides ? QColor(Qt::red) : QColor(Qt::blue));
            }
        }
    }
    // Only now are the tube and the attachment of a side both present. placeTube goes on to
    // onPreviewChange, which builds the connector and the arm.
    if (seated[1]) placeTube(1);
    if (seated[0]) placeTube(0);
}
