// The bracket editor's handle drags, step moves and the turn to the tooth surface.
#include <QStringList>
#include <cmath>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/editors/scBracketEditor.h"
#include "MeshKernel/rt/rtCore.h"

using meshkernel::point;

namespace {

// The order is relied on: the values index the word list in branchOf and the handle array in
// updateHandler, and everything up to kTrnZ is treated as a translation.
enum Branch { kPan, kTrnX, kTrnZ, kRotYZ, kRotZX, kRotXY, kNone };

// The second field decides: BEditor_TRNX splits into BEditor and TRNX and gives kTrnX. An id
// without an underscore gives kNone.
Branch branchOf(const QString& hid) {
    const QStringList fields = hid.split(QLatin1Char('_'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (fields.size() < 2) return kNone;
    const QString& word = fields.at(1);
    static const char* const words[] = {"VIEWPAN", "TRNX", "TRNZ", "ROTYZ", "ROTZX", "ROTXY"};
    for (int i = 0; i < 6; ++i)
        if (word.contains(QLatin1String(words[i]))) return Branch(i);
    return kNone;
}

// v turned right-handedly about the axis by angle, in double precision; a zero axis turns nothing.
point turned(const point& v, const point& axis, float angle) {
    const double ax = axis[0], ay = axis[1], az = axis[2];
    const double n = std::sqrt(ax * ax + ay * ay + az * az);
    if (!(n > 0)) return v;
    const double k[3] = {ax / n, ay / n, az / n};
    const double x[3] = {v[0], v[1], v[2]};
    const double c = std::cos(double(angle)), s = std::sin(double(angle));
    // Rodrigues' formula: kx is the part of v along the axis, cr the cross product of axis and v.
    // Turning (1, 0, 0) about (0, 0, 1) by a quarter turn has kx = 0 and cr = (0, 1, 0), so the
    // result is (0, 1, 0).
    const double kx = k[0] * x[0] + k[1] * x[1] + k[2] * x[2];
    const double cr[3] = {k[1] * x[2] - k[2] * x[1], k[2] * x[0] - k[0] * x[2], k[0] * x[1] - k[1] * x[0]};
    point out;
    for (int i = 0; i < 3; ++i)
        out[i] = float(x[i] * c + cr[i] * s + k[i] * kx * (1 - c));
    return out;
}

point unitOr(point v, const point& fallback) {
    // Written as a negation so that a NaN length also yields the fallback.
    if (!(meshkernel::len(v) > 0)) return fallback;
    meshkernel::normalize(v);
    return v;
}

}  // namespace

// Must match the offsets in createHandlers; the pan handle falls through to the origin.
point scBracketEditor::homeOf(const Handler3D* h) const {
    const float d = handleDistance;
    if (h == trnXHandle) return origin + d * axisX;
    if (h == trnZHandle) return origin + d * axisZ;
    if (h == rotYZHandle) return origin + (d + 2) * axisY;
    if (h == rotZXHandle) return origin + (d + 2) * axisZ;
    if (h == rotXYHandle) return origin + (d + 2) * axisX;
    return origin;
}

void scBracketEditor::reseatHandles(Handler3D* except, bool panToo) {
    for (Handler3D* h : {panHandle, trnXHandle, trnZHandle, rotYZHandle, rotZXHandle, rotXYHandle}) {
        if (!h) continue;
        h->setFrame(origin, axisX, axisY, axisZ, origin, handleDistance);
        if (h != except && (panToo || h != panHandle)) h->setPosition(homeOf(h));
    }
}

void scBracketEditor::highlightedHandler(const QString&, bool) {}

void scBracketEditor::transformHandlerCompleted(int hid) {
    if (hid < 0 && scene) scene->updateMessage(QString());
}

// After a drag the handles return home, except the pan handle, which gets the new frame but keeps
// its position.
void scBracketEditor::transformHandlerCompleted(const QString&) {
    reseatHandles(nullptr, false);
}

void scBracketEditor::updateHandler(const QString& hid) {
    const Branch branch = branchOf(hid);
    if (branch == kNone) return;
    Handler3D* const handles[6] = {panHandle, trnXHandle, trnZHandle, rotYZHandle, rotZXHandle, rotXYHandle};
    Handler3D* h = handles[branch];
    if (!h) return;
    if (branch <= kTrnZ) {
        translate(h, branch);
        return;
    }
    // For a turn the handle already holds the new axes and the editor takes them over. The old
    // frame is saved first so that a failed rebuild can undo the turn.
    const Frame previous = frame();
    axisX = h->getAxisX();
    axisY = h->getAxisY();
    axisZ = h->getAxisZ();
    for (Handler3D* other : handles) {
        if (!other || other == h) continue;
        other->setAxes(axisX, axisY, axisZ);
        other->setPosition(homeOf(other));
    }
    rebuildOrRestore(previous);
    if (scene) scene->update();
}

// The handle's pivot is the proposed position. The origin changes only if the pivot is within the
// limits and the ray hits.
bool scBracketEditor::translate(Handler3D* h, int kind) {
    const point P = h->getPivot();
    const float a = meshkernel::dot(P - toothCentre, toothAxisZ);
    const float b = meshkernel::dot(P - toothCentre, toothAxisY);
    const bool inZ = travelLimits[3] <= a && a <= travelLimits[2];
    const bool inY = travelLimits[1] <= b && b <= travelLimits[0];
    // The axisX handle is checked along the tooth's Z and the axisZ handle along its Y, matching
    // the directions stepMove gives them. With a Z limit of 4, a = 4.2 stops pan and axisX moves
    // but not axisZ ones.
    const bool allowed = kind == kPan ? inZ && inY : kind == kTrnX ? inZ : inY;
    bool moved = false;
    if (allowed && caster) {
        const point S = kind == kPan ? h->getPosition() : P;
        // The ray starts 100 out along axisY and runs back towards the surface. A hit at distance
        // 98 puts the new origin 2 outside S.
        const point R = S + 100.0f * axisY;
        const point dir = -axisY;
        StageClock clock;
        const bool hit = caster->intersect(R.data(), dir.data(), 0.0f, 1e10f, true);
        clock.lap(times.cast);
        if (hit) {
            const Frame previous = frame();
            origin = R - caster->hitDistance() * axisY;
            // Needs the new origin, since the normal is averaged around it.
            if (adapt) adaptToTooth();
            clock.lap(times.adapt);
            updateDistances();
            reseatHandles(nullptr, true);
            moved = rebuildOrRestore(previous);
        }
    }
    // Without this a refused handle would stay where it was dragged. After a failed rebuild,
    // origin already holds the previous value again.
    if (!moved) {
        h->setPivot(origin);
        h->setPosition(homeOf(h));
    }
    if (scene) scene->update();
    return moved;
}

void scBracketEditor::adaptToTooth() {
    point n;
    if (tooth) tooth->getAverageNormal(origin, n, 2.0f);
    axisY = unitOr(n, point(1, 0, 0));
    // axisX is made perpendicular to the new normal and the old axisZ, then axisZ is rebuilt from
    // both. With axisY = (0, 1, 0) and an old axisZ of (0, 0.6, 0.8), axisX becomes (1, 0, 0) and
    // axisZ (0, 0, 1).
    axisX = unitOr(meshkernel::cross(axisY, axisZ), point(1, 0, 0));
    axisZ = unitOr(meshkernel::cross(axisX, axisY), point(1, 0, 0));
}

void scBracketEditor::stepMove(int kind, float amount) {
    const QChar first = toothId.isEmpty() ? QChar() : toothId.at(0);
    // Quadrants 1 and 3 give +1, quadrants 2 and 4 give -1.
    const float s = first.isDigit() && first.digitValue() % 2 == 1 ? 1.0f : -1.0f;
    Handler3D* h = nullptr;
    point pivot = origin, X = axisX, Y = axisY, Z = axisZ;
    if (kind >= 0 && kind <= 3) {
        // Distal and mesial across the tooth (mirrored between the sides of the arch), incisal and marginal
        // along it.
        h = kind < 2 ? trnZHandle : trnXHandle;
        const point along = kind < 2 ? s * toothAxisY : toothAxisZ;
        // Kind 0 with amount 0.5 moves tooth 16 by +0.5 along toothAxisY and tooth 26 by -0.5;
        // kind 1 does the reverse.
        pivot = origin + (kind % 2 == 0 ? amount : -amount) * along;
    } else if (kind >= 4 && kind <= 9) {
        // Tip about axisY, torque about axisZ, rotation about axisX; the first of each pair by +amount
        // except the torque's.
        struct Turn {
            Handler3D* handle;
            point about;
            point *a, *b;
            float first;
        };
        const Turn turns[3] = {{rotZXHandle, axisY, &X, &Z, 1.0f},
                               {rotXYHandle, axisZ, &X, &Y, -1.0f},
                               {rotYZHandle, axisX, &Y, &Z, 1.0f}};
        // Kind 7 picks entry 1, the torque, and being odd it turns by +amount. Only the local
        // copies X, Y and Z are turned here.
        const Turn& t = turns[(kind - 4) / 2];
        const float angle = (kind % 2 == 0 ? t.first : -t.first) * amount;
        h = t.handle;
        *t.a = turned(*t.a, t.about, angle);
        *t.b = turned(*t.b, t.about, angle);
    }
    // The step is written into the handle and then handled like a drag, so the same limits,
    // seating and rebuild apply. With an unknown kind or a missing handle only the labels are
    // refreshed.
    if (h) {
        h->setFrame(pivot, X, Y, Z, origin, handleDistance);
        updateHandler(h->name);
    }
    updateDistances();
}
