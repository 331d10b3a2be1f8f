// A distance measurement between two points of the 3-D scene. It draws nothing itself: it puts four
// elements into the scene and keeps them named, coloured, shown and counted together: two end markers
// ("<name>-from", "<name>-to", small dots), a see-through grey line between them ("<name>-axis", marked
// as a measurement's line, which is how a project file stores the measurement) and a label marker at the
// midpoint ("<name>-label") whose 2-D label shows text, the distance with two decimals and the unit text.
//
// Reference count: a new measurement has count 0, standing for its one holder, the scene's measure
// list; each of its parts then counts the same holders. retain() and release() carry every change to
// the four parts. A release that is not the last only counts, so a shown measurement keeps its parts
// when an undo record lets go of it; the scene takes the parts out of its lists when it removes the
// measurement, and the destructor (the last release, or the scene's clearAll) takes out those still
// there and lets go of each part once.
//
// A marker name that is taken already gives the measurement the existing marker: it is shared, counted
// once more for this measurement, and stays in the scene with whoever put it there.
//
// GUI thread only, with the view's OpenGL context current (the line has a GPU buffer).
#pragma once

#include <QColor>
#include <QString>
#include <array>

#include "3DObjects/refcounted.h"
#include "MeshKernel/Vec.h"

class Axis3D;
class MeasureHost;
class Marker3D;

class Measure3D : public RefCounted<Measure3D> {
public:
    Measure3D(MeasureHost* scene, const meshkernel::point& from, const meshkernel::point& to,
              const QString& name, const QString& text, const QString& unitText);
    virtual ~Measure3D();
    Measure3D(const Measure3D&) = delete;
    Measure3D& operator=(const Measure3D&) = delete;

    Measure3D* retain();
    void release();

    Marker3D* getFromMarker() const { return fromMarker; }
    Marker3D* getToMarker() const { return toMarker; }
    Marker3D* getLabelMarker() const { return labelMarker; }
    Axis3D* getAxis() const { return axis; }
    // Whether the marker came into the scene with this measurement, so that it leaves and comes back
    // with it; false for a marker it found under its name, and for any other marker.
    bool ownsMarker(const Marker3D* marker) const;

    QString getName() const { return name; }
    // Renames the parts "<name>-from", "<name>-to", "<name>-label" and "<name>-axis" as well.
    void setName(const QString& newName);
    // The line's colour; black without a line. The markers keep theirs.
    QColor getColor() const;
    void setColor(const QColor& c);
    // Stored with the project in the line; nothing else reads it.
    void setAxisFlag(bool flag);
    // The label and the line show exactly when v is true; the end markers stay hidden either way.
    void setVisible(bool v);
    bool isVisible() const { return visible; }

private:
    std::array<Marker3D*, 3> markers() const { return {fromMarker, toMarker, labelMarker}; }

    MeasureHost* scene;  // not owned
    QString text;
    QString unitText;
    bool visible = true;
    bool axisFlag = false;
    Marker3D* fromMarker = nullptr;
    Marker3D* toMarker = nullptr;
    Marker3D* labelMarker = nullptr;
    Axis3D* axis = nullptr;
    QString name;
    // The markers found under their names, which belong to whoever made them.
    std::array<bool, 3> shared{};
};
