/*
 * Turns a finished record and a few scene elements into files: a mesh file for each part present,
 * or one glTF scene with the work data attached. For glTF, webModels collects borrowed mesh
 * pointers, webModelExtras collects the texts, and writeWebModels hands both to the writer.
 * Nothing is copied on the way, so the scene and the record must stay alive and unchanged until
 * the write returns.
 */
#include "builders/workers/distalizerexport.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <cstring>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/Mesh.h"
#include "builders/workers/distalizerfinalmodels.h"
#include "documents/gltfwriter.h"
#include "documents/meshfilewriter.h"

using meshkernel::Mesh;

namespace {

constexpr float kPrecision = 0.005f;
const QColor kModelColour(207, 218, 218, 255);
const QColor kGray(160, 160, 164, 255);

const Object3D* element(const CustomOpenGLScene* scene, const char* name) {
    const Object3D* object = scene ? scene->getObject3D(QLatin1String(name)) : nullptr;
    // An object without a mesh counts as absent, so callers may use the mesh of a non-null result
    // without testing it.
    return object && object->mesh ? object : nullptr;
}

const Mesh* elementMesh(const CustomOpenGLScene* scene, const char* name) {
    const Object3D* object = element(scene, name);
    return object ? object->mesh : nullptr;
}

}  // namespace

QString materialSuffix(bool metal) {
    return metal ? QStringLiteral("_metal") : QStringLiteral("_aestetic");
}

// The digest covers positions in their stored order and nothing else: moving or reordering
// vertices changes it, while changing only the faces does not.
QString vertexDigest(const Mesh* mesh) {
    if (!mesh || mesh->vertices.empty()) return QString();
    // Three 4-byte floats a vertex, so 2 vertices take 24 bytes. The buffer starts uninitialised;
    // the loop below must fill exactly this size, 4 bytes a step.
    QByteArray bytes(qsizetype(mesh->vertices.size() * 3 * sizeof(float)), Qt::Uninitialized);
    char* out = bytes.data();
    for (const meshkernel::point& p : mesh->vertices)
        for (int i = 0; i < 3; ++i) {
            quint32 bits;
            // The bit pattern is copied, not the value converted, so only bit-identical
            // coordinates give the same digest: 0.0 and -0.0 differ. Fixing the byte order then
            // makes the result the same on any machine.
            std::memcpy(&bits, &p[i], sizeof bits);
            qToLittleEndian(bits, out);
            out += sizeof bits;
        }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

ExportReport writeModelFiles(const QString& path, const CustomOpenGLScene* scene,
                             const WorkerDigitalDistalizerExporter& record, bool metal) {
    const QString m = materialSuffix(metal);
    // The order here is the order of the names in the report. With metal set, the left model's
    // suffix becomes "_DigitalDistalizer_left_metal"; the transfer parts, the bands and the arches
    // carry no material.
    const std::pair<const Mesh*, QString> parts[] = {
        {record.left.model.get(), "_DigitalDistalizer_left" + m},
        {elementMesh(scene, "transfer_bite_upp_left"), QStringLiteral("_transfer_left")},
        {record.right.model.get(), "_DigitalDistalizer_right" + m},
        {elementMesh(scene, "transfer_bite_upp_right"), QStringLiteral("_transfer_right")},
        {record.bandsResult.get(), QStringLiteral("_DigitalDistalizer_bands")},
        {record.upperModel.get(), QStringLiteral("_DigitalDistalizer_model")},
        {record.lowerModel.get(), QStringLiteral("_DigitalDistalizer_model_opposite")},
    };
    ExportReport report;
    for (const auto& [mesh, suffix] : parts) {
        // A part that was not built appears in neither list of the report; only the record's notes
        // can tell why.
        if (!mesh) continue;
        // A file that fails to save is listed and the loop goes on, so one failure does not cost
        // the other parts.
        const QString name = exportPartName(path, suffix);
        (saveMeshFile(name, *mesh) ? report.written : report.notWritten) << name;
    }
    report.notes = record.notes;
    return report;
}

WebModelList webModels(const CustomOpenGLScene* scene, const WorkerDigitalDistalizerExporter& record,
                       bool metal) {
    WebModelList list;
    // The five lists run in parallel: entry i of each describes the same mesh. A null mesh must
    // therefore add to none of them, or the later names and colours would shift onto the wrong
    // meshes.
    const auto add = [&list](const Mesh* mesh, const QString& name, const QColor& colour, float opacity) {
        if (!mesh) return;
        list.meshes.push_back(mesh);
        list.names.push_back(name);
        list.colours.push_back(colour);
        list.opacities.push_back(opacity);
        list.precisions.push_back(kPrecision);
    };
    const auto addElement = [&](const char* name, const QString& shownAs) {
        // The test comes before the colour and opacity are read, since those need the object
        // itself and not only its mesh.
        if (const Object3D* object = element(scene, name))
            add(object->mesh, shownAs, object->getColor(), object->getAlpha());
    };
    const QString m = materialSuffix(metal);
    const float modelOpacity = metal ? 1.0f : 0.5f;
    add(record.left.model.get(), "DD_left" + m, kModelColour, modelOpacity);
    addElement("transfer_bite_upp_left", QStringLiteral("DD_TB_upp_left"));
    add(record.right.model.get(), "DD_right" + m, kModelColour, modelOpacity);
    addElement("transfer_bite_upp_right", QStringLiteral("DD_TB_upp_right"));
    add(record.bandsResult.get(), QStringLiteral("DD_upp_bands"), kGray, 1.0f);
    add(record.upperModel.get(), QStringLiteral("DD_model"), kGray, 1.0f);
    add(record.lowerModel.get(), QStringLiteral("DD_model_opposite"), kGray, 1.0f);
    for (const char* name : {"connector_16", "connector_26", "bracket_16", "bracket_26", "jig_16", "jig_26"})
        addElement(name, QLatin1String(name));
    return list;
}

std::vector<std::pair<QString, QString>> webModelExtras(const CustomOpenGLScene* scene,
                                                        const DistalizerWorkData& data,
                                                        const QDateTime& now) {
    // These six entries are written in every case, with an empty value where the data is empty;
    // only the two retention hole entries below depend on a choice.
    std::vector<std::pair<QString, QString>> extras = {
        {QStringLiteral("WorkID"), vertexDigest(elementMesh(scene, "upperArch"))},
        {QStringLiteral("WorkTimeStamp"), now.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("WorkMaterial"), data.metal ? QStringLiteral("Metal") : QStringLiteral("Aestetic")},
        {QStringLiteral("WorkType"),
         data.tubesOnBands ? QStringLiteral("Tube on bands") : QStringLiteral("Tube only")},
        {QStringLiteral("WorkLeftToothID"), data.leftTooth},
        {QStringLiteral("WorkRightToothID"), data.rightTooth},
    };
    if (data.anteriorHole)
        extras.emplace_back(QStringLiteral("WorkRetentionHoleAnterior"), QStringLiteral("yes"));
    if (data.posteriorHole)
        extras.emplace_back(QStringLiteral("WorkRetentionHolePosterior"), QStringLiteral("yes"));
    return extras;
}

bool writeWebModels(const QString& path, const CustomOpenGLScene* scene,
                    const WorkerDigitalDistalizerExporter& record, const DistalizerWorkData& data,
                    QString* error) {
    // The same metal flag sets the model names here and "WorkMaterial" in the extras, so the two
    // agree. The time stamp is taken at the write, so exporting unchanged work twice can give
    // different files.
    const WebModelList list = webModels(scene, record, data.metal);
    return write_glTF(path, list.meshes, list.names, list.colours, list.opacities, list.precisions,
                      webModelExtras(scene, data, QDateTime::currentDateTimeUtc()), {}, error);
}
