// The project file from and to bytes: the layout written, every record kind and setting read back, the
// older format versions, and damaged files refused whole.
#include <gtest/gtest.h>

#include <QDataStream>
#include <cstring>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "documents/note.h"
#include "documents/projectfile.h"
#include "project_bytes.h"

namespace {

using meshkernel::point;

// Each list has its own count: two texture coordinates and two vertex values go with three
// vertices. The encoder must write each list's own length and not reuse the vertex count.
meshkernel::Mesh triangle() {
    meshkernel::Mesh m;
    m.vertices = {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)};
    m.faces = {meshkernel::Mesh::Face(0, 1, 2)};
    m.colors = {meshkernel::Color(1.0f, 0.0f, 0.0f), meshkernel::Color(0.0f, 1.0f, 0.0f),
                meshkernel::Color(0.0f, 0.0f, 1.0f)};
    m.texture_coords = {meshkernel::Mesh::TexCoord(0.25f, 0.5f), meshkernel::Mesh::TexCoord(0.75f, 1.0f)};
    m.vertex_values = {2.15f, -3.0f};
    m.frame_origin = point(1, 2, 3);
    m.reference_point = point(4, 5, 6);
    return m;
}

// One record of each kind, with the expected bytes spelled out in sampleBytes(). data is filled
// with the addresses of mesh and annotation, so a Sample has to stay where it was built, and
// alive, until encoding is done.
struct Sample {
    meshkernel::Mesh mesh = triangle();
    std::unique_ptr<note> annotation;
    ProjectWriteData data;

    Sample() {
        // The last flag is positioned, the one that record version 1 lacks. It is false here while
        // the two before it are true, so a shifted flag shows.
        data.objects.push_back({"upperArch", &mesh, QColor(10, 20, 30), 0.5f, true, true, false});
        PlaneRecord plane;
        plane.name = "plane";
        plane.axisX = point(1, 0, 0);
        plane.axisY = point(0, 1, 0);
        plane.axisZ = point(0, 0, 1);
        plane.centre = point(1, 1, 1);
        plane.scale = 2.0f;
        plane.seeThrough = true;
        plane.alpha = 0.25f;
        plane.color = QColor(0, 0, 255);
        plane.grid = true;
        plane.gridStep = 2.5f;
        plane.planeFlag = true;
        data.planes.push_back(plane);
        data.axes.push_back(
            {"axis", point(0, 0, 1), point(0, 1, 0), 3.0f, QColor(255, 0, 0), 2, false, true, true});
        data.curves.push_back(
            {"curve", {point(0, 0, 0), point(1, 2, 3)}, QColor(0, 255, 0), 6, true, false, true});
        data.measureAxes.push_back(
            {"m-axis", point(0, 0, 0), point(1, 0, 0), 7.0f, QColor(1, 2, 3), 1, true, false, true});
        data.markers.push_back({"marker", point(7, 8, 9), true, false, QColor(255, 255, 0), true});
        annotation = std::make_unique<note>();
        annotation->setType(note::Warning);
        annotation->setStatus(note::Accepted, false);
        annotation->setTitle("T");
        annotation->setText("x");
        annotation->setPosition(1, 2, 3);
        annotation->setDirection(0, 0, 1);
        data.notes.append(annotation.get());
        data.scheme = 22;
        data.prefs = distinctPrefs();
        data.designerName = "Ann";
        // Left null, not empty, so the round trip can check that the difference survives.
        data.designerEmail = QString();
    }
};

// The bytes of the sample, written by hand from the layout.
Bytes sampleBytes() {
    // Mesh body: the name, then five counted lists (vertices, faces, colours, texture coordinates,
    // vertex values), then the frame, the reference point and the display settings. A face is
    // three plain indices without a count of its own.
    Bytes mesh;
    mesh.s("upperArch").i32(3).p(0, 0, 0).p(1, 0, 0).p(0, 1, 0).i32(1).i32(0).i32(1).i32(2);
    mesh.i32(3).p(1, 0, 0).p(0, 1, 0).p(0, 0, 1);
    // u, v, then the next coordinate's u; 0 after the last.
    mesh.i32(2).f(0.25f).f(0.5f).f(0.75f).f(0.75f).f(1.0f).f(0.0f);
    mesh.i32(2).f(2.15f).f(-3.0f);
    // Origin, three frame axes, reference point. triangle() sets just the first and the last of
    // these; the unit axes are the mesh's defaults.
    mesh.p(1, 2, 3).p(1, 0, 0).p(0, 1, 0).p(0, 0, 1).p(4, 5, 6);
    mesh.rgb(10, 20, 30).f(0.5f).b(true).b(true).b(false);
    Bytes plane;
    // Two flags follow the scale, but Sample sets only seeThrough. The other is true by the
    // record's default, so changing that default changes these bytes.
    plane.s("plane").p(1, 0, 0).p(0, 1, 0).p(0, 0, 1).p(1, 1, 1).f(2.0f).b(true).b(true).f(0.25f).rgb(0, 0,
                                                                                                      255);
    plane.b(true).f(2.5f).b(true);
    Bytes axis;
    axis.s("axis").p(0, 0, 1).p(0, 1, 0).f(3.0f).rgb(255, 0, 0).i32(2).b(false).b(true).b(true);
    Bytes curve;
    // The curve in Sample has three flags, yet two bytes are written, both true. The false one,
    // seeThrough, is not stored, and the round trip finds it false again.
    curve.s("curve").i32(2).p(0, 0, 0).p(1, 2, 3).rgb(0, 255, 0).i32(6).b(true).b(true);
    Bytes measure;
    measure.s("m-axis").p(0, 0, 0).p(1, 0, 0).f(7.0f).rgb(1, 2, 3).i32(1).b(true).b(false).b(true);
    Bytes marker;
    marker.s("marker").p(7, 8, 9).b(true).b(false).rgb(255, 255, 0).b(true);

    Bytes file;
    // The magic is above the signed 32-bit range, so the cast keeps its bits for i32. QDataStream
    // is big-endian by default, which puts DA DA C0 C0 first in the file.
    file.i32(qint32(0xDADAC0C0u)).i32(25);
    // Each group is a count followed by its records, and record() puts a version and a 64-bit body
    // size before the body. Meshes are at record version 2, the other kinds at 1. The order of the
    // groups is fixed, since nothing in the file names them.
    file.i32(1).record(2, mesh).i32(1).record(1, plane).i32(1).record(1, axis).i32(1).record(1, curve);
    file.i32(1).record(1, measure).i32(1).record(1, marker);
    // Notes carry no record version or size: after the count come type, status, title, position,
    // direction and text. A reader therefore cannot skip a note it fails to understand.
    file.i32(1).i32(1).i32(1).s("T").p(1, 2, 3).p(0, 0, 1).s("x");
    file.raw(settingsBlock(25, 22, distinctPrefs(), "Ann", QString()).data);
    return file;
}

bool decode(const QByteArray& bytes, ProjectContents& c, QString* error = nullptr) {
    return project::decodeProject(bytes, c, error);
}

// Hex 19 is format version 25. The settings expected here come from a default ProcessPrefs, scheme
// 0 and null designer strings, so this also pins what a fresh ProjectWriteData holds.
TEST(ProjectFileBytes, EmptyProjectIsMagicVersionSevenZeroCountsAndSettings) {
    ProjectWriteData empty;
    const QByteArray bytes = project::encodeProject(empty);
    EXPECT_EQ(bytes.left(8), QByteArray::fromHex("dadac0c0 00000019"));
    EXPECT_EQ(bytes, emptyProject(25, settingsBlock(25, 0, ProcessPrefs(), QString(), QString())).data);
}

TEST(ProjectFileBytes, OneRecordOfEachKindAndANote) {
    Sample sample;
    const QByteArray written = project::encodeProject(sample.data), expected = sampleBytes().data;
    int at = 0;
    // Finds the first differing byte, so that a failure prints 16 bytes from each side and not the
    // whole file. If one array is the start of the other, the loop ends at the shorter length.
    // Extra bytes at the end of written are then caught by the size check alone.
    while (at < written.size() && at < expected.size() && written[at] == expected[at])
        ++at;
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_EQ(at, expected.size()) << "first difference at " << at << ": "
                                   << written.mid(at, 16).toHex().toStdString() << " instead of "
                                   << expected.mid(at, 16).toHex().toStdString();
}

// Sends the sample through the real encoder and decoder. Together with the byte test before it,
// this catches a mistake made alike on both sides, which a round trip alone would miss.
TEST(ProjectFileRoundTrip, EveryRecordNoteAndSettingComesBack) {
    Sample sample;
    ProjectContents c;
    QString error;
    ASSERT_TRUE(decode(project::encodeProject(sample.data), c, &error)) << error.toStdString();
    EXPECT_EQ(c.formatVersion, 25);

    ASSERT_EQ(c.objects.size(), 1u);
    const ObjectRecord& o = c.objects[0];
    EXPECT_EQ(o.name, "upperArch");
    EXPECT_EQ(o.mesh->vertices, sample.mesh.vertices);
    EXPECT_EQ(o.mesh->faces, sample.mesh.faces);
    EXPECT_EQ(o.mesh->colors, sample.mesh.colors);
    EXPECT_EQ(o.mesh->texture_coords, sample.mesh.texture_coords);
    EXPECT_EQ(o.mesh->frame_origin, sample.mesh.frame_origin);
    EXPECT_EQ(o.mesh->reference_point, sample.mesh.reference_point);
    EXPECT_EQ(o.color, QColor(10, 20, 30));
    EXPECT_EQ(o.alpha, 0.5f);
    EXPECT_TRUE(o.visible && o.everPositioned);
    EXPECT_FALSE(o.positioned);

    ASSERT_EQ(c.planes.size(), 1u);
    EXPECT_EQ(c.planes[0].name, "plane");
    EXPECT_EQ(c.planes[0].centre, point(1, 1, 1));
    EXPECT_EQ(c.planes[0].gridStep, 2.5f);
    EXPECT_TRUE(c.planes[0].planeFlag && c.planes[0].grid && c.planes[0].seeThrough);
    ASSERT_EQ(c.axes.size(), 1u);
    EXPECT_EQ(c.axes[0].direction, point(0, 1, 0));
    EXPECT_EQ(c.axes[0].lineWidth, 2);
    EXPECT_FALSE(c.axes[0].visible);
    ASSERT_EQ(c.curves.size(), 1u);
    EXPECT_EQ(c.curves[0].points, (std::vector<point>{point(0, 0, 0), point(1, 2, 3)}));
    EXPECT_TRUE(c.curves[0].curveFlag);
    EXPECT_FALSE(c.curves[0].seeThrough);
    ASSERT_EQ(c.measureAxes.size(), 1u);
    EXPECT_EQ(c.measureAxes[0].name, "m-axis");
    EXPECT_EQ(c.measureAxes[0].color, QColor(1, 2, 3));
    ASSERT_EQ(c.markers.size(), 1u);
    EXPECT_EQ(c.markers[0].position, point(7, 8, 9));
    EXPECT_TRUE(c.markers[0].markerFlag);

    ASSERT_EQ(c.notes.size(), 1);
    EXPECT_EQ(c.notes[0]->type(), note::Warning);
    EXPECT_EQ(c.notes[0]->status(), note::Accepted);
    EXPECT_EQ(c.notes[0]->title(), "T");

    EXPECT_EQ(c.scheme, 22);
    EXPECT_EQ(c.designerName, "Ann");
    EXPECT_TRUE(c.designerEmail.isNull());
    // Every stored field in its place; the spare one is never stored.
    ProcessPrefs expected = distinctPrefs();
    // The decoder leaves spareParameter at -1, so the expected copy is set to that before
    // comparing. firstDifferentField returns -1 when no field differs, which is unrelated to this
    // value.
    expected.spareParameter = -1.0f;
    EXPECT_EQ(firstDifferentField(c.prefs, expected), -1);
}

// Covers values that a conversion could disturb: the smallest denormal (bits 00000001), an
// arbitrary bit pattern and negative zero.
TEST(ProjectFileRoundTrip, ValuesComeBackBitForBit) {
    meshkernel::Mesh m;
    float denormal, integral;
    const quint32 denormalBits = 0x00000001u, integralBits = 0x12345678u;
    std::memcpy(&denormal, &denormalBits, 4);
    std::memcpy(&integral, &integralBits, 4);
    m.vertex_values = {denormal, integral, -0.0f};
    ProjectWriteData data;
    data.objects.push_back({"points", &m, QColor(1, 1, 1), 1.0f, true, false, true});
    ProjectContents c;
    ASSERT_TRUE(decode(project::encodeProject(data), c));
    ASSERT_EQ(c.objects[0].mesh->vertex_values.size(), 3u);
    // Compares raw bytes, 3 floats of 4 bytes, because == treats -0.0f and 0.0f as equal and would
    // hide a lost sign.
    EXPECT_EQ(std::memcmp(c.objects[0].mesh->vertex_values.data(), m.vertex_values.data(), 12), 0);
    // This mesh has vertex values but no vertices or faces, so the reader must not demand that the
    // counts agree.
    EXPECT_TRUE(c.objects[0].mesh->faces.empty());
    EXPECT_TRUE(c.objects[0].positioned);
}

// Older format versions, from the layouts: which settings each carries and what the others become.
// Mesh lists are read in blocks of a few thousand values: lists of several blocks and a ragged last one
// come back bit for bit, and a bad face index in a late block is still found.
TEST(ProjectFileRoundTrip, ListsLongerThanAReadBlockComeBackAndAreChecked) {
    meshkernel::Mesh m;
    const int nv = 3001, nf = 4999;
    for (int i = 0; i < nv; ++i) {
        m.vertices.emplace_back(0.1f * float(i), -1e30f / float(i + 1), 1.0f / 3.0f + float(i % 7));
        m.colors.emplace_back(float(i % 3) / 2.0f, 0.25f, 1.0f);
        m.vertex_values.push_back(float(i) * 1e-3f);
    }
    // The modulo keeps each corner within 0 to 3000, so the undamaged file decodes and the index
    // planted below is the only bad one.
    for (int f = 0; f < nf; ++f)
        m.faces.push_back({f % nv, (f * 7 + 1) % nv, (f * 13 + 2) % nv});
    ProjectWriteData data;
    data.objects.push_back({"big", &m, QColor(1, 1, 1), 1.0f, true, false, false});
    const QByteArray bytes = project::encodeProject(data);
    ProjectContents c;
    ASSERT_TRUE(decode(bytes, c));
    const meshkernel::Mesh& r = *c.objects[0].mesh;
    // The sizes are asserted before memcmp, which would otherwise read past the end of a list that
    // came back too short.
    ASSERT_EQ(r.vertices.size(), m.vertices.size());
    EXPECT_EQ(std::memcmp(r.vertices.data(), m.vertices.data(), m.vertices.size() * sizeof(point)), 0);
    EXPECT_EQ(r.faces, m.faces);
    ASSERT_EQ(r.colors.size(), m.colors.size());
    EXPECT_EQ(std::memcmp(r.colors.data(), m.colors.data(), m.colors.size() * sizeof(meshkernel::Color)), 0);
    EXPECT_EQ(r.vertex_values, m.vertex_values);

    // The last corner of the last face: after the framing, the name, the vertex count, the vertices and
    // the face count.
    const int lastCorner = 24 + 4 + 6 + 4 + 24 * nv + 4 + 12 * (nf - 1) + 8;
    // Index 3001 is the smallest bad one, as 3001 vertices end at index 3000. Four bytes replace
    // four, so the sizes in the framing stay true and only the index check can refuse the file.
    // The corner is at 38 + 72024 + 4 + 59976 + 8 = 132050, where 38 covers the 24 bytes of
    // framing, the 10-byte name and the vertex count.
    QByteArray damaged = bytes;
    damaged.replace(lastCorner, 4, QByteArray::fromHex("00000bb9"));  // nv
    ProjectContents d;
    QString error;
    EXPECT_FALSE(decode(damaged, d, &error));
    EXPECT_TRUE(error.contains("names vertex 3001 of 3001")) << error.toStdString();
}

// Writes a settings block in the layout of each listed version and checks every later field
// against its fallback. Version 18 appears twice, to try both values of the legacy flag.
TEST(ProjectFileVersions, OlderSettingsBlocksTakeTheirDefaults) {
    const ProcessPrefs p = distinctPrefs();
    const ProcessPrefs defaults;
    struct Case {
        int version;
        bool legacyFlag;
    } cases[] = {{0, false},  {4, false},  {5, false},  {6, false},  {7, false},  {8, true},   {9, false},
                 {10, false}, {11, false}, {12, false}, {13, false}, {14, false}, {15, false}, {16, false},
                 {17, false}, {18, true},  {18, false}, {19, false}, {20, false}, {21, false}, {22, false},
                 {23, false}, {24, false}, {25, false}, {26, false}, {99, false}};
    for (const Case& k : cases) {
        const int v = k.version;
        SCOPED_TRACE(v);
        ProjectContents c;
        QString error;
        // A newer version has the layout of 25.
        const int layout = std::min(v, 25);
        // From 12 on the header carries the real version, so 26 and 99 are announced as such while
        // their settings keep layout 25. Below 12 the two numbers are the same anyway.
        ASSERT_TRUE(decode(
            emptyProject(layout >= 12 ? v : layout, settingsBlock(layout, 7, p, "N", "E", k.legacyFlag)).data,
            c, &error))
            << error.toStdString();
        EXPECT_EQ(c.scheme, 7);
        // from is the first version that stores the field. In version 8, for instance, extOffset
        // (from 5) comes back as stored, while quillonMinDistance (from 9) takes its default.
        auto expect = [&](float got, float stored, int from, float otherwise) {
            EXPECT_EQ(got, v >= from ? stored : otherwise);
        };
        expect(c.prefs.extOffset, p.extOffset, 5, defaults.extOffset);
        expect(c.prefs.supportsRadius, p.supportsRadius, 5, defaults.supportsRadius);
        EXPECT_EQ(c.designerName, v >= 6 ? "N" : "");
        EXPECT_EQ(c.designerEmail, v >= 7 ? "E" : "");
        expect(c.prefs.quillonMinDistance, p.quillonMinDistance, 9, defaults.quillonMinDistance);
        expect(c.prefs.armsTBLowRadius, p.armsTBLowRadius, 10, defaults.armsTBLowRadius);
        // The stored flag is true, and files too old to carry it read as false, so the result is
        // simply whether the version stores it. The undercuts flag works the same way from 15.
        EXPECT_EQ(c.prefs.securityChecksDisabled, v >= 11);
        expect(c.prefs.armsTBRadius, p.armsTBRadius, 12, defaults.armsTBRadius);
        // Before 14 the extension offsets copy the band offsets.
        expect(c.prefs.extOffsetExt, p.extOffsetExt, 14, c.prefs.extOffset);
        // The fallback is the value just decoded, not the default: a version 13 file gets its own
        // intOffset here. The band offsets must therefore be settled before the copy is made.
        expect(c.prefs.intOffsetExt, p.intOffsetExt, 14, c.prefs.intOffset);
        EXPECT_EQ(c.prefs.undercutsCorrectionDisabled, v >= 15);
        expect(c.prefs.tArmsWidth2, p.tArmsWidth2, 16, defaults.tArmsWidth2);
        expect(c.prefs.faceOffset, p.faceOffset, 17, defaults.faceOffset);
        expect(c.prefs.chinThickness, p.chinThickness, 18, defaults.chinThickness);
        // Before 19 the type is derived from the legacy flag: set gives 1, clear gives 0. From 19
        // on the stored type counts and the flag no longer matters.
        EXPECT_EQ(c.prefs.tadRingType, v >= 19 ? p.tadRingType : (k.legacyFlag ? 1 : 0));
        // Three stages: stored from 20, a copy of tArmsWidth2 for 16 to 19, and the default before
        // 16, when tArmsWidth2 was not stored either.
        expect(c.prefs.tArmsWidth4, p.tArmsWidth4, 20, v >= 16 ? p.tArmsWidth2 : defaults.tArmsWidth4);
        expect(c.prefs.tadsExtRadius, p.tadsExtRadius, 22, defaults.tadsExtRadius);
        expect(c.prefs.tubeHoleHeight, p.tubeHoleHeight, 23, defaults.tubeHoleHeight);
        // The fallback is a literal 1, so this expectation does not follow a change of the default
        // in ProcessPrefs.
        expect(c.prefs.tadRingHeight, p.tadRingHeight, 24, 1.0f);
        expect(c.prefs.supportsTadsRadius, p.supportsTadsRadius, 25, defaults.supportsTadsRadius);
    }
}

TEST(ProjectFileVersions, VersionElevenHasNoNoteGroup) {
    // A note count in a version-11 file would be read as the scheme.
    Bytes file = emptyProject(11, settingsBlock(11, 3, ProcessPrefs(), "", ""));
    ProjectContents c;
    ASSERT_TRUE(decode(file.data, c));
    // The scheme comes first in the settings. A reader that expected a note group here would take
    // the 3 for a count of three notes.
    EXPECT_EQ(c.scheme, 3);
    EXPECT_TRUE(c.notes.isEmpty());
}

TEST(ProjectFileVersions, RecordVersionsOldAndNew) {
    Bytes oldMesh;  // record version 1: no positioned flag
    // Five zero counts, one for each of the mesh's lists, so the mesh is empty but complete.
    oldMesh.s("old").i32(0).i32(0).i32(0).i32(0).i32(0);
    oldMesh.p(0, 0, 0).p(1, 0, 0).p(0, 1, 0).p(0, 0, 1).p(0, 0, 0).rgb(1, 2, 3).f(1.0f).b(true).b(true);
    Bytes future;
    // The content is meaningless on purpose: a record of an unknown version has to be skipped by
    // its size without being parsed.
    future.raw(QByteArray(37, 'x'));
    Bytes newMeshNoSize = oldMesh;  // a newer version without a size is read as the known one
    // The name takes 10 bytes, a 4-byte length and three UTF-16 characters, so "new" replaces
    // "old" exactly. The flag appended after it is positioned, which turns the body into record
    // version 2.
    newMeshNoSize.data.replace(0, 10, Bytes().s("new").data);
    newMeshNoSize.b(true);

    Bytes file;
    file.i32(qint32(0xDADAC0C0u)).i32(25).i32(3).record(1, oldMesh).record(3, future);
    // Version 3 with size 0 means that no size was given. The reader cannot skip such a record, so
    // it parses the body in the layout it knows and must end exactly where the plane count begins.
    file.i32(3).i64(0).raw(newMeshNoSize.data);
    Bytes plane;
    plane.s("p")
        .p(1, 0, 0)
        .p(0, 1, 0)
        .p(0, 0, 1)
        .p(0, 0, 0)
        .f(1)
        .b(true)
        .b(false)
        .f(1)
        .rgb(0, 0, 0)
        .b(false)
        .f(5)
        .b(false);
    // The unknown plane comes first, so the known one is found only if exactly 37 bytes were
    // skipped.
    file.i32(2).record(2, future).record(1, plane);
    // Axes, curves, measure axes and markers are all empty. The zero after the loop is the note
    // count.
    for (int g = 0; g < 4; ++g)
        file.i32(0);
    file.i32(0).raw(settingsBlock(25, 1, ProcessPrefs(), "", "").data);

    ProjectContents c;
    QString error;
    ASSERT_TRUE(decode(file.data, c, &error)) << error.toStdString();
    // Three mesh records were announced and one was skipped, so a caller cannot rely on the stored
    // count matching the objects delivered.
    ASSERT_EQ(c.objects.size(), 2u);
    EXPECT_EQ(c.objects[0].name, "old");
    // Version 1 has no positioned flag, so it reads as false even though the mesh was positioned
    // at some time.
    EXPECT_FALSE(c.objects[0].positioned);
    EXPECT_TRUE(c.objects[0].everPositioned);
    EXPECT_EQ(c.objects[1].name, "new");
    EXPECT_TRUE(c.objects[1].positioned);
    ASSERT_EQ(c.planes.size(), 1u);
    EXPECT_EQ(c.planes[0].name, "p");
}

// Damaged files: each refused whole, with a reason, and nothing delivered.
TEST(ProjectFileHostile, TruncatedAtEveryOffsetIsRefused) {
    // Late cuts fall in the settings, after every mesh, marker and note has been read in full.
    // Those must not reach the caller either, so the decoder may hand over results only once the
    // whole file has been accepted.
    const QByteArray whole = sampleBytes().data;
    for (int cut = 0; cut < whole.size(); ++cut) {
        ProjectContents c;
        QString error;
        ASSERT_FALSE(decode(whole.left(cut), c, &error)) << "cut at " << cut;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(c.objects.empty() && c.notes.isEmpty() && c.markers.empty());
    }
}

TEST(ProjectFileHostile, LyingHeadersAreRefused) {
    const QByteArray whole = sampleBytes().data;
    // Offsets in the sample: the mesh count at 8, its record version at 12, body size at 16, name at 24,
    // the vertex count after the 22-byte name, the face indices after the three vertices.
    const int vertexCount = 24 + 4 + 18;
    // The 72 bytes are three vertices of 24 each, which puts the first index at 46 + 4 + 72 + 4 =
    // 126. Renaming the sample mesh or changing its vertex count moves these offsets.
    const int firstIndex = vertexCount + 4 + 72 + 4;
    // Each case damages one field. The huge values are valid positive numbers, so they have to be
    // checked against the bytes left before anything is allocated. The huge name is even, so it
    // does not fail as odd UTF-16, and face index 3 is just past the last of three vertices.
    struct Case {
        const char* what;
        int offset;
        QByteArray bytes;
    } cases[] = {
        {"wrong magic", 0, QByteArray::fromHex("c0c0dada")},
        {"negative version", 4, QByteArray::fromHex("ffffffff")},
        {"negative mesh count", 8, QByteArray::fromHex("ffffffff")},
        {"huge mesh count", 8, QByteArray::fromHex("7fffffff")},
        {"negative body size", 16, QByteArray::fromHex("ffffffffffffffff")},
        {"body beyond the data", 16, QByteArray::fromHex("00000000ffffffff")},
        {"huge name", 24, QByteArray::fromHex("7ffffffe")},
        {"huge vertex count", vertexCount, QByteArray::fromHex("10000000")},
        {"negative vertex count", vertexCount, QByteArray::fromHex("80000000")},
        {"face index past the vertices", firstIndex, QByteArray::fromHex("00000003")},
        {"negative face index", firstIndex, QByteArray::fromHex("ffffffff")},
    };
    for (const Case& k : cases) {
        QByteArray bytes = whole;
        // Overwrites as many bytes as it puts in, so everything after the damaged field stays in
        // place.
        bytes.replace(k.offset, k.bytes.size(), k.bytes);
        ProjectContents c;
        QString error;
        EXPECT_FALSE(decode(bytes, c, &error)) << k.what;
        EXPECT_FALSE(error.isEmpty()) << k.what;
        EXPECT_TRUE(c.objects.empty()) << k.what;
    }
}

// Version 3 is unknown, so the reader would skip the body by its size. The size given is 2^40
// bytes with nothing behind it, so it has to be compared with what is left and kept in 64 bits:
// cut to 32 bits it would be 0, which means no size.
TEST(ProjectFileHostile, NewerRecordClaimingMoreThanTheFileIsRefused) {
    Bytes file;
    file.i32(qint32(0xDADAC0C0u)).i32(25).i32(1).i32(3).i64(qint64(1) << 40);
    ProjectContents c;
    EXPECT_FALSE(decode(file.data, c));
}

TEST(ProjectFileHostile, DamagedNoteOrColourIsRefused) {
    // A note count larger than the notes that follow.
    Bytes notes = emptyProject(25, Bytes());
    // With no settings added, the file ends in its note count of 0. Dropping those 4 bytes lets a
    // count of 1000 take their place, followed by settings that are not notes.
    notes.data.chop(4);
    notes.i32(1000).raw(settingsBlock(25, 0, ProcessPrefs(), "", "").data);
    ProjectContents c;
    EXPECT_FALSE(decode(notes.data, c));

    // A colour whose kind Qt does not know.
    Bytes marker;
    // A QColor is streamed as one byte for its kind and five 16-bit values. Kind 9 does not exist,
    // but the length is right, so nothing after it shifts.
    marker.s("m").p(0, 0, 0).b(true).b(false).i8(9).u16(0).u16(0).u16(0).u16(0).u16(0).b(false);
    Bytes file;
    file.i32(qint32(0xDADAC0C0u)).i32(25);
    for (int g = 0; g < 5; ++g)
        file.i32(0);
    // The note count and the settings are valid, so the colour is the only reason to refuse this
    // file, and the error has to name it.
    file.i32(1).record(1, marker).i32(0).raw(settingsBlock(25, 0, ProcessPrefs(), "", "").data);
    ProjectContents d;
    QString error;
    EXPECT_FALSE(decode(file.data, d, &error));
    EXPECT_TRUE(error.contains("colour"));
}

}  // namespace
