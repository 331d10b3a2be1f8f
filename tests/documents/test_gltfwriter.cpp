/*
 * Writes models with write_glTF and reads the results back through other libraries, so that the
 * writer is not judged by its own code. The path runs from the parallel lists in Models through
 * write() to a file in a temporary folder, and from there to a JSON document, a tinygltf model and
 * decoded draco meshes. An encrypted file is first split into its parts and decrypted, after which
 * it is treated like a plain binary asset. Other tests cover the choice of quantisation bits, the
 * padding, and inputs or folders that must lead to a refusal.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <draco/compression/decode.h>
#include <openssl/evp.h>
#include <tiny_gltf.h>
#include <nlohmann/json.hpp>

#include "documents/aescipher.h"
#include "documents/gltfwriter.h"
#include "file_access.h"
#include "fixtures.h"
#include "temp_dir.h"

using meshkernel::Mesh;
using meshkernel::point;
using json = nlohmann::json;

namespace {

QByteArray fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the least significant byte first on whatever machine it runs: 02 01 00 00 gives 258. The
// caller must make sure that four bytes exist at the offset.
quint32 le32(const QByteArray& b, qsizetype at) {
    quint32 v = 0;
    // The cast to quint8 matters where char is signed: a byte of 0x80 or more would otherwise be
    // sign-extended and overwrite the higher bits.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// The JSON chunk of a binary glTF.
json glbJson(const QByteArray& glb) {
    // The JSON text starts at byte 20, after the 12-byte file header and the chunk's length (byte
    // 12) and type (byte 16). The size is tested first because le32 does not check its range.
    if (glb.size() < 20 || glb.left(4) != "glTF" || le32(glb, 16) != 0x4E4F534A) return json();
    // With exceptions off, bad JSON gives a discarded value, so callers test is_object() instead
    // of catching.
    return json::parse(glb.mid(20, le32(glb, 12)).toStdString(), nullptr, false);
}

// Decrypts the cipher text with padding off, as the file format has it, and strips the ISO padding;
// nothing when the padding is not 0x80 followed by zeros within the last block.
std::optional<QByteArray> decrypt(const QByteArray& cipher, const QByteArray& key, const QByteArray& iv) {
    // OpenSSL reads key and IV through bare pointers without their lengths, so the caller must
    // pass 32 and 16 bytes.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // One spare block, as OpenSSL asks for room beyond the input length when decrypting.
    QByteArray plain(cipher.size() + 16, '\0');
    int n = 0, tail = 0;
    // The steps run in this order and stop at the first failure. With padding off, the final step
    // fails if the cipher text is not a whole number of blocks.
    const bool ok =
        EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n,
                          reinterpret_cast<const unsigned char*>(cipher.data()), int(cipher.size())) == 1 &&
        EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + n, &tail) == 1;
    // Freed before the failure is looked at, so both ways out release the context.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    plain.resize(n + tail);
    qsizetype end = plain.size() - 1;
    // Walks back over zeros, at most one block. A 16-byte text is padded to 32 bytes with 0x80 at
    // index 16: the walk skips 15 zeros and stops there, at distance 16, which is still accepted.
    // Sixteen zeros would bring the distance to 17 and be refused; an empty input ends at -1.
    while (end >= 0 && plain.size() - end <= 16 && plain[end] == '\0')
        --end;
    if (end < 0 || plain.size() - end > 16 || quint8(plain[end]) != 0x80) return std::nullopt;
    return plain.left(end);
}

// tinygltf 2.7's loader insists on a buffer view behind every index accessor, which the draco extension
// leaves out by design (the indices live in the draco buffer). The loader gets the asset without the
// primitives' reference to their index accessor, everything else as written; the index accessors
// themselves are checked in the JSON.
bool loadWithTinygltf(const QByteArray& file, tinygltf::Model& model, std::string& err) {
    const bool binary = file.startsWith("glTF");
    json doc = binary ? glbJson(file) : json::parse(file.toStdString(), nullptr, false);
    // Covers both a damaged binary container and unparsable text, since neither yields an object.
    if (!doc.is_object()) return false;
    for (json& mesh : doc["meshes"])
        for (json& primitive : mesh["primitives"])
            primitive.erase("indices");
    std::string text = doc.dump();
    tinygltf::TinyGLTF loader;
    std::string warn;
    if (!binary)
        return loader.LoadASCIIFromString(&model, &err, &warn, text.data(), unsigned(text.size()), "");
    // Spaces bring the JSON chunk to a multiple of four bytes: 10 bytes get two, 12 get none
    // thanks to the outer remainder.
    text.append((4 - text.size() % 4) % 4, ' ');
    // What follows the old JSON chunk is carried over unchanged, including the binary chunk's own
    // header. The old chunk length must be used here, because the edited text has a different one.
    const QByteArray bin = file.mid(20 + le32(file, 12));
    QByteArray glb = "glTF";
    const auto put32 = [&glb](quint32 v) {
        for (int i = 0; i < 4; ++i)
            glb.append(char((v >> (8 * i)) & 0xFF));
    };
    put32(2);
    // The total counts the file header (12), the JSON chunk's header (8), the new text and the
    // copied rest. It has to be computed anew since the text changed length.
    put32(quint32(12 + 8 + text.size() + bin.size()));
    put32(quint32(text.size()));
    put32(0x4E4F534A);
    glb.append(text.data(), qsizetype(text.size()));
    glb.append(bin);
    return loader.LoadBinaryFromMemory(
        &model, &err, &warn, reinterpret_cast<const unsigned char*>(glb.data()), unsigned(glb.size()));
}

// The layout of an encrypted export: 16 bytes of IV, 32 bytes of SHA-256 over the unpadded plain
// asset, then the cipher text.
struct GleParts {
    QByteArray iv, digest, cipher;
};
GleParts gleParts(const QByteArray& file) {
    return {file.left(16), file.mid(16, 32), file.mid(48)};
}

// Two models of different size, and a grid that is bigger still.
struct Models {
    Mesh sphere = fixtures::makeSphere(2, 5.0f);
    Mesh cube = fixtures::makeCube();
    // These pointers lead to the meshes of this same object. A copied Models would still point
    // into the one it was copied from, so the tests build a new one and pass it by reference.
    std::vector<const Mesh*> meshes{&sphere, &cube};
    // This and the following three lists run parallel to the meshes: entry i describes mesh i, and
    // the lengths must agree.
    std::vector<QString> names{"upper", "lower"};
    std::vector<QColor> colours{QColor(255, 0, 0), QColor(0, 51, 255)};
    std::vector<float> opacities{1.0f, 0.5f};
    std::vector<float> precisions{0.01f, 0.05f};
    // "patient" appears twice on purpose, to show what becomes of a repeated key.
    std::vector<std::pair<QString, QString>> extras{{"patient", "Ann"}, {"case", "1"}, {"patient", "Bob"}};
};

bool write(const std::string& path, const Models& m, const QByteArray& key = {}, QString* error = nullptr) {
    return write_glTF(QString::fromStdString(path), m.meshes, m.names, m.colours, m.opacities, m.precisions,
                      m.extras, key, error);
}

QByteArray randomKey() {
    return aes::randomBytes(32);
}

// The longest side of the bounding box. A mesh without vertices gives 0, because its negative span
// never beats the starting value.
double extentOf(const Mesh& m) {
    double e = 0;
    for (int k = 0; k < 3; ++k) {
        double lo = 1e300, hi = -1e300;
        for (const point& v : m.vertices) {
            lo = std::min(lo, double(v[k]));
            hi = std::max(hi, double(v[k]));
        }
        e = std::max(e, hi - lo);
    }
    return e;
}

// Decodes a draco buffer and checks it against the model: every position within the quantisation step
// of an original vertex, and the same triangles with the same orientation.
void expectDecodesTo(const std::vector<unsigned char>& buffer, const Mesh& original, float precision) {
    // The asserts in this helper leave the helper only; the calling test goes on and is still
    // marked as failed.
    draco::DecoderBuffer in;
    // The decoder buffer refers to these bytes without copying them, so they must outlive the
    // decoding.
    in.Init(reinterpret_cast<const char*>(buffer.data()), buffer.size());
    draco::Decoder decoder;
    auto decoded = decoder.DecodeMeshFromBuffer(&in);
    ASSERT_TRUE(decoded.ok()) << decoded.status().error_msg_string();
    const draco::Mesh& dm = *decoded.value();
    const draco::PointAttribute* pos = dm.GetNamedAttribute(draco::GeometryAttribute::POSITION);
    ASSERT_NE(pos, nullptr);
    const double extent = extentOf(original);
    // About one quantisation step, while rounding to the nearest step is off by half a step at
    // most. For an extent of 10 and a precision of 0.01 there are 9 bits, giving 10 / 512, or
    // roughly 0.02.
    const double tolerance = extent / std::pow(2.0, gltfQuantisationBits(extent, precision));
    // Draco may renumber the points, so decoded indices mean nothing to the original. This table
    // translates them back by position; -1 marks a point with no match yet.
    std::vector<int> toOriginal(dm.num_points(), -1);
    for (draco::PointIndex p(0); p < dm.num_points(); ++p) {
        float xyz[3];
        pos->GetMappedValue(p, xyz);
        // The first vertex within tolerance wins, which is unambiguous only while the model's
        // vertices lie further apart than the tolerance.
        for (std::size_t v = 0; v < original.vertices.size(); ++v) {
            const point& o = original.vertices[v];
            if (std::abs(xyz[0] - o[0]) <= tolerance && std::abs(xyz[1] - o[1]) <= tolerance &&
                std::abs(xyz[2] - o[2]) <= tolerance) {
                toOriginal[p.value()] = int(v);
                break;
            }
        }
        // Also keeps -1 out of the faces built from the table below.
        ASSERT_GE(toOriginal[p.value()], 0) << "decoded point " << p.value() << " is no vertex of the model";
    }
    std::vector<Mesh::Face> faces;
    for (draco::FaceIndex f(0); f < dm.num_faces(); ++f) {
        const draco::Mesh::Face& face = dm.face(f);
        faces.emplace_back(toOriginal[face[0].value()], toOriginal[face[1].value()],
                           toOriginal[face[2].value()]);
    }
    // Compared as sets, since the encoder is free to reorder the triangles.
    EXPECT_EQ(fixtures::faceSet(faces), fixtures::faceSet(original.faces));
}

// The whole buffer is one draco stream: the views are checked to start at 0 and span their buffer.
// An index out of range throws.
std::vector<unsigned char> bufferBytes(const tinygltf::Model& model, int index) {
    return model.buffers.at(index).data;
}

}  // namespace

// The expected numbers follow ceil(log2(extent / (2 * precision) + 1)), held between 9 and 17. For
// 100 and 0.05 that is log2(1001), rounded up to 10. Zero, negative or NaN inputs give the lower
// bound, so a precision of 0 does not count as infinitely fine.
TEST(GltfWriter, QuantisationBitsFollowExtentAndPrecisionWithinNineToSeventeen) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double extent, precision;
        int bits;
    } cases[] = {
        {100, 0.05, 10},    // ceil(log2(1001))
        {0.5, 0.1, 9},      // ceil(log2(3.5)) = 2, raised to 9
        {1000, 0.001, 17},  // ceil(log2(500001)) = 19, lowered to 17
        {1e30, 1e-30, 17},  // far past any int
        {100, 1e-45, 17},  {100, 0, 9}, {100, -1, 9},  {100, nan, 9},
        {nan, 0.1, 9},     {0, 0.1, 9}, {4094, 1, 11},  // ceil(log2(2048)) exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(gltfQuantisationBits(c.extent, c.precision), c.bits) << c.extent << " / " << c.precision;
}

TEST(GltfWriter, BinaryAssetReadsBackWithItsModelsAndDecodesToTheirGeometry) {
    Models m;
    TempDir dir;
    ASSERT_TRUE(write(dir.file("models.glb"), m));
    const QByteArray glb = fileBytes(dir.file("models.glb"));

    // Kept next to the tinygltf model because loadWithTinygltf removes the primitives' index
    // references; the index accessor can be found only through this document.
    const json doc = glbJson(glb);
    ASSERT_TRUE(doc.is_object());
    tinygltf::Model model;
    std::string err;
    ASSERT_TRUE(loadWithTinygltf(glb, model, err)) << err;
    // The loop below indexes meshes and buffers directly, so their counts must hold first.
    ASSERT_EQ(model.meshes.size(), 2u);
    ASSERT_EQ(model.buffers.size(), 2u);
    EXPECT_EQ(model.extensionsUsed, std::vector<std::string>{"KHR_draco_mesh_compression"});
    EXPECT_EQ(model.extensionsRequired, std::vector<std::string>{"KHR_draco_mesh_compression"});
    ASSERT_EQ(model.scenes.size(), 1u);
    EXPECT_EQ(model.scenes[0].name, "Scene");
    EXPECT_EQ(model.defaultScene, 0);
    EXPECT_EQ(model.scenes[0].nodes, (std::vector<int>{0, 1}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Mesh& original = *m.meshes[i];
        EXPECT_EQ(model.meshes[i].name, m.names[i].toStdString());
        EXPECT_EQ(model.nodes[i].name, m.names[i].toStdString() + "_Node");
        EXPECT_EQ(model.nodes[i].mesh, i);
        ASSERT_EQ(model.meshes[i].primitives.size(), 1u);
        const tinygltf::Primitive& prim = model.meshes[i].primitives[0];
        EXPECT_EQ(prim.mode, TINYGLTF_MODE_TRIANGLES);
        const tinygltf::Accessor& positions = model.accessors.at(prim.attributes.at("POSITION"));
        const tinygltf::Accessor& indices =
            model.accessors.at(doc["meshes"][i]["primitives"][0]["indices"].get<int>());
        EXPECT_FALSE(
            doc["accessors"][doc["meshes"][i]["primitives"][0]["indices"].get<int>()].contains("bufferView"));
        EXPECT_FALSE(doc["accessors"][prim.attributes.at("POSITION")].contains("bufferView"));
        EXPECT_EQ(positions.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
        EXPECT_EQ(positions.type, TINYGLTF_TYPE_VEC3);
        // tinygltf reports an absent buffer view as -1; the JSON check above confirms that the key
        // is really missing.
        EXPECT_EQ(positions.bufferView, -1);
        EXPECT_EQ(positions.count, original.vertices.size());  // the fixtures share no positions
        EXPECT_EQ(indices.componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
        EXPECT_EQ(indices.type, TINYGLTF_TYPE_SCALAR);
        EXPECT_EQ(indices.count, 3 * original.faces.size());
        EXPECT_EQ(indices.bufferView, -1);
        for (int k = 0; k < 3; ++k) {
            float lo = 1e30f, hi = -1e30f;
            for (const point& v : original.vertices) {
                lo = std::min(lo, v[k]);
                hi = std::max(hi, v[k]);
            }
            // Exact equality is intended: the bounds come from the original floats, not from the
            // quantised positions, and a float survives the way through double and JSON unchanged.
            EXPECT_EQ(positions.minValues.at(k), double(lo));
            EXPECT_EQ(positions.maxValues.at(k), double(hi));
        }
        const std::vector<double> colour{m.colours[i].redF(), m.colours[i].greenF(), m.colours[i].blueF(),
                                         m.opacities[i]};
        EXPECT_EQ(model.materials.at(prim.material).pbrMetallicRoughness.baseColorFactor, colour);

        const tinygltf::Value& draco = prim.extensions.at("KHR_draco_mesh_compression");
        const int view = draco.Get("bufferView").GetNumberAsInt();
        // The number is the attribute's id inside the draco stream, not an accessor index.
        EXPECT_EQ(draco.Get("attributes").Get("POSITION").GetNumberAsInt(), 0);
        const tinygltf::BufferView& bv = model.bufferViews.at(view);
        // View i, buffer i and model i belong together, so a buffer can be handed to the decoder
        // as it is.
        EXPECT_EQ(bv.buffer, i);
        EXPECT_EQ(bv.byteOffset, 0u);
        EXPECT_EQ(bv.byteLength, model.buffers[i].data.size());
        expectDecodesTo(bufferBytes(model, i), original, m.precisions[i]);
    }

    // The layout tinygltf gives a binary asset: buffer 0 in the binary chunk, the next one as a data URI.
    EXPECT_FALSE(doc["buffers"][0].contains("uri"));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "starts with".
    EXPECT_EQ(doc["buffers"][1]["uri"].get<std::string>().rfind("data:application/octet-stream;base64,", 0),
              0u);
    const qsizetype binChunk = 20 + le32(glb, 12);
    EXPECT_EQ(le32(glb, binChunk + 4), 0x004E4942u);
    // The chunk may be longer than the buffer because chunks are padded to four bytes.
    EXPECT_GE(le32(glb, binChunk), doc["buffers"][0]["byteLength"].get<quint32>());
    // A repeated key keeps its last value; every value is a string.
    EXPECT_EQ(doc["asset"]["extras"], json({{"patient", "Bob"}, {"case", "1"}}));
    EXPECT_EQ(doc["asset"]["version"], "2.0");
}

TEST(GltfWriter, JsonAssetEmbedsItsBuffersAndHasNoExtrasWithoutPairs) {
    Models m;
    // Without pairs the key itself has to be missing; an empty object would not do.
    m.extras.clear();
    TempDir dir;
    ASSERT_TRUE(write(dir.file("models.gltf"), m));
    const QByteArray text = fileBytes(dir.file("models.gltf"));
    const json doc = json::parse(text.toStdString(), nullptr, false);
    ASSERT_TRUE(doc.is_object());
    EXPECT_FALSE(doc["asset"].contains("extras"));
    ASSERT_EQ(doc["buffers"].size(), 2u);
    for (const json& buffer : doc["buffers"])
        EXPECT_EQ(buffer["uri"].get<std::string>().rfind("data:application/octet-stream;base64,", 0), 0u);
    // The second model uses view 1, yet its position attribute is again 0, since ids start afresh
    // in each draco stream.
    EXPECT_EQ(doc["meshes"][1]["primitives"][0]["extensions"]["KHR_draco_mesh_compression"],
              json({{"bufferView", 1}, {"attributes", {{"POSITION", 0}}}}));

    tinygltf::Model model;
    std::string err;
    ASSERT_TRUE(loadWithTinygltf(text, model, err)) << err;
    ASSERT_EQ(model.buffers.size(), 2u);
    for (int i = 0; i < 2; ++i)
        expectDecodesTo(bufferBytes(model, i), *m.meshes[i], m.precisions[i]);
}

TEST(GltfWriter, SuffixInAnyCaseChoosesTheOutputAndTheChosenPathIsWritten) {
    Models m;
    // The key is passed for every suffix, which also shows that it leaves the plain outputs
    // unencrypted.
    const QByteArray key = randomKey();
    TempDir dir;
    // A bystander for the "export.case.GLE" row: cutting that name at its first dot would lead to
    // this file.
    dir.write("export.gle", "another export");
    // An unknown suffix such as ".txt" falls back to JSON text.
    const struct {
        const char* file;
        const char* kind;
    } cases[] = {{"MODEL.GLB", "glb"},   {"model.glb", "glb"},       {"model.txt", "json"},
                 {"model.gltf", "json"}, {"export.case.GLE", "gle"}, {"m.gle", "gle"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(write(dir.file(c.file), m, key));
        const QByteArray bytes = fileBytes(dir.file(c.file));
        const std::string kind = c.kind;
        if (kind == "glb") {
            EXPECT_TRUE(glbJson(bytes).is_object());
        } else if (kind == "json") {
            EXPECT_TRUE(json::parse(bytes.toStdString(), nullptr, false).is_object());
        } else {
            const GleParts parts = gleParts(bytes);
            const auto plain = decrypt(parts.cipher, key, parts.iv);
            ASSERT_TRUE(plain);
            EXPECT_TRUE(glbJson(*plain).is_object());
        }
    }
    // Another file that shares the name up to its first dot is left alone.
    EXPECT_EQ(dir.read("export.gle"), "another export");
}

// The extras come out in the order they were listed, whatever their keys, and the binary containers
// around them stay sound: every length field matches the bytes that follow.
TEST(GltfWriter, ExtrasKeepTheirListedOrderInEveryOutput) {
    using ordered = nlohmann::ordered_json;
    using Members = std::vector<std::pair<std::string, std::string>>;
    // Parses with ordered_json because the plain json type sorts its members by key and would hide
    // their order in the file. Text that is no object, or has no extras, gives an empty list.
    const auto extrasOf = [](const QByteArray& text) {
        Members members;
        const ordered doc = ordered::parse(text.toStdString(), nullptr, false);
        if (!doc.is_object() || !doc["asset"].contains("extras")) return members;
        for (const auto& [key, value] : doc["asset"]["extras"].items())
            members.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
        return members;
    };
    const auto glbChunk = [](const QByteArray& glb) -> QByteArray {
        // The least size is 28: file header 12 and two chunk headers of 8. It is tested before the
        // length fields are read.
        if (glb.size() < 28 || glb.left(4) != "glTF" || le32(glb, 4) != 2) return {};
        const qsizetype jsonLength = le32(glb, 12);
        const qsizetype bin = 20 + jsonLength;
        if (le32(glb, 8) != quint32(glb.size()) || jsonLength % 4 != 0 || bin + 8 > glb.size()) return {};
        // The binary chunk has to end exactly at the end of the file. A wrong length anywhere
        // yields an empty result, which the caller's checks reject.
        if (le32(glb, bin + 4) != 0x004E4942u || bin + 8 + le32(glb, bin) != glb.size()) return {};
        return glb.mid(20, jsonLength);
    };
    Models m;
    m.extras = {{"zeta", "1"}, {"alpha", "2"}, {"mid", "3 \"quoted\""}, {"alpha", "4"}};
    // The repeated "alpha" keeps the place of its first listing and takes the value of its last.
    const Members listed{{"zeta", "1"}, {"alpha", "4"}, {"mid", "3 \"quoted\""}};
    const QByteArray key = randomKey();
    TempDir dir;
    ASSERT_TRUE(write(dir.file("a.gltf"), m));
    ASSERT_TRUE(write(dir.file("a.glb"), m));
    ASSERT_TRUE(write(dir.file("a.gle"), m, key));
    EXPECT_EQ(extrasOf(fileBytes(dir.file("a.gltf"))), listed);
    const QByteArray glb = fileBytes(dir.file("a.glb"));
    const QByteArray chunk = glbChunk(glb);
    ASSERT_FALSE(chunk.isEmpty());
    EXPECT_EQ(extrasOf(chunk), listed);
    const GleParts parts = gleParts(fileBytes(dir.file("a.gle")));
    const auto plain = decrypt(parts.cipher, key, parts.iv);
    ASSERT_TRUE(plain);
    EXPECT_EQ(extrasOf(glbChunk(*plain)), listed);

    // Everything else reads back as before.
    tinygltf::Model model;
    std::string err;
    ASSERT_TRUE(loadWithTinygltf(glb, model, err)) << err;
    ASSERT_EQ(model.buffers.size(), 2u);
    for (int i = 0; i < 2; ++i)
        expectDecodesTo(bufferBytes(model, i), *m.meshes[i], m.precisions[i]);
}

TEST(GltfWriter, EncryptedAssetDecryptsWithItsKeyToTheDigestedBinaryAsset) {
    Models m;
    const QByteArray key = randomKey();
    TempDir dir;
    ASSERT_TRUE(write(dir.file("a.gle"), m, key));
    ASSERT_TRUE(write(dir.file("a.glb"), m));
    const QByteArray file = fileBytes(dir.file("a.gle"));
    const GleParts parts = gleParts(file);
    ASSERT_EQ(parts.cipher.size() % 16, 0);
    const auto plain = decrypt(parts.cipher, key, parts.iv);
    ASSERT_TRUE(plain);
    // The digest covers the asset without its padding, which decrypt has already removed.
    EXPECT_EQ(QCryptographicHash::hash(*plain, QCryptographicHash::Sha256), parts.digest);
    // The plain asset is the binary glTF the writer gives for ".glb".
    EXPECT_EQ(*plain, fileBytes(dir.file("a.glb")));
    // A fresh IV each time.
    ASSERT_TRUE(write(dir.file("b.gle"), m, key));
    EXPECT_NE(gleParts(fileBytes(dir.file("b.gle"))).iv, parts.iv);

    // A flipped byte, or another key, no longer gives the digested asset.
    QByteArray damaged = parts.cipher;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x01);
    const auto fromDamaged = decrypt(damaged, key, parts.iv);
    // Either outcome counts. In CBC a changed byte spoils its own block and one byte of the next,
    // so damage in the middle can leave the padding at the end intact; then the digest has to
    // reveal it.
    EXPECT_TRUE(!fromDamaged ||
                QCryptographicHash::hash(*fromDamaged, QCryptographicHash::Sha256) != parts.digest);
    // A wrong key usually breaks the padding, but the last block can look well-formed by chance,
    // hence the same two-way check.
    const auto fromOtherKey = decrypt(parts.cipher, randomKey(), parts.iv);
    EXPECT_TRUE(!fromOtherKey ||
                QCryptographicHash::hash(*fromOtherKey, QCryptographicHash::Sha256) != parts.digest);
}

TEST(GltfWriter, IsoPaddingAddsOneToSixteenBytes) {
    const QByteArray key = randomKey(), iv = aes::randomBytes(16);
    // Sizes on both sides of the block borders. 15 bytes become 16 with the marker alone, whereas
    // 16 become 32, because a full block still gets a marker and 15 zeros.
    for (int size : {0, 1, 15, 16, 17, 31, 32}) {
        SCOPED_TRACE(size);
        const QByteArray plain(size, 'x');
        const QByteArray padded = aes::isoPad(plain);
        EXPECT_EQ(padded.size(), (size / 16 + 1) * 16);
        EXPECT_EQ(padded.left(size), plain);
        EXPECT_EQ(quint8(padded[size]), 0x80);
        EXPECT_EQ(padded.mid(size + 1), QByteArray(padded.size() - size - 1, '\0'));
        const QByteArray cipher = aes::aes256CbcEncrypt(plain, key, iv);
        EXPECT_EQ(cipher.size(), padded.size());
        // A failed decryption gives an empty optional, which is unequal even to the empty text of
        // size 0.
        EXPECT_EQ(decrypt(cipher, key, iv), plain);
    }
    // An empty result signals failure without ambiguity, since padding makes even an empty text at
    // least 16 bytes of cipher text.
    EXPECT_TRUE(aes::aes256CbcEncrypt("x", key.left(16), iv).isEmpty());
    EXPECT_TRUE(aes::aes256CbcEncrypt("x", key, iv.left(8)).isEmpty());
    EXPECT_TRUE(encryptExport("x", QByteArray()).isEmpty());
}

TEST(GltfWriter, EncryptedExportWithoutAKeyFailsAndWritesNothing) {
    Models m;
    TempDir dir;
    // A missing key and one that is a byte short of 32 are turned down with the same message.
    for (const QByteArray& key : {QByteArray(), QByteArray(31, 'k')}) {
        QString error;
        EXPECT_FALSE(write(dir.file("a.gle"), m, key, &error));
        EXPECT_EQ(error, "No export key is configured.");
    }
    EXPECT_TRUE(filesIn(dir).empty());
}

TEST(GltfWriter, EmptyModelsAreLeftOutAndAnAssetWithoutModelsIsRefused) {
    Models m;
    // The four entries cover the ways a model can be unusable, next to one good cube: faces
    // without vertices, vertices without faces, and a null pointer.
    Mesh noVertices;
    noVertices.faces = {Mesh::Face(0, 1, 2)};
    Mesh noFaces = fixtures::makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    m.meshes = {&noVertices, &m.cube, &noFaces, nullptr};
    m.names = {"a", "b", "c", "d"};
    // The lists must match the four meshes in length. Resizing keeps the entries already there, so
    // the cube at index 1 retains its own colour, opacity and precision.
    m.colours.resize(4);
    m.opacities.resize(4, 1.0f);
    m.precisions.resize(4, 0.1f);
    TempDir dir;
    ASSERT_TRUE(write(dir.file("m.glb"), m));
    const json doc = glbJson(fileBytes(dir.file("m.glb")));
    ASSERT_EQ(doc["meshes"].size(), 1u);
    // The name follows the model's place in the input, while nodes and meshes are numbered by what
    // is left: the cube was entry 1 and becomes node 0.
    EXPECT_EQ(doc["meshes"][0]["name"], "b");
    EXPECT_EQ(doc["nodes"][0]["name"], "b_Node");
    EXPECT_EQ(doc["scenes"][0]["nodes"], json({0}));

    m.meshes = {&noVertices, &noFaces, nullptr, nullptr};
    EXPECT_FALSE(write(dir.file("none.glb"), m));
    // Only the file from the first half is there, so the refused asset left nothing behind.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"m.glb"});
}

TEST(GltfWriter, HostileInputsAreRefusedBeforeAnythingIsWritten) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        std::vector<point> vertices;
        std::vector<Mesh::Face> faces;
    } meshes[] = {
        {"NaN vertex", {{0, 0, 0}, {1, nan, 0}, {0, 1, 0}}, {{0, 1, 2}}},
        {"infinite vertex", {{0, 0, 0}, {1, 0, inf}, {0, 1, 0}}, {{0, 1, 2}}},
        {"index past the vertices", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}}},
        {"negative index", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, -1, 2}}},
    };
    const QByteArray key = randomKey();
    for (const auto& c : meshes) {
        for (const char* file : {"h.glb", "h.gltf", "h.gle"}) {
            SCOPED_TRACE(std::string(c.name) + " " + file);
            Models m;
            const Mesh hostile = fixtures::makeMesh(c.vertices, c.faces);
            // The first model stays sound, so one bad model is enough to refuse the whole asset.
            m.meshes[1] = &hostile;
            TempDir dir;
            EXPECT_FALSE(write(dir.file(file), m, key));
            EXPECT_TRUE(filesIn(dir).empty());
        }
    }
    // Three models with two names, and the other lists one short.
    TempDir dir;
    // The number picks the list that stays at two entries while the others grow to three: 0 names,
    // 1 colours, 2 opacities, 3 precisions. A length check that forgets one of them fails in that
    // pass.
    for (int list = 0; list < 4; ++list) {
        SCOPED_TRACE(list);
        Models m;
        m.meshes.push_back(&m.cube);
        if (list != 0) m.names.push_back("third");
        if (list != 1) m.colours.push_back(QColor());
        if (list != 2) m.opacities.push_back(1.0f);
        if (list != 3) m.precisions.push_back(0.1f);
        EXPECT_FALSE(write(dir.file("u.glb"), m));
    }
    EXPECT_TRUE(filesIn(dir).empty());
}

TEST(GltfWriter, AFolderThatCannotBeWrittenGivesFalseAndKeepsTheOldFile) {
    Models m;
    TempDir dir;
    dir.write("m.glb", "old");
    // An empty result means that root's rights could not be dropped, and the write would then
    // prove nothing.
    const std::optional<bool> written = inReadOnlyFolder(dir, [&] { return write(dir.file("m.glb"), m); });
    if (!written) GTEST_SKIP() << "cannot give up root's file access here";
    EXPECT_FALSE(*written);
    // The old content must survive, so a failed write may not have truncated the target first.
    EXPECT_EQ(dir.read("m.glb"), "old");
}
