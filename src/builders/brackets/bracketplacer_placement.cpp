// The size class of an arch, the automatic placement of its brackets and the carry-over of a height change.
#include <easylogging++.h>

#include <QColor>
#include <QDebug>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <cmath>
#include <memory>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/rt/rtCore.h"
#include "builders/brackets/bracketplacer.h"
#include "builders/workers/workpool.h"
#include "catalogue/bracketcharts.h"

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

// The one-shot form of the test builds a collision object for a single pair and uses the identity
// transform, so both meshes must already share one coordinate system. A null mesh or a jig without
// faces counts as no collision.
bool BracketPlacer::jigCollides(const Mesh* jig, const Mesh* tooth) {
    if (!jig || !tooth || jig->faces.empty()) return false;
    return JigCollision(jig).collides(tooth->vertices, xform());
}

// Only the pointer to the jig is kept. collides reads the mesh again for face normals and for the
// distance tree, so the jig must outlive this object and stay unchanged.
BracketPlacer::JigCollision::JigCollision(const Mesh* jig) : jig(jig) {
    meshkernel::BoundingBox box;
    if (jig)
        for (const point& x : jig->vertices)
            box.add(x);
    boxMin = box.min;
    boxMax = box.max;
    // For a null or faceless jig rays stays null, which collides takes as nothing to hit.
    if (jig && !jig->faces.empty()) rays = std::make_unique<meshkernel::rtCore>(jig);
}

// Defined here because the unique_ptr members can delete the caster and the tree only where both
// types are complete.
BracketPlacer::JigCollision::~JigCollision() = default;

// Three filters of rising cost decide whether a point lies inside the jig: its box, one ray, then
// the signed distance. The first point found inside ends the search. toJig maps the points into
// the jig's coordinates. The call may build the distance tree, so it can change the object.
bool BracketPlacer::JigCollision::collides(const std::vector<point>& points, const xform& toJig) {
    if (!rays) return false;
    // A ray from a point inside the closed jig leaves it first through a face seen from behind; only such
    // points are measured exactly (the signed distance is far dearer than a ray). The direction is oblique
    // so that rays seldom run along the jig's edges.
    const point dir = meshkernel::normalized(point(0.267f, 0.535f, 0.802f));
    // In a 4x4 matrix the indices 0, 5, 10 and 15 are the diagonal, which i % 5 == 0 picks out.
    // With an exact identity the multiplication per vertex is saved.
    bool identity = true;
    for (int i = 0; i < 16; ++i)
        identity = identity && toJig[i] == (i % 5 == 0 ? 1.0 : 0.0);
    for (const point& p : points) {
        const point x = identity ? p : toJig * p;
        if (x[0] < boxMin[0] || x[1] < boxMin[1] || x[2] < boxMin[2] || x[0] > boxMax[0] ||
            x[1] > boxMax[1] || x[2] > boxMax[2])
            continue;
        // No face ahead means the point cannot be inside a closed jig. Culling must be off here,
        // because the faces sought are those struck from behind.
        if (!rays->intersect(x.data(), dir.data(), 0.0f, 1e30f, false)) continue;
        // A normal pointing along the ray means the ray is leaving the jig. With a dot product of
        // 0.8 the point stays a candidate, with -0.8 the ray is only entering and the point is
        // outside.
        if (meshkernel::dot(jig->faceNormal(int(rays->hitFaceId())), dir) <= 0) continue;
        // The tree is built for the first candidate and kept for later calls, so a jig well clear
        // of the tooth never pays for it.
        if (!bvh) bvh = std::make_unique<meshkernel::TriangleBVH>(jig);
        // Negative distance is inside; a point exactly on the surface, at 0, is no collision.
        if (bvh->signedDistance(x) < 0) return true;
    }
    return false;
}

// Loads the models of parts 0, 2 and 3 and moves them with X. The outputs are written only on
// success, and the caller then owns the meshes. With needAll false the jig and the cut may come
// back null; the bracket is required either way.
bool BracketPlacer::buildParts(const QString& tooth, const xform& X, const point& p, const point& u,
                               const point& v, bool needAll, Mesh*& bracket, Mesh*& jig, Mesh*& cut) const {
    std::unique_ptr<Mesh> b(partModel(0, tooth, 0, false));
    std::unique_ptr<Mesh> j(partModel(2, tooth, 0, false));
    std::unique_ptr<Mesh> c(partModel(3, tooth, int(partVariant), false));
    if (!b || (needAll && (!j || !c))) return false;
    const point w = meshkernel::cross(u, v);
    for (Mesh* m : {b.get(), j.get(), c.get()}) {
        if (!m) continue;
        meshkernel::apply_xform(m, X, true, true);
        // All parts get the same frame, set after the transform so that it holds exactly p, u, v
        // and w. changeBracketHeight later reads it back from the bracket as the start of the next
        // move.
        m->setFrame(p, p, u, v, w);
    }
    bracket = b.release();
    jig = j.release();
    cut = c.release();
    return true;
}

Object3D* BracketPlacer::replaceObject(const QString& name, Mesh* mesh, bool hidden) const {
    scene->removeObject3DNamed(name, false);
    return scene->addObject3D(mesh, name, false, hidden);
}

// The size class is found by vote: each tooth of the arch with a toothUsed_ marker compares its
// half crown height with the chart. The result is -1 when there is no scene or no tooth could
// vote.
int BracketPlacer::analyseTooth(bool upper) const {
    if (!scene) return -1;
    int votes[bracketcharts::kSizeClasses] = {};
    bool anyVote = false;
    for (Object3D* object : scene->getObjects3DContaining(QStringLiteral("tooth"))) {
        const QString N = bracketteeth::numberOfToothObject(object->name);
        if (N.isEmpty() || bracketteeth::isUpper(N) != upper) continue;
        const int pos = bracketteeth::position(N);
        if (pos < 1 || pos > bracketcharts::kPositions) continue;
        if (!scene->getMarker3D(QStringLiteral("toothUsed_") + N)) continue;
        const float H = halfCrownHeight(N, object);
        // halfCrownHeight answers NaN when it cannot measure, for instance without a margin line;
        // such a tooth casts no vote.
        if (!std::isfinite(H)) continue;
        float d[bracketcharts::kSizeClasses];
        const float m = chartDistances(upper, pos, H, d);
        // Every class whose distance is within m gets a vote, so one tooth can vote for several
        // classes.
        for (int k = 0; k < bracketcharts::kSizeClasses; ++k)
            if (d[k] <= m) {
                ++votes[k];
                anyVote = true;
            }
    }
    if (!anyVote) return -1;
    int best = 0;
    // The strict comparison lets the lowest class win a tie: votes of 1, 3 and 3 for classes 0, 1
    // and 2 give class 1.
    for (int k = 1; k < bracketcharts::kSizeClasses; ++k)
        if (votes[k] > votes[best]) best = k;
    return best;
}

// The output lists are parallel: entry i of each belongs to the same tooth. They are appended to,
// not cleared, and the caller owns the meshes. False means a bad size class or no arch; a tooth
// that cannot be placed goes to skipped and the result is still true.
bool BracketPlacer::placeBrackets(bool upper, int sizeClass, QStringList& teeth, std::vector<Mesh*>& brackets,
                                  std::vector<Mesh*>& jigs, std::vector<Mesh*>& cuts,
                                  std::vector<bool>& collisions, QStringList* skipped) const {
    if (sizeClass < 0 || sizeClass >= bracketcharts::kSizeClasses) return false;
    const QString archName = upper ? QStringLiteral("upperArch") : QStringLiteral("lowerArch");
    Object3D* arch = scene ? scene->getObject3D(archName) : nullptr;
    if (!arch || !arch->mesh) {
        LOG(WARNING) << "Bracket placement: no " << archName.toStdString() << " to place on";
        return false;
    }
    // The arch's caster is kept by the arch across placements. Each tooth is placed on its own: a pool
    // task with a caster of its own over the same hierarchy, the results gathered in the scene's order.
    meshkernel::rtCore* archRays = arch->getRayCaster();
    // Each task writes only to its own element, so the tasks need no lock. The mesh pointers are
    // set only when placed is true.
    struct Work {
        QString tooth;
        Object3D* object = nullptr;
        int position = 0;
        bool placed = false;
        Mesh *bracket = nullptr, *jig = nullptr, *cut = nullptr;
        bool collides = false;
    };
    std::vector<Work> work;
    for (Object3D* object : scene->getObjects3DContaining(QStringLiteral("tooth"))) {
        const QString N = bracketteeth::numberOfToothObject(object->name);
        if (N.isEmpty() || bracketteeth::isUpper(N) != upper) continue;
        const int pos = bracketteeth::position(N);
        // Positions above 5 get no bracket here, and the limit keeps the chart column position - 1
        // within 0 to 4.
        if (pos < 1 || pos > 5) continue;
        work.push_back({N, object, pos});
    }
    // The call returns only when every task is done, so the captured references stay valid, and
    // the vector must not grow meanwhile.
    QtConcurrent::blockingMap(workPool(), work, [&](Work& w) {
        // A caster holds the result of its last ray, which is read by separate calls afterwards;
        // tasks sharing one would read each other's hits.
        const std::unique_ptr<meshkernel::rtCore> rays = archRays->share();
        point p, u, v;
        bool seated = false;
        xform X;
        // The chart supplies the bracket height for this class and position. If no frame is found,
        // seated stays false and the untouched X is never used.
        if (toothFrameFromMarginLine(w.tooth, w.object, rays.get(), chartOf(upper)[sizeClass][w.position - 1],
                                     p, u, v))
            X = fitBaseToTooth(w.tooth, rays.get(), p, u, v, false, seated);
        w.placed = seated && buildParts(w.tooth, X, p, u, v, true, w.bracket, w.jig, w.cut);
        // The base is seated on the whole arch, but the jig is tested against its own tooth only.
        if (w.placed) w.collides = jigCollides(w.jig, w.object->mesh);
    });
    for (const Work& w : work) {
        if (!w.placed) {
            qDebug() << "Failed brackets" << w.tooth;
            if (skipped) skipped->append(w.tooth);
            continue;
        }
        teeth.append(w.tooth);
        brackets.push_back(w.bracket);
        jigs.push_back(w.jig);
        cuts.push_back(w.cut);
        collisions.push_back(w.collides);
    }
    return true;
}

// Carries a height change of delta over to the other brackets of the arch, leaving out the tooth
// that was edited. A tooth that cannot be moved keeps its old parts and is logged; the result is
// true in every case.
bool BracketPlacer::changeBracketHeight(bool upper, float delta, const QString& editedTooth) const {
    if (!scene) return true;
    const int jigGroup = bracketteeth::jigGroup(upper);
    for (Object3D* object : scene->getObjects3DContaining(QStringLiteral("tooth"))) {
        const QString N = bracketteeth::numberOfToothObject(object->name);
        if (N.isEmpty() || bracketteeth::isUpper(N) != upper) continue;
        const int pos = bracketteeth::position(N);
        if (pos < 1 || pos > 5 || N == editedTooth) continue;
        Object3D* oldBracket = scene->getObject3D(QStringLiteral("bracket_") + N);
        Object3D* oldJig = scene->getObject3D(QStringLiteral("jig_") + N);
        if (!oldBracket || !oldBracket->mesh || !oldJig || !object->mesh) {
            LOG(WARNING) << "Bracket height: tooth " << N.toStdString() << " has no bracket or jig";
            continue;
        }
        // The shift follows each tooth's own Z, while the bracket's X and Y axes are kept, so its
        // orientation survives. B need not lie on the surface, since fitBaseToTooth slides the
        // base along -Yb until it touches.
        const point B = oldBracket->mesh->getFrameOrigin() + delta * object->mesh->getFrameAxisZ();
        const point Xb = oldBracket->mesh->getFrameAxisX(), Yb = oldBracket->mesh->getFrameAxisY();
        bool seated = false;
        xform X;
        {
            meshkernel::rtCore rayCaster(object->mesh);
            X = fitBaseToTooth(N, &rayCaster, B, Xb, Yb, false, seated);
        }
        Mesh *bracket = nullptr, *jig = nullptr, *cut = nullptr;
        // buildParts runs only after a successful seat, and nothing in the scene has changed yet,
        // so skipping here leaves the old parts whole.
        if (!seated || !buildParts(N, X, B, Xb, Yb, true, bracket, jig, cut)) {
            LOG(WARNING) << "Bracket height: tooth " << N.toStdString() << " could not be re-seated";
            continue;
        }
        const bool collides = jigCollides(jig, object->mesh);

        // Visibility and opacity must be read before replaceObject removes the old element; the
        // same holds for the jig below.
        const bool bracketVisible = oldBracket->isVisible();
        const float bracketAlpha = oldBracket->getAlpha();
        Object3D* newBracket = replaceObject(QStringLiteral("bracket_") + N, bracket, false);
        newBracket->setPlasterLook(bracketAlpha);
        newBracket->setVisible(bracketVisible);

        const bool jigVisible = oldJig->isVisible();
        TreeViewFrame* panel = scene->getTreeViewFrame();
        // The panel's group opacity is a percentage, so 40 becomes 0.4. Without a panel the old
        // jig's own value is carried over.
        const float jigAlpha = panel ? panel->getGroupOpacity(jigGroup) / 100.0f : oldJig->getAlpha();
        Object3D* newJig = replaceObject(QStringLiteral("jig_") + N, jig, true);
        newJig->setAlpha(jigAlpha);
        newJig->setVisible(jigVisible);
        newJig->setColor(collides ? QColor(Qt::red) : QColor(Qt::blue));

        replaceObject(QStringLiteral("cut_") + N, cut, true);
    }
    return true;
}
