// The synthetic framework design (framework_design.h; synthetic, not clinical) placed into a real scene
// under the names the framework build request reads, for builds that go through the framework command.
// Placed: the working model "upper_undercut" and the refined model, the band areas, the additional arms
// with their "armAdd_def_<index>_<radius>_0" definitions, the hooks and the support bars. Left out, as
// their scene form needs definitions the design does not carry: tubes, plain and TAD arms, TADs, the
// expander and the retainer (make the design without them). The scene gets copies of the meshes.
#pragma once

#include <QColor>
#include <QString>

#include "3DView/customopenglscene.h"
#include "framework_design.h"

namespace frameworkdesign {

inline bool placeDesign(CustomOpenGLScene& scene, const Design& d) {
    if (!d.model) return false;
    const auto copy = [&scene](const Object3D* from) {
        Object3D* placed = scene.addObject3D(new Mesh(*from->mesh), from->name, false, true);
        if (placed) placed->persistent = false;
        return placed != nullptr;
    };
    bool placed = copy(d.model.get()) && (!d.refined || copy(d.refined.get()));
    for (const auto& area : d.bandAreas)
        placed = placed && copy(area.get());
    for (std::size_t i = 0; i < d.extraArms.size(); ++i) {
        const Curve3D& arm = *d.extraArms[i];
        const std::vector<point> points = arm.getPoints(false);
        placed = placed && scene.addCurve3D(points, QColor(Qt::cyan), arm.getName(), 1);
        if (!arm.getName().startsWith(QLatin1String("armAdd_"))) continue;
        auto* definition = new Mesh;
        definition->vertices = points;
        const QString name =
            QStringLiteral("armAdd_def_%1_%2_0").arg(arm.getName().mid(7)).arg(double(d.extraArmRadii[i]));
        placed = placed && scene.addObject3D(definition, name, false, true);
    }
    for (const auto& bar : d.supportCurves)
        placed = placed && scene.addCurve3D(bar->getPoints(false), QColor(Qt::blue), bar->getName(), 1);
    return placed;
}

}  // namespace frameworkdesign
