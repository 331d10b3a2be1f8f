// A small retainer design built in code: a box-shaped model whose top face (z = 0, normal +z) carries the
// four painted areas, hole markers, a support bar, a retainer support with its anchor and three additional
// arms. The record it fills is what the framework command would collect for the retainer schemes.
//
// Layout on the top face (x from -8 to 8, y from -3 to 3):
//   selection_0  x -7 .. -4, y -2 .. 2        selection_1  x 4.5 .. 7, y -2 .. 2    (main part)
//   selection_2  x -2.5 .. -0.5, y -2 .. 0.5  selection_3  x 0.5 .. 2, y -2 .. 0.5  (secondary part)
//   rhole_0 over area 0, rhole_1 over area 2, rhole_2 far above the model (no area within its radius)
//   bar_0 along x at z 3.8 and retsupp_0 along x at z 2.5 (x -1.5 .. 1.5), the anchor at x = 0 near both
//   (so a bar reading the anchor would get a loop too)
//   armAdd_0 from area 0 to area 1 at y 1.5, 0.4 over the surface; armAdd_1 from area 0 off the model
//   (-y); armAdd_2 from area 0 to area 2 at y -1.5
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/workers/frameworkjob.h"

namespace retainerdesign {

using meshkernel::Mesh;
using meshkernel::point;

// The closed surface of the box lo .. hi on a lattice of about `step`, faces wound outward.
inline Mesh* boxModel(const point& lo, const point& hi, float step) {
    int n[3];
    for (int a = 0; a < 3; ++a)
        n[a] = std::max(1, int(std::lround((hi[a] - lo[a]) / step)));
    auto* m = new Mesh;
    std::map<std::array<int, 3>, int> index;
    const auto vertex = [&](std::array<int, 3> q) {
        const auto [it, added] = index.emplace(q, int(m->vertices.size()));
        if (added) {
            point p;
            for (int a = 0; a < 3; ++a)
                p[a] = lo[a] + (hi[a] - lo[a]) * float(q[a]) / float(n[a]);
            m->vertices.push_back(p);
        }
        return it->second;
    };
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3, c = (a + 2) % 3;  // e_b x e_c = e_a
        for (int side = 0; side < 2; ++side)
            for (int u = 0; u < n[b]; ++u)
                for (int v = 0; v < n[c]; ++v) {
                    const auto at = [&](int du, int dv) {
                        std::array<int, 3> q{};
                        q[a] = side * n[a];
                        q[b] = u + du;
                        q[c] = v + dv;
                        return vertex(q);
                    };
                    const int q00 = at(0, 0), q10 = at(1, 0), q11 = at(1, 1), q01 = at(0, 1);
                    if (side == 1) {
                        m->faces.push_back({q00, q10, q11});
                        m->faces.push_back({q00, q11, q01});
                    } else {
                        m->faces.push_back({q00, q11, q10});
                        m->faces.push_back({q00, q01, q11});
                    }
                }
    }
    m->need_normals(true);
    return m;
}

// A flat patch over x0 .. x1, y0 .. y1 in the plane z, facing +z, on a lattice of `step`.
inline Mesh* flatArea(float x0, float x1, float y0, float y1, float step, float z = 0.0f) {
    const int nx = std::max(1, int(std::lround((x1 - x0) / step))),
              ny = std::max(1, int(std::lround((y1 - y0) / step)));
    auto* m = new Mesh;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            m->vertices.emplace_back(x0 + (x1 - x0) * float(i) / float(nx),
                                     y0 + (y1 - y0) * float(j) / float(ny), z);
    const auto id = [&](int i, int j) { return j * (nx + 1) + i; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            m->faces.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
            m->faces.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
        }
    m->need_normals(true);
    return m;
}

// Points from a to b about `step` apart, both ends included.
inline std::vector<point> line(const point& a, const point& b, float step) {
    const int n = std::max(1, int(std::lround(len(b - a) / step)));
    std::vector<point> points;
    for (int i = 0; i <= n; ++i)
        points.push_back(a + (b - a) * (float(i) / float(n)));
    return points;
}

inline constexpr float kStep = 0.25f;

// The painted areas on the top face, in the layout above.
struct Area {
    const char* name;
    float x0, x1, y0, y1;
};
inline constexpr Area kAreas[] = {{"selection_0", -7, -4, -2, 2},
                                  {"selection_1", 4.5f, 7, -2, 2},
                                  {"selection_2", -2.5f, -0.5f, -2, 0.5f},
                                  {"selection_3", 0.5f, 2, -2, 0.5f}};

struct Design {
    Design() {
        const point lo(-8, -3, -2), hi(8, 3, 0);
        model =
            std::make_unique<Object3D>(boxModel(lo, hi, kStep), "upper_undercut", QString(), 1, 1, 1, true);
        refined =
            std::make_unique<Object3D>(boxModel(lo, hi, kStep), "upper_refined", QString(), 1, 1, 1, true);
        for (const Area& a : kAreas)
            bands.push_back(std::make_unique<Object3D>(flatArea(a.x0, a.x1, a.y0, a.y1, kStep), a.name,
                                                       QString(), 1, 1, 1, true));
        holes.push_back(std::make_unique<Marker3D>(holeOverMain, 0.6f, point(1, 0, 0), "rhole_0", 1.0f));
        holes.push_back(std::make_unique<Marker3D>(holeOverSecondary, 0.5f, point(1, 0, 0), "rhole_1", 1.0f));
        holes.push_back(std::make_unique<Marker3D>(point(0, 0, 6), 0.5f, point(1, 0, 0), "rhole_2", 1.0f));
        const auto curve = [](std::vector<point> points, const char* name) {
            return std::make_unique<Curve3D>(std::move(points), Curve3D::RGB{1, 1, 1}, name, false, nullptr);
        };
        bar = curve(line(point(-1.5f, 0, 3.8f), point(1.5f, 0, 3.8f), kStep), "bar_0");
        retainerSupport = curve(line(point(-1.5f, 0, 2.5f), point(1.5f, 0, 2.5f), kStep), "retsupp_0");
        bothEnds = curve(line(point(-5.5f, 1.5f, 0.4f), point(5.5f, 1.5f, 0.4f), kStep), "armAdd_0");
        oneEnd = curve(line(point(-6, -1.5f, 0.4f), point(-6, -5.5f, 0.4f), kStep), "armAdd_1");
        toSecondary = curve(line(point(-4.5f, -1.5f, 0.4f), point(-1, -1.5f, 0.4f), kStep), "armAdd_2");
    }

    // What the command collects for the retainer schemes, with small test values.
    std::unique_ptr<WorkerMakeFramework> record() const {
        auto r = std::make_unique<WorkerMakeFramework>();
        r->scheme = 10;
        r->refinedModel = refined.get();
        r->modelMesh = model->mesh;
        r->modelTree = model->getKDtree();
        for (const auto& b : bands)
            r->bandSelections.push_back(b.get());
        for (const auto& h : holes)
            r->retainerHoles.push_back(h.get());
        r->supportCurves = {bar.get(), retainerSupport.get()};
        r->retainerSupportAnchors = {supportAnchor};
        r->extraArms = {bothEnds.get(), oneEnd.get(), toSecondary.get()};
        r->extraArmRadii = {0.5f, 0.5f, 0.5f};
        r->bandExtOffset = 0.6f;
        r->bandIntOffset = 0.25f;
        r->extensionExtOffset = 0.3f;  // the retainer uses the band offsets for every area
        r->extensionIntOffset = 0.05f;
        r->supportsRadius = 0.4f;
        r->cellSize = 0.33;
        r->separateSupports = true;
        r->upperArch = true;
        // As the command does before the launch: the caches the worker reads, built on this thread.
        frameworkconstructors::prepareBody(*r);
        return r;
    }

    const point holeOverMain{-5.5f, 0, 0};
    const point holeOverSecondary{-1.5f, -0.75f, 0};
    const point supportAnchor{0, 0, 2.5f};
    std::unique_ptr<Object3D> model, refined;
    std::vector<std::unique_ptr<Object3D>> bands;
    std::vector<std::unique_ptr<Marker3D>> holes;
    std::unique_ptr<Curve3D> bar, retainerSupport, bothEnds, oneEnd, toSecondary;
};

}  // namespace retainerdesign
