// The completion of a load: the scene rebuilt from the record on the GUI thread, then, as the last
// pending load, the hand-over to the workflow.
#include <easylogging++.h>

#include <QFutureWatcher>
#include <QSet>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Measure3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/Plane3D.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/cmdimportmodel.h"
#include "MeshKernel/Mesh.h"
#include "app/mainwindow.h"
#include "builders/schemetraits.h"
#include "documents/schemeids.h"

namespace {

// Expander models renamed since older projects were saved; each row sees the result of the one before.
const char* const kLegacyExpanderNames[][2] = {
    {"expander_K2710_11D_TB", "expander_K2710D11"}, {"expander_MiniQuillon", "expander_K4903D"},
    {"exp-r_MiniQuillon", "exp-r_K4902_06D"},       {"exp-l_MiniQuillon", "exp-l_K4902_06D"},
    {"expander_K4903D_06D", "expander_K4903_06D"},  {"exp-r_K4904_04D", "exp-r_K4902_06D"},
    {"exp-l_K4904_04D", "exp-l_K4902_06D"},
};

// Whole names are compared: "expander_K4903D_06D" becomes "expander_K4903_06D", while
// "expander_K4903D" stays. A new row whose old name is the result of another row must stand below
// that row, as the table is walked once.
QString currentExpanderName(QString name) {
    for (const auto& row : kLegacyExpanderNames)
        if (name == QLatin1String(row[0])) name = QLatin1String(row[1]);
    return name;
}

// The stored Z axis becomes the normal. Grid, visibility and see-through are not carried here;
// addLineElements sets them on the finished plane.
PlaneData planeDataOf(const PlaneRecord& r) {
    PlaneData d;
    d.centre = r.centre;
    d.normal = r.axisZ;
    d.axisX = r.axisX;
    d.axisY = r.axisY;
    d.size = r.scale;
    d.name = r.name;
    d.alpha = r.alpha;
    d.colour = r.color;
    return d;
}

// The radius a retainer-hole marker's name carries ("rhole_<n>_<radius>"); the default when it names none.
float holeRadius(const QString& name, float fallback) {
    // Empty parts are kept so that the radius stays the third part: "rhole_3_0.75" gives 0.75.
    // "rhole_3" has two parts and gives the fallback, as does "rhole_3_x", whose text converts to
    // 0.
    const QStringList parts = name.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (parts.size() < 3) return fallback;
    const float radius = parts[2].toFloat();
    // A file's radius that is no usable size must not reach the view's bounds.
    return std::isfinite(radius) && radius > 0.0f ? radius : fallback;
}

// A name under which a measurement's markers are its own: the name itself when no marker of the scene
// nor of the records still to come carries a part's name, else the first such "name_i".
QString ownMeasurementName(const CustomOpenGLScene& scene, const QString& name,
                           const QSet<QString>& markers) {
    // Both places must be asked: the scene knows the markers already added, the set those of the
    // file that addLineElements adds after the measurements.
    auto free = [&](const QString& candidate) {
        for (const char* part : {"from", "to", "label"}) {
            const QString partName = QStringLiteral("%1-%2").arg(candidate, QLatin1String(part));
            if (scene.getMarker3D(partName) || markers.contains(partName)) return false;
        }
        return true;
    };
    if (free(name)) return name;
    // Ends because the names in use are finite. With a file marker "gap-to", the measurement "gap"
    // is tried as "gap_0", then "gap_1", until none of the three part names is taken.
    for (int i = 0;; ++i) {
        const QString candidate = QStringLiteral("%1_%2").arg(name).arg(i);
        if (free(candidate)) return candidate;
    }
}

}  // namespace

// Runs when a reader's watcher finishes. It takes the record over, rebuilds the scene from it if
// it was read, and as the last pending load either hands over to the workflow or just ends the
// busy state. What the record still holds on return is freed with it, so rebuildScene must take
// out whatever the scene is to keep.
void CmdImportModel::processCompleted() {
    auto* watcher = dynamic_cast<QFutureWatcher<WorkerDataIM*>*>(sender());
    // A call that comes from no watcher in the list is ignored, so pendingLoads goes down once for
    // each reader started.
    if (!watcher || !watchers.contains(watcher)) return;
    disconnect(watcher, nullptr, this, nullptr);
    watchers.removeOne(watcher);
    --pendingLoads;
    std::unique_ptr<WorkerDataIM> data(watcher->future().resultCount() > 0 ? watcher->result() : nullptr);
    // The watcher is still delivering this signal.
    watcher->deleteLater();

    // A reader that ended without a record counts as failed, like one whose record carries an
    // error.
    const bool read = data && data->error.isEmpty();
    mark("read_ms");
    if (read) {
        rebuildScene(*data);
        rememberOpened(data->fileName);
        mark("rebuild_ms");
    }
    // The busy state has to end on both ways: finishLastLoad lifts it after a good read, the else
    // branch after a failed one.
    if (pendingLoads == 0) {
        if (read) {
            finishLastLoad();
            mark("workflow_ms");
        } else {
            mainWindow->setBusy(false, QString(), true, false);
        }
    }
    // Reported after the busy state was dealt with, so that with no other load pending the message
    // does not appear over a window still shown as loading.
    if (!read) {
        WorkerDataIM unreadable;
        reportFailedLoad(data ? *data : unreadable);
        return;
    }
    // Told once, once the project is open: the log alone would leave the user wondering.
    if (!data->notices.isEmpty()) scene->showMessage(data->notices.join(QLatin1Char('\n')), true);
}

void CmdImportModel::rebuildScene(WorkerDataIM& data) {
    // Only now that the new project has been read does the open document go.
    if (projectMode) mainWindow->resetDocument();
    // Set before any element is added: the steps below choose by loadedScheme, and the bar cut
    // also reads the supports radius from loadedPrefs.
    loadedScheme = data.scheme;
    loadedPrefs = data.prefs;
    loadedFrolix = data.frolix;

    // Meshes come first because the repairs and the display steps below look them up by name.
    addMeshElements(data);
    // A project may hold the refined framework alone. A copy of its mesh then stands in as
    // "frameWork", so the two elements do not share one mesh.
    if (!scene->getObject3D(QStringLiteral("frameWork"))) {
        if (Object3D* refined = scene->getObject3D(QStringLiteral("frameWork_refined")))
            scene->addObject3D(new meshkernel::Mesh(refined->mesh, false, false), QStringLiteral("frameWork"),
                               false, true);
    }
    // Needs the arm definition, handler and screw meshes, so it follows addMeshElements.
    if (schemetraits::isK2720Tads(loadedScheme)) restoreArmDefinitions();
    addLineElements(data);

    for (const char* arch : {"upperArch", "lowerArch"})
        if (Object3D* o = scene->getObject3D(QLatin1String(arch))) o->setColor(QColor(255, 205, 168, 255));
    showProjectInformation(data);

    // The refined framework is preferred. Without a "supports" element the bars are cut out of it,
    // which needs the "bar_" curves in the scene and so has to follow addLineElements.
    Object3D* framework = scene->getObject3D(QStringLiteral("frameWork_refined"));
    if (!framework) framework = scene->getObject3D(QStringLiteral("frameWork"));
    if (framework && !scene->getObject3D(QStringLiteral("supports"))) cutBarsFromFramework(framework);

    for (const char* derived : {"upper_refined", "lower_refined"})
        if (Object3D* o = scene->getObject3D(QLatin1String(derived))) o->persistent = false;
    // Found by name among the elements just added; the flag is cleared whatever it was set to when
    // they were added.
    for (Object3D* band : scene->getObjects3DContaining(QStringLiteral("band_")))
        band->persistent = false;
    if (schemetraits::isTad(loadedScheme) && !schemetraits::isManuallyAligned(loadedScheme))
        placeTadFasteners();

    // A single imported mesh has already set the title and view in addMeshElements; a record
    // without any of these four kinds leaves both alone.
    if (!data.objects.empty() || !data.planes.empty() || !data.axes.empty() || !data.curves.empty()) {
        mainWindow->updateWindowTitle(data.fileName, false);
        scene->fitAllView(false);
    }
    loadedNotes = data.notes;
    // The workflow owns the notes from here on.
    data.notes.clear();
    for (note* n : loadedNotes)
        n->addToScene(scene, false);
}

// Takes meshes from three places in the record. The single mesh and the mesh list are imports:
// they get unique names and an undo entry. Project objects keep their stored names, apart from
// renamed expanders, and get no undo entry here.
void CmdImportModel::addMeshElements(WorkerDataIM& data) {
    if (data.mesh) {
        Object3D* o = scene->addObject3D(data.mesh, scene->uniqueObject3DName(data.name), true, false);
        // The scene has the mesh now; the record must forget it, or it would be freed a second
        // time with the record.
        data.mesh = nullptr;
        o->setUseVertexColors(true, false);
        if (referenceModelMode) o->everPositioned = o->positioned = true;
        undoStack->addObjectAdded(o, QStringLiteral("Import Model"), 0);
        scene->fitAllView(false);
        mainWindow->updateWindowTitle(QString(), false);
    }
    if (!data.meshes.empty()) {
        QList<Object3D*> added;
        for (size_t i = 0; i < data.meshes.size(); ++i) {
            // The bounds check covers a name list shorter than the mesh list.
            const QString name = i < data.meshNames.size() ? data.meshNames[i] : QString();
            Object3D* o = scene->addObject3D(data.meshes[i], scene->uniqueObject3DName(name), true, false);
            data.meshes[i] = nullptr;
            o->setUseVertexColors(true, false);
            added.append(o);
        }
        // One entry for the whole list, so that a single undo step covers all the models loaded
        // together.
        undoStack->addObjectsAdded(added, QStringLiteral("Load Models"), 0);
        mainWindow->updateWindowTitle(data.fileName, false);
        scene->fitAllView(false);
    }
    for (ObjectRecord& r : data.objects) {
        if (!r.mesh) continue;
        // Renamed before the lookup below, so that an old and a current name for the same expander
        // meet in one element.
        r.name = currentExpanderName(r.name);
        // Has to be asked before the add: afterwards the name is in the scene in either case, and
        // the ownership of the mesh could no longer be decided.
        const bool existed = scene->getObject3D(r.name) != nullptr;
        Object3D* o =
            scene->addObject3DWithColor(r.mesh.get(), r.name, QString(), false, float(r.color.redF()),
                                        float(r.color.greenF()), float(r.color.blueF()), true);
        if (!o) continue;
        // A name already in the scene refreshes that element; the record keeps (and frees) its mesh.
        if (existed)
            o->setColor(r.color);
        else
            (void)r.mesh.release();
        o->setAlpha(r.alpha);
        o->setUseVertexColors(true, false);
        o->everPositioned = r.everPositioned;
        o->positioned = r.positioned;
        o->setVisible(r.visible);
    }
}

// The order matters for the measurements: they are named against the file's marker names, which
// are gathered first, while the markers themselves are added after them. The scheme must already
// be set, as it decides about the bar definitions.
void CmdImportModel::addLineElements(WorkerDataIM& data) {
    for (const AxisRecord& r : data.axes) {
        Axis3D* axis = scene->addAxis3D(r.origin, r.direction, r.length, r.color, r.lineWidth, r.name);
        axis->setSeeThrough(r.seeThrough);
        axis->stored = r.axisFlag;
        axis->setVisible(r.visible);
    }
    QSet<QString> markerNames;
    for (const MarkerRecord& r : data.markers)
        markerNames.insert(r.name);
    // Cutting the five characters of "-axis" turns "gap-axis" into "gap"; the max keeps the count
    // from going negative for a shorter name.
    for (const AxisRecord& r : data.measureAxes) {
        // The stored axis is the measurement's line, "<label>-axis".
        const QString stored = r.name.left(std::max(0, int(r.name.size()) - 5));
        const QString label = ownMeasurementName(*scene, stored, markerNames);
        if (label != stored)
            LOG(WARNING) << "Measurement \"" << stored.toStdString() << "\" read as \"" << label.toStdString()
                         << "\": its name is taken";
        // The record stores a line, the measurement wants two points: origin (1,0,0), direction
        // (0,1,0) and length 8 end at (1,8,0).
        Measure3D* measure = scene->addMeasure3D(r.origin, r.origin + r.direction * r.length, label,
                                                 QString(), QStringLiteral("mm"));
        measure->setAxisFlag(r.axisFlag);
        measure->setVisible(r.visible);
        measure->setColor(r.color);
    }
    for (const MarkerRecord& r : data.markers) {
        Marker3D* marker = scene->addMarker3D(r.position, 0.5f, r.color, r.name, QString(), QString(), 1.0f);
        marker->stored = r.markerFlag;
        marker->setVisible(r.visible);
        marker->setSeeThrough(r.seeThrough);
        marker->setColor(r.color);
        marker->setPersistent(true);
        marker->setPickable(false);
        // Hole markers carry a radius of their own, so the fixed screen size is switched off
        // before it is set. A name without a usable radius keeps the 0.5 the marker was created
        // with.
        if (r.name.contains(QLatin1String("rhole_"))) {
            marker->setFixedScreenSize(false);
            marker->setRadius(holeRadius(r.name, 0.5f));
            marker->setAlpha(0.8f);
        }
    }
    for (const PlaneRecord& r : data.planes) {
        Plane3D* plane = scene->addPlane3D(planeDataOf(r));
        plane->setSeeThrough(r.seeThrough);
        plane->setGrid(r.grid, r.gridStep);
        plane->stored = r.planeFlag;
        plane->setVisible(r.visible);
    }
    // False just for a K2720 TAD scheme with four arms; the same scheme with fewer arms still gets
    // its definitions.
    const bool barDefinitions =
        !(schemetraits::isK2720Tads(loadedScheme) && schemetraits::isFourTadArms(loadedScheme));
    for (const CurveRecord& r : data.curves) {
        // "bar_0" gives a curve and, if allowed, a definition; "bar_0_old" is dropped altogether.
        // An "_old" curve that is no bar is kept.
        const bool bar = r.name.contains(QLatin1String("bar_"));
        if (bar && r.name.contains(QLatin1String("_old"))) continue;
        Curve3D* curve = scene->addCurve3D(r.points, r.color, r.name, r.lineWidth);
        curve->setSeeThrough(r.seeThrough);
        curve->stored = r.curveFlag;
        curve->setVisible(r.visible);
        if (bar && barDefinitions) addBarDefinition(r);
    }
}

void CmdImportModel::showProjectInformation(const WorkerDataIM& data) {
    QString expander = tr("Not defined");
    // With several expanders each one is shown, but the last one gives the name: mid(9) cuts
    // "expander_", so "expander_K4903D" is displayed as "K4903D".
    for (Object3D* o : expanderObjects()) {
        o->setPlasterLook(1.0f);
        o->setVisible(true);
        expander = o->name.mid(9);
    }
    // May stay null; the project status at the end is then told that there is no framework.
    Object3D* framework = scene->getObject3D(QStringLiteral("frameWork_refined"));
    if (!framework) framework = scene->getObject3D(QStringLiteral("frameWork"));
    if (framework) framework->setPlasterLook(1.0f);
    if (Object3D* supports = scene->getObject3D(QStringLiteral("supports"))) {
        supports->setPlasterLook(1.0f);
        supports->setColor(QColor(100, 100, 100, 255));
        supports->setVisible(false);
    }
    scene->removeObject3DNamed(QStringLiteral("model_tag"), false);

    mainWindow->showDesigner(data.designerName);
    mainWindow->setDesignerEmail(data.designerEmail);
    mainWindow->setProjectDesigner(data.designerName);
    mainWindow->showExpanderModel(expander);
    mainWindow->showProjectStatus(framework != nullptr);
}

void CmdImportModel::finishLastLoad() {
    const bool bonding = loadedScheme == schemeid::kIndirectBonding;
    if (bonding) {
        // The scene is asked afresh for each part, so "transfer_bite_1", which also contains
        // "bite_", is already gone when the last pass looks.
        for (const char* part : {"transfer_bite_", "bite_def", "bite_"})
            for (Object3D* o : scene->getObjects3DContaining(QLatin1String(part)))
                scene->removeObject3D(o, false);
        for (Curve3D* c : scene->getCurves3DContaining(QStringLiteral("bite_")))
            scene->removeCurve3D(c, false);
    }
    if (treeViewFrame) {
        // The two sets of groups exclude each other: indirect bonding shows brackets and jigs, the
        // other schemes show framework and supports.
        for (int group : {UpperBracketsGroup, UpperJigsGroup, LowerBracketsGroup, LowerJigsGroup})
            treeViewFrame->setGroupVisible(group, bonding);
        for (int group : {FrameWorkGroup, SupportsGroup})
            treeViewFrame->setGroupVisible(group, !bonding);
        // The workflow may resume on a design step, which leaves the panel alone: its sliders show the
        // opacities the project stored from the start.
        treeViewFrame->showSceneOpacities();
    }
    mainWindow->setBusy(false, QString(), true, false);
    // The member is emptied before the first signal, so that a slot leading back here cannot hand
    // over the same notes twice.
    const QList<note*> notes = loadedNotes;
    loadedNotes.clear();
    emit prefsLoaded(loadedPrefs);
    emit frolixLoaded(loadedFrolix);
    emit notesLoaded(notes);
    // Comes last, so that directly connected receivers have the parameters, order record and notes
    // before the scheme sets the workflow going.
    emit wizardLoaded(loadedScheme);
}
