// The scene's side of the object transformer: its handles looked up in the controller, whether an
// element is still in the scene, and the handle signals wired to the transformer's slots.
#include <algorithm>

#include "3DObjects/HandlerController.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DView/customopenglscene.h"

Handler3D* CustomOpenGLScene::findObjectHandler(Object3D* object, int kind) const {
    return handlerController ? handlerController->objectHandler(object, kind) : nullptr;
}

bool CustomOpenGLScene::holdsObject3D(const Object3D* object) const {
    return object && std::find(objects3D.begin(), objects3D.end(), object) != objects3D.end();
}

std::vector<QMetaObject::Connection> CustomOpenGLScene::connectHandleSignals(ObjectTransformer* t) {
    using S = CustomOpenGLScene;
    using T = ObjectTransformer;
    return {connect(this, &S::handlerSelected, t, &T::handlerSelected),
            connect(this, &S::handlerTranslation, t, &T::handlerTranslation),
            connect(this, &S::handlerRotation, t, &T::handlerRotation),
            connect(this, &S::handlerTransform, t, &T::handlerTransform),
            connect(this, &S::handlerMovementCompleted, t, &T::handlerMovementCompleted),
            connect(this, &S::handlerMovement, t, &T::handlerMovement)};
}
