/*
 * Compares the case files written by WorkerExporter with bytes that the test assembles itself. A
 * test fills an exporter with small meshes and strings, lets it write into a temporary folder and
 * reads the file back. The expected side is a header followed by four optional meshes in fixed
 * order: framework, supports, upper arch, lower arch. The last test turns to folders that cannot
 * take the file and checks that an existing file survives.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <string>

#include "3DObjects/Object3D.h"
#include "documents/workerexporter.h"
#include "file_access.h"
#include "fixtures.h"
#include "project_bytes.h"
#include "temp_dir.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

// The mesh stream as the case file lays it out, from the test's own byte builder.
Bytes meshStream(const Mesh& m) {
    // Four lists follow one another, each behind its own 32-bit count, so an empty list still
    // takes up its zero count. Coordinates go out as doubles although the vertices are built from
    // floats.
    Bytes b;
    b.i32(qint32(m.vertices.size()));
    for (const point& v : m.vertices)
        b.p(v[0], v[1], v[2]);
    b.i32(qint32(m.faces.size()));
    for (const Mesh::Face& f : m.faces)
        b.i32(f[0]).i32(f[1]).i32(f[2]);
    b.i32(qint32(m.vertex_values.size()));
    for (float label : m.vertex_values)
        b.f(label);
    b.i32(qint32(m.colors.size()));
    for (const meshkernel::Color& c : m.colors)
        b.p(c[0], c[1], c[2]);
    // These five points have no count in front, so their number and order are themselves part of
    // the layout.
    for (const point& p : {m.frame_origin, m.frame_axis_x, m.frame_axis_y, m.frame_axis_z, m.reference_point})
        b.p(p[0], p[1], p[2]);
    return b;
}

// A flag comes first and the mesh follows only when it is set. A missing mesh thus still occupies
// its slot, which keeps the later meshes in place.
Bytes optionalMesh(const Mesh* m) {
    Bytes b;
    b.b(m != nullptr);
    if (m) b.raw(meshStream(*m).data);
    return b;
}

// The strings keep null and empty apart: a null QString is written as the length ffffffff, an
// empty one as length zero.
Bytes caseHeader(const QString& patient, const QString& caseId, const QString& colour) {
    Bytes b;
    b.i32(qint32(0xC0C0DADA)).i32(4).s(patient).s(caseId).s(colour);
    return b;
}

// Three distinct small meshes, told apart by their first vertex.
Mesh tagged(float x) {
    // The offset moves the whole triangle along x: tagged(10) starts at x = 10, tagged(20) at x =
    // 20. Meshes in swapped slots therefore give different bytes.
    return fixtures::makeMesh({{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}}, {{0, 1, 2}});
}

// An unreadable file gives an empty array, which then fails the comparison with the expected
// bytes.
QByteArray fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(CaseFile, TinyCaseIsWrittenByteForByte) {
    Mesh frame = fixtures::makeMesh({{1.5f, -2.0f, 0.25f}, {0, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // One label and one colour for three vertices: the lists are written with their own counts,
    // not with the vertex count.
    frame.vertex_values = {0.5f};
    frame.colors = {meshkernel::Color(1.0f, 0.5f, 0.0f)};
    frame.frame_origin = point(1, 2, 3);
    frame.reference_point = point(-1, 0, 1);
    // The object gets a copy, so the local mesh remains available for building the expected bytes.
    Object3D framework(new Mesh(frame), "frameWork", "", 1, 1, 1, true);
    const Mesh upper = tagged(10);

    TempDir dir;
    WorkerExporter record;
    record.fileName = QString::fromStdString(dir.file("case.3dk"));
    record.framework = &framework;
    record.patientName = "Ann";  // the case ID stays a null string
    record.color = "";
    // With the upper scheme the working arch goes into the upper slot. Supports and second arch
    // are left unset and must come out as cleared flags.
    record.upperScheme = true;
    record.archMesh = std::make_unique<Mesh>(upper);
    ASSERT_TRUE(record.writeCaseFile());

    const QByteArray bytes = fileBytes(dir.file("case.3dk"));
    Bytes expected = caseHeader("Ann", QString(), "");
    expected.raw(optionalMesh(&frame).data).b(false).raw(optionalMesh(&upper).data).b(false);
    // Compared as hex text so that a mismatch prints readably.
    EXPECT_EQ(bytes.toHex().toStdString(), expected.data.toHex().toStdString());

    // Landmarks of the layout, spelled out: magic, null string, the first coordinate as a double.
    EXPECT_EQ(bytes.left(8).toHex(), "c0c0dada00000004");
    const QByteArray nullString = QByteArray::fromHex("ffffffff");
    // Offset 18: eight bytes for the two header words, four for the length of "Ann" and six for
    // its three UTF-16 units.
    EXPECT_EQ(bytes.mid(8 + 4 + 6, 4), nullString);
    // Offset 31: header words 8, "Ann" 10, null string 4, empty string 4, presence flag 1, vertex
    // count 4. The eight bytes there are 1.5 as a big-endian double.
    const qsizetype firstVertex = 8 + 10 + 4 + 4 + 1 + 4;
    EXPECT_EQ(bytes.mid(firstVertex, 8).toHex(), "3ff8000000000000");
    // No temporary file may stay beside the result.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"case.3dk"});
}

TEST(CaseFile, UpperArchPrecedesLowerWhicheverIsTheWorkingArch) {
    const Mesh frameMesh = tagged(0), supportsMesh = tagged(5), working = tagged(20), opposing = tagged(30);
    Object3D framework(new Mesh(frameMesh), "frameWork_refined", "", 1, 1, 1, true);
    Object3D supports(new Mesh(supportsMesh), "supports", "", 1, 1, 1, true);
    // The last two columns name the mesh expected in the upper and lower slot. In the "lower
    // scheme" row the working mesh (x = 20) belongs in the lower slot and the opposing one (x =
    // 30) in the upper.
    const struct {
        const char* name;
        bool upperScheme, withSupports, withWorking, withOpposing;
        const Mesh *upper, *lower;
    } cases[] = {
        {"upper scheme", true, true, true, true, &working, &opposing},
        {"lower scheme", false, true, true, true, &opposing, &working},
        {"no supports", true, false, true, true, &working, &opposing},
        {"no opposing arch", false, true, true, false, nullptr, &working},
        {"no arches", true, true, false, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WorkerExporter record;
        record.fileName = QString::fromStdString(dir.file("case.3dk"));
        record.patientName = "P";
        record.caseId = "C-1";
        record.color = "A2";
        record.framework = &framework;
        record.supports = c.withSupports ? &supports : nullptr;
        record.upperScheme = c.upperScheme;
        // The exporter owns its arch meshes, so each case hands over a fresh copy; without one the
        // pointer stays null.
        if (c.withWorking) record.archMesh = std::make_unique<Mesh>(working);
        if (c.withOpposing) record.secondArchMesh = std::make_unique<Mesh>(opposing);
        ASSERT_TRUE(record.writeCaseFile());

        Bytes expected = caseHeader("P", "C-1", "A2");
        expected.raw(optionalMesh(&frameMesh).data)
            .raw(optionalMesh(c.withSupports ? &supportsMesh : nullptr).data)
            .raw(optionalMesh(c.upper).data)
            .raw(optionalMesh(c.lower).data);
        EXPECT_EQ(fileBytes(dir.file("case.3dk")), expected.data);
    }
}

TEST(CaseFile, AFolderThatCannotBeWrittenGivesFalseAndKeepsTheOldFile) {
    TempDir dir;
    dir.write("case.3dk", "old");
    WorkerExporter record;
    record.fileName = QString::fromStdString(dir.file("case.3dk"));
    record.archMesh = std::make_unique<Mesh>(tagged(1));
    // The result is empty when the test cannot drop root's rights. Root could write to the folder
    // regardless, so the test is skipped then.
    const std::optional<bool> written = inReadOnlyFolder(dir, [&] { return record.writeCaseFile(); });
    if (!written) GTEST_SKIP() << "cannot give up root's file access here";
    EXPECT_FALSE(*written);
    EXPECT_EQ(dir.read("case.3dk"), "old");
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"case.3dk"});

    // A missing folder is a failure too; the exporter is not expected to create it.
    record.fileName = QString::fromStdString(dir.file("no/such/folder/case.3dk"));
    EXPECT_FALSE(record.writeCaseFile());
}
