// The internal models of the Wexa design on an arch sheet built in code (turned over for the upper arch):
// the closed model with its shells and bars, the arch left out with nothing to unite, and every reason a
// model is not made.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "MeshKernel/MeshGenerator.h"
#include "arch_sheet.h"
#include "builders/unloadingbar.h"
#include "builders/workers/wexajob.h"
#include "mesh_checks.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

// The sheet's teeth face +y, as a lower arch; the upper arch is its mirror image in y = 0.
point onArch(bool upper, const point& p) {
    return upper ? point(p[0], -p[1], p[2]) : p;
}

Mesh arch(bool upper) {
    Mesh m = archSheet(60, 12);
    if (!upper) return m;
    for (point& v : m.vertices)
        v = onArch(true, v);
    for (auto& f : m.faces)
        std::swap(f[1], f[2]);
    return m;
}

// The ridge at angle a and the middle of the sheet's width.
point ridge(float a) {
    const float height = 5.0f + 3.0f * (1.0f + 0.3f * std::cos(8.0f * a));
    return {25.0f * std::sin(a), height, 25.0f * std::cos(a)};
}

std::unique_ptr<Mesh> box(const point& centre, float half) {
    const float b[6] = {centre[0] - half, centre[1] - half, centre[2] - half,
                        centre[0] + half, centre[1] + half, centre[2] + half};
    return std::unique_ptr<Mesh>(meshkernel::MeshGenerator().box(b));
}

struct ArchParts {
    Mesh model;
    std::unique_ptr<Mesh> shell;
    std::vector<point> bar;
};

// A shell astride the ridge at the front, and a bar along it on the side.
ArchParts parts(bool upper) {
    ArchParts p{arch(upper), box(onArch(upper, ridge(0) + point(0, 0.6f, 0)), 1.5f), {}};
    p.bar = unloadingbar::initialBarDefinition(onArch(upper, ridge(0.3f)), onArch(upper, ridge(0.6f)), upper,
                                               unloadingbar::kHalfWidth, unloadingbar::kHalfHeight, 1.0f);
    return p;
}

TEST(WexaJob, EachArchGetsAClosedModelHoldingItsShellsAndBars) {
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper" : "lower");
        ArchParts p = parts(upper);
        auto record = std::make_unique<WorkerMakeWexa>();
        (upper ? record->upperArch : record->lowerArch) = &p.model;
        (upper ? record->upperShells : record->lowerShells).push_back(p.shell.get());
        record->pointLists[std::size_t(unloadingbar::barIndex(upper, true))] = p.bar;
        ASSERT_EQ(workerInternalModels(record.get()), record.get());
        EXPECT_TRUE(record->notes.isEmpty()) << record->notes.join('\n').toStdString();
        const std::unique_ptr<Mesh>& model = upper ? record->upperMesh : record->lowerMesh;
        ASSERT_TRUE(model);
        EXPECT_FALSE(upper ? record->lowerMesh : record->upperMesh) << "the other arch has nothing to unite";
        meshchecks::expectClosedOutward(*model);
        const struct {
            const char* what;
            point at;
            bool inside;
        } probes[] = {
            {"the shell above the ridge", ridge(0) + point(0, 1.8f, 0), true},
            {"the bar above the ridge", (ridge(0.3f) + ridge(0.6f)) * 0.5f + point(0, 1.5f, 0), true},
            {"the arch below its surface", ridge(1.0f) - point(0, 1.0f, 0), true},
            {"above the arch away from the parts", ridge(-0.6f) + point(0, 2.0f, 0), false},
        };
        for (const auto& probe : probes)
            EXPECT_EQ(meshchecks::insideness(*model, onArch(upper, probe.at)) < 0, probe.inside)
                << probe.what;
        // The copy is closed, the scene's model is left as it was.
        EXPECT_GT(meshchecks::borderEdges(p.model), 0);
    }
}

TEST(WexaJob, AClosedArchModelIsUsedAsItIs) {
    // A closing pass would smooth the box's corners away.
    const std::unique_ptr<Mesh> closedArch = box(point(0, 0, 0), 5);
    const std::unique_ptr<Mesh> shell = box(point(0, 5, 0), 1);
    QStringList notes;
    const std::unique_ptr<Mesh> model = internalModel(closedArch.get(), false, {shell.get()}, {}, notes);
    ASSERT_TRUE(model) << notes.join('\n').toStdString();
    meshchecks::expectClosedOutward(*model);
    EXPECT_NEAR(meshchecks::signedVolume(*model), 1000.0 + 4.0, 1e-3);
}

TEST(WexaJob, ModelsThatCannotBeMadeAreLeftOutWithTheReason) {
    ArchParts p = parts(false);
    // Two boxes overlapping in one mesh: a self-intersecting shell no union takes.
    std::unique_ptr<Mesh> crossed = box(ridge(0), 1.5f);
    meshkernel::appendMesh(crossed.get(), box(ridge(0) + point(1, 1, 0), 1.5f).release(), true);
    const std::vector<point> notBar(20);
    const Mesh empty;
    const struct {
        const char* name;
        const Mesh* model;
        std::vector<const Mesh*> shells;
        std::vector<std::vector<point>> bars;
        bool noted;
    } cases[] = {
        {"nothing to unite", &p.model, {}, {}, false},
        {"only definitions that are no bars", &p.model, {}, {notBar}, false},
        {"no arch model", nullptr, {p.shell.get()}, {}, true},
        {"an arch model without faces", &empty, {}, {p.bar}, true},
        {"a failed union", &p.model, {p.shell.get(), crossed.get()}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList notes;
        EXPECT_FALSE(internalModel(c.model, false, c.shells, c.bars, notes));
        EXPECT_EQ(notes.size(), c.noted ? 1 : 0) << notes.join('\n').toStdString();
        if (!notes.isEmpty()) {
            EXPECT_TRUE(notes.front().contains("lower")) << notes.front().toStdString();
        }
    }
}

}  // namespace
