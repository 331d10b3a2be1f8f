// The tooth editor of the segmentation command: one segmented tooth open at a time, its axis editor (the
// crown moved and turned with its frame through object handles) and its margin line editor (handles along
// the line, the line traced again through them on the arch, the crown cut again when the tool closes).
#include <QAbstractButton>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "Commands/bonding/cmdteethsegmenter.h"
#include "Commands/checkquietly.h"
#include "builders/brackets/toothids.h"
#include "forms/mainwindowform.h"

using meshkernel::point;
using toothids::isUpperTooth;

namespace {

// Handles are named by this prefix and a running number, "mlh_0", "mlh_1" and so on. The number is
// read back to order them and the prefix alone finds them for removal, so no other marker name may
// contain it.
const QString kHandlePrefix = QStringLiteral("mlh_");
// The line through the handles needs a loop to enclose a region.
constexpr int kMinimumHandles = 3;

QString archName(const QString& tooth) {
    return isUpperTooth(tooth) ? QStringLiteral("upperArch") : QStringLiteral("lowerArch");
}

}  // namespace

void CmdTeethSegmentation::onEditTooth(bool mode) {
    QString t;
    if (senderIndex(editButtons, &t) < 0) return;
    editTooth(t, mode);
}

// Switches straight from one tooth to another as well: with 14 open, a call for 15 closes the
// tools on 14, turns its crown green again, opens 15 in yellow and puts the same tool back on it.
void CmdTeethSegmentation::editTooth(const QString& t, bool mode) {
    for (QAbstractButton* b : std::as_const(editButtons))
        if (!mode || b->objectName().right(2) != t) setCheckedQuietly(b, false);
    ui->frEditTooth->setVisible(mode);
    ui->pbStartSegmentation->setEnabled(!mode);
    // Read before the tools close, because the same tool is opened again on the next tooth further
    // down.
    const bool wcs = ui->pbEditWCS->isChecked(), margin = ui->pbEditMarginLine->isChecked();
    if (!editToothId.isEmpty()) {
        // Both tools find their crown through editToothId, so they have to close while it still
        // names the old tooth.
        if (wcs) onEditWCS(false);
        if (margin) onEditMarginLine(false);
        if (Object3D* crown = scene->getObject3D(QStringLiteral("tooth_") + editToothId))
            crown->setColor(QColor(Qt::green));
    }
    if (mode) {
        editToothId = t;
        marginLineModified = false;
        holdNavigation(true);
        showArchGroups(isUpperTooth(t));
        if (tools3D) tools3D->workingView(isUpperTooth(t));
        if (Object3D* crown = scene->getObject3D(QStringLiteral("tooth_") + editToothId))
            crown->setColor(QColor(Qt::yellow));
    } else {
        editToothId.clear();
        marginLineModified = false;
        lockNavigation(false);
        updateSegmentedTeeth(true, true);
        showPresentArchGroups();
        if (tools3D) {
            tools3D->frontView();
            tools3D->fitView();
        }
    }
    // While a tooth is edited only its own arch is shown, for 14 the upper one; after closing both
    // are.
    const bool upperShown = !mode || isUpperTooth(editToothId);
    const bool lowerShown = !mode || !isUpperTooth(editToothId);
    updateSegmentedTeeth(upperShown, lowerShown);
    // Comes after the update of the whole arch, so that the choice for this one tooth is the last
    // one made: crown and axis shown, margin line hidden, axis built anew.
    if (!editToothId.isEmpty()) toggleSegmentedTooth(editToothId, true, false, true, true);
    if (wcs && !editToothId.isEmpty()) {
        onEditWCS(true);
    } else {
        setCheckedQuietly(ui->pbEditWCS, false);
    }
    if (margin && !editToothId.isEmpty()) {
        onEditMarginLine(true);
    } else {
        setCheckedQuietly(ui->pbEditMarginLine, false);
    }
    repaint();
}

void CmdTeethSegmentation::onCloseEdit() {
    for (QAbstractButton* b : std::as_const(editButtons))
        if (b->isChecked()) b->setChecked(false);
    editTooth(QString(), false);
}

void CmdTeethSegmentation::onEditWCS(bool mode) {
    if (editToothId.isEmpty()) return;
    // The axis and margin line tools exclude each other: opening one disables the button of the
    // other until it closes.
    ui->pbEditMarginLine->setEnabled(!mode);
    Object3D* crown = scene->getObject3D(QStringLiteral("tooth_") + editToothId);
    if (!crown) return;
    if (mode) {
        // Translations along X, Y, Z, then rotations in the XY, YZ and ZX planes.
        for (int kind : {5, 6, 7, 2, 3, 4})
            if (Handler3D* h = scene->addObjectHandler(crown, kind, true)) h->setSeeThrough(true);
        showArchGroups(isUpperTooth(editToothId));
        // The change is announced as the tool opens, not drag by drag; closing it only marks the
        // document as modified.
        changed();
    } else {
        scene->removeObjectHandlers(crown);
        // The handles may have moved the crown and its frame, so the axis is rebuilt from it here.
        toggleSegmentedTooth(editToothId, true, false, true, true);
        marginLineModified = false;
        markModified();
    }
    // Every drag ends as with Shift, so that the handles follow the moved crown.
    scene->setHandlerShiftOverride(mode, true);
}

void CmdTeethSegmentation::onEditMarginLine(bool mode) {
    if (editToothId.isEmpty()) return;
    Curve3D* line = scene->getCurve3D(QStringLiteral("marginLine_") + editToothId);
    Object3D* crown = scene->getObject3D(QStringLiteral("tooth_") + editToothId);
    if (!line || !crown) return;
    ui->pbEditWCS->setEnabled(!mode);
    toggleSegmentedTooth(editToothId, true, mode, !mode, false);
    if (mode) {
        const std::vector<point> P = line->getPoints(false);
        const std::size_t n = P.size();
        if (n > 0) {
            // The line is closed but its last point does not repeat the first, so the length
            // starts with the closing segment.
            float L = meshkernel::dist(P[n - 1], P[0]);
            for (std::size_t i = 0; i + 1 < n; ++i)
                L += meshkernel::dist(P[i + 1], P[i]);
            // A sixteenth of the length is the spacing of the handles. A line of length 32 gives s
            // = 2: the first handle comes once more than 1 is walked, the next ones after more
            // than 2 each, so about 16 in all, with half a step left on either side of the start.
            const float s = L * 0.0625f;
            float a = 0;
            int number = 0;
            for (std::size_t i = 0; i + 1 < n; ++i) {
                a += meshkernel::dist(P[i + 1], P[i]);
                // The handle goes on the point before the step that passes the limit, so it lies
                // on a point of the line.
                if (a > (number == 0 ? 0.5f * s : s)) {
                    scene->addMarker3D(P[i], 0.5f, QColor(Qt::red), kHandlePrefix + QString::number(number++),
                                       QString(), QString(), 1.0f);
                    a = 0;
                }
            }
        }
        scene->setPickTarget(archName(editToothId));
        // Drops the earlier connection first; otherwise opening the tool twice would trace the
        // line twice per drag.
        disconnect(editConnection);
        editConnection =
            connect(scene, &CustomOpenGLScene::pointEdited, this, &CmdTeethSegmentation::updateMarginLinePos);
        showArchGroups(isUpperTooth(editToothId));
    } else {
        for (Marker3D* m : scene->getMarkers3DContaining(kHandlePrefix))
            scene->removeMarker3D(m, false);
        // Opening and closing the tool without a new trace leaves the crown's mesh untouched.
        if (marginLineModified && templates) {
            bindTemplatesToArches();
            std::vector<point> outline = line->getPoints(false);
            meshkernel::Mesh* cut = templates->cutToothRegion(toothids::quadrantOf(editToothId),
                                                              toothids::typeOf(editToothId), outline);
            if (cut) {
                // The frame is copied out before updateMesh replaces the mesh and then set on the
                // new one, so the tooth keeps its working frame through the cut. Without a cut the
                // crown keeps its mesh.
                const meshkernel::Mesh* old = crown->mesh;
                const point o = old->getFrameOrigin(), r = old->getReferencePoint();
                const point x = old->getFrameAxisX(), y = old->getFrameAxisY(), z = old->getFrameAxisZ();
                crown->updateMesh(true, cut, false);
                crown->mesh->setFrame(o, r, x, y, z);
            }
        }
        marginLineModified = false;
        scene->setPickTarget(QString());
        disconnect(editConnection);
    }
    scene->setPickPointMode(mode);
}

// The arguments are ignored: whichever handle was dragged, the whole loop is traced again from the
// present positions of all handles.
void CmdTeethSegmentation::updateMarginLinePos(QString, meshkernel::point) {
    Object3D* arch = scene->getPickTarget();
    if (!arch || !arch->mesh || editToothId.isEmpty()) return;
    Curve3D* line = scene->getCurve3D(QStringLiteral("marginLine_") + editToothId);
    if (!line) return;
    // Every handle takes part, in the order of its number.
    std::vector<std::pair<int, point>> handles;
    for (Marker3D* m : scene->getMarkers3DContaining(kHandlePrefix)) {
        bool ok = false;
        // "mlh_12" gives 12. Sorting by number keeps 10 after 2, where sorting by name would put
        // it before and make the loop cross itself.
        const int number = m->name.mid(m->name.indexOf(kHandlePrefix) + kHandlePrefix.size()).toInt(&ok);
        if (ok) handles.emplace_back(number, m->getPosition());
    }
    std::sort(handles.begin(), handles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> controls;
    for (const auto& [number, position] : handles) {
        // A handle can be dragged off the surface, while the trace runs between vertices of the
        // arch, so each position is replaced by its nearest vertex.
        const int v = arch->getNearestVertex(position, 0.0f);
        if (v >= 0) controls.push_back(v);
    }
    if (int(controls.size()) < kMinimumHandles) return;  // no loop to trace: the line stays
    std::vector<point> path;
    std::vector<int> indices;
    arch->mesh->traceLoopThroughControlVertices(point(0, 1, 0), controls, path, indices);
    // A trace that finds no path keeps the former line and does not ask for a new cut.
    if (path.empty()) return;
    line->setPoints(path);
    marginLineModified = true;
    changed();
}
