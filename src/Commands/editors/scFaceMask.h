// scFaceMask: places the parts of a face mask on the face model "face" from two frames, the front frame
// (index 0, starting at the marker "refFrontPt") and the chin frame (index 1, at "refPogonionPt"). Each
// frame is an origin on the face and three axis vectors: X points away from the face (the connector sits
// at its tip), Y sideways (its length is the pad's width), Z in the mid-sagittal plane (the pad's height).
// Five handles per frame slide the origin along the face's profile, set the three lengths and tilt the
// frame; after every change the parts (bar, connectors, supports, pads, holders, optional sensor) are
// placed from the frames, the placement is checked, supports and pads turn green or red, and
// defined(bool) tells the owner whether the mask may be built.
//
// The frames travel with the project in the hidden point object name + "_def" (eight vertices: the two
// origins, then the X, Y and Z vectors of front and chin). It is written at the end of every drag, after
// every sensor change and at destruction, so a project saved mid-edit holds the frames it shows.
//
// create() checks what the editor needs first ("face", the two landmarks when the definition has to be
// built, at least one profile point near each origin to slide along) and refuses with the reason.
//
// Files: scFaceMask.cpp (construction, definition, handles, parts, destruction), scFaceMask_place.cpp
// (placement, checks, pad resize), scFaceMask_drag.cpp (handle drags), scFaceMask_sensor.cpp (front
// sensor). GUI thread only.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "Commands/SpecialConstructor.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

class Handler3D;
class Object3D;
namespace meshkernel {
class rtCore;
}

class scFaceMask : public SpecialConstructor {
    Q_OBJECT
public:
    using point = meshkernel::point;

    // The colour and the size are accepted for the command's sake and not used.
    scFaceMask(const QString& name, QColor colour, float size, CustomOpenGLScene* scene);
    ~scFaceMask() override;

    // The constructor behind the checks; null, with the reason, when the scene lacks what it needs.
    static std::unique_ptr<scFaceMask> create(const QString& name, QColor colour, float size,
                                              CustomOpenGLScene* scene, QString* reason);

    // Places everything with the sensor moved along; returns valid.
    bool updateParts();
    bool placeParts(bool moveSensor);
    void resizeShape(int frame);

    void showSensor(bool show);
    void setSensorOffset(float offset);
    void setSensorPosition(int position);

    // The eight definition points in their stored order.
    std::vector<point> definitionPoints() const;

    // What the last placement found.
    struct Checks {
        bool frontSupport = false, chinSupport = false, frontShape = false, chinShape = false;
        float frontLength = 0, chinLength = 0;  // |B - T0|, |B - T1|
    };
    const Checks& lastChecks() const { return checks; }
    bool isValid() const { return valid; }
    float getSensorOffset() const { return sensorOffset; }
    int getSensorPosition() const { return sensorPosition; }
    Object3D* getDefinition() const { return definition; }
    Handler3D* viewPanHandle(int i) const { return handle(viewPanHandles, i); }
    Handler3D* moveXHandle(int i) const { return handle(moveXHandles, i); }
    Handler3D* moveYHandle(int i) const { return handle(moveYHandles, i); }
    Handler3D* moveZHandle(int i) const { return handle(moveZHandles, i); }
    Handler3D* rotateHandle(int i) const { return handle(rotateHandles, i); }
    point origin(int i) const { return origins[std::size_t(i)]; }
    point axisX(int i) const { return axesX[std::size_t(i)]; }
    point axisY(int i) const { return axesY[std::size_t(i)]; }
    point axisZ(int i) const { return axesZ[std::size_t(i)]; }

    // Stage times of the drag steps since the last reset, in milliseconds.
    struct StageTimes {
        double handles = 0, place = 0, shape = 0, checks = 0, sensor = 0;
    };
    const StageTimes& stageTimes() const { return times; }
    void resetStageTimes() { times = {}; }

signals:
    void defined(bool valid);

public slots:
    void handlerSelected(const QString& hid) override { SpecialConstructor::handlerSelected(hid); }
    void updateHandler(int hid) override { SpecialConstructor::updateHandler(hid); }
    void transformHandlerCompleted(int hid) override;
    void updateHandler(const QString& hid) override;
    void transformHandlerCompleted(const QString& hid) override {
        SpecialConstructor::transformHandlerCompleted(hid);
    }

private:
    struct Profile;
    scFaceMask(const QString& name, CustomOpenGLScene* scene, const Profile* profile);

    static Handler3D* handle(const std::vector<Handler3D*>& v, int i) {
        return i >= 0 && std::size_t(i) < v.size() ? v[std::size_t(i)] : nullptr;
    }
    static Object3D* createDefinition(const QString& name, CustomOpenGLScene* scene);
    // The eight points built from the landmarks; false without face or landmarks.
    static bool landmarkDefinition(CustomOpenGLScene* scene, std::vector<point>& out);
    // The face's points on the plane x = 0, from its edges after one subdivision.
    static std::vector<point> profilePoints(const meshkernel::Mesh* face);
    void storeDefinition();
    void createHandlers();
    void createParts(const Profile* profile);
    Object3D* makeCross(const std::vector<point>& profile, const point& centre, float radius,
                        const QString& crossName);
    Object3D* lookUpOrAdd(const char* partName, meshkernel::Mesh* (*build)());
    // The mesh frame (origin, unit first axis, unit second axis) onto the target, as one rigid map.
    static meshkernel::xform frameMap(const meshkernel::Mesh* m, int first, int second, const point& o,
                                      const point& a, const point& b);
    bool shapeCheck(Object3D* shape, const std::vector<int>& rim);
    void colourShapes(bool front, bool chin);
    void placeSensor(float factor);
    float measureSensorOffset() const;
    void sensorPair(Object3D*& sensor, Object3D*& holder) const;

    // The definition object's name: the constructor's name argument as given, then "_def".
    QString definitionName;
    bool valid = false;
    Object3D* face = nullptr;
    Object3D* definition = nullptr;
    std::vector<point> origins, axesX, axesY, axesZ;
    std::vector<Handler3D*> viewPanHandles, moveXHandles, moveYHandles, moveZHandles, rotateHandles;
    Object3D* bar = nullptr;
    Object3D* frontConnector = nullptr;
    Object3D* frontSupport = nullptr;
    Object3D* frontSensor = nullptr;
    Object3D* frontHolder = nullptr;
    Object3D* chinConnector = nullptr;
    Object3D* chinSupport = nullptr;
    Object3D* chinHolder = nullptr;
    Object3D* frontShape = nullptr;
    Object3D* chinShape = nullptr;
    Object3D* crossUpper = nullptr;
    Object3D* crossLower = nullptr;
    float sensorOffset = 1.0f;
    std::array<int, 2> snapIndex{0, 0};
    std::vector<int> frontShapeRim, chinShapeRim;
    std::unique_ptr<meshkernel::rtCore> faceRays;
    int sensorPosition = 0;
    Checks checks;
    StageTimes times;
};
