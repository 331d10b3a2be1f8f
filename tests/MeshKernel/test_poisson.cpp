// poissonReconstruction: a sphere through the real program, the options it is started with, and every way
// a run can fail, which must never leave a mesh at the output path.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MeshKernel/Poisson/poisson.h"
#include "fixtures.h"
#include "messages_capture.h"
#include "temp_dir.h"

using fixtures::spherePoints;
using meshkernel::Mesh;
using meshkernel::point;

namespace {

namespace fs = std::filesystem;

// Written the way the reconstruction's caller writes its points.
void writePoints(Mesh& points, const std::string& path) {
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the test
    // is marked failed, but the caller runs on with whatever file is there.
    ASSERT_TRUE(points.saveString("norm:ply_ascii:" + path));
}

// True when every edge is used once in each direction: a closed, consistently oriented surface.
bool closedAndOriented(const Mesh& m) {
    // Keys are (from, to) vertex pairs. Face {0, 1, 2} counts (0, 1), (1, 2) and (2, 0); a
    // neighbour across the first edge, wound the same way, must supply (1, 0).
    std::map<std::pair<int, int>, int> directed;
    for (const Mesh::Face& f : m.faces)
        for (int k = 0; k < 3; ++k)
            ++directed[{f[k], f[(k + 1) % 3]}];
    for (const auto& [edge, count] : directed) {
        // An open border has no reverse entry. Two neighbours with opposite winding both use the
        // edge in one direction, which gives a count of 2. Both cases fail here.
        auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1) return false;
    }
    // A mesh without faces has no edges to object to, so the loop alone would accept it.
    return !m.faces.empty();
}

// Sums the signed volumes of the tetrahedra that join the origin to each face. The total is
// positive when faces run counter-clockwise seen from outside, and it is independent of where the
// origin lies only for a closed surface, so check closedAndOriented first.
double signedVolume(const Mesh& m) {
    double v = 0;
    for (const Mesh::Face& f : m.faces) {
        const point &a = m.vertices[f[0]], &b = m.vertices[f[1]], &c = m.vertices[f[2]];
        v += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
              a[2] * (b[0] * c[1] - b[1] * c[0])) /
             6.0;
    }
    return v;
}

std::string readFile(const std::string& path) {
    // Binary mode keeps the bytes exact for comparisons. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string header(const std::string& path) {
    std::string all = readFile(path);
    // Cuts before the vertex data, so a search cannot match bytes of the body. Without an
    // end_header, find gives npos and the whole text is returned.
    return all.substr(0, all.find("end_header"));
}

class PoissonTest : public testing::Test {
protected:
    // Runs before each test and overwrites the variable, so a test that points it at another
    // program does not affect the tests after it.
    void SetUp() override { setenv("TAVRO_POISSON_TOOL", TAVRO_POISSON_TOOL_PATH, 1); }

    // Runs the entry with its messages captured, so that the expected failures stay quiet.
    int reconstruct(const std::string& in, const std::string& out, int depth = 5, bool density = false,
                    int boundaryType = 2) {
        // The lambda captures r by reference because kernelMessages hands back the captured text,
        // not the status.
        int r = -1;
        messages_ = kernelMessages([&] {
            r = meshkernel::poissonReconstruction(in.c_str(), out.c_str(), depth, density, boundaryType);
        });
        return r;
    }

    std::string sphereFile(const std::string& name) {
        // The centre is away from the origin and differs on each axis, so a result that is shifted
        // or has its axes swapped would not fit the expected sphere.
        Mesh points = spherePoints(2000, point(1, 2, 3), 10.0f);
        std::string path = dir_.file(name);
        writePoints(points, path);
        return path;
    }

    TempDir dir_;
    // Text of the latest run only: each run replaces it, so an assertion that prints it must come
    // before the next run.
    std::string messages_;
};

TEST_F(PoissonTest, ReconstructsAClosedOutwardSphereThroughThePoints) {
    const std::string in = sphereFile("points.ply"), out = dir_.file("surface.ply");
    ASSERT_EQ(reconstruct(in, out, 6), meshkernel::POISSON_OK) << messages_;

    // The loaded mesh is owned here. A null result has to stop the test, since the following lines
    // dereference it.
    std::unique_ptr<Mesh> mesh(Mesh::load(out.c_str()));
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(closedAndOriented(*mesh));
    // Depth 6 over a cube 1.1 times the sphere's bounds gives cells of 0.34; the surface stays within a
    // small part of one cell of the true sphere everywhere.
    for (const point& p : mesh->vertices)
        ASSERT_NEAR(dist(p, point(1, 2, 3)), 10.0f, 0.05f);
    // The exact volume is about 4189 and the tolerance about 126. The sign matters too: an
    // inside-out sphere passes closedAndOriented but would give about -4189.
    EXPECT_NEAR(signedVolume(*mesh), 4.0 / 3.0 * M_PI * 1000.0, 0.03 * 4.0 / 3.0 * M_PI * 1000.0);
}

// Paths are handed over as they are: no shell sees them, and no file name is needed to tell the format.
TEST_F(PoissonTest, TakesPathsWithSpacesAndShellCharactersLiterally) {
    // A shell expanding the input name would run the touch and create "pwned" in the working
    // directory, which is why the last check looks there as well as in the test's folder.
    const std::string in = sphereFile("my points; $(touch pwned) 'x'"), out = dir_.file("out `touch pwned2`");
    ASSERT_EQ(reconstruct(in, out), meshkernel::POISSON_OK) << messages_;
    std::unique_ptr<Mesh> mesh(Mesh::load(out.c_str()));
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->faces.empty());
    EXPECT_FALSE(fs::exists("pwned") || fs::exists(dir_.file("pwned")));
}

// A point with a NaN coordinate crashes the solver; the program leaves such points out instead.
TEST_F(PoissonTest, IgnoresPointsWithNonFinitePositions) {
    Mesh points = spherePoints(2000, point(0, 0, 0), 10.0f);
    // One point is bad in its first coordinate and the other in its last, so looking at x alone
    // would not be enough to drop both.
    points.vertices[7] = point(NAN, 0, 0);
    points.vertices[8] = point(0, 0, NAN);
    const std::string in = dir_.file("points.ply"), out = dir_.file("surface.ply");
    writePoints(points, in);
    ASSERT_EQ(reconstruct(in, out), meshkernel::POISSON_OK) << messages_;
    std::unique_ptr<Mesh> mesh(Mesh::load(out.c_str()));
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(closedAndOriented(*mesh));
}

// Each call sets its own density option: asking for it once does not keep it on for the next call.
TEST_F(PoissonTest, WritesDensityValuesOnlyWhenAskedForInThatCall) {
    const std::string in = sphereFile("points.ply"), out = dir_.file("surface.ply");
    // The order matters: false straight after true shows that the option is not carried over, and
    // the final true shows that it can be switched on again. All three runs write to the same
    // path.
    for (bool density : {true, false, true}) {
        ASSERT_EQ(reconstruct(in, out, 5, density), meshkernel::POISSON_OK) << messages_;
        EXPECT_EQ(header(out).find("property float value") != std::string::npos, density) << header(out);
        std::unique_ptr<Mesh> mesh(Mesh::load(out.c_str()));
        ASSERT_TRUE(mesh);
        EXPECT_FALSE(mesh->faces.empty());
    }
}

// Input the program cannot reconstruct from: each is a failure, and the stale output is gone afterwards.
TEST_F(PoissonTest, ReportsBadInputAsFailureAndLeavesNoOutput) {
    // The positions are usable; only the normals are taken away before saving.
    Mesh unoriented = spherePoints(200, point(0, 0, 0), 1.0f);
    unoriented.normals.clear();
    ASSERT_TRUE(unoriented.save(dir_.file("unoriented.ply").c_str()));
    dir_.write("empty.ply",
               "ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\nproperty float y\n"
               "property float z\nproperty float nx\nproperty float ny\nproperty float nz\nend_header\n");
    // Positions stay finite here, so the normals alone must make the run fail.
    Mesh nan = spherePoints(200, point(0, 0, 0), 1.0f);
    for (point& n : nan.normals)
        n = point(NAN, 0, 0);
    writePoints(nan, dir_.file("nan.ply"));
    // The header promises 1000 vertices, but only two rows follow.
    dir_.write("truncated.ply",
               "ply\nformat ascii 1.0\nelement vertex 1000\nproperty float x\nproperty float y\n"
               "property float z\nproperty float nx\nproperty float ny\nproperty float nz\nend_header\n"
               "0 0 0 1 0 0\n1 0 0 0 1 0\n");
    dir_.write("garbage.ply", "this is not a PLY file\n");
    // Good input, so the two cases that use it can fail only because of their depth.
    const std::string sphere = sphereFile("sphere.ply");

    struct Case {
        const char* name;
        std::string input;
        int depth;
    };
    const Case cases[] = {
        {"missing input", dir_.file("missing.ply"), 5},
        {"truncated PLY", dir_.file("truncated.ply"), 5},
        {"not a PLY", dir_.file("garbage.ply"), 5},
        {"points without normals", dir_.file("unoriented.ply"), 5},
        {"no points", dir_.file("empty.ply"), 5},
        {"only non-finite normals", dir_.file("nan.ply"), 5},
        {"depth 0", sphere, 0},
        {"negative depth", sphere, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case: without an old file in place, finding none afterwards would
        // not show that it was removed.
        const std::string out = dir_.write("out.ply", "stale");
        EXPECT_EQ(reconstruct(c.input, out, c.depth), meshkernel::POISSON_TOOL_FAILED) << messages_;
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(PoissonTest, RefusesPathsThatCannotBeUsed) {
    const std::string in = sphereFile("points.ply");
    const std::string inputBytes = readFile(in);
    fs::create_directories(dir_.file("folder"));

    struct Case {
        const char* name;
        const char* input;
        const char* output;
        int status;
    };
    // The cases keep bare pointers into these strings, so the strings must be named and outlive
    // the table. The alias reaches the input through "./", so comparing the two path texts would
    // not reveal that they are one file.
    const std::string folder = dir_.file("folder"), other = dir_.file("out.ply"),
                      alias = dir_.file("./points.ply");
    const Case cases[] = {
        {"no input", nullptr, other.c_str(), meshkernel::POISSON_BAD_ARGUMENTS},
        {"empty input", "", other.c_str(), meshkernel::POISSON_BAD_ARGUMENTS},
        {"no output", in.c_str(), nullptr, meshkernel::POISSON_BAD_ARGUMENTS},
        {"empty output", in.c_str(), "", meshkernel::POISSON_BAD_ARGUMENTS},
        {"output is the input", in.c_str(), in.c_str(), meshkernel::POISSON_BAD_ARGUMENTS},
        {"output names the input another way", in.c_str(), alias.c_str(), meshkernel::POISSON_BAD_ARGUMENTS},
        {"output is a folder", in.c_str(), folder.c_str(), meshkernel::POISSON_STALE_OUTPUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int r = -1;
        // Calls the entry directly because reconstruct takes std::string, which cannot be made
        // from the null paths in the table.
        messages_ =
            kernelMessages([&] { r = meshkernel::poissonReconstruction(c.input, c.output, 5, false, 2); });
        EXPECT_EQ(r, c.status);
        EXPECT_FALSE(messages_.empty());
    }
    // Refusing must not have cost the points or the folder.
    EXPECT_EQ(readFile(in), inputBytes);
    EXPECT_TRUE(fs::is_directory(dir_.file("folder")));
}

TEST_F(PoissonTest, ReportsAMissingProgramAsFailure) {
    const std::string in = sphereFile("points.ply"), out = dir_.write("out.ply", "stale");
    // Replaces the path set by SetUp. The old output must go even though no program ever starts.
    setenv("TAVRO_POISSON_TOOL", dir_.file("no_such_program").c_str(), 1);
    EXPECT_EQ(reconstruct(in, out), meshkernel::POISSON_NO_TOOL);
    EXPECT_FALSE(fs::exists(out));
}

// Stand-ins for the program, to show how the entry judges what a program does.
class PoissonToolTest : public PoissonTest {
protected:
    // A shell script that finds the output path (its last argument) in $out and then runs `body`.
    std::string script(const std::string& name, const std::string& body) {
        // The loop assigns each argument in turn, so the last one stays in $out. It does not
        // consume the arguments, and the body can still use "$@".
        std::string path = dir_.write(name, "#!/bin/sh\nfor a; do out=$a; done\n" + body + "\n");
        chmod(path.c_str(), 0755);
        return path;
    }

    int run(const std::string& tool, const std::string& out, double limit = 60.0, int depth = 9,
            bool density = false, int boundaryType = 2) {
        int r = -1;
        messages_ = kernelMessages([&] {
            r = meshkernel::poissonReconstructionWith(tool, limit, in_.c_str(), out.c_str(), depth, density,
                                                      boundaryType);
        });
        return r;
    }

    void SetUp() override {
        // This override hides the base version, so the base has to be called explicitly.
        PoissonTest::SetUp();
        // The text is no real point file. The scripts used here never open it; they need only its
        // path.
        in_ = dir_.write("in.ply", "points");
        Mesh tet = fixtures::makeTetrahedron();
        ASSERT_TRUE(tet.save(dir_.file("tet.ply").c_str()));
        // The order matters: the full tetrahedron is saved first, then the same vertices without a
        // triangle.
        tet.faces.clear();
        ASSERT_TRUE(tet.save(dir_.file("vertices.ply").c_str()));
    }

    std::string in_;
};

TEST_F(PoissonToolTest, AcceptsOnlyAProgramThatSucceedsAndLeavesATriangleMesh) {
    // Quoted for the shell, so that a space in the folder's path does not split it.
    const std::string tet = "'" + dir_.file("tet.ply") + "'",
                      vertices = "'" + dir_.file("vertices.ply") + "'";
    struct Case {
        const char* name;
        std::string body;
        double limit;
        int status;
    };
    // Failing cases that copy the tetrahedron first leave a loadable mesh behind, so only the way
    // the program ended can reject it. In the two-run case, the first run leaves the "$out.ran"
    // marker and crashes; the second finds the marker and copies the mesh. The exec makes the
    // sleep replace the shell, so no separate child is left running.
    const Case cases[] = {
        {"mesh written", "cp " + tet + " \"$out\"", 60, meshkernel::POISSON_OK},
        {"success without output", "exit 0", 60, meshkernel::POISSON_NO_MESH},
        {"success with an unreadable output", "echo broken > \"$out\"", 60, meshkernel::POISSON_NO_MESH},
        {"success with points but no triangle", "cp " + vertices + " \"$out\"", 60,
         meshkernel::POISSON_NO_MESH},
        {"mesh written but failure reported", "cp " + tet + " \"$out\"; exit 3", 60,
         meshkernel::POISSON_TOOL_FAILED},
        {"crash after writing", "cp " + tet + " \"$out\"; kill -SEGV $$", 60,
         meshkernel::POISSON_TOOL_FAILED},
        {"hangs after writing", "cp " + tet + " \"$out\"; exec sleep 60", 0.2, meshkernel::POISSON_TIMED_OUT},
        // A crash is worth one more run, but only one.
        {"crash on the first run only",
         "if [ -e \"$out.ran\" ]; then cp " + tet + " \"$out\"; else touch \"$out.ran\"; kill -SEGV $$; fi",
         60, meshkernel::POISSON_OK},
        {"killed", "cp " + tet + " \"$out\"; kill -TERM $$", 60, meshkernel::POISSON_TOOL_FAILED},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tool = script("tool" + std::to_string(++serial), c.body);
        const std::string out = dir_.write("out.ply", "stale");
        EXPECT_EQ(run(tool, out, c.limit), c.status) << messages_;
        if (c.status == meshkernel::POISSON_OK) {
            std::unique_ptr<Mesh> mesh(Mesh::load(out.c_str()));
            ASSERT_TRUE(mesh);
            // The tetrahedron's four faces show that the file is the one the script copied, not
            // the stale text.
            EXPECT_EQ(mesh->faces.size(), 4u);
        } else {
            EXPECT_FALSE(messages_.empty());
            EXPECT_FALSE(fs::exists(out));
        }
    }
    // A valid script that never gets the chmod that script() applies.
    const std::string notExecutable = dir_.write("plain", "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(run(notExecutable, dir_.file("out.ply")), meshkernel::POISSON_NO_TOOL);
    EXPECT_EQ(run("", dir_.file("out.ply")), meshkernel::POISSON_NO_TOOL);
}

// The options of each call become separate arguments; a boundary type outside 1 to 3 means 3.
TEST_F(PoissonToolTest, StartsTheProgramWithEachOptionAsItsOwnArgument) {
    // Prints one argument per line, so an argument split at a space would show up as extra lines.
    // The copy afterwards leaves a mesh, without which the run would not count as a success.
    const std::string tool = script("recorder", "printf '%s\\n' \"$@\" > '" + dir_.file("args") + "'\ncp '" +
                                                    dir_.file("tet.ply") + "' \"$out\"");
    const std::string out = dir_.file("my out; rm -rf x.ply");
    struct Case {
        int depth;
        bool density;
        int boundaryType;
        const char* options;
    };
    const Case cases[] = {
        {9, false, 2, "--depth\n9\n--boundary\n2\n"},
        {8, true, 1, "--depth\n8\n--boundary\n1\n--density\n"},
        {9, false, 3, "--depth\n9\n--boundary\n3\n"},
        {9, false, 0, "--depth\n9\n--boundary\n3\n"},
        {9, false, 4, "--depth\n9\n--boundary\n3\n"},
        {9, true, -1, "--depth\n9\n--boundary\n3\n--density\n"},
        {10, false, 2, "--depth\n10\n--boundary\n2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " " << c.density << " " << c.boundaryType);
        ASSERT_EQ(run(tool, out, 60, c.depth, c.density, c.boundaryType), meshkernel::POISSON_OK)
            << messages_;
        // The first case must record --depth, 9, --boundary, 2, --, the input and the output, each
        // on its own line. By convention "--" ends the options, so a path starting with a dash is
        // not taken for one. The output must stay last, since the scripts rely on that.
        EXPECT_EQ(dir_.read("args"), std::string(c.options) + "--\n" + in_ + "\n" + out + "\n");
    }
}

}  // namespace
