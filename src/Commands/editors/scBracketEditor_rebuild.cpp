// The bracket editor's rebuild of bracket, jig and cut at its frame, and its distance labels.
#include <QColor>
#include <memory>

#include "3DObjects/Label3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/editors/scBracketEditor.h"
#include "MeshKernel/filter.h"

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

// One decimal; a value that rounds to zero shows without a sign.
QString millimetres(float v) {
    QString text = QString::number(double(v), 'f', 1);
    // The test is on the text: -0.04 prints as "-0.0" and loses its sign, while -0.06 prints as
    // "-0.1" and keeps it.
    if (text == QLatin1String("-0.0")) text = QStringLiteral("0.0");
    return text + QStringLiteral("mm");
}

}  // namespace

// Returns false without a scene, without a seat for the base or without a bracket mesh. All three
// exits come before the first change to the scene, so the previous bracket, jig and cut then stay
// in place.
bool scBracketEditor::updateBracket() {
    if (!scene) return false;
    StageClock clock;
    bool seated = false;
    const xform fit =
        cachedRebuild ? BracketPlacer::fitBase(seat, caster.get(), origin, axisX, axisY, false, seated)
                      : placer->fitBaseToTooth(toothId, caster.get(), origin, axisX, axisY, false, seated);
    clock.lap(times.seat);
    if (!seated) return false;

    std::unique_ptr<Mesh> parts[3];
    // Cached models are copied because apply_xform() below moves a mesh in place: without the
    // copy, each rebuild would add its fit to the one before.
    if (cachedRebuild) {
        for (int i = 0; i < 3; ++i)
            if (models[i]) parts[i] = std::make_unique<Mesh>(*models[i]);
    } else {
        // partModel() is asked for parts 0, 2 and 3, while parts[] holds bracket, jig and cut at
        // 0, 1 and 2.
        parts[0].reset(placer->partModel(0, toothId, modelVariant, surfaceOffset > 0));
        parts[1].reset(placer->partModel(2, toothId, modelVariant, false));
        parts[2].reset(placer->partModel(3, toothId, cutVariant, false));
    }
    if (!parts[0]) {
        clock.lap(times.models);
        return false;
    }
    for (auto& m : parts) {
        if (!m) continue;
        meshkernel::apply_xform(m.get(), fit, true, true);
        m->setFrame(origin, origin, axisX, axisY, axisZ);
    }
    clock.lap(times.models);

    const QString bracketName = QStringLiteral("bracket_") + toothId;
    const QString jigName = QStringLiteral("jig_") + toothId;
    const QString cutName = QStringLiteral("cut_") + toothId;
    bool bracketVisible = true;
    float bracketAlpha = 1.0f;
    // Visibility and opacity live on the object about to be replaced, so they are read before it
    // is removed and given to its successor.
    if (Object3D* old = scene->getObject3D(bracketName)) {
        bracketVisible = old->isVisible();
        bracketAlpha = old->getAlpha();
        scene->removeObject3D(old, false);
    }
    bool groupVisible = false;
    float groupAlpha = 1.0f;
    if (Object3D* old = scene->getObject3D(jigName)) {
        // The first digit of toothId picks the group: "21" passes true, "36" passes false. An id
        // that does not start with a digit converts to 0 and passes true as well.
        const int group = bracketteeth::jigGroup(toothId.left(1).toInt() <= 2);
        if (TreeViewFrame* panel = scene->getTreeViewFrame()) {
            groupVisible = panel->isGroupVisible(group);
            groupAlpha = panel->getGroupOpacity(group) * 0.01f;
        }
        scene->removeObject3D(old, false);
    }
    scene->removeObject3DNamed(cutName, false);

    Object3D* bracket = scene->addObject3D(parts[0].release(), bracketName, false, false);
    bracket->setPlasterLook(bracketAlpha);
    bracket->setVisible(bracketVisible);
    clock.lap(times.scene);

    // Stays false when there is no jig, when showJig is off or when the tooth has no mesh.
    collided = false;
    if (parts[1] && showJig) {
        const Mesh* toothMesh = tooth ? tooth->mesh : nullptr;
        if (toothMesh) {
            // This has to run before release() empties parts[1]. jigCollides() gets the jig
            // already moved by fit; jigTest gets the tooth's vertices and the inverse of fit
            // instead.
            collided = cachedRebuild && jigTest
                           ? jigTest->collides(toothMesh->vertices, meshkernel::invert_xform(fit))
                           : BracketPlacer::jigCollides(parts[1].get(), toothMesh);
        }
        clock.lap(times.collision);
        Object3D* jig = scene->addObject3D(parts[1].release(), jigName, false, true);
        if (!highlightCollisions) {
            jig->setPlasterLook(bracketAlpha);
            jig->setVisible(true);
        } else {
            jig->setColor(collided ? QColor(Qt::red) : QColor(Qt::blue));
            // A colliding jig shows even while its group is hidden, and then at opacity 0.4; in a
            // visible group it takes the group's opacity.
            jig->setVisible(groupVisible || collided);
            jig->setAlpha(groupVisible ? groupAlpha : collided ? 0.4f : groupAlpha);
        }
    }
    if (parts[2]) scene->addObject3D(parts[2].release(), cutName, false, true);
    clock.lap(times.scene);

    // A cached rebuild measures from the stored crownTop; otherwise the tooth is measured again
    // and top is overwritten.
    point top = crownTop;
    if (!cachedRebuild && tooth) {
        float lo = 0, hi = 0;
        point loV;
        tooth->getExtentAlongDirection(toothAxisZ, lo, hi, loV, top);
    }
    // With top at 8 along toothAxisZ, origin at 3.5 and the saved origin at 3, height is 4.5 and
    // savedHeight 5. The signal then carries 4.5 and 0.5, the second being how far the origin has
    // moved along the axis.
    const float height = meshkernel::dot(top - origin, toothAxisZ);
    const float savedHeight = meshkernel::dot(top - savedFrame.origin, toothAxisZ);
    clock.lap(times.heights);
    emit heightChanged(height, savedHeight - height);
    emit updated(toothId);
    scene->update();
    return true;
}

void scBracketEditor::updateDistances() {
    if (!scene) return;
    StageClock clock;
    if (showDistances) {
        updateAxisDistances(origin, true);
        updateAxisDistances(origin, false);
    } else {
        // These names must match the ones updateAxisDistances() builds, or a label would stay
        // behind when distances are switched off.
        for (const char* name : {"distLz", "distLy", "distHz", "distHy"})
            scene->removeLabel3D(scene->getLabel3D(QLatin1String(name)), false);
    }
    clock.lap(times.labels);
}

void scBracketEditor::updateAxisDistances(Vec3f P, bool alongZ) {
    if (!scene) return;
    const point A = alongZ ? toothAxisZ : toothAxisY;
    const float lo = alongZ ? toothExtent[3] : toothExtent[1];
    const float hi = alongZ ? toothExtent[2] : toothExtent[0];
    const QString L = alongZ ? QStringLiteral("distLz") : QStringLiteral("distLy");
    const QString H = alongZ ? QStringLiteral("distHz") : QStringLiteral("distHy");
    // With the extent from -4 to 5 about toothCentre and P at 1 along A, low is 5 and high is 9 -
    // 5 = 4. The labels land on the two ends of the extent, shifted by 3 along toothAxisX. A point
    // outside the extent makes one of the two values negative.
    const float low = meshkernel::dot(P - (toothCentre + lo * A), A);
    const float high = hi - lo - low;
    replaceLabel(L, P - low * A + 3.0f * toothAxisX, millimetres(low));
    replaceLabel(H, P + high * A + 3.0f * toothAxisX, millimetres(high));
}

// A label drawn anew costs a text rendering and a texture upload, while its one-decimal text seldom
// changes from one drag step to the next: a label whose text stays is only moved.
void scBracketEditor::replaceLabel(const QString& name, const Vec3f& position, const QString& text) {
    Label3D* old = scene->getLabel3D(name);
    if (old && old->getText() == text) {
        old->setPosition(position);
        return;
    }
    scene->removeLabel3D(old, false);
    scene->addLabel3D(position, text, name, QColor(Qt::white), QColor(145, 182, 212, 255));
}
