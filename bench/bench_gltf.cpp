// Exports of a finished model: a wavy surface of about 1 M triangles (2 000 under TAVRO_BENCH_SMALL=1)
// written as a draco-compressed binary glTF at a precision of 0.01 mm, as an uncompressed binary glTF
// through tinygltf (positions and indices as plain buffers; for comparison only, the application never
// writes it), and as binary STL through the mesh file writer. MB/s is the file size over the wall-clock
// time of one write; "bytes" is the size of the file.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <sstream>

#include <tiny_gltf.h>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "bench_meshes.h"
#include "documents/gltfwriter.h"
#include "documents/meshfilewriter.h"
#include "documents/savefile.h"

namespace {

using meshkernel::Mesh;

const Mesh& surface() {
    // wavySurface(n) has about 2 n triangles.
    static const Mesh m = benchdata::wavySurface(benchdata::size(500000, 1000));
    return m;
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The plain asset: one buffer of positions then indices, two views, two accessors, one mesh and node.
bool writeUncompressedGlb(const QString& path, const Mesh& m) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    const std::size_t positionBytes = m.vertices.size() * 12, indexBytes = m.faces.size() * 12;
    tinygltf::Buffer buffer;
    buffer.data.resize(positionBytes + indexBytes);
    std::memcpy(buffer.data.data(), m.vertices.data(), positionBytes);
    std::memcpy(buffer.data.data() + positionBytes, m.faces.data(), indexBytes);
    model.buffers.push_back(std::move(buffer));
    tinygltf::BufferView positions, indices;
    positions.buffer = indices.buffer = 0;
    positions.byteLength = positionBytes;
    positions.target = TINYGLTF_TARGET_ARRAY_BUFFER;
    indices.byteOffset = positionBytes;
    indices.byteLength = indexBytes;
    indices.target = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
    model.bufferViews = {positions, indices};
    tinygltf::Accessor p, i;
    p.bufferView = 0;
    p.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    p.type = TINYGLTF_TYPE_VEC3;
    p.count = m.vertices.size();
    i.bufferView = 1;
    i.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    i.type = TINYGLTF_TYPE_SCALAR;
    i.count = 3 * m.faces.size();
    model.accessors = {p, i};
    tinygltf::Primitive primitive;
    primitive.attributes["POSITION"] = 0;
    primitive.indices = 1;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(primitive);
    model.meshes.push_back(mesh);
    tinygltf::Node node;
    node.mesh = 0;
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes = {0};
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToStream(&model, stream, false, true)) return false;
    const std::string bytes = stream.str();
    return saveBytes(path, QByteArray(bytes.data(), qsizetype(bytes.size())));
}

template <typename Write>
void measure(benchmark::State& state, const char* file, Write&& write) {
    meshkernel::enable_messages(false);
    const Mesh& m = surface();
    const QString path = folder().filePath(file);
    for (auto _ : state) {
        if (!write(path, m)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    const qint64 bytes = QFileInfo(path).size();
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * std::int64_t(m.faces.size()));
    state.counters["bytes"] = double(bytes);
    state.counters["triangles"] = double(m.faces.size());
}

void BM_GlbDraco(benchmark::State& state) {
    measure(state, "surface.glb", [](const QString& path, const Mesh& m) {
        return write_glTF(path, {&m}, {"surface"}, {QColor(230, 230, 210)}, {1.0f}, {0.01f}, {});
    });
}

void BM_GlbUncompressed(benchmark::State& state) {
    measure(state, "plain.glb", writeUncompressedGlb);
}

void BM_StlSaveMeshFile(benchmark::State& state) {
    measure(state, "surface.stl", [](const QString& path, const Mesh& m) { return saveMeshFile(path, m); });
}

}  // namespace

BENCHMARK(BM_GlbDraco)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GlbUncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StlSaveMeshFile)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
