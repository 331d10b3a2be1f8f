// Choosing the worker body of a framework job and running it on the application pool, and the reasons
// a build gives for a missing body.
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "3DObjects/Object3D.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/schemetraits.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/frameworkjob.h"
#include "builders/workers/pooljob.h"
#include "builders/workers/scenereadlock.h"

// The first matching test wins, and a scheme that none of them claims gets workerFrameWorkFull.
FrameworkWorker frameworkWorkerFor(int scheme) {
    if (schemetraits::isMirvoTad(scheme)) return workerFrameWorkBandsAddArmsTads;
    if (schemetraits::isPellam(scheme)) return workerRetainerFull;
    if (schemetraits::isMirvoWithoutTads(scheme)) return workerFrameWorkBandsAddArms;
    return workerFrameWorkFull;
}

// True tells the caller to return at once. By then both meshes are gone and the error text is
// replaced by the stop text, so a stopped build never carries a partial result.
bool endIfStopped(WorkerMakeFramework& record) {
    if (!isStopRequested(&record.stop)) return false;
    record.frameworkMesh.reset();
    record.supportsMesh.reset();
    record.error = kBuildStoppedText;
    return true;
}

void appendErrorNote(QString& error, const QString& note) {
    if (note.isEmpty()) return;
    if (!error.isEmpty()) error += QLatin1Char(' ');
    error += note;
}

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("WorkerMakeFramework", source);
}

// The area number of a band area's name ("selection_2_1.5" gives 2); -1 when there is none.
int areaNumber(const QString& name) {
    static const QString prefix = QStringLiteral("selection_");
    const int at = name.indexOf(prefix);
    // A name that ends right after the prefix has no digit to read and gives -1, like a name
    // without the prefix.
    if (at < 0 || at + prefix.size() >= name.size()) return -1;
    const QChar digit = name.at(at + prefix.size());
    return digit.isDigit() ? digit.digitValue() : -1;
}

// Areas 0 and 1 are the bands, 2 and 3 their extensions; the even ones lie at x <= 0, the patient's right.
QString areaLabel(const QString& name) {
    const int n = areaNumber(name);
    // Numbers outside 0 to 3 get a general label, which also keeps the index into the four texts
    // below in range.
    if (n < 0 || n > 3) return text("the band area (%1)").arg(name);
    const char* labels[] = {"the right band (%1)", "the left band (%1)", "the right extension (%1)",
                            "the left extension (%1)"};
    return text(labels[n]).arg(name);
}

bool hasExtensionArea(const WorkerMakeFramework& r) {
    for (const Object3D* area : r.bandSelections)
        if (area && areaNumber(area->name) >= 2) return true;
    return false;
}

QString millimetres(float value) {
    return QStringLiteral("%1 mm").arg(double(value), 0, 'f', 2);
}

}  // namespace

bool cutBandPatches(WorkerMakeFramework& record, std::vector<frameworkconstructors::BandPatch>& patches) {
    QString error;
    patches = frameworkconstructors::fixBands(record.bandSelections, record.modelMesh, record.refinedModel,
                                              &error, &record.stop);
    // The stop is tested before the error, so a stopped build reports the stop whatever message
    // fixBands has left.
    if (endIfStopped(record)) return false;
    if (!error.isEmpty()) {
        record.error = error;
        return false;
    }
    QStringList empty;
    for (const Object3D* area : record.bandSelections) {
        if (!area) continue;
        // Patches and areas are matched by name alone, so a patch has to carry the exact name of
        // the area it was cut from.
        const bool cut =
            std::any_of(patches.begin(), patches.end(),
                        [area](const frameworkconstructors::BandPatch& p) { return p.name == area->name; });
        if (!cut) empty << areaLabel(area->name);
    }
    if (empty.isEmpty()) return true;
    // Patches that were cut are dropped too: one missing area refuses the whole set, so no caller
    // can go on with an incomplete framework.
    patches.clear();
    record.error =
        text(
            "The framework would lack %1: its painted area is empty or does not lie on the working "
            "model. Paint it again in the Band areas step.")
            .arg(empty.join(QStringLiteral(", ")));
    return false;
}

QString partSizeRefusal(const WorkerMakeFramework& r) {
    QStringList zero;
    // A size counts only if a part that uses it exists. The negated comparison refuses zero and
    // negative values and also a NaN, which `<= 0` would let through.
    if (!r.bandSelections.empty() && !(r.bandExtOffset > 0.0f))
        zero << text("the band thickness is %1 (Band areas step)").arg(millimetres(r.bandExtOffset));
    if (hasExtensionArea(r) && !(r.extensionExtOffset > 0.0f))
        zero
            << text("the extension thickness is %1 (Band areas step)").arg(millimetres(r.extensionExtOffset));
    // The record holds radii while the message speaks of diameters, hence the doubling: a radius
    // of -0.25 is reported as "-0.50 mm".
    if ((!r.plainArms.empty() || !r.tadArms.empty()) && !(r.armRadius > 0.0f))
        zero << text("the arm diameter is %1 (build parameters of the preferences)")
                    .arg(millimetres(2.0f * r.armRadius));
    if (!r.supportCurves.empty() && !(r.supportsRadius > 0.0f))
        zero << text("the support diameter is %1 (Supports definition step)")
                    .arg(millimetres(2.0f * r.supportsRadius));
    if (zero.isEmpty()) return QString();
    QString sizes = zero.join(QStringLiteral("; "));
    // The joined list opens the sentence, so its first letter is raised: "the band thickness is
    // 0.00 mm" becomes "The band thickness is 0.00 mm". The empty list has already returned, so
    // there is a first character.
    sizes[0] = sizes[0].toUpper();
    return text("%1. Set these build parameters and build again.").arg(sizes);
}

QString emptyBodyText(const WorkerMakeFramework& r) {
    QString out = frameworkconstructors::kEmptyBodyText;
    // Arms may be present as curves or still as definitions, and either kind counts. Only a design
    // with no bands and none of these is told to paint or draw; the others are told to check where
    // the parts lie.
    const bool arms = !r.plainArms.empty() || !r.tadArms.empty() || !r.extraArms.empty() ||
                      !r.frameworkArmDefinitions.empty() || !r.tadArmDefinitions.empty();
    if (r.bandSelections.empty() && !arms) {
        appendErrorNote(out, text("The design has no band and no arm: paint the bands in the Band areas step "
                                  "or draw the arms in the Arms definition step."));
        return out;
    }
    appendErrorNote(out,
                    text("Check that the band areas lie on the model (Band areas step) and that the arms "
                         "reach them (Arms definition step)."));
    return out;
}

WorkerMakeFramework* runFrameworkWorker(WorkerMakeFramework* record) {
    if (!record) return nullptr;
    // A stop requested while the job was still waiting for a thread skips the worker altogether.
    if (!isStopRequested(&record->stop)) frameworkWorkerFor(record->scheme)(record);
    // A build stopped at any point gives nothing, whatever stage it had reached.
    endIfStopped(*record);
    return record;
}

QFutureWatcher<WorkerMakeFramework*>* launchFrameworkJob(
    std::unique_ptr<WorkerMakeFramework> record, QObject* owner, SceneReadLock* reads,
    std::function<void(std::unique_ptr<WorkerMakeFramework>)> completion) {
    // This return comes before the stop flag is registered, so a refused launch leaves nothing to
    // remove; the record is freed with the argument.
    if (!record || !owner || !reads) return nullptr;
    // A quit stops the build before the scene meshes it reads go.
    addBuildStop(&record->stop);
    // Moving the unique_ptr does not move the record, so the registered address of its stop flag
    // stays valid. The last callback removes that same address and needs the record to be still
    // alive when it runs.
    return launchPoolJob(std::move(record), runFrameworkWorker, owner, reads, std::move(completion),
                         std::function<void(WorkerMakeFramework*)>(
                             [](WorkerMakeFramework* done) { removeBuildStop(&done->stop); }));
}
