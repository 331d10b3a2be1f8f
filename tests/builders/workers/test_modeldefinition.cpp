// The model definition task of the workflow page: each reader by suffix, the routing of paths that carry
// ".obj" elsewhere or in capitals, an unreadable file, and the cleaning of what was read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "builders/workers/modeldefinition.h"

namespace {

struct Loaded {
    std::unique_ptr<WorkerDataDef> data;
    std::unique_ptr<meshkernel::Mesh> mesh;
};

Loaded define(const QString& path, int type) {
    Loaded loaded;
    loaded.data.reset(workerDataDef(path, type));
    if (loaded.data) loaded.mesh.reset(loaded.data->mesh);
    return loaded;
}

QString data(const char* name) {
    return QStringLiteral(TAVRO_TEST_DATA "/") + QLatin1String(name);
}

bool write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

class ModelDefinition : public testing::Test {
protected:
    QString place(const QString& relative) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ModelDefinition, EachFormatIsReadForItsKind) {
    const struct {
        const char* file;
        int type;
        std::size_t vertices, faces;
    } rows[] = {
        {"tetra.stl", 0, 4, 4},
        {"cube_ascii.ply", 1, 8, 12},
        {"square.obj", 2, 4, 2},
        {"square.off", 0, 4, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        const Loaded loaded = define(data(r.file), r.type);
        ASSERT_NE(loaded.data, nullptr);
        EXPECT_EQ(loaded.data->type, r.type);
        ASSERT_NE(loaded.mesh, nullptr);
        EXPECT_EQ(loaded.mesh->vertices.size(), r.vertices);
        EXPECT_EQ(loaded.mesh->faces.size(), r.faces);
        // Cleaning recomputes the normals.
        EXPECT_EQ(loaded.mesh->normals.size(), r.vertices);
        // Texture coordinates are not kept, whatever the file holds.
        EXPECT_TRUE(loaded.mesh->texture_coords.empty());
    }
}

TEST_F(ModelDefinition, RoutingGoesByTheSuffixInAnyCase) {
    // A folder named like an OBJ file does not make a binary STL an OBJ file.
    const QString stl = place(QStringLiteral("scans.objects/x.stl"));
    ASSERT_TRUE(QFile::copy(data("tetra.stl"), stl));
    const Loaded fromStl = define(stl, 0);
    ASSERT_NE(fromStl.mesh, nullptr);
    EXPECT_EQ(fromStl.mesh->faces.size(), 4u);

    // An OBJ file in capitals goes to the OBJ reader: only it takes the material's texture, looked up in
    // the file's own folder.
    const QString obj = place(QStringLiteral("upper/X.OBJ"));
    ASSERT_TRUE(write(obj,
                      "mtllib x.mtl\nusemtl skin\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                      "f 1/1 2/2 3/3\n"));
    ASSERT_TRUE(write(place(QStringLiteral("upper/x.mtl")), "newmtl skin\nmap_Kd skin.png\n"));
    ASSERT_TRUE(write(place(QStringLiteral("upper/skin.png")), "image"));
    const Loaded fromObj = define(obj, 1);
    ASSERT_NE(fromObj.mesh, nullptr);
    EXPECT_EQ(fromObj.mesh->faces.size(), 1u);
    EXPECT_EQ(QString::fromStdString(fromObj.mesh->texture_path),
              QFileInfo(obj).absolutePath() + QStringLiteral("/skin.png"));
    EXPECT_TRUE(fromObj.mesh->texture_coords.empty());
}

TEST_F(ModelDefinition, NonAsciiPathsAreRead) {
    const QString path = place(QString::fromUtf8("mod\xc3\xa8li/arcata sup\xc3\xa9riore.stl"));
    ASSERT_TRUE(QFile::copy(data("tetra.stl"), path));
    const Loaded loaded = define(path, 0);
    ASSERT_NE(loaded.mesh, nullptr);
    EXPECT_EQ(loaded.mesh->faces.size(), 4u);
}

TEST_F(ModelDefinition, AnUnreadableFileGivesARecordWithoutMesh) {
    ASSERT_TRUE(write(place(QStringLiteral("noise.stl")), "not a mesh"));
    ASSERT_TRUE(write(place(QStringLiteral("noise.obj")), "neither is this\n"));
    for (const QString& path :
         {dir.filePath(QStringLiteral("noise.stl")), dir.filePath(QStringLiteral("noise.obj")),
          dir.filePath(QStringLiteral("missing.ply"))}) {
        SCOPED_TRACE(path.toStdString());
        for (int type : {0, 1, 2}) {
            const Loaded loaded = define(path, type);
            ASSERT_NE(loaded.data, nullptr);
            EXPECT_EQ(loaded.data->type, type);
            EXPECT_EQ(loaded.mesh, nullptr);
        }
    }
}

TEST_F(ModelDefinition, AZeroAreaFaceIsCleanedAway) {
    // A tetrahedron's four faces and, apart, a sliver without area (a corner repeated) on two vertices
    // of its own: the sliver and its vertices go, the tetrahedron stays.
    const QString path = place(QStringLiteral("tetra.off"));
    ASSERT_TRUE(write(path,
                      "OFF\n6 5 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n5 5 5\n6 5 5\n"
                      "3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n3 4 5 5\n"));
    const Loaded loaded = define(path, 0);
    ASSERT_NE(loaded.mesh, nullptr);
    EXPECT_EQ(loaded.mesh->vertices.size(), 4u);
    EXPECT_EQ(loaded.mesh->faces.size(), 4u);
}

}  // namespace
