/*
 * Joins the brush, its cursor and the arch's display for one stroke point, and sets the visibility
 * panel to the workflow's arch.
 */
#include "Commands/brushpoint.h"

#include <QGuiApplication>
#include <cmath>

#include "3DObjects/Object3D.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/wizard.h"
#include "settings/preferences.h"

void paintBrushPoint(BrushSelection& brush, BrushCursor& cursor, CustomOpenGLScene* scene, Object3D* arch,
                     const Preferences* preferences, const meshkernel::point& p) {
    // Without preferences the two-button scheme counts, so Shift is the erasing key.
    const bool threeButtons = preferences && preferences->getThreeButtonsMouse();
    const bool paints = brushSelects(QGuiApplication::keyboardModifiers(), threeButtons);
    // The brush stores its radius squared: 0.5625 is shown as 0.75.
    cursor.showAt(scene, p, std::sqrt(brush.radius2()), paints);
    // SameSeed and Unchanged skip the refresh, so dragging about one vertex does not renew the
    // display.
    if (arch && arch->getKDtree() &&
        brush.apply(*arch->mesh, *arch->getKDtree(), p, paints) == BrushSelection::Outcome::Changed)
        arch->refreshSelection(false, false);
}

void showWorkingArchAlone(TreeViewFrame* panel, const Wizard* wizard) {
    if (!panel || !wizard) return;
    const bool upper = wizard->isUpperArchScheme();
    panel->setGroupOpacity(upper ? UpperArchGroup : LowerArchGroup, 100, true);
    panel->setGroupOpacity(upper ? LowerArchGroup : UpperArchGroup, 0, true);
    panel->setGroupEnabled(UpperArchGroup, true);
    panel->setGroupEnabled(LowerArchGroup, true);
}
