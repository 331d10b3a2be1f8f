// poissonReconstruction: starts tavro_poisson on the two files and judges its result.
#include "MeshKernel/Poisson/poisson.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"

extern char** environ;

namespace meshkernel {
namespace {

namespace fs = std::filesystem;

bool sameFile(const char* a, const char* b) {
    if (std::strcmp(a, b) == 0) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// Deletes the file at `path`; true when nothing is left there. A folder is never ours to delete.
bool removeFile(const char* path) {
    std::error_code ec;
    fs::file_status s = fs::symlink_status(path, ec);
    if (!fs::exists(s)) return true;
    if (fs::is_directory(s)) return false;
    fs::remove(path, ec);
    return !fs::exists(fs::symlink_status(path, ec));
}

class FileActions {
public:
    FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
        if (ok_) posix_spawn_file_actions_destroy(&actions_);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return ok_ ? &actions_ : nullptr; }

private:
    posix_spawn_file_actions_t actions_;
    bool ok_ = false;
};

// Waits for the child until the deadline; kills and reaps it when the deadline passes. The pause grows
// from a millisecond so that quick runs return quickly and long ones cost no busy waiting.
// runTool's answer when the program died of a memory fault: worth one more run.
constexpr int kToolCrashed = -1;

int waitForTool(pid_t pid, double timeLimitSeconds, int& status) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration<double>(timeLimitSeconds);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return POISSON_OK;
        // ECHILD: something else reaped it (SIGCHLD ignored), so its status is lost and the pid may be
        // reused already; it must not be killed then.
        if (r < 0 && errno != EINTR) {
            error_printf("poissonReconstruction: lost the reconstruction program: %s\n",
                         std::strerror(errno));
            return POISSON_TOOL_FAILED;
        }
        if (clock::now() >= deadline) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            error_printf("poissonReconstruction: stopped the reconstruction after %.0f s\n",
                         timeLimitSeconds);
            return POISSON_TIMED_OUT;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

int runTool(const std::string& toolPath, double timeLimitSeconds, const std::vector<std::string>& args) {
    if (toolPath.empty() || access(toolPath.c_str(), X_OK) != 0) {
        error_printf("poissonReconstruction: no reconstruction program at \"%s\"\n", toolPath.c_str());
        return POISSON_NO_TOOL;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(toolPath.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The program reads nothing; its messages go where ours go.
    FileActions actions;
    if (actions.get()) posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    if (int e = posix_spawn(&pid, toolPath.c_str(), actions.get(), nullptr, argv.data(), environ)) {
        error_printf("poissonReconstruction: cannot start \"%s\": %s\n", toolPath.c_str(), std::strerror(e));
        return POISSON_NO_TOOL;
    }
    int status = 0;
    if (int r = waitForTool(pid, timeLimitSeconds, status)) return r;
    if (WIFSIGNALED(status)) {
        error_printf("poissonReconstruction: the reconstruction program died of signal %d\n",
                     WTERMSIG(status));
        return WTERMSIG(status) == SIGSEGV || WTERMSIG(status) == SIGBUS ? kToolCrashed : POISSON_TOOL_FAILED;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error_printf("poissonReconstruction: the reconstruction program failed with status %d\n",
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return POISSON_TOOL_FAILED;
    }
    return POISSON_OK;
}

int reconstruct(const std::string& toolPath, double timeLimitSeconds, const char* inputPath,
                const char* outputPath, int depth, bool density, int boundaryType) {
    if (!inputPath || !*inputPath || !outputPath || !*outputPath) {
        error_printf("poissonReconstruction: an input and an output path are needed\n");
        return POISSON_BAD_ARGUMENTS;
    }
    // Deleting the old output must never delete the points.
    if (sameFile(inputPath, outputPath)) {
        error_printf("poissonReconstruction: the output \"%s\" is the input\n", outputPath);
        return POISSON_BAD_ARGUMENTS;
    }
    if (!removeFile(outputPath)) {
        error_printf("poissonReconstruction: cannot delete the old \"%s\"\n", outputPath);
        return POISSON_STALE_OUTPUT;
    }
    if (boundaryType < 1 || boundaryType > 3) boundaryType = 3;
    std::vector<std::string> args = {"--depth", std::to_string(depth), "--boundary",
                                     std::to_string(boundaryType)};
    if (density) args.push_back("--density");
    args.insert(args.end(), {"--", inputPath, outputPath});
    // The solver's threads race now and then while they spread the points over the octree (about one
    // run in a hundred and fifty dies of it on a busy machine); the same input then succeeds when run again.
    int r = runTool(toolPath, timeLimitSeconds, args);
    if (r == kToolCrashed && removeFile(outputPath)) {
        error_printf("poissonReconstruction: running the reconstruction program once more\n");
        r = runTool(toolPath, timeLimitSeconds, args);
    }
    if (r == kToolCrashed) return POISSON_TOOL_FAILED;
    if (r) return r;

    std::unique_ptr<Mesh> mesh(Mesh::load(outputPath));
    if (!mesh || mesh->faces.empty()) {
        error_printf("poissonReconstruction: \"%s\" holds no reconstructed mesh\n", outputPath);
        return POISSON_NO_MESH;
    }
    return POISSON_OK;
}

std::string besideExecutable(const char* name) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (exe.parent_path() / name).string();
}

}  // namespace

std::string poissonToolPath() {
    const char* path = std::getenv("TAVRO_POISSON_TOOL");
    if (path && *path) return path;
    return besideExecutable("tavro_poisson");
}

int poissonReconstructionWith(const std::string& toolPath, double timeLimitSeconds, const char* inputPath,
                              const char* outputPath, int depth, bool density, int boundaryType) {
    int r = reconstruct(toolPath, timeLimitSeconds, inputPath, outputPath, depth, density, boundaryType);
    // A caller that reads the output without looking at the status must not find a mesh after a failure.
    if (r != POISSON_OK && r != POISSON_BAD_ARGUMENTS) removeFile(outputPath);
    return r;
}

int poissonReconstruction(const char* inputPath, const char* outputPath, int depth, bool density,
                          int boundaryType) {
    return poissonReconstructionWith(poissonToolPath(), kPoissonTimeLimitSeconds, inputPath, outputPath,
                                     depth, density, boundaryType);
}

}  // namespace meshkernel
