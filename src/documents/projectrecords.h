// The plain records of a project file (".3dw"): what one element of each kind stores, decoded from bytes
// or about to be encoded, with no scene element involved. The reader fills them; the scene rebuild turns
// them into elements; the writer builds them from the elements it saves.
//
// The file is a Qt data stream, version 17, big-endian, double precision (every float is 8 bytes on disk):
//   magic 0xDADAC0C0, format version, then six groups (mesh elements, planes, plain axes, curves,
//   measurement axes, markers), each a count and framed records (record version, int64 body size, body),
//   then a note count and the notes back to back, then the settings block.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "MeshKernel/Vec.h"
#include "documents/processprefs.h"

namespace meshkernel {
class Mesh;
}
class note;

namespace project {

constexpr qint32 kMagic = qint32(0xDADAC0C0u);
constexpr qint32 kFormatVersion = 25;
constexpr int kStreamVersion = 17;  // the stream format of Qt 5.6, which every build writes and reads
constexpr qint32 kMeshRecordVersion = 2;
constexpr qint32 kRecordVersion = 1;

}  // namespace project

// A mesh element. The record owns its mesh until the scene rebuild takes it.
struct ObjectRecord {
    ObjectRecord();
    ~ObjectRecord();
    ObjectRecord(ObjectRecord&&) noexcept;
    ObjectRecord& operator=(ObjectRecord&&) noexcept;

    QString name;
    std::unique_ptr<meshkernel::Mesh> mesh;
    QColor color;
    float alpha = 1.0f;
    bool visible = true;
    bool everPositioned = false;
    bool positioned = false;
};

// What the writer needs of a mesh element: the mesh stays where it is.
struct ObjectBodyView {
    QString name;
    const meshkernel::Mesh* mesh = nullptr;
    QColor color;
    float alpha = 1.0f;
    bool visible = true;
    bool everPositioned = false;
    bool positioned = false;
};

struct PlaneRecord {
    meshkernel::point axisX, axisY, axisZ, centre;
    float scale = 1.0f;
    QString name;
    bool visible = true;
    bool seeThrough = false;
    float alpha = 1.0f;
    QColor color;
    bool grid = false;
    float gridStep = 5.0f;
    bool planeFlag = false;
};

struct AxisRecord {
    QString name;
    meshkernel::point origin, direction;
    float length = 0.0f;
    QColor color;
    int lineWidth = 1;
    bool visible = true;
    bool seeThrough = false;
    bool axisFlag = false;
};

struct CurveRecord {
    QString name;
    std::vector<meshkernel::point> points;
    QColor color;
    int lineWidth = 6;
    bool visible = true;
    bool seeThrough = false;  // not stored: always false from a file
    bool curveFlag = false;
};

struct MarkerRecord {
    QString name;
    meshkernel::point position;
    bool visible = true;
    bool seeThrough = false;
    QColor color;
    bool markerFlag = false;
};

// The whole content of a project file as decoded. Owns its meshes and notes.
struct ProjectContents {
    ProjectContents() = default;
    ~ProjectContents();
    ProjectContents(const ProjectContents&) = delete;
    ProjectContents& operator=(const ProjectContents&) = delete;

    qint32 formatVersion = 0;
    std::vector<ObjectRecord> objects;
    std::vector<PlaneRecord> planes;
    std::vector<AxisRecord> axes;
    std::vector<CurveRecord> curves;
    std::vector<AxisRecord> measureAxes;
    std::vector<MarkerRecord> markers;
    QList<note*> notes;
    int scheme = 0;
    ProcessPrefs prefs;
    QString designerName;
    QString designerEmail;
};

// What the encoder writes; it points at the notes and meshes it is given.
struct ProjectWriteData {
    std::vector<ObjectBodyView> objects;
    std::vector<PlaneRecord> planes;
    std::vector<AxisRecord> axes;
    std::vector<CurveRecord> curves;
    std::vector<AxisRecord> measureAxes;
    std::vector<MarkerRecord> markers;
    QList<const note*> notes;
    int scheme = 0;
    ProcessPrefs prefs;
    QString designerName;
    QString designerEmail;
};
