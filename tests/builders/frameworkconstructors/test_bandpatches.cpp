// Band patches cut from the working model: which areas give a patch, specks, pin holes and windows,
// the interior left on the surface, the same patches on any thread count, and the refusals. The working
// model is a grid of 0.1 mm cells split by alternating diagonals (vertices of 4 and of 8 faces), fine
// enough to need no refinement; the refined model holds the same vertices, and an area is a set of them.
#include <gtest/gtest.h>
#include <omp.h>

#include <QStringList>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/subdiv.h"
#include "builders/frameworkconstructors/bandpatches.h"

namespace {

using frameworkconstructors::BandPatch;
using frameworkconstructors::fixBands;
using meshkernel::Mesh;
using meshkernel::point;

constexpr int kCells = 60;
constexpr float kCell = 0.1f;

using Height = std::function<float(float, float)>;

float flat(float, float) {
    return 0.0f;
}
float bowl(float x, float y) {
    return 0.05f * (x * x + y * y);
}

point gridPoint(int i, int j, const Height& z) {
    const float x = i * kCell, y = j * kCell;
    return point(x, y, z(x, y));
}

Mesh grid(const Height& z = flat, int cells = kCells) {
    Mesh m;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            m.vertices.push_back(gridPoint(i, j, z));
    auto id = [cells](int i, int j) { return j * (cells + 1) + i; };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
            if ((i + j) % 2 == 0) {
                m.faces.emplace_back(a, b, c);
                m.faces.emplace_back(a, c, d);
            } else {
                m.faces.emplace_back(a, b, d);
                m.faces.emplace_back(b, c, d);
            }
        }
    return m;
}

using Pick = std::function<bool(int, int)>;

// A band area: the grid vertices the pick accepts, lifted by `lift`.
std::unique_ptr<Object3D> area(const QString& name, const Pick& pick, const Height& z = flat, float lift = 0,
                               int cells = kCells) {
    auto* m = new Mesh;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            if (pick(i, j)) m->vertices.push_back(gridPoint(i, j, z) + point(0, 0, lift));
    return std::make_unique<Object3D>(m, name, QString(), 1, 1, 1, true);
}

Pick square(int lo, int hi) {
    return [=](int i, int j) { return i >= lo && i <= hi && j >= lo && j <= hi; };
}

class BandPatches : public testing::Test {
protected:
    void use(const Height& z, int cells = kCells) {
        working = grid(z, cells);
        refined = std::make_unique<Object3D>(new Mesh(working), "upper_refined", QString(), 1, 1, 1, true);
    }
    void SetUp() override { use(flat); }
    std::vector<BandPatch> run(const std::vector<Object3D*>& areas) {
        error.clear();
        return fixBands(areas, &working, refined.get(), &error);
    }
    static int holes(Mesh& m) { return meshkernel::HoleFiller(&m).holeCount(); }
    static float maxCoordinate(const Mesh& m, int axis) {
        float v = -1e30f;
        for (const point& p : m.vertices)
            v = std::max(v, p[axis]);
        return v;
    }

    Mesh working;
    std::unique_ptr<Object3D> refined;
    QString error;
};

TEST_F(BandPatches, AreasGivePatchesOnlyWhereTheyCoverFaces) {
    auto big = area("selection_0", square(10, 50));
    auto far = area("selection_1", square(10, 50), flat, 5.0f);
    auto isolated = area("selection_2", [](int i, int j) { return i % 4 == 0 && j % 4 == 0; });
    auto none = std::make_unique<Object3D>(new Mesh, "selection_3", QString(), 1, 1, 1, true);

    EXPECT_TRUE(run({}).empty());
    const auto patches = run({far.get(), big.get(), isolated.get(), none.get()});
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(patches.size(), 1u) << "the far, isolated and empty areas give no patch";
    EXPECT_EQ(patches[0].name, "selection_0");
    const Mesh& m = *patches[0].mesh;
    EXPECT_GT(m.faces.size(), 40u * 40u * 2u * 3u) << "cut out and subdivided once more";
    EXPECT_EQ(m.vertex_faces.size(), m.vertices.size()) << "the patch comes with its vertex-to-face map";
    for (const point& p : m.vertices)
        ASSERT_EQ(p[2], 0.0f) << "border smoothing moves along the surface only";
}

TEST_F(BandPatches, OverlappingAreasGiveIndependentPatchesInTheirOrder) {
    auto a = area("selection_2", square(10, 40)), b = area("selection_0", square(30, 50));
    const auto patches = run({a.get(), b.get()});
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0].name, "selection_2");
    EXPECT_EQ(patches[1].name, "selection_0");
    EXPECT_GT(maxCoordinate(*patches[0].mesh, 0), 3.5f);
    EXPECT_LT(maxCoordinate(*patches[0].mesh, 0), 4.05f);
    EXPECT_GT(maxCoordinate(*patches[1].mesh, 0), 4.5f);
}

TEST_F(BandPatches, SpecksGoOnlyBesideALargerComponent) {
    const Pick cell = [](int i, int j) { return (i == 50 || i == 51) && (j == 50 || j == 51); };
    const Pick main = square(10, 40);
    auto withSpeck = area("selection_0", [&](int i, int j) { return main(i, j) || cell(i, j); });
    auto alone = area("selection_1", cell);
    const auto patches = run({withSpeck.get(), alone.get()});
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_LT(maxCoordinate(*patches[0].mesh, 0), 4.5f) << "the two-face speck beside the square is dropped";
    EXPECT_GT(maxCoordinate(*patches[1].mesh, 0), 4.9f) << "a lone small component stays";
}

TEST_F(BandPatches, PinHolesCloseAndWindowsStayOpen) {
    const Pick main = square(10, 50);
    // (31, 30) has four faces: its hole has four rim vertices, eight after the patch's subdivision.
    auto pin = area("selection_0", [&](int i, int j) { return main(i, j) && !(i == 31 && j == 30); });
    auto window = area("selection_1", [&](int i, int j) { return main(i, j) && !square(25, 35)(i, j); });
    auto patches = run({pin.get(), window.get()});
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(holes(*patches[0].mesh), 1) << "only the outer border is left";
    EXPECT_EQ(holes(*patches[1].mesh), 2) << "the window stays open";
}

TEST_F(BandPatches, TheInteriorStaysOnTheWorkingSurface) {
    use(bowl);
    auto a = area("selection_0", square(10, 50), bowl);
    const auto patches = run({a.get()});
    ASSERT_EQ(patches.size(), 1u);
    // Away from the border every vertex is a vertex of the working model or the midpoint of one of its edges.
    std::vector<point> onSurface = working.vertices;
    for (const Mesh::Face& f : working.faces)
        for (int e = 0; e < 3; ++e)
            onSurface.push_back(0.5f * (working.vertices[f[e]] + working.vertices[f[(e + 1) % 3]]));
    int checked = 0;
    for (const point& p : patches[0].mesh->vertices) {
        if (p[0] < 2.0f || p[0] > 4.0f || p[1] < 2.0f || p[1] > 4.0f) continue;
        float best = 1e30f;
        for (const point& q : onSurface)
            best = std::min(best, meshkernel::dist2(p, q));
        ASSERT_LT(best, 1e-10f) << p[0] << " " << p[1] << " " << p[2];
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST_F(BandPatches, ThePatchesAreTheSameOnAnyThreadCount) {
    // On a curved surface the kernel's normal sums depend on the thread count, and the smoothing moves
    // vertices along the normals.
    // Large enough for the kernel to split its loops between threads.
    constexpr int cells = 300;
    use(bowl, cells);
    auto a = area("selection_0", square(20, 200), bowl, 0, cells),
         b = area("selection_1", square(100, 280), bowl, 0, cells);
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const auto one = run({a.get(), b.get()});
    omp_set_num_threads(8);
    const auto eight = run({a.get(), b.get()});
    omp_set_num_threads(threads);
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(eight.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(one[k].mesh->vertices, eight[k].mesh->vertices);
        EXPECT_EQ(one[k].mesh->faces, eight[k].mesh->faces);
    }
}

// An arch coarser than the refined model: the area painted on it is a patch of its own faces, whose
// vertices are only some of the refined vertices in it; the rest lie on its faces and belong to it too.
// On the fine grid, where the refined model holds no further vertex, faces change nothing.
TEST_F(BandPatches, AnAreaPaintedOnACoarseArchCoversTheRefinedVerticesOnItsFaces) {
    // Faces of the model whose three vertices the pick accepts, lifted by `lift`.
    const auto facesOf = [](const Mesh& model, int cells, float scale, const Pick& pick, float lift) {
        auto* m = new Mesh;
        std::vector<int> index(model.vertices.size(), -1);
        for (const Mesh::Face& f : model.faces) {
            bool in = true;
            for (int k = 0; k < 3; ++k)
                in = in && pick(f[k] % (cells + 1), f[k] / (cells + 1));
            if (!in) continue;
            Mesh::Face g;
            for (int k = 0; k < 3; ++k) {
                if (index[f[k]] < 0) {
                    index[f[k]] = int(m->vertices.size());
                    m->vertices.push_back(model.vertices[f[k]] * scale + point(0, 0, lift));
                }
                g[k] = index[f[k]];
            }
            m->faces.push_back(g);
        }
        return std::make_unique<Object3D>(m, "selection_0", QString(), 1, 1, 1, true);
    };
    const struct {
        const char* what;
        int cells;
        float scale;  // of the grid's 0.1 mm cells
        float lift;   // of the area off the model
        std::size_t patches;
    } cases[] = {
        {"a coarse arch", 8, 8.0f, 0.0f, 1},
        {"a coarse arch, the area off it", 8, 8.0f, 0.05f, 0},
        {"a fine arch", kCells, 1.0f, 0.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Mesh model = grid(flat, c.cells);
        working = model;
        for (point& p : working.vertices)
            p = p * c.scale;
        Mesh* fine = new Mesh(working);
        while (fine->statistic(Mesh::STAT_MEAN, Mesh::STAT_EDGELEN) > frameworkconstructors::kBandEdgeLength)
            meshkernel::subdiv(fine, 0);
        refined = std::make_unique<Object3D>(fine, "upper_refined", QString(), 1, 1, 1, true);
        const Pick inside = c.cells == kCells ? square(10, 50) : square(1, 6);
        auto painted = facesOf(model, c.cells, c.scale, inside, c.lift);
        const auto patches = run({painted.get()});
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(patches.size(), c.patches);
        if (c.patches == 0) continue;
        // The patch spans the painted square, 0.8 to 4.8 (coarse) or 1 to 5 (fine) along x.
        EXPECT_GT(maxCoordinate(*patches[0].mesh, 0), 0.9f * (c.cells == kCells ? 5.0f : 4.8f));
        if (c.cells == kCells) {
            auto vertices = area("selection_0", inside);
            const auto same = run({vertices.get()});
            ASSERT_EQ(same.size(), 1u);
            EXPECT_EQ(same[0].mesh->vertices, patches[0].mesh->vertices);
            EXPECT_EQ(same[0].mesh->faces, patches[0].mesh->faces);
        }
    }
}

TEST_F(BandPatches, MissingModelsTooCoarseAModelAndAStopAreRefused) {
    auto a = area("selection_0", square(10, 50));
    std::atomic<bool> stop{true};
    Mesh coarse;
    coarse.vertices = {point(0, 0, 0), point(10000, 0, 0), point(0, 10000, 0), point(10000, 10000, 0)};
    coarse.faces = {Mesh::Face(0, 1, 2), Mesh::Face(1, 3, 2)};
    const struct {
        const char* what;
        const Mesh* working;
        const Object3D* refined;
        const std::atomic<bool>* stop;
    } cases[] = {
        {"no refined model", &working, nullptr, nullptr},
        {"no working model", nullptr, refined.get(), nullptr},
        {"a refinement past the face budget", &coarse, refined.get(), nullptr},
        {"stopped", &working, refined.get(), &stop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_TRUE(fixBands({a.get()}, c.working, c.refined, &why, c.stop).empty());
        EXPECT_FALSE(why.isEmpty());
    }
}

}  // namespace
