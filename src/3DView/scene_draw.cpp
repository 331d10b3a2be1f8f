// The frame: matrices from the camera, the background gradient, the element lists pass by pass with the
// view's programs, the marker labels, the handle pick data, and the state the painter expects afterwards.
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLShaderProgram>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "3DObjects/HandlerController.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/qgraphicslabel.h"
#include "3DView/scene_elements.h"

namespace {

enum Slot { VN = 0, VNT = 2, VNtrf = 4, Lines = 5, LinesC = 6, Labels = 8, Stipple = 10 };

constexpr double kDegrees = 180.0 / std::numbers::pi;

}  // namespace

void CustomOpenGLScene::drawBackground(QPainter* painter, const QRectF&) {
    buildFrameMatrices();
    if (!viewWidget || !viewWidget->isValid()) {
        placeMarkerLabels();
        return;
    }
    // The painter draws the overlays into the same context afterwards; it must know that its state was
    // changed underneath it.
    if (painter) painter->beginNativePainting();
    viewWidget->makeCurrent();
    QOpenGLFunctions* f = viewWidget->context()->functions();
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    f->glEnable(GL_MULTISAMPLE);
    viewWidget->drawBackgroundGradient(upperBackground, lowerBackground);

    const QMatrix4x4 identity;
    const QMatrix3x3 identity3;
    const QVector3D zero;
    const float noShine = 0.0f;
    auto lit = [&](int slot) {
        return viewWidget->useShader(slot, mvpMatrix, true, modelMatrix, normalMatrix, true, ambientColour,
                                     specularColour, shininess);
    };
    auto unlit = [&](int slot) {
        return viewWidget->useShader(slot, mvpMatrix, false, identity, identity3, false, zero, zero, noShine);
    };

    // 1: opaque meshes.
    drawObjects(false);

    // 2: handles, then the hidden parts of the see-through ones.
    if (QOpenGLShaderProgram* p = lit(VNtrf)) {
        for (Handler3D* h : handlers3D)
            h->draw(p, true, scale);
        for (Handler3D* h : handlers3D)
            if (h->isSeeThrough()) h->draw(p, false, scale);
        p->release();
    }

    // 3, 4: opaque planes, plain and textured.
    if (QOpenGLShaderProgram* p = unlit(VN)) {
        for (Plane3D* plane : planes3D)
            if (plane->isOpaque() && !plane->hasTexture()) plane->draw(p, true, false, false);
        p->release();
    }
    if (QOpenGLShaderProgram* p = lit(VNT)) {
        for (Plane3D* plane : planes3D)
            if (plane->isOpaque() && plane->hasTexture()) plane->draw(p, true, false, false);
        p->release();
    }

    // 5: hidden parts, stippled: only fragments behind what is drawn already pass.
    if (QOpenGLShaderProgram* p = unlit(Stipple)) {
        p->setUniformValue("clipping", 0);
        f->glDepthFunc(GL_GREATER);
        for (Axis3D* axis : axes3D)
            if (axis->isSeeThrough()) axis->draw(p, true);
        for (Curve3D* curve : curves3D)
            if (!curve->hasPointColors() && curve->isSeeThrough()) curve->draw(p, true);
        for (Plane3D* plane : planes3D)
            if (!plane->isGridShown() && plane->isSeeThrough()) plane->draw(p, false, true, false);
        for (Disk3D* disk : disks3D)
            disk->draw(p, false, true);
        f->glDepthFunc(GL_LEQUAL);
        viewWidget->releaseShader(Stipple);
    }

    // 6: lines.
    if (QOpenGLShaderProgram* p = unlit(Lines)) {
        for (Plane3D* plane : planes3D)
            if (plane->isGridShown()) plane->draw(p, false, false, true);
        for (Axis3D* axis : axes3D)
            axis->draw(p, false);
        for (Curve3D* curve : curves3D)
            if (!curve->hasPointColors()) curve->draw(p, false);
        for (Plane3D* plane : planes3D)
            plane->draw(p, false, false, false);
        for (Disk3D* disk : disks3D)
            disk->draw(p, false, false);
        for (Object3D* object : objects3D)
            if (object->hasLines()) object->drawLines(p);
        p->release();
    }

    // 7: coloured curves, their hidden parts first. Only a compatibility context has the fixed-function
    // stipple; a core context draws those parts solid.
    if (QOpenGLShaderProgram* p = unlit(LinesC)) {
        QOpenGLContext* context = viewWidget->context();
        QOpenGLFunctions_2_1* legacy =
            context->format().profile() == QSurfaceFormat::CoreProfile
                ? nullptr
                : QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context);
        p->setUniformValue("clipping", 0);
        f->glDepthFunc(GL_GREATER);
        if (legacy) {
            legacy->glLineStipple(2, 0x00FF);
            legacy->glEnable(GL_LINE_STIPPLE);
        }
        for (Curve3D* curve : curves3D)
            if (curve->hasPointColors() && curve->isSeeThrough()) curve->draw(p, true);
        if (legacy) legacy->glDisable(GL_LINE_STIPPLE);
        f->glDepthFunc(GL_LEQUAL);
        for (Curve3D* curve : curves3D)
            if (curve->hasPointColors()) curve->draw(p, false);
        p->release();
    }

    // 8: markers, then the hidden parts of the see-through ones.
    if (QOpenGLShaderProgram* p = lit(VNtrf)) {
        for (Marker3D* m : markers3D)
            m->draw(p, true, scale);
        for (Marker3D* m : markers3D)
            if (m->isSeeThrough()) m->draw(p, false, scale);
        p->release();
    }

    // 9, 10: x-ray meshes, then the translucent ones back to front.
    drawObjects(true);
    drawTranslucentObjects();

    // 11: labels.
    if (QOpenGLShaderProgram* p = unlit(Labels)) {
        for (Label3D* label : labels3D)
            label->draw(p, viewportWidth, viewportHeight);
        p->release();
    }

    // 12, 13: translucent planes, plain and textured; 14: the filled discs.
    if (QOpenGLShaderProgram* p = unlit(VN)) {
        for (Plane3D* plane : planes3D)
            if (!plane->isOpaque() && !plane->hasTexture()) plane->draw(p, true, false, false);
        p->release();
    }
    if (QOpenGLShaderProgram* p = lit(VNT)) {
        for (Plane3D* plane : planes3D)
            if (!plane->isOpaque() && plane->hasTexture()) plane->draw(p, true, false, false);
        p->release();
    }
    // Discs are lit surfaces: without the view's normal matrix their shading would be whatever the
    // program kept from an earlier user, or none at all.
    if (QOpenGLShaderProgram* p = lit(VN)) {
        for (Disk3D* disk : disks3D)
            disk->draw(p, true, false);
        p->release();
    }

    placeMarkerLabels();
    if (handlersDirty) {
        if (handlerController) handlerController->updatePickTree();
        handlersDirty = false;
    }

    f->glDisable(GL_DEPTH_TEST);
    f->glEnable(GL_MULTISAMPLE);
    if (painter) painter->endNativePainting();
}

// model: scale x (Rz(alpha) Ry(beta) Rz(gamma) p + shift).
void CustomOpenGLScene::buildFrameMatrices() {
    QMatrix4x4 model;
    model.scale(float(scale));
    model.translate(float(shift[0]), float(shift[1]), float(shift[2]));
    model.rotate(float(alpha * kDegrees), 0, 0, 1);
    model.rotate(float(beta * kDegrees), 0, 1, 0);
    model.rotate(float(gamma * kDegrees), 0, 0, 1);
    normalMatrix = model.normalMatrix();
    mvpMatrix = projectionMatrix * model;
    modelMatrix = model;
}

// Opaque meshes (xray false) or x-ray meshes (xray true), each with the program of its vertex format.
void CustomOpenGLScene::drawObjects(bool xray) {
    for (Object3D* object : objects3D) {
        if (xray ? !object->isXRay() : (!object->isOpaque() || object->isXRay())) continue;
        QOpenGLShaderProgram* p =
            viewWidget->useShader(object->vertexFormat, mvpMatrix, true, modelMatrix, normalMatrix, true,
                                  ambientColour, specularColour, shininess);
        if (!p) continue;
        object->draw(p, 0);
        p->release();
    }
}

// Translucent meshes back to front without depth writes: all back faces, then all front faces.
std::vector<Object3D*> CustomOpenGLScene::translucentDrawOrder() const {
    std::vector<std::pair<float, Object3D*>> keyed;
    for (Object3D* object : objects3D) {
        if (object->isOpaque() || object->isXRay()) continue;
        const meshkernel::point& c = object->mesh->bounding_sphere.center;
        // Eye-space depth of the bounding-sphere centre in this frame: larger is nearer.
        const float depth = modelMatrix(2, 0) * c[0] + modelMatrix(2, 1) * c[1] + modelMatrix(2, 2) * c[2] +
                            modelMatrix(2, 3);
        keyed.emplace_back(depth, object);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Object3D*> order;
    for (const auto& entry : keyed)
        order.push_back(entry.second);
    return order;
}

void CustomOpenGLScene::drawTranslucentObjects() {
    const std::vector<Object3D*> sorted = translucentDrawOrder();
    if (sorted.empty()) return;
    QOpenGLFunctions* f = viewWidget->context()->functions();
    f->glDepthMask(GL_FALSE);
    for (int pass : {1, 2}) {
        for (Object3D* object : sorted) {
            QOpenGLShaderProgram* p =
                viewWidget->useShader(object->vertexFormat, mvpMatrix, true, modelMatrix, normalMatrix, true,
                                      ambientColour, specularColour, shininess);
            if (!p) continue;
            object->draw(p, pass);
            p->release();
        }
    }
    f->glDepthMask(GL_TRUE);
}

void CustomOpenGLScene::placeMarkerLabels() {
    for (const auto& [marker, label] : markerLabels) {
        // A marker without label text has nothing to show: its item would be an empty coloured box.
        const bool shown = marker->isVisible() && !label->toPlainText().isEmpty();
        label->setVisible(shown);
        if (!shown) continue;
        const meshkernel::point& p = marker->getPosition();
        const QVector3D n = mvpMatrix.map(QVector3D(p[0], p[1], p[2]));
        const double d = label->background ? 5.0 : -5.0;
        label->setPos((n.x() + 1.0) * viewportWidth * 0.5 + d, (1.0 - n.y()) * viewportHeight * 0.5 + d);
        label->setZValue(-n.z());
    }
}
