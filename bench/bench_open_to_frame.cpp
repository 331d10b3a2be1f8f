// Opening a project to its first drawn frame, in the real main window, on the synthetic arches of the tests
// (tests/support/synthetic_arch.h: synthetic, not clinical): a bonding project of an upper and a lower arch
// model, about 2 x 200 k triangles and 2 x 1 M (TAVRO_BENCH_SMALL=1: a few thousand each). The road is the
// user's: the main window's open (the project reader on the pool), the scene rebuild and the hand-over to
// the workflow on the GUI thread, then everything up to the scene view's first frame swapped after them.
//   OpenToFirstFrame/<resolution>   stages as counters, each the least over the opens, in ms (the frame
//   counts the most over the opens):
//     read_ms           from the open to the reader's record back on the GUI thread
//     rebuild_ms        the scene rebuilt from the record (elements, their buffers, the view fitted)
//     workflow_ms       the hand-over to the workflow (its step started)
//     first_frame_ms    from the rebuild to the first frame of the view (its paint, then the swap) that
//                       began with both arches in the scene; the workflow's start may draw it, so it
//                       overlaps workflow_ms
//     open_ms           from the open to that frame
//     settled_ms        from the open to the last frame of the view it asked for (none for a second after)
//     frames            the frames of the view with both arches until then: 1, the overlays' changes
//                       joining the first one
//     view_frames       every frame of the view from the open until then, the model or not (the document
//                       reset inside the open may draw the emptied scene)
//   beside, on the same file and meshes (each the least over the opens):
//     decode_ms         the file's bytes read and decoded alone, no normals
//     normals_ms        then the normals of the decoded meshes, one after the other
//     spheres_ms        then their bounding spheres, one after the other
//     reader_ms         the project reader alone, called on this thread
//     stl_read_ms       both arches read from binary STL files by the kernel's reader
//     minimal_frame_ms  one frame of a minimal renderer in a view of the scene view's size on the same
//                       display: both meshes uploaded (positions, normals, indices) and drawn lit
//     ratio             open_ms / (stl_read_ms + minimal_frame_ms); the aim is 2 at most
// Needs a display (xcb, Xvfb + Mesa under CI); the settings go to a temporary folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "Commands/cmdimportmodel.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "app/mainwindow.h"
#include "bench_meshes.h"
#include "bench_view.h"
#include "documents/projectfile.h"
#include "documents/projectreader.h"
#include "documents/schemeids.h"
#include "settings/preferences.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A renderer with nothing but what a lit mesh needs: one program, one vertex and one index buffer per
// mesh, filled in the frame that draws them.
class MinimalView : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    void draw(std::vector<const Mesh*> meshes) {
        pending = std::move(meshes);
        update();
    }

protected:
    void initializeGL() override {
        initializeOpenGLFunctions();
        const bool core = context()->format().majorVersion() >= 3;
        const char* vertex =
            core ? "#version 330 core\n"
                   "in vec3 p; in vec3 n; uniform mat4 m; out float s;\n"
                   "void main() { gl_Position = m * vec4(p, 1.0); s = abs(normalize(n).z); }\n"
                 : "#version 120\n"
                   "attribute vec3 p; attribute vec3 n; uniform mat4 m; varying float s;\n"
                   "void main() { gl_Position = m * vec4(p, 1.0); s = abs(normalize(n).z); }\n";
        const char* fragment = core ? "#version 330 core\n"
                                      "in float s; out vec4 c;\n"
                                      "void main() { c = vec4(vec3(0.2 + 0.8 * s), 1.0); }\n"
                                    : "#version 120\n"
                                      "varying float s;\n"
                                      "void main() { gl_FragColor = vec4(vec3(0.2 + 0.8 * s), 1.0); }\n";
        program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertex);
        program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragment);
        program.bindAttributeLocation("p", 0);
        program.bindAttributeLocation("n", 1);
        program.link();
        if (core) vao.create();
    }

    void paintGL() override {
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        if (pending.empty()) return;
        meshkernel::point lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
        for (const Mesh* m : pending)
            for (const meshkernel::point& v : m->vertices) {
                lo = lo.min(v);
                hi = hi.max(v);
            }
        const meshkernel::point centre = 0.5f * (lo + hi);
        const float radius = 0.5f * meshkernel::len(hi - lo);
        QMatrix4x4 mvp;
        mvp.ortho(-radius, radius, -radius, radius, -radius, radius);
        mvp.translate(-centre[0], -centre[1], -centre[2]);
        program.bind();
        program.setUniformValue("m", mvp);
        if (vao.isCreated()) vao.bind();
        std::vector<float> records;
        for (const Mesh* m : pending) {
            records.resize(6 * m->vertices.size());
            for (std::size_t i = 0; i < m->vertices.size(); ++i) {
                const meshkernel::point n =
                    i < m->normals.size() ? m->normals[i] : meshkernel::point(0, 0, 1);
                for (int k = 0; k < 3; ++k) {
                    records[6 * i + k] = m->vertices[i][k];
                    records[6 * i + 3 + k] = n[k];
                }
            }
            QOpenGLBuffer vertices(QOpenGLBuffer::VertexBuffer), indices(QOpenGLBuffer::IndexBuffer);
            vertices.create();
            vertices.bind();
            vertices.allocate(records.data(), int(records.size() * sizeof(float)));
            indices.create();
            indices.bind();
            indices.allocate(m->faces.data(), int(m->faces.size() * sizeof(Mesh::Face)));
            program.enableAttributeArray(0);
            program.enableAttributeArray(1);
            program.setAttributeBuffer(0, GL_FLOAT, 0, 3, 6 * sizeof(float));
            program.setAttributeBuffer(1, GL_FLOAT, 3 * sizeof(float), 3, 6 * sizeof(float));
            glDrawElements(GL_TRIANGLES, GLsizei(3 * m->faces.size()), GL_UNSIGNED_INT, nullptr);
            vertices.release();
            indices.release();
            vertices.destroy();
            indices.destroy();
        }
        if (vao.isCreated()) vao.release();
        program.release();
        pending.clear();
    }

private:
    QOpenGLShaderProgram program;
    QOpenGLVertexArrayObject vao;
    std::vector<const Mesh*> pending;
};

struct Case {
    QString project;
    std::string upperStl, lowerStl;
    double triangles = 0;
};

MainWindow* g_window = nullptr;
MinimalView* g_minimal = nullptr;
QTemporaryDir* g_files = nullptr;
std::map<int, Case> g_cases;

// Waits for the next frame the widget swaps; false after `limitMs`.
bool waitForFrame(QOpenGLWidget* view, Clock::time_point& at, int limitMs = 60000) {
    bool swapped = false;
    const QMetaObject::Connection c = QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [&] {
        if (!swapped) at = Clock::now();
        swapped = true;
    });
    QElapsedTimer limit;
    limit.start();
    while (!swapped && limit.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(c);
    return swapped;
}

// The frames of a view: a paint of the view and the swap that shows it. A frame whose paint began with
// `ready()` true counts as showing the model.
class PaintWatch : public QObject {
public:
    PaintWatch(QOpenGLWidget* watched, std::function<bool()> ready) : view(watched), ready(std::move(ready)) {
        view->installEventFilter(this);
        swaps = connect(view, &QOpenGLWidget::frameSwapped, this, [this] {
            if (!painted) return;
            painted = false;
            lastFrame = Clock::now();
            ++count;
            if (!withModel) return;
            if (modelFrames++ == 0) firstModelFrame = lastFrame;
        });
    }
    ~PaintWatch() override {
        view->removeEventFilter(this);
        disconnect(swaps);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view && event->type() == QEvent::Paint) {
            painted = true;
            withModel = ready();
        }
        return QObject::eventFilter(watched, event);
    }
    bool modelDrawn() const { return modelFrames > 0; }
    int frames() const { return count; }

    Clock::time_point firstModelFrame, lastFrame;
    int modelFrames = 0;

private:
    QOpenGLWidget* view;
    std::function<bool()> ready;
    QMetaObject::Connection swaps;
    bool painted = false, withModel = false;
    int count = 0;
};

glWidget* sceneView() {
    return g_window->findChild<glWidget*>();
}

// The arches of one resolution, written as a bonding project and as two STL files (once per process).
const Case* prepare(int resolution) {
    auto found = g_cases.find(resolution);
    if (found != g_cases.end()) return &found->second;
    ProjectWriteData stored;
    stored.scheme = schemeid::kIndirectBonding;
    Case c;
    std::vector<std::unique_ptr<Mesh>> arches;
    for (bool upper : {true, false}) {
        const synthetic::ArchParams params{upper, resolution, 2};
        std::unique_ptr<Mesh> arch = synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
        if (!arch) return nullptr;
        const std::string stl =
            g_files->filePath(QStringLiteral("%1_%2.stl").arg(upper ? "upper" : "lower").arg(resolution))
                .toStdString();
        if (!arch->save(stl.c_str())) return nullptr;
        (upper ? c.upperStl : c.lowerStl) = stl;
        c.triangles += double(arch->faces.size());
        stored.objects.push_back(
            {upper ? "upperArch" : "lowerArch", arch.get(), Qt::white, 1.0f, true, false, false});
        arches.push_back(std::move(arch));
    }
    c.project = g_files->filePath(QStringLiteral("arches_%1.3dw").arg(resolution));
    QFile file(c.project);
    if (!file.open(QIODevice::WriteOnly) || file.write(project::encodeProject(stored)) < 0) return nullptr;
    return &(g_cases[resolution] = c);
}

struct Least {
    std::map<std::string, double> ms;
    void add(const std::string& name, double value) {
        auto [it, added] = ms.emplace(name, value);
        if (!added) it->second = std::min(it->second, value);
    }
};

void BM_OpenToFirstFrame(benchmark::State& state) {
    const Case* c = prepare(int(state.range(0)));
    if (!c) {
        state.SkipWithError("the synthetic arches could not be prepared");
        return;
    }
    CmdImportModel* open = nullptr;
    for (QObject* command : g_window->getCommands())
        if (auto* o = qobject_cast<CmdImportModel*>(command)) open = o;
    glWidget* view = sceneView();
    if (!open || !view) {
        state.SkipWithError("the main window has no open command or no scene view");
        return;
    }
    Least least;
    int mostFrames = 0, mostViewFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_window->resetDocument();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        // The first frame that shows the model may be drawn inside the workflow's start, which lets the
        // window repaint: watch every paint of the view from the open on. A swap alone is no frame: the
        // window swaps whenever any of its widgets repaints, the view's last picture composed in.
        CustomOpenGLScene* scene = g_window->getScene();
        PaintWatch paints(
            view, [scene] { return scene->getObject3D("upperArch") && scene->getObject3D("lowerArch"); });
        const auto start = Clock::now();
        g_window->openDocument(c->project);
        QElapsedTimer limit;
        limit.start();
        while ((open->isLoading() || !paints.modelDrawn()) && limit.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // What the open still asks of the view once the first frame is up: the frames it requested,
        // until none has been drawn for a second.
        for (int seen = paints.frames();; seen = paints.frames()) {
            limit.restart();
            while (paints.frames() == seen && limit.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (paints.frames() == seen) break;
        }
        const Clock::time_point firstFrame = paints.firstModelFrame, settled = paints.lastFrame;
        const bool modelDrawn = paints.modelDrawn();

        state.PauseTiming();
        if (!modelDrawn) {
            state.SkipWithError("the project did not open to a drawn frame");
            break;
        }
        auto before = start;
        Clock::time_point rebuilt = start;
        for (const auto& [stage, at] : open->loadMarks()) {
            least.add(stage, msBetween(before, at));
            if (std::string(stage) == "rebuild_ms") rebuilt = at;
            before = at;
        }
        least.add("first_frame_ms", msBetween(rebuilt, firstFrame));
        least.add("open_ms", msBetween(start, firstFrame));
        least.add("settled_ms", msBetween(start, settled));
        // A second frame in any one open counts: the most over the opens.
        mostFrames = std::max(mostFrames, paints.modelFrames);
        mostViewFrames = std::max(mostViewFrames, paints.frames());

        // The peers, on the same file and meshes.
        {
            auto t = Clock::now();
            QFile file(c->project);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            ProjectContents contents;
            QString reason;
            project::decodeProject(bytes, contents, &reason);
            least.add("decode_ms", msBetween(t, Clock::now()));
            t = Clock::now();
            for (ObjectRecord& r : contents.objects)
                r.mesh->need_normals();
            least.add("normals_ms", msBetween(t, Clock::now()));
            t = Clock::now();
            for (ObjectRecord& r : contents.objects)
                r.mesh->need_bounding_sphere();
            least.add("spheres_ms", msBetween(t, Clock::now()));
            t = Clock::now();
            delete loadProjectFile(c->project, QString());
            least.add("reader_ms", msBetween(t, Clock::now()));
        }
        auto t = Clock::now();
        std::unique_ptr<Mesh> upper(Mesh::load(c->upperStl.c_str())), lower(Mesh::load(c->lowerStl.c_str()));
        least.add("stl_read_ms", msBetween(t, Clock::now()));
        if (!upper || !lower) {
            state.SkipWithError("the STL files did not read back");
            break;
        }
        g_minimal->draw({upper.get(), lower.get()});
        t = Clock::now();
        Clock::time_point minimalFramed;
        if (!waitForFrame(g_minimal, minimalFramed)) {
            state.SkipWithError("the minimal renderer drew no frame");
            break;
        }
        least.add("minimal_frame_ms", msBetween(t, minimalFramed));
        state.ResumeTiming();
    }
    for (const auto& [name, ms] : least.ms)
        state.counters[name] = ms;
    state.counters["frames"] = mostFrames;
    state.counters["view_frames"] = mostViewFrames;
    const double peer = least.ms["stl_read_ms"] + least.ms["minimal_frame_ms"];
    if (peer > 0) state.counters["ratio"] = least.ms["open_ms"] / peer;
    state.counters["triangles"] = c->triangles;
}

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    if (!benchview::prepareDisplay(argc, argv, "bench_open_to_frame")) return 1;
    QApplication app(argc, argv);
    QTemporaryDir settingsDir, files;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    g_files = &files;
    {
        Preferences preferences;
        MainWindow window(&preferences);
        window.resize(1000, 700);
        window.show();
        g_window = &window;
        MinimalView minimal;
        g_minimal = &minimal;
        QElapsedTimer limit;
        limit.start();
        while ((!sceneView() || !sceneView()->isValid()) && limit.elapsed() < 20000)
            QCoreApplication::processEvents();
        if (!sceneView() || !sceneView()->isValid()) {
            std::fprintf(stderr, "bench_open_to_frame: no OpenGL context\n");
            return 1;
        }
        minimal.resize(sceneView()->size());
        minimal.show();
        Clock::time_point ignored;
        waitForFrame(&minimal, ignored);
        // Resolutions: about 200 k and 1 M triangles per arch model.
        auto* bench = benchmark::RegisterBenchmark("OpenToFirstFrame", BM_OpenToFirstFrame)
                          ->Unit(benchmark::kMillisecond)
                          ->Iterations(benchdata::size(3, 1));
        if (std::getenv("TAVRO_BENCH_SMALL"))
            bench->Arg(16);
        else
            bench->Arg(155)->Arg(346);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        window.resetDocument();
        g_minimal = nullptr;
        g_window = nullptr;
    }
    return 0;
}
