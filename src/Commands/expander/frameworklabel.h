// The framework label: a 3-D text on a plate laid along support bar 1, the object "label_" + text (the
// text as typed; the export unites it with the framework). The one builder of it, for the framework step
// that edits the text and for the expander step whose security-check switch changes the warning sign
// ("\u26A0") that the shown text carries while the checks are disabled.
//
//   placeOnDefinition(v), placeOnCurve(p)  where the text goes on the bar's definition vertices or its
//                                          curve points; nothing with fewer than 2 vertices or 3 points
//   fits(box, length)                      the text's width leaves 5 mm of the bar free
//   placement(box, place, upperArch)       the text frame onto the bar: 2 mm below it, upright, running
//                                          along -d in upper-arch schemes and along d otherwise
//   acceptable(text)                       no "_": element names are matched by the parts before one
//   build(scene, wizard, text)             replaces the label and says in the scene what went wrong
//
// GUI thread for the scene operations; the geometry functions are pure.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

class CustomOpenGLScene;
class Wizard;

namespace frameworklabel {

inline const QString kPrefix = QStringLiteral("label_");
inline constexpr char16_t kWarningSign = u'\u26A0';
// Left free at the bar's ends together.
inline constexpr float kMargin = 5.0f;
// Below the bar.
inline constexpr float kDrop = 2.0f;

struct Place {
    meshkernel::point centre;
    meshkernel::point direction;  // not normalised
    float length = 0.0f;          // the bar length available
};

// The middle two vertices of the definition: n = size / 2, from v[n] to v[n - 1].
std::optional<Place> placeOnDefinition(const std::vector<meshkernel::point>& vertices);
// The curve's middle point, the direction from its successor to its predecessor, the length end to end.
std::optional<Place> placeOnCurve(const std::vector<meshkernel::point>& points);
// A box that is not valid has no width.
bool fits(const meshkernel::BoundingBox& box, float length);
meshkernel::xform placement(const meshkernel::BoundingBox& box, const Place& place, bool upperArch);

QString shownText(const QString& text, bool checksDisabled);
bool acceptable(const QString& text);
// The text the label was built from, empty without a label.
QString currentText(const CustomOpenGLScene& scene);
// Every object whose name contains "label", without refit; true when there was one (the caller repaints).
bool removeAll(CustomOpenGLScene& scene);

enum class Outcome {
    Unchanged,    // nothing to show: an empty text with the checks on, or the text mesh failed
    NoBar,        // no support bar 1: the old label removed, none made
    BarTooShort,  // support bar 1 has too few points to lay a text on: removed, none made
    Placed,
    TooLong,  // placed, red: wider than the bar allows
};

// With the Wizard's checks, scheme and arch: the label of the text replaces the old one. The scene
// shows the reason for TooLong and BarTooShort.
Outcome build(CustomOpenGLScene& scene, const Wizard& wizard, const QString& text);

}  // namespace frameworklabel
