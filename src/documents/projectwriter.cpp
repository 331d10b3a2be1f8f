/*
 * Turns a save record into the bytes of a project file and puts them on disk. saveProjectFile
 * drives the steps in a fixed order: writeDataOf filters the scene's lists and copies what is kept
 * into records, the encoder makes one byte array of them, and saveBytes puts that array in place.
 * The elements are read through borrowed pointers, so they must stay alive and unchanged until the
 * encoding is done. The outcome travels back in the same record.
 */
#include "documents/projectwriter.h"

#include <algorithm>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/Plane3D.h"
#include "MeshKernel/base/messages.h"
#include "documents/projectfile.h"
#include "documents/savefile.h"
#include "easylogging++.h"

namespace project {

namespace {

// The element's own colour: getColor() answers red while the element is in collision, a passing state
// that must not end up in the file.
QColor ownColour(const Object3D* o) {
    // The cast truncates and the clamp holds components outside 0 to 1: 0.5 gives 127, while 1.2
    // gives 306 and is held at 255.
    auto channel = [](float c) { return std::clamp(int(c * 255.0f), 0, 255); };
    return QColor(channel(o->color[0]), channel(o->color[1]), channel(o->color[2]), 255);
}

AxisRecord axisRecordOf(const Axis3D* a) {
    AxisRecord r;
    r.name = a->getName();
    r.origin = a->getOrigin();
    r.direction = a->getDirection();
    r.length = a->getLength();
    r.color = a->getColor();
    r.lineWidth = a->getLineWidth();
    r.visible = a->isVisible();
    r.seeThrough = a->isSeeThrough();
    r.axisFlag = a->stored;
    return r;
}

}  // namespace

// The tests run left to right, each guarding the next: the vertices are looked at only once the
// mesh pointer is known to be set.
bool storesObject(const Object3D* o) {
    return o && o->persistent && o->mesh && !o->mesh->vertices.empty();
}

ProjectWriteData writeDataOf(const WorkerDataEM& data) {
    ProjectWriteData w;
    for (const Object3D* o : data.objects) {
        if (!storesObject(o)) continue;
        // An element positioned now also counts as once positioned, even when everPositioned is
        // not set, so the two stored flags cannot contradict each other.
        w.objects.push_back({o->name, o->mesh, ownColour(o), o->getAlpha(), o->isVisible(),
                             o->everPositioned || o->positioned, o->positioned});
    }
    for (const Plane3D* p : data.planes) {
        if (!p) continue;
        PlaneRecord r;
        r.axisX = p->getAxisU();
        r.axisY = p->getAxisV();
        r.axisZ = p->getNormal();
        r.centre = p->getCentre();
        r.scale = p->getScale();
        r.name = p->getName();
        r.visible = p->isVisible();
        r.seeThrough = p->isSeeThrough();
        r.alpha = p->getAlpha();
        r.color = p->getColor();
        r.grid = p->isGridShown();
        r.gridStep = p->getGridStep();
        r.planeFlag = p->stored;
        w.planes.push_back(r);
    }
    for (const Axis3D* a : data.axes) {
        if (!a || !a->persistent) continue;
        (a->isMeasureAxis() ? w.measureAxes : w.axes).push_back(axisRecordOf(a));
    }
    for (const Curve3D* c : data.curves) {
        if (!c || !c->persistent) continue;
        // The values are matched to the record's members by position, so their order must follow
        // its declaration.
        w.curves.push_back({c->getName(), c->getPoints(false), c->getColor(), c->getLineWidth(),
                            c->isVisible(), false, c->stored});
    }
    for (const Marker3D* m : data.markers) {
        if (!m || !m->isPersistent()) continue;
        w.markers.push_back(
            {m->name, m->getPosition(), m->isVisible(), m->isSeeThrough(), m->getColor(), m->stored});
    }
    for (const note* n : data.notes)
        w.notes.append(n);
    w.scheme = data.scheme;
    w.prefs = data.prefs;
    w.designerName = data.designerName;
    w.designerEmail = data.designerEmail;
    return w;
}

}  // namespace project

WorkerDataEM* saveProjectFile(WorkerDataEM* data) {
    // A null record comes straight back, with nothing written.
    if (!data) return data;
    TimeMeasure timer;
    const QByteArray bytes = project::encodeProject(project::writeDataOf(*data));
    data->saved = saveBytes(data->fileName, bytes, &data->error);
    if (!data->saved) {
        LOG(WARNING) << "Project not saved to " << data->fileName.toStdString() << ": "
                     << data->error.toStdString();
    }
    timer.print("-> 3DW save file timing", true);
    return data;
}
