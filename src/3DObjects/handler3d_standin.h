// Stand-in for Handler3D until the scene objects' handle lands: holds the handle's description, draws
// nothing.
#pragma once

#include <QList>
#include <QString>
#include <array>

#include "MeshKernel/Vec.h"

class QOpenGLShaderProgram;
class VBOHandler;

class Handler3D {
public:
    using RGB = std::array<float, 3>;

    // Inside the initialisers the name in brackets is the parameter, not the field it hides;
    // values are stored without checks.
    Handler3D(int kind, const meshkernel::point& position, float size, const RGB& colour, const QString& name,
              float value)
        : kind(kind), position(position), size(size), colour(colour), value(value), name(name) {}
    virtual ~Handler3D() = default;

    // Copies the list, so later additions to the caller's list do not show here; null empties it.
    void setGlyphs(QList<VBOHandler*>* list) { glyphs = list ? *list : QList<VBOHandler*>(); }
    bool isSeeThrough() const { return seeThrough; }
    void draw(QOpenGLShaderProgram*, bool, double) {}

    int kind;
    meshkernel::point position;
    float size;
    RGB colour;
    float value;
    // The destructor does not delete these, so whoever made the glyphs must keep them alive while
    // they are used and free them.
    QList<VBOHandler*> glyphs;
    bool visible = true;
    bool enabled = true;
    bool active = false;
    bool seeThrough = false;
    QString name;
};
