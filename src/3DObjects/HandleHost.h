// What the handle controller needs of the scene that shows its handles: to file handles and the
// reference glyphs, to find and drop them, the view's pick ray, projection and scale, and the handle
// signals it raises. The scene implements it, so the controller never includes the scene.
#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

class Axis3D;
class Disk3D;
class Handler3D;
class Marker3D;

class HandleHost {
public:
    // Always a new handle, also when one of the name exists: the controller keeps handles apart by owner.
    virtual Handler3D* newHandler3D(int kind, const meshkernel::point& position, float size,
                                    const QColor& colour, const QString& name, float alpha) = 0;
    virtual void removeHandler3D(Handler3D* handle, bool update) = 0;
    virtual void deleteAllHandlers() = 0;

    // An existing element of the name is returned unchanged.
    virtual Axis3D* addAxis3D(const meshkernel::point& origin, const meshkernel::point& direction,
                              float length, const QColor& colour, int width, const QString& name) = 0;
    virtual Axis3D* getAxis3D(const QString& name) const = 0;
    virtual void removeAxis3D(Axis3D* axis, bool update) = 0;
    virtual Disk3D* addDisk3D(const meshkernel::point& centre, const meshkernel::point& normal, float radius,
                              const QColor& colour, const QString& name, float alpha) = 0;
    virtual Disk3D* getDisk3D(const QString& name) const = 0;
    virtual void removeDisk3D(Disk3D* disk, bool update) = 0;
    virtual Marker3D* addMarker3D(const meshkernel::point& position, float radius, const QColor& colour,
                                  const QString& name, const QString& labelText, const QString& toolTip,
                                  float alpha) = 0;
    virtual Marker3D* getMarker3D(const QString& name) const = 0;
    virtual void removeMarker3D(Marker3D* marker, bool update) = 0;

    virtual void getPickRay(const QPoint& position, meshkernel::point& origin,
                            meshkernel::point& direction) const = 0;
    // Pixel position (x, y, 0) of a model point in the last drawn frame.
    virtual meshkernel::point projectToScreen(const meshkernel::point& p) const = 0;
    // 1: the scale; 0: pixels per model unit; other: 1 % of the shorter viewport side in pixels.
    virtual float getScaleFactor(int mode) const = 0;
    // Unit model-space direction pointing away from the viewer.
    virtual meshkernel::point getViewDirection() const = 0;

    virtual void notifyHandlerSelected(int htype) = 0;
    virtual void notifyHandlerTranslation(int htype, float value) = 0;
    virtual void notifyHandlerRotation(int htype, float radians) = 0;
    virtual void notifyHandlerMovement(int htype, const meshkernel::point& d) = 0;
    virtual void notifyHandlerTransform(meshkernel::xform xf) = 0;
    virtual void notifyHandlerMovementCompleted(int htype) = 0;

    // Asks for the next frame.
    virtual void redraw() = 0;

protected:
    ~HandleHost() = default;
};
