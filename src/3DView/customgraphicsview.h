// The 3-D view widget of the main window: a graphics view whose viewport is the glWidget and whose scene
// is the CustomOpenGLScene that draws the OpenGL frame as its background. It creates and owns both, tells
// the scene when Shift alone is held and when Escape is pressed, keeps the scene rectangle equal to the
// viewport, and hands dropped files to the main window.
#pragma once

#include <QGraphicsView>

class CustomOpenGLScene;
class glWidget;

class CustomGraphicsView : public QGraphicsView {
    Q_OBJECT

public:
    // scene() is the CustomOpenGLScene and viewport() the glWidget.
    explicit CustomGraphicsView(QWidget* parent = nullptr);
    ~CustomGraphicsView() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CustomOpenGLScene* glScene = nullptr;
    glWidget* viewportWidget = nullptr;
};
