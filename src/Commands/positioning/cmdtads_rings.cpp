// The parts that stand at a TAD besides its screw: the holder of a scan-body TAD, and in manual schemes
// the custom ring placed and edited with the handles, its hidden pin and its rebuild with new values.
#include <easylogging++.h>

#include <QColor>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QPushButton>
#include <vector>

#include "3DObjects/Object3D.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/positioning/cmdtads.h"
#include "Commands/wizard.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/filter.h"
#include "app/mainwindow.h"
#include "catalogue/ringsglyphs.h"
#include "catalogue/tadmodels.h"
#include "forms/mainwindowform.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

constexpr int kRingSegments = 60;
constexpr int kPinSegments = 30;
const QColor kRingColour(255, 191, 0);
const QColor kPinColour(255, 137, 0);
constexpr float kRingAlpha = 0.75f;
constexpr float kHolderAlpha = 0.5f;

// The map of the standard frame (origin 0, axes x and y) onto the given one.
xform fromStandardFrame(const point& origin, const point& u, const point& v) {
    // The third axis follows from u and v, so a caller chooses the direction of the mapped z axis
    // by the pair it passes; addRingPin uses this to turn the pin over.
    return meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), origin, u, v);
}

}  // namespace

// --- meshes ---

std::unique_ptr<Mesh> CmdTADS::makeCustomRingMesh(float outerRadius, float holeRadius, float height) {
    // The catalogue ring is one high; stretched along its axis it is this ring.
    std::unique_ptr<Mesh> ring(makeRingMesh(outerRadius, holeRadius, kRingSegments));
    if (!ring) return nullptr;
    // Stretching z alone keeps the radii and keeps the middle of the ring at the origin, which the
    // placing code relies on when it offsets the centre by half the height.
    for (point& v : ring->vertices)
        v[2] *= height;
    // A stretch along one axis leaves slanted normals wrong, so the old ones are dropped and
    // computed again.
    ring->normals.clear();
    ring->need_normals(true);
    // These are the ring's own sizes, not one value per vertex. resizeCustomRing reads the height
    // back from index 2, so the order must stay.
    ring->vertex_values = {outerRadius, holeRadius, height};
    return ring;
}

// Revolves a profile in the x-z plane about z: a shaft from 0 to pinLength, then a wider head
// closed by a point on the axis. With pinLength 2, the shaft ends at 2, the head's side runs from
// 2 to 4.25 in steps of 0.25, and the tip lies at 4.5.
std::unique_ptr<Mesh> CmdTADS::makeRingPinMesh(float pinRadius, float headRadius, float pinLength) {
    std::vector<point> profile = {{0, 0, 0}, {pinRadius, 0, 0}, {pinRadius, 0, pinLength}};
    for (int step = 0; step <= 9; ++step)
        profile.push_back({headRadius, 0, pinLength + 0.25f * float(step)});
    profile.push_back({0, 0, pinLength + 2.5f});
    std::unique_ptr<Mesh> pin(meshkernel::MeshGenerator().revolve(kPinSegments, profile));
    if (!pin) return nullptr;
    pin->need_normals(true);
    // The profile's two ends on the axis revolve into fans of coincident vertices.
    if (Mesh* welded = meshkernel::glueVertices(pin.get(), false, false, 1e-6f)) pin.reset(welded);
    return pin;
}

// --- holder ---

void CmdTADS::addTadHolder(int index) {
    if (!scene) return;
    // The holder takes its position from the frame of the screw's mesh, so the screw must already
    // be in the scene; without it nothing is placed.
    Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(index));
    if (!screw || !screw->mesh) return;
    const Mesh& frame = *screw->mesh;
    const xform F = fromStandardFrame(frame.frame_origin, frame.frame_axis_x, frame.frame_axis_y);
    // The mere presence of the "PSM" marker in the scene selects the other holder model.
    std::unique_ptr<Mesh> holder(scene->getMarker3D(QStringLiteral("PSM")) ? tadHolderMeshPsm()
                                                                           : tadHolderMesh());
    if (!holder) {
        LOG(WARNING) << "TADs: no holder model for TAD " << index;
        return;
    }
    meshkernel::apply_xform(holder.get(), F, true, true);
    const QString name = QStringLiteral("holer_%1").arg(index);
    // An earlier holder is removed only now, when its replacement exists, so a missing model
    // leaves the old one standing.
    scene->removeObject3DNamed(name, true);
    Object3D* placed = scene->addObject3D(holder.release(), name, false, false);
    if (!placed) return;
    placed->setColor(kRingColour);
    placed->setAlpha(kHolderAlpha);
    // The holder follows from the screw's frame, so it is not stored and can be made again by
    // another call.
    placed->persistent = false;
}

// --- custom rings ---

bool CmdTADS::placeCustomRing(Object3D* arch, const point& p) {
    if (!scene || !ui || !wizard || !arch) return false;
    point n(0, 0, 0);
    // The averaged surface normal becomes the ring's axis. Failing here leaves the scene as it
    // was, including an earlier ring of this TAD.
    if (!arch->getAverageNormal(p, n, 2.0f)) {
        LOG(WARNING) << "TADs: no surface normal at the pick on " << arch->name.toStdString();
        return false;
    }
    const float D = float(ui->dsbRingDiameter->value()), d = float(ui->dsbCustomRingHoleDiameter->value()),
                H = float(ui->dsbCustomRingHeight->value());
    // The mesh is centred on its origin, so its centre is lifted by half the height to bring the
    // lower face to the pick: with a height of 3 the centre lies 1.5 along the normal.
    const point c = p + n * (H / 2.0f);
    // The page holds diameters and the mesh maker takes radii: a diameter of 8 is passed as 4.
    std::unique_ptr<Mesh> ring = makeCustomRingMesh(D / 2.0f, d / 2.0f, H);
    if (!ring) return false;
    // Read from right to left: the z axis is first turned onto the normal about the origin, then
    // the ring is moved to its centre. In the other order the rotation would swing the centre away
    // from the pick.
    const xform X = xform::trans(c[0], c[1], c[2]) *
                    meshkernel::rotation_from_to(meshkernel::dpoint(0, 0, 1), meshkernel::dpoint(n), 1e-6);
    meshkernel::apply_xform(ring.get(), X, true, true);
    const QString name = QStringLiteral("custom_ring_%1").arg(tadIndex);
    // The editor may still hold the ring that is removed next, so it goes first.
    ringEditor.reset();
    scene->removeObject3DNamed(name, false);
    Object3D* placed = scene->addObject3D(ring.release(), name, false, false);
    if (!placed) return false;
    placed->setColor(kRingColour);
    placed->setAlpha(kRingAlpha);

    ringEditor = std::make_unique<ObjectTransformer>(placed, nullptr, scene, true);
    ringEditor->createHandlers();
    if (Object3D* working = scene->getObject3D(wizard->workingArchName()))
        ringEditor->showGhost(working, true);
    emit definitionAdded();
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
    ui->pbConfirmManualPosition->setEnabled(true);
    return true;
}

// Finishes a ring that was placed or edited. The geometry is committed before addRingPin, which
// reads the ring's frame from its mesh. The pin goes to tadIndex, so that must be the index of the
// ring in the editor. Once the editor is released, a second call just logs and returns.
void CmdTADS::onConfirmManualPosition() {
    if (!ringEditor || !ringEditor->getTarget()) {
        LOG(INFO) << "TADs: no custom ring is being placed";
        return;
    }
    Object3D* ring = ringEditor->getTarget();
    ring->commitGeometry(false);
    addRingPin(ring, tadIndex);
    showTadAxis(tadIndex, true, true);
    refreshAxisControls();
    updatePickButtons();
    restorePage();
    if (ui) ui->pbConfirmManualPosition->setEnabled(false);
    ringEditor.reset();
    emit definitionAdded();
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

// Gives a custom ring the element "screw_<index>" that a TAD with a screw has, so code that looks
// the screw up by name finds a frame here too. The sizes come from the page's boxes and not from
// the ring, so the boxes must hold this ring's values when it is called.
void CmdTADS::addRingPin(Object3D* ring, int index) {
    if (!scene || !ui || !ring || !ring->mesh) return;
    const float d = float(ui->dsbCustomRingHoleDiameter->value()),
                H = float(ui->dsbCustomRingHeight->value());
    // The shaft clears the hole by 0.05 and the head exceeds it by 0.1. For a hole of 3 and a
    // height of 2, the shaft radius is 1.45, the head radius 1.6 and the shaft length 1, which
    // reaches from the ring's centre to its face.
    std::unique_ptr<Mesh> pin = makeRingPinMesh(d / 2.0f - 0.05f, d / 2.0f + 0.1f, H / 2.0f);
    if (!pin) return;
    // Along y, as the catalogue TAD model, so that the axis and the framework read it alike.
    meshkernel::apply_xform(
        pin.get(),
        meshkernel::rotation_from_to(meshkernel::dpoint(0, 0, 1), meshkernel::dpoint(0, 1, 0), 1e-6), false,
        true);
    // The pin's y axis goes onto the ring's negative z axis, so the pin runs from the ring's
    // centre towards the arch and its head begins at the face on the arch.
    const Mesh& frame = *ring->mesh;
    meshkernel::apply_xform(pin.get(),
                            fromStandardFrame(frame.frame_origin, frame.frame_axis_x, -frame.frame_axis_z),
                            true, true);
    const QString name = QStringLiteral("screw_%1").arg(index);
    scene->removeObject3DNamed(name, false);
    if (Object3D* placed = scene->addObject3D(pin.release(), name, false, true)) {
        placed->setColor(kPinColour);
        placed->setVisible(false);
    }
}

// Puts the original arch back under the working name. Without an original in the scene it does
// nothing, so callers need not check first. The working arch is removed before the renaming, so
// that the two never share the name.
void CmdTADS::restoreUnpreparedArch() {
    if (!scene || !wizard) return;
    Object3D* original = scene->getObject3D(originalArchName());
    if (!original) return;
    const QString working = wizard->workingArchName();
    scene->removeObject3DNamed(working, false);
    original->name = working;
    original->setAlpha(1.0f);
    original->setVisible(true);
}

void CmdTADS::editCustomRing(int index) {
    if (!scene || !ui || !wizard) return;
    Object3D* ring = scene->getObject3D(QStringLiteral("custom_ring_%1").arg(index));
    if (!ring) {
        LOG(WARNING) << "TADs: TAD " << index << " has no custom ring to edit";
        return;
    }
    // onConfirmManualPosition pins the ring of tadIndex, so it must point to the ring being
    // edited.
    tadIndex = index;
    restoreUnpreparedArch();
    // The pin would stay behind while the ring is moved; the confirmation makes it anew at the
    // final place.
    scene->removeObject3DNamed(QStringLiteral("screw_%1").arg(index), false);
    ringEditor = std::make_unique<ObjectTransformer>(ring, nullptr, scene, true);
    ringEditor->createHandlers();
    // Looked up after restoreUnpreparedArch, which may have put another object under this name.
    if (Object3D* working = scene->getObject3D(wizard->workingArchName()))
        ringEditor->showGhost(working, true);
    ui->pbConfirmManualPosition->setEnabled(true);
    if (treeViewFrame) {
        treeViewFrame->resetFromScene(true, false);
        treeViewFrame->enableGroups(false, false, false, false, true, false, false, false, false, false,
                                    false, false, false, false, false, true);
    }
    applyOpacityRule();
    ui->frRingManualParams->setEnabled(true);
    ui->frRingsParams->setEnabled(true);
    scene->showMessage(tr("Edit the position of the ring"));
    // No other TAD can be picked until the edit is confirmed, since a pick could change the ring
    // and index in use.
    for (QPushButton* pick : pickButtons())
        pick->setEnabled(false);
    ui->pbResetToOriginal->setEnabled(false);
    ui->frAdditionalTadRef->setEnabled(false);
    holdNavigation(true);
}

// Builds a new ring in the frame of the old one and swaps them. The old object stays alive under a
// temporary name until the end, because its mesh supplies the frame and the editor may still point
// to it.
void CmdTADS::resizeCustomRing(int index, float outerRadius, float holeRadius, float height) {
    if (!scene) return;
    const QString name = QStringLiteral("custom_ring_%1").arg(index);
    Object3D* old = scene->getObject3D(name);
    if (!old || !old->mesh) return;
    old->name = QStringLiteral("to_be_deleted");
    const Mesh& frame = *old->mesh;
    // Starting from the new height makes the shift below zero when the old height is unknown.
    float oldHeight = height;
    if (frame.vertex_values.size() >= 3)
        oldHeight = frame.vertex_values[2];
    else
        LOG(WARNING) << "TADs: the ring of TAD " << index << " keeps no height; rebuilt about its centre";
    // The face on the arch stays where it is.
    const point origin = frame.frame_origin - frame.frame_axis_z * ((oldHeight - height) / 2.0f);
    // From height 2 to 3 the origin moves 0.5 along z: the face on the arch was 1 below the old
    // centre and is 1.5 below the new one, which is the same place.
    const xform F = fromStandardFrame(origin, frame.frame_axis_x, frame.frame_axis_y);
    std::unique_ptr<Mesh> ring = makeCustomRingMesh(outerRadius, holeRadius, height);
    if (!ring) {
        // Without a new mesh the old ring takes its name back and stays in use.
        old->name = name;
        return;
    }
    meshkernel::apply_xform(ring.get(), F, true, true);
    Object3D* placed = scene->addObject3D(ring.release(), name, false, false);
    placed->setColor(kRingColour);
    placed->setAlpha(kRingAlpha);
    // The editor moves to the new ring before the old one is removed, or it would keep a pointer
    // to a removed object.
    if (ringEditor && ringEditor->getTarget() == old) ringEditor->setTarget(placed, nullptr);
    scene->removeObject3D(old, false);
    addRingPin(placed, index);
    // The rebuilt ring stands as before: its axis keeps its place in the common direction, as its box
    // on the page says.
    renewTadAxis(index);
    restoreUnpreparedArch();
    emit definitionChanged();
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

// Leaving or applying while a ring is placed or edited keeps it, pinned, as the confirmation does.
void CmdTADS::onApply() {
    if (ringEditor) onConfirmManualPosition();
    Command::onApply();
}
