/*
 * Pins down how export files are named and how writeExportResults accounts for them. A part name
 * is inserted before the suffix, so one chosen file name can serve several results. The writing
 * tests fill a WorkerExporter with pairs of name and mesh, pass it to the writer and compare the
 * returned ExportReport with real files in a temporary folder. A name states that a result is
 * expected; its mesh decides whether it can be written.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "builders/workers/resultwriter.h"
#include "documents/workerexporter.h"
#include "file_access.h"
#include "fixtures.h"
#include "temp_dir.h"

using meshkernel::Mesh;

TEST(ExportResults, PartGoesBeforeTheSuffixQFileInfoFinds) {
    const struct {
        const char* file;
        const char* part;
        const char* expected;
    } cases[] = {
        {"tray.stl", "_upper", "tray_upper.stl"},
        {"/home/a/tray.ply", "_lower", "/home/a/tray_lower.ply"},
        {"MODEL.STL", "_upper", "MODEL_upper.STL"},
        {"case.v2.stl", "_lower", "case.v2_lower.stl"},
        {"/a.b/tray", "_upper", "/a.b/tray_upper"},  // a dot in a folder is no suffix
        {"tray", "_lower", "tray_lower"},
        {"x.step", "_upper", "x_upper.step"},  // the whole suffix, not the last four characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportPartName(c.file, c.part).toStdString(), c.expected) << c.file;
}

TEST(ExportResults, EveryResultWithFacesIsWrittenAndTheRestReported) {
    const Mesh cube = fixtures::makeCube();
    const Mesh points = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    TempDir dir;
    const auto path = [&](const char* name) { return QString::fromStdString(dir.file(name)); };

    WorkerExporter record;
    record.frameworkName = path("frame.stl");
    record.frameworkMesh = std::make_unique<Mesh>(cube);
    record.archName = path("frame_upper.stl");  // named but never built: the step failed
    record.secondArchName = path("frame_lower.stl");
    record.secondArchMesh = std::make_unique<Mesh>(points);  // a result without faces is no model
    record.notes = {"The upper arch could not be closed."};
    // This file already stands at the path of the faceless result. Reading "old" back below shows
    // that a refused result neither truncates nor removes an earlier export.
    dir.write("frame_lower.stl", "old");

    const ExportReport report = writeExportResults(record);
    EXPECT_EQ(report.written, QStringList{path("frame.stl")});
    EXPECT_EQ(report.notWritten, (QStringList{path("frame_upper.stl"), path("frame_lower.stl")}));
    EXPECT_EQ(report.notes, record.notes);
    EXPECT_FALSE(report.complete());
    EXPECT_EQ(dir.read("frame_lower.stl"), "old");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"frame.stl", "frame_lower.stl"}));
}

TEST(ExportResults, UnnamedResultsAreNotExpectedAndAFailedWriteIsReported) {
    const Mesh cube = fixtures::makeCube();
    TempDir dir;
    // The tray export of a scene with the lower arch only: no framework, no upper result.
    WorkerExporter tray;
    tray.archName = QString::fromStdString(dir.file("tray_lower.ply"));
    tray.archMesh = std::make_unique<Mesh>(cube);
    const ExportReport written = writeExportResults(tray);
    EXPECT_EQ(written.written, QStringList{tray.archName});
    // The framework and the second arch have no mesh either, but without a name they do not count
    // as missing. In the test above, a name without a mesh does.
    EXPECT_TRUE(written.notWritten.isEmpty());
    EXPECT_TRUE(written.complete());

    // The folder "missing" is not created, so the write fails on the path alone: the mesh is the
    // one just written successfully.
    tray.archName = QString::fromStdString(dir.file("missing/tray_lower.ply"));
    const ExportReport failed = writeExportResults(tray);
    EXPECT_TRUE(failed.written.isEmpty());
    EXPECT_EQ(failed.notWritten, QStringList{tray.archName});
    EXPECT_FALSE(failed.complete());
}
