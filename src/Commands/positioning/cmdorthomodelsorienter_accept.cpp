// The orientation step's acceptance: the model-to-copy transform applied to the models and to what was
// placed on them, the refined and undercut models built on the pool, and the three completions.
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>
#include <vector>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/positioning/cmdorthomodelsorienter.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/workers/refinedmodels.h"
#include "builders/workers/workpool.h"

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

// The elements placed on the arches before this step, by a part of their names: TAD screws, their holders,
// hand-made and built rings, fasteners, the backups and the additional reference models of the arches.
constexpr const char* kPlacedElements[] = {"screw", "holer_", "ring_", "fastener_", "_orig", "_T_add"};
// The TAD axes: one per screw and the common insertion directions.
constexpr const char* kPlacedAxes[] = {"tad_axis_", "tads_axis", "model_axis"};

}  // namespace

// Works only when both the copy and the model have a mesh. Otherwise pendingOrientation is left as
// it was, and postProcessing takes its branch for no new orientation.
void CmdOrthoModelsOrienter::capturePendingOrientation() {
    if (!orientedCopy || !orientedCopy->mesh || !modelObject || !modelObject->mesh) return;
    // The handle moves live in the drawing buffer until they are committed; the copy's frame has followed
    // them, so the frames give the whole transform: the evaluation, then the moves.
    orientedCopy->commitGeometry(false);
    const Mesh* model = modelObject->mesh;
    const Mesh* copy = orientedCopy->mesh;
    // The transform maps the model's frame onto the copy's. If the copy's axes equal the model's
    // and its origin lies 5 further along Z, the result is a pure shift of 5 along Z.
    pendingOrientation =
        meshkernel::frameToFrameXform(model->getFrameOrigin(), model->getFrameAxisX(), model->getFrameAxisY(),
                                      copy->getFrameOrigin(), copy->getFrameAxisX(), copy->getFrameAxisY());
}

// Elements are found by parts of their names, so one element can match several parts. A name such
// as ring_1_orig would match both "ring_" and "_orig", and a second pass would apply t twice.
void CmdOrthoModelsOrienter::applyOrientation(const xform& t) {
    std::vector<Object3D*> moved;
    const auto move = [&moved, &t](Object3D* o) {
        // The moved list is checked before transforming, which keeps each object to one
        // application of t, even if a name search returns modelObject or secondObject again.
        if (!o || !o->mesh || std::find(moved.begin(), moved.end(), o) != moved.end()) return;
        moved.push_back(o);
        o->transformMesh(t, true, true);
    };
    move(modelObject);
    move(secondObject);
    for (const char* part : kPlacedElements)
        for (Object3D* o : scene->getObjects3DContaining(QLatin1String(part)))
            move(o);
    std::vector<Axis3D*> turned;
    for (const char* part : kPlacedAxes)
        for (Axis3D* axis : scene->getAxes3DContaining(QLatin1String(part))) {
            // The same guard as for the objects: an axis whose name holds two of the parts is
            // turned once.
            if (std::find(turned.begin(), turned.end(), axis) != turned.end()) continue;
            turned.push_back(axis);
            const point origin = axis->getOrigin();
            // The direction is the difference of two transformed points, so the translation in t
            // cancels and the rotation remains. With t a shift of (0,0,5), origin (1,0,0) and
            // direction (0,0,1), it is (1,0,6) - (1,0,5) = (0,0,1), unchanged.
            axis->setOriginAndDirection(t * origin, t * (origin + axis->getDirection()) - t * origin);
        }
    if (expRefMarker) expRefMarker->setPosition(t * expRefMarker->getPosition());
    // The face's landmarks sit on the face: they move with it.
    if (wizard->isFaceMaskScheme())
        for (Marker3D* landmark : {frontMarker, pogonionMarker})
            if (landmark) landmark->setPosition(t * landmark->getPosition());
    scene->update();
}

// Returns true when a refinement is running or has just been started, or when the face-mask step
// is complete. False means that nothing was accepted or launched, or that the evaluation is still
// running. With a refinement, true does not mean finished: completedPostProcessing comes later,
// from finishRefinement.
bool CmdOrthoModelsOrienter::postProcessing() {
    if (!scene || !wizard || !mainWindow) return false;
    if (isRefining()) return true;
    if (isEvaluating()) return false;
    forgetStaleElements();
    capturePendingOrientation();
    if (pendingOrientation) {
        // Taken by value, because the reset on the next line destroys the optional's content and
        // applyOrientation still needs the transform.
        const xform t = *pendingOrientation;
        pendingOrientation.reset();
        clearEvaluation();
        applyOrientation(t);
        // Lets a later call without a new transform reach the relaunch below when derived models
        // are missing.
        orientationApplied = true;
        faceSeriesPending = false;
        emit definitionChanged();
        mainWindow->updateWindowTitle(QString(), false);
        // The face-mask design needs no derived models: the step ends here.
        if (wizard->isFaceMaskScheme()) {
            if (started) setMode(1);
            emit completedPostProcessing();
            return true;
        }
    } else if (wizard->isFaceMaskScheme() || !orientationApplied || !derivedModelsMissing()) {
        return false;
    }
    // A refinement that left a model out is run again on the accepted orientation.
    return launchRefinement(refineJobForScheme());
}

void CmdOrthoModelsOrienter::onApply() {
    postProcessing();
}

// A null wizard gives WorkingArch, as && binds tighter than the conditional. BothArches is not
// chosen here.
CmdOrthoModelsOrienter::RefineJob CmdOrthoModelsOrienter::refineJobForScheme() const {
    return wizard && wizard->isWexaScheme() ? RefineJob::RefinedOnly : RefineJob::WorkingArch;
}

// Shared by the three kinds of job. The record is handed to the pool as a raw pointer and comes
// back as the watcher's result, where takeRefineRecord takes ownership again.
template <class Record>
void CmdOrthoModelsOrienter::startRefineJob(std::unique_ptr<Record> record, Record* (*body)(Record*),
                                            void (CmdOrthoModelsOrienter::*completion)()) {
    auto* watcher = new QFutureWatcher<Record*>();
    // Connected before setFuture, so that even a job that ends at once still delivers its finished
    // signal.
    connect(watcher, &QFutureWatcher<Record*>::finished, this, completion);
    refineWatcher = watcher;
    // Keeps the typed watcher, so whoever calls it needs no record type. It blocks until the job
    // ends, since a running QtConcurrent::run call cannot be cancelled, and only then frees the
    // record. The disconnect comes first, so that no completion runs on the abandoned result.
    abandonRefineJob = [watcher] {
        watcher->disconnect();
        watcher->waitForFinished();
        delete watcher->result();
        delete watcher;
    };
    watcher->setFuture(QtConcurrent::run(workPool(), body, record.release()));
}

// Every false return comes before the scene hold and the busy state are set, so a caller has
// nothing to undo.
bool CmdOrthoModelsOrienter::launchRefinement(RefineJob job) {
    if (!scene || !wizard || !mainWindow || isRefining()) return false;
    Object3D* upper = scene->getObject3D(QStringLiteral("upperArch"));
    Object3D* lower = scene->getObject3D(QStringLiteral("lowerArch"));
    switch (job) {
        case RefineJob::RefinedOnly: {
            // One arch is enough. The absent one stays null in the record, and the completion then
            // does not report its model as missing.
            if (!upper && !lower) return false;
            auto record = std::make_unique<WorkerRefineModels>();
            record->upperModel = upper;
            record->lowerModel = lower;
            startRefineJob(std::move(record), workerRefineModels,
                           &CmdOrthoModelsOrienter::postProcessRefineCompleted);
            break;
        }
        case RefineJob::WorkingArch: {
            Object3D* model = scene->getObject3D(wizard->workingArchName());
            if (!model) return false;
            prepareDerivedModels(model);
            auto record = std::make_unique<WorkerRefsModels>();
            record->model = model;
            // Stored in the record, so that the completion names the results after the arch scheme
            // at launch.
            record->upperArch = wizard->isUpperArchScheme();
            startRefineJob(std::move(record), workerRefsModels,
                           &CmdOrthoModelsOrienter::postProcessCompleted);
            break;
        }
        case RefineJob::BothArches: {
            if (!upper && !lower) return false;
            prepareDerivedModels(upper);
            prepareDerivedModels(lower);
            auto record = std::make_unique<WorkerRefsModels2>();
            record->upperModel = upper;
            record->lowerModel = lower;
            startRefineJob(std::move(record), workerRefsModels2,
                           &CmdOrthoModelsOrienter::postProcess2Completed);
            break;
        }
    }
    // The job reads the arch models: no document may replace them until the completion has run.
    mainWindow->holdSceneRead(true);
    // The busy state and the scene hold last until finishRefinement calls endBusy.
    mainWindow->setBusy(true, tr("Refined models\ncreation"), true, false);
    if (treeViewFrame) treeViewFrame->disableAll();
    return true;
}

// Returns null unless the sender is the watcher of the current job, and the completions then leave
// the scene alone. It must be called from a slot, as it relies on sender().
template <class Record>
std::unique_ptr<Record> CmdOrthoModelsOrienter::takeRefineRecord() {
    auto* watcher = dynamic_cast<QFutureWatcher<Record*>*>(sender());
    if (!watcher || watcher != refineWatcher) return nullptr;
    watcher->disconnect(this);
    refineWatcher = nullptr;
    // Dropped together with refineWatcher: called after this point, it would delete the same
    // record and watcher a second time.
    abandonRefineJob = nullptr;
    std::unique_ptr<Record> record(watcher->result());
    // Deleted later and not at once, because the watcher is the sender of the signal being
    // handled.
    watcher->deleteLater();
    return record;
}

// A null mesh adds nothing and leaves an existing element of the name in place. Its name goes into
// missing only if the model was expected, that is, if its source arch was there at launch.
void CmdOrthoModelsOrienter::putDerivedModel(std::unique_ptr<Mesh> mesh, const QString& name, bool refined,
                                             bool fitView, bool expected, QStringList& missing) {
    if (!mesh) {
        if (expected) missing << name;
        return;
    }
    // The scene would hand back an element already of the name and leave the new mesh unused.
    scene->removeObject3DNamed(name, fitView);
    // After release() this function no longer owns the mesh, so nothing here may free it.
    Object3D* added = scene->addObject3D(mesh.release(), name, fitView, false);
    if (refined && added) {
        added->setColor(QColor(230, 230, 230));
        added->persistent = false;
    }
}

// The common end of the three completions. The scene hold is released before the warning is shown,
// and completedPostProcessing is emitted even when models are missing, so a listener cannot take
// it as proof that all were built.
void CmdOrthoModelsOrienter::finishRefinement(const QStringList& missing) {
    mainWindow->updateWindowTitle(QString(), false);
    endBusy();
    if (started) setMode(isAccepted() ? 1 : 0);
    if (!missing.isEmpty())
        showWarning(tr("Some models could not be built."),
                    tr("Not built: %1. The later steps need them.").arg(missing.join(QStringLiteral(", "))));
    emit completedPostProcessing();
}

void CmdOrthoModelsOrienter::postProcessRefineCompleted() {
    const std::unique_ptr<WorkerRefineModels> r = takeRefineRecord<WorkerRefineModels>();
    if (!r) return;
    QStringList missing;
    // With only a lower arch, upperModel is null and an empty upperRefined passes silently, while
    // an empty lowerRefined puts "lower_refined" into the warning.
    putDerivedModel(std::move(r->upperRefined), QStringLiteral("upper_refined"), true, true,
                    r->upperModel != nullptr, missing);
    putDerivedModel(std::move(r->lowerRefined), QStringLiteral("lower_refined"), true, true,
                    r->lowerModel != nullptr, missing);
    finishRefinement(missing);
}

void CmdOrthoModelsOrienter::postProcessCompleted() {
    const std::unique_ptr<WorkerRefsModels> r = takeRefineRecord<WorkerRefsModels>();
    if (!r) return;
    // Gives the name prefix: an upper arch yields upper_refined and upper_undercut.
    const QString arch = r->upperArch ? QStringLiteral("upper") : QStringLiteral("lower");
    QStringList missing;
    putDerivedModel(std::move(r->refined), arch + QStringLiteral("_refined"), true, true, r->model != nullptr,
                    missing);
    putDerivedModel(std::move(r->undercut), arch + QStringLiteral("_undercut"), false, true,
                    r->model != nullptr, missing);
    finishRefinement(missing);
}

void CmdOrthoModelsOrienter::postProcess2Completed() {
    const std::unique_ptr<WorkerRefsModels2> r = takeRefineRecord<WorkerRefsModels2>();
    if (!r) return;
    // The source pointers are only compared with null here, to tell which results to expect; the
    // models themselves are not read.
    const bool upper = r->upperModel != nullptr, lower = r->lowerModel != nullptr;
    QStringList missing;
    putDerivedModel(std::move(r->upperRefined), QStringLiteral("upper_refined"), true, true, upper, missing);
    // Unlike in the single-arch completion, the undercut models are added without fitting the
    // view.
    putDerivedModel(std::move(r->upperUndercut), QStringLiteral("upper_undercut"), false, false, upper,
                    missing);
    putDerivedModel(std::move(r->lowerRefined), QStringLiteral("lower_refined"), true, true, lower, missing);
    putDerivedModel(std::move(r->lowerUndercut), QStringLiteral("lower_undercut"), false, false, lower,
                    missing);
    finishRefinement(missing);
}
