// The brush strokes of the TAD guide bands and the band elements built from the painted area.
#include <QColor>
#include <array>
#include <memory>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/brushpoint.h"
#include "Commands/positioning/cmdtadsguide.h"
#include "MeshKernel/lmsmooth.h"
#include "app/mainwindow.h"
#include "builders/bandelements.h"

namespace {

// In the order the bands are numbered: the x <= 0 side, then the x > 0 side.
const std::array<QString, 2> kSideNames = {QStringLiteral("selection_guide_0"),
                                           QStringLiteral("selection_guide_1")};

}  // namespace

// ---------------------------------------------------------------- strokes

void CmdTADSGuide::onPointPicked(meshkernel::point p) {
    if (resultsShown) {
        // Painting again: what was built from the previous area goes, and the working arch shows alone.
        removeBands();
        cleanResults();
        showWorkingArchAlone(treeViewFrame, wizard);
        resultsShown = false;
    }
    paintBrushPoint(brush, cursor, scene, target(), preferences, p);
    repaint();
}

void CmdTADSGuide::onPointContinuoslyEnd() {
    cursor.hide(scene);
    repaint();
    resultsShown = false;
    brush.endStroke();
    emit definitionChanged();
    markModified();
}

// ---------------------------------------------------------------- bands

bool CmdTADSGuide::makeBands() {
    Object3D* arch = target();
    if (!arch || !hasSelectedFace(*arch->mesh) || !arch->getKDtree()) return isCompleted();
    meshkernel::Mesh& mesh = *arch->mesh;
    // The areas stored already are no part of the new bands.
    for (const QString& name : kSideNames)
        if (Object3D* stored = scene->getObject3D(name); stored && stored->mesh) {
            bands::markNearestVertices(mesh, *arch->getKDtree(), *stored->mesh, false);
            markFacesOfMarkedVertices(mesh);
        }
    arch->refreshSelection(false, true);
    removeBands();

    bands::AreaSides sides = bands::selectedAreaBySide(mesh);
    std::unique_ptr<meshkernel::Mesh>* areas[2] = {&sides.left, &sides.right};
    int number = 0;
    for (int side = 0; side < 2; ++side) {
        std::unique_ptr<meshkernel::Mesh>& area = *areas[side];
        if (!area) continue;
        Object3D* band = scene->addObject3D(meshkernel::smoothedBandCopy(*area).release(),
                                            QStringLiteral("band_guide_%1").arg(number++), false, true);
        band->persistent = false;
        band->setColor(QColor(Qt::blue));
        band->setVisible(false);
        // A side stored already keeps its element; the new area served only its band.
        if (scene->getObject3D(kSideNames[std::size_t(side)])) continue;
        scene->addObject3D(area.release(), kSideNames[std::size_t(side)], false, true)->setVisible(false);
    }
    resultsShown = number > 0;
    emit definitionAdded();
    markModified();
    return isCompleted();
}
