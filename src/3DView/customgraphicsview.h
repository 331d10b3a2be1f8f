// The 3-D view widget of the main window: a graphics view whose viewport is the glWidget and whose scene
// is the CustomOpenGLScene that draws the OpenGL frame as its background. It creates and owns both, tells
// the scene when Shift alone is held and when Escape is pressed, keeps the scene rectangle equal to the
// viewport, and reports dropped files (filesDropped) to whoever opens them.
//
// Once shown it watches its window's repaints: before the window repaints, the overlay widgets' pending
// repaints are handed to the scene (CustomOpenGLScene::joinOverlayRepaints), so that they join that frame
// instead of drawing the whole 3-D frame again right after it.
#pragma once

#include <QGraphicsView>
#include <QList>
#include <QPointer>
#include <QUrl>

class CustomOpenGLScene;
class glWidget;

class CustomGraphicsView : public QGraphicsView {
    Q_OBJECT

public:
    // scene() is the CustomOpenGLScene and viewport() the glWidget.
    explicit CustomGraphicsView(QWidget* parent = nullptr);
    ~CustomGraphicsView() override;

signals:
    // The URLs of a drop, in the order the drag carried them.
    void filesDropped(const QList<QUrl>& urls);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window whose repaints the overlays join; the view's own window once shown.
    QPointer<QWidget> watchedWindow;
    CustomOpenGLScene* glScene = nullptr;
    glWidget* viewportWidget = nullptr;
};
