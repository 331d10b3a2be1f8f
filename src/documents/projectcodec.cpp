/*
 * Turns objects, planes, axes, curves, markers, notes and settings into QDataStream bytes and
 * back. The stream carries no field names, so a read function must take its fields in the order
 * its write counterpart puts them, and a change on one side needs the same change on the other.
 * Lists go out as a qint32 count and then their items; on reading, the count passes through
 * readCount before it sizes anything. The write functions know one layout, while readObjectBody
 * and readSettings take a version and skip what older data does not hold.
 */
#include "documents/projectcodec.h"

#include <vector>

#include "MeshKernel/Mesh.h"
#include "documents/note.h"

namespace project {

namespace {

// Bytes on disk of the smallest item of each list, to hold a count against what is left.
constexpr qint64 kFloatBytes = 8;
// 24 bytes in the stream but 12 in memory, because the stream writes a float as an 8-byte double
// by default.
constexpr qint64 kPointBytes = 3 * kFloatBytes;
constexpr qint64 kFaceBytes = 3 * 4;

// The lists are read straight into the mesh's arrays, which hold their values back to back.
static_assert(sizeof(meshkernel::point) == 3 * sizeof(float) &&
              sizeof(meshkernel::Color) == 3 * sizeof(float));
static_assert(sizeof(meshkernel::Mesh::Face) == 3 * sizeof(qint32));

// Shows n triples as 3n consecutive floats, so that readValues can fill them in one call. The
// pointer is good only until the list is resized.
template <typename Triple>
float* values(std::vector<Triple>& list) {
    return reinterpret_cast<float*>(list.data());
}

}  // namespace

void writePoint(QDataStream& out, const meshkernel::point& p) {
    out << p[0] << p[1] << p[2];
}

void writeVerticesAndFaces(QDataStream& out, const meshkernel::Mesh& m) {
    out << qint32(m.vertices.size());
    for (const meshkernel::point& v : m.vertices)
        writePoint(out, v);
    out << qint32(m.faces.size());
    for (const meshkernel::Mesh::Face& f : m.faces)
        out << qint32(f[0]) << qint32(f[1]) << qint32(f[2]);
}

void writeFrame(QDataStream& out, const meshkernel::Mesh& m) {
    writePoint(out, m.frame_origin);
    writePoint(out, m.frame_axis_x);
    writePoint(out, m.frame_axis_y);
    writePoint(out, m.frame_axis_z);
    writePoint(out, m.reference_point);
}

// The list must not hold null: such an entry would be counted but write no bytes, and the reader
// would take what follows for a note.
void writeNotes(QDataStream& out, const QList<const note*>& notes) {
    out << qint32(notes.size());
    for (const note* n : notes)
        writeNote(out, n);
}

bool readNotes(DataStreamReader& in, QDataStream& stream, QList<note*>& notes) {
    // type, status, two null strings and six doubles.
    constexpr qint64 kSmallestNoteBytes = 4 + 4 + 4 + 48 + 4;
    qint32 count = 0;
    // With 64 bytes as the smallest note, a count of 10 calls for at least 640 bytes in the
    // stream.
    if (!in.readCount(count, kSmallestNoteBytes, "note")) return false;
    // Collected apart from `notes`, so that a damaged note can free the ones before it and leave
    // the caller's list as it was.
    QList<note*> read;
    read.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        note* n = readNote(stream);
        if (!n) {
            qDeleteAll(read);
            return in.fail(QStringLiteral("note %1 is damaged").arg(i));
        }
        read.append(n);
    }
    notes.append(read);
    return true;
}

void writeObjectBody(QDataStream& out, const ObjectBodyView& object) {
    // An object without a mesh is written as five zero counts and the frame of a default mesh, so
    // the reader needs no special case.
    static const meshkernel::Mesh empty;
    const meshkernel::Mesh& m = object.mesh ? *object.mesh : empty;
    out << object.name;
    writeVerticesAndFaces(out, m);
    out << qint32(m.colors.size());
    for (const meshkernel::Color& c : m.colors)
        out << c[0] << c[1] << c[2];
    // Three floats per coordinate; readers ignore the third. Other builds put the next coordinate's u
    // there; the last coordinate has none, so it gets 0 instead of whatever lies past the list.
    const size_t t = m.texture_coords.size();
    // Two coordinates (a, b) and (c, d) go out as a, b, c and then c, d, 0.
    out << qint32(t);
    for (size_t i = 0; i < t; ++i)
        out << m.texture_coords[i][0] << m.texture_coords[i][1]
            << (i + 1 < t ? m.texture_coords[i + 1][0] : 0.0f);
    out << qint32(m.vertex_values.size());
    for (float v : m.vertex_values)
        out << v;
    writeFrame(out, m);
    // `positioned` has to stay last: readObjectBody takes it only from record version 2 on.
    out << object.color << object.alpha << object.visible << object.everPositioned << object.positioned;
}

void writePlaneBody(QDataStream& out, const PlaneRecord& p) {
    out << p.name;
    writePoint(out, p.axisX);
    writePoint(out, p.axisY);
    writePoint(out, p.axisZ);
    writePoint(out, p.centre);
    out << p.scale << p.visible << p.seeThrough << p.alpha << p.color << p.grid << p.gridStep << p.planeFlag;
}

void writeAxisBody(QDataStream& out, const AxisRecord& a) {
    out << a.name;
    writePoint(out, a.origin);
    writePoint(out, a.direction);
    out << a.length << a.color << qint32(a.lineWidth) << a.visible << a.seeThrough << a.axisFlag;
}

void writeCurveBody(QDataStream& out, const CurveRecord& c) {
    out << c.name << qint32(c.points.size());
    for (const meshkernel::point& p : c.points)
        writePoint(out, p);
    out << c.color << qint32(c.lineWidth) << c.visible << c.curveFlag;
}

void writeMarkerBody(QDataStream& out, const MarkerRecord& m) {
    out << m.name;
    writePoint(out, m.position);
    out << m.visible << m.seeThrough << m.color << m.markerFlag;
}

// Puts out the layout readSettings expects from version 25 on, so the version stored for it must
// be at least that. The groups stand in the order of the versions that brought them.
void writeSettings(QDataStream& out, int scheme, const ProcessPrefs& p, const QString& designerName,
                   const QString& designerEmail) {
    out << qint32(scheme);
    out << p.extOffset << p.intOffset << p.armsRFRadius << p.minDistance << p.armsReserved
        << p.supportsRadius;
    out << designerName << designerEmail;
    out << p.quillonMinDistance;
    out << p.retainerExtOffset << p.retainerIntOffset << p.retainerSupportsRadius << p.armsTBLowRadius;
    out << p.securityChecksDisabled;
    out << p.armsTBRadius;
    out << p.extOffsetExt << p.intOffsetExt;
    out << p.undercutsCorrectionDisabled;
    out << p.tArmsWidth2;
    out << p.faceOffset;
    out << p.frontThickness << p.chinThickness;
    out << qint32(p.tadRingType);
    out << p.tArmsWidth4;
    out << p.tadsExtRadius;
    // Height goes before fillet radius here, unlike in ProcessPrefs, and readSettings takes them
    // the same way.
    out << p.tubeLength << p.tubeWidth << p.tubeHeight << p.tubeFilletRadius << p.tubeHoleWidth
        << p.tubeHoleHeight;
    out << p.tadRingHeight;
    out << p.supportsTadsRadius;
}

// Reads what writeObjectBody puts out into a new mesh that the record owns.
bool readObjectBody(DataStreamReader& in, qint32 recordVersion, ObjectRecord& object) {
    if (!in.read(object.name)) return false;
    object.mesh = std::make_unique<meshkernel::Mesh>();
    meshkernel::Mesh& m = *object.mesh;
    qint32 n = 0;
    if (!in.readCount(n, kPointBytes, "vertex")) return false;
    m.vertices.resize(size_t(n));
    if (!in.readValues(values(m.vertices), 3 * m.vertices.size())) return false;
    if (!in.readCount(n, kFaceBytes, "face")) return false;
    m.faces.resize(size_t(n));
    if (!in.readNumbers(reinterpret_cast<qint32*>(m.faces.data()), 3 * m.faces.size())) return false;
    // Valid indices run from 0 to vertexCount - 1: with 4 vertices, index 4 is turned away, and
    // with none, so is any face. Code that uses the mesh can then look up vertices by face corner.
    const qint32 vertexCount = qint32(m.vertices.size());
    for (const meshkernel::Mesh::Face& f : m.faces)
        for (int k = 0; k < 3; ++k)
            if (f[k] < 0 || f[k] >= vertexCount)
                return in.fail(QStringLiteral("a face of \"%1\" names vertex %2 of %3")
                                   .arg(object.name)
                                   .arg(f[k])
                                   .arg(vertexCount));
    if (!in.readCount(n, kPointBytes, "colour")) return false;
    m.colors.resize(size_t(n));
    if (!in.readValues(values(m.colors), 3 * m.colors.size())) return false;
    if (!in.readCount(n, 3 * kFloatBytes, "texture coordinate")) return false;
    // Read into a flat buffer, because a TexCoord takes two of the three stored floats. Coordinate
    // 1 uses elements 3 and 4 and drops 5.
    std::vector<float> coordinates(3 * size_t(n));
    if (!in.readValues(coordinates.data(), coordinates.size())) return false;
    m.texture_coords.resize(size_t(n));
    for (size_t i = 0; i < m.texture_coords.size(); ++i)
        m.texture_coords[i] = meshkernel::Mesh::TexCoord(coordinates[3 * i], coordinates[3 * i + 1]);
    if (!in.readCount(n, kFloatBytes, "value")) return false;
    m.vertex_values.resize(size_t(n));
    if (!in.readValues(m.vertex_values.data(), m.vertex_values.size())) return false;
    if (!in.read(m.frame_origin) || !in.read(m.frame_axis_x) || !in.read(m.frame_axis_y) ||
        !in.read(m.frame_axis_z) || !in.read(m.reference_point))
        return false;
    if (!in.read(object.color) || !in.read(object.alpha) || !in.read(object.visible) ||
        !in.read(object.everPositioned))
        return false;
    // Version 1 ends before this flag, so it gets a set value; reading it would eat into whatever
    // comes next.
    object.positioned = false;
    return recordVersion < 2 || in.read(object.positioned);
}

bool readPlaneBody(DataStreamReader& in, PlaneRecord& p) {
    return in.read(p.name) && in.read(p.axisX) && in.read(p.axisY) && in.read(p.axisZ) && in.read(p.centre) &&
           in.read(p.scale) && in.read(p.visible) && in.read(p.seeThrough) && in.read(p.alpha) &&
           in.read(p.color) && in.read(p.grid) && in.read(p.gridStep) && in.read(p.planeFlag);
}

bool readAxisBody(DataStreamReader& in, AxisRecord& a) {
    qint32 width = 0;
    const bool ok = in.read(a.name) && in.read(a.origin) && in.read(a.direction) && in.read(a.length) &&
                    in.read(a.color) && in.read(width) && in.read(a.visible) && in.read(a.seeThrough) &&
                    in.read(a.axisFlag);
    a.lineWidth = width;
    return ok;
}

bool readCurveBody(DataStreamReader& in, CurveRecord& c) {
    qint32 n = 0;
    if (!in.read(c.name) || !in.readCount(n, kPointBytes, "curve point")) return false;
    c.points.resize(size_t(n));
    for (meshkernel::point& p : c.points)
        if (!in.read(p)) return false;
    qint32 width = 0;
    const bool ok = in.read(c.color) && in.read(width) && in.read(c.visible) && in.read(c.curveFlag);
    c.lineWidth = width;
    // A curve is stored without a see-through flag, so the record gets a fixed value.
    c.seeThrough = false;
    return ok;
}

bool readMarkerBody(DataStreamReader& in, MarkerRecord& m) {
    return in.read(m.name) && in.read(m.position) && in.read(m.visible) && in.read(m.seeThrough) &&
           in.read(m.color) && in.read(m.markerFlag);
}

bool readSettings(DataStreamReader& in, qint32 v, ProjectContents& contents) {
    ProcessPrefs& p = contents.prefs;
    qint32 scheme = 0;
    if (!in.read(scheme)) return false;
    contents.scheme = scheme;
    // Each step reads the values its version carries; a false result ends the read at once.
    auto when = [v](qint32 from) { return v >= from; };
    if (when(5) && !(in.read(p.extOffset) && in.read(p.intOffset) && in.read(p.armsRFRadius) &&
                     in.read(p.minDistance) && in.read(p.armsReserved) && in.read(p.supportsRadius)))
        return false;
    if (when(6) && !in.read(contents.designerName)) return false;
    if (when(7) && !in.read(contents.designerEmail)) return false;
    bool legacyRingFlag = false;
    // The flag sits between the email and the Quillon distance and must be taken out in these
    // versions, or the values after it would be read from the wrong place.
    if (v >= 8 && v <= 18 && !in.read(legacyRingFlag)) return false;
    if (when(9) && !in.read(p.quillonMinDistance)) return false;
    if (when(10) && !(in.read(p.retainerExtOffset) && in.read(p.retainerIntOffset) &&
                      in.read(p.retainerSupportsRadius) && in.read(p.armsTBLowRadius)))
        return false;
    if (when(11) && !in.read(p.securityChecksDisabled)) return false;
    if (when(12) && !in.read(p.armsTBRadius)) return false;
    if (when(14)) {
        if (!(in.read(p.extOffsetExt) && in.read(p.intOffsetExt))) return false;
    } else {
        // Before version 14 the extensions have no values of their own and follow the bands: a
        // thickness of 1.5 counts for both.
        p.extOffsetExt = p.extOffset;
        p.intOffsetExt = p.intOffset;
    }
    if (when(15) && !in.read(p.undercutsCorrectionDisabled)) return false;
    if (when(16) && !in.read(p.tArmsWidth2)) return false;
    if (when(17) && !in.read(p.faceOffset)) return false;
    if (when(18) && !(in.read(p.frontThickness) && in.read(p.chinThickness))) return false;
    if (when(19)) {
        qint32 ringType = 0;
        if (!in.read(ringType)) return false;
        p.tadRingType = ringType;
    } else {
        p.tadRingType = legacyRingFlag ? 1 : 0;
    }
    if (when(20)) {
        if (!in.read(p.tArmsWidth4)) return false;
    } else if (when(16)) {
        // Versions 16 to 19 hold one arm width for two and four TADs alike: 3.0 at version 17
        // gives 3.0 for both. Below 16 neither is touched.
        p.tArmsWidth4 = p.tArmsWidth2;
    }
    if (when(22) && !in.read(p.tadsExtRadius)) return false;
    if (when(23) && !(in.read(p.tubeLength) && in.read(p.tubeWidth) && in.read(p.tubeHeight) &&
                      in.read(p.tubeFilletRadius) && in.read(p.tubeHoleWidth) && in.read(p.tubeHoleHeight)))
        return false;
    if (when(24) && !in.read(p.tadRingHeight)) return false;
    if (when(25) && !in.read(p.supportsTadsRadius)) return false;
    return true;
}

}  // namespace project
