// Object3D: construction, destruction, reference counting, mesh replacement and the simple accessors.
#include "3DObjects/Object3D.h"

#include <easylogging++.h>

#include <QColor>
#include <QDebug>
#include <QFileInfo>
#include <QImageReader>
#include <QOpenGLContext>
#include <QOpenGLTexture>
#include <QOpenGLWidget>
#include <algorithm>
#include <utility>

#include "3DObjects/ViewContextScope.h"
#include "MeshKernel/rt/rtCore.h"
#include "settings/appcontext.h"
#include "settings/preferences.h"

using meshkernel::Mesh;

Object3D::RGB Object3D::preferenceColor(RGB (Preferences::*getter)() const, RGB factory) {
    Preferences* preferences = appPreferences();
    return preferences ? (preferences->*getter)() : factory;
}

Object3D::Object3D(Mesh* m, const QString& elementName, const QString& elementText, float red, float green,
                   float blue, bool indexed, QOpenGLWidget* glView)
    : indexedGeometry(indexed), text(elementText), color{red, green, blue}, name(elementName), view(glView) {
    if (red < 0.0f || green < 0.0f || blue < 0.0f)
        color = preferenceColor(&Preferences::getDefMeshColor, {1.0f, 1.0f, 1.0f});

    // Has to precede createGpuBuffers, which accepts only the view's own context as the current
    // one.
    const ViewContextScope scope(view);
    if (!createGpuBuffers())
        LOG(WARNING) << "Object " << name.toStdString() << ": no OpenGL context yet, nothing to draw with";

    // An empty mesh stands in for null because the code below, and the other methods, dereference
    // mesh without a check.
    if (!m) {
        LOG(WARNING) << "Object " << name.toStdString() << ": no mesh given, the object starts empty";
        m = new Mesh();
    }
    mesh = m;
    mesh->need_normals(false);
    mesh->need_bounding_sphere(false);
    resetClipPlanes();
    hasFaces = !mesh->faces.empty();
    hasColors = !mesh->colors.empty();
    updateTextureFlag();
    // The draw switches start equal to what the mesh offers. updateMesh later renews only the
    // has-flags, so these choices survive it; setMesh resets drawFaces but not the other two.
    drawFaces = hasFaces;
    useColors = hasColors;
    useTexture = hasTexture;
    rebuildBuffers(true);
}

// The getters hand out raw pointers that outlive their lock, so a pointer obtained before this
// call must not be used after it. The pick arrays go together with the octree because pickCells
// points at its cells.
void Object3D::dropSearchStructures() {
    const std::lock_guard<std::mutex> lock(searchMutex);
    kdReady = indexReady = raysReady = false;
    pickCells.clear();
    pickNodes.clear();
    pickFaces.clear();
    spatialIndex.reset();
    kdTree.reset();
    rayCaster.reset();
}

// Each structure is built once by the first thread that asks; the others wait for it under the lock and
// later ones read it through the flag alone. Building one never needs another.
meshkernel::KDtree* Object3D::getKDtree() {
    // The acquire load pairs with the release store below: a thread that reads true also sees the
    // finished tree. A thread that waited for the lock finds kdTree set and skips the build.
    if (!kdReady.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> lock(searchMutex);
        if (!kdTree) kdTree = std::make_unique<meshkernel::KDtree>(mesh->vertices);
        kdReady.store(true, std::memory_order_release);
    }
    return kdTree.get();
}

const meshkernel::FaceOctree* Object3D::getSpatialIndex() {
    if (!indexReady.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> lock(searchMutex);
        // Fills the octree and the pick arrays before the flag is set, so a reader that sees the
        // flag can use both.
        if (!spatialIndex) buildSpatialIndex();
        indexReady.store(true, std::memory_order_release);
    }
    return spatialIndex.get();
}

meshkernel::rtCore* Object3D::getRayCaster() {
    if (!raysReady.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> lock(searchMutex);
        if (!rayCaster) rayCaster = std::make_unique<meshkernel::rtCore>(mesh);
        raysReady.store(true, std::memory_order_release);
    }
    return rayCaster.get();
}

bool Object3D::createGpuBuffers() {
    if (vertexBuffer.isCreated() || glGroup) return true;
    QOpenGLContext* current = QOpenGLContext::currentContext();
    // Given a view, only its context will do: another one may not share the buffers with it.
    if (!current || (view && current != view->context())) return false;
    glContext = current;
    glGroup = current->shareGroup();
    // Resolves the OpenGL functions for the current context, so it cannot run before the context
    // check above.
    initializeOpenGLFunctions();
    for (QOpenGLBuffer* buffer :
         {&vertexBuffer, &faceIndexBuffer, &selectionIndexBuffer, &edgeIndexBuffer, &borderIndexBuffer})
        buffer->create();
    if (current->format().profile() == QSurfaceFormat::CoreProfile) vertexArray.create();
    return true;
}

Object3D::~Object3D() {
    // refCount leaves out the implicit first holder, hence the + 1: a count of 2 is reported as 3
    // references.
    if (refCount > 0)
        qDebug().noquote().nospace() << "ERROR: Object " << name << " still have " << refCount + 1
                                     << " references";
    // The list is emptied before the loop, so a watcher that calls removeWatcher from its callback
    // edits the empty member and not the vector being walked.
    for (Object3DWatcher* watcher : std::exchange(watchers, {}))
        watcher->objectDestroyed(this);
    detachCollisions();
    {
        // Buffers and the vertex array object free themselves later in their own context when it is
        // not current; a texture can only be freed in its share group.
        const ViewContextScope scope(view);
        for (QOpenGLBuffer* buffer :
             {&vertexBuffer, &faceIndexBuffer, &selectionIndexBuffer, &edgeIndexBuffer, &borderIndexBuffer})
            buffer->destroy();
        texture.reset();
        vertexArray.destroy();
    }
    dropSearchStructures();
    delete mesh;
}

void Object3D::addWatcher(Object3DWatcher* watcher) {
    if (watcher && std::find(watchers.begin(), watchers.end(), watcher) == watchers.end())
        watchers.push_back(watcher);
}

// A watcher that was not registered changes nothing.
void Object3D::removeWatcher(Object3DWatcher* watcher) {
    watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
}

void Object3D::updateMesh(bool force, Mesh* newMesh, bool resetFrame) {
    // The search structures point into the mesh: drop them before it goes.
    dropSearchStructures();
    if (newMesh) {
        // Handing the object its own mesh again must not free it.
        if (newMesh != mesh) delete mesh;
        mesh = newMesh;
        force = true;
    }
    mesh->need_normals(force);
    mesh->need_bounding_sphere(force);
    hasFaces = !mesh->faces.empty();
    hasColors = !mesh->colors.empty();
    updateTextureFlag();
    // Runs after need_bounding_sphere because the frame is centred on that sphere; the reference
    // point then takes the frame origin just moved.
    if (resetFrame) {
        mesh->centerFrameOnBoundingSphere();
        mesh->setReferencePoint(mesh->getFrameOrigin());
    }
    rebuildBuffers(force);
}

void Object3D::setMesh(Mesh* m) {
    // Tested before anything is dropped, so a refused call leaves the mesh, the search structures
    // and the buffers as they were.
    if (!m) {
        LOG(WARNING) << "Object " << name.toStdString() << ": refused to take a null mesh";
        return;
    }
    dropSearchStructures();
    // From here the object owns m, and its destructor or a later updateMesh with another mesh
    // deletes it. The previous pointer is overwritten, so a caller that needs it must have fetched
    // it beforehand.
    mesh = m;
    // Computed only when missing: the records need one normal per vertex.
    mesh->need_normals(false);
    mesh->need_bounding_sphere(false);
    hasFaces = drawFaces = !mesh->faces.empty();
    hasColors = !mesh->colors.empty();
    updateTextureFlag();
    rebuildBuffers(true);
}

// Works from the stored bounding sphere, which therefore has to match the vertices. The last
// octree argument scales with the mesh: a radius of 45 gives 1.5. The pick cells are derived from
// the built tree, so they come last.
void Object3D::buildSpatialIndex() {
    const meshkernel::BoundingSphere& sphere = mesh->bounding_sphere;
    spatialIndex = std::make_unique<meshkernel::FaceOctree>(mesh, sphere.center, sphere.r, sphere.r / 30.0f);
    spatialIndex->build();
    rebuildPickCells();
}

// Needs both texture coordinates and a path to a regular file in a format Qt can read. The file
// system is consulted on every call where the mesh has both, so a file removed since the last call
// turns the flag off.
void Object3D::updateTextureFlag() {
    hasTexture = false;
    if (mesh->texture_coords.empty() || mesh->texture_path.empty()) return;
    const QString path = QString::fromStdString(mesh->texture_path);
    const QFileInfo info(path);
    hasTexture = info.exists() && info.isFile() && QImageReader(path).canRead();
}

void Object3D::clearMeshAdjacency() {
    mesh->clear_connectivity();
    mesh->clear_extras();
}

void Object3D::setAlpha(float a) {
    // Phrased as an inside-the-range test so that NaN, which fails every comparison, is rejected
    // too; 1.2 likewise keeps the old value.
    if (a >= 0.0f && a <= 1.0f) alpha = a;
}

void Object3D::setColor(const QColor& c) {
    color = {float(c.redF()), float(c.greenF()), float(c.blueF())};
}

QColor Object3D::getColor() const {
    // Only the reported colour changes; the stored one is untouched and is returned again once
    // inCollision is cleared.
    if (inCollision) return QColor(Qt::red);
    // Components outside 0..1 (the constructor takes them unchecked) would make an invalid QColor.
    auto channel = [](float c) { return std::clamp(int(c * 255.0f), 0, 255); };
    // Channels are truncated, then clamped: 0.5 becomes int(127.5) = 127, while 1.2 comes to about
    // 306 and ends as 255.
    return QColor(channel(color[0]), channel(color[1]), channel(color[2]), 255);
}

void Object3D::setPlasterLook(float a) {
    color = {207.0f / 255.0f, 218.0f / 255.0f, 218.0f / 255.0f};
    // The rebuild is skipped when this crease setting is already in force, in which case
    // flatShading also stays as it is. Exact float comparison works here because creaseAngle is
    // assigned from the same constant.
    if (!(creaseMode && creaseAngle == kPlasterCreaseAngle)) {
        creaseAngle = kPlasterCreaseAngle;
        flatShading = false;
        creaseMode = true;
        rebuildBuffers(true);
    }
    shinMode = true;
    // A value outside 0..1, such as -1, is ignored by setAlpha, which lets a caller apply the
    // preset and keep the present opacity.
    setAlpha(a);
    shininess = 156.0f;
    ambientColor = {0.0f, 0.0f, 0.0f};
    specularColor = {230.0f / 255.0f, 230.0f / 255.0f, 230.0f / 255.0f};
}
