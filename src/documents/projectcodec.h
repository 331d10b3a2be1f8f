// The bodies of the project file's element records and its settings block, byte for byte, and the
// record framing. Writers append to a stream on an in-memory buffer (the framing seeks back to fill in
// the body size); readers take a checked reader and fail on the first damaged field.
#pragma once

#include <QDataStream>
#include <QIODevice>
#include <QList>

#include "documents/datastreamreader.h"
#include "documents/projectrecords.h"

class note;

namespace project {

// Writes the record version and a placeholder size, then the body, then the body's size into the
// placeholder. The stream's device must be seekable.
template <typename Body>
void writeFramed(QDataStream& out, qint32 recordVersion, Body&& body);

// Pieces of a mesh that project and case files lay out alike: a point as three floats; the vertex count
// and positions, then the face count and corner indices; the frame origin, its three axes and the
// reference point.
void writePoint(QDataStream& out, const meshkernel::point& p);
void writeVerticesAndFaces(QDataStream& out, const meshkernel::Mesh& mesh);
void writeFrame(QDataStream& out, const meshkernel::Mesh& mesh);

void writeObjectBody(QDataStream& out, const ObjectBodyView& object);
void writePlaneBody(QDataStream& out, const PlaneRecord& plane);
void writeAxisBody(QDataStream& out, const AxisRecord& axis);
void writeCurveBody(QDataStream& out, const CurveRecord& curve);
void writeMarkerBody(QDataStream& out, const MarkerRecord& marker);
// The 34 values of format version 25.
void writeSettings(QDataStream& out, int scheme, const ProcessPrefs& prefs, const QString& designerName,
                   const QString& designerEmail);

// A note count, then the notes back to back; project and annotation files share the layout.
void writeNotes(QDataStream& out, const QList<const note*>& notes);
// Appends every note to `notes` only when the count and all of them read cleanly; on failure nothing is
// appended and nothing stays allocated.
bool readNotes(DataStreamReader& in, QDataStream& stream, QList<note*>& notes);

// recordVersion 2 or more reads the positioned flag. Face indices outside the vertex range are refused.
bool readObjectBody(DataStreamReader& in, qint32 recordVersion, ObjectRecord& object);
bool readPlaneBody(DataStreamReader& in, PlaneRecord& plane);
bool readAxisBody(DataStreamReader& in, AxisRecord& axis);
bool readCurveBody(DataStreamReader& in, CurveRecord& curve);
bool readMarkerBody(DataStreamReader& in, MarkerRecord& marker);
// The settings block as the format version lays it out; values a version lacks take their defaults.
bool readSettings(DataStreamReader& in, qint32 formatVersion, ProjectContents& contents);

template <typename Body>
void writeFramed(QDataStream& out, qint32 recordVersion, Body&& body) {
    out << recordVersion;
    QIODevice* device = out.device();
    const qint64 sizeAt = device->pos();
    out << qint64(0);
    const qint64 bodyAt = device->pos();
    body();
    const qint64 end = device->pos();
    device->seek(sizeAt);
    out << qint64(end - bodyAt);
    device->seek(end);
}

}  // namespace project
