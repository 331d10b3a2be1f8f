// The Wexa shape from the net: a closed quadratic curve through each row, a surface skinned through the
// three, tessellated; the preview subdivided twice, the final shape capped at its two borders and welded.
// And the distance check that colours the preview where the reference arches come too close.
#include <QColor>
#include <algorithm>
#include <limits>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scWexaEditor.h"
#include "Commands/editors/stageclock.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/NURBS/nlCurve.h"
#include "MeshKernel/NURBS/nlSurface.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/rt/EmbreeScene.h"
#include "MeshKernel/subdiv.h"

using meshkernel::Mesh;
using meshkernel::point;

void scWexaEditor::updateModel(bool final) {
    if (!netIsComplete()) return;
    StageClock clock;
    std::vector<meshkernel::nlCurve> curves;
    curves.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<meshkernel::nlPoint> points;
        points.reserve(row.size());
        for (const point& p : row)
            points.emplace_back(p[0], p[1], p[2], 1.0);
        curves.emplace_back(points.data(), int(points.size()), 0, 2, true, nullptr);
    }
    clock.lap(times.curves);
    std::vector<const meshkernel::nlCurve*> sections;
    for (const auto& c : curves)
        sections.push_back(&c);
    const meshkernel::nlSurface surface(sections.data(), int(sections.size()), false);
    clock.lap(times.skinning);
    Mesh* mesh = surface.tessellate(0.1);
    clock.lap(times.tessellation);
    if (!mesh) return;
    if (!final) {
        meshkernel::subdiv(mesh, 1);
        meshkernel::subdiv(mesh, 1);
        clock.lap(times.subdivision);
    } else {
        mesh = capBorders(mesh);
        clock.lap(times.caps);
    }

    if (model && scene->holdsObject3D(model)) scene->removeObject3D(model, false);
    // addObject3D hands back an element that already carries the name and leaves the mesh to us.
    scene->removeObject3DNamed(elementName, false);
    model = scene->addObject3D(mesh, elementName, false, false);
    model->setColor(QColor(Qt::green));
    clock.lap(times.scene);
    if (showDistances) {
        evalDistancesToRef(!final);
        model->setAlpha(0.6f);
    } else {
        model->setAlpha(0.8f);
    }
    clock.lap(times.distances);
}

Mesh* scWexaEditor::capBorders(Mesh* mesh) {
    std::vector<std::vector<int>> loops;
    {
        meshkernel::HoleFiller filler(mesh);
        loops = filler.holes();
    }
    mesh->need_normals(false);
    const meshkernel::MeshGenerator generator;
    std::vector<Mesh*> caps;
    for (const std::vector<int>& ids : loops) {
        if (ids.size() < 3) continue;
        std::vector<point> ringA, ringB;
        for (int id : ids) {
            const point& p = mesh->vertices[std::size_t(id)];
            ringA.push_back(p);
            ringB.push_back(p + meshkernel::normalized(mesh->normals[std::size_t(id)]));
        }
        Mesh* tube = generator.loftRings({ringA, ringB}, true);
        if (!tube) continue;

        // The inner side: the last face around the border's first vertex that reaches off the border.
        int reference = -1;
        for (const Mesh::Face& f : mesh->faces) {
            if (f[0] != ids[0] && f[1] != ids[0] && f[2] != ids[0]) continue;
            for (int k = 0; k < 3; ++k)
                if (!mesh->is_boundary_vertex(f[k])) {
                    reference = f[k];
                    break;
                }
        }
        tube->need_normals(false);
        if (reference >= 0 && !tube->normals.empty() &&
            meshkernel::dot(tube->normals[0], mesh->vertices[std::size_t(ids[0])] -
                                                  mesh->vertices[std::size_t(reference)]) < 0.0f) {
            tube->flip();
            tube->need_normals(true);
        }

        // The cap goes over ring A, the border itself: its loop is the one made of ring A's vertices
        // (0 .. n - 1), never ring B's, which lies a unit outside the border.
        const int n = int(ids.size());
        meshkernel::HoleFiller tubeFiller(tube);
        int ringALoop = -1;
        for (int k = 0; k < tubeFiller.holeCount() && ringALoop < 0; ++k) {
            std::vector<int> loop;
            tubeFiller.holeVertices(k, loop);
            if (!loop.empty() &&
                std::all_of(loop.begin(), loop.end(), [n](int v) { return v >= 0 && v < n; }))
                ringALoop = k;
        }
        if (ringALoop < 0) {
            delete tube;
            continue;
        }
        tubeFiller.fillSingleHole(ringALoop, false, false);
        tube->erase_boundary_vertices();
        caps.push_back(tube);
    }
    meshkernel::appendMeshes(mesh, caps, true);
    if (Mesh* welded = meshkernel::glueVertices(mesh, false, false, 1e-6f)) {
        delete mesh;
        mesh = welded;
    }
    return mesh;
}

void scWexaEditor::evalDistancesToRef(bool on) {
    if (!model) return;
    if (!on) {
        model->removeVertexColors();
        return;
    }
    Mesh* mesh = model->mesh;
    const long N = long(mesh->vertices.size());
    // Subdivision leaves no normals, and the loop below only reads: everything it needs is made here.
    if (mesh->normals.size() != mesh->vertices.size()) mesh->need_normals(true);
    mesh->colors.resize(std::size_t(N), meshkernel::Color(1.0f, 1.0f, 1.0f));
    const meshkernel::EmbreeScene* rays = referenceRays.get();
    const float depth = distance;
    const point* vertices = mesh->vertices.data();
    const point* normals = mesh->normals.data();
    meshkernel::Color* colours = mesh->colors.data();
#pragma omp parallel for schedule(static)
    for (long i = 0; i < N; ++i) {
        const point p = vertices[i], n = normals[i];
        point h;
        float m = std::numeric_limits<float>::max();
        if (rays->hitPoint(p, -n, h, -depth, depth)) {
            const point v(n[0], 0.0f, n[2]);
            m = -meshkernel::dot(h - p, v);
        }
        colours[i] =
            m > 0.0f && m < depth ? meshkernel::Color(1.0f, 0.0f, 0.0f) : meshkernel::Color(0.0f, 1.0f, 0.0f);
    }
    model->setUseVertexColors(true, true);
}
