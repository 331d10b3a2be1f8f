#include "builders/unloadingshell.h"

#include <QStringList>

#include "MeshKernel/SDF/sdf_entities.h"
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

meshkernel::Mesh* thickenPatches(const std::vector<ThickPatch>& patches, double cell, QString* error,
                                 const std::atomic<bool>* stop) {
    const auto fail = [error](const QString& text) -> meshkernel::Mesh* {
        if (error) *error = text;
        return nullptr;
    };
    meshkernel::SDFGarbageCollector nodes;
    auto* root = made<meshkernel::SDF_union>(nodes);
    int shells = 0;
    for (const ThickPatch& p : patches) {
        if (!p.mesh || p.mesh->faces.empty()) continue;
        // A shell of no thickness has no inside: marching cubes would find nothing, or noise.
        if (!(p.thickness > 0.0f)) return fail(QStringLiteral("An unloading area has no thickness."));
        // Inner face on the patch itself: the shell rises from the tooth by the area's thickness.
        root->addChild(made<meshkernel::SDF_OffsetCustom>(nodes, p.mesh, p.thickness, 0.0f));
        ++shells;
    }
    if (shells == 0) return fail(QStringLiteral("No unloading area has a surface to thicken."));
    if (isStopRequested(stop)) return fail(kBuildStoppedText);
    return frameworkconstructors::polygoniseBody(root, cell, error, stop);
}

}  // namespace unloading
