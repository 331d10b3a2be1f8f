// The curve editor of the arm in edit: opening and committing it, the definition kept in step with it,
// the ends of TAD arms held on their rings, and control points and segments inserted and removed.
#include <QColor>
#include <algorithm>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/command_geometry.h"
#include "Commands/editors/scEditableCurve.h"
#include "Commands/expander/cmdarms.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"

using meshkernel::point;

namespace {

// Ring ends closer than this (squared: 0.01 mm) to where they belong are left alone, so that the rebuild
// they cause does not come round again.
constexpr float kRingSnap2 = 1e-4f;

// The point at distance r from the ring centre O, in the ring's plane (axis A), towards P.
point ringPoint(const point& O, const point& A, const point& P, float r) {
    return O + commandgeometry::flattened(P - O, A) * r;
}

}  // namespace

Object3D* CmdArms::additionalArmDefinition(int index) const {
    return scene ? scene->getFirstObject3DContaining(QStringLiteral("armAdd_def_%1_").arg(index)) : nullptr;
}

void CmdArms::openArmEditor(const QString& id, const std::vector<point>& points, const QString& curve,
                            float radius) {
    if (!scene || !wizard) return;
    // The callers close the open editor first; one left over is dropped without writing it back.
    dropArmEditor();

    Object3D* target = workingArch;
    // Arms 0 and 1 of these TAD schemes run free of the arch.
    if (curve.contains(QLatin1String("arm_")) && wizard->isTadScheme() && !wizard->isMirvoTadScheme() &&
        !(wizard->isTwoTadArmsScheme() && wizard->isDistalizerScheme()))
        target = id.toInt() > 1 ? workingArch : nullptr;
    const std::vector<Object3D*> obstacles = expanderObjects();
    QColor colour = QColor(Qt::blue);
    if (curve.contains(QLatin1String("hook")))
        colour = QColor(Qt::blue).darker(200);
    else if (curve.contains(QLatin1String("armAdd")))
        colour = QColor(Qt::cyan);
    if (radius < 0.0f) radius = wizard->minDistance() + wizard->armRadius();

    armEditor =
        std::make_unique<scEditableCurve>(id, true, points, curve, colour, wizard->armsReserved(), radius,
                                          wizard->armRadius(), target, obstacles, scene, true);
    editorConnections << connect(armEditor.get(), &scEditableCurve::curveChanged, this,
                                 &CmdArms::definitionAdded)
                      << connect(armEditor.get(), &scEditableCurve::curveChanged, this,
                                 &CmdArms::curveChanged);
}

void CmdArms::closeArmEditor() {
    if (!armEditor) return;
    if (activeArm >= 0 && activeArm <= 5)
        if (Object3D* definition = armDefinition(activeArm); definition && definition->mesh)
            definition->mesh->vertices = armEditor->getPoints();
    if (activeArm != -1) {
        refreshArmElements();
        activeArm = -1;
    }
    if (activeAdditionalArm != -1) {
        if (Object3D* definition = additionalArmDefinition(activeAdditionalArm);
            definition && definition->mesh)
            definition->mesh->vertices = armEditor->getPoints();
        activeAdditionalArm = -1;
    }
    if (scene) scene->setPickCurveMode(false);
    dropArmEditor();
}

void CmdArms::dropArmEditor() {
    for (const QMetaObject::Connection& c : editorConnections)
        disconnect(c);
    editorConnections.clear();
    armEditor.reset();
}

void CmdArms::curveChanged() {
    if (!armEditor || !wizard || holdingRingEnds) return;
    // The Mirvo arms reach their definitions when the editor closes.
    if (wizard->isMirvoScheme()) return;
    Object3D* definition = armDefinition(activeArm);
    if (!definition || !definition->mesh) return;
    meshkernel::Mesh* D = definition->mesh;

    if (armEditor->getCurveName().contains(QLatin1String("arm_")) &&
        (isFrameworkArm(activeArm) || isTadArm(activeArm)) && armEditor->pointCount() >= 2) {
        holdingRingEnds = true;
        const float r = ringRadius + (isTadArm(activeArm) ? 0.2f : 0.6f);
        const point T = ringPoint(D->frame_origin, D->frame_axis_y, armEditor->pointAt(1), r);
        if (meshkernel::dist2(T, armEditor->pointAt(0)) > kRingSnap2) armEditor->setPoint(0, T);
        const int n = int(D->vertices.size());
        if (D->colors.size() > D->vertices.size() + 2 && n >= 2 && n <= armEditor->pointCount()) {
            const point far = ringPoint(D->colors[std::size_t(n)], D->colors[std::size_t(n) + 2],
                                        armEditor->pointAt(n - 2), ringRadius + 0.3f);
            if (meshkernel::dist2(far, armEditor->pointAt(n - 1)) > kRingSnap2)
                armEditor->setPoint(n - 1, far);
        }
        holdingRingEnds = false;
    }
    D->vertices = armEditor->getPoints();
}

void CmdArms::onPickCurvePoint(meshkernel::point p, QString curvename) {
    if (!scene) return;
    if (addingAdditionalArm) {
        if (curvename.contains(QLatin1String("hook")))
            if (const Object3D* hook = scene->getObject3D(curvename);
                hook && hook->mesh && !hook->mesh->vertices.empty())
                p = hook->mesh->vertices.back();
        onPointPickedOnMesh(p, -1, QStringLiteral("on_arm"));
        return;
    }
    if (armEditor && activeAdditionalArm != -1 &&
        curvename == QStringLiteral("armAdd_%1").arg(activeAdditionalArm)) {
        armEditor->insertPoint(p);
        if (Object3D* definition = additionalArmDefinition(activeAdditionalArm);
            definition && definition->mesh)
            definition->mesh->vertices = armEditor->getPoints();
        armEditor->rebuild(true);
        return;
    }
    if (armEditor && activeArm >= 0 && curvename == curveName(activeArm)) {
        Object3D* definition = scene->getFirstObject3DContaining(QStringLiteral("arm_def%1_").arg(activeArm));
        if (!definition || !definition->mesh) return;
        const std::vector<point> before = definition->mesh->vertices;
        const int e = armEditor->insertPoint(p);
        definition->mesh->vertices = armEditor->getPoints();
        if (e >= 0)
            editDefinitionDirections(definition->mesh, true, e);
        else
            followThinnedInsertion(definition->mesh, before);
        armEditor->rebuild(true);
        return;
    }
    // A fixed arm waiting for its end takes a click on a curve as one on a band.
    if (!armEditor) onPointPickedOnMesh(p, -1, QStringLiteral("band"));
}

void CmdArms::onPickHandlerPoint(QString handler_name, Qt::KeyboardModifiers modifiers) {
    if (!armEditor || modifiers != Qt::ShiftModifier) return;
    bool ok = false;
    int i = handler_name.right(3).toInt(&ok);
    if (!ok) i = 0;
    if (activeAdditionalArm != -1) {
        armEditor->removePoint(i);
        armEditor->rebuild(true);
        if (Object3D* definition = additionalArmDefinition(activeAdditionalArm);
            definition && definition->mesh)
            definition->mesh->vertices = armEditor->getPoints();
        return;
    }
    if (activeArm < 0) return;
    Object3D* definition = scene->getFirstObject3DContaining(QStringLiteral("arm_def%1_").arg(activeArm));
    if (!definition || !definition->mesh) return;
    armEditor->removePoint(i);
    meshkernel::Mesh* D = definition->mesh;
    D->vertices = armEditor->getPoints();
    if (!D->colors.empty())
        editDefinitionDirections(D, false, i);
    else
        D->need_normals(true);
    armEditor->rebuild(true);
}

void CmdArms::onAddSegment() {
    if (!armEditor || activeAdditionalArm == -1) return;
    armEditor->addSegment(true);
    if (Object3D* definition = additionalArmDefinition(activeAdditionalArm); definition && definition->mesh)
        definition->mesh->vertices = armEditor->getPoints();
}

void CmdArms::onSubSegment() {
    if (!armEditor || activeAdditionalArm == -1) return;
    if (!armEditor->canRemoveSegment()) {
        scene->showMessage(tr("You cannot delete other segments from this arm"), false, false, false);
        return;
    }
    armEditor->removeSegment();
    if (Object3D* definition = additionalArmDefinition(activeAdditionalArm); definition && definition->mesh)
        definition->mesh->vertices = armEditor->getPoints();
}

// The editor reports no index when its thinning dropped a point next to the inserted one: the directions
// of the dropped points go and the inserted points get theirs, so that the list stays one per point.
void CmdArms::followThinnedInsertion(meshkernel::Mesh* mesh, const std::vector<point>& before) {
    if (!mesh || mesh->colors.empty()) return;
    const std::vector<point>& after = mesh->vertices;
    const auto holds = [](const std::vector<point>& list, const point& q) {
        return std::find(list.begin(), list.end(), q) != list.end();
    };
    for (int i = int(before.size()) - 1; i >= 0; --i)
        if (!holds(after, before[std::size_t(i)])) editDefinitionDirections(mesh, false, i);
    for (int j = 0; j < int(after.size()); ++j)
        if (!holds(before, after[std::size_t(j)])) editDefinitionDirections(mesh, true, j);
}

// An inserted direction is the mean of its two neighbours; at either end of the list only one exists,
// and it is copied.
void CmdArms::editDefinitionDirections(meshkernel::Mesh* mesh, bool insert, int index) {
    if (!mesh || mesh->colors.empty()) return;
    auto& c = mesh->colors;
    const int size = int(c.size());
    if (insert) {
        if (index < 0 || index > size) return;
        point d;
        if (index == 0)
            d = c.front();
        else if (index == size)
            d = c.back();
        else
            d = c[std::size_t(index) - 1] + c[std::size_t(index)];
        d = meshkernel::len(d) > 0.0f ? meshkernel::normalized(d) : point(1, 0, 0);
        c.insert(c.begin() + index, d);
    } else {
        if (index < 0 || index >= size) return;
        c.erase(c.begin() + index);
    }
    mesh->need_normals(true);
}
