// The application's OBJ import: geometry, polygons, indices, materials and hostile files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/objimport.h"
#include "messages_capture.h"
#include "temp_dir.h"

#include <sys/stat.h>

using meshkernel::Mesh;
using meshkernel::point;

namespace {

const char* kSquare =
    "v 0 0 0\n"
    "v 1 0 0\n"
    "v 1 1 0\n"
    "v 0 1 0\n";

// Each call writes the same model.obj, so one folder serves a whole table of cases. The folder is
// also passed on as the place to look for materials.
std::unique_ptr<Mesh> import(const TempDir& dir, const std::string& obj, bool ignoreTexCoords = true) {
    std::string path = dir.write("model.obj", obj);
    return std::unique_ptr<Mesh>(readObjFile(path.c_str(), dir.dir().c_str(), ignoreTexCoords));
}

struct FacesCase {
    const char* name;
    std::string obj;
    // Indices here are 0-based, while those in the OBJ text start at 1.
    std::vector<Mesh::Face> faces;
};

}  // namespace

TEST(ObjImport, BuildsTrianglesFromEveryFaceForm) {
    // Polygons fan out from their first corner: "f 1 2 3 5 4" gives (0, 1, 2), (0, 2, 4), (0, 4,
    // 3). Negative indices count back from the vertices read so far: -3 after three vertices is
    // vertex 0, though the file goes on to seven; resolved at the end it would be 4.
    const FacesCase cases[] = {
        {"one triangle", std::string(kSquare) + "f 1 2 3\n", {{0, 1, 2}}},
        {"two triangles", std::string(kSquare) + "f 1 2 3\nf 1 3 4\n", {{0, 1, 2}, {0, 2, 3}}},
        {"quad as a fan", std::string(kSquare) + "f 1 2 3 4\n", {{0, 1, 2}, {0, 2, 3}}},
        {"pentagon as a fan",
         std::string(kSquare) + "v 0.5 2 0\nf 1 2 3 5 4\n",
         {{0, 1, 2}, {0, 2, 4}, {0, 4, 3}}},
        {"relative indices", std::string(kSquare) + "f -4 -3 -2\n", {{0, 1, 2}}},
        {"relative to the vertices read so far",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n" + std::string(kSquare),
         {{0, 1, 2}}},
        {"with texture and normal indices",
         std::string(kSquare) + "vt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\nf 1//1 3//1 4//1\nf 2/1 3/1 4/1\n",
         {{0, 1, 2}, {0, 2, 3}, {1, 2, 3}}},
        {"segments are dropped", std::string(kSquare) + "f 1 2\nl 1 2\nf 2 3 4\n", {{1, 2, 3}}},
        {"points only", std::string(kSquare), {}},
    };
    TempDir dir;
    for (const FacesCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Mesh> m = import(dir, c.obj);
        ASSERT_TRUE(m);
        // The square is part of each case, and unused vertices are kept, as the case without faces
        // shows.
        EXPECT_GE(m->vertices.size(), 4u);
        EXPECT_EQ(m->faces, c.faces);
        EXPECT_TRUE(m->texture_path.empty());
    }
}

TEST(ObjImport, KeepsPositionsAndNormalsAsRead) {
    TempDir dir;
    // The fractions 1.5 and 9.25 are exact in binary, so the positions can be compared with == and
    // need no tolerance.
    std::unique_ptr<Mesh> m = import(dir, "v 1.5 -2 3\nv 4 5 6\nv 7 8 9.25\nvn 0 0 1\nf 1//1 2//1 3//1\n");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vertices, (std::vector<point>{{1.5f, -2, 3}, {4, 5, 6}, {7, 8, 9.25f}}));
    // Normals are kept by their own count; the callers recompute a list that does not fit.
    EXPECT_EQ(m->normals, std::vector<point>{point(0, 0, 1)});
}

TEST(ObjImport, RefusesBrokenFiles) {
    // 4294967299 is 2^32 + 3: cut to 32 bits it would become 3, a valid vertex, and the face would
    // pass unnoticed. 2147483647 still fits in an int, so it gets as far as the check against the
    // vertices. Letters count as index 0.
    const struct {
        const char* name;
        std::string obj;
        const char* message;
    } cases[] = {
        {"index past the last vertex", std::string(kSquare) + "f 1 2 5\n", "names vertex 5 of 4"},
        {"index zero", std::string(kSquare) + "f 0 1 2\n", "vertex index 0"},
        {"relative index before the first vertex", std::string(kSquare) + "f -5 -2 -1\n", "vertex index -5"},
        {"non-numeric index", std::string(kSquare) + "f a b c\n", "vertex index 0"},
        {"overflowing coordinate", std::string(kSquare) + "v 1e999 0 0\nf 1 2 3\n", "vertex 5 is not finite"},
        {"overflowing normal", std::string(kSquare) + "vn 0 -1e999 0\nf 1 2 3\n", "normal 1 is not finite"},
        {"no vertex", "# nothing but a comment\nf 1 2 3\n", "holds no vertex"},
        {"empty file", "", "holds no vertex"},
        // An index that does not fit in an int is refused with its line; one that fits is corrected to
        // 0-based and checked against the vertices like any other.
        {"index beyond int", std::string(kSquare) + "f 1 2 4294967299\n",
         "line 5: face index 4294967299 does not fit in an int"},
        {"relative index beyond int", std::string(kSquare) + "f 1 2 -2147483649\n",
         "line 5: face index -2147483649 does not fit in an int"},
        {"texture index beyond int", std::string(kSquare) + "vt 0 0\nf 1/1 2/99999999999999999999 3/1\n",
         "line 6: face index 99999999999999999999 does not fit in an int"},
        {"lines ended by carriage returns", "v 0 0 0\rv 1 0 0\r\nv 0 1 0\rf 1 2 3\rf 1 2 30000000000\r",
         "line 5: face index 30000000000 does not fit in an int"},
        {"largest int index", std::string(kSquare) + "f 1 2 2147483647\n", "names vertex 2147483647 of 4"},
        // The text is passed on in blocks of 64 KiB: here a "\r\n" stands across the first two.
        {"lines across blocks",
         std::string(kSquare) + "#" + std::string((1 << 16) - 34, 'x') + "\r\nf 1 2 4294967299\n",
         "line 6: face index 4294967299 does not fit in an int"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* m = nullptr;
        // The raw pointer carries the result out of the lambda. If a case wrongly succeeds, the
        // delete below frees the mesh; on the expected null it does nothing.
        std::string err = kernelMessages([&] { m = import(dir, c.obj).release(); });
        EXPECT_EQ(m, nullptr);
        delete m;
        EXPECT_NE(err.find("Error reading OBJ file ["), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(ObjImport, MissingFileFailsWithMessage) {
    TempDir dir;
    std::string path = dir.file("absent.obj");
    Mesh* m = nullptr;
    // Calls the reader directly, because the import helper would first create the file.
    std::string err = kernelMessages([&] { m = readObjFile(path.c_str(), dir.dir().c_str(), true); });
    EXPECT_EQ(m, nullptr);
    // The system's reason follows the colon and is left out of the comparison, since its wording
    // depends on the platform.
    EXPECT_NE(err.find("Error opening [" + path + "] for reading: "), std::string::npos) << err;
    err = kernelMessages([&] { m = readObjFile(nullptr, "", true); });
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(err, "Can't read from empty filename.\n");
}

TEST(ObjImport, TextureFromTheCurrentMaterial) {
    TempDir dir;
    dir.write("a.mtl", "newmtl plain\nKd 1 1 1\nnewmtl skin\nmap_Kd skin.png\n");
    dir.write("b.mtl", "newmtl gum\nmap_Kd gum.jpg\n");
    // A texture path is kept only for a file that is there.
    dir.write("skin.png", "image");
    dir.write("gum.jpg", "image");
    const std::string uv = "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    // A selection is looked up when its line is read, so a library named later does not help it.
    // With two libraries, gum is third after plain and skin; taken by its place in its own library
    // it would hit plain and lose the texture.
    const struct {
        const char* name;
        std::string obj;
        std::string texture;  // relative to the material folder, "" for none
        // True expects four coordinates, one per vertex, and false expects none. They are dropped
        // when their count differs from the vertices and when the selected material is not found,
        // but kept for a known material without a texture.
        bool texcoords;
    } cases[] = {
        {"no library, no selection", std::string(kSquare) + uv + "f 1 2 3\n", "", true},
        {"selected material", "mtllib a.mtl\n" + std::string(kSquare) + uv + "usemtl skin\nf 1 2 3\n",
         "skin.png", true},
        {"first material without selection", "mtllib b.mtl\n" + std::string(kSquare) + "f 1 2 3\n", "gum.jpg",
         false},
        {"material without a texture",
         "mtllib a.mtl\nusemtl plain\n" + std::string(kSquare) + uv + "f 1 2 3\n", "", true},
        {"unknown material", "mtllib a.mtl\n" + std::string(kSquare) + uv + "usemtl bone\nf 1 2 3\n", "",
         false},
        {"selection before its library",
         "usemtl skin\nmtllib a.mtl\n" + std::string(kSquare) + uv + "f 1 2 3\n", "", false},
        {"missing library", "mtllib none.mtl\nusemtl skin\n" + std::string(kSquare) + uv + "f 1 2 3\n", "",
         false},
        // The second library's materials follow the first's; a selection must find its own.
        {"material of a second library",
         "mtllib a.mtl\nmtllib b.mtl\n" + std::string(kSquare) + "usemtl gum\nf 1 2 3\n", "gum.jpg", false},
        {"texture coordinates not one per vertex",
         "mtllib a.mtl\nusemtl skin\n" + std::string(kSquare) + "vt 0 0\nf 1/1 2/1 3/1\n", "skin.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Mesh> m = import(dir, c.obj, false);
        ASSERT_TRUE(m);
        // The folder and the name are joined without a separator, so dir() has to end in one.
        EXPECT_EQ(m->texture_path, c.texture.empty() ? "" : dir.dir() + c.texture);
        EXPECT_EQ(m->texture_coords.size(), c.texcoords ? 4u : 0u);
        EXPECT_EQ(m->faces.size(), 1u);
    }
    // Callers that ignore texture coordinates never get them.
    std::unique_ptr<Mesh> m =
        import(dir, "mtllib a.mtl\nusemtl skin\n" + std::string(kSquare) + uv + "f 1 2 3\n");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->texture_coords.empty());
    // Ignoring the coordinates does not drop the texture path.
    EXPECT_EQ(m->texture_path, dir.dir() + "skin.png");
}

// Material libraries and textures are followed only to regular files of a bounded size inside the
// model's folder or below it; any other is left out with a warning, and the model imports without it.
TEST(ObjImport, FollowsMaterialFilesOnlyToRegularFilesInTheModelsFolder) {
    namespace fs = std::filesystem;
    const std::string skin = "newmtl skin\nmap_Kd skin.png\n";
    TempDir root;
    // The slash is needed because file names are appended to this string directly.
    const std::string model = root.file("model") + "/";
    fs::create_directories(model + "sub");
    const auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the file is resized or read.
        std::ofstream(model + name, std::ios::binary) << text;
    };
    // Growing the file appends zero bytes after the text. big.mtl thus begins as a valid library
    // and is refused for its size alone, at 4194305 bytes, one over 4 MiB.
    const auto sparse = [&](const std::string& name, const std::string& text, std::uintmax_t size) {
        write(name, text);
        fs::resize_file(model + name, size);
    };
    // These two exist and are well formed, one level above the model's folder, so only their place
    // can rule them out.
    root.write("outside.mtl", skin);
    root.write("outside.png", "image");
    write("skin.png", "image");
    write("sub/skin.png", "image");
    write("sub/a.mtl", "newmtl skin\nmap_Kd sub/skin.png\n");
    sparse("big.mtl", skin, (std::uintmax_t(4) << 20) + 1);
    // A plain open of a FIFO for reading waits until someone writes to it. Nobody does here, so a
    // reader that opened it before checking its type would hang the test.
    ASSERT_EQ(::mkfifo((model + "pipe.mtl").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((model + "pipe.png").c_str(), 0600), 0);
    // The target is relative to the link's own folder and leads to the outside library. The link's
    // name lies within the model's folder, so only resolving it reveals the way out.
    fs::create_symlink("../outside.mtl", model + "link.mtl");
    write("far.mtl", "newmtl skin\nmap_Kd ../outside.png\n");
    write("fifotex.mtl", "newmtl skin\nmap_Kd pipe.png\n");
    write("bigtex.mtl", "newmtl skin\nmap_Kd big.png\n");
    sparse("big.png", "image", (std::uintmax_t(64) << 20) + 1);
    write("missing.mtl", "newmtl skin\nmap_Kd none.png\n");
    // Going up from the root stays at the root, so ten steps reach /dev/zero from a folder up to
    // ten levels deep. Reading that device never comes to an end.
    std::string devZero;
    for (int i = 0; i < 10; ++i)
        devZero += "../";
    devZero += "dev/zero";

    // Every library that is there defines skin, which the model selects, so a missing texture
    // comes from the file checks. An absolute name is appended to the folder and is therefore
    // reported as not there, not as lying outside.
    const struct {
        const char* name;
        std::string library;
        std::string texture;  // relative to the model's folder, "" for none
        std::string warning;  // "" for none
    } cases[] = {
        {"a library in a subfolder", "sub/a.mtl", "sub/skin.png", ""},
        {"a library beside the model", "bigtex.mtl", "", "the texture \"big.png\" is larger than 64 MiB"},
        {"/dev/zero up and out of the folder", devZero, "",
         "the material library \"" + devZero + "\" lies outside the model's folder"},
        {"an absolute name is taken below the folder", "/dev/zero", "",
         "the material library \"/dev/zero\" is not there"},
        {"a FIFO", "pipe.mtl", "", "the material library \"pipe.mtl\" is not a regular file"},
        {"a library outside the folder", "../outside.mtl", "",
         "the material library \"../outside.mtl\" lies outside the model's folder"},
        {"a link out of the folder", "link.mtl", "",
         "the material library \"link.mtl\" lies outside the model's folder"},
        {"a library too large", "big.mtl", "", "the material library \"big.mtl\" is larger than 4 MiB"},
        {"a texture outside the folder", "far.mtl", "",
         "the texture \"../outside.png\" lies outside the model's folder"},
        {"a texture that is a FIFO", "fifotex.mtl", "", "the texture \"pipe.png\" is not a regular file"},
        {"a texture that is not there", "missing.mtl", "", "the texture \"none.png\" is not there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = model + "model.obj";
        std::ofstream(path, std::ios::binary) << "mtllib " + c.library + "\n" + kSquare +
                                                     "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl skin\nf 1 2 3\n";
        Mesh* m = nullptr;
        const std::string err = kernelMessages([&] { m = readObjFile(path.c_str(), model.c_str(), false); });
        // Ownership is taken before the ASSERT, which may leave the function early.
        std::unique_ptr<Mesh> owned(m);
        ASSERT_TRUE(m) << err;
        // A refused library or texture costs the model only its texture; the face must still
        // arrive.
        EXPECT_EQ(m->faces.size(), 1u);
        EXPECT_EQ(m->texture_path, c.texture.empty() ? "" : model + c.texture);
        if (c.warning.empty()) {
            EXPECT_EQ(err, "");
        } else {
            // The prefix says Warning where a failed import says Error, because the mesh is still
            // returned.
            EXPECT_NE(err.find("Warning reading OBJ file [" + path + "]: " + c.warning), std::string::npos)
                << err;
        }
    }
}
