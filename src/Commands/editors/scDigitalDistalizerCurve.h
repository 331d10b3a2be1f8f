// scDigitalDistalizerCurve: places one point of the digital distalizer on a straight axis. The user turns
// a handle about a pivot; where the ray from the pivot through the handle meets the axis is the new
// point, held between a lower limit (the pivot's own position along the axis plus 5.3) and an upper one
// (-0.35), and its signed position along the axis from axisOrigin is reported through
// updateDigitalDistalizer(float). A ray that misses the axis, or meets it behind the pivot, leaves the
// point where it was and turns the handle back onto it. GUI thread only.
#pragma once

#include "Commands/SpecialConstructor.h"
#include "MeshKernel/Vec.h"

class Handler3D;

class scDigitalDistalizerCurve : public SpecialConstructor {
    Q_OBJECT
public:
    using point = meshkernel::point;

    // startPoint is expected on the axis; axisX and axisY complete the point handle's frame.
    scDigitalDistalizerCurve(point startPoint, point axisX, point axisY, point axisDirection,
                             point axisOrigin, point pivotPoint, CustomOpenGLScene* scene);
    ~scDigitalDistalizerCurve() override;

    Handler3D* getPointHandler() const { return pointHandler; }
    Handler3D* getDirectionHandler() const { return directionHandler; }

signals:
    void updateDigitalDistalizer(float);

public slots:
    // 1: the direction handle was turned; 0: re-clamp the point; anything else is no handle of ours.
    void updateHandler(int hid) override;

private:
    void directionStep();
    void pointStep();

    Handler3D* pointHandler = nullptr;
    Handler3D* directionHandler = nullptr;
    point startPoint;
    point axisOrigin;
    point pivotPoint;
    point axisDirection;
    point radialDirection;
    point planeNormal;
};
