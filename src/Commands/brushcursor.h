// The cursor of the painting brushes: a sphere marker of the scene, sized in millimetres, never picked and
// never stored. It is found by name each time, since a new document clears the scene under it.
//
//   BrushCursor cursor("bandsBrush");
//   cursor.marker(scene)                  the marker, null while none was made
//   cursor.ensure(scene, radius)          the marker, made hidden when missing
//   cursor.showAt(scene, p, radius, select)   at the pick, blue while selecting, green while clearing
//   cursor.showOnViewAxis(scene, mesh, radius)
//       in front of the mesh's bounding sphere on the view axis, to show the size while it is set
//   cursor.hide(scene)
//
// Null scenes do nothing. GUI thread only.
#pragma once

#include <QString>

#include "MeshKernel/Vec.h"

class CustomOpenGLScene;
class Marker3D;
namespace meshkernel {
class Mesh;
}

class BrushCursor {
public:
    explicit BrushCursor(QString name) : name_(std::move(name)) {}

    Marker3D* marker(const CustomOpenGLScene* scene) const;
    Marker3D* ensure(CustomOpenGLScene* scene, float radius);
    void showAt(CustomOpenGLScene* scene, const meshkernel::point& p, float radius, bool select);
    void showOnViewAxis(CustomOpenGLScene* scene, meshkernel::Mesh& mesh, float radius);
    void hide(const CustomOpenGLScene* scene);

private:
    QString name_;
};
