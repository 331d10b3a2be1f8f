// Screened Poisson surface reconstruction, file to file.
//
//   poissonReconstruction(in, out, depth, density, boundaryType)
//       Reads the oriented points (positions with normals) of the PLY file `in` and writes the closed
//       triangle mesh through them to the PLY file `out`: float x y z per vertex, with `density` also a
//       float "value" per vertex (the sampling density there), and the triangles, facing outward.
//       `depth` bounds the octree (a grid of at most 2^depth cells a side; 1 to 16). `boundaryType` is
//       1 free, 2 Dirichlet or 3 Neumann; any other value means the default 3. Every call sets all of its
//       options: nothing carries over from an earlier call.
//       Returns POISSON_OK, or another PoissonStatus with an error line telling why. Whatever was at
//       `out` before is deleted first, and on failure nothing is left there, so a stale or partial mesh
//       is never read back as a result.
//
// The reconstruction runs in the program tavro_poisson (Open3D's screened Poisson), started with an
// argument vector, never through a shell, and killed when it runs longer than kPoissonTimeLimitSeconds.
// A program that dies of a memory fault is run once more, with the same time limit.
// The program is looked for at the path in the environment variable TAVRO_POISSON_TOOL when that is set
// and not empty (test and benchmark programs set it), otherwise beside the running executable.
// Several calls may run at once as long as their output paths differ.
#pragma once

#include <string>

namespace meshkernel {

enum PoissonStatus : int {
    POISSON_OK = 0,
    POISSON_BAD_ARGUMENTS,  // a null or empty path, or the output path names the input
    POISSON_NO_TOOL,        // the program is missing or cannot be started
    POISSON_TOOL_FAILED,    // it reported a failure (unreadable input, bad options, no surface) or crashed
    POISSON_TIMED_OUT,      // it ran past the time limit and was killed
    POISSON_NO_MESH,        // it reported success but left no readable mesh with triangles
    POISSON_STALE_OUTPUT,   // the old output file could not be deleted
};

inline constexpr double kPoissonTimeLimitSeconds = 600.0;

int poissonReconstruction(const char* inputPath, const char* outputPath, int depth, bool density,
                          int boundaryType);

// The program the entry above starts: TAVRO_POISSON_TOOL or tavro_poisson beside the running executable.
std::string poissonToolPath();

// The entry with the program and the time limit given; poissonReconstruction calls it with
// poissonToolPath() and kPoissonTimeLimitSeconds.
int poissonReconstructionWith(const std::string& toolPath, double timeLimitSeconds, const char* inputPath,
                              const char* outputPath, int depth, bool density, int boundaryType);

}  // namespace meshkernel
