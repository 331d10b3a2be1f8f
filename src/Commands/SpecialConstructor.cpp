#include "Commands/SpecialConstructor.h"

#include "3DView/customopenglscene.h"

SpecialConstructor::SpecialConstructor(const QString& name_, CustomOpenGLScene* scene_)
    : QObject(nullptr), name(name_), scene(scene_) {
    name.replace('_', '-');
}

// Its handles leave the scene with it, so the controller never calls into a destroyed editor.
SpecialConstructor::~SpecialConstructor() {
    if (scene) scene->removeEditorHandlers(this);
}
