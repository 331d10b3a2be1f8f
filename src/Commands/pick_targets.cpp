/*
 * Steers scene picks to the objects whose names a predicate accepts: start() shows the hidden ones
 * among them and installs the pick filter, and end() undoes both through the names kept in shown.
 */
#include "Commands/pick_targets.h"

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"

bool isBandElementName(const QString& name) {
    static const QString prefix = QStringLiteral("band_");
    if (!name.startsWith(prefix) || name.size() == prefix.size()) return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (!name[i].isDigit()) return false;
    return true;
}

void PickTargets::start(CustomOpenGLScene* on, Wanted wanted) {
    // Ending first hides what the previous prompt showed, so the visibility test below sees those
    // objects as hidden again.
    end();
    if (!on || !wanted) return;
    scene = on;
    for (Object3D* object : scene->getObjects3D(false)) {
        if (object->isVisible() || !wanted(object->name)) continue;
        object->setVisible(true);
        shown << object->name;
    }
    scene->setObjectPickFilter([wanted](const Object3D& object) { return wanted(object.name); });
    scene->update();
}

void PickTargets::end() {
    if (!scene) {
        shown.clear();
        return;
    }
    for (const QString& name : shown)
        if (Object3D* object = scene->getObject3D(name)) object->setVisible(false);
    shown.clear();
    scene->setObjectPickFilter({});
    scene->update();
    scene = nullptr;
}
