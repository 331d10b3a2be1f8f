// Stand-in for HandlerController until the handle controller lands: it never holds handles.
#pragma once

class CustomOpenGLScene;

class HandlerController {
public:
    explicit HandlerController(CustomOpenGLScene* scene) : scene(scene) {}
    virtual ~HandlerController() = default;

    bool hasHandlers() const { return false; }
    void updatePickTree() {}

    CustomOpenGLScene* scene;
};
