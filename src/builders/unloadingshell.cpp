#include "builders/unloadingshell.h"

#include <QStringList>
#include <memory>

#include "3DTools/Tools3d.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/components.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/workers/buildstop.h"

namespace unloading {

using frameworkconstructors::made;

QString areaSuffix(int area, double thickness) {
    return QStringLiteral("_%1_%2").arg(area).arg(thickness, 0, 'g', 6);
}

bool parseAreaName(const QString& name, int* area, double* thickness) {
    const QStringList parts = name.split(QLatin1Char('_'));
    if (parts.size() < 3) return false;
    bool areaOk = false, thicknessOk = false;
    const int a = parts[1].toInt(&areaOk);
    const double t = parts[2].toDouble(&thicknessOk);
    if (!areaOk || !thicknessOk) return false;
    if (area) *area = a;
    if (thickness) *thickness = t;
    return true;
}

namespace {

using meshkernel::Mesh;
using meshkernel::SDF_Bounds;

// One edge-connected piece of a patch and its shell node.
struct Piece {
    std::unique_ptr<Mesh> mesh;
    meshkernel::SDF_Base* shell = nullptr;
    SDF_Bounds box;
};

bool boxesMeet(const SDF_Bounds& a, const SDF_Bounds& b, double margin) {
    for (int k = 0; k < 3; ++k)
        if (a.min[k] > b.min[k] + b.size[k] + margin || b.min[k] > a.min[k] + a.size[k] + margin)
            return false;
    return true;
}

int rootOf(std::vector<int>& parent, int i) {
    while (parent[std::size_t(i)] != i)
        i = parent[std::size_t(i)] = parent[std::size_t(parent[std::size_t(i)])];
    return i;
}

}  // namespace

meshkernel::Mesh* thickenPatches(const std::vector<ThickPatch>& patches, double cell, QString* error,
                                 const std::atomic<bool>* stop) {
    const auto fail = [error](const QString& text) -> meshkernel::Mesh* {
        if (error) *error = text;
        return nullptr;
    };
    // The nodes go before the pieces they were made from.
    std::vector<Piece> pieces;
    meshkernel::SDFGarbageCollector nodes;
    for (const ThickPatch& p : patches) {
        if (!p.mesh || p.mesh->faces.empty()) continue;
        // A shell of no thickness has no inside: marching cubes would find nothing, or noise.
        if (!(p.thickness > 0.0f)) return fail(QStringLiteral("An unloading area has no thickness."));
        // An area painted on both sides of the arch is two pieces far apart: each gets a grid of its own
        // rather than one grid over the whole arch, which would be almost all empty.
        for (Mesh* component : Tools3D::splitConnectedComponents(p.mesh)) {
            Piece piece;
            piece.mesh.reset(component);
            // Inner face on the patch itself: the shell rises from the tooth by the area's thickness.
            auto* shell = made<meshkernel::SDF_OffsetCustom>(nodes, piece.mesh.get(), p.thickness, 0.0f);
            // A speck narrower than the shell keeps no ball: it adds nothing, and on a grid of its own it
            // would be an empty surface.
            if (shell->shellPoints().empty()) continue;
            piece.shell = shell;
            piece.box = shell->getBounds();
            pieces.push_back(std::move(piece));
        }
    }
    if (pieces.empty()) return fail(QStringLiteral("No unloading area is wide enough to thicken."));

    // Pieces whose boxes meet (a cell apart at most) share a grid, so that touching shells unite.
    const int count = int(pieces.size());
    std::vector<int> parent(pieces.size());
    for (int i = 0; i < count; ++i)
        parent[std::size_t(i)] = i;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (boxesMeet(pieces[std::size_t(i)].box, pieces[std::size_t(j)].box, 2.0 * cell))
                parent[std::size_t(rootOf(parent, i))] = rootOf(parent, j);

    std::vector<Mesh*> shells;
    const auto dropShells = [&shells] {
        for (Mesh* m : shells)
            delete m;
    };
    for (int r = 0; r < count; ++r) {
        if (rootOf(parent, r) != r) continue;
        auto* root = made<meshkernel::SDF_union>(nodes);
        for (int i = 0; i < count; ++i)
            if (rootOf(parent, i) == r) root->addChild(pieces[std::size_t(i)].shell);
        QString why;
        Mesh* shell = frameworkconstructors::polygoniseBody(root, cell, &why, stop);
        // A piece too thin for the grid leaves no surface; the others still make the shell.
        if (!shell && why == frameworkconstructors::kEmptyBodyText) continue;
        if (!shell) {
            dropShells();
            return fail(why);
        }
        shells.push_back(shell);
    }
    if (shells.empty()) return fail(frameworkconstructors::kEmptyBodyText);
    if (shells.size() == 1) return shells.front();
    auto* united = new Mesh;
    meshkernel::appendMeshes(united, shells, true);
    return united;
}

}  // namespace unloading
