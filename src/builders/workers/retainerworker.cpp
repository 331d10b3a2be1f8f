// The retainer body: a shell over the painted areas, pierced by round holes at the hole markers, with
// support bars, support loops and additional arms. Areas 0 and 1 and the arms anchored on them at both
// ends form the main part; areas 2 and 3, the supports and the arms held at one end at most form the
// secondary part, which keeps twice the internal offset from the model. With separate supports the parts
// become the framework and the supports mesh, otherwise one mesh.
//
// Inputs that cannot be placed are left out rather than built somewhere wrong: a hole marker without an
// area vertex within its radius (its cylinder would run to the scene origin) is named in the record's
// error text; the support anchors pair with the retainer supports only, which follow the support bars in
// the record, so a bar gets its tube and no loop.
#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/frameworkconstructors/retentions.h"
#include "builders/workers/frameworkjob.h"

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::SDF_Base;
using meshkernel::SDF_union;

namespace {

using frameworkconstructors::BandPatch;
using frameworkconstructors::BodyBuild;

QString text(const char* source) {
    return QCoreApplication::translate("WorkerMakeFramework", source);
}

using frameworkconstructors::made;

bool isSecondaryName(const QString& name) {
    return name.contains(QLatin1String("_2")) || name.contains(QLatin1String("_3"));
}

void appendError(WorkerMakeFramework& record, const QString& line) {
    if (!record.error.isEmpty()) record.error += QLatin1Char('\n');
    record.error += line;
}

struct RetainerParts {
    SDF_union* main = nullptr;
    SDF_union* secondary = nullptr;
    SDF_union* holes = nullptr;
};

void addShells(std::vector<BandPatch>& patches, const WorkerMakeFramework& record, RetainerParts& parts,
               meshkernel::SDFGarbageCollector& nodes) {
    for (BandPatch& patch : patches) {
        if (!patch.mesh) continue;
        // Every area takes the band offsets, the extension areas too.
        auto* shell = made<meshkernel::SDF_OffsetCustom>(nodes, patch.mesh.get(), record.bandExtOffset,
                                                         record.bandIntOffset);
        // The shell keeps its own samples: the patch is not needed any more.
        patch.mesh.reset();
        (isSecondaryName(patch.name) ? parts.secondary : parts.main)->addChild(shell);
    }
}

// The normal of the first area vertex within r of p, in the areas' order; false when none is that near.
bool holeNormal(const WorkerMakeFramework& record, const point& p, float r, point& normal) {
    // A bound of 0 would be read as the tree's default range.
    if (!(r > 0.0f)) return false;
    for (const Object3D* area : record.bandSelections) {
        if (!area || !area->mesh) continue;
        const int v = area->getNearestVertex(p, r * r);
        if (v < 0 || std::size_t(v) >= area->mesh->normals.size()) continue;
        normal = area->mesh->normals[std::size_t(v)];
        return true;
    }
    return false;
}

void addHoles(WorkerMakeFramework& record, RetainerParts& parts, meshkernel::SDFGarbageCollector& nodes) {
    QStringList skipped;
    for (const Marker3D* marker : record.retainerHoles) {
        if (!marker) continue;
        const point p = marker->getPosition();
        const float r = marker->getRadius();
        point n;
        if (!holeNormal(record, p, r, n)) {
            qDebug() << "Retainer hole" << marker->name << "skipped: no area within its radius" << r;
            skipped << marker->name;
            continue;
        }
        // From 0.7 under the surface to 1.5 beyond the shell's outer face.
        parts.holes->addChild(made<meshkernel::SDF_Cylinder_Rounded>(
            nodes, p - n * 0.7f, p + n * (record.bandExtOffset + 1.5f), r, r));
    }
    if (!skipped.isEmpty())
        appendError(record, text("No area lies under the holes %1: they were left out.")
                                .arg(skipped.join(QLatin1String(", "))));
}

// The index of the first retainer support in the support curves; the anchors are numbered from it.
std::size_t firstRetainerSupport(const std::vector<Curve3D*>& supports) {
    for (std::size_t i = 0; i < supports.size(); ++i)
        if (supports[i] && supports[i]->getName().contains(QLatin1String("retsupp_"))) return i;
    return supports.size();
}

void addSupports(const WorkerMakeFramework& record, RetainerParts& parts,
                 meshkernel::SDFGarbageCollector& nodes) {
    const point up = record.upperArch ? point(0, -1, 0) : point(0, 1, 0);
    const float rho = record.supportsRadius + 0.5f;
    const std::size_t first = firstRetainerSupport(record.supportCurves);
    for (std::size_t i = 0; i < record.supportCurves.size(); ++i) {
        const Curve3D* curve = record.supportCurves[i];
        if (!curve) continue;
        const std::vector<point> path = curve->getPoints(true);
        if (!path.empty())
            parts.secondary->addChild(made<meshkernel::SDF_Tube>(nodes, path, record.supportsRadius));
        if (i < first) continue;  // a support bar: no anchor of its own
        const std::size_t anchor = i - first;
        if (anchor >= record.retainerSupportAnchors.size()) {
            qDebug() << "Retainer support" << curve->getName() << "has no anchor: built without its loop";
            continue;
        }
        const std::vector<point> loop =
            frameworkconstructors::makeSupportLoop(record.retainerSupportAnchors[anchor], *curve, up, rho);
        if (!loop.empty())
            parts.secondary->addChild(made<meshkernel::SDF_Tube>(nodes, loop, record.supportsRadius));
    }
}

// Whether an arm end lies on an area of the main part, within the squared bound `radius`.
bool anchoredOnMain(const WorkerMakeFramework& record, const point& end, float radius) {
    for (const Object3D* area : record.bandSelections)
        if (area && area->mesh && !isSecondaryName(area->name) && area->getNearestVertex(end, radius) >= 0)
            return true;
    return false;
}

void addArms(const WorkerMakeFramework& record, RetainerParts& parts,
             meshkernel::SDFGarbageCollector& nodes) {
    for (std::size_t i = 0; i < record.extraArms.size() && i < record.extraArmRadii.size(); ++i) {
        const Curve3D* curve = record.extraArms[i];
        const float r = record.extraArmRadii[i];
        if (!curve) continue;
        if (!(r > 0.0f)) {
            // A tube of no radius has no volume, and a bound of 0 would anchor anywhere.
            qDebug() << "Retainer arm" << curve->getName() << "skipped: radius" << r;
            continue;
        }
        std::vector<point> q = curve->getPoints(true);
        meshkernel::thin_polyline(q, 0.0f);
        if (q.empty()) continue;
        const bool bothEnds = anchoredOnMain(record, q.front(), r) && anchoredOnMain(record, q.back(), r);
        if (SDF_Base* tube = frameworkconstructors::buildArmTube(curve, r, record, nodes))
            (bothEnds ? parts.main : parts.secondary)->addChild(tube);
    }
}

// Polygonised and filtered; null with the reason in the record's error text.
std::unique_ptr<Mesh> polygonisedPart(WorkerMakeFramework& record, const SDF_Base* root, double cell) {
    QString error;
    std::unique_ptr<Mesh> mesh(frameworkconstructors::polygoniseBody(root, cell, &error, &record.stop));
    if (!mesh) {
        appendError(record, error);
        return mesh;
    }
    meshkernel::keepLargestComponents(mesh.get(), 200);
    return mesh;
}

void buildRetainer(WorkerMakeFramework& record) {
    if (!record.modelMesh || !record.modelTree) {
        record.error = text("The retainer needs the working model, which the document lacks.");
        return;
    }

    BodyBuild build;
    // Without its areas the retainer would be only its supports and arms.
    if (!cutBandPatches(record, build.patches)) return;

    meshkernel::SDFGarbageCollector& nodes = *build.nodes;
    RetainerParts parts;
    parts.main = made<meshkernel::SDF_union_rounded>(nodes, 0.5f);
    parts.secondary = made<SDF_union>(nodes);
    parts.holes = made<SDF_union>(nodes);
    addShells(build.patches, record, parts, nodes);
    addHoles(record, parts, nodes);
    addSupports(record, parts, nodes);
    addArms(record, parts, nodes);
    if (endIfStopped(record)) return;

    auto* x1 = made<meshkernel::SDF_difference_rounded>(nodes, parts.main, parts.holes, 0.2f);
    auto* x2 = made<meshkernel::SDF_difference_rounded>(nodes, parts.secondary, parts.holes, 0.2f);
    const double cell = frameworkconstructors::gridCellRule(
        !record.frameworkArmDefinitions.empty(), !record.tadArmDefinitions.empty(), record.cellSize);
    if (record.separateSupports) {
        if (parts.main->hasChildren()) {
            SDF_Base* m = frameworkconstructors::buildModelClearance(record, x1, record.bandIntOffset, nodes);
            record.frameworkMesh =
                polygonisedPart(record, made<meshkernel::SDF_difference>(nodes, x1, m), cell);
        }
        if (endIfStopped(record)) return;
        if (parts.secondary->hasChildren()) {
            SDF_Base* m2 =
                frameworkconstructors::buildModelClearance(record, x2, 2 * record.bandIntOffset, nodes);
            record.supportsMesh =
                polygonisedPart(record, made<meshkernel::SDF_difference>(nodes, x2, m2), cell);
        }
    } else {
        // Only parts that hold something: an empty one has a box at the origin that would widen the grid.
        std::vector<SDF_Base*> present;
        if (parts.main->hasChildren()) present.push_back(x1);
        if (parts.secondary->hasChildren()) present.push_back(x2);
        if (!present.empty()) {
            auto* both = made<SDF_union>(nodes, present);
            // The clearance covers both parts: bounded by the secondary part alone it would leave the main
            // part's arms in the model wherever they pass outside that part's box.
            SDF_Base* m =
                frameworkconstructors::buildModelClearance(record, both, record.bandIntOffset, nodes);
            record.frameworkMesh =
                polygonisedPart(record, made<meshkernel::SDF_difference>(nodes, both, m), cell);
        }
    }
    build.release();
    if (endIfStopped(record)) return;
    if (!record.frameworkMesh && record.error.isEmpty())
        record.error = text("The retainer has no area 0 or 1 and no arm held on them at both ends.");
}

}  // namespace

WorkerMakeFramework* workerRetainerFull(WorkerMakeFramework* record) {
    if (!record) return record;
    const TimeMeasure clock;
    record->frameworkMesh.reset();
    record->supportsMesh.reset();
    record->error.clear();
    if (!endIfStopped(*record)) buildRetainer(*record);
    clock.printElapsed("-> workerRetainerFull build time", true);
    return record;
}
