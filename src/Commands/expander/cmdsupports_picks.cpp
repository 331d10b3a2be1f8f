// The end-point picks of a support bar being defined, its line and definition, and the test that refuses
// a bar too close to the expander.
#include <QFrame>
#include <QPushButton>
#include <algorithm>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/expander/cmdsupports.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "builders/supportbar.h"
#include "forms/mainwindowform.h"

using meshkernel::point;

// The ends go on the bands (or on the arms' curves, which any pick reaches): the bands are shown and
// reached through the arch while the picks wait.
void CmdSupports::setPicking(bool on) {
    scene->setPickObjectMode(on);
    scene->setPickCurveMode(on);
    scene->setPickPointMode(on);
    if (on)
        endTargets.start(scene, isBandElementName);
    else
        endTargets.end();
}

// The ring type, the parameters and the tubes stay as they are while end points are picked.
void CmdSupports::setDefinitionControlsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frRingChoice_supports, ui->frParams_supports,
                                                      ui->frTubes_supports})
        w->setEnabled(on);
}

void CmdSupports::removeMarkers() {
    for (Marker3D** marker : {&startPickMarker, &endPickMarker}) {
        if (*marker) scene->removeMarker3D(*marker, true);
        *marker = nullptr;
    }
}

// A point on a curve counts as a point on a band named after the curve: an arm's end is a valid end point,
// and it differs from any band's name.
void CmdSupports::onPickCurvePoint(point p, QString curvename) {
    onPointPickedOnMesh(p, 0, QStringLiteral("band_%1").arg(curvename));
}

void CmdSupports::onPointPickedOnMesh(point p, int faceid, QString obj_name) {
    Q_UNUSED(faceid);
    if (!scene) return;
    if (tubePickMode) {
        placeTubeAt(p, obj_name);
        return;
    }
    if (definingSupport < 0) return;
    if (!obj_name.contains(QLatin1String("band"))) {
        scene->showMessage(tr("Please select the support's\nend-points on the bands"));
        return;
    }
    if (pickCount == 0) {
        startPickMarker =
            scene->addMarker3D(p, 0.5f, QColor(Qt::red), scene->uniqueMarker3DName(QStringLiteral("Pick0")),
                               QString(), QString(), 1.0f);
    } else {
        if (obj_name == lastPickedName) {
            scene->showMessage(
                tr("It is not allowed to create a support\nthat connects twice the same object"));
            return;
        }
        endPickMarker =
            scene->addMarker3D(p, 0.5f, QColor(Qt::red), scene->uniqueMarker3DName(QStringLiteral("Pick1")),
                               QString(), QString(), 1.0f);
    }
    lastPickedName = obj_name;
    if (++pickCount != 2) return;
    makeSupport(startPickMarker->getPosition(), endPickMarker->getPosition());
    endDefinition();
}

void CmdSupports::makeSupport(const point& p0, const point& p1) {
    const std::vector<point> line = supportbar::supportLine(p0, p1);
    if (collidesWithExpander(line)) return;
    const QString curveName = QStringLiteral("bar_%1").arg(definingSupport);
    scene->removeCurve3D(scene->getCurve3D(curveName), false);
    scene->addCurve3D(line, QColor(Qt::green), curveName, 0);
    const QString definitionName = QStringLiteral("bar_def_%1").arg(definingSupport);
    removeObject(definitionName);
    auto* definition = new meshkernel::Mesh;
    definition->vertices = supportbar::supportDefinition(p0, p1);
    scene->addObject3D(definition, definitionName, false, true);
    if (wizard->isDistalizerScheme() || wizard->isK2720K3811Scheme()) generateDistalizerSupport();
    emit definitionChanged();
}

// Every expander body counts, the mini expanders' sides as much as the central one.
bool CmdSupports::collidesWithExpander(const std::vector<point>& line) {
    const std::vector<Object3D*> bodies = expanderObjects();
    if (std::none_of(bodies.begin(), bodies.end(), [this, &line](Object3D* body) {
            return supportbar::firstSupportCollision(*body, line, wizard->supportsRadius()) >= 0;
        }))
        return false;
    showWarning(tr("Collision with the expander"),
                tr("The support bar is colliding with the expander.\nPlease redefine the support bar to a "
                   "different position."));
    return true;
}

void CmdSupports::cancelPick() {
    if (definingSupport >= 0) stopPicking();
    if (tubePickMode || tubeMoveLocked) stopTubeActions();
}

void CmdSupports::stopPicking() {
    definingSupport = -1;
    pickCount = 0;
    removeMarkers();
    setDefinitionControlsEnabled(true);
    updateSupportButtons();
    scene->hideMessage();
    setPicking(false);
    scene->showCommandTip(
        tr("Usage tip: Define or edit each support by selecting the correspondent button."));
    holdNavigation(false);
    wizard->updateBar();
    ui->pbSupport0->setEnabled(true);
    ui->pbSupport1->setEnabled(true);
}

// After a collision as after a new support: the definition step has ended either way.
void CmdSupports::endDefinition() {
    stopPicking();
    emit definitionAdded();
    markModified();
}
