// Stand-in for TreeViewFrame until the visibility panel lands: an empty panel.
#pragma once

#include <QWidget>

class CustomOpenGLScene;

class TreeViewFrame : public QWidget {
public:
    explicit TreeViewFrame(CustomOpenGLScene* scene) : scene(scene) {
        // Nothing to show: it must not cover the picture.
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(0, 0);
    }

    CustomOpenGLScene* scene;
};
