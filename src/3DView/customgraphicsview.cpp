/*
 * Builds the viewport first and the scene on top of it, then turns key and resize events into
 * scene calls and drops into the filesDropped signal. Key and resize events go on to the base
 * class afterwards, while drag and drop events end here. Showing the view installs a filter on its
 * window, through which eventFilter sees a repaint request before the window handles it.
 */
#include "3DView/customgraphicsview.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QShowEvent>

#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"

CustomGraphicsView::CustomGraphicsView(QWidget* parent) : QGraphicsView(parent) {
    setFrameShape(QFrame::NoFrame);
    viewportWidget = new glWidget(this);
    setViewport(viewportWidget);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    glScene = new CustomOpenGLScene(viewportWidget);
    setScene(glScene);
}

CustomGraphicsView::~CustomGraphicsView() {
    // The scene frees its elements' buffers in the viewport's context, so it goes first.
    delete glScene;
    // resizeEvent and eventFilter test this pointer, so an event arriving during the rest of the
    // teardown skips the freed scene.
    glScene = nullptr;
    delete viewportWidget;
    viewportWidget = nullptr;
}

void CustomGraphicsView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::ShiftModifier) glScene->setShiftPressed(true);
    if (event->key() == Qt::Key_Escape) glScene->cancelSelection();
    QGraphicsView::keyPressEvent(event);
}

void CustomGraphicsView::keyReleaseEvent(QKeyEvent* event) {
    // Releasing A while Shift stays down still reports ShiftModifier and keeps the state;
    // releasing Shift itself reports no modifier and clears it.
    if (event->modifiers() != Qt::ShiftModifier) glScene->setShiftPressed(false);
    QGraphicsView::keyReleaseEvent(event);
}

void CustomGraphicsView::resizeEvent(QResizeEvent* event) {
    if (glScene) {
        const QSize size = event->size();
        // One scene unit per viewport pixel, origin at the top left: an 800 x 600 viewport gives
        // the rectangle 0, 0, 800, 600.
        glScene->setSceneRect(0, 0, size.width(), size.height());
        glScene->resizeView(size.width(), size.height());
    }
    QGraphicsView::resizeEvent(event);
}

void CustomGraphicsView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CustomGraphicsView::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

// The base class was not told that the drag entered, so it does not hear of the leave either.
void CustomGraphicsView::dragLeaveEvent(QDragLeaveEvent*) {}

void CustomGraphicsView::dropEvent(QDropEvent* event) {
    if (!event->mimeData() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(event->mimeData()->urls());
}

void CustomGraphicsView::showEvent(QShowEvent* event) {
    QWidget* shownIn = window();
    if (shownIn != watchedWindow) {
        // The view can be shown in a different window later; the QPointer is null if the old one
        // has been destroyed.
        if (watchedWindow) watchedWindow->removeEventFilter(this);
        watchedWindow = shownIn;
        shownIn->installEventFilter(this);
    }
    QGraphicsView::showEvent(event);
}

bool CustomGraphicsView::eventFilter(QObject* watched, QEvent* event) {
    // The window's repaint request comes before the overlays' own ones whenever anything in the window
    // was changed before them: the overlays join this repaint rather than ask for a second 3-D frame.
    if (watched == watchedWindow && event->type() == QEvent::UpdateRequest && glScene)
        glScene->joinOverlayRepaints();
    return QGraphicsView::eventFilter(watched, event);
}
