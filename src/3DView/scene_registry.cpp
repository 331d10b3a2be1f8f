// The scene's element lists: adding, finding, removing and re-inserting elements, unique names, visibility
// by names, the markers' label items, the pick target and the bounds behind the rotation centre.
#include <algorithm>

#include "3DObjects/HandlerController.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/qgraphicslabel.h"
#include "3DView/scene_elements.h"

using meshkernel::point;
using scene::nameOf;

namespace {

// Linear search in list order, so of several elements with the same name the earliest added wins;
// null when none matches. The getters by name, the unique-name search and the add methods that
// reuse an element all rest on it.
template <class T>
T* firstNamed(const std::vector<T*>& list, const QString& name) {
    for (T* element : list)
        if (nameOf(element) == name) return element;
    return nullptr;
}

// Collects in list order the elements whose name contains the text, matching case: "Cut" does not
// find "cut_0".
template <class T>
QList<T*> containing(const std::vector<T*>& list, const QString& text) {
    QList<T*> found;
    // Qt finds an empty string inside every string, so without this return an empty filter would
    // select the whole list.
    if (text.isEmpty()) return found;
    for (T* element : list)
        if (nameOf(element).contains(text, Qt::CaseSensitive)) found.append(element);
    return found;
}

// The given name when it is free, else the first free "name_i" for i = 0, 1, ...
template <class T>
QString uniqueName(const std::vector<T*>& list, const QString& name) {
    if (!firstNamed(list, name)) return name;
    // With "cut" and "cut_0" listed, asking for "cut" tries "cut_0", finds it taken and returns
    // "cut_1". The name is not reserved: a second call before the element is added returns the
    // same one.
    for (int i = 0;; ++i) {
        const QString candidate = QString("%1_%2").arg(name).arg(i);
        if (!firstNamed(list, candidate)) return candidate;
    }
}

// Takes the first occurrence out, keeping the order of the rest; false when the element is not listed.
template <class T>
bool takeOut(std::vector<T*>& list, const T* element) {
    // Compares addresses only and never reads the element, so a null or unlisted pointer just ends
    // in false.
    auto it = std::find(list.begin(), list.end(), element);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Tests by address, not by name: two elements sharing a name are still told apart.
template <class T>
bool listed(const std::vector<T*>& list, const T* element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

// Sets every element in the list, not just the named ones. With names {"A"} and hideListed true, A
// gets true != true, hidden, and B gets false != true, shown; with hideListed false A is shown and
// B hidden. The result says that the list had elements, not that a visibility changed.
template <class T>
bool setVisibilityByName(std::vector<T*>& list, bool hideListed, const QStringList& names) {
    for (T* element : list)
        element->setVisible(names.contains(nameOf(element), Qt::CaseSensitive) != hideListed);
    return !list.empty();
}

}  // namespace

// Shared removal for elements whose lifetime is counted: the scene gives up its hold, and the
// element survives while another holder remains. The context scope opens before the release, so a
// deletion it causes runs inside the scope.
template <class T>
void CustomOpenGLScene::releaseFrom(std::vector<T*>& list, T* element, bool update) {
    ViewContextScope context(viewWidget);
    // An element that is not listed is not released either, so removing it twice cannot drop a
    // hold that belongs to someone else.
    if (!takeOut(list, element)) return;
    element->release();
    if (update) requestRepaint();
}

// The way back for an element taken out by releaseFrom: the list takes a new hold, which a later
// removal releases again. There is no check for an element that is listed already, so callers
// insert only what is out of the list.
template <class T>
void CustomOpenGLScene::retainInto(std::vector<T*>& list, T* element) {
    ViewContextScope context(viewWidget);
    list.push_back(element->retain());
    fitView(false);
}

// --- objects ---

Object3D* CustomOpenGLScene::addObject3DWithColor(meshkernel::Mesh* mesh, const QString& name,
                                                  const QString& text, bool hidden, float r, float g, float b,
                                                  bool fitView) {
    ViewContextScope context(viewWidget);
    // Object names act as keys here: a name already listed returns that object, and the colour,
    // text, hidden and fitView arguments are not applied to it.
    if (Object3D* existing = firstNamed(objects3D, name)) {
        existing->updateMesh(mesh != nullptr, nullptr, false);
        requestRepaint();
        return existing;
    }
    auto* object = new Object3D(mesh, name, text, r, g, b, true, viewWidget);
    // Hiding comes before the bounds are computed, because sceneBounds skips invisible objects; a
    // hidden object must not shift the rotation centre.
    if (hidden) object->setVisible(false);
    objects3D.push_back(object);
    // The parameter hides the method of the same name, hence this->. Without a fit the centre and
    // radius are still recomputed, since the new object can widen the bounds.
    if (fitView)
        this->fitView(false);
    else
        updateRotationCenter();
    requestRepaint();
    return object;
}

Object3D* CustomOpenGLScene::addObject3D(meshkernel::Mesh* mesh, const QString& name, bool fitView,
                                         bool hidden) {
    // The two flags change order between the signatures: here fitView comes before hidden, there
    // hidden comes first and fitView last. Both are bool, so a swap would compile unnoticed.
    return addObject3DWithColor(mesh, name, QString(), hidden, -1, -1, -1, fitView);
}

Object3D* CustomOpenGLScene::getObject3D(const QString& name) const {
    return firstNamed(objects3D, name);
}

// Takes the object out of the list, clears the pick target if it points there, and only then
// releases the scene's hold. The bounds come last, so they no longer include the object. A null or
// unlisted object changes nothing.
void CustomOpenGLScene::removeObject3D(Object3D* object, bool fitView) {
    ViewContextScope context(viewWidget);
    if (!takeOut(objects3D, object)) return;
    forgetElement(object);
    // A held object keeps its handles for its way back (undo); the controller watches it and drops them
    // when the last holder deletes it, here or later.
    object->release();
    if (fitView)
        this->fitView(false);
    else
        updateRotationCenter();
}

// Removes at most one object, the first with that name; an unknown name does nothing.
void CustomOpenGLScene::removeObject3DNamed(const QString& name, bool fitView) {
    if (Object3D* object = getObject3D(name)) removeObject3D(object, fitView);
}

// Undo and redo style re-insertion: the object returns at the end of the list, not at its former
// position, so a search by name may then meet another object of the same name first.
void CustomOpenGLScene::insertObject3D(Object3D* object) {
    retainInto(objects3D, object);
}

QString CustomOpenGLScene::uniqueObject3DName(const QString& name) const {
    return uniqueName(objects3D, name);
}

QList<Object3D*> CustomOpenGLScene::getObjects3DContaining(const QString& text) const {
    return containing(objects3D, text);
}

// Same matches and order as getObjects3DContaining, copied into a standard vector.
std::vector<Object3D*> CustomOpenGLScene::collectObjects3DContaining(const QString& text) const {
    const QList<Object3D*> found = containing(objects3D, text);
    return std::vector<Object3D*>(found.begin(), found.end());
}

Object3D* CustomOpenGLScene::getFirstObject3DContaining(const QString& text) const {
    const QList<Object3D*> found = containing(objects3D, text);
    return found.isEmpty() ? nullptr : found.first();
}

// Returns a copy of the pointers, so a caller can remove objects while walking the result; the
// pointers themselves carry no hold.
QList<Object3D*> CustomOpenGLScene::getObjects3D(bool visibleOnly) const {
    QList<Object3D*> list;
    for (Object3D* object : objects3D)
        if (!visibleOnly || object->isVisible()) list.append(object);
    return list;
}

// With visibleOnly set, a scene whose objects are all hidden counts as having none.
bool CustomOpenGLScene::hasObjects3D(bool visibleOnly) const {
    return !getObjects3D(visibleOnly).isEmpty();
}

void CustomOpenGLScene::setObjectsVisibilityByName(bool hideListed, const QStringList& names) {
    if (setVisibilityByName(objects3D, hideListed, names)) requestRepaint();
}

// An unknown name clears the pick target, as getObject3D then gives null. The selected marker is
// dropped in either case, so a marker and a new target are not chosen together.
void CustomOpenGLScene::setPickTarget(const QString& name) {
    pickTarget = getObject3D(name);
    selectedMarker = nullptr;
}

// An element that leaves the scene may live on in an undo record; picking must not reach it there.
void CustomOpenGLScene::forgetElement(const Object3D* object) {
    if (pickTarget == object) pickTarget = nullptr;
}

// Clears the selection only when it is this marker; removing another one leaves the selection
// alone.
void CustomOpenGLScene::forgetElement(const Marker3D* marker) {
    if (selectedMarker == marker) selectedMarker = nullptr;
}

// --- markers ---

Marker3D* CustomOpenGLScene::addMarker3D(const point& position, float radius, const QColor& colour,
                                         const QString& name, const QString& labelText,
                                         const QString& toolTip, float alpha) {
    // A marker with this name is returned as it stands: position, radius, colour, label text and
    // tooltip from this call are not applied. To get a separate marker, ask uniqueMarker3DName for
    // a free name first.
    if (Marker3D* existing = firstNamed(markers3D, name)) {
        requestRepaint();
        return existing;
    }
    ViewContextScope context(viewWidget);
    auto* marker = new Marker3D(position, radius, scene::colourPoint(colour), name, alpha);
    // Text and tooltip must be set before addMarkerLabel below, which copies them into the label
    // item once; a later change to these fields does not reach the label by itself.
    marker->labelText = labelText;
    marker->toolTip = toolTip;
    marker->setGlyph(viewGlyphs());
    markers3D.push_back(marker);
    addMarkerLabel(marker);
    requestRepaint();
    return marker;
}

Marker3D* CustomOpenGLScene::getMarker3D(const QString& name) const {
    return firstNamed(markers3D, name);
}

// takeMarkerOut comes before the release because it still needs the marker as the key of its
// label, and the release may delete the marker.
void CustomOpenGLScene::removeMarker3D(Marker3D* marker, bool update) {
    ViewContextScope context(viewWidget);
    if (!takeMarkerOut(marker)) return;
    marker->release();
    if (update) requestRepaint();
}

// Out of the list with its label item, not released; false when the marker is not listed.
bool CustomOpenGLScene::takeMarkerOut(Marker3D* marker) {
    if (!takeOut(markers3D, marker)) return false;
    removeMarkerLabel(marker);
    forgetElement(marker);
    return true;
}

// Like retainInto, with the label added: removal deleted the old label item, so a new one is built
// from the marker's current text, tooltip and colour.
void CustomOpenGLScene::insertMarker3D(Marker3D* marker) {
    ViewContextScope context(viewWidget);
    markers3D.push_back(marker->retain());
    addMarkerLabel(marker);
    fitView(false);
}

QString CustomOpenGLScene::uniqueMarker3DName(const QString& name) const {
    return uniqueName(markers3D, name);
}

QList<Marker3D*> CustomOpenGLScene::getMarkers3DContaining(const QString& text) const {
    return containing(markers3D, text);
}

Marker3D* CustomOpenGLScene::getFirstMarker3DContaining(const QString& text) const {
    const QList<Marker3D*> found = containing(markers3D, text);
    return found.isEmpty() ? nullptr : found.first();
}

QList<Marker3D*> CustomOpenGLScene::getMarkers3D() const {
    return QList<Marker3D*>(markers3D.begin(), markers3D.end());
}

void CustomOpenGLScene::setMarkersVisibilityByName(bool hideListed, const QStringList& names) {
    if (setVisibilityByName(markers3D, hideListed, names)) requestRepaint();
}

// Any earlier label goes first, so a marker has one label at most; overwriting the map entry alone
// would leave the old item in the scene with nothing pointing to it. Calling this again therefore
// also refreshes the label.
void CustomOpenGLScene::addMarkerLabel(Marker3D* marker) {
    removeMarkerLabel(marker);
    auto* label = new QGraphicsLabel(marker->labelText);
    label->backgroundColor = marker->getColor();
    label->background = true;
    markerLabels[marker] = label;
    addItem(label);
    if (!marker->toolTip.isEmpty()) label->setToolTip(marker->toolTip);
    // A marker without text still gets its item, kept hidden, so the map has an entry for it as
    // well.
    label->setVisible(!marker->labelText.isEmpty());
}

// Does nothing for a marker without a label, which lets addMarkerLabel call it unconditionally.
void CustomOpenGLScene::removeMarkerLabel(Marker3D* marker) {
    auto it = markerLabels.find(marker);
    if (it == markerLabels.end()) return;
    // removeItem hands ownership back to the caller, so the delete must follow. The map entry goes
    // last because the iterator is needed until then.
    removeItem(it->second);
    delete it->second;
    markerLabels.erase(it);
}

void CustomOpenGLScene::deleteAllMarkers() {
    ViewContextScope context(viewWidget);
    selectedMarker = nullptr;
    for (Marker3D* marker : markers3D) {
        // The map holds plain pointers, so clearing it would not delete the label items; each goes
        // here, while its key is still at hand.
        removeMarkerLabel(marker);
        delete marker;
    }
    markers3D.clear();
    markerLabels.clear();
    requestRepaint();
}

// --- planes ---

Plane3D* CustomOpenGLScene::addPlane3D(const PlaneData& data) {
    ViewContextScope context(viewWidget);
    auto* plane = new Plane3D(data.centre, data.normal, data.axisX, data.axisY, data.size, data.alpha,
                              data.name, {1, 1, 1}, viewWidget);
    plane->setColor(data.colour);
    planes3D.push_back(plane);
    requestRepaint();
    return plane;
}

Plane3D* CustomOpenGLScene::getPlane3D(const QString& name) const {
    return firstNamed(planes3D, name);
}

void CustomOpenGLScene::removePlane3D(Plane3D* plane, bool update) {
    releaseFrom(planes3D, plane, update);
}

// Pairs with removePlane3D, which releases what this retains; axes, curves and labels follow the
// same pairing through the same two templates.
void CustomOpenGLScene::insertPlane3D(Plane3D* plane) {
    retainInto(planes3D, plane);
}

QList<Plane3D*> CustomOpenGLScene::getPlanes3D() const {
    return QList<Plane3D*>(planes3D.begin(), planes3D.end());
}

// --- axes ---

Axis3D* CustomOpenGLScene::addAxis3D(const point& origin, const point& direction, float length,
                                     const QColor& colour, int width, const QString& name) {
    ViewContextScope context(viewWidget);
    auto* axis = new Axis3D(origin, direction, length, scene::colourPoint(colour), width, name, viewWidget);
    axes3D.push_back(axis);
    requestRepaint();
    return axis;
}

Axis3D* CustomOpenGLScene::addAxis3DFromPoints(const point& from, const point& to, const QColor& colour,
                                               int width, const QString& name) {
    ViewContextScope context(viewWidget);
    auto* axis = new Axis3D(from, to, scene::colourPoint(colour), width, name, viewWidget);
    axes3D.push_back(axis);
    requestRepaint();
    return axis;
}

Axis3D* CustomOpenGLScene::getAxis3D(const QString& name) const {
    return firstNamed(axes3D, name);
}

void CustomOpenGLScene::removeAxis3D(Axis3D* axis, bool update) {
    releaseFrom(axes3D, axis, update);
}

void CustomOpenGLScene::insertAxis3D(Axis3D* axis) {
    retainInto(axes3D, axis);
}

QString CustomOpenGLScene::uniqueAxis3DName(const QString& name) const {
    return uniqueName(axes3D, name);
}

QList<Axis3D*> CustomOpenGLScene::getAxes3DContaining(const QString& text) const {
    return containing(axes3D, text);
}

QList<Axis3D*> CustomOpenGLScene::getAxes3D() const {
    return QList<Axis3D*>(axes3D.begin(), axes3D.end());
}

// --- curves ---

Curve3D* CustomOpenGLScene::addCurve3D(std::vector<point> points, const QColor& colour, const QString& name,
                                       int width) {
    // The points arrive by value and are moved on into the curve, so a caller that passes a
    // temporary or moves its own vector pays for no copy here.
    ViewContextScope context(viewWidget);
    auto* curve = new Curve3D(std::move(points), scene::channels(colour), name, false, viewWidget);
    curve->setLineWidth(width);
    curves3D.push_back(curve);
    requestRepaint();
    return curve;
}

// As addCurve3D, with a second vector of colours passed beside the single colour; both vectors are
// moved into the curve.
Curve3D* CustomOpenGLScene::addColoredCurve3D(std::vector<point> points, std::vector<point> colours,
                                              const QColor& colour, const QString& name, int width) {
    ViewContextScope context(viewWidget);
    auto* curve =
        new Curve3D(std::move(points), std::move(colours), scene::channels(colour), name, false, viewWidget);
    curve->setLineWidth(width);
    curves3D.push_back(curve);
    requestRepaint();
    return curve;
}

Curve3D* CustomOpenGLScene::getCurve3D(const QString& name) const {
    return firstNamed(curves3D, name);
}

void CustomOpenGLScene::removeCurve3D(Curve3D* curve, bool update) {
    releaseFrom(curves3D, curve, update);
}

// Besides the new hold this fits the view, as a visible curve counts in sceneBounds.
void CustomOpenGLScene::insertCurve3D(Curve3D* curve) {
    retainInto(curves3D, curve);
}

QString CustomOpenGLScene::uniqueCurve3DName(const QString& name) const {
    return uniqueName(curves3D, name);
}

QList<Curve3D*> CustomOpenGLScene::getCurves3DContaining(const QString& text) const {
    return containing(curves3D, text);
}

QList<Curve3D*> CustomOpenGLScene::getCurves3D() const {
    return QList<Curve3D*>(curves3D.begin(), curves3D.end());
}

// Repaints whenever there are curves at all, even if the names leave each of them as it was.
void CustomOpenGLScene::setCurvesVisibilityByName(bool hideListed, const QStringList& names) {
    if (setVisibilityByName(curves3D, hideListed, names)) requestRepaint();
}

// --- handles ---

Handler3D* CustomOpenGLScene::addHandler3D(int kind, const point& position, float size, const QColor& colour,
                                           const QString& name, float alpha) {
    Handler3D* handle = firstNamed(handlers3D, name);
    if (!handle) return newHandler3D(kind, position, size, colour, name, alpha);
    handlersDirty = true;
    requestRepaint();
    return handle;
}

Handler3D* CustomOpenGLScene::newHandler3D(int kind, const point& position, float size, const QColor& colour,
                                           const QString& name, float alpha) {
    ViewContextScope context(viewWidget);
    auto* handle = new Handler3D(kind, position, size, scene::colourPoint(colour), name, alpha);
    handle->setGlyphs(viewGlyphs());
    handlers3D.push_back(handle);
    handlersDirty = true;
    requestRepaint();
    return handle;
}

// Handles are not counted like the other elements: the scene deletes them outright, so the
// caller's pointer is dead after a successful call.
void CustomOpenGLScene::removeHandler3D(Handler3D* handle, bool update) {
    ViewContextScope context(viewWidget);
    if (!takeOut(handlers3D, handle)) return;
    delete handle;
    if (update) requestRepaint();
}

void CustomOpenGLScene::deleteAllHandlers() {
    ViewContextScope context(viewWidget);
    for (Handler3D* handle : handlers3D)
        delete handle;
    // The list still holds the deleted addresses until this clear, so nothing may read it between
    // the loop and here.
    handlers3D.clear();
    requestRepaint();
}

// --- discs ---

Disk3D* CustomOpenGLScene::addDisk3D(const point& centre, const point& normal, float radius,
                                     const QColor& colour, const QString& name, float alpha) {
    Disk3D* disk = firstNamed(disks3D, name);
    // A known name returns the listed disc with its old geometry and colour; only the repaint is
    // common to both cases.
    if (!disk) {
        ViewContextScope context(viewWidget);
        disk = new Disk3D(centre, normal, radius, scene::channels(colour), name, alpha, 100, viewWidget);
        disks3D.push_back(disk);
    }
    requestRepaint();
    return disk;
}

Disk3D* CustomOpenGLScene::getDisk3D(const QString& name) const {
    return firstNamed(disks3D, name);
}

// Deletes the disc at once, as with handles, so there is no insert counterpart for discs and no
// pointer may be kept.
void CustomOpenGLScene::removeDisk3D(Disk3D* disk, bool update) {
    ViewContextScope context(viewWidget);
    if (!takeOut(disks3D, disk)) return;
    delete disk;
    if (update) requestRepaint();
}

// --- measures ---

Measure3D* CustomOpenGLScene::addMeasure3D(const point& from, const point& to, const QString& name,
                                           const QString& text, const QString& unitText) {
    auto* measure = new Measure3D(this, from, to, name, text, unitText);
    measures3D.push_back(measure);
    return measure;
}

// The parts the measurement brought leave with it, without a release of their own: they count the
// measurement's holders, and its release lets go of each of them once.
void CustomOpenGLScene::removeMeasure3D(Measure3D* measure, bool update) {
    ViewContextScope context(viewWidget);
    if (!takeOut(measures3D, measure)) return;
    // Markers the measurement does not own stay in the scene with their labels. The loop runs
    // before the release below, which may delete the measurement that the getters are called on.
    for (Marker3D* marker : {measure->getFromMarker(), measure->getToMarker(), measure->getLabelMarker()})
        if (measure->ownsMarker(marker)) takeMarkerOut(marker);
    if (Axis3D* axis = measure->getAxis()) takeOut(axes3D, axis);
    measure->release();
    if (update) requestRepaint();
}

// The retain counts the parts; a part listed already (a marker shared with another measurement) is not
// listed twice.
void CustomOpenGLScene::insertMeasure3D(Measure3D* measure) {
    ViewContextScope context(viewWidget);
    measures3D.push_back(measure->retain());
    // Skips markers the measurement does not own, and those in the list already. insertMarker3D
    // would be wrong here, because it takes another hold that removeMeasure3D never gives back.
    for (Marker3D* marker : {measure->getFromMarker(), measure->getToMarker(), measure->getLabelMarker()}) {
        if (!measure->ownsMarker(marker) || listed(markers3D, marker)) continue;
        markers3D.push_back(marker);
        addMarkerLabel(marker);
    }
    Axis3D* axis = measure->getAxis();
    if (axis && !listed(axes3D, axis)) axes3D.push_back(axis);
    fitView(false);
}

// --- labels ---

Label3D* CustomOpenGLScene::addLabel3D(const point& position, const QString& text, const QString& name,
                                       const QColor& lineColour, const QColor& fillColour) {
    ViewContextScope context(viewWidget);
    QList<VBOHandler*>* glyphs = viewGlyphs();
    // The glyph at index 3 serves as the label's quad, so the list needs at least four entries; a
    // missing or shorter list passes null instead.
    VBOHandler* quad = glyphs && glyphs->size() > 3 ? glyphs->at(3) : nullptr;
    auto* label = new Label3D(position, text, name, lineColour, fillColour, quad, viewWidget);
    labels3D.push_back(label);
    requestRepaint();
    return label;
}

Label3D* CustomOpenGLScene::addImageLabel3D(const point& position, const QImage& image, const QString& name) {
    ViewContextScope context(viewWidget);
    QList<VBOHandler*>* glyphs = viewGlyphs();
    VBOHandler* quad = glyphs && glyphs->size() > 3 ? glyphs->at(3) : nullptr;
    // image.copy() makes a deep copy, so the label keeps its pixels even if the caller's image
    // wraps a buffer that is freed later.
    auto* label = new Label3D(position, image.copy(), name, quad, viewWidget);
    labels3D.push_back(label);
    requestRepaint();
    return label;
}

Label3D* CustomOpenGLScene::getLabel3D(const QString& name) const {
    return firstNamed(labels3D, name);
}

void CustomOpenGLScene::removeLabel3D(Label3D* label, bool update) {
    releaseFrom(labels3D, label, update);
}

void CustomOpenGLScene::insertLabel3D(Label3D* label) {
    retainInto(labels3D, label);
}

QString CustomOpenGLScene::uniqueLabel3DName(const QString& name) const {
    return uniqueName(labels3D, name);
}

QList<Label3D*> CustomOpenGLScene::getLabels3DContaining(const QString& text) const {
    return containing(labels3D, text);
}

// --- bounds ---

void CustomOpenGLScene::sceneBounds(point& centre, float& radius) const {
    // The box starts inside out, so the first element replaces every bound.
    point min(1e38f, 1e38f, 1e38f), max(-1e38f, -1e38f, -1e38f);
    for (Object3D* object : objects3D)
        if (object->isVisible()) object->expandBoundingBox(min, max);
    for (Curve3D* curve : curves3D)
        if (curve->isVisible()) curve->expandBoundingBox(min, max);
    // If nothing grew the box, min is still 1e38 and max -1e38, and averaging them would mean
    // nothing, so the origin is used. A box from (0, 0, 0) to (4, 2, 2) gives the centre (2, 1,
    // 1).
    const bool empty = min[0] > max[0] || min[1] > max[1] || min[2] > max[2];
    centre = empty ? point(0, 0, 0) : (min + max) * 0.5f;
    // Starts at 1 rather than 0, so an empty scene still has a usable radius.
    radius = 1.0f;
    for (Object3D* object : objects3D)
        if (object->isVisible()) object->expandBoundingRadius(centre, radius);
    for (Curve3D* curve : curves3D)
        if (curve->isVisible()) curve->expandBoundingRadius(centre, radius);
}

// Writes straight into the two members, so they stay as they were until this runs; changing
// visibility by name does not call it.
void CustomOpenGLScene::updateRotationCenter() {
    sceneBounds(rotationCenter, boundingRadius);
}
