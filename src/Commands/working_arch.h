// The scene's arch named by the workflow, shared by the commands that work on it.
#pragma once

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/wizard.h"

// Looked up afresh each time: a new document or a redefined model replaces the object. Null without a
// scene or workflow, or when the named object has no mesh.
inline Object3D* workingArchOf(CustomOpenGLScene* scene, const Wizard* wizard) {
    if (!scene || !wizard) return nullptr;
    Object3D* arch = scene->getObject3D(wizard->workingArchName());
    return arch && arch->mesh ? arch : nullptr;
}
