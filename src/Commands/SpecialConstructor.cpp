#include "Commands/SpecialConstructor.h"

SpecialConstructor::SpecialConstructor(const QString& name_, CustomOpenGLScene* scene_)
    : QObject(nullptr), name(name_), scene(scene_) {
    name.replace('_', '-');
}

SpecialConstructor::~SpecialConstructor() = default;
