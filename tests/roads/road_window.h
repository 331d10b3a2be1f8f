// The window roads' harness: a shown main window driven only as a user drives it. Mouse events go to the
// 3-D view's viewport at the pixel where a model point shows in the frame last drawn (the view's own
// camera projects it), buttons are clicked with the mouse where they are shown, keys are typed into the
// window, and message boxes and file dialogs are answered by the answerers that watch for them. Nothing
// here calls a command's slot or a pick function; the one setting made is the factory build parameters, as
// an installation is set up.
//
// The fixture's helpers, roughly in the order a road uses them:
//   arches()                the synthetic arches with a palate (synthetic, not clinical), as STL files,
//                           each one closed surface
//   startWorkflow(tile, m)  the workflow page: the scheme's tile, then the models imported
//   orientUpperArch()       the orientation from the five reference points of the upper arch
//   toothVertices(numbers)  teeth as vertices of the model, taken before the orientation moves it
//   paintOn(model, ps, ..)  a brush stroke at each point; paintBands(molars) the band areas
//   click(button)           a left click at the middle of a shown, enabled button
//   clickAndWait(button)    the click, then waitIdle(); nextTo(page) Next and the page it must show
//   clickStep(kind)         the step bar's button of a step kind
//   showView(keys)          a standard view through its shortcut; viewShowing() the first that shows points
//   doubleClickOnModel(..)  a double-click on a model point that shows (turning the view when it must)
//   strokeOver(points)      a brush stroke: double-click, drag through the points, release
//   dragSlider(s, value)    the handle of a slider, on a page or over the view, dragged to a value
//   type(key, modifiers)    a key typed into the window
//   saveCloseAndReopen(n)   Ctrl+S, the window closed, a new one started, the project opened with Ctrl+O
//   waitIdle()              until the application pool has no job left (set TAVRO_ROAD_WAITS to list them)
// A point is only double-clicked where it is the front-most thing at its pixel: frontOf() finds, of a
// model's vertices near a wanted point, one that the view shows, as the user would aim at it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QKeySequence>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customgraphicsview.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/wizard.h"
#include "Commands/workflowsteps.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/kdtree.h"
#include "app/mainwindow.h"
#include "builders/workers/workpool.h"
#include "documents/meshfilewriter.h"
#include "forms/mainwindowform.h"
#include "mainwindow_test_support.h"
#include "modal_answers.h"
#include "settings/preferences.h"
#include "step_bar.h"
#include "synthetic_palate.h"
#include "turned_arch.h"

namespace roads {

using meshkernel::Mesh;
using meshkernel::point;

// The longest pool job of a road on software GL; only keeps a hang from blocking the suite.
constexpr int kJobLimitMs = 120000;
// A wait longer than this is one the user notices (the pool is looked at every 20 ms).
constexpr qint64 kNoticedWaitMs = 50;

// A turned synthetic arch with its palate, as a scan would come in.
struct RoadArch {
    turnedarch::Arch arch;
    QString file;
};

class RoadTest : public testing::Test {
protected:
    void SetUp() override {
        meshkernel::enable_messages(false);
        QApplication::setQuitOnLastWindowClosed(false);
        QCoreApplication::setOrganizationDomain("Tavro");
        QCoreApplication::setApplicationName("3DTavroViewer");
        QSettings(QCoreApplication::organizationDomain(), QCoreApplication::applicationName()).clear();
        preferences = std::make_unique<Preferences>();
        // A new store holds sizes of 0 until the installation is set up with the factory values.
        preferences->resetBuildParameters();
        ASSERT_NO_FATAL_FAILURE(startWindow());
    }
    // A new main window, shown and active, as the program starts one (a closed one goes first).
    void startWindow() {
        window.reset();
        window = std::make_unique<MainWindow>(preferences.get());
        window->resize(1400, 900);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
        drawFrame();
    }
    void TearDown() override {
        waitIdle();
        // A wait the user notices shows the busy page with what runs.
        const bool listed = qEnvironmentVariableIsSet("TAVRO_ROAD_WAITS");
        for (const Wait& w : waits) {
            if (w.busyMs > kNoticedWaitMs && w.titles.empty())
                ADD_FAILURE() << "a wait of " << w.busyMs << " ms without the busy page";
            if (listed)
                std::printf("wait %6lld ms: %s\n", static_cast<long long>(w.busyMs),
                            QStringList(w.titles.begin(), w.titles.end())
                                .join(" | ")
                                .simplified()
                                .toUtf8()
                                .constData());
        }
        window.reset();
        preferences.reset();
    }

    Ui_MainWindow& ui() { return *window->getUi(); }
    Wizard& wizard() { return *window->getWizard(); }
    CustomOpenGLScene& scene() { return *window->getScene(); }
    QWidget* viewport() { return ui().OGLWidget->viewport(); }
    QString file(const QString& name) const { return dir.filePath(name); }

    // The upper and lower synthetic arches, each with its palate sewn into its gum as one closed surface
    // (as a scan has it: no second sheet for a boolean to refuse), turned away from the standard frame and
    // written as binary STL files.
    void arches() {
        for (bool upper : {true, false}) {
            RoadArch& a = upper ? upperArch : lowerArch;
            a.arch = turnedarch::makeArch(upper);
            ASSERT_TRUE(a.arch.turned) << "the synthetic arch union failed";
            synthetic::ArchParams params;
            params.upper = upper;
            const std::unique_ptr<Mesh> palateArch =
                synthetic::palateArchModel(params, a.arch.teeth, TAVRO_TEST_CACHE, 1.0f);
            ASSERT_NE(palateArch, nullptr) << "the synthetic arch union with the palate failed";
            Mesh withPalate(*palateArch);
            for (point& v : withPalate.vertices)
                v = a.arch.turn * v;
            a.arch.turned = std::make_unique<Mesh>(withPalate);
            a.file = file(upper ? "upper.stl" : "lower.stl");
            ASSERT_TRUE(saveMeshFile(a.file, withPalate));
        }
    }

    // The workflow page: "Change Workflow" when the tiles are not shown, the scheme's tile (its product
    // dialog accepted), then the arches named imported through their file dialogs.
    void startWorkflow(QAbstractButton* tile, std::initializer_list<RoadArch*> models) {
        ASSERT_NO_FATAL_FAILURE(click(stepButton(0)));
        ASSERT_EQ(currentPage(), ui().pageWizardStart);
        if (!tile->isVisible()) ASSERT_NO_FATAL_FAILURE(click(ui().pbWorkFlows));
        {
            ModalAnswers answers(QMessageBox::Ok, true);
            ASSERT_NO_FATAL_FAILURE(clickAndWait(tile));
        }
        for (RoadArch* model : models) {
            const bool upper = model == &upperArch;
            files.queue(model->file);
            ASSERT_NO_FATAL_FAILURE(clickAndWait(upper ? ui().pbImportUpperArch : ui().pbImportLowerArch));
            ASSERT_NE(scene().getObject3D(upper ? "upperArch" : "lowerArch"), nullptr);
        }
    }

    // The orientation: the page's pick button, then the five reference points double-clicked on the upper
    // arch as the prompts ask; the evaluation runs, and Next accepts it.
    void orientUpperArch() {
        ASSERT_NO_FATAL_FAILURE(clickStep(StepKind::Orientation));
        ASSERT_EQ(currentPage(), ui().pageOrientOrthoModels);
        const std::vector<point> picks(upperArch.arch.picks.begin(), upperArch.arch.picks.end());
        // The lower arch bites on the upper one's crowns: out of the way.
        ASSERT_NO_FATAL_FAILURE(dragSlider(panelSlider("hsLowerOpacity"), 0));
        ASSERT_TRUE(viewShowing("upperArch", picks)) << "no standard view shows the five reference points";
        ASSERT_NO_FATAL_FAILURE(click(ui().pbPickRefsPoints));
        for (const point& p : picks)
            ASSERT_NO_FATAL_FAILURE(doubleClickOnModel("upperArch", p, 3.0f));
        ASSERT_TRUE(waitIdle());
        shot("orient-picked");

        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
        ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().tbNext));
        EXPECT_NE(scene().getObject3D("upper_refined"), nullptr);
    }

    // Teeth of the upper arch as vertices of its model (the nearest to each tooth's centre), which keeps
    // its vertices as it is oriented: taken before, read after.
    std::vector<std::size_t> toothVertices(std::initializer_list<int> numbers) {
        std::vector<std::size_t> found;
        const Mesh& m = *scene().getObject3D("upperArch")->mesh;
        const meshkernel::KDtree tree(m.vertices);
        for (int number : numbers) {
            const point at = upperArch.arch.turn * turnedarch::tooth(upperArch.arch.teeth, number)->origin;
            found.push_back(std::size_t(tree.nearest_index(at.data(), 100.0f)));
        }
        return found;
    }
    // Where the bands go.
    std::vector<std::size_t> firstMolars() { return toothVertices({16, 26}); }
    // The element's vertex furthest to the front (+z in the standard frame, where the front teeth are) or to
    // the back: a band's end, where arms and supports start.
    point furthest(const char* element, bool front) {
        const std::vector<point>& v = scene().getObject3D(element)->mesh->vertices;
        return *std::max_element(v.begin(), v.end(), [front](const point& a, const point& b) {
            return front ? a[2] < b[2] : a[2] > b[2];
        });
    }
    // A brush of about `radius` mm (its slider dragged), then a stroke at each of the points of the model,
    // seen from below (the upper arch's crowns) or in the first standard view that shows them all.
    void paintOn(const QString& model, const std::vector<point>& points, QSlider* radiusSlider, float radius,
                 bool fromBelow = true) {
        Object3D* target = scene().getObject3D(model);
        ASSERT_NE(target, nullptr) << model.toStdString();
        target->mesh->need_bounding_sphere();
        ASSERT_NO_FATAL_FAILURE(
            dragSlider(radiusSlider, int(std::lround(radius * 4000.0f / target->mesh->bounding_sphere.r))));
        if (fromBelow)
            showView(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Down));
        else
            ASSERT_TRUE(viewShowing(model, points, 4.0f)) << "no standard view shows the points";
        for (const point& p : points) {
            const std::optional<point> at = frontOf(model, p, 4.0f);
            ASSERT_TRUE(at.has_value()) << "the point does not show";
            ASSERT_NO_FATAL_FAILURE(strokeOver({*at}));
        }
        ASSERT_GT(target->mesh->face_selection.count(), 0u) << "the strokes painted nothing";
    }
    // The band areas over the first molars (vertices of the working arch).
    void paintBands(const std::vector<std::size_t>& molars) {
        ASSERT_EQ(currentPage(), ui().pageSelection);
        Object3D* arch = scene().getObject3D(wizard().workingArchName());
        ASSERT_NE(arch, nullptr);
        std::vector<point> at;
        for (std::size_t v : molars)
            at.push_back(arch->mesh->vertices[v]);
        ASSERT_NO_FATAL_FAILURE(paintOn(arch->name, at, ui().hsLocalSelectionRadius, 3.0f));
        shot("bands-painted");
    }

    // --- widgets ---

    // A left click in the middle of the button, which must be shown and enabled.
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not shown";
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " is disabled";
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        settle();
    }
    // A click on the button, then the wait for what it started on the pool.
    void clickAndWait(QAbstractButton* button) {
        ASSERT_NO_FATAL_FAILURE(click(button));
        ASSERT_TRUE(waitIdle());
    }
    // The step bar's button of the variable part (0: "Workflow").
    QAbstractButton* stepButton(int variable) { return stepBarButton(ui(), variable); }
    void clickStep(StepKind kind) {
        ASSERT_GT(stepNumberOfKind(wizard(), kind), 0) << "the scheme has no such step";
        ASSERT_NO_FATAL_FAILURE(click(stepBarButtonOfKind(ui(), wizard(), kind)));
        waitIdle();
    }
    void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A closed dialog gives the window back its activation through the window manager, which the test
        // display lacks: the window's shortcuts would take no key.
        if (!QApplication::activeModalWidget() && !window->isActiveWindow()) {
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus ? focus : window.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        // QTest releases a modifier key with the modifier still set, and the application keeps what the last
        // key event said: a keyboard reports none held once the keys are up (a brush would read Shift).
        if (modifiers != Qt::NoModifier) QTest::keyRelease(target, Qt::Key_Shift, Qt::NoModifier);
        settle();
    }
    QWidget* currentPage() { return ui().stackedWidgetCommandUI->currentWidget(); }
    // The window as shown, into the folder TAVRO_ROAD_SHOTS names (when it does): for looking at a road.
    void shot(const QString& name) {
        const QString folder = qEnvironmentVariable("TAVRO_ROAD_SHOTS");
        if (folder.isEmpty()) return;
        drawFrame();
        // The screen's picture holds the 3-D view's frame, which a widget grab leaves out.
        QGuiApplication::primaryScreen()->grabWindow(window->winId()).save(folder + "/" + name + ".png");
    }

    // --- the 3-D view ---

    // Draws a frame now, so that the camera the next projection reads is the one on screen.
    void drawFrame() {
        viewport()->repaint();
        settle();
    }
    // A standard view through its shortcut in the View menu (Shift+Alt+Up: top, ...).
    void showView(const QKeySequence& keys) {
        const QKeyCombination combination = keys[0];
        type(combination.key(), combination.keyboardModifiers());
        drawFrame();
    }
    // The first standard view (through its shortcut) in which every one of the points shows on the model.
    bool viewShowing(const QString& model, const std::vector<point>& points, float reach = 3.0f) {
        const QKeySequence views[] = {
            QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Down), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Up),
            QKeySequence(Qt::SHIFT | Qt::Key_Down),           QKeySequence(Qt::SHIFT | Qt::Key_Up),
            QKeySequence(Qt::SHIFT | Qt::Key_Left),           QKeySequence(Qt::SHIFT | Qt::Key_Right)};
        for (const QKeySequence& view : views) {
            const QKeyCombination turn = view[0];
            type(turn.key(), turn.keyboardModifiers());
            // Fit All: a step may have zoomed in on a part.
            showView(QKeySequence(Qt::SHIFT | Qt::Key_F));
            bool all = true;
            for (const point& p : points)
                all = all && frontOf(model, p, reach).has_value();
            if (all) return true;
        }
        return false;
    }
    // The viewport pixel where p shows in the last drawn frame.
    QPoint pixelOf(const point& p) {
        const point s = scene().projectToScreen(p);
        return QPoint(int(std::lround(s[0])), int(std::lround(s[1])));
    }
    bool onScreen(const QPoint& pixel) { return viewport()->rect().adjusted(2, 2, -2, -2).contains(pixel); }

    // Of the named model's vertices within `reach` of `wanted`, the nearest to it that is the first thing the
    // ray through its pixel meets on that model, seen in the frame on screen: where a user would aim.
    std::optional<point> frontOf(const QString& model, const point& wanted, float reach = 2.0f) {
        drawFrame();
        Object3D* object = scene().getObject3D(model);
        if (!object || !object->mesh) return std::nullopt;
        std::vector<std::pair<float, point>> near;
        for (const point& v : object->mesh->vertices)
            if (const float d = meshkernel::dist(v, wanted); d <= reach) near.push_back({d, v});
        std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [d, v] : near) {
            const QPoint pixel = pixelOf(v);
            if (!onScreen(pixel)) continue;
            point o, dir, hit;
            int face = -1;
            scene().screenToRay(pixel, o, dir);
            if (!object->pickFace(o, dir, hit, face)) continue;
            // Half a millimetre: the pixel's own rounding on the synthetic arches.
            if (meshkernel::dist(hit, v) < 0.5f) return hit;
        }
        return std::nullopt;
    }

    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = viewport();
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, modifiers);
        QApplication::sendEvent(target, &event);
    }
    void doubleClickAt(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_TRUE(onScreen(at)) << at.x() << "," << at.y() << " is outside the view";
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, modifiers);
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
        // No frame drawn here: whatever projects a point next draws one first (a frame on software GL
        // costs up to a second under load, and the roads click hundreds of times).
        settle();
    }
    // A double-click where the model point p shows.
    void doubleClickOn(const point& p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        drawFrame();
        doubleClickAt(pixelOf(p), modifiers);
    }
    // A double-click on the front-most point of the model near `wanted`, turned to a standard view that
    // shows it when the one on screen does not; fails when none does.
    void doubleClickOnModel(const QString& model, const point& wanted, float reach = 2.0f) {
        std::optional<point> at = frontOf(model, wanted, reach);
        if (!at) {
            ASSERT_TRUE(viewShowing(model, {wanted}, reach))
                << "no standard view shows the point on " << model.toStdString();
            at = frontOf(model, wanted, reach);
        }
        ASSERT_TRUE(at.has_value()) << "no point of " << model.toStdString() << " near the wanted one shows";
        // frontOf has just drawn the frame the pixel is read from.
        doubleClickAt(pixelOf(*at));
    }
    // A brush stroke: the double-click starts it and the button stays down while the mouse goes through
    // the points' pixels, a few steps between each two.
    void strokeOver(const std::vector<point>& points) {
        ASSERT_FALSE(points.empty());
        drawFrame();
        std::vector<QPoint> pixels;
        for (const point& p : points)
            pixels.push_back(pixelOf(p));
        const QPoint first = pixels.front();
        ASSERT_TRUE(onScreen(first));
        mouse(QEvent::MouseMove, first, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, first, Qt::LeftButton, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, first, Qt::LeftButton, Qt::LeftButton);
        QPoint last = first;
        for (std::size_t i = 1; i < pixels.size(); ++i)
            for (int step = 1; step <= 4; ++step) {
                const QPoint at = last + (pixels[i] - last) * step / 4;
                mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                QApplication::processEvents();
            }
        mouse(QEvent::MouseButtonRelease, pixels.back(), Qt::LeftButton, Qt::NoButton);
        settle();
        drawFrame();
    }

    // The viewport pixel of a point of a widget floating over the 3-D view (the visibility panel, the tool
    // bar): the scene holds such widgets in proxies.
    QPoint viewportPixelOf(QWidget* widget, const QPoint& local) {
        QWidget* top = widget->window();
        if (QGraphicsProxyWidget* proxy = top->graphicsProxyWidget()) {
            const QPointF inScene = proxy->mapToScene(QPointF(widget->mapTo(top, local)));
            return ui().OGLWidget->mapFromScene(inScene);
        }
        return widget->mapTo(viewport(), local);
    }
    // A slider of the visibility panel by its name ("hsLowerOpacity", ...).
    QSlider* panelSlider(const char* name) {
        QWidget* panel = scene().getTreeViewFrame();
        return panel ? panel->findChild<QSlider*>(QString::fromLatin1(name)) : nullptr;
    }
    // A drag of the handle of a slider to the place of `value`: on a page, or floating over the view.
    void dragSlider(QSlider* slider, int value) {
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(slider->isVisible() && slider->isEnabled()) << slider->objectName().toStdString();
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        const QRect handle =
            slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        const int span = slider->width() - handle.width();
        const QPoint from = handle.center();
        const QPoint to(handle.width() / 2 + QStyle::sliderPositionFromValue(slider->minimum(),
                                                                             slider->maximum(), value, span),
                        from.y());
        const bool floating = slider->window()->graphicsProxyWidget() != nullptr;
        // Over the view the events go where the user's mouse is, to the view; a page's slider takes them.
        auto send = [&](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
            if (floating) return mouse(type, viewportPixelOf(slider, at), button, held);
            QMouseEvent event(type, QPointF(at), QPointF(slider->mapToGlobal(at)), button, held,
                              Qt::NoModifier);
            QApplication::sendEvent(slider, &event);
        };
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 5; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / 5, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        settle();
        drawFrame();
    }

    // --- the document ---

    // Saved with Ctrl+S (an untitled document asks where: `name` in the test folder), the window closed
    // (the saved document asks only whether to leave), the program started again and the project opened
    // with Ctrl+O.
    void saveCloseAndReopen(const QString& name) {
        const QString project = file(name);
        files.queue(project);
        type(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(waitIdle());
        ASSERT_TRUE(QFileInfo::exists(project)) << "Ctrl+S saved nothing";
        boxes.seen.clear();
        boxes.queue(QMessageBox::Yes);
        ASSERT_TRUE(window->close());
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_EQ(boxes.seen[0].text, "Exit from 3DTavro Viewer");
        ASSERT_NO_FATAL_FAILURE(startWindow());
        files.queue(project);
        type(Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(waitIdle());
        ASSERT_EQ(window->getDocumentPath(), project);
    }

    // --- waiting ---

    // Until the application pool has had no job for a few turns of the event loop: a job's completion runs
    // on the next turn and often starts the next job.
    // What the busy page said meanwhile is kept: a wait the user sits through must say what runs.
    bool waitIdle(int limitMs = kJobLimitMs) {
        QElapsedTimer clock;
        clock.start();
        Wait wait;
        int quiet = 0;
        while (quiet < 3) {
            if (clock.elapsed() > limitMs) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            const bool busy = workPool()->activeThreadCount() > 0;
            quiet = busy ? 0 : quiet + 1;
            if (!busy) continue;
            if (window && ui().stackedWidgetCommandUI->currentIndex() == 0 &&
                !ui().labelWaitMessage->text().isEmpty())
                wait.titles.insert(ui().labelWaitMessage->text());
            const qint64 before = clock.elapsed();
            QTest::qWait(20);
            wait.busyMs += clock.elapsed() - before;
        }
        if (wait.busyMs > 0) waits.push_back(std::move(wait));
        return true;
    }
    // A wait of the pool and the busy page's titles seen during it.
    struct Wait {
        qint64 busyMs = 0;
        std::set<QString> titles;
    };
    std::vector<Wait> waits;

    // Next, its work waited for, and the page of the next step shown.
    void nextTo(QWidget* page) {
        ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().tbNext));
        ASSERT_EQ(currentPage(), page);
    }

    // --- the expander's workflow ---

    // After the orientation: the expander, which places itself, finished with Next; then the band areas
    // painted over the first molars with the undercut correction left as it starts.
    void expanderPlacedAndBandsPainted(const std::vector<std::size_t>& molars) {
        EXPECT_EQ(currentPage(), ui().pageRPEPositioner);
        ASSERT_NE(scene().getObject3D("Expander"), nullptr);
        ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().tbNext));
        EXPECT_NE(scene().getFirstObject3DContaining("expander_"), nullptr);
        EXPECT_EQ(currentPage(), ui().pageSelection);
        EXPECT_FALSE(ui().cbDisableUndercutCorrection->isChecked());
        ASSERT_NO_FATAL_FAILURE(paintBands(molars));
    }

    // --- the exported framework ---

    // The framework page's export to `name` in the test folder, its report read, and the body written read
    // back into `body`.
    void exportFramework(const QString& name, std::unique_ptr<Mesh>& body) {
        const QString exported = file(name);
        files.queue(exported);
        boxes.queue(QMessageBox::Ok);
        ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbExportFrameWork));
        ASSERT_FALSE(boxes.seen.isEmpty());
        EXPECT_EQ(boxes.seen.last().text, "The framework has been exported.");
        body.reset(Mesh::loadString(exported.toStdString()));
        ASSERT_NE(body, nullptr);
        ASSERT_GT(body->faces.size(), 0u);
    }
    // The median distance of the points to the body's surface: a part the body holds lies within its
    // thickness of it.
    static float medianDistance(const meshkernel::TriangleBVH& body, const std::vector<point>& points) {
        std::vector<float> d;
        for (std::size_t i = 0; i < points.size(); i += std::max<std::size_t>(1, points.size() / 200))
            d.push_back(std::fabs(body.signedDistance(points[i])));
        if (d.empty()) return std::numeric_limits<float>::infinity();
        std::nth_element(d.begin(), d.begin() + std::ptrdiff_t(d.size() / 2), d.end());
        return d[d.size() / 2];
    }

    // The body holds each named element (its vertices) and each named curve (its points) within 1.5 mm of
    // its surface: an arm's or a support's centre line lies within its radius of it.
    void expectBodyHolds(const meshkernel::TriangleBVH& body, std::initializer_list<const char*> elements,
                         std::initializer_list<const char*> curves) {
        for (const char* name : elements) {
            const Object3D* element = scene().getObject3D(name);
            ASSERT_NE(element, nullptr) << name;
            EXPECT_LT(medianDistance(body, element->mesh->vertices), 1.5f) << name;
        }
        for (const char* name : curves) {
            const Curve3D* curve = scene().getCurve3D(name);
            ASSERT_NE(curve, nullptr) << name;
            EXPECT_LT(medianDistance(body, curve->getPoints(false)), 1.5f) << name;
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<MainWindow> window;
    BoxAnswerer boxes;
    FileDialogAnswerer files;
    RoadArch upperArch, lowerArch;
};

}  // namespace roads
