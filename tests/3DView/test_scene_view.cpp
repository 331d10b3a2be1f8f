// The graphics view around the scene: what it creates, how it passes Shift and Escape on, how it keeps
// the scene rectangle, and which drags it takes. It always has an OpenGL viewport, hence a real display.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QGraphicsItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <memory>

#include "3DView/customgraphicsview.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/selectoritem.h"
#include "gl_test_support.h"
#include "gl_test_view.h"

namespace {

// Counts the key presses that reach an object.
class KeyPressCounter : public QObject {
public:
    // Presses seen since construction; releases are not counted.
    int presses = 0;

protected:
    // Returning false lets the event go on to the watched object, so counting does not change what
    // the test observes.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

class SceneViewTest : public ::testing::Test {
protected:
    // The view has to be shown before its viewport can get a context. If none comes, the assertion
    // fails here and the test body is not run.
    void SetUp() override {
        view = std::make_unique<CustomGraphicsView>();
        view->resize(320, 240);
        view->show();
        ASSERT_TRUE(waitUntilValid(static_cast<glWidget*>(view->viewport())));
    }

    // The cast is unchecked; OwnsItsGlViewportAndScene verifies the type with dynamic_cast.
    CustomOpenGLScene* scene() { return static_cast<CustomOpenGLScene*>(view->scene()); }

    // Delivers the event straight to the view and returns after it was handled, so the result can
    // be checked at once and the event can live on the stack.
    void key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, key, modifiers);
        QCoreApplication::sendEvent(view.get(), &event);
    }

    std::unique_ptr<CustomGraphicsView> view;
};

TEST_F(SceneViewTest, OwnsItsGlViewportAndScene) {
    EXPECT_NE(dynamic_cast<glWidget*>(view->viewport()), nullptr);
    EXPECT_NE(dynamic_cast<CustomOpenGLScene*>(view->scene()), nullptr);
    EXPECT_EQ(view->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(view->viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
    // A QPointer turns null when its object is destroyed. Since a QGraphicsView does not own the
    // scene it is given by default, the null scene pointer after the reset shows that this view
    // deletes its own.
    QPointer<QWidget> viewport = view->viewport();
    QPointer<QGraphicsScene> ownScene = view->scene();
    view.reset();
    EXPECT_TRUE(viewport.isNull());
    EXPECT_TRUE(ownScene.isNull());
}

// The steps run on one view without a reset, so each starts from the flag the previous one left.
// For the Shift key itself QKeyEvent flips the Shift bit: a press with no modifier reads as Shift,
// a release with Shift reads as none.
TEST_F(SceneViewTest, ShiftFlagFollowsShiftHeldAlone) {
    // The modifiers as the window system sends them: the state before the key, which QKeyEvent corrects
    // for the Shift and Ctrl keys themselves.
    const struct {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers before;
        bool shiftAfter;
    } steps[] = {
        {QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, true},
        {QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, true},
        {QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, true},  // Shift still held alone
        {QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, false},
        {QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, false},
        {QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier, false},  // Shift with Ctrl
        {QEvent::KeyRelease, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier, false},
        {QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, true},
        {QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, false},
    };
    // Releasing Ctrl while Shift stays down does not raise the flag; the next press, A with Shift,
    // does. A release can keep the flag, as with A in the third step, or clear it.
    int step = 0;
    for (const auto& s : steps) {
        key(s.type, s.key, s.before);
        EXPECT_EQ(scene()->isShiftPressed(), s.shiftAfter) << "step " << step;
        ++step;
    }
}

TEST_F(SceneViewTest, EscapeDropsTheSelectionAndStillReachesTheScene) {
    SelectorItem* selector = nullptr;
    for (QGraphicsItem* item : scene()->items())
        if (auto* s = dynamic_cast<SelectorItem*>(item)) selector = s;
    ASSERT_NE(selector, nullptr);
    // Gives Escape something to drop; without a point the later check would pass on its own.
    selector->addPoint(QPointF(10, 10));
    ASSERT_TRUE(selector->hasPoints());
    KeyPressCounter counter;
    // The filter sits on the scene while the key goes to the view, so it counts only what the view
    // forwards. Exactly one press means that Escape was neither swallowed nor passed on twice.
    scene()->installEventFilter(&counter);
    view->setFocus();
    key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(selector->hasPoints());
    EXPECT_EQ(counter.presses, 1);
    scene()->removeEventFilter(&counter);
}

TEST_F(SceneViewTest, ResizeKeepsTheSceneRectangleOnTheViewport) {
    view->resize(800, 600);
    // Lets any resize events still pending reach the view before the scene is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(scene()->sceneRect(), QRectF(0, 0, 800, 600));
    EXPECT_EQ(scene()->viewportWidth, 800);
    EXPECT_EQ(scene()->viewportHeight, 600);
    // The right bound is the viewport's width over its height, 800 / 600.
    EXPECT_FLOAT_EQ(scene()->orthoBounds[1], 4.0f / 3);
}

TEST_F(SceneViewTest, TakesDragsOfFilesOnly) {
    QMimeData text;
    text.setText("not a file");
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Starts from ignored, so an accepted event can only be the handler's doing. The same is done
    // before the other drags and the text drop.
    refused.ignore();
    // Drag events go to the viewport, the widget under the pointer, and the scroll area passes
    // them on to the view.
    QCoreApplication::sendEvent(view->viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData file;
    // Only the URL matters here; the test creates no such file.
    file.setUrls({QUrl::fromLocalFile("/tmp/model.3dw")});
    QDragEnterEvent accepted(QPoint(10, 10), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    accepted.ignore();
    QCoreApplication::sendEvent(view->viewport(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());

    // A drop is only reported: whoever listens (the main window) decides what to open.
    QList<QUrl> reported;
    int reports = 0;
    // The count is kept beside the list to show that one drop is reported once, with both URLs in
    // their order.
    QObject::connect(view.get(), &CustomGraphicsView::filesDropped, [&](const QList<QUrl>& urls) {
        reported = urls;
        ++reports;
    });
    // The drop event keeps only a pointer to the mime data, so this object must outlive it.
    file.setUrls({QUrl::fromLocalFile("/tmp/model.3dw"), QUrl::fromLocalFile("/tmp/other.3dw")});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(reported,
              QList<QUrl>({QUrl::fromLocalFile("/tmp/model.3dw"), QUrl::fromLocalFile("/tmp/other.3dw")}));
    QDropEvent textDrop(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    textDrop.ignore();
    QCoreApplication::sendEvent(view->viewport(), &textDrop);
    EXPECT_FALSE(textDrop.isAccepted());
    // Still one after the text drop, so a refused drop is not reported either.
    EXPECT_EQ(reports, 1);
}

}  // namespace
