// Whether the framework being designed falls apart into exactly two pieces: the selected band and
// extension areas in two groups ("selection_" names with "0" or "2", and the others) and the additional
// arms drawn between them. Every proximity test asks a KD-tree (the element's or the curve's); only the
// arms that reach no group are compared pairwise.
#include <QList>
#include <QString>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/command.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/components.h"

using meshkernel::point;

namespace {

// Squared reach between an arm and an area or another arm, and between the two first areas of a group.
constexpr float kArmReach2 = 2.0f;
constexpr float kAreaContact2 = 0.04f;

bool inGroupA(const Object3D* selection) {
    return selection->name.contains('0') || selection->name.contains('2');
}

bool armTouchesArea(const std::vector<point>& armPoints, const Object3D* area) {
    for (const point& p : armPoints)
        if (area->getNearestVertex(p, kArmReach2) >= 0) return true;
    return false;
}

bool armTouchesArm(const std::vector<point>& armPoints, const Curve3D* other) {
    for (const point& p : armPoints)
        if (other->getNearestPointIndex(p, kArmReach2) >= 0) return true;
    return false;
}

// Whether some border vertex of the smaller of the first two areas lies against the other one.
bool firstAreasTouch(const QList<Object3D*>& selections) {
    Object3D* small = selections[0];
    Object3D* other = selections[1];
    if (!small->mesh || !other->mesh) return false;
    if (other->mesh->vertices.size() < small->mesh->vertices.size()) std::swap(small, other);
    meshkernel::Mesh& mesh = *small->mesh;
    mesh.need_vertex_faces(false);
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
        if (mesh.is_boundary_vertex(int(v)) && other->getNearestVertex(mesh.vertices[v], kAreaContact2) >= 0)
            return true;
    return false;
}

}  // namespace

bool Command::touchesAnyArm(const Curve3D* arm, const QList<Curve3D*>& arms) {
    const std::vector<point> points = arm->getPoints(false);
    for (const Curve3D* other : arms)
        if (other != arm && armTouchesArm(points, other)) return true;
    return false;
}

bool Command::isGroupConnected(const QList<Object3D*>& selections, const QList<Curve3D*>& arms) {
    const bool touching = selections.size() >= 2 ? firstAreasTouch(selections) : true;
    if (arms.isEmpty()) return touching;

    // The group's areas as one mesh, each area's vertices from its offset on. The areas share no vertex,
    // so the merged vertex nearest to a point is the nearest of the areas' own nearest vertices (the
    // earlier area on a tie, as in the merged order): their trees answer for a tree of the merged mesh.
    std::vector<const Object3D*> areas;
    std::vector<std::size_t> offsets;
    std::vector<meshkernel::Mesh*> meshes;
    std::size_t total = 0;
    for (Object3D* selection : selections)
        if (selection->mesh) {
            areas.push_back(selection);
            offsets.push_back(total);
            meshes.push_back(selection->mesh);
            total += selection->mesh->vertices.size();
        }
    const auto nearestMerged = [&](const point& p) {
        long best = -1;
        float bestDistance2 = 0.0f;
        for (std::size_t k = 0; k < areas.size(); ++k) {
            const int v = areas[k]->getNearestVertex(p, kArmReach2);
            if (v < 0) continue;
            const float d2 = meshkernel::dist2(p, areas[k]->mesh->vertices[std::size_t(v)]);
            if (best < 0 || d2 < bestDistance2) best = long(offsets[k]) + v, bestDistance2 = d2;
        }
        return best;
    };

    // Once the first two areas touch, any arm reaching the group joins it: the pieces need not be known.
    if (touching) {
        for (const Curve3D* arm : arms)
            for (const point& p : arm->getPoints(false))
                if (nearestMerged(p) >= 0) return true;
        return false;
    }

    meshkernel::Mesh merged;
    meshkernel::appendMeshes(&merged, meshes, false);
    std::vector<int> components, sizes;
    meshkernel::findComponents(&merged, components, sizes, 0);
    merged.need_vertex_faces(false);
    std::vector<bool> reached(sizes.size(), false);
    for (const Curve3D* arm : arms)
        for (const point& p : arm->getPoints(false)) {
            const long v = nearestMerged(p);
            // A merged vertex outside every face belongs to no piece.
            if (v < 0 || std::size_t(v) >= merged.vertex_faces.size() || merged.vertex_faces[v].empty())
                continue;
            const int face = merged.vertex_faces[v].front();
            if (face >= 0 && std::size_t(face) < components.size() && components[face] >= 0 &&
                std::size_t(components[face]) < reached.size())
                reached[components[face]] = true;
        }
    for (bool r : reached)
        if (!r) return false;
    return true;
}

bool Command::isStructureCollapsible() {
    if (!scene) return false;
    const QList<Object3D*> selections = scene->getObjects3DContaining(QStringLiteral("selection_"));
    const QList<Curve3D*> arms = scene->getCurves3DContaining(QStringLiteral("armAdd_"));

    QList<Object3D*> groupA, groupB;
    for (Object3D* selection : selections)
        (inGroupA(selection) ? groupA : groupB).append(selection);

    // Each arm joins the group it reaches; one reaching both takes no further part.
    QList<Curve3D*> armsA, armsB, freeArms;
    for (Curve3D* arm : arms) {
        if (selections.isEmpty()) {
            freeArms.append(arm);
            continue;
        }
        const std::vector<point> points = arm->getPoints(false);
        bool touchesA = false, touchesB = false;
        for (const Object3D* selection : selections) {
            bool& flag = inGroupA(selection) ? touchesA : touchesB;
            if (!flag && selection->mesh) flag = armTouchesArea(points, selection);
        }
        if (touchesA && !touchesB)
            armsA.append(arm);
        else if (touchesB && !touchesA)
            armsB.append(arm);
        else if (!touchesA)
            freeArms.append(arm);
    }

    // Arms reaching a group only through other arms join it, pass by pass, until a pass joins none.
    for (bool attached = true; attached && !freeArms.isEmpty();) {
        attached = false;
        QList<Curve3D*> stillFree;
        for (qsizetype i = freeArms.size() - 1; i >= 0; --i) {
            Curve3D* arm = freeArms[i];
            if (touchesAnyArm(arm, armsA)) {
                armsA.append(arm);
                attached = true;
            } else if (touchesAnyArm(arm, armsB)) {
                armsB.append(arm);
                attached = true;
            } else {
                stillFree.append(arm);
            }
        }
        freeArms = stillFree;
    }

    int pieces = 0;
    if (!groupA.isEmpty() && isGroupConnected(groupA, armsA)) ++pieces;
    if (!groupB.isEmpty() && isGroupConnected(groupB, armsB)) ++pieces;

    // The arms left over make pieces of their own: one per set of arms linked arm to arm.
    const int n = int(freeArms.size());
    std::vector<std::vector<int>> adjacent(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::vector<point> points = freeArms[i]->getPoints(false);
        for (int j = 0; j < n; ++j)
            if (j != i && armTouchesArm(points, freeArms[j])) adjacent[i].push_back(j);
    }
    std::vector<int> label(static_cast<std::size_t>(n), -1);
    for (int first = 0; first < n; ++first) {
        if (label[first] != -1) continue;
        std::vector<int> stack{first};
        label[first] = pieces;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            for (int j : adjacent[i])
                if (label[j] == -1) {
                    label[j] = pieces;
                    stack.push_back(j);
                }
        }
        ++pieces;
    }
    return pieces == 2;
}
