// The face mask's handle drags: each step turns the moved handle into a change of one frame, puts the
// frame's other handles back in their places and re-places the parts.
#include <QStringList>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/editors/editor_geometry.h"
#include "Commands/editors/scBracketEditor.h"
#include "Commands/editors/scFaceMask.h"

using editors::unitOrX;
using meshkernel::point;

namespace {

// Applies one step of a handle drag to one frame. The handle's name gives the kind of move and the
// frame number; the matching case reads the dragged handle, corrects it where needed, updates the
// stored origin or axes and moves the dependent handles. Pan, X and rotation drags then re-place
// all parts, while Y and Z drags only rebuild the pad. The handles must be in position before
// either call, since both read them back.
enum class Kind { None, Pan, TrnX, TrnY, TrnZ, Rot };

Kind kindOf(const QString& part) {
    if (part.contains(QLatin1String("VIEWPAN"))) return Kind::Pan;
    if (part.contains(QLatin1String("TRNX"))) return Kind::TrnX;
    if (part.contains(QLatin1String("TRNY"))) return Kind::TrnY;
    if (part.contains(QLatin1String("TRNZ"))) return Kind::TrnZ;
    if (part.contains(QLatin1String("ROTZX"))) return Kind::Rot;
    return Kind::None;
}

// Shortest lengths of the X, Y and Z axes, front frame then chin frame.
constexpr float kMinimum[2][3] = {{15, 25, 18}, {7, 13, 10}};
// How far beyond the connector the rotation handle stands.
constexpr float kRotateReach = 15.0f;

}  // namespace

void scFaceMask::updateHandler(const QString& hid) {
    const QStringList parts = hid.split(QLatin1Char('_'));
    if (parts.size() < 3) return;
    const Kind kind = kindOf(parts[1]);
    bool ok = false;
    // Base 10 is given explicitly, so the padded 001 reads as 1; text that is not a number counts
    // as the front frame.
    int i = parts[2].toInt(&ok, 10);
    if (!ok) i = 0;
    // Only the two frames have handles; any other number names none of them.
    if (kind == Kind::None || i < 0 || i > 1) return;
    const std::size_t k = std::size_t(i);
    Handler3D* pan = viewPanHandles[k];
    Handler3D* tx = moveXHandles[k];
    Handler3D* ty = moveYHandles[k];
    Handler3D* tz = moveZHandles[k];
    Handler3D* rot = rotateHandles[k];
    // All five are checked before the first one moves, so a frame is never left half updated.
    if (!pan || !tx || !ty || !tz || !rot) return;
    StageClock clock;
    const point P = pan->getPivot();

    switch (kind) {
        case Kind::Pan: {
            Object3D* cross = i == 0 ? crossUpper : crossLower;
            if (!cross || !cross->mesh || cross->mesh->vertices.empty()) return;
            const int count = int(cross->mesh->vertices.size());
            const int nearest = cross->getNearestVertex(pan->getPosition(), 0);
            // A search result out of range keeps the previous index, and the next line falls back
            // to 0 if the cross has become shorter than that.
            if (nearest >= 0 && nearest < count) snapIndex[k] = nearest;
            if (snapIndex[k] >= count) snapIndex[k] = 0;
            const point S = cross->mesh->vertices[std::size_t(snapIndex[k])];
            // The freely dragged handle is pulled onto the profile point, so the origin only takes
            // positions from the cross.
            pan->setPosition(S);
            pan->setPivot(S);
            origins[k] = S;
            // The axis vectors are relative to the origin, so sliding the frame changes neither
            // its lengths nor its tilt.
            const point tips[3] = {axesX[k], axesY[k], axesZ[k]};
            Handler3D* moves[3] = {tx, ty, tz};
            for (int a = 0; a < 3; ++a) {
                moves[a]->setPivot(S);
                moves[a]->setPosition(S + tips[a]);
            }
            rot->setPivot(S);
            rot->setCentre(S);
            rot->setPosition(S + axesX[k] + kRotateReach * unitOrX(axesX[k]));
            clock.lap(times.handles);
            placeParts(true);
            break;
        }
        case Kind::TrnX:
        case Kind::TrnY:
        case Kind::TrnZ: {
            const int a = kind == Kind::TrnX ? 0 : kind == Kind::TrnY ? 1 : 2;
            Handler3D* moved = a == 0 ? tx : a == 1 ? ty : tz;
            const point axis = a == 0 ? pan->getAxisX() : a == 1 ? pan->getAxisY() : pan->getAxisZ();
            std::vector<point>& stored = a == 0 ? axesX : a == 1 ? axesY : axesZ;
            const point T = moved->getPosition();
            const float m = kMinimum[k][a];
            const point R = a == 2 ? pan->getPosition() : P;
            // Only the part of the drag along the axis counts. For the front Y axis, with a
            // minimum of 25, a handle at 30 is accepted and one at 24 is put back to 25.
            if (meshkernel::dot(axis, T - R) >= m) {
                stored[k] = T - origins[k];
                if (a == 0) rot->setPosition(P + axesX[k] + kRotateReach * unitOrX(axesX[k]));
            } else {
                moved->setPosition(P + m * axis);
            }
            clock.lap(times.handles);
            // The X tip carries the connector, so everything that depends on it moves; width and
            // height affect only the pad.
            if (a == 0)
                placeParts(true);
            else
                resizeShape(i);
            break;
        }
        case Kind::Rot: {
            const point x = rot->getAxisX(), y = rot->getAxisY(), z = rot->getAxisZ();
            // The rotation handle is left out because it is the source of these axes.
            for (Handler3D* h : {pan, tx, ty, tz})
                h->setAxes(x, y, z);
            // The lengths come from the old vectors, so these three lines must precede the
            // assignments below: an X axis 25 long stays 25 long in its new direction.
            tx->setPosition(P + meshkernel::len(axesX[k]) * x);
            ty->setPosition(P + meshkernel::len(axesY[k]) * y);
            tz->setPosition(P + meshkernel::len(axesZ[k]) * z);
            axesX[k] = tx->getPosition() - origins[k];
            axesY[k] = ty->getPosition() - origins[k];
            axesZ[k] = tz->getPosition() - origins[k];
            clock.lap(times.handles);
            placeParts(true);
            break;
        }
        case Kind::None:
            break;
    }
}
