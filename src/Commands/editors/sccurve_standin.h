// Stands in for the curve editor scCurve until it lands: it only draws a bite definition's section points
// as a curve. It reads the seven rows of the definition, removes any curve named curveName from the scene
// and adds the first row (the section points) as that curve in the colour. It builds no body and no
// handles, so nothing can be edited through it; the destructor has no handles to take away.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/Mesh.h"

class scCurve {
public:
    scCurve(const QString& /*editorName*/, meshkernel::Mesh* definition, const QString& curveName,
            const QColor& colour, CustomOpenGLScene* scene, int, int, int, int, int, int) {
        if (!scene) return;
        while (Curve3D* old = scene->getCurve3D(curveName))
            scene->removeCurve3D(old, false);
        if (!definition || definition->vertices.size() < 7 || definition->vertices.size() % 7 != 0) return;
        const std::size_t sections = definition->vertices.size() / 7;
        std::vector<meshkernel::point> row(definition->vertices.begin(),
                                           definition->vertices.begin() + std::ptrdiff_t(sections));
        scene->addCurve3D(std::move(row), colour, curveName, 1);
    }
    ~scCurve() = default;
    scCurve(const scCurve&) = delete;
    scCurve& operator=(const scCurve&) = delete;
};
