// Object3D: the collision test between an object's clearance boxes and its partners' vertices, and the
// lists that record its answers.
#include <algorithm>
#include <cmath>
#include <limits>

#include "3DObjects/Object3D.h"

using meshkernel::point;

namespace {

// The partner vertices one box holds: strictly inside it, its axes being the frame axes, and strictly
// within the test's reach of the object's centre.
struct InsideTheBox : meshkernel::KDtree::CompatFunc {
    const Object3D::CollisionBox& box;
    const point* axes;
    point centre;
    float reach2;

    InsideTheBox(const Object3D::CollisionBox& b, const point* frameAxes, const point& c, float reach)
        : box(b), axes(frameAxes), centre(c), reach2(reach * reach) {}

    bool operator()(const float* p) const override {
        const point v(p[0], p[1], p[2]);
        const point d = v - box.centre;
        return std::abs(meshkernel::dot(axes[0], d)) < box.halfExtents[0] &&
               std::abs(meshkernel::dot(axes[1], d)) < box.halfExtents[1] &&
               std::abs(meshkernel::dot(axes[2], d)) < box.halfExtents[2] &&
               meshkernel::dist2(v, centre) < reach2;
    }
};

// How far from its centre a point inside the box can lie. The box is the set |X.d| < hx, |Y.d| < hy,
// |Z.d| < hz of offsets d, a parallelepiped whose corners are M^-1 (+-hx, +-hy, +-hz), M having the
// rows X, Y and Z (M^-1 = (Y x Z, Z x X, X x Y) / det M). Infinite when the axes span no volume.
double boxReach(const point* axes, const point& h) {
    const meshkernel::dpoint x(axes[0][0], axes[0][1], axes[0][2]), y(axes[1][0], axes[1][1], axes[1][2]),
        z(axes[2][0], axes[2][1], axes[2][2]);
    const meshkernel::dpoint yz = meshkernel::cross(y, z), zx = meshkernel::cross(z, x),
                             xy = meshkernel::cross(x, y);
    const double det = meshkernel::dot(x, yz);
    if (!std::isfinite(det) || det == 0.0) return std::numeric_limits<double>::infinity();
    double farthest = 0.0;
    for (double sy : {-1.0, 1.0})
        for (double sz : {-1.0, 1.0}) {
            const meshkernel::dpoint corner = (yz * double(h[0]) + zx * (sy * h[1]) + xy * (sz * h[2])) / det;
            farthest = std::max(farthest, meshkernel::len(corner));
        }
    return farthest;
}

// Whether the partner has a vertex within reach of centre inside the box. Both balls hold every vertex
// the acceptance test takes: the search runs in the smaller one.
bool boxHolds(const meshkernel::KDtree& partner, const Object3D::CollisionBox& box, const point* axes,
              const point& centre, float reach) {
    const point& h = box.halfExtents;
    if (!(h[0] > 0.0f && h[1] > 0.0f && h[2] > 0.0f)) return false;  // nothing is strictly inside
    const double apart = meshkernel::dist(box.centre, centre);
    // Some room for the rounding of the acceptance test.
    const double around = boxReach(axes, h) * (1.0 + 1e-4) + 1e-6 * (apart + 1.0);
    if (apart - around >= reach) return false;
    const InsideTheBox inside(box, axes, centre, reach);
    if (around < double(reach))
        return partner.nearest_point(box.centre.data(), std::max(float(around * around), 1e-30f), &inside);
    return partner.nearest_point(centre.data(), reach * reach, &inside);
}

template <class T>
void eraseAll(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

void Object3D::addCollisionPartner(Object3D* other, bool mutual) {
    if (!other) return;
    collisionPartners.push_back(other);
    mutualCollision.push_back(mutual);
    other->collisionHolders.push_back(this);
    inCollision = testCollisions();
}

void Object3D::addCollisionBox(const point& centre, const point& halfExtents) {
    collisionBoxes.push_back({centre, halfExtents});
}

void Object3D::clearCollisionTests() {
    for (Object3D* partner : collisionPartners) {
        // One back link per entry: a partner listed twice gives back two.
        auto link = std::find(partner->collisionHolders.begin(), partner->collisionHolders.end(), this);
        if (link != partner->collisionHolders.end()) partner->collisionHolders.erase(link);
    }
    collisionBoxes.clear();
    collisionPartners.clear();
    mutualCollision.clear();
    inCollision = !collisionList.isEmpty();
}

void Object3D::forgetPartner(Object3D* partner) {
    for (std::size_t i = collisionPartners.size(); i-- > 0;)
        if (collisionPartners[i] == partner) {
            collisionPartners.erase(collisionPartners.begin() + long(i));
            mutualCollision.erase(mutualCollision.begin() + long(i));
        }
}

void Object3D::detachCollisions() {
    // Both sides point at each other: the objects listing this one drop it, and this one's partners
    // drop their back links to it.
    for (Object3D* holder : collisionHolders)
        if (holder != this) holder->forgetPartner(this);
    for (Object3D* partner : collisionPartners)
        if (partner != this) eraseAll(partner->collisionHolders, this);
    collisionHolders.clear();
    collisionPartners.clear();
    mutualCollision.clear();
}

bool Object3D::testCollisions() {
    bool any = false;
    const point centre = mesh->bounding_sphere.center;
    const float reach = 1.5f * mesh->bounding_sphere.r;
    const point axes[3] = {mesh->getFrameAxisX(), mesh->getFrameAxisY(), mesh->getFrameAxisZ()};
    for (std::size_t i = 0; i < collisionPartners.size(); ++i) {
        Object3D* partner = collisionPartners[i];
        // Whether some vertex in reach lies in a box does not depend on the order the vertices are
        // tried in: each box asks for the nearest one it holds, searching only about itself, which
        // lists and sorts nothing.
        bool hit = false;
        if (partner->kdTree && reach > 0.0f)
            for (const CollisionBox& box : collisionBoxes)
                if ((hit = boxHolds(*partner->kdTree, box, axes, centre, reach))) break;
        setCollision(partner->name, hit);
        if (mutualCollision[i]) partner->setCollision(collisionName, hit);
        any = any || hit;
    }
    return any;
}

void Object3D::setCollision(const QString& partnerName, bool colliding) {
    if (colliding && !collisionList.contains(partnerName))
        collisionList.append(partnerName);
    else if (!colliding)
        collisionList.removeAll(partnerName);
    inCollision = !collisionList.isEmpty();
}

void Object3D::setCollisionList(const QStringList& list) {
    collisionList = list;
    inCollision = !collisionList.isEmpty();
}
