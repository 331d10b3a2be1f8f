/*
 * Loads a reference model, brings its mesh density near that of the arch, and registers it to the
 * arch by repeated ICP runs. Loading and registration are separate workers, each filling the
 * record it is given and returning it. Registration expects prepareRegistrationReads to have built
 * the normals, adjacency maps and search trees beforehand. The pose ICP proposes is accepted only
 * when distanceRMS, measured before and after, shows a smaller error.
 */
#include "builders/workers/additionalreference.h"

#include <easylogging++.h>

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstddef>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/alignment.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/subdiv.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/modeldefinition.h"

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

constexpr int kNumberedFiles = 6;
// A model within this share of the arch's mean edge length is left as it is.
constexpr float kEdgeTolerance = 0.1f;
// The ICP budget: a successful run costs one, a failed one two.
constexpr int kRegistrationBudget = 10;
constexpr float kExactFit = 1e-7f;
constexpr float kNoFit = 100.0f;
// Subdividing to the midpoints moves nothing: the model's shape is what was read.
constexpr int kMidpointScheme = 0;

float meanEdge(Mesh& mesh) {
    return mesh.statistic(Mesh::STAT_MEAN, Mesh::STAT_EDGELEN);
}

// Only coarse models change: one already finer than the target never enters the loop. Splitting at
// midpoints halves the edges, so a mean of 3 against a target of 1 goes to 1.5 and then 0.75,
// ending below the target. The negated comparison also turns away a NaN target.
void refineToEdge(Mesh& mesh, float targetEdge) {
    if (!(targetEdge > 0.0f)) return;
    const float d = meanEdge(mesh);
    if (std::fabs(targetEdge - d) <= kEdgeTolerance * targetEdge) return;
    // Each step makes four faces of one: a model read in other units (or a hostile file) would otherwise
    // be split until memory runs out. At the cap it stays coarser, which the registration tolerates.
    while (meanEdge(mesh) > targetEdge) {
        // Testing against a quarter of the cap before the split keeps the fourfold result within
        // the cap.
        if (mesh.faces.size() > kAdditionalRefMaxFaces / 4) {
            LOG(WARNING) << "Additional reference model: refinement stopped at " << mesh.faces.size()
                         << " faces, mean edge " << meanEdge(mesh) << " mm against " << targetEdge << " mm";
            break;
        }
        meshkernel::subdiv(&mesh, kMidpointScheme);
    }
    // The splits added vertices, so the normals have to match the new mesh.
    mesh.need_normals(true);
}

}  // namespace

// Choosing "screw_3.stl" gives the stem "screw_" and tries screw_1.stl to screw_6.stl in the same
// folder, skipping gaps. An empty list tells workerAdditionalRef to read the chosen file alone;
// that happens when the name has no numeric last part or fewer than two of the files exist.
QStringList numberedModelFiles(const QString& chosen) {
    const QFileInfo info(chosen);
    const QStringList parts = info.baseName().split(QLatin1Char('_'));
    if (parts.size() < 2) return {};
    bool number = false;
    parts.last().toInt(&number);
    if (!number) return {};
    QString stem;
    for (int i = 0; i + 1 < parts.size(); ++i)
        stem += parts[i] + QLatin1Char('_');
    const QDir folder(info.absolutePath());
    const QString suffix = info.completeSuffix();
    QStringList found;
    for (int n = 1; n <= kNumberedFiles; ++n) {
        const QString candidate = folder.filePath(QStringLiteral("%1%2.%3").arg(stem).arg(n).arg(suffix));
        if (QFileInfo::exists(candidate)) found << candidate;
    }
    if (found.size() < 2) return {};
    return found;
}

WorkerAdditionalRef* workerAdditionalRef(WorkerAdditionalRef* record) {
    if (!record) return record;
    // Clearing the model first means that after any early return the record holds null and not the
    // result of an earlier load.
    record->model.reset();
    const QStringList numbered = numberedModelFiles(record->fileName);
    std::unique_ptr<Mesh> mesh;
    if (numbered.isEmpty()) {
        mesh.reset(readModelFile(record->fileName));
    } else {
        mesh = std::make_unique<Mesh>();
        for (const QString& file : numbered) {
            Mesh* piece = readModelFile(file);
            if (!piece) LOG(WARNING) << "Additional reference model: " << file.toStdString() << " unread";
            meshkernel::appendMesh(mesh.get(), piece, true);
        }
    }
    if (!mesh || mesh->faces.empty()) {
        LOG(WARNING) << "Additional reference model: nothing usable in " << record->fileName.toStdString();
        return record;
    }
    // Several screws make one model: its smaller pieces stay.
    meshkernel::cleanMesh(mesh.get());
    refineToEdge(*mesh, record->targetEdge);
    record->model = std::move(mesh);
    return record;
}

// The getters and need_ calls build their data on demand and so modify the objects. Doing it for
// both here leaves the worker with nothing to build while other threads may be reading the same
// meshes.
void prepareRegistrationReads(Object3D* arch, Object3D* model) {
    for (Object3D* o : {arch, model}) {
        if (!o || !o->mesh) continue;
        o->mesh->need_normals();
        o->mesh->need_vertex_neighbors();
        o->mesh->need_vertex_faces();
        o->mesh->need_bounding_box();
        o->getKDtree();
    }
}

// The budget allows ten successful runs or five failed ones, or a mixture such as four successes
// and three failures. The return value says whether some run succeeded, not that the candidate
// moved: a distance of kNoFit or more never replaces the identity pose.
bool bestIcpPose(const std::function<bool(xform&, float&)>& run, xform& candidate,
                 const std::atomic<bool>* stop) {
    candidate = xform();
    // Declared outside the loop, so each run is handed the pose the previous one left.
    xform moving;
    float best = kNoFit;
    bool succeeded = false;
    for (int spent = 0; spent < kRegistrationBudget && !isStopRequested(stop);) {
        ++spent;
        float d = 0.0f;
        if (!run(moving, d)) {
            // A failure keeps the best pose so far: good runs are not thrown away.
            ++spent;
            continue;
        }
        succeeded = true;
        if (d < best) {
            candidate = moving;
            if (d < kExactFit) break;
            best = d;
        }
    }
    return succeeded;
}

WorkerAdditionalRefAlign* workerAdditionalRefAlign(WorkerAdditionalRefAlign* record) {
    if (!record) return record;
    record->improved = false;
    record->distance = 0.0f;
    record->transform = xform();
    Object3D* arch = record->arch;
    Object3D* model = record->model;
    if (!arch || !arch->mesh || !model || !model->mesh) {
        LOG(WARNING) << "Additional reference registration: an element is missing";
        return record;
    }
    // Built on the GUI thread before the launch (prepareRegistrationReads): here they are only read.
    const meshkernel::KDtree* archTree = arch->getKDtree();
    const meshkernel::KDtree* modelTree = model->getKDtree();
    // This baseline uses the same measure as the later check, because the distance ICP reports is
    // its own and need not be comparable.
    const float before = distanceRMS(model->mesh, xform(), arch->mesh, archTree);

    const xform still;
    xform candidate;
    // The result is not needed here: if every run fails, the candidate is still the identity, the
    // error does not drop, and the strict comparison below leaves the record unimproved.
    bestIcpPose(
        [&](xform& pose, float& d) {
            return meshkernel::alignMeshesICP(arch->mesh, model->mesh, still, pose, archTree, modelTree, d,
                                              false, false, 0, false);
        },
        candidate, &record->stop);
    // A stopped search may hold a half-finished best pose. It is dropped, and the record keeps the
    // identity with the error of the unmoved model.
    if (isStopRequested(&record->stop)) {
        LOG(INFO) << "Additional reference registration stopped";
        record->distance = before;
        return record;
    }
    const float after = distanceRMS(model->mesh, candidate, arch->mesh, archTree);
    // The first test keeps a negative result from passing as a better fit. If it is the baseline
    // that is negative, the second test fails instead.
    if (after >= 0.0f && before > after) {
        record->transform = candidate;
        record->improved = true;
    }
    record->distance = after;
    return record;
}

// Measures from points to planes: each vertex of mesh, moved by xf, is compared with its closest
// point on target along the normal there, so sliding along a flat area costs nothing. The maps of
// target must already exist, since this function builds none and returns kNotMeasured without
// them.
float distanceRMS(const Mesh* mesh, const xform& xf, const Mesh* target, const meshkernel::KDtree* tree) {
    if (!mesh || !target || !tree || mesh->vertices.empty() || target->vertices.empty()) return kNotMeasured;
    const std::size_t nt = target->vertices.size();
    if (target->normals.size() != nt || target->vertex_faces.size() != nt) {
        LOG(WARNING) << "Alignment error: the target lacks its normals or vertex-to-face map";
        return kNotMeasured;
    }
    const long long n = static_cast<long long>(mesh->vertices.size());
    // One slot per vertex, each written by its own iteration; the sum is formed afterwards.
    std::vector<double> squares(std::size_t(n), 0.0);
    // Bytes and not vector<bool>, which packs its flags into shared words: neighbouring iterations
    // on different threads would then overwrite each other.
    std::vector<unsigned char> found(std::size_t(n), 0);
    const float* first = &target->vertices[0][0];
#pragma omp parallel for schedule(static)
    for (long long i = 0; i < n; ++i) {
        const point p = xf * mesh->vertices[std::size_t(i)];
        point c;
        const float* nearest = meshkernel::closestPointOnMesh(target, tree, p, 0.0f, c);
        if (!nearest) continue;
        // The returned pointer leads into target's vertex array, seen as floats with three to a
        // vertex: an offset of 12 is vertex 4.
        const std::size_t v = std::size_t(nearest - first) / 3;
        if (v >= nt) continue;
        // With p - c = (0.3, 0, 0.4) and the normal along z, d is 0.4 and the slot gets 0.16.
        const double d = meshkernel::dot(p - c, target->normals[v]);
        squares[std::size_t(i)] = d * d;
        found[std::size_t(i)] = 1;
    }
    double sum = 0.0;
    std::size_t matched = 0;
    // Adding up in index order on one thread gives the same rounding however many threads ran
    // above.
    for (long long i = 0; i < n; ++i) {
        sum += squares[std::size_t(i)];
        matched += found[std::size_t(i)];
    }
    // Without this, a model with no match at all would report 0, a perfect fit.
    if (matched == 0) return kNotMeasured;
    return float(std::sqrt(sum / double(n)));
}

// Builds what distanceRMS requires of the target before calling it, so unlike the worker's path it
// needs no preparation, but it may modify the reference and must not run while another thread uses
// it.
float alignmentRMS(Object3D* reference, Object3D* model) {
    if (!reference || !reference->mesh || !model || !model->mesh) return kNotMeasured;
    reference->mesh->need_normals();
    reference->mesh->need_vertex_faces();
    return distanceRMS(model->mesh, xform(), reference->mesh, reference->getKDtree());
}
