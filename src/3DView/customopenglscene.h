// The model of the 3-D view: the drawable elements in one list per kind, the orthographic camera, the draw
// loop and the overlay items that Qt paints over the picture. The graphics view creates exactly one scene
// and hands it its glWidget viewport.
//
// Elements
//   Nine lists (objects, markers, planes, axes, curves, handles, discs, measures, labels) in insertion
//   order. Lookups by name take the first exact, case-sensitive match. Only objects, markers, handles and
//   discs are looked up before they are added (an existing one is returned); the other kinds may share a
//   name. Removal and re-insertion go by pointer; an element that is not in its list is left alone.
//   Elements carry manual reference counts: removal releases (handles and discs are destroyed), insertion
//   retains, clearAll destroys outright whatever the count. The pick target and the selected marker are
//   forgotten when their element leaves the scene.
//
// OpenGL
//   Every operation that creates, changes or frees GPU data (the add, insert and remove operations,
//   clearAll, the destructor) makes the view's context current first and hands back whatever context was
//   current before. Before the view's context exists an element gets no GPU data and no glyph: callers
//   that load wait for the view to be valid.
//
// Camera
//   A model point p is shown at eye coordinates scale x (R p + shift), R = Rz(alpha) Ry(beta) Rz(gamma);
//   the viewer looks along eye -z and the shorter viewport side spans -1..1. Operations that change the
//   camera set handlersDirty (when the handler controller holds handles) and request a repaint.
//
// 3-D mouse
//   The scene is the 3-D mouse's listener. The device calls it on its reader thread; motions and button
//   functions are queued to the scene's thread and applied there in the order received (calls still
//   queued when the scene goes are dropped). A motion turns the view about the eye axes, zooms and pans
//   without turning the shift, so the model origin keeps its place on the screen while the view turns.
//
// GUI thread only, but for the 3-D mouse operations.
#pragma once

#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QList>
#include <QMatrix3x3>
#include <QMatrix4x4>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <atomic>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

#include "3DObjects/HandleHost.h"
#include "3DObjects/MeasureHost.h"
#include "3DObjects/TransformerHost.h"
#include "3DView/spacemouselistener.h"
#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

class Axis3D;
class BondingForm;
class Curve3D;
class customOpenGLMessageBox;
class Disk3D;
class glWidget;
class Handler3D;
class HandlerController;
class HelpOnScene;
class Label3D;
class Marker3D;
class Measure3D;
class MeasureLegend;
class MessageOnScene;
class Object3D;
class OverlayLogFrame;
class Plane3D;
class QGraphicsLabel;
class QGraphicsProxyWidget;
class QGraphicsRectItem;
class QOpenGLShaderProgram;
class SelectorItem;
class HandlerOwner;
class ToolBarOnScene;
class TreeViewFrame;
class VBOHandler;
struct PlaneData;

namespace meshkernel {
class Mesh;
}

class CustomOpenGLScene : public QGraphicsScene,
                          public SpaceMouseListener,
                          public MeasureHost,
                          public HandleHost,
                          public TransformerHost {
    Q_OBJECT

public:
    explicit CustomOpenGLScene(glWidget* view);
    ~CustomOpenGLScene() override;

    // --- ownership ---
    // Destroys every element, whoever else still holds it, and resets scale, shift and angles; the
    // rotation centre, the bounding radius, the overlays and the interaction flags stay.
    void clearAll();
    // Lists names and flags of the chosen kinds on Qt's debug stream.
    void printObjects(bool objects, bool curves, bool markers, bool axes);

    OverlayLogFrame* getOverlayLogFrame() const { return logFrame; }
    TreeViewFrame* getTreeViewFrame() const { return treeViewFrame; }
    HelpOnScene* getHelpOnScene() const { return helpOnScene; }
    BondingForm* getBondingForm() const { return bondingForm; }
    void showBondingForm(bool visible, bool tableChecked);

    // --- element registry ---
    // With a new name the object takes the mesh. With a name already present the existing object is
    // rebuilt (fully when mesh is not null) and returned; the given mesh then stays the caller's.
    Object3D* addObject3DWithColor(meshkernel::Mesh* mesh, const QString& name, const QString& text,
                                   bool hidden, float r, float g, float b, bool fitView);
    // The same with the object's default colour.
    Object3D* addObject3D(meshkernel::Mesh* mesh, const QString& name, bool fitView, bool hidden) override;
    Object3D* getObject3D(const QString& name) const;
    // Takes the object out and releases it; then refits (fitView) or only renews the rotation centre.
    void removeObject3D(Object3D* object, bool fitView) override;
    // The same for the object of that name, when there is one: the way to replace an element, since
    // addObject3D hands back an existing element of the name and leaves the new mesh to its caller.
    void removeObject3DNamed(const QString& name, bool fitView);
    // The object is in the list (scene_transformer.cpp).
    bool holdsObject3D(const Object3D* object) const override;
    QString uniqueObject3DName(const QString& name) const override;
    QList<Object3D*> getObjects3DContaining(const QString& text) const;
    std::vector<Object3D*> collectObjects3DContaining(const QString& text) const;
    Object3D* getFirstObject3DContaining(const QString& text) const;
    QList<Object3D*> getObjects3D(bool visibleOnly) const;
    bool hasObjects3D(bool visibleOnly) const;
    void setObjectsVisibilityByName(bool hideListed, const QStringList& names);

    // An existing marker of the name is returned unchanged.
    Marker3D* addMarker3D(const meshkernel::point& position, float radius, const QColor& colour,
                          const QString& name, const QString& labelText, const QString& toolTip,
                          float alpha) override;
    Marker3D* getMarker3D(const QString& name) const override;
    void removeMarker3D(Marker3D* marker, bool update) override;
    QString uniqueMarker3DName(const QString& name) const;
    QList<Marker3D*> getMarkers3DContaining(const QString& text) const;
    Marker3D* getFirstMarker3DContaining(const QString& text) const;
    QList<Marker3D*> getMarkers3D() const override;
    void setMarkersVisibilityByName(bool hideListed, const QStringList& names);
    // A new 2-D label item for the marker, replacing an earlier one.
    void addMarkerLabel(Marker3D* marker);
    // Destroys every marker outright with its label item.
    void deleteAllMarkers();

    Plane3D* addPlane3D(const PlaneData& data);
    Plane3D* getPlane3D(const QString& name) const;
    void removePlane3D(Plane3D* plane, bool update);
    QList<Plane3D*> getPlanes3D() const;

    Axis3D* addAxis3D(const meshkernel::point& origin, const meshkernel::point& direction, float length,
                      const QColor& colour, int width, const QString& name) override;
    Axis3D* addAxis3DFromPoints(const meshkernel::point& from, const meshkernel::point& to,
                                const QColor& colour, int width, const QString& name) override;
    Axis3D* getAxis3D(const QString& name) const override;
    void removeAxis3D(Axis3D* axis, bool update) override;
    QString uniqueAxis3DName(const QString& name) const;
    QList<Axis3D*> getAxes3DContaining(const QString& text) const;
    QList<Axis3D*> getAxes3D() const override;

    // The curve takes the point (and colour) sequences.
    Curve3D* addCurve3D(std::vector<meshkernel::point> points, const QColor& colour, const QString& name,
                        int width);
    Curve3D* addColoredCurve3D(std::vector<meshkernel::point> points, std::vector<meshkernel::point> colours,
                               const QColor& colour, const QString& name, int width);
    Curve3D* getCurve3D(const QString& name) const;
    void removeCurve3D(Curve3D* curve, bool update);
    QString uniqueCurve3DName(const QString& name) const;
    QList<Curve3D*> getCurves3DContaining(const QString& text) const;
    QList<Curve3D*> getCurves3D() const;
    void setCurvesVisibilityByName(bool hideListed, const QStringList& names);

    // An existing handle of the name is returned.
    Handler3D* addHandler3D(int kind, const meshkernel::point& position, float size, const QColor& colour,
                            const QString& name, float alpha);
    // Used by the handler controller: a new handle whatever the name.
    Handler3D* newHandler3D(int kind, const meshkernel::point& position, float size, const QColor& colour,
                            const QString& name, float alpha) override;
    void removeHandler3D(Handler3D* handle, bool update) override;
    void deleteAllHandlers() override;

    // An existing disc of the name is returned unchanged.
    Disk3D* addDisk3D(const meshkernel::point& centre, const meshkernel::point& normal, float radius,
                      const QColor& colour, const QString& name, float alpha) override;
    Disk3D* getDisk3D(const QString& name) const override;
    void removeDisk3D(Disk3D* disk, bool update) override;

    // The measure adds its two end markers, its label marker and its axis itself.
    Measure3D* addMeasure3D(const meshkernel::point& from, const meshkernel::point& to, const QString& name,
                            const QString& text, const QString& unitText);
    // Takes the measure out together with the parts it brought, then releases it (which lets go of
    // every part once).
    void removeMeasure3D(Measure3D* measure, bool update);

    Label3D* addLabel3D(const meshkernel::point& position, const QString& text, const QString& name,
                        const QColor& lineColour, const QColor& fillColour);
    Label3D* addImageLabel3D(const meshkernel::point& position, const QImage& image, const QString& name);
    Label3D* getLabel3D(const QString& name) const;
    void removeLabel3D(Label3D* label, bool update);
    QString uniqueLabel3DName(const QString& name) const;
    QList<Label3D*> getLabels3DContaining(const QString& text) const;

    // Undo and redo put back an element they kept alive: retain, append, refit.
    void insertObject3D(Object3D* object);
    void insertMarker3D(Marker3D* marker);
    void insertPlane3D(Plane3D* plane);
    void insertAxis3D(Axis3D* axis);
    void insertCurve3D(Curve3D* curve);
    void insertMeasure3D(Measure3D* measure);
    void insertLabel3D(Label3D* label);

    // Picking is restricted to this object (null when the name is unknown); deselects the marker.
    void setPickTarget(const QString& name);
    Object3D* getPickTarget() const { return pickTarget; }

    // Rotation centre and bounding radius from the visible objects and curves; nothing else changes.
    void updateRotationCenter();

    // --- camera and navigation ---
    // Drags from lastMousePos to the given viewport position (pixels); lastMousePos is the caller's.
    void rotateByMouse(const QPoint& position);
    void panByMouse(const QPoint& position);
    void zoomByMouse(const QPoint& position);
    // Multiplies the scale by the wheel factor for a positive delta, divides otherwise.
    void zoomByWheel(int delta);
    float wheelZoomFactor() const;

    void fitView(bool keepScale);
    void fitViewToBox(const meshkernel::point& corner1, const meshkernel::point& corner2, bool keepScale);
    void centerViewOn(const meshkernel::point& p);
    void setViewAngles(double alpha, double beta, double gamma);
    // Angles whose rotation has the columns a, b and d (orthonormal, right-handed).
    void setViewDirection(const meshkernel::point& a, const meshkernel::point& b, const meshkernel::point& d);
    // The viewport size; no repaint.
    void resizeView(int width, int height);

    // The picking ray through a viewport point: it starts in front of everything visible and runs along
    // the unit viewing direction.
    void screenToRay(const QPoint& position, meshkernel::point& origin, meshkernel::point& direction) const;
    void getPickRay(const QPoint& position, meshkernel::point& origin,
                    meshkernel::point& direction) const override;
    // Pixel position (x, y, 0) of a model point in the last drawn frame.
    meshkernel::point projectToScreen(const meshkernel::point& p) const override;
    // 1: the scale; 0: pixels per model unit; other: 1 % of the shorter viewport side in pixels.
    float getScaleFactor(int mode) const override;
    // Unit model-space direction pointing away from the viewer.
    meshkernel::point getViewDirection() const override;
    // The point of the central ray at the depth of p, moved offset towards the viewer.
    meshkernel::point pointOnViewAxis(const meshkernel::point& p, float offset) const;

    // --- 3-D mouse (scene_camera.cpp), safe on any thread ---
    bool isListening() override { return listening; }
    void setListening(bool on) override { listening = on; }
    // Turn, zoom and pan, applied on the scene's thread.
    void onMotion(const SpaceMouseMotion& motion) override;
    void onButton(const int&) override {}
    // On the scene's thread: 0 asks for the 3-D mouse dialog, 1 fits the view, 2 and 3 go to the
    // previous and next step; other codes do nothing.
    void onButtonFunction(const int& function) override;

    // --- handles (scene_handles.cpp) ---
    // A handle of the kind on the object's frame, sized by its bounding sphere; disabled unless enabled.
    Handler3D* addObjectHandler(Object3D* object, int kind, bool enabled) override;
    void removeObjectHandlers(Object3D* object) override;
    bool hasObjectHandlers(Object3D* object) const override;
    // The object transformer's handle lookup and its six handle signals (scene_transformer.cpp).
    Handler3D* findObjectHandler(Object3D* object, int kind) const override;
    std::vector<QMetaObject::Connection> connectHandleSignals(ObjectTransformer* transformer) override;
    bool hasHandlers() const;
    // Handles of a scene editor (every editor is a HandlerOwner), kept per owner.
    Handler3D* addEditorHandler(HandlerOwner* owner, int kind, const QString& name,
                                const meshkernel::point& position, const meshkernel::point& axisX,
                                const meshkernel::point& axisY, const meshkernel::point& axisZ,
                                const meshkernel::point& reference, float size, bool flag,
                                const meshkernel::point& extra);
    // The handle is named by the number in three zero-padded digits.
    Handler3D* addNumberedEditorHandler(HandlerOwner* owner, int kind, int number,
                                        const meshkernel::point& position, const meshkernel::point& axisX,
                                        const meshkernel::point& axisY, const meshkernel::point& axisZ,
                                        const meshkernel::point& reference, float size, bool flag,
                                        const meshkernel::point& extra);
    void removeEditorHandler(HandlerOwner* owner, Handler3D* handle);
    void removeEditorHandlers(HandlerOwner* owner);
    // A numeric move of the handle's own object by the handle's kind and value (radians or model units);
    // frameOnly moves only its frame and handles (commands pass false). False, and no signal, when
    // nothing moved.
    bool moveByHandler(Handler3D* handle, bool frameOnly, float value);
    // on: the controller's picks and drags take shift for the Shift state; off: the real state again.
    void setHandlerShiftOverride(bool on, bool shift);
    // The controller raises the handle signals through these.
    void notifyHandlerSelected(int htype) override;
    void notifyHandlerTranslation(int htype, float value) override;
    void notifyHandlerRotation(int htype, float radians) override;
    void notifyHandlerMovement(int htype, const meshkernel::point& d) override;
    void notifyHandlerTransform(meshkernel::xform xf) override;
    void notifyHandlerMovementCompleted(int htype) override;
    void redraw() override { update(); }

    // --- messages (scene_messages.cpp) ---
    // Shows the text with all three flags false when show is set; otherwise nothing.
    void showMessageIf(const QString& text, bool show);
    // The text of the notice box while it is shown; empty otherwise.
    QString shownMessage() const;

    // --- mouse input and picking (scene_input.cpp, scene_pick.cpp) ---
    void setPickPointMode(bool on);
    bool isPickPointMode() const { return pickPointMode; }
    void setPickObjectMode(bool on);
    bool isPickObjectMode() const { return pickObjectMode; }
    void setPickCurveMode(bool on);
    bool isPickCurveMode() const { return pickCurveMode; }
    void setContinuousPickMode(bool on);
    bool isContinuousPickMode() const { return continuousPickMode; }
    // Leaves point mode when switched on; drops the rectangle either way.
    void setSelectionMode(bool on);
    bool isSelectionMode() const { return selectionMode; }
    // The next double-click picks a new rotation centre on an object; without objects it ends at once.
    void startRotationCenterPick();
    // The objects a command's prompt asks to be clicked. While set, an object pick lands on the nearest
    // visible object it wants, through whatever lies in front, translucent or opaque (with curve picking a
    // nearer curve still wins); a ray that meets neither picks as without it, so that the command can say
    // what it wants. An empty function clears it; the rotation-centre pick never uses it.
    using ObjectPickFilter = std::function<bool(const Object3D&)>;
    void setObjectPickFilter(ObjectPickFilter wanted) { objectPickFilter = std::move(wanted); }
    bool hasObjectPickFilter() const { return bool(objectPickFilter); }
    // A curve is picked within this many pixels of the mouse, whatever the zoom.
    static constexpr float kCurvePickPixels = 8.0f;
    Marker3D* getSelectedMarker() const { return selectedMarker; }
    void deselectMarker();

    // --- input state the view sets ---
    void setShiftPressed(bool on) { shiftPressed = on; }
    bool isShiftPressed() const { return shiftPressed; }
    // Drops the rubber-band rectangle (Escape).
    void cancelSelection();

    // --- draw loop ---
    // Moves every marker's label item to its marker's place in the last drawn frame.
    void placeMarkerLabels();
    // Hands the repaints the overlay widgets have pending to the view now: an embedded widget keeps its
    // changes to itself until its own repaint request comes round, which, queued behind the window's,
    // would otherwise draw the whole 3-D frame a second time. The view calls it before its window repaints.
    void joinOverlayRepaints();

    // --- camera fields ---
    float orthoBounds[6] = {-1, 1, -1, 1, -1000, 1000};  // left, right, bottom, top, near, far
    double shift[3] = {0, 0, 0};
    double scale = 1.0;
    double alpha = std::numbers::pi / 2;
    double beta = std::numbers::pi / 2;
    double gamma = -std::numbers::pi / 2;
    QMatrix4x4 projectionMatrix;
    QMatrix4x4 modelMatrix;
    QMatrix3x3 normalMatrix;
    QMatrix4x4 mvpMatrix;
    float viewportWidth = 0;
    float viewportHeight = 0;
    meshkernel::point rotationCenter;
    float boundingRadius = 0;
    QPoint lastMousePos;
    QPoint pressMousePos;
    int wheelSpeed = 0;
    bool handlersDirty = false;
    float uiScale = 1.0f;

signals:
    void workInProgress(bool);
    void pointPicked(meshkernel::point p);
    void pointPickedOnObject(meshkernel::point p, int faceid, QString name);
    void facePicked(int faceid);
    void pointfacePicked(meshkernel::point p, int faceid);
    void curvePicked(QString name);
    void pointPickedOnCurve(meshkernel::point p, QString name);
    void pickContinuoslyEnd();
    void pointSelected(QString name);
    void pointEdited(QString name, meshkernel::point newpos);
    void objectPicked(QString name);
    void restartLandmarkSequence();
    void selectionCompleted();
    void undoRedoStateChanged();
    void objectChanged(QString);
    void handlerSelected(int htype);
    void handlerPicked(QString hid, Qt::KeyboardModifiers modifiers);
    void handlerTranslation(int htype, float val);
    void handlerRotation(int htype, float rad);
    void handlerMovement(int htype, float dx, float dy, float dz);
    void handlerMovementCompleted(int htype);
    void handlerTransform(meshkernel::xform xf);
    void overcommandFinished();
    void interactionModeChanged();
    void showSpaceMouseDialog();
    void goNext();
    void goPrevious();

public slots:
    void showMessage(const QString& message, bool persistent_at_clic, bool long_fade,
                     bool persistent_at_hide);
    void showMessage(const QString& message) { showMessage(message, false, false, false); }
    void showMessage(const QString& message, bool persistent_at_clic) {
        showMessage(message, persistent_at_clic, false, false);
    }
    void showMessage(const QString& message, bool persistent_at_clic, bool long_fade) {
        showMessage(message, persistent_at_clic, long_fade, false);
    }
    void updateMessage(const QString& message) override;
    void hideMessage() override;
    void showCommandTip(const QString& message);
    void hideCommandTip();
    void setBackgroundColorUpper(const QColor& color);
    void setBackgroundColorLower(const QColor& color);
    void editLight(bool enabled);
    void fitAllView(bool resetdirection);
    void fitAllView() { fitAllView(false); }
    void fitViewObject(Object3D* object, bool bNoScale);
    void fitViewObject(Object3D* object) { fitViewObject(object, false); }
    void setRotationCenter(double x, double y, double z);
    void setRotation(double alpha, double beta, double gamma, double xs, double ys, double zs);
    void setShift(double xs, double ys, double zs);
    void setZoomIn(float factor);
    void setZoomOut(float factor);

protected:
    // The whole OpenGL frame; the overlay items are painted over it afterwards.
    void drawBackground(QPainter* painter, const QRectF& rect) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

    // Picks through the ray at a viewport position; what they emit is in scene_pick.cpp.
    void pickPoint(const QPoint& position, bool ctrl, bool noCtrl);
    void pickSelectionPoint(const QPoint& position);
    void pickPointOnTarget(const QPoint& position);
    void pickObject(const QPoint& position);
    void pickCurve(const QPoint& position);
    void pickObjectOrCurve(const QPoint& position);

    // Element lists, in member order.
    std::vector<Object3D*> objects3D;
    std::vector<Marker3D*> markers3D;
    std::vector<Plane3D*> planes3D;
    std::vector<Axis3D*> axes3D;
    std::vector<Curve3D*> curves3D;
    std::vector<Handler3D*> handlers3D;
    std::vector<Disk3D*> disks3D;
    std::vector<Measure3D*> measures3D;
    std::vector<Label3D*> labels3D;

    Object3D* pickTarget = nullptr;
    Marker3D* selectedMarker = nullptr;
    ObjectPickFilter objectPickFilter;

    // Pick modes and drag states of the mouse input.
    bool pickPointMode = false;
    bool pickObjectMode = false;
    bool pickCurveMode = false;
    bool rotationCenterPickMode = false;
    bool selectionMode = false;
    bool selectionInProgress = false;
    bool continuousPickMode = false;
    bool continuousPickActive = false;
    bool handlerGrabbed = false;
    bool cameraDragging = false;

    // Overlays.
    SelectorItem* selector = nullptr;
    std::map<Marker3D*, QGraphicsLabel*> markerLabels;
    HandlerController* handlerController = nullptr;
    MeasureLegend* measureLegend = nullptr;
    QGraphicsRectItem* lightHandle = nullptr;
    OverlayLogFrame* logFrame = nullptr;
    QGraphicsProxyWidget* logFrameProxy = nullptr;
    TreeViewFrame* treeViewFrame = nullptr;
    QGraphicsProxyWidget* treeViewProxy = nullptr;
    BondingForm* bondingForm = nullptr;
    QGraphicsProxyWidget* bondingFormProxy = nullptr;
    HelpOnScene* helpOnScene = nullptr;
    QGraphicsProxyWidget* helpProxy = nullptr;
    ToolBarOnScene* toolBar = nullptr;
    MessageOnScene* messageItem = nullptr;
    customOpenGLMessageBox* messageBox = nullptr;
    QGraphicsProxyWidget* messageBoxProxy = nullptr;

    bool shiftPressed = false;

    // The frame's model, normal and model-view-projection matrices from the camera.
    void buildFrameMatrices();
    // The translucent, non-x-ray objects farthest first, by their bounding-sphere centres in this frame.
    std::vector<Object3D*> translucentDrawOrder() const;

private:
    // The proxy items of the embedded overlay panels (log, tree, bonding form, help, message box).
    QList<QGraphicsProxyWidget*> panelProxies() const;
    // The glyph list of the view, null without a view.
    QList<VBOHandler*>* viewGlyphs() const;
    void requestRepaint();
    // The camera changed: handles need new pick data and the frame a repaint.
    void cameraChanged();
    void applySpaceMouseMotion(const SpaceMouseMotion& motion);
    void applySpaceMouseFunction(int function);
    // Bounds of the visible objects and curves: the box midpoint and a radius about it (at least 1).
    void sceneBounds(meshkernel::point& centre, float& radius) const;
    void centreShiftOn(const meshkernel::point& c);
    // Maps a viewport point to eye coordinates at scale 1.
    bool screenToOrtho(const QPoint& position, double& s, double& t) const;
    double fitScale(float extent) const;
    void forgetElement(const Object3D* object);
    void forgetElement(const Marker3D* marker);
    void removeMarkerLabel(Marker3D* marker);
    // Takes a listed marker out with its label item without releasing it; false when not listed.
    bool takeMarkerOut(Marker3D* marker);
    // Takes a counted element out of its list and releases it; an element not listed is left alone.
    template <class T>
    void releaseFrom(std::vector<T*>& list, T* element, bool update);
    // Retains an element, appends it and refits.
    template <class T>
    void retainInto(std::vector<T*>& list, T* element);
    void drawObjects(bool xray);
    void drawTranslucentObjects();

    // Input: the viewport position of an event, the press steps shared with the double-click, and the
    // pick helpers.
    QPoint viewportPosition(const QPointF& screenPos) const;
    bool dispatchPick(const QPoint& p, Qt::KeyboardModifiers modifiers, bool altPress);
    struct ObjectHit;
    struct CurveHit;
    // Nearest visible object hit strictly nearer than within: an opaque one, or with wantedOnly one the
    // pick filter wants, whatever its opacity.
    ObjectHit nearestObject(const meshkernel::point& origin, const meshkernel::point& direction, float within,
                            bool wantedOnly) const;
    // Nearest visible curve passing within kCurvePickPixels of the ray, its nearest point to the ray.
    CurveHit nearestCurve(const meshkernel::point& origin, const meshkernel::point& direction) const;
    // kCurvePickPixels in model units at the current zoom.
    float curvePickReach() const;
    void reportObjectHit(const ObjectHit& hit);
    // The point pick's marker and surface steps; selection picks keep a selected marker and report the face.
    void pickPointAt(const QPoint& position, bool ctrl, bool noCtrl, bool selectionPick);

    glWidget* viewWidget;
    // Read by the 3-D mouse's reader, written by both threads.
    std::atomic<bool> listening{false};
    QColor lowerBackground{241, 241, 241};
    QColor upperBackground{241, 241, 241};
    QVector3D ambientColour{0, 0, 0};
    QVector3D specularColour{0, 0, 0};
    float shininess = 0.0f;
};
