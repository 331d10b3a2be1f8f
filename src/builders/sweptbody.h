// The swept body of a curve definition: a smooth centre curve through an ordered list of points, each
// point carrying a rectangular cross-section with rounded corners in a frame of its own; the sections are
// lofted into a body with quarter-round caps at both ends. The curve editor (scCurve) rebuilds it on every
// edit; the bracket placer builds it once, with no editor.
//
// A definition is 7n points for n points, row after row: centres, tangents, the vectors to the middles of
// the +Y, +Z, -Y and -Z sides, and (corner radius, 0, 0); SweptDefinition holds the rows apart.
//
//   SweptDefinition::fromPoints(points)     the rows of a stored definition (a trailing partial row is
//                                           ignored)
//   sectionOf(def, i)                       point i's section frame, half-sizes and corner radius
//   sectionControlPoints(section, out)      the 25 control points of its profile, appended
//   sectionSamples(section)                 that profile sampled every 0.1 mm (the editor draws these)
//   centreSamples(def)                      the centre curve sampled every 0.1 mm
//   sweptBodyMesh(def, timings)             the body: new, outward, closed; null for fewer than 2 points
//   placeSweptBody(scene, name, def, colour, curveVisible)
//       the centre curve and the body, both named `name`, into the scene in place of any of that name
//       (the body green and half transparent, the curve hidden unless asked)
//
// Pure functions but placeSweptBody, which is GUI thread only.
#pragma once

#include <QColor>
#include <QString>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/Vec.h"

class CustomOpenGLScene;
class Object3D;

namespace sweptbody {

struct SweptDefinition {
    std::vector<meshkernel::point> centres, tangents, yPos, zPos, yNeg, zNeg;
    std::vector<float> radii;

    static SweptDefinition fromPoints(const std::vector<meshkernel::point>& definition);
    int count() const { return int(centres.size()); }
};

// Centre, unit Y and Z, the +Y, +Z, -Y, -Z half-sizes and the corner radius.
struct Section {
    meshkernel::point C, Y, Z;
    float a, b, c, d, r;
};
Section sectionOf(const SweptDefinition& def, int i);

// A straight piece as the four control points of a cubic.
void appendLinePiece(const meshkernel::point& start, const meshkernel::point& end,
                     std::vector<meshkernel::point>& out);
// The two inner control points of the cubic quarter circle leaving start along a, ending at
// start + r a - r b along -b.
void appendCornerArc(const meshkernel::point& start, const meshkernel::point& a, const meshkernel::point& b,
                     float r, std::vector<meshkernel::point>& out);
meshkernel::point quarterArcMidpoint(const meshkernel::point& start, const meshkernel::point& a,
                                     const meshkernel::point& b, float r);
void sectionControlPoints(const Section& section, std::vector<meshkernel::point>& out);
std::vector<meshkernel::point> sectionSamples(const Section& section);
std::vector<meshkernel::point> centreSamples(const SweptDefinition& def);

// Seconds a body build spends per stage, added up. Measuring only: the body is the same without it.
struct BodyTimings {
    double loft = 0, tessellation = 0, caps = 0, holeFill = 0;
};
std::unique_ptr<meshkernel::Mesh> sweptBodyMesh(const SweptDefinition& def, BodyTimings* timings = nullptr);

// The body object named `name` into the scene, green and half transparent; null (nothing added) for a null
// mesh. The caller has removed any object of that name.
Object3D* addBodyObject(CustomOpenGLScene& scene, const QString& name,
                        std::unique_ptr<meshkernel::Mesh> mesh);

void placeSweptBody(CustomOpenGLScene& scene, const QString& name, const SweptDefinition& def,
                    const QColor& colour, bool curveVisible);

}  // namespace sweptbody
