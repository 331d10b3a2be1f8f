// Models as one glTF 2.0 asset with draco-compressed geometry (KHR_draco_mesh_compression).
//
//   write_glTF(path, meshes, names, colours, opacities, precisions, extras, exportKey, error)
//       one node, mesh, material and draco buffer per model with faces, in input order, in the scene
//       "Scene"; positions only, quantised to about the model's precision. The path's suffix (any case)
//       chooses the output: ".glb" binary glTF, ".gle" binary glTF encrypted under `exportKey` (32 bytes),
//       anything else JSON glTF with embedded buffers. The file is built in memory and replaces the
//       target in one step, always under `path` itself. The extras become string members of the
//       asset's "extras" object in list order (a repeated key keeps its first place and its last value).
//       False, with nothing written, when the lists differ in length, a model has a coordinate that is not
//       finite or a face that names a missing vertex, no model has vertices and faces, draco fails, a
//       ".gle" has no 32-byte key ("No export key is configured."), or the file cannot be written.
//       `error` (when given) receives the reason. A model without vertices or faces is left out with a
//       warning. Touches no shared state: any thread. Read the key from the settings on the GUI thread.
//
//   encryptExport(plain, key)     the ".gle" layout: 16-byte random IV, SHA-256 of `plain`, AES-256-CBC
//                                 of `plain` with ISO padding; empty when the key is not 32 bytes or the
//                                 cipher fails. The digest is unkeyed: it tells a damaged file, not a
//                                 forged one.
//   gltfQuantisationBits(extent, precision)  position bits: ceil(log2(extent / (2 precision) + 1)) in
//                                 9..17; 9 for a precision that is not above 0 or for no number at all.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <utility>
#include <vector>

namespace meshkernel {
class Mesh;
}

bool write_glTF(const QString& path, const std::vector<const meshkernel::Mesh*>& meshes,
                const std::vector<QString>& names, const std::vector<QColor>& colours,
                const std::vector<float>& opacities, const std::vector<float>& precisions,
                const std::vector<std::pair<QString, QString>>& extras, const QByteArray& exportKey = {},
                QString* error = nullptr);

QByteArray encryptExport(const QByteArray& plain, const QByteArray& key);

int gltfQuantisationBits(double extent, double precision);
