// Object3D: the collision test between an object's clearance boxes and its partners' vertices, and the
// lists that record its answers.
#include <algorithm>

#include "3DObjects/Object3D.h"
#include "MeshKernel/box_query.h"

using meshkernel::point;

namespace {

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
        meshkernel::KDtree* tree = reach > 0.0f ? partner->getKDtree() : nullptr;
        if (tree)
            for (const CollisionBox& box : collisionBoxes)
                if ((hit = meshkernel::treeHasPointInBox(*tree, box.centre, box.halfExtents, axes, centre,
                                                         reach)))
                    break;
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
