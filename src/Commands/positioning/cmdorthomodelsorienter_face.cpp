// The orientation step in the face-mask scheme: the face's guessed plane from the three picked points, the
// two hidden landmarks that the face-mask design starts from, and the face job on the pool. The job's
// completion is the arch's (processSymmetryCompleted).
#include <easylogging++.h>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/positioning/cmdorthomodelsorienter.h"
#include "builders/workers/facesymmetryplane.h"

using meshkernel::point;

Marker3D* CmdOrthoModelsOrienter::placeFaceLandmark(Marker3D* previous, const QString& name,
                                                    const point& at) {
    // The scene hands back an existing marker of the name unchanged: the old one goes first.
    scene->removeMarker3D(previous, false);
    scene->removeMarker3D(scene->getMarker3D(name), false);
    Marker3D* marker =
        scene->addMarker3D(at, 0.2f, QColor(Qt::darkMagenta), name, QString(), QString(), 1.0f);
    // Stored with the project: the face-mask design of a reopened project starts from it.
    marker->setPersistent(true);
    marker->setFixedScreenSize(false);
    marker->setVisible(false);
    return marker;
}

void CmdOrthoModelsOrienter::evaluateFaceSymmetryPlane() {
    forgetStaleElements();
    // The face went while the points were picked: the series cannot end.
    if (!modelObject || !modelObject->mesh || refPointMarkers.size() < 3) {
        abandonPicks(tr("There is no face model to orient."), tr("Import the face model first."));
        return;
    }
    std::array<point, 3> F;
    for (int i = 0; i < 3; ++i)
        F[std::size_t(i)] = refPointMarkers[i]->getPosition();
    const FacePlaneGuess guess = guessFacePlane(F, viewVector);
    // Seen along the line from the pogonion to the frontal point, the picks span no plane.
    if (!guess.valid) {
        LOG(WARNING) << "Orientation: the face points were picked along the pogonion-frontal line";
        refusePicks(tr("The reference points cannot be used."),
                    tr("The face was seen along the line from the pogonion to the frontal point. Please turn "
                       "the face towards you and pick the points again."));
        return;
    }

    frontMarker = placeFaceLandmark(frontMarker, QStringLiteral("refFrontPt"), F[0]);
    pogonionMarker = placeFaceLandmark(pogonionMarker, QStringLiteral("refPogonionPt"), F[2]);
    faceSeriesPending = true;
    scene->update();

    auto record = std::make_unique<WorkerSymmetryPlane>();
    record->model = modelObject;
    fillFaceSymmetryGuess(*record, guess, F);
    launchSymmetryJob(std::move(record), faceSymmetryPlaneWorker);
}
