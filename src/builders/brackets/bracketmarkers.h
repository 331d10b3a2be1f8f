// The bracket workflow's markers: per-tooth flags ("bracketUsed_N", "toothUsed_N") that exist or not, and
// the per-arch table markers ("upperTable", "lowerTable") whose x coordinate holds the arch's chosen height
// chart, 0..4 for A..E. Both travel with the project as persistent markers.
#pragma once

#include <QString>

class CustomOpenGLScene;
class Marker3D;
class Object3D;

namespace bracketmarkers {

QString tableMarkerName(bool upper);

// The chart a table marker holds: its x truncated towards zero (-0.5 gives chart A). -1, meaning no chart,
// for a missing marker and for an x that is not finite or truncates outside 0..4: a project file is
// outside input, and such a value would index the chart tabs out of range.
int chartOf(const Marker3D* marker);
int chartOf(const CustomOpenGLScene* scene, bool upper);

// A hidden, unpickable, persistent marker of radius 0 at (x, 0, 0); an existing one of the name is kept
// and returned as it is.
Marker3D* addFlagMarker(CustomOpenGLScene* scene, const QString& name, float x = 0.0f);
// Removes the flag when present, then creates it again when on.
void setFlag(CustomOpenGLScene* scene, const QString& name, bool on);
bool hasFlag(const CustomOpenGLScene* scene, const QString& name);

// The bracket system of the placements, kept as the x of the persistent marker "bracketSystem": 0 for
// the first system, 1 for Roth. A project without the marker (older ones) or with another value uses the
// first system.
bool usesFirstSystem(const CustomOpenGLScene* scene);
void storeSystem(CustomOpenGLScene* scene, bool first);

// Stores the arch's chosen chart, creating the table marker when the project has none yet, so that the
// choice is saved with the project.
void storeChart(CustomOpenGLScene* scene, bool upper, int chart);

// A tooth's two frame cross-sections (axis 0 black, axis 1 red) switched on, drawn at its current opacity.
void drawToothSections(Object3D* tooth);
// The look of a tooth while brackets are shown on it: white, visible, with its two frame cross-sections
// (axis 0 black, axis 1 red) drawn at its current opacity.
void showToothSections(Object3D* tooth);

}  // namespace bracketmarkers
