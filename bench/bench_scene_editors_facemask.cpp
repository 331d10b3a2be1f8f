// Drag steps of three scene editors in the real scene, 100 scripted steps each:
//   Steps/0   face mask, front view-pan handle slid up and down the profile by 3 per step (more than
//             the profile points' spacing, so that every step snaps the origin to another point)
//   Steps/1   face mask, front width (TRNY) handle dragged out and back (the pad rebuilt every step)
//   Steps/2   distalizer point, direction handle turned to and fro across the axis
//   Steps/3   clipping box, +X face dragged in and out with its plane enabled
// on the synthetic face of the tests (tests/support/synthetic_face.h: synthetic, not clinical) of 500 k
// vertices (TAVRO_BENCH_SMALL=1: a few thousand). Reports the step latency median, p95 and max (ms) and,
// for the face mask, the mean time per step of each stage: handles, part placement, pad rebuild, checks
// (normals, rim rays) and sensor. Aim: under 16 ms per step.
// Needs a display: the editors work in the real scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/editors/scClippingBox.h"
#include "Commands/editors/scDigitalDistalizerCurve.h"
#include "Commands/editors/scFaceMask.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "bench_view.h"
#include "synthetic_face.h"
#include "turn_about.h"

namespace {

using meshkernel::point;
using meshkernel::xform;

constexpr int kSteps = 100;
benchview::View* g_view = nullptr;
std::size_t g_vertices = 0;

CustomOpenGLScene* scene() {
    return g_view->scene();
}

void drag(SpecialConstructor& e, Handler3D* h, const xform& step) {
    h->transform(step, false);
    e.updateHandler(HandlerOwner::handlerNumber(h->name));
    e.updateHandler(h->name);
}

xform shift(const point& d) {
    return xform::trans(d[0], d[1], d[2]);
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

template <class Step>
std::vector<double> timeSteps(Step step) {
    std::vector<double> latencies;
    for (int i = 0; i < kSteps; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step(i);
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return latencies;
}

// Forth for 25 steps, back for 50, forth again for 25.
float swing(int i) {
    return i < 25 || i >= 75 ? 1.0f : -1.0f;
}

void BM_Steps(benchmark::State& state) {
    const int kind = int(state.range(0));
    std::vector<double> latencies;
    scFaceMask::StageTimes stages;
    bool faceMask = kind < 2;
    for (auto _ : state) {
        if (faceMask) {
            scene()->removeObject3DNamed("facemask_def", false);
            QString why;
            std::unique_ptr<scFaceMask> e = scFaceMask::create("facemask", Qt::white, 1, scene(), &why);
            if (!e) {
                state.SkipWithError("the face-mask editor did not open");
                return;
            }
            e->resetStageTimes();
            latencies = timeSteps([&](int i) {
                if (kind == 0)
                    drag(*e, e->viewPanHandle(0), shift(point(0, 0, i % 10 < 5 ? 3.0f : -3.0f)));
                else
                    drag(*e, e->moveYHandle(0), shift(0.4f * swing(i) * meshkernel::normalized(e->axisY(0))));
                e->transformHandlerCompleted(0);
            });
            stages = e->stageTimes();
        } else if (kind == 2) {
            const point pivot(-25.3f, -5, 0);
            scDigitalDistalizerCurve e(point(-12, 0, 0), point(0, 1, 0), point(0, 0, 1), point(1, 0, 0),
                                       point(0, 0, 0), pivot, scene());
            latencies = timeSteps([&](int i) {
                Handler3D* h = e.getDirectionHandler();
                drag(e, h, turnAbout(pivot, h->getAxisY(), 0.01 * swing(i)));
            });
        } else {
            scClippingBox e("clipbox", scene()->getObject3D("face"), scene());
            e.resetClippingBox();
            e.setPlaneEnabled(scClippingBox::PlusX, true);
            latencies =
                timeSteps([&](int i) { drag(e, e.getHandle(0), shift(point(-0.5f * swing(i), 0, 0))); });
            e.setPlaneEnabled(scClippingBox::PlusX, false);
        }
    }
    state.counters["median_ms"] = quantile(latencies, 0.5);
    state.counters["p95_ms"] = quantile(latencies, 0.95);
    state.counters["max_ms"] = quantile(latencies, 1.0);
    if (faceMask) {
        const double n = double(latencies.size());
        state.counters["handles_ms"] = stages.handles / n;
        state.counters["place_ms"] = stages.place / n;
        state.counters["shape_ms"] = stages.shape / n;
        state.counters["checks_ms"] = stages.checks / n;
        state.counters["sensor_ms"] = stages.sensor / n;
    }
    state.counters["face_vertices"] = double(g_vertices);
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    return benchview::runWithView(argc, argv, "bench_scene_editors_facemask", [](benchview::View& view) {
        g_view = &view;
        const int around = int(benchdata::size(1000, 64)), rings = int(benchdata::size(500, 48));
        Object3D* face = syntheticface::addFace(view.scene(), around, rings);
        g_vertices = face->mesh->vertices.size();
        auto* steps =
            benchmark::RegisterBenchmark("Steps", BM_Steps)->Unit(benchmark::kMillisecond)->Iterations(1);
        steps->ArgNames({"kind"});
        for (int kind = 0; kind < 4; ++kind)
            steps->Args({kind});
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    });
}
