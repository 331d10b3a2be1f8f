#include "documents/projectreader.h"

#include <QDataStream>
#include <QFile>
#include <algorithm>
#include <cmath>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/lmsmooth.h"
#include "MeshKernel/subdiv.h"
#include "catalogue/distalizermodels.h"
#include "documents/note.h"
#include "documents/projectfile.h"
#include "documents/regularfile.h"
#include "documents/schemeids.h"
#include "easylogging++.h"

WorkerDataIM::~WorkerDataIM() {
    delete mesh;
    for (meshkernel::Mesh* m : meshes)
        delete m;
}

namespace project {

namespace {

using meshkernel::Mesh;

ObjectRecord* findRecord(WorkerDataIM& data, const QString& name) {
    for (ObjectRecord& r : data.objects)
        if (r.name == name && r.mesh) return &r;
    return nullptr;
}

ObjectRecord makeRecord(const QString& name, Mesh* mesh, const QColor& colour, bool visible) {
    ObjectRecord r;
    r.name = name;
    r.mesh.reset(mesh);
    r.color = colour;
    r.alpha = 1.0f;
    r.visible = visible;
    return r;
}

// Older projects stored only the selections of the bands; the smoothed bodies are rebuilt from them.
void addBandsFromSelections(WorkerDataIM& data, bool& upperUndercut, bool& lowerUndercut) {
    // Only the records that were read: a generated name can still hold "selection" ("a_selection_b"
    // gives "band_selection_b"), and visiting it would subdivide copies without end.
    const size_t read = data.objects.size();
    for (size_t i = 0; i < read; ++i) {
        if (!data.objects[i].name.contains(QLatin1String("selection")) || !data.objects[i].mesh) continue;
        const QString selection = data.objects[i].name;
        Mesh* body = meshkernel::smoothedBandCopy(*data.objects[i].mesh).release();

        const QStringList parts = selection.split(QLatin1Char('_'), Qt::KeepEmptyParts);
        QString name;
        if (parts.size() == 3) {
            name = QStringLiteral("band_%1_%2").arg(parts[1], parts[2]);
            upperUndercut = lowerUndercut = true;
        } else {
            name = QStringLiteral("band") + selection.right(2);
        }
        // Without a second part the kind reads as 0: blue.
        const int kind = parts.size() > 1 ? parts[1].toInt() : 0;
        const QColor colour = kind <= 1 ? QColor(Qt::blue) : QColor(Qt::cyan);
        data.objects.push_back(makeRecord(name, body, colour, true));
    }
}

void addRefinedArch(WorkerDataIM& data, int archIndex, const char* name) {
    if (archIndex < 0) return;
    auto* refined = new Mesh(data.objects[size_t(archIndex)].mesh.get(), false, false);
    const size_t faces = refined->faces.size();
    const size_t budget = refinedFaceBudget(faces);
    const float meanEdge = refined->statistic(Mesh::STAT_MEAN, Mesh::STAT_EDGELEN);
    if (!refinementWithinBudget(faces, meanEdge)) {
        const size_t needed = refinedFaceCount(faces, meanEdge);
        LOG(WARNING) << "Project " << data.fileName.toStdString() << ": the arch of " << faces
                     << " faces with a mean edge of " << meanEdge << " would need "
                     << (needed > kMaxRefinedFaces ? "more than " : "") << std::min(needed, kMaxRefinedFaces)
                     << " faces refined, more than the " << budget << " an arch can need; " << name
                     << " is kept as read";
        const QString notice = QObject::tr(
            "The arch of this project is too large to be refined for the design tools; they work on it as "
            "it was read.");
        if (!data.notices.contains(notice)) data.notices << notice;
    } else {
        // The budget still bounds the passes should rounding leave the mean a hair above the target.
        meshkernel::subdivideToEdgeLength(refined, kRefinedEdgeLength, budget);
    }
    data.objects.push_back(makeRecord(QLatin1String(name), refined, QColor(230, 230, 230, 255), false));
}

// The exact booleans cannot take coordinates that are not numbers: such a file's parts stay as read.
bool usableInBoolean(const Mesh* m) {
    for (const meshkernel::point& v : m->vertices)
        if (!meshkernel::isFinite(v)) {
            LOG(WARNING) << "Project part with a coordinate that is not a finite number left untrimmed";
            return false;
        }
    return true;
}

void trimAgainstArch(WorkerDataIM& data) {
    ObjectRecord* arch = findRecord(data, QStringLiteral("upperArch"));
    if (!arch || !usableInBoolean(arch->mesh.get())) return;
    Mesh offsetArch(arch->mesh.get(), false, false);
    meshkernel::offset(&offsetArch, 0.03f);
    for (const char* part :
         {"jig_13", "jig_23", "jig_14", "jig_24", "bracket_13", "bracket_23", "bracket_14", "bracket_24"}) {
        ObjectRecord* r = findRecord(data, QLatin1String(part));
        if (!r || !usableInBoolean(r->mesh.get())) continue;
        if (std::unique_ptr<Mesh> trimmed =
                meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, r->mesh.get(), &offsetArch)) {
            keepLargestComponent(trimmed.get());
            r->mesh = std::move(trimmed);
        }
    }
}

void cutMolarTubes(WorkerDataIM& data) {
    ObjectRecord* bands = findRecord(data, QStringLiteral("DDBands_refined"));
    if (!bands) bands = findRecord(data, QStringLiteral("DDBands"));
    if (!bands || !usableInBoolean(bands->mesh.get())) return;
    Mesh tubes;
    for (const QString& tooth : {QStringLiteral("16"), QStringLiteral("26")}) {
        ObjectRecord* bracket = findRecord(data, QStringLiteral("bracket_") + tooth);
        // The bracket's frame is kept in its last vertices; a mesh too small to hold it has none.
        if (!bracket || bracket->mesh->vertices.size() < 4) continue;
        const auto& v = bracket->mesh->vertices;
        const size_t n = v.size();
        const meshkernel::point origin = v[n - 4];
        const meshkernel::point u = meshkernel::normalized(v[n - 3] - origin);
        const meshkernel::point w = meshkernel::normalized(v[n - 2] - origin);
        Mesh* tube = ddMolarTubeMesh(tooth.toStdString());
        if (!tube) continue;
        const meshkernel::point modelOrigin(0.0f, 1.8f, tooth == QLatin1String("16") ? -0.8f : 0.8f);
        meshkernel::apply_xform(tube,
                                meshkernel::frameToFrameXform(modelOrigin, meshkernel::point(1, 0, 0),
                                                              meshkernel::point(0, 1, 0), origin, u, w),
                                true, true);
        appendMesh(&tubes, tube, true);
    }
    if (std::unique_ptr<Mesh> cut =
            meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, bands->mesh.get(), &tubes))
        bands->mesh = std::move(cut);
}

}  // namespace

size_t refinedFaceBudget(size_t faces) {
    return std::min(kMaxRefinedFaces, std::max(kRefinedFacesFloor, 4 * faces));
}

size_t refinedFaceCount(size_t faces, float meanEdge) {
    if (!std::isfinite(meanEdge)) return faces;
    for (double mean = meanEdge; mean > double(kRefinedEdgeLength) && faces > 0; mean /= 2) {
        if (faces > kMaxRefinedFaces / 4) return kMaxRefinedFaces + 1;
        faces *= 4;
    }
    return faces;
}

bool refinementWithinBudget(size_t faces, float meanEdge) {
    const size_t needed = refinedFaceCount(faces, meanEdge);
    return needed == faces || needed <= refinedFaceBudget(faces);
}

void deriveRecords(WorkerDataIM& data) {
    int upperArch = -1, lowerArch = -1;
    bool upperUndercut = false, lowerUndercut = false;
    for (size_t i = 0; i < data.objects.size(); ++i) {
        const QString& name = data.objects[i].name;
        if (name == QLatin1String("upperArch")) upperArch = int(i);
        if (name == QLatin1String("lowerArch")) lowerArch = int(i);
        if (name == QLatin1String("upper_undercut")) upperUndercut = true;
        if (name == QLatin1String("lower_undercut")) lowerUndercut = true;
    }
    addBandsFromSelections(data, upperUndercut, lowerUndercut);
    if (upperUndercut) addRefinedArch(data, upperArch, "upper_refined");
    if (lowerUndercut) addRefinedArch(data, lowerArch, "lower_refined");
    if (data.scheme == schemeid::kDistalizer) {
        trimAgainstArch(data);
        cutMolarTubes(data);
    }
}

}  // namespace project

namespace {

// What the user can act on first (not a project at all, or a damaged one), the decoder's reason after it.
QString unreadableProjectText(const QString& path, const QByteArray& bytes, const QString& reason) {
    QDataStream stream(bytes);
    qint32 magic = 0;
    stream >> magic;
    if (stream.status() != QDataStream::Ok || magic != project::kMagic)
        return QObject::tr("The file \"%1\" is not a project file.").arg(path);
    return QObject::tr("The project file \"%1\" is damaged and cannot be opened.\nTechnical reason: %2.")
        .arg(path, reason);
}

}  // namespace

WorkerDataIM* loadProjectFile(const QString& path, const QString& baseName) {
    Q_UNUSED(baseName);
    auto* data = new WorkerDataIM;
    data->fileName = path;
    // Read, not mapped: a mapped file that shrinks or goes away under the reader (a network share, a
    // file being replaced) would take the program down, where a read only fails.
    QByteArray bytes;
    QString why;
    if (!readRegularFile(path, bytes, &why)) {
        data->error = QObject::tr("The project file \"%1\" cannot be opened: %2.").arg(path, why);
        LOG(WARNING) << data->error.toStdString();
        return data;
    }

    QString reason;
    if (!project::decodeProject(bytes, *data, &reason)) {
        data->error = unreadableProjectText(path, bytes, reason);
        LOG(WARNING) << data->error.toStdString();
        return data;
    }
    for (ObjectRecord& r : data->objects) {
        // Legacy band elements were selections under a band name.
        if (r.name.contains(QLatin1String("band"))) {
            r.name = QStringLiteral("selection") + r.name.right(2);
            r.visible = false;
        }
        r.mesh->need_normals();
    }
    // The normals run on every core already; the bounding spheres run on one each, so the meshes take
    // theirs side by side. Not on the application pool: the reader itself runs there, and waiting on tasks
    // queued behind it would hang whenever the pool has no free thread.
    const long count = long(data->objects.size());
#pragma omp parallel for schedule(dynamic, 1)
    for (long i = 0; i < count; ++i)
        data->objects[std::size_t(i)].mesh->need_bounding_sphere();
    project::deriveRecords(*data);
    return data;
}
