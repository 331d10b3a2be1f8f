// Object3D: the collision test between an object's clearance boxes and its partners' vertices, and the
// lists that record its answers.
#include <algorithm>

#include "3DObjects/Object3D.h"

using meshkernel::point;

namespace {

// Accepts the partner vertices strictly inside one of the boxes, the boxes' axes being the frame axes.
struct InsideABox : meshkernel::KDtree::CompatFunc {
    const std::vector<Object3D::CollisionBox>& boxes;
    point x, y, z;

    InsideABox(const std::vector<Object3D::CollisionBox>& b, const meshkernel::Mesh& frame)
        : boxes(b), x(frame.getFrameAxisX()), y(frame.getFrameAxisY()), z(frame.getFrameAxisZ()) {}

    bool operator()(const float* p) const override {
        const point v(p[0], p[1], p[2]);
        for (const Object3D::CollisionBox& box : boxes) {
            const point d = v - box.centre;
            if (std::abs(meshkernel::dot(x, d)) < box.halfExtents[0] &&
                std::abs(meshkernel::dot(y, d)) < box.halfExtents[1] &&
                std::abs(meshkernel::dot(z, d)) < box.halfExtents[2])
                return true;
        }
        return false;
    }
};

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
    const InsideABox inside(collisionBoxes, *mesh);
    for (std::size_t i = 0; i < collisionPartners.size(); ++i) {
        Object3D* partner = collisionPartners[i];
        // Whether some vertex in reach lies in a box does not depend on the order the vertices are
        // tried in: the nearest one that does is asked for, which lists and sorts nothing.
        const bool hit = !collisionBoxes.empty() && partner->kdTree && reach > 0.0f &&
                         partner->kdTree->nearest_point(centre.data(), reach * reach, &inside) != nullptr;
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
