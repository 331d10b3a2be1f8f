#include "documents/gltfwriter.h"

#include <easylogging++.h>

#include <QCryptographicHash>
#include <QDebug>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include <draco/compression/encode.h>
#include <draco/mesh/mesh.h>
#include <tiny_gltf.h>
#include <nlohmann/json.hpp>

#include "MeshKernel/Mesh.h"
#include "documents/aescipher.h"
#include "documents/exportcheck.h"
#include "documents/savefile.h"

// The asset: per model with faces one buffer holding the draco bytes, one buffer view over all of it, a
// position accessor (float VEC3, count = draco points, min/max of the vertices) and an index accessor
// (unsigned int SCALAR, count = 3 x faces), neither with a buffer view of its own, as the draco extension
// wants; a material with the base colour (r, g, b, opacity); a mesh named like the model with one
// triangle primitive carrying the extension { bufferView, attributes: { POSITION: draco attribute id } };
// a node "<name>_Node". In a ".glb" tinygltf puts buffer 0 into the binary chunk and every later buffer
// into a base64 data URI; readers handle both, so that layout stays.
//
// ".gle": bytes 0-15 the IV, 16-47 the SHA-256 of the plain ".glb", then its AES-256-CBC cipher text with
// ISO/IEC 7816-4 padding.

namespace {

using meshkernel::Mesh;

constexpr const char* kDracoExtension = "KHR_draco_mesh_compression";
constexpr int kMinBits = 9;
constexpr int kMaxBits = 17;
// draco's middle effort, for encoding and for decoding.
constexpr int kDracoSpeed = 5;

struct Failure {
    QString* error;
    bool operator()(const QString& why) const {
        LOG(WARNING) << "glTF export: " << why.toStdString();
        if (error) *error = why;
        return false;
    }
};

bool hasGeometry(const Mesh* mesh) {
    return mesh && !mesh->vertices.empty() && !mesh->faces.empty();
}

struct Encoded {
    std::vector<unsigned char> bytes;
    int points = 0;
    int attributeId = 0;
    std::vector<double> min, max;
};

bool encodeDraco(const Mesh& mesh, float precision, Encoded& encoded) {
    draco::Mesh dm;
    const int count = int(mesh.vertices.size());
    dm.set_num_points(count);
    draco::GeometryAttribute position;
    position.Init(draco::GeometryAttribute::POSITION, nullptr, 3, draco::DT_FLOAT32, false, sizeof(float) * 3,
                  0);
    const int attribute = dm.AddAttribute(position, true, count);
    if (attribute < 0) return false;
    draco::PointAttribute* values = dm.attribute(attribute);
    encoded.min.assign(3, std::numeric_limits<double>::infinity());
    encoded.max.assign(3, -std::numeric_limits<double>::infinity());
    for (int i = 0; i < count; ++i) {
        const meshkernel::point& v = mesh.vertices[i];
        values->SetAttributeValue(draco::AttributeValueIndex(i), v.data());
        for (int k = 0; k < 3; ++k) {
            encoded.min[k] = std::min(encoded.min[k], double(v[k]));
            encoded.max[k] = std::max(encoded.max[k], double(v[k]));
        }
    }
    dm.SetNumFaces(mesh.faces.size());
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const Mesh::Face& face = mesh.faces[f];
        dm.SetFace(draco::FaceIndex(uint32_t(f)),
                   {draco::PointIndex(uint32_t(face[0])), draco::PointIndex(uint32_t(face[1])),
                    draco::PointIndex(uint32_t(face[2]))});
    }
    dm.DeduplicateAttributeValues();
    dm.DeduplicatePointIds();

    double extent = 0.0;
    for (int k = 0; k < 3; ++k)
        extent = std::max(extent, encoded.max[k] - encoded.min[k]);
    draco::Encoder encoder;
    encoder.SetSpeedOptions(kDracoSpeed, kDracoSpeed);
    encoder.SetAttributeQuantization(draco::GeometryAttribute::POSITION,
                                     gltfQuantisationBits(extent, double(precision)));
    draco::EncoderBuffer buffer;
    const draco::Status status = encoder.EncodeMeshToBuffer(dm, &buffer);
    if (!status.ok()) {
        LOG(WARNING) << "glTF export: draco: " << status.error_msg_string();
        return false;
    }
    encoded.bytes.assign(buffer.data(), buffer.data() + buffer.size());
    encoded.points = int(dm.num_points());
    encoded.attributeId = int(dm.attribute(attribute)->unique_id());
    return true;
}

tinygltf::Value dracoExtension(int bufferView, int attributeId) {
    tinygltf::Value::Object attributes{{"POSITION", tinygltf::Value(attributeId)}};
    tinygltf::Value::Object extension{{"bufferView", tinygltf::Value(bufferView)},
                                      {"attributes", tinygltf::Value(std::move(attributes))}};
    return tinygltf::Value(std::move(extension));
}

void addModel(tinygltf::Model& model, const QString& name, const QColor& colour, float opacity,
              Encoded&& encoded, int faceCount) {
    const int index = int(model.buffers.size());
    const std::size_t size = encoded.bytes.size();

    tinygltf::Buffer buffer;
    buffer.data = std::move(encoded.bytes);
    model.buffers.push_back(std::move(buffer));

    tinygltf::BufferView view;
    view.buffer = index;
    view.byteOffset = 0;
    view.byteLength = size;
    const int viewIndex = int(model.bufferViews.size());
    model.bufferViews.push_back(view);

    tinygltf::Accessor positions;
    positions.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    positions.type = TINYGLTF_TYPE_VEC3;
    positions.count = std::size_t(encoded.points);
    positions.minValues = encoded.min;
    positions.maxValues = encoded.max;
    const int positionIndex = int(model.accessors.size());
    model.accessors.push_back(positions);

    tinygltf::Accessor indices;
    indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    indices.type = TINYGLTF_TYPE_SCALAR;
    indices.count = 3 * std::size_t(faceCount);
    const int indexIndex = int(model.accessors.size());
    model.accessors.push_back(indices);

    tinygltf::Material material;
    material.pbrMetallicRoughness.baseColorFactor = {colour.redF(), colour.greenF(), colour.blueF(),
                                                     double(opacity)};
    const int materialIndex = int(model.materials.size());
    model.materials.push_back(material);

    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.attributes["POSITION"] = positionIndex;
    primitive.indices = indexIndex;
    primitive.material = materialIndex;
    primitive.extensions[kDracoExtension] = dracoExtension(viewIndex, encoded.attributeId);

    tinygltf::Mesh mesh;
    mesh.name = name.toStdString();
    mesh.primitives.push_back(std::move(primitive));
    const int meshIndex = int(model.meshes.size());
    model.meshes.push_back(std::move(mesh));

    tinygltf::Node node;
    node.name = (name + "_Node").toStdString();
    node.mesh = meshIndex;
    model.nodes.push_back(std::move(node));
}

quint32 loadLe32(const QByteArray& bytes, qsizetype at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(bytes[at + i]);
    return v;
}

void appendLe32(QByteArray& bytes, quint32 v) {
    for (int i = 0; i < 4; ++i)
        bytes.append(char((v >> (8 * i)) & 0xFF));
}

// tinygltf keeps an object's members in a std::map, so they would come out sorted by key; the extras
// must come out in the order they were listed. So they stay out of the model and go into the JSON that
// tinygltf wrote, parsed into an object that keeps its members in insertion order (which leaves
// everything else as tinygltf wrote it). A repeated key keeps its first place and its last value. A
// binary asset gets its JSON chunk replaced, padded with spaces to four bytes as the container wants,
// and its lengths rewritten; the chunks after it are kept as they are.
bool insertExtras(QByteArray& bytes, bool binary, const std::vector<std::pair<QString, QString>>& extras) {
    using ordered = nlohmann::ordered_json;
    constexpr quint32 kJsonChunk = 0x4E4F534A;
    qsizetype jsonEnd = bytes.size();
    if (binary) {
        if (bytes.size() < 20 || !bytes.startsWith("glTF") || loadLe32(bytes, 16) != kJsonChunk) return false;
        jsonEnd = 20 + qsizetype(loadLe32(bytes, 12));
        if (jsonEnd > bytes.size()) return false;
    }
    const qsizetype jsonStart = binary ? 20 : 0;
    try {
        ordered doc =
            ordered::parse(bytes.constData() + jsonStart, bytes.constData() + jsonEnd, nullptr, false);
        if (!doc.is_object() || !doc.contains("asset") || !doc["asset"].is_object()) return false;
        ordered object = ordered::object();
        for (const auto& [key, value] : extras)
            object[key.toStdString()] = value.toStdString();
        doc["asset"]["extras"] = std::move(object);
        std::string text = doc.dump(binary ? -1 : 2, ' ', false, ordered::error_handler_t::replace);
        if (!binary) {
            bytes = QByteArray(text.data(), qsizetype(text.size()));
            return true;
        }
        text.append((4 - text.size() % 4) % 4, ' ');
        const QByteArray chunks = bytes.mid(jsonEnd);
        QByteArray glb("glTF");
        appendLe32(glb, 2);
        appendLe32(glb, quint32(20 + text.size() + std::size_t(chunks.size())));
        appendLe32(glb, quint32(text.size()));
        appendLe32(glb, kJsonChunk);
        glb.append(text.data(), qsizetype(text.size()));
        glb.append(chunks);
        bytes = std::move(glb);
        return true;
    } catch (const std::exception& e) {
        LOG(WARNING) << "glTF export: the extras could not be written: " << e.what();
        return false;
    }
}

bool serialise(const tinygltf::Model& model, bool binary,
               const std::vector<std::pair<QString, QString>>& extras, QByteArray& bytes) {
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToStream(&model, stream, true, binary) || !stream) return false;
    const std::string text = stream.str();
    bytes = QByteArray(text.data(), qsizetype(text.size()));
    return extras.empty() || insertExtras(bytes, binary, extras);
}

}  // namespace

int gltfQuantisationBits(double extent, double precision) {
    if (!(precision > 0.0)) return kMinBits;
    const double bits = std::ceil(std::log2(extent / (2.0 * precision) + 1.0));
    // Clamped as a double: a huge ratio or an infinity would overflow the int.
    if (std::isnan(bits)) return kMinBits;
    return int(std::clamp(bits, double(kMinBits), double(kMaxBits)));
}

QByteArray encryptExport(const QByteArray& plain, const QByteArray& key) {
    if (key.size() != aes::kKeyBytes) return {};
    const QByteArray iv = aes::randomBytes(aes::kBlockBytes);
    if (iv.isEmpty()) return {};
    const QByteArray cipher = aes::aes256CbcEncrypt(plain, key, iv);
    if (cipher.isEmpty()) return {};
    return iv + QCryptographicHash::hash(plain, QCryptographicHash::Sha256) + cipher;
}

bool write_glTF(const QString& path, const std::vector<const Mesh*>& meshes,
                const std::vector<QString>& names, const std::vector<QColor>& colours,
                const std::vector<float>& opacities, const std::vector<float>& precisions,
                const std::vector<std::pair<QString, QString>>& extras, const QByteArray& exportKey,
                QString* error) {
    const Failure fail{error};
    const std::size_t n = meshes.size();
    if (names.size() != n || colours.size() != n || opacities.size() != n || precisions.size() != n)
        return fail(QStringLiteral("the model lists differ in length"));
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool encrypted = suffix == QLatin1String("gle");
    if (encrypted && exportKey.size() != aes::kKeyBytes)
        return fail(QStringLiteral("No export key is configured."));
    // Draco reads face indices unchecked.
    for (std::size_t i = 0; i < n; ++i)
        if (const char* fault = hasGeometry(meshes[i]) ? exportFault(*meshes[i]) : nullptr)
            return fail(QStringLiteral("model %1 (%2): %3").arg(i).arg(names[i], QLatin1String(fault)));

    tinygltf::Model model;
    model.asset.version = "2.0";
    tinygltf::Scene scene;
    scene.name = "Scene";
    for (std::size_t i = 0; i < n; ++i) {
        const Mesh* mesh = meshes[i];
        if (!hasGeometry(mesh)) {
            qWarning().noquote() << "write_glTF: mesh" << i << "(" << names[i]
                                 << ") skipped: empty vertices or faces.";
            continue;
        }
        Encoded encoded;
        if (!encodeDraco(*mesh, precisions[i], encoded))
            return fail(QStringLiteral("model %1 (%2) could not be compressed").arg(i).arg(names[i]));
        scene.nodes.push_back(int(model.nodes.size()));
        addModel(model, names[i], colours[i], opacities[i], std::move(encoded), int(mesh->faces.size()));
    }
    // An asset without a single model would pass for an export that holds nothing.
    if (model.meshes.empty()) return fail(QStringLiteral("no model has vertices and faces"));
    model.scenes.push_back(std::move(scene));
    model.defaultScene = 0;
    model.extensionsUsed.push_back(kDracoExtension);
    model.extensionsRequired.push_back(kDracoExtension);

    QByteArray bytes;
    if (!serialise(model, encrypted || suffix == QLatin1String("glb"), extras, bytes))
        return fail(QStringLiteral("the asset could not be serialised"));
    if (encrypted) {
        bytes = encryptExport(bytes, exportKey);
        if (bytes.isEmpty()) return fail(QStringLiteral("the asset could not be encrypted"));
    }
    QString why;
    if (!saveBytes(path, bytes, &why))
        return fail(QStringLiteral("%1 could not be written: %2").arg(path, why));
    return true;
}
