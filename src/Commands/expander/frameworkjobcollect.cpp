// Filling the framework job record from the scene. Every lookup is case-sensitive and in scene order;
// the element numbers are read from the names as the elements are named when they are made.
#include "Commands/expander/frameworkjobcollect.h"

#include <QColor>
#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/command.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "builders/expandervariants.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/schemetraits.h"
#include "builders/workers/frameworkjob.h"

using meshkernel::point;

namespace {

QString missing(const QString& element) {
    return QCoreApplication::translate("WorkerMakeFramework",
                                       "The element \"%1\" is missing: the framework cannot be built.")
        .arg(element);
}

// The number in a name after its first `prefix` characters; 0 when it does not read as one.
int numberAfter(const QString& name, int prefix) {
    return name.mid(prefix).toInt();
}

template <class T>
std::vector<T*> toVector(const QList<T*>& list) {
    return std::vector<T*>(list.begin(), list.end());
}

// The mesh of an existing object, or null with the refusal naming it.
meshkernel::Mesh* requiredMesh(const CustomOpenGLScene& scene, const QString& name, QString& refusal) {
    const Object3D* object = scene.getObject3D(name);
    if (object && object->mesh) return object->mesh;
    refusal = missing(name);
    return nullptr;
}

QString armDefinitionName(int arm, int scheme) {
    return QStringLiteral("arm_def%1_%2").arg(arm).arg(scheme);
}

// A custom ring keeps the three values it was made with in front of its vertex values; a ring
// holding fewer gives no entry rather than a read past its list.
void appendRingParameters(const CustomOpenGLScene& scene, int number, WorkerMakeFramework& record) {
    const Object3D* ring = scene.getObject3D(QStringLiteral("custom_ring_%1").arg(number));
    if (!ring || !ring->mesh || ring->mesh->vertex_values.size() < 3) return;
    const std::vector<float>& v = ring->mesh->vertex_values;
    record.ringParameters.emplace_back(v[0], v[1], v[2]);
}

// The arms by kind, their definitions and the custom rings of the framework arms.
bool collectArms(const CustomOpenGLScene& scene, const Wizard& wizard, Command& operations,
                 WorkerMakeFramework& record, QString& refusal) {
    std::vector<int> frameworkArmNumbers;
    for (Curve3D* arm : scene.getCurves3DContaining(QStringLiteral("arm_"))) {
        const int n = numberAfter(arm->getName(), 4);
        const bool framework = operations.isFrameworkArm(n);
        if (framework) {
            meshkernel::Mesh* definition = requiredMesh(scene, armDefinitionName(n, record.scheme), refusal);
            if (!definition) return false;
            record.frameworkArmDefinitions.push_back(definition);
            frameworkArmNumbers.push_back(n);
        } else if (operations.isTadArm(n)) {
            meshkernel::Mesh* definition = requiredMesh(scene, armDefinitionName(n, record.scheme), refusal);
            if (!definition) return false;
            record.tadArms.push_back(arm);
            record.tadArmDefinitions.push_back(definition);
        } else {
            record.plainArms.push_back(arm);
        }
    }
    std::vector<int> screwNumbers;
    if (wizard.isMirvoScheme() && wizard.isFourTadArmsScheme()) {
        for (Object3D* screw : scene.getObjects3DContaining(QStringLiteral("screw_"))) {
            if (!screw->mesh) {
                refusal = missing(screw->name);
                return false;
            }
            record.frameworkArmDefinitions.push_back(screw->mesh);
            screwNumbers.push_back(numberAfter(screw->name, 6));
        }
    }
    for (int n : frameworkArmNumbers)
        appendRingParameters(scene, n, record);
    for (int n : screwNumbers)
        appendRingParameters(scene, n, record);
    return true;
}

// "armAdd_def_<index>_<radius>_<distance>" (the arms step's names): the index is part 2, the radius part
// 3; a name without its distance gets one appended.
void collectAdditionalArms(const CustomOpenGLScene& scene, WorkerMakeFramework& record) {
    for (Object3D* definition : scene.getObjects3DContaining(QStringLiteral("armAdd_def_"))) {
        QStringList parts = definition->name.split(QLatin1Char('_'), Qt::KeepEmptyParts);
        if (parts.size() <= 4) parts << QStringLiteral("0.0");
        if (parts.size() != 5) continue;
        Curve3D* arm = scene.getCurve3D(QStringLiteral("armAdd_%1").arg(parts[2].toInt()));
        if (!arm) continue;
        record.extraArms.push_back(arm);
        record.extraArmRadii.push_back(parts[3].toFloat());
    }
    for (Curve3D* hook : scene.getCurves3DContaining(QStringLiteral("hook"))) {
        record.extraArms.push_back(hook);
        record.extraArmRadii.push_back(kHookRadius);
    }
}

// Which bars end on TADs and so are built with the TAD supports' radius.
bool isTadBar(const Wizard& wizard, int bar) {
    const bool singleTad = wizard.isSingleExpanderScheme() && wizard.isTadScheme();
    if (singleTad && wizard.isFourTadArmsScheme()) return true;
    if (singleTad && (bar == 0 || bar == 4)) return true;
    return bar == 4 || wizard.isZevoScheme();
}

bool collectSupports(const CustomOpenGLScene& scene, const Wizard& wizard, Command& operations,
                     const FrameworkPageState& page, WorkerMakeFramework& record, QString& refusal) {
    // A compacted Mirvo framework is exported in two halves joined later: its bars are not built here.
    const bool compacted =
        wizard.isMirvoScheme() && page.cbExportCompacted && operations.isStructureCollapsible();
    if (!compacted) {
        for (Curve3D* bar : scene.getCurves3DContaining(QStringLiteral("bar_"))) {
            if (!wizard.isMirvoScheme() && isTadBar(wizard, numberAfter(bar->getName(), 4)))
                record.tadBars.push_back(bar);
            else
                record.supportCurves.push_back(bar);
        }
    }
    const QString prefix = QStringLiteral("retsupp_");
    for (Curve3D* support : scene.getCurves3DContaining(prefix)) {
        const QString& name = support->getName();
        const int n = numberAfter(name, int(name.indexOf(prefix) + prefix.size()));
        const QString definitionName = QStringLiteral("retsupp_def_%1").arg(n);
        const Object3D* definition = scene.getObject3D(definitionName);
        if (!definition || !definition->mesh || definition->mesh->vertices.size() < 4) {
            refusal = QCoreApplication::translate(
                          "WorkerMakeFramework",
                          "The element \"%1\" is missing or has fewer than four points: the framework cannot "
                          "be built.")
                          .arg(definitionName);
            return false;
        }
        const std::vector<point>& v = definition->mesh->vertices;
        record.supportCurves.push_back(support);
        record.retainerSupportAnchors.push_back((v[2] + v[3]) * 0.5f);
    }
    return true;
}

void collectTubes(const CustomOpenGLScene& scene, const Wizard& wizard, WorkerMakeFramework& record) {
    const QList<Object3D*> tubes = scene.getObjects3DContaining(QStringLiteral("tubeg_"));
    if (tubes.isEmpty()) return;
    record.tubeFilletRadius = wizard.tubeFilletRadius();
    record.tubeWidth = wizard.tubeWidth();
    record.tubeHeight = wizard.tubeHeight();
    record.tubeLength = wizard.tubeLength();
    record.tubeHoleWidth = wizard.tubeHoleWidth();
    record.tubeHoleHeight = wizard.tubeHoleHeight();
    record.tubeHoleLength = wizard.tubeLength();
    for (Object3D* tube : tubes) {
        if (!tube->mesh) continue;
        const meshkernel::Mesh& m = *tube->mesh;
        const bool left = tube->name.contains(QStringLiteral("_left"));
        point x;
        if (record.upperArch)
            x = left ? -m.frame_axis_y : m.frame_axis_x;
        else
            x = left ? -m.frame_axis_x : m.frame_axis_y;
        record.tubePoses.push_back(meshkernel::frameToFrameXform(
            point(0, 0, 0), point(1, 0, 0), point(0, 0, 1), m.frame_origin, x, m.frame_axis_z));
        record.tubeSides.push_back(left ? -1.0f : 1.0f);
    }
}

void collectTadScrews(const CustomOpenGLScene& scene, const FrameworkPageState& page,
                      WorkerMakeFramework& record) {
    for (int i = 0; i <= 5; ++i) {
        const Axis3D* axis = scene.getAxis3D(QStringLiteral("tad_axis_%1").arg(i));
        const Object3D* screw = scene.getObject3D(QStringLiteral("screw_%1").arg(i));
        if (!axis || !screw || !screw->mesh) continue;
        record.tadScrewPoints.push_back(screw->mesh->frame_origin);
        point direction(0, 0, 0);
        if (page.cbUseSingleTadsDirection && axis->getColor() == QColor(Qt::green)) {
            const Axis3D* common = scene.getAxis3D(QStringLiteral("tads_axis"));
            if (!common) common = scene.getAxis3D(QStringLiteral("model_axis"));
            if (common) direction = common->getDirection();
        }
        record.tadScrewPoints.push_back(direction);
    }
}

// The expander positions the scheme uses, with the body code that applies at each.
struct ExpanderPosition {
    int position;
    int code;
};

// The positions are those the positioner places (the mini schemes' side included); the K2720 bodies build
// as scheme 0's, the K3811 ones as scheme 27's.
std::vector<ExpanderPosition> expanderPositions(const Wizard& wizard) {
    const int scheme = wizard.scheme();
    std::vector<ExpanderPosition> positions;
    for (int position : schemeExpanderPositions(scheme)) {
        int code = scheme;
        if (wizard.isPairedExpanderScheme()) code = wizard.isZevoScheme() ? 0 : 27;
        if (wizard.isK2720K3811Scheme()) code = position == 5 ? 0 : 27;
        positions.push_back({position, code});
    }
    return positions;
}

bool expanderFlag(const Wizard& wizard, Command& operations, int position) {
    const int s = wizard.scheme();
    if (schemetraits::isQuillonSelfExpander(s) &&
        operations.expanderModelCode(position).contains(QStringLiteral("K5105-06D")))
        return false;
    if (schemetraits::hasLengthwiseConnectorKeys(s)) return true;
    return wizard.isDistalizerScheme() || (wizard.isK2720K3811Scheme() && position != 5);
}

// The four lists are read by index together, so a position missing either object is left out of all.
void collectExpanders(const Wizard& wizard, Command& operations, WorkerMakeFramework& record) {
    for (const ExpanderPosition& p : expanderPositions(wizard)) {
        Object3D* connectors = operations.findConnectorsObject(p.position);
        Object3D* handlers = operations.findHandlersObject(p.position);
        if (!connectors || !handlers || !handlers->mesh) continue;
        record.connectorObjects.push_back(connectors);
        record.handlerMeshes.push_back(handlers->mesh);
        record.expanderCodes.push_back(p.code);
        record.expanderFlags.push_back(expanderFlag(wizard, operations, p.position));
    }
}

}  // namespace

std::unique_ptr<WorkerMakeFramework> collectFrameworkJob(const CustomOpenGLScene& scene, const Wizard& wizard,
                                                         Command& operations, float tessellation,
                                                         const FrameworkPageState& page, QString& refusal) {
    refusal.clear();
    if (page.retentionsEnabled && !(page.retentionDiameter > 0.0)) {
        refusal =
            QCoreApplication::translate("WorkerMakeFramework", "The retention diameter must be above 0 mm.");
        return nullptr;
    }
    auto record = std::make_unique<WorkerMakeFramework>();
    WorkerMakeFramework& r = *record;
    r.scheme = wizard.scheme();
    r.upperArch = wizard.isUpperArchScheme();
    r.separateSupports = true;

    Object3D* model = scene.getObject3D(wizard.workingModelName());
    if (!model || !model->mesh || !model->getKDtree()) {
        refusal = missing(wizard.workingModelName());
        return nullptr;
    }
    r.modelMesh = model->mesh;
    r.modelTree = model->getKDtree();

    r.bandSelections = toVector(scene.getObjects3DContaining(QStringLiteral("selection_")));
    const QString refinedName =
        r.upperArch ? QStringLiteral("upper_refined") : QStringLiteral("lower_refined");
    r.refinedModel = scene.getObject3D(refinedName);
    if (r.refinedModel && !r.refinedModel->mesh) r.refinedModel = nullptr;
    if (!r.bandSelections.empty() && !r.refinedModel) {
        refusal = missing(refinedName);
        return nullptr;
    }

    if (!collectArms(scene, wizard, operations, r, refusal)) return nullptr;
    collectAdditionalArms(scene, r);
    if (!collectSupports(scene, wizard, operations, page, r, refusal)) return nullptr;
    r.retainerHoles = toVector(scene.getMarkers3DContaining(QStringLiteral("rhole_")));
    collectExpanders(wizard, operations, r);
    collectTubes(scene, wizard, r);
    collectTadScrews(scene, page, r);

    r.bandExtOffset = wizard.bandExtOffset();
    r.extensionExtOffset = wizard.extensionExtOffset();
    r.bandIntOffset = wizard.bandIntOffset();
    r.extensionIntOffset = wizard.extensionIntOffset();
    r.armRadius = wizard.armRadius();
    r.supportsRadius = wizard.supportsRadius();
    r.tadSupportsRadius = wizard.tadSupportsRadius();
    r.tadArmsWidth = wizard.tadArmsWidth();
    r.tadRingType = wizard.processPrefs.tadRingType;
    r.tadRingRadius = wizard.tadRingRadius();
    r.tadRingHeight = wizard.tadRingHeight();
    r.retentionsEnabled = page.retentionsEnabled;
    r.retentionRadius = float(page.retentionDiameter / 2.0);
    r.retentionDepth = float(page.retentionDepth);
    r.cellSize = page.retentionsEnabled ? kRetentionCellSize : double(tessellation);

    // The workers read these caches; built on their thread they would be written into meshes the GUI
    // thread draws.
    frameworkconstructors::prepareBody(r);
    if (r.refinedModel) r.refinedModel->mesh->need_vertex_faces(false);
    return record;
}

bool startFrameworkJob(Command& command, MainWindow& window, const Wizard& wizard, float tessellation,
                       const QString& busyTitle, const QString& refusedText,
                       const std::function<void(WorkerMakeFramework&)>& trim,
                       std::function<void(std::unique_ptr<WorkerMakeFramework>)> completion) {
    return startFrameworkJob(command, window, wizard, tessellation, FrameworkPageState{}, busyTitle,
                             refusedText, trim, std::move(completion));
}

bool startFrameworkJob(Command& command, MainWindow& window, const Wizard& wizard, float tessellation,
                       const FrameworkPageState& page, const QString& busyTitle, const QString& refusedText,
                       const std::function<void(WorkerMakeFramework&)>& trim,
                       std::function<void(std::unique_ptr<WorkerMakeFramework>)> completion) {
    QString refusal;
    std::unique_ptr<WorkerMakeFramework> job =
        collectFrameworkJob(*window.getScene(), wizard, command, tessellation, page, refusal);
    if (!job) {
        command.showWarning(refusedText, refusal);
        return false;
    }
    if (trim) trim(*job);
    // A part of no size would still give a mesh: a sliver that neither shows nor prints.
    if (const QString sizes = partSizeRefusal(*job); !sizes.isEmpty()) {
        command.showWarning(refusedText, sizes);
        return false;
    }
    window.setBusy(true, busyTitle, true, false);
    // The window owns the job: a command deleted meanwhile gets no completion.
    QPointer<Command> alive(&command);
    MainWindow* owner = &window;
    auto done = [alive, owner,
                 completion = std::move(completion)](std::unique_ptr<WorkerMakeFramework> record) {
        if (alive)
            completion(std::move(record));
        else
            owner->setBusy(false, QString(), true, false);
    };
    if (launchFrameworkJob(std::move(job), &window, &window, std::move(done))) return true;
    window.setBusy(false, QString(), true, false);
    return false;
}
