// The element types the scene's own files work with, and the few accessors in which the kinds differ.
// Private to the scene's implementation files.
#pragma once

#include <QColor>
#include <QString>
#include <array>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Disk3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Label3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Measure3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/Plane3D.h"
#include "3DObjects/ViewContextScope.h"

namespace scene {

using RGB = std::array<float, 3>;

// A colour as three fractions, the forms the elements take.
inline RGB channels(const QColor& c) {
    return {float(c.redF()), float(c.greenF()), float(c.blueF())};
}
inline meshkernel::point colourPoint(const QColor& c) {
    return meshkernel::point(float(c.redF()), float(c.greenF()), float(c.blueF()));
}

inline QString nameOf(const Object3D* e) {
    return e->name;
}
inline QString nameOf(const Marker3D* e) {
    return e->name;
}
inline QString nameOf(const Plane3D* e) {
    return e->getName();
}
inline QString nameOf(const Axis3D* e) {
    return e->getName();
}
inline QString nameOf(const Curve3D* e) {
    return e->getName();
}
inline QString nameOf(const Handler3D* e) {
    return e->name;
}
inline QString nameOf(const Disk3D* e) {
    return e->name;
}
inline QString nameOf(const Label3D* e) {
    return e->name;
}

}  // namespace scene
