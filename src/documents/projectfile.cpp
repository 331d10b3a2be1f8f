/*
 * Turns project data into one byte array and back, with both directions walking the same fixed
 * sequence: magic, format version, six groups, notes, settings. Nothing in the bytes names a
 * group, so a change of order on one side must be made on the other. Each group is a count
 * followed by framed records, whose stored size lets the decoder pass over record versions it does
 * not know. Decoding fills a local ProjectContents and moves it to the caller only after the whole
 * sequence has been read.
 */
#include "documents/projectfile.h"

#include <QBuffer>

#include "documents/note.h"
#include "documents/projectcodec.h"

namespace project {

namespace {

// A framed record is at least its version and its size.
constexpr qint64 kFramingBytes = 4 + 8;

template <typename Record, typename WriteBody>
void writeGroup(QDataStream& out, const std::vector<Record>& records, qint32 recordVersion, WriteBody write) {
    // An empty group still writes its count of 0, because the decoder expects each of the six
    // counts in its place.
    out << qint32(records.size());
    for (const Record& r : records)
        writeFramed(out, recordVersion, [&] { write(out, r); });
}

// Reads a group's count and records. newestKnown is the record version this reader understands; newer
// records with a size are skipped. readBody gets the record version.
template <typename Record, typename ReadBody>
bool readGroup(DataStreamReader& in, const char* what, qint32 newestKnown, std::vector<Record>& records,
               ReadBody readBody) {
    qint32 count = 0;
    if (!in.readCount(count, kFramingBytes, what)) return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 recordVersion = 0;
        qint64 bodySize = 0;
        if (!in.read(recordVersion) || !in.read(bodySize)) return false;
        if (bodySize < 0 || bodySize > in.bytesLeft())
            return in.fail(QStringLiteral("%1 record %2 claims a body of %3 bytes")
                               .arg(QLatin1String(what))
                               .arg(i)
                               .arg(bodySize));
        // With newestKnown 2, a version 3 record of 500 bytes is skipped and leaves records one
        // shorter than count; with size 0 there is nothing to skip by, so it is read in the known
        // layout.
        if (recordVersion > newestKnown && bodySize != 0) {
            if (!in.skip(bodySize)) return false;
            continue;
        }
        Record record;
        if (!readBody(in, recordVersion, record)) return false;
        records.push_back(std::move(record));
    }
    return true;
}

}  // namespace

QByteArray encodeProject(const ProjectWriteData& data) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // writeFramed seeks back to fill in each body size, which a QBuffer allows.
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(kStreamVersion);
    out << kMagic << kFormatVersion;
    writeGroup(out, data.objects, kMeshRecordVersion, writeObjectBody);
    writeGroup(out, data.planes, kRecordVersion, writePlaneBody);
    writeGroup(out, data.axes, kRecordVersion, writeAxisBody);
    writeGroup(out, data.curves, kRecordVersion, writeCurveBody);
    writeGroup(out, data.measureAxes, kRecordVersion, writeAxisBody);
    writeGroup(out, data.markers, kRecordVersion, writeMarkerBody);
    writeNotes(out, data.notes);
    writeSettings(out, data.scheme, data.prefs, data.designerName, data.designerEmail);
    buffer.close();
    return bytes;
}

static bool decodeInto(DataStreamReader& in, QDataStream& stream, ProjectContents& c) {
    qint32 magic = 0;
    if (!in.read(magic)) return false;
    if (magic != kMagic) return in.fail(QStringLiteral("it is not a project file"));
    if (!in.read(c.formatVersion)) return false;
    if (c.formatVersion < 0)
        return in.fail(QStringLiteral("its format version %1 does not exist").arg(c.formatVersion));

    // Adapts body readers that take no record version to the three-argument call in readGroup;
    // readObjectBody is passed directly because its layout depends on that version.
    auto plain = [](auto readBody) {
        return [readBody](DataStreamReader& r, qint32, auto& record) { return readBody(r, record); };
    };
    if (!readGroup(in, "mesh", kMeshRecordVersion, c.objects, readObjectBody) ||
        !readGroup(in, "plane", kRecordVersion, c.planes, plain(readPlaneBody)) ||
        !readGroup(in, "axis", kRecordVersion, c.axes, plain(readAxisBody)) ||
        !readGroup(in, "curve", kRecordVersion, c.curves, plain(readCurveBody)) ||
        !readGroup(in, "measurement axis", kRecordVersion, c.measureAxes, plain(readAxisBody)) ||
        !readGroup(in, "marker", kRecordVersion, c.markers, plain(readMarkerBody)))
        return false;

    // Notes arrived with version 12; older files go straight on to the settings.
    if (c.formatVersion >= 12 && !readNotes(in, stream, c.notes)) return false;
    return readSettings(in, c.formatVersion, c);
}

bool decodeProject(const QByteArray& bytes, ProjectContents& contents, QString* error) {
    QDataStream stream(bytes);
    stream.setVersion(kStreamVersion);
    DataStreamReader in(stream);
    ProjectContents decoded;
    // On failure the local decoded is destroyed together with its meshes and notes, and contents
    // keeps what it held before the call.
    if (!decodeInto(in, stream, decoded) || !in.ok()) {
        if (error) *error = in.errorText().isEmpty() ? QStringLiteral("the data is damaged") : in.errorText();
        return false;
    }
    // Hand over only what was read to the end.
    contents.formatVersion = decoded.formatVersion;
    contents.objects = std::move(decoded.objects);
    contents.planes = std::move(decoded.planes);
    contents.axes = std::move(decoded.axes);
    contents.curves = std::move(decoded.curves);
    contents.measureAxes = std::move(decoded.measureAxes);
    contents.markers = std::move(decoded.markers);
    // Swapping gives any notes contents already held to decoded, whose destructor deletes them; a
    // plain assignment would leave both lists owning the same notes.
    contents.notes.swap(decoded.notes);
    contents.scheme = decoded.scheme;
    contents.prefs = decoded.prefs;
    contents.designerName = decoded.designerName;
    contents.designerEmail = decoded.designerEmail;
    return true;
}

}  // namespace project
