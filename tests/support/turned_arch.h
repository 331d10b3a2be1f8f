// A synthetic arch (synthetic_arch.h; synthetic, not clinical) as a scan would come in: turned and shifted
// by a known rigid motion away from the standard frame it is built in (mid-sagittal plane x = 0, occlusal
// direction along y, front teeth towards +z), with the five reference points a user would double-click
// and the viewing direction they would be picked from.
//
// Picks: the interincisal point (between the crown tips of the central incisors), then a right, two left
// and a right posterior crown tip as the prompts ask (first premolar, first premolar, first molar, first
// molar), the last one kPickSkew behind its tip, so that the guess they give is a few degrees off the true
// plane. Seen from the occlusal side.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "MeshKernel/XForm.h"
#include "synthetic_arch.h"
#include "turn_about.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace turnedarch {

using meshkernel::point;
using meshkernel::xform;

// 25 degrees about a slanted axis, then shifted: far enough from the standard frame that an orientation
// left undone shows.
inline xform knownTurn() {
    return xform::trans(6, -4, 11) * turnAbout(point(0, 0, 0), point(1, 2, 0.5f), 25.0 * M_PI / 180.0);
}

// The linear part of a rigid transform applied to a direction.
inline point turnDirection(const xform& t, const point& d) {
    return t * d - t * point(0, 0, 0);
}

inline float angleDegrees(const point& a, const point& b) {
    const float c = meshkernel::dot(meshkernel::normalized(a), meshkernel::normalized(b));
    return float(std::acos(std::clamp(c, -1.0f, 1.0f)) * 180.0 / M_PI);
}

inline constexpr float kPickSkew = 2.5f;

inline point crownTip(const synthetic::Tooth& t) {
    point best = t.origin;
    float top = -1e30f;
    for (const point& v : t.crown->vertices)
        if (meshkernel::dot(v, t.Z) > top) {
            top = meshkernel::dot(v, t.Z);
            best = v;
        }
    return best;
}

struct Arch {
    bool upper = true;
    std::vector<synthetic::Tooth> teeth;
    std::unique_ptr<meshkernel::Mesh> original;  // in the standard frame
    std::unique_ptr<meshkernel::Mesh> turned;    // knownTurn() applied
    xform turn;
    std::array<point, 5> picks;  // on the turned arch
    point viewDirection;         // away from the viewer, as the scene reports it
};

inline const synthetic::Tooth* tooth(const std::vector<synthetic::Tooth>& teeth, int number) {
    for (const synthetic::Tooth& t : teeth)
        if (t.number == std::to_string(number)) return &t;
    return nullptr;
}

// Null members when the arch union cannot be made.
inline Arch makeArch(bool upper, int resolution = 24, const xform& turn = knownTurn()) {
    Arch a;
    a.upper = upper;
    a.turn = turn;
    synthetic::ArchParams params;
    params.upper = upper;
    params.resolution = resolution;
    a.teeth = synthetic::teeth(params);
    a.original = synthetic::archModel(params, a.teeth, TAVRO_TEST_CACHE);
    if (!a.original) return a;
    a.turned = std::make_unique<meshkernel::Mesh>(*a.original);
    for (point& v : a.turned->vertices)
        v = turn * v;
    a.turned->normals.clear();
    a.turned->need_normals(true);
    // Quadrants: upper 1 right, 2 left; lower 4 right, 3 left.
    const int right = upper ? 10 : 40, left = upper ? 20 : 30;
    const point incisal = (crownTip(*tooth(a.teeth, right + 1)) + crownTip(*tooth(a.teeth, left + 1))) * 0.5f;
    // The last pick lies a little behind the right molar's tip: the picks are never quite symmetric.
    const std::array<point, 5> standard = {
        incisal, crownTip(*tooth(a.teeth, right + 4)), crownTip(*tooth(a.teeth, left + 4)),
        crownTip(*tooth(a.teeth, left + 6)), crownTip(*tooth(a.teeth, right + 6)) + point(0, 0, -kPickSkew)};
    for (std::size_t i = 0; i < 5; ++i)
        a.picks[i] = turn * standard[i];
    // The crowns point to -y (upper) or +y (lower); the user looks at them against that direction.
    a.viewDirection = turnDirection(turn, point(0, upper ? 1.0f : -1.0f, 0));
    return a;
}

}  // namespace turnedarch
