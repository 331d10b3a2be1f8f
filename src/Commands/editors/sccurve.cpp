// The curve editor's construction, its definition list, the rebuild of the centre curve and the handles.
#include "Commands/editors/sccurve.h"

#include <algorithm>
#include <cmath>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/NURBS/curvesampling.h"

using meshkernel::normalized;
using meshkernel::point;

namespace {

// Handle kinds as the scene numbers them.
enum Kind { ViewPan = 0, RotXY = 2, RotYZ = 3, RotZX = 4, TrnX = 5, TrnY = 6, TrnZ = 7, TrnXY = 14 };

constexpr float kHandleSize = 0.2f;

}  // namespace

// The order matters. The rows are read before saveState() copies them, and the handle flags are
// set before updateCurve(true), because createHandlers() reads them to decide which handles a
// point gets.
scCurve::scCurve(const QString& name_, const std::vector<point>& definition, const QString& text,
                 const QColor& colour_, CustomOpenGLScene* scene_, bool withRotYZ_, bool withRotZX_,
                 bool withRotXY_, bool planarMainHandlers_, bool withFillet_, bool curveVisible_)
    : SpecialConstructor(name_, scene_), curveName(text) {
    // An earlier editor of the same curve leaves its centre curve behind, and centreCurve is still
    // null here, so the old one has to be found by name. The old body needs no such step:
    // updateSurface() removes it by name.
    if (scene)
        if (Curve3D* old = scene->getCurve3D(curveName)) scene->removeCurve3D(old, false);
    readDefinition(definition);
    // The definition as given becomes the first undo state. undo() needs two states and goes back
    // to the one before the last, so this one stays at the bottom of the list.
    saveState();
    planarMainHandlers = planarMainHandlers_;
    withRotYZ = withRotYZ_;
    withRotZX = withRotZX_;
    withRotXY = withRotXY_;
    withFillet = withFillet_;
    curveVisible = curveVisible_;
    colour = colour_;
    closed = false;
    updateCurve(true);
}

// The centre curve and the body stay in the scene for the command.
scCurve::~scCurve() {
    clearHandlers();
    clearStates();
}

// Replaces the rows only. The handle lists still have the size of the old point count until
// updateCurve(true) follows.
void scCurve::readDefinition(const std::vector<point>& definition) {
    rows = sweptbody::SweptDefinition::fromPoints(definition);
}

// Writes six rows of n points one after the other, then the n radii. With n = 3 that is 21 points:
// centres at 0 to 2, tangents at 3 to 5, and so on, with the radii at 18 to 20. The row order must
// match what SweptDefinition::fromPoints() reads.
std::vector<point> scCurve::definitionPoints() const {
    std::vector<point> out;
    out.reserve(7 * rows.centres.size());
    for (const auto* row : {&rows.centres, &rows.tangents, &rows.yPos, &rows.zPos, &rows.yNeg, &rows.zNeg})
        out.insert(out.end(), row->begin(), row->end());
    // A radius travels as the x of a point, so that the whole definition fits one point list.
    for (float r : rows.radii)
        out.emplace_back(r, 0.0f, 0.0f);
    return out;
}

// Saves no state itself: undo() and redo() have already moved the state between their lists, and a
// saveState() here would delete the redo states.
void scCurve::setDefinitionPoints(const std::vector<point>& definition) {
    clearHandlers();
    if (scene) {
        if (centreCurve) scene->removeCurve3D(centreCurve, false);
        // updateCurve() replaces the body only when there are at least 2 points. Removing it here
        // keeps a shorter definition from leaving the old body standing.
        scene->removeObject3DNamed(curveName, false);
    }
    centreCurve = nullptr;
    readDefinition(definition);
    updateCurve(true);
}

void scCurve::clearHandlers() {
    if (scene) {
        // Searching by name instead of counting up to n also catches the section curves of points
        // that have just been erased from the rows.
        for (Curve3D* section : scene->getCurves3DContaining(curveName + QStringLiteral("_CS_")))
            scene->removeCurve3D(section, false);
        scene->removeEditorHandlers(this);
    }
    for (auto* list : {&mainHandlers, &yHandlers, &zHandlers, &rotYZHandlers, &rotZXHandlers, &rotXYHandlers,
                       &filletHandlers})
        list->clear();
}

// Without handles this is the rebuild used during a drag: the existing handles, the dragged one
// among them, stay as they are, and the caller redraws the section curves it changed beforehand.
void scCurve::updateCurve(bool withHandlers) {
    if (!scene) return;
    if (centreCurve) scene->removeCurve3D(centreCurve, false);
    centreCurve = nullptr;
    const int n = pointCount();
    if (n >= 2) {
        if (withHandlers) {
            // Empties the lists, so the resizes below start from null pointers and
            // createHandlers() can fill them by index. The lists of unwanted kinds stay empty.
            clearHandlers();
            mainHandlers.resize(std::size_t(n));
            yHandlers.resize(std::size_t(2 * n));
            zHandlers.resize(std::size_t(2 * n));
            if (withRotYZ) rotYZHandlers.resize(std::size_t(n));
            if (withRotZX) rotZXHandlers.resize(std::size_t(n));
            if (withRotXY) rotXYHandlers.resize(std::size_t(n));
            if (withFillet) filletHandlers.resize(std::size_t(n));
            for (int i = 0; i < n; ++i)
                createHandlers(i);
            for (int i = 0; i < n; ++i)
                updateSectionCurve(i);
        }
        std::vector<point> samples = sweptbody::centreSamples(rows);
        std::vector<point> colours(
            samples.size(), point(float(colour.redF()), float(colour.greenF()), float(colour.blueF())));
        centreCurve = scene->addColoredCurve3D(std::move(samples), std::move(colours), colour, curveName, 1);
        centreCurve->setVisible(curveVisible);
        centreCurve->setSeeThrough(curveVisible);
        updateSurface();
    }
    scene->update(QRectF());
}

// Needs the lists already sized by updateCurve(). The handle axes are the point's unit tangent, Y
// and Z directions, taken from the rows.
void scCurve::createHandlers(int i) {
    const int n = pointCount();
    const std::size_t s = std::size_t(i);
    const point C = rows.centres[s];
    const point X = normalized(rows.tangents[s]), Y = normalized(rows.yPos[s]), Z = normalized(rows.zPos[s]);
    const point red(1, 0, 0), darkRed(0.5f, 0, 0), blue(0, 0, 1), darkBlue(0, 0, 0.5f);
    // The number is padded to three digits, so 7 gives "_007"; splitHandleName() turns it back
    // into the index.
    auto add = [&](int kind, int number, const point& position, const point& ax, const point& ay,
                   const point& az, bool placed, const point& offset, const point* base, const point* high) {
        Handler3D* h =
            scene->addEditorHandler(this, kind, QStringLiteral("_%1").arg(number, 3, 10, QChar('0')),
                                    position, ax, ay, az, position, kHandleSize, placed, offset);
        h->setSeeThrough(true);
        if (base) h->setColors(*base, high);
        return h;
    };
    mainHandlers[s] =
        add(planarMainHandlers ? TrnXY : ViewPan, i, C, X, Y, Z, true, point(), nullptr, nullptr);
    yHandlers[s] = add(TrnY, i, C, X, Y, Z, false, rows.yPos[s], &red, &darkRed);
    // The negative sides follow the n positive ones, in number and in list index alike: with n =
    // 4, point 1 has +Y at 1 and -Y at 5.
    yHandlers[s + std::size_t(n)] = add(TrnY, n + i, C, X, Y, Z, false, rows.yNeg[s], &red, &darkRed);
    zHandlers[s] = add(TrnZ, i, C, X, Y, Z, false, rows.zPos[s], &red, &darkRed);
    zHandlers[s + std::size_t(n)] = add(TrnZ, n + i, C, X, Y, Z, false, rows.zNeg[s], &red, &darkRed);
    // Rotation handles stand 1.5 beyond the side they belong to. moveCentre(),
    // applyExtentHandler() and rotateSection() place them with the same distance, so a change here
    // has to be made there too.
    if (withRotYZ)
        rotYZHandlers[s] = add(RotYZ, i, C, X, Y, Z, false, rows.zPos[s] + 1.5f * Z, &blue, &darkBlue);
    if (withRotZX) rotZXHandlers[s] = add(RotZX, i, C, X, Y, Z, false, 1.5f * X, &blue, &darkBlue);
    if (withRotXY)
        rotXYHandlers[s] = add(RotXY, i, C, X, Y, Z, false, rows.yPos[s] + 1.5f * Y, &blue, &darkBlue);
    if (withFillet) {
        const point cyan(0, 1, 1), darkCyan(0, 0.5f, 0.5f);
        // The X axis of the corner handle is the diagonal between Y and Z, pointing outwards;
        // setPointFilletRadius() measures the radius along it.
        filletHandlers[s] =
            add(TrnX, i, C + cornerMidpoint(i), normalized(Y + Z), Y, Z, false, point(), &cyan, &darkCyan);
    }
}

// A section 4 wide and 2 high gives 2 * 0.5 - 0.1 = 0.9. Below 0.2 the result is negative.
float scCurve::limit(int i) const {
    const std::size_t s = std::size_t(i);
    const float y = meshkernel::len(rows.yPos[s]) + meshkernel::len(rows.yNeg[s]);
    const float z = meshkernel::len(rows.zPos[s]) + meshkernel::len(rows.zNeg[s]);
    // std::min(y, z) returns y when y is NaN, so that case is tested first; a NaN z already yields
    // y.
    const float smaller = std::isnan(y) ? z : std::min(y, z);
    return smaller * 0.5f - 0.1f;
}

point scCurve::cornerMidpoint(int i) const {
    const std::size_t s = std::size_t(i);
    const float r = rows.radii[s];
    const point Y = normalized(rows.yPos[s]), Z = normalized(rows.zPos[s]);
    // The first argument is the point on the +Z side where the rounding begins, r short of the
    // corner. With yPos 2 long, zPos 1 long and r = 0.5 it lies 1.5 along Y and 1 along Z.
    return sweptbody::quarterArcMidpoint(rows.yPos[s] + rows.zPos[s] - r * Y, Y, Z, r);
}
