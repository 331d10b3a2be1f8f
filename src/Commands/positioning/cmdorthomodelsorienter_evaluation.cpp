// The orientation step's evaluation: the guess from the reference points, the expander reference marker,
// the symmetry job on the pool and its completion with the oriented copy, its handles and the reference
// planes.
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/Plane3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/positioning/cmdorthomodelsorienter.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/symmetryplane.h"
#include "builders/workers/workpool.h"

using meshkernel::point;

// Turns the five picked points into a guess and starts the symmetry job. Without a model or enough
// points the series is abandoned; unusable points or missing screws refuse the picks. In both
// cases it returns before the old marker is touched or a job is started.
void CmdOrthoModelsOrienter::evaluateSymmetryPlane() {
    forgetStaleElements();
    // The model went while the points were picked: the series cannot end.
    if (!modelObject || !modelObject->mesh || refPointMarkers.size() < 5) {
        abandonPicks(tr("There is no arch model to orient."), tr("Open or import the arch models first."));
        return;
    }
    std::array<point, 5> P;
    for (int i = 0; i < 5; ++i)
        P[std::size_t(i)] = refPointMarkers[i]->getPosition();
    const ArchPlaneGuess guess = guessArchPlane(P, viewVector, wizard->isLowerArchScheme());
    if (!guess.valid) {
        refusePicks(tr("The reference points cannot be used."),
                    tr("Two posterior points must lie on the right and two on the left of the arch. Please "
                       "pick the points again, in the order asked."));
        return;
    }
    // A screw that is absent or has no mesh stays empty here, which keeps it distinct from a screw
    // at the origin.
    std::array<std::optional<point>, 4> screws;
    for (int i = 0; i < 4; ++i)
        if (Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(i)); screw && screw->mesh)
            screws[std::size_t(i)] = screw->mesh->getFrameOrigin();
    // The four-TAD-arm workflows need all four screws, whether or not their reference point reads them.
    const bool screwsMissing = wizard->isFourTadArmsScheme() && (!screws[2] || !screws[3]);
    const std::optional<point> reference =
        screwsMissing ? std::nullopt : expanderReferencePoint(guess, P, wizard->scheme(), screws);
    // Empty either because the four-arm check failed or because expanderReferencePoint gave no
    // point; both end in the same refusal.
    if (!reference) {
        refusePicks(
            tr("The TAD screws are missing."),
            tr("This workflow needs the four TAD screws (screw_0 to screw_3) before the orientation."));
        return;
    }

    // The scene hands back an existing marker of the name unchanged: the old one goes first.
    scene->removeMarker3D(expRefMarker, true);
    // The lookup by name also catches a marker that expRefMarker does not point to.
    scene->removeMarker3D(scene->getMarker3D(QStringLiteral("expRefPts")), true);
    expRefMarker = scene->addMarker3D(*reference, 0.2f, QColor(Qt::darkMagenta), QStringLiteral("expRefPts"),
                                      QString(), QString(), 1.0f);
    // Stored with the project: the expander placement of a reopened project reads it.
    expRefMarker->setPersistent(true);
    expRefMarker->setFixedScreenSize(false);
    // Hidden, but still in use: applyOrientation moves it with the models.
    expRefMarker->setVisible(false);

    auto record = std::make_unique<WorkerSymmetryPlane>();
    // The completion compares this pointer with modelObject to find out whether the result still
    // belongs to the current model.
    record->model = modelObject;
    fillSymmetryGuess(*record, guess, P);
    launchSymmetryJob(std::move(record), symmetryPlaneWorker);
}

// Shared by the arch and the face, which differ in the filled record and in the body. The record
// is prepared here while this thread still owns it; after release() it belongs to the job until
// the completion wraps the result.
void CmdOrthoModelsOrienter::launchSymmetryJob(std::unique_ptr<WorkerSymmetryPlane> record,
                                               WorkerSymmetryPlane* (*body)(WorkerSymmetryPlane*)) {
    prepareSymmetryPlane(record.get());
    symmetryWatcher = new QFutureWatcher<WorkerSymmetryPlane*>();
    // Connected before the future is set, so that a very short job cannot finish unnoticed.
    connect(symmetryWatcher, &QFutureWatcher<WorkerSymmetryPlane*>::finished, this,
            &CmdOrthoModelsOrienter::processSymmetryCompleted);
    // The worker reads the model: no document may replace it until the completion has run.
    mainWindow->holdSceneRead(true);
    symmetryWatcher->setFuture(QtConcurrent::run(workPool(), body, record.release()));

    scene->hideCommandTip();
    mainWindow->setBusy(true, tr("Orientation\nevaluation"), true, false);
    if (treeViewFrame) treeViewFrame->disableAll();
}

// Releases what launchSymmetryJob and launchRefinement set. Each completion that accepts its
// watcher must come through here, or the scene hold and the busy state would remain.
void CmdOrthoModelsOrienter::endBusy() {
    mainWindow->holdSceneRead(false);
    mainWindow->setBusy(false, QString(), true, false);
    showPanelFromScene();
}

// Serves both the arch and the face job. A signal from any watcher but the current one is ignored.
void CmdOrthoModelsOrienter::processSymmetryCompleted() {
    auto* watcher = dynamic_cast<QFutureWatcher<WorkerSymmetryPlane*>*>(sender());
    if (!watcher || watcher != symmetryWatcher) return;
    watcher->disconnect(this);
    symmetryWatcher = nullptr;
    // Owned from here on, so the record is freed on the failure path as well.
    const std::unique_ptr<WorkerSymmetryPlane> record(watcher->result());
    watcher->deleteLater();
    forgetStaleElements();

    // A result computed for a model that is no longer the current one is dropped, just like a
    // failed evaluation.
    if (!record || !record->result || !modelObject || record->model != modelObject) {
        endBusy();
        removeReferencePoints();
        holdNavigation(false);
        showWarning(tr("The orientation could not be evaluated."),
                    wizard->isFaceMaskScheme() ? tr("The face model is missing or the points give no frame.")
                                               : tr("The arch model is missing or has too few vertices."));
        wizard->updateBar();
        return;
    }

    // Runs while the record still holds the result mesh: the release() that follows empties
    // record->result.
    applySymmetryFrame(*record);
    orientedCopy = scene->addObject3D(record->result.release(),
                                      scene->uniqueObject3DName(QStringLiteral("Obj")), false, false);
    orientedCopy->persistent = false;
    orientedCopy->setColor(QColor(230, 230, 230));
    // Taken before any handle can move the copy, so "Reset position" returns to the evaluated pose
    // and not to the original model's.
    rememberCopyFrame();
    createHandlers();
    showReferencePlanes();
    removeReferencePoints();
    modelObject->setVisible(false);
    if (secondObject) {
        // Remembered only once. In a repeated evaluation the second model is already hidden, and
        // reading it again would overwrite its earlier visibility.
        if (!secondShown) secondShown = secondObject->isVisible();
        secondObject->setVisible(false);
    }
    if (tools3D) {
        if (wizard->isFaceMaskScheme()) {
            tools3D->frontView();
            tools3D->fitView();
        } else {
            tools3D->workingView(wizard->isUpperArchScheme());
        }
    }
    mainWindow->updateWindowTitle(QString(), false);
    scene->showCommandTip(tr("Usage tip: Change the arch model position with the handlers."));

    endBusy();
    emit definitionAdded();
    mainWindow->updateWindowTitle(QString(), false);
    holdNavigation(false);
    wizard->updateBar();
}

// Draws two fixed planes through the world origin, against which the copy is moved. Calling it
// again replaces the planes.
void CmdOrthoModelsOrienter::showReferencePlanes() {
    removeReferencePlanes();
    float halfSize = 0.0f;
    if (modelObject && modelObject->mesh) {
        // Must come before the radius is read. A sphere of radius 40 gives planes of size 40;
        // without a mesh the size stays 0.
        modelObject->mesh->need_bounding_sphere();
        halfSize = modelObject->mesh->bounding_sphere.r;
    }
    const auto place = [this, halfSize](const QString& name, const point& normal, const point& u,
                                        const point& v, Qt::GlobalColor colour) {
        scene->removePlane3D(scene->getPlane3D(name), false);
        PlaneData data;
        data.centre = point(0, 0, 0);
        data.normal = normal;
        data.axisX = u;
        data.axisY = v;
        data.size = halfSize;
        data.name = name;
        data.alpha = 0.1f;
        data.colour = QColor(colour);
        return scene->addPlane3D(data);
    };
    planeXZ = place(QStringLiteral("XZ"), point(0, 1, 0), point(1, 0, 0), point(0, 0, 1), Qt::green);
    planeYZ = place(QStringLiteral("YZ"), point(1, 0, 0), point(0, 0, 1), point(0, 1, 0), Qt::red);
}
