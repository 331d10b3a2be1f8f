/*
 * Builds the meshes of an export from the elements of a scene: the framework body first, then, if
 * asked for, the working arch and the opposing arch. Each step works on copies of the scene's
 * elements and passes an owned mesh on to the next, through unions, cuts, closing with a base and
 * engraving. A step that fails adds a note to the record and gives up its own mesh, while the
 * other meshes are still attempted. The scheme and the record's flags choose the branch at each
 * stage, and the order of the tests decides which one wins when several apply.
 */
#include "builders/workers/frameworkexport.h"

#include <QCoreApplication>
#include <algorithm>
#include <initializer_list>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/kdtree.h"
#include "builders/schemetraits.h"
#include "builders/workers/exportmeshes.h"
#include "builders/workers/mirvocompaction.h"
#include "builders/workers/resultwriter.h"
#include "catalogue/ringsglyphs.h"
#include "catalogue/tadmodels.h"
#include "documents/workerexporter.h"

using exportmeshes::MeshPtr;
using meshkernel::BooleanOp;
using meshkernel::Mesh;
using meshkernel::point;

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("WorkerExporter", text);
}

void noteFailure(WorkerExporter& record, const char* text) {
    record.notes.append(tr(text));
}

// Tools that may replace the mesh they are given take ownership of it and hand back the one to keep.
MeshPtr closedWithBase(MeshPtr mesh, const point& direction, bool useLevelPoint, const point& levelPoint) {
    Mesh* closed = Tools3D::closeModelWithBase(mesh.release(), direction, useLevelPoint, levelPoint);
    MeshPtr result(closed);
    // An empty mesh is turned into null, so callers need a single test for failure.
    if (result && result->faces.empty()) result.reset();
    return result;
}

MeshPtr welded(MeshPtr mesh, bool messages) {
    return MeshPtr(meshkernel::weldMesh(mesh.release(), true, messages, 1e-6f));
}

// The meshes of "screw_0" to "screw_5" that exist, copied into one mesh.
MeshPtr screwHeads(const CustomOpenGLScene* scene) {
    std::vector<const Mesh*> screws;
    // Gaps in the numbering are passed over: with only "screw_0" and "screw_3" in the scene, two
    // meshes are collected. The result may have no faces, which the callers test before a union.
    for (int i = 0; i <= 5; ++i)
        if (const Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(i)))
            screws.push_back(screw->mesh);
    return exportmeshes::collectInto(screws);
}

// The frame of a screw (or a tube) read from its element's mesh.
struct Frame {
    point origin, x, y, z;
};
Frame frameOf(const Object3D* object) {
    const Mesh* m = object->mesh;
    return {m->getFrameOrigin(), m->getFrameAxisX(), m->getFrameAxisY(), m->getFrameAxisZ()};
}

// The tube seat blocks, each at its tube's frame, in one mesh; null when the scene has no tube.
MeshPtr tubeSeatBlocks(const WorkerExporter& record) {
    const QList<Object3D*> tubes = record.scene->getObjects3DContaining(QStringLiteral("tube_"));
    if (tubes.isEmpty()) return nullptr;
    auto blocks = std::make_unique<Mesh>();
    for (const Object3D* tube : tubes) {
        // A tube whose name lacks "_left" is treated as a right one and gets the mirrored block.
        const bool left = tube->name.contains(QStringLiteral("_left"));
        MeshPtr block(left ? tubeCutMesh() : tubeCutMeshMirrored());
        const Frame f = frameOf(tube);
        // The block's X axis is paired with u and its Z axis with the tube's z. u is -y for upper
        // left, -x for lower left, x for upper right and y for lower right.
        const point u = left ? (record.upperScheme ? -f.y : -f.x) : (record.upperScheme ? f.x : f.y);
        exportmeshes::moveMesh(
            block.get(), exportmeshes::standardFrameOnto(f.origin, point(1, 0, 0), point(0, 0, 1), u, f.z));
        meshkernel::appendMesh(blocks.get(), block.release(), true);
    }
    return blocks;
}

// The bar tag base at the middle of "bar_0", turned across the bar.
MeshPtr barTag(const Curve3D* bar) {
    // The chord between the neighbours of the middle point stands for the bar's direction there:
    // with 21 points h is 10, and the chord runs between points 11 and 9.
    const int h = bar->getPointCount() / 2;
    const point a = bar->getPoint(h + 1), b = bar->getPoint(h - 1);
    point d = b - a;
    meshkernel::normalize(d);  // a zero vector becomes (1, 0, 0)
    // A bar drawn from either end gives the same direction, so the tag does not turn round with
    // the drawing order, as long as the chord has an x component.
    if (d[0] < 0) d = -d;
    const point w = meshkernel::cross(d, point(0, 0, 1));
    // This is the part of +Z perpendicular to the bar. For d = (0.8, 0, 0.6), w is (0, -0.8, 0)
    // and n is (-0.48, 0, 0.64), which normalises to (-0.6, 0, 0.8); a level bar gives +Z itself.
    point n = meshkernel::cross(w, d);
    meshkernel::normalize(n);
    MeshPtr tag(barTagBaseMesh());
    exportmeshes::moveMesh(
        tag.get(), exportmeshes::standardFrameOnto(bar->getPoint(h), point(1, 0, 0), point(0, 0, 1), -d, n));
    return tag;
}

MeshPtr frameworkBody(WorkerExporter& record) {
    const CustomOpenGLScene* scene = record.scene;
    const bool mirvo = schemetraits::isMirvo(record.scheme);
    MeshPtr m = exportmeshes::copyOfElement(record.framework);
    if (!m) {
        noteFailure(record, "There is no framework to export.");
        return nullptr;
    }
    // For a compacted Mirvo framework the supports are left out of this union;
    // compactMirvoFramework is given their radius further down.
    if (record.supports && !(mirvo && record.compacted)) {
        MeshPtr supports = exportmeshes::copyOfElement(record.supports);
        m = meshkernel::booleanToMesh(BooleanOp::Union, m.get(), supports.get());
        // Here and below a boolean that leaves no faces counts as failed: an empty mesh is no framework.
        if (!m || m->faces.empty()) {
            noteFailure(record, "The supports could not be united with the framework.");
            return nullptr;
        }
    }
    // Holes are filled before the tube seats are cut and the tags united, so those booleans start
    // from a tidied body.
    tidyExportMesh(m.get());

    if (record.cutTubes) {
        // Null blocks mean a scene without tubes, which is no failure: the cut is skipped and no
        // note is made.
        if (MeshPtr blocks = tubeSeatBlocks(record)) {
            m = meshkernel::booleanToMesh(BooleanOp::Difference, m.get(), blocks.get());
            if (!m || m->faces.empty()) {
                noteFailure(record, "The tube seats could not be cut into the framework.");
                return nullptr;
            }
            // A cut can split off loose pieces, and only the largest one stays. Mirvo schemes
            // without TADs are excepted, so there a body in several parts keeps all of them at
            // this point.
            if (!schemetraits::isMirvoWithoutTads(record.scheme)) meshkernel::keepLargestComponent(m.get());
        }
    }

    MeshPtr tag;
    const Curve3D* bar0 = scene->getCurve3D(QStringLiteral("bar_0"));
    // The tag mesh is never null: without a bar tag it starts empty, so the model tag and the
    // label can be appended to it, and the test on its vertices tells whether anything was
    // collected.
    tag = schemetraits::hasBarTag(record.scheme) && bar0 ? barTag(bar0) : std::make_unique<Mesh>();
    if (record.addModelTag && !mirvo)
        if (const Object3D* modelTag = scene->getObject3D(QStringLiteral("model_tag")))
            meshkernel::appendMesh(tag.get(), exportmeshes::copyOfElement(modelTag).release(), true);
    const Object3D* label = scene->getFirstObject3DContaining(QStringLiteral("label_"));
    // A Mirvo label is kept out of the tag mesh because it is handled below, by the compaction or
    // by a union of its own. For other schemes the label joins the tags and one union takes them
    // all.
    if (label && !mirvo)
        meshkernel::appendMesh(tag.get(), exportmeshes::copyOfElement(label).release(), true);

    MeshPtr body;
    // The order of these branches matters: collected tags come first, then the compaction, then a
    // single label, and a plain copy when nothing is to be added.
    if (!tag->vertices.empty()) {
        body = meshkernel::booleanToMesh(BooleanOp::Union, m.get(), tag.get());
        if (!body || body->faces.empty()) {
            noteFailure(record, "The tags could not be united with the framework.");
            body.reset();
        }
    } else if (mirvo && record.compacted) {
        // The compaction is handed the notes themselves, so no note is added here when it returns
        // null.
        body = compactMirvoFramework(*m, label, scene, record.scheme, record.supportsRadius, record.notes);
    } else if (label) {
        MeshPtr labelMesh = exportmeshes::copyOfElement(label);
        body = meshkernel::booleanToMesh(BooleanOp::Union, m.get(), labelMesh.get());
        if (body && !body->faces.empty()) {
            meshkernel::dropSmallComponents(body.get(), 200);
        } else {
            noteFailure(record, "The label could not be united with the framework.");
            body.reset();
        }
    } else {
        body = std::make_unique<Mesh>(m.get(), false, false);
        meshkernel::dropSmallComponents(body.get(), 200);
    }
    // The unions can leave new debris or openings, so the body is tidied a second time. As that
    // may remove faces, emptiness is tested only afterwards.
    if (body) tidyExportMesh(body.get());
    if (body && body->faces.empty()) {
        noteFailure(record, "Nothing of the framework was left to export.");
        body.reset();
    }
    return body;
}

// The hole of a TAD analog, widened across its axis by the compensation.
MeshPtr analogHole(float compensation) {
    MeshPtr hole(tadAnalogHoleMesh());
    if (compensation != 0.0f) {
        // The factor is relative to a base of 3: a compensation of 0.3 gives 1.1, and -0.3 gives
        // 0.9. Y is not scaled, so the hole keeps its length along its axis.
        const double s = (compensation + 3.0) / 3.0;
        exportmeshes::moveMesh(hole.get(), meshkernel::xform::scale(s, 1.0, s));
    }
    return hole;
}

// Exactly one branch applies, tested in this order: a scheme with a plain arch, a scheme whose
// arch carries screws, export with TAD heads, export with analog holes. The scheme therefore
// overrides the two export flags, and the TAD heads win if both flags are set. The direction d is
// the one in which the base is added.
MeshPtr workingArch(WorkerExporter& record, const Object3D* arch, const point& d) {
    const CustomOpenGLScene* scene = record.scene;
    MeshPtr copy = exportmeshes::copyOfElement(arch);
    if (schemetraits::exportsPlainArch(record.scheme)) {
        if (!record.closeArches) return copy;
        MeshPtr closed = closedWithBase(std::move(copy), d, false, point());
        if (!closed) noteFailure(record, "The working arch model could not be closed with a base.");
        return closed;
    }
    if (schemetraits::exportsArchWithScrews(record.scheme)) {
        MeshPtr based = closedWithBase(std::move(copy), d, false, point());
        if (!based) {
            noteFailure(record, "The working arch model could not be closed with a base.");
            return nullptr;
        }
        MeshPtr screws = screwHeads(scene);
        if (screws->faces.empty()) return based;  // nothing to unite
        // Trees over each operand's own vertices let the union resolve an open operand; here and below a
        // boolean that leaves no faces counts as failed, since an empty mesh is no model.
        const meshkernel::KDtree basedTree(based->vertices), screwTree(screws->vertices);
        MeshPtr united =
            meshkernel::booleanToMesh(BooleanOp::Union, based.get(), screws.get(), &basedTree, &screwTree);
        if (!united || united->faces.empty()) {
            noteFailure(record, "The TAD screws could not be united with the working arch model.");
            return nullptr;
        }
        return united;
    }
    if (record.exportModelsWithTads) {
        float lowest = 0, highest = 0;
        point nearVertex, farVertex;
        Tools3D::getExtremesAlongDirection(copy.get(), d, lowest, highest, nearVertex, farVertex);
        MeshPtr screws = screwHeads(scene);
        MeshPtr united;
        if (!copy || screws->faces.empty()) {
            united = std::move(copy);
        } else {
            const meshkernel::KDtree archTree(copy->vertices), screwTree(screws->vertices);
            united =
                meshkernel::booleanToMesh(BooleanOp::Union, copy.get(), screws.get(), &archTree, &screwTree);
            // An empty union becomes null here, so the one test below covers each way this step
            // can fail.
            if (united && united->faces.empty()) united.reset();
        }
        if (!united) {
            noteFailure(record, "The TAD heads could not be united with the working arch model.");
            return nullptr;
        }
        // The base level comes from the arch as it was before the heads were united with it, so a
        // head reaching further along d does not move the base. The mesh is welded before the base
        // is added and again after.
        MeshPtr based = closedWithBase(welded(std::move(united), true), d, true, farVertex);
        if (!based) {
            noteFailure(record, "The working arch model could not be closed with a base.");
            return nullptr;
        }
        return welded(std::move(based), true);
    }
    if (record.exportModels) {
        // Hole and channel are made once and serve as templates; the loop below places a copy of
        // each for every screw.
        const MeshPtr hole = analogHole(record.holesCompensation);
        const MeshPtr channel(tadAnalogChannelMesh());
        point level(0, 0, 0);
        screwHoleExtreme(0, d, hole.get(), scene, level);
        for (int i = 1; i <= 3; ++i) {
            point p;
            if (screwHoleExtreme(i, d, hole.get(), scene, p) && p[1] > level[1]) level = p;
        }
        // Cut the holes and then the channels: removing both in turn removes their union, and a cut
        // by the union's own output is refused for its slivers.
        auto holes = std::make_unique<Mesh>(), channels = std::make_unique<Mesh>();
        for (int i = 0; i <= 5; ++i) {
            const Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(i));
            if (!screw) continue;
            const Frame f = frameOf(screw);
            // The template's X and Y axes are paired with the screw's x and y. As analogHole
            // widens across Y, the compensation acts across the screw's y axis. screwHoleExtreme
            // uses the same placement and has to change together with this one.
            const meshkernel::xform place =
                exportmeshes::standardFrameOnto(f.origin, point(1, 0, 0), point(0, 1, 0), f.x, f.y);
            // Both parts get the same placement but are gathered in separate meshes, because they
            // are cut one after the other.
            for (auto [part, into] :
                 {std::pair{hole.get(), holes.get()}, std::pair{channel.get(), channels.get()}}) {
                auto placed = std::make_unique<Mesh>(part, false, false);
                exportmeshes::moveMesh(placed.get(), place);
                meshkernel::appendMesh(into, placed.release(), true);
            }
        }
        // The base is added before the cuts, so the holes and channels are removed from the base
        // as well as from the arch.
        MeshPtr based = closedWithBase(std::move(copy), d, true, level);
        if (!based) {
            noteFailure(record, "The working arch model could not be closed with a base.");
            return nullptr;
        }
        if (holes->faces.empty()) return based;  // no screw, no hole
        const meshkernel::KDtree basedTree(based->vertices), holeTree(holes->vertices),
            channelTree(channels->vertices);
        const MeshPtr drilled =
            meshkernel::booleanToMesh(BooleanOp::Difference, based.get(), holes.get(), &basedTree, &holeTree);
        MeshPtr cut;
        if (drilled && !drilled->faces.empty()) {
            // The first cut changes the vertices, so the tree over the based arch no longer fits
            // and the drilled mesh needs its own.
            const meshkernel::KDtree drilledTree(drilled->vertices);
            cut = meshkernel::booleanToMesh(BooleanOp::Difference, drilled.get(), channels.get(),
                                            &drilledTree, &channelTree);
        }
        // If the first cut fails, cut is still null, so this test reports a failure of either
        // difference.
        if (!cut || cut->faces.empty()) {
            noteFailure(record, "The TAD analog holes could not be cut into the working arch model.");
            return nullptr;
        }
        return cut;
    }
    // When neither the scheme nor a flag asks for a working arch, the result is null without a
    // note.
    return nullptr;
}

// A failed engraving only adds a note; the caller keeps the mesh for the export.
void engrave(WorkerExporter& record, Mesh* mesh, const point& direction, const QString& text,
             bool keepOrientation) {
    if (!Tools3D::embossText(mesh, direction, text, keepOrientation))
        noteFailure(record, "The name could not be engraved on an arch model.");
}

void archModels(WorkerExporter& record) {
    const CustomOpenGLScene* scene = record.scene;
    const bool upper = record.upperScheme;
    // The base goes on the side away from the teeth: +Y for an upper arch and -Y for a lower one.
    // The opposing arch therefore uses -d.
    const point d(0, upper ? 1.0f : -1.0f, 0);
    const QString workingName = upper ? QStringLiteral("upperArch") : QStringLiteral("lowerArch");
    const QString opposingName = upper ? QStringLiteral("lowerArch") : QStringLiteral("upperArch");
    const Marker3D* nameMarker = scene->getFirstMarker3DContaining(QStringLiteral("name_"));
    const QString text =
        nameMarker ? exportmeshes::textAfter(nameMarker->name, QStringLiteral("name_")) : QString();
    // Both conditions are needed. An arch that is based only because of its scheme or its TADs
    // gets no name while closeArches is off.
    const bool engraveName = nameMarker && record.closeArches;

    record.archName =
        exportPartName(record.fileName, upper ? QStringLiteral("_upper") : QStringLiteral("_lower"));
    if (const Object3D* arch = scene->getObject3D(workingName)) {
        record.archMesh = workingArch(record, arch, d);
        // The last argument comes out true for a lower arch and false for an upper one, here and
        // in the call for the opposing arch. That is why this call passes !upper and the other one
        // upper.
        if (record.archMesh && engraveName) engrave(record, record.archMesh.get(), d, text, !upper);
    } else {
        noteFailure(record, "The scene has no working arch model.");
    }

    const Object3D* opposing = scene->getObject3D(opposingName);
    // A missing opposing arch is passed over without a note, unlike a missing working arch.
    if (!opposing || !record.exportAntagonist) return;
    record.secondArchName =
        exportPartName(record.fileName, upper ? QStringLiteral("_lower") : QStringLiteral("_upper"));
    MeshPtr second = exportmeshes::copyOfElement(opposing);
    if (record.closeArches) {
        second = closedWithBase(std::move(second), -d, false, point());
        if (!second) {
            noteFailure(record, "The opposing arch model could not be closed with a base.");
            return;
        }
    }
    // Its base lies along -D: engraving along D would cut the name into its teeth.
    if (engraveName) engrave(record, second.get(), -d, text, upper);
    // The mesh is stored last, so when the base fails the record has the second name and a note
    // but no second mesh.
    record.secondArchMesh = std::move(second);
}

}  // namespace

void fillEveryHole(Mesh* mesh) {
    meshkernel::HoleFiller filler(mesh);
    // A mesh without holes is left as it is, and no selection or patch is made.
    if (filler.holeCount() == 0) return;
    // Refined patches with edge flips, not faired into the surroundings.
    meshkernel::BitList all(std::size_t(filler.holeCount()));
    for (std::size_t i = 0; i < all.size(); ++i)
        all.set(i);
    filler.fillHoles(all, true, false);
}

// Small components go before the holes are filled, so no patches are spent on debris that is about
// to be dropped.
void tidyExportMesh(Mesh* mesh) {
    meshkernel::cleanMesh(mesh);
    meshkernel::keepLargestComponents(mesh, 400);
    fillEveryHole(mesh);
}

bool screwHoleExtreme(int index, const point& direction, const Mesh* hole, const CustomOpenGLScene* scene,
                      point& out) {
    const Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(index));
    if (!screw || !hole) return false;
    // moveMesh changes the mesh it is given, and workingArch passes the same hole for several
    // screws, so the placement is done on a copy.
    Mesh copy(hole, false, false);
    const Frame f = frameOf(screw);
    exportmeshes::moveMesh(
        &copy, exportmeshes::standardFrameOnto(f.origin, point(1, 0, 0), point(0, 1, 0), f.x, f.y));
    float lowest = 0, highest = 0;
    point nearVertex, farVertex;
    Tools3D::getExtremesAlongDirection(&copy, direction, lowest, highest, nearVertex, farVertex);
    out = farVertex;
    return true;
}

WorkerExporter* exporter(WorkerExporter* record) {
    // Without a scene there is nothing to read, and the record comes back unchanged.
    if (!record || !record->scene) return record;
    record->frameworkMesh = frameworkBody(*record);
    record->frameworkName = record->fileName;
    // The arches are built even if the framework body failed, so one export can deliver arch
    // models together with a note about the framework.
    if (record->exportArches) archModels(*record);
    return record;
}
