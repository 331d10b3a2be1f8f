// scClippingBox: cuts a model open with an axis-aligned box. Each face of the box is one of the
// target's six clip planes; the box is drawn as twelve green edges and carries one translation handle
// on the centre of each face. Dragging a face's handle moves that face, and an enabled face's clip
// plane moves with it. resetClippingBox() fits the box to the target again, switches every plane off
// and tells listeners so through planeEnabled(i, false). GUI thread only.
#pragma once

#include <array>

#include "Commands/SpecialConstructor.h"
#include "MeshKernel/Vec.h"

class Axis3D;
class Handler3D;
class Object3D;

class scClippingBox : public SpecialConstructor {
    Q_OBJECT
public:
    // The faces in the order of the target's clip planes.
    enum ClippingPlane : int { PlusX = 0, MinusX = 1, PlusY = 2, MinusY = 3, PlusZ = 4, MinusZ = 5 };

    // Handles and edges come with the first resetClippingBox().
    scClippingBox(const QString& name, Object3D* target, CustomOpenGLScene* scene);
    ~scClippingBox() override;

    meshkernel::point getCentre() const { return centre; }
    const std::array<float, 6>& getExtents() const { return extents; }
    Handler3D* getHandle(int number) const;
    const std::array<Axis3D*, 12>& getEdges() const { return cubeEdges; }
    // The face a handle number stands on.
    static ClippingPlane faceOfHandle(int number);

signals:
    void planeEnabled(int hid, bool enabled);

public slots:
    void setPlanePoint(ClippingPlane id, meshkernel::point p);
    void setPlaneEnabled(int id, bool mode);
    void resetClippingBox();
    void updateHandler(int hid) override;

private:
    void fitToTarget();
    void rebuildCube();
    void removeCube();
    // The point on face id's centre and the face's outward normal.
    meshkernel::point facePoint(int id) const;
    static meshkernel::point faceNormal(int id);
    // The target's clip plane id through its face.
    void applyPlane(int id);

    Object3D* target = nullptr;
    std::array<Handler3D*, 6> planeHandles{};
    std::array<Axis3D*, 12> cubeEdges{};
    meshkernel::point centre;
    std::array<float, 6> extents{};
    std::array<float, 6> resetExtents{};
};
