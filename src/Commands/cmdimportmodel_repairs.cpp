// Appliance data that projects do not store, or stored in an older form, restored after the scene
// rebuild: arm definition directions, support bar definitions, the framework of projects saved without
// their supports, and the TAD fasteners. Each repair skips quietly whatever it cannot find.
#include <memory>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/cmdimportmodel.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/lmsmooth.h"
#include "MeshKernel/mesh_remove.h"
#include "builders/schemetraits.h"
#include "catalogue/tadmodels.h"
#include "easylogging++.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

void fillEveryHole(Mesh* mesh, bool options) {
    meshkernel::HoleFiller filler(mesh);
    // The max keeps a negative count from turning into a huge unsigned size; without holes the
    // list is empty.
    meshkernel::BitList all(size_t(std::max(0, filler.holeCount())));
    for (size_t i = 0; i < all.size(); ++i)
        all.set(i);
    filler.fillHoles(all, options, options);
}

// How a bar curve is cut out of the framework: the schemes whose bars the framework was built around cut
// a thin tube and everything in it; the others cut the supports' tube, but only where the framework
// does not touch the undercut model.
struct BarCut {
    float radius;
    // Points are spared at both ends of the curve, not just at its start.
    int firstPoint;
    // True selects whatever lies in the tube; false also asks the undercut model about each
    // vertex.
    bool everyVertex;
};

BarCut barCutFor(int scheme, const QString& curveName, float supportsRadius) {
    // For a scheme that holds the first bar only, "bar_0" gets the thin tube and "bar_1" the
    // supports' tube.
    const bool aroundBar =
        schemetraits::frameworkHoldsBars(scheme) &&
        (!schemetraits::frameworkHoldsFirstBarOnly(scheme) || curveName == QLatin1String("bar_0"));
    if (aroundBar) return {0.485f, 2, true};
    // The supports radius is widened by 0.25 and squared: 1.25 gives s = 1.5 and a value of 2.25.
    const float s = supportsRadius + 0.25f;
    return {s * s, 3, false};
}

}  // namespace

void CmdImportModel::restoreArmDefinitions() {
    // Arms are numbered from 0: four-arm schemes go through 0 to 3, the others through 0 and 1.
    const int last = schemetraits::isFourTadArms(loadedScheme) ? 3 : 1;
    for (int t = 0; t <= last; ++t) {
        const QList<Object3D*> definitions =
            scene->getObjects3DContaining(QStringLiteral("arm_def%1").arg(t));
        if (definitions.isEmpty()) continue;
        Mesh* definition = definitions.first()->mesh;
        // One colour per vertex means that the directions are already there, and they are left as
        // stored.
        if (!definition || definition->colors.size() == definition->vertices.size()) continue;
        Object3D* handler = findHandlersObject(0);
        if (!handler || !handler->mesh || handler->mesh->vertices.size() < 3) continue;
        const auto& h = handler->mesh->vertices;
        point n = meshkernel::cross(h[1] - h[0], h[2] - h[0]);
        const float length = meshkernel::len(n);
        // If the handler's first three vertices lie on one line, the cross product has no length
        // and the x axis stands in, which avoids a division by zero.
        n = length > 0.0f ? n / length : point(1, 0, 0);
        Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(t));
        if (!screw || !screw->mesh) continue;
        const size_t count = definition->vertices.size();
        // The colours carry directions here, not a look. Of six vertices the first four get the
        // screw's y axis and the last two the handler's normal.
        definition->colors.assign(count >= 2 ? count - 2 : 0, meshkernel::Color(screw->mesh->frame_axis_y));
        definition->colors.push_back(meshkernel::Color(n));
        definition->colors.push_back(meshkernel::Color(n));
    }
}

void CmdImportModel::addBarDefinition(const CurveRecord& curve) {
    // "bar_2" gives "bar_def_2". A definition already in the scene, such as one the project
    // stored, is not replaced.
    const QString name = QStringLiteral("bar_def_%1").arg(curve.name.mid(4, 1));
    if (scene->getObject3D(name) || curve.points.empty()) return;
    const point p0 = curve.points.front();
    const point p3 = curve.points.back();
    const float length = meshkernel::len(p3 - p0);
    // A curve that ends where it starts has no direction; any unit vector will do, as the step
    // below is then zero.
    const point u = length > 0.0f ? (p3 - p0) / length : point(1, 0, 0);
    // An eighth of the straight line between the ends: for a length of 16 the four vertices lie at
    // 0, 2, 14 and 16 along it, whatever the curve does in between.
    const point s = u * (length * 0.125f);
    auto* mesh = new Mesh;
    mesh->vertices = {p0, p0 + s, p3 - s, p3};
    scene->addObject3D(mesh, name, false, true);
}

void CmdImportModel::cutBarsFromFramework(Object3D* framework) {
    if (!framework || !framework->mesh) return;
    // Worked on a copy: a framework the repair would leave without faces (one of crumbs only) stays as
    // it was stored rather than vanish from the project.
    auto m = std::make_unique<Mesh>(framework->mesh, false, false);
    // Done before the tree is built, since filling holes may add vertices the tree would not know.
    if (meshkernel::cleanMesh(m.get())) fillEveryHole(m.get(), true);

    {
        // The tree hands back pointers that index_of turns into vertex numbers, so the mesh's
        // vertices must not change while it is in use; the block ends its life before the erasing
        // starts.
        const meshkernel::KDtree tree(m->vertices);
        Object3D* undercut = scene->getObject3D(QStringLiteral("upper_undercut"));
        if (!undercut) undercut = scene->getObject3D(QStringLiteral("lower_undercut"));
        meshkernel::KDtree* undercutTree = undercut ? undercut->getKDtree() : nullptr;
        m->fitFaceSelection();
        m->fitVertexSelection();
        std::vector<const float*> found;
        for (Curve3D* curve : scene->getCurves3DContaining(QStringLiteral("bar_"))) {
            const BarCut cut = barCutFor(loadedScheme, curve->getName(), loadedPrefs.supportsRadius);
            const int count = curve->getPointCount();
            // With ten points and firstPoint 2, i runs from 2 to 6. A curve of five points or
            // fewer then cuts nothing.
            for (int i = cut.firstPoint; i < count - cut.firstPoint - 1; ++i) {
                const meshkernel::point centre = curve->getPoint(i);
                tree.points_in_radius(found, centre.data(), cut.radius);
                for (const float* p : found) {
                    // Without an undercut model the second case selects nothing, as the distance
                    // to it cannot be judged.
                    const bool select =
                        cut.everyVertex || (undercutTree && !undercutTree->nearest_point(p, 0.04f));
                    if (select) m->vertex_selection.set(size_t(tree.index_of(p)));
                }
            }
        }
    }
    // One selected corner is enough to remove a face, since its vertex is to go.
    for (size_t f = 0; f < m->faces.size(); ++f)
        for (int corner = 0; corner < 3; ++corner)
            if (m->vertex_selection.test(size_t(m->faces[f][corner]))) m->face_selection.set(f);

    // Faces go before vertices, as a vertex becomes unused only once its faces are gone. The holes
    // the cut tore open are closed last, after smoothing and after the small pieces have been
    // dropped.
    meshkernel::erase_faces(m.get(), m->face_selection);
    meshkernel::erase_unused_vertices(m.get());
    m->clearFaceSelection();
    m->clearVertexSelection();
    meshkernel::cleanMesh(m.get());
    meshkernel::lmsmooth(m.get(), 50, true, false, false, false, true, 3, 1.0f);
    meshkernel::dropSmallComponents(m.get(), 200);
    fillEveryHole(m.get(), false);
    if (m->faces.empty()) {
        LOG(WARNING) << "Framework " << framework->name.toStdString()
                     << " kept as stored: the bar cut left no faces";
        return;
    }
    // The framework takes the mesh over here; on the early return above the copy is freed and the
    // stored mesh stays.
    framework->updateMesh(true, m.release(), false);
}

void CmdImportModel::placeTadFasteners() {
    // Each number is looked up by itself, so a gap between the screws does not end the loop.
    for (int t = 0; t <= 5; ++t) {
        Object3D* screw = scene->getObject3D(QStringLiteral("screw_%1").arg(t));
        if (!screw || !screw->mesh) continue;
        Mesh* fastener = tadFastenerMesh();
        if (!fastener) continue;
        const Mesh* frame = screw->mesh;
        // Maps the fastener's origin and x and y axes onto the screw's frame: for a frame origin
        // of (10,0,5) the fastener's own origin lands there.
        const meshkernel::xform xf =
            meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), frame->frame_origin,
                                          frame->frame_axis_x, frame->frame_axis_y);
        meshkernel::apply_xform(fastener, xf, true, true);
        const QString name = QStringLiteral("fastener_%1").arg(t);
        // A fastener already in the scene under this name is removed first, so that the new one
        // takes its place under the same name.
        scene->removeObject3DNamed(name, true);
        Object3D* added = scene->addObject3D(fastener, name, false, true);
        added->setColor(QColor(0, 79, 159, 255));
        added->persistent = false;
    }
}
