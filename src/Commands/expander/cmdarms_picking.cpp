// The end-point picks of the arms: a fixed arm's end on a band or a TAD screw, and the two ends of an
// additional arm with the control points made from them.
#include <QColor>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <cmath>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/editors/scEditableCurve.h"
#include "Commands/expander/cmdarms.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

using meshkernel::point;

namespace {

// A click on the arch this close (squared) to a band vertex counts as a click on the band.
constexpr float kBandSnap2 = 0.05f;
// A point this close to a band's surface lies on the band.
constexpr float kOnBand = 0.01f;
// The length the short additional arm stands off the surface, beyond half its diameter.
constexpr float kShortArmLength = 3.0f;

}  // namespace

// Sends each click on a mesh to the pick that is waiting for it: a hook placement first, then an
// additional arm, then the end of a fixed arm. The fixed arm path checks the target, finds the
// start on the expander and opens the editor on the computed points. The additional arm path
// collects one or two markers, and buildAdditionalArm turns them into control points. A click on
// an unsuitable target shows a message and returns with the flags unchanged, so the user can
// simply click again.
void CmdArms::onPointPickedOnMesh(meshkernel::point p, int, QString obj_name) {
    if (!scene || !wizard || !ui) return;
    if (pickingHook) {
        placeHook(p, obj_name);
        return;
    }
    if (pickingAdditionalArm) {
        pickAdditionalArmPoint(p, obj_name);
        return;
    }
    // Only an arm waiting for its end takes a pick; another click changes nothing.
    if (!waitingForPick) return;
    pickFixedArmEnd(p, obj_name);
}

void CmdArms::pickFixedArmEnd(point p, QString obj_name) {
    if (obj_name.contains(QLatin1String("Arch"))) {
        // The snap limit is a squared distance: 0.05 means about 0.22 units. Such a click is
        // renamed as a band click so that it passes the test below.
        for (Object3D* band : scene->getObjects3DContaining(QStringLiteral("band")))
            if (band->mesh && band->getNearestVertex(p, kBandSnap2) != -1) {
                obj_name = QStringLiteral("band");
                break;
            }
    }
    // The arm's end must lie either on a screw or on a band, never on a free choice of the two. A
    // wrong target leaves the pick waiting.
    const bool onScrew = fixedArmEndOnScrew();
    const Object3D* screw = onScrew ? scene->getObject3D(obj_name) : nullptr;
    if (onScrew && (!obj_name.contains(QLatin1String("screw")) || !screw || !screw->mesh)) {
        scene->showMessage(tr("Please select the end point\nof the arm on a TAD screw"), false, false, false);
        return;
    }
    if (!onScrew && !obj_name.contains(QLatin1String("band"))) {
        scene->showMessage(tr("Please select the end point\nof the arm on the bands"), false, false, false);
        return;
    }

    // Clearance from the surface to the middle of the arm: a minimum distance of 0.4 and a radius
    // of 0.6 give 1.0.
    const float t = wizard->minDistance() + wizard->armRadius();
    const point D = handlersPlaneNormal(8);
    std::array<float, 12> frame{};
    if (screw) {
        frame = screwFrame(screw->mesh);
        // The end snaps to the screw's own origin, so it does not matter where on the screw the
        // user clicked.
        p = screw->mesh->frame_origin;
    }

    if (activeArm >= 0 && activeArm <= 5) {
        const int position = activePosition;
        int index = activeArm;
        // index is the vertex of the handlers mesh where the arm leaves the expander. It is
        // normally the arm's own number, but some positions share exits: arm 2 at position 4 uses
        // vertex 1, arm 5 at position 6 uses vertex 0 and elsewhere vertex 3.
        if (activeArm == 2 && (position == 4 || position == 7)) index = 1;
        if (activeArm == 3 && (position == 3 || position == 6)) index = 0;
        if (activeArm == 4) index = position == 7 ? 1 : 2;
        if (activeArm == 5) index = position == 6 ? 0 : 3;

        // Without the expander's arm exit point there is nothing to start the arm from.
        const Object3D* handlers = findHandlersObject(position == 8 ? expanderPositionForScheme() : position);
        if (!handlers || !handlers->mesh || int(handlers->mesh->vertices.size()) <= index) {
            scene->showMessage(tr("The expander is not placed:\nthe arm has no start point"), false, false,
                               false);
            return;
        }
        point start, normal;
        handlerPoint(index, start, normal, position, D);

        if (wizard->isTwoArmsScheme() && (activeArm == 0 || activeArm == 1)) {
            const float u = p[0] - start[0];
            const bool lower = wizard->isLowerArchScheme();
            // On the lower arch arm 0 belongs to the left and arm 1 to the right; on other schemes
            // it is the reverse. Left means x not less than the start's, so an end straight in
            // line with the start is accepted for both arms.
            const bool wantLeft = (activeArm == 0) == lower;
            if (wantLeft && u < 0) {
                scene->showMessage(tr("Please select the end point\non the left band"), false, false, false);
                return;
            }
            if (!wantLeft && u > 0) {
                scene->showMessage(tr("Please select the end point\non the right band"), false, false, false);
                return;
            }
        }

        std::vector<point> points;
        bool isShort = false;
        // An empty span tells makeArmDefinition that there is no screw. Otherwise it views the
        // local array, so it must not be kept beyond this call.
        const std::span<const float> frameSpan =
            screw ? std::span<const float>(frame) : std::span<const float>();
        makeArmDefinition(points, activeArm, start, normal, p, 1.0f, t, D, frameSpan, isShort, -1,
                          workingArch, ringRadius);
        // No points means the arm could not be made; the pick stays open for another click.
        if (points.empty()) {
            scene->showMessage(tr("The arm cannot be built on this point"), false, false, false);
            return;
        }
        openArmEditor(QString::number(activeArm), points, curveName(activeArm), -1.0f);
        // A short arm is left as it was built, whatever the preference says.
        if (armEditor && !isShort && preferences && preferences->getConformRPEsArms())
            armEditor->conformeCurve(true, true, true, true, true, false);
        if (QPushButton* button = buttonOfArm(activeArm)) button->setText(tr("Redefine"));
    }

    // Reached once the arm is in the editor, or when activeArm is outside 0 to 5, in which case
    // the pick ends with nothing built.
    refreshArmElements();
    endPicking();
    emit definitionAdded();
    markModified();
}

// ---------------------------------------------------------------- additional arms

bool CmdArms::archNormalNear(const point& p, point& normal) const {
    // Takes the normal of the arch vertex nearest to p. On false the output is untouched, so
    // callers must test the result before using it.
    Object3D* arch = findWorkingArch();
    if (!arch) return false;
    const int v = arch->getNearestVertex(p, 0.0f);
    if (v < 0) return false;
    // The normals are requested before their count is compared with the vertex index.
    arch->mesh->need_normals(false);
    if (std::size_t(v) >= arch->mesh->normals.size()) return false;
    normal = arch->mesh->normals[std::size_t(v)];
    return true;
}

// Both pointers are cleared along with the markers, since buildAdditionalArm takes a non-null
// pointer as a marker it can read.
void CmdArms::removePickMarkers() {
    scene->removeMarker3D(startPickMarker, false);
    scene->removeMarker3D(endPickMarker, false);
    startPickMarker = endPickMarker = nullptr;
}

// Handles either click of an additional arm. The first has to be on a band, a screw or an arm; the
// second may be anywhere. The point is adjusted to its target before the marker is set, because
// the arm is later built from the marker positions.
void CmdArms::pickAdditionalArmPoint(point p, QString obj_name) {
    const bool onArm = obj_name.contains(QLatin1String("on_arm"));
    const bool onScrew = wizard->isTadScheme() && obj_name.contains(QLatin1String("screw_"));
    bool onBand = false;
    if (!(onArm && onScrew)) {
        onBand = obj_name.contains(QLatin1String("band"));
        // A click on something else still counts as a band click if it lies within 0.01 of a
        // band's surface. The vertex faces are prepared before the distance is measured.
        for (Object3D* band : scene->getObjects3DContaining(QStringLiteral("band_"))) {
            if (onBand) break;
            if (!band->mesh) continue;
            band->mesh->need_vertex_faces(false);
            onBand = band->getDistanceToSurface(p, 1.0f, false) < kOnBand;
        }
    }
    // A Mirvo framework without bands or screws starts its arms on the arch itself.
    if (wizard->isMirvoScheme() && !scene->getFirstObject3DContaining(QStringLiteral("band_")) &&
        !scene->getFirstObject3DContaining(QStringLiteral("screw_")) &&
        (obj_name.contains(QLatin1String("upperArch")) || obj_name.contains(QLatin1String("lowerArch"))))
        onBand = true;

    if (onScrew)
        if (const Object3D* screw = scene->getObject3D(obj_name); screw && screw->mesh)
            p = screw->mesh->frame_origin;
    const QString startMessage =
        tr("Please select the starting point\nof the additional arm on one of the "
           "bands, TADs or along an arm");
    if (onBand) {
        point n;
        // The pick lies on the surface but the arm's middle has to stand off by its radius: a
        // diameter of 1.2 raises the point by 0.6 along the arch normal.
        const float half = float(ui->dsbCurrentArmDiameter->value()) / 2.0f;
        if (archNormalNear(p, n)) {
            p += n * half;
        } else if (pickCount == 0) {
            // No arch surface near the band pick: no side to stand the arm off on.
            scene->showMessage(startMessage, false, false, false);
            return;
        }
    }

    // p is captured by reference, so the marker gets the point after snapping and raising, not the
    // raw click.
    const auto addMarker = [this, &p](const char* name) {
        return scene->addMarker3D(p, 0.5f, QColor(Qt::red),
                                  scene->uniqueMarker3DName(QString::fromLatin1(name)), QString(), QString(),
                                  1.0f);
    };
    if (pickCount == 0) {
        if (!onBand && !onScrew && !onArm) {
            scene->showMessage(startMessage, false, false, false);
            return;
        }
        startPickMarker = addMarker("Pick0");
        // The end may go anywhere, the arch included.
        pickTargets.end();
        if (!shortArmPending) {
            scene->showMessage(
                tr("Please select the end point\nof the additional arm on the arch model, TADs or "
                   "along an arm"),
                true, false, false);
            if (treeViewFrame) treeViewFrame->setGroupOpacity(wizard->isUpperArchScheme() ? 0 : 1, 100, true);
        }
        // buildAdditionalArm needs this later: a short arm started on another arm does not follow
        // the arch normal.
        startedOnArm = onArm;
    } else {
        endPickMarker = addMarker("Pick1");
    }
    ++pickCount;
    // A short arm needs its start alone; the other kinds wait for the second click.
    if (pickCount == 2 || (pickCount == 1 && shortArmPending)) buildAdditionalArm();
    emit definitionAdded();
    markModified();
}

// Turns the markers into control points, stores them as the arm's definition object, opens the
// editor on them and ends the pick. A short arm has two points, a straight one is divided evenly,
// and a conformed one has its points lifted off the arch.
void CmdArms::buildAdditionalArm() {
    const float diameter = float(ui->dsbCurrentArmDiameter->value());
    const float distance = float(ui->dsbMinAddArmDistance->value());
    const bool lower = wizard->isLowerArchScheme();
    const point A = startPickMarker ? startPickMarker->getPosition() : point(0, 0, 0);
    std::vector<point> points;
    if (shortArmPending) {
        point n;
        // Fallback without a usable normal: 3 units along y, positive on the lower arch and
        // negative otherwise. With a normal and a diameter of 1.2 the end stands 0.6 + 3 = 3.6
        // units out.
        point B = A + point(0, lower ? kShortArmLength : -kShortArmLength, 0);
        if (!startedOnArm && archNormalNear(A, n)) B = A + n * (diameter / 2.0f + kShortArmLength);
        points = {A, B};
        shortArmPending = false;
    } else {
        const point B = endPickMarker ? endPickMarker->getPosition() : A;
        const float w = meshkernel::dist(A, B);
        // Coincident ends have no direction, and dividing by their distance would give invalid
        // numbers.
        const point dir = w > 0.0f ? (B - A) / w : point(1, 0, 0);
        // k counts segments, so there are k + 1 points. Over 10 units a conformed arm gets 5
        // segments of 2, a straight one int(2.5) = 2 segments of 5. k never falls below 1, so the
        // division by it below holds.
        int k = 1;
        if (conformedArmPending && w > 2.0f) k = int(0.5f * w);
        if (!conformedArmPending && w > 4.0f) k = int(0.25f * w);
        const float step = w / float(k);
        // Without a working arch there is no surface to follow, so even a conformed arm gets
        // evenly spaced points on the line.
        if (!conformedArmPending || !workingArch) {
            for (int i = 0; i <= k; ++i)
                points.push_back(A + dir * (step * float(i)));
        } else {
            // Height of the arm's middle above the arch: distance 0.4 plus half of a 1.2 diameter
            // makes 1.0.
            const float H = distance + diameter / 2.0f;
            point NA(0, 0, 1), NB(0, 0, 1);
            workingArch->getAverageNormal(A, NA, -1.0f);
            workingArch->getAverageNormal(B, NB, -1.0f);
            workingArch->mesh->need_vertex_faces(false);
            const float dA = workingArch->getDistanceToSurface(A, 0.0f, true);
            const float dB = workingArch->getDistanceToSurface(B, 0.0f, true);
            for (int i = 0; i <= k; ++i) {
                // An end already that high keeps its picked position; a lower one is lifted like
                // the inner points.
                if (i == 0 && dA >= H) {
                    points.push_back(A);
                    continue;
                }
                if (i == k && dB >= H) {
                    points.push_back(B);
                    continue;
                }
                const point P = A + dir * (step * float(i));
                // The direction changes gradually from the normal at the start to the one at the
                // end; with k = 4 the third point, i = 2, uses the halfway mix. Opposite normals
                // may cancel there, hence the fixed direction below.
                point N = NA + (NB - NA) * (float(i) / float(k));
                N = meshkernel::len(N) > 0.0f ? meshkernel::normalized(N) : point(1, 0, 0);
                // Finds the arch along a ray and sets the point H above the hit. A hit whose
                // surface faces away from N is refused, as it would put the arm on the wrong side
                // of the arch.
                const auto outwards = [this, &N, H](const point& from, const point& along, point& at) {
                    point hit, normal;
                    if (!workingArch->intersectRay(from, along, hit)) return false;
                    if (!workingArch->getAverageNormal(hit, normal, -1.0f) ||
                        meshkernel::dot(normal, N) <= 0.0f)
                        return false;
                    at = hit + N * H;
                    return true;
                };
                // The search goes along N first and then against it, for points under or above the
                // surface. If both fail, q keeps this plain offset from the line.
                point q = P + N * H;
                if (!outwards(P, N, q)) outwards(P, -N, q);
                points.push_back(q);
            }
        }
        if (treeViewFrame) treeViewFrame->setGroupOpacity(wizard->isUpperArchScheme() ? 0 : 1, 50, true);
    }

    auto* mesh = new meshkernel::Mesh;
    mesh->vertices = points;
    const QString name = additionalArmDefinitionName(activeAdditionalArm, diameter / 2.0f, distance);
    scene->removeObject3DNamed(name, false);
    // When the scene does not take the mesh, it still belongs to this method and has to be freed
    // here.
    if (!scene->addObject3D(mesh, name, false, true)) delete mesh;
    openArmEditor(QString::number(activeAdditionalArm), points,
                  QStringLiteral("armAdd_%1").arg(activeAdditionalArm), distance + diameter / 2.0f);
    if (armEditor && conformedArmPending) armEditor->conformeAddCurve(true, true, false, 0);
    // Cleared after its last use; the spacing, the lifting and the conforming above all depend on
    // it.
    conformedArmPending = false;

    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);
    // The count and markers are reset once their positions have been used, so the next arm starts
    // again from its first pick.
    pickCount = 0;
    removePickMarkers();
    markModified();
    setAdditionalArmPickLock(false);
    pickingAdditionalArm = addingAdditionalArm = false;
    scene->showMessage(
        tr("Edit the arm moving the handers, adding or removing segments.\nConfirm the edit by "
           "deselecting the arm in the list"),
        false, false, false);
}
