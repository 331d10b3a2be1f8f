// A synthetic upper arch (synthetic_arch.h; synthetic, not clinical) with TADs on its palate as a scan shows
// them: the catalogue's scan bodies or TAD heads, roughened by up to 0.02 mm along their normals, at known
// poses, added to the arch mesh as separate pieces (the scan's surface around them is their own).
//
// A TAD's pose maps the catalogue frame (y the device axis) into the scene: turned by `spin` about the
// scene's y axis, tilted by `tilt` about x, its axis then pointing into the gum (+y); scan bodies stand at
// the gum plane (y = 0), TAD heads 2.5 mm below it so that the head is free. The pick is a point of the
// flat upper surface (scan body) or of the socket floor (TAD head), near the template's reference point.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "catalogue/tadmodels.h"
#include "synthetic_arch.h"

namespace synthetic {

enum class TadBody { ScanBody, ScanBodyPsm, TadHead };

struct PlacedTad {
    TadBody body = TadBody::ScanBody;
    float x = 0, z = 0;        // on the palate
    float spin = 0, tilt = 0;  // degrees
    meshkernel::xform pose;    // catalogue frame -> scene
    meshkernel::point pick;    // where the user picks
};

// Palate spots of positions 0 to 3 (anterior right, anterior left, posterior right, posterior left); right
// is x < 0.
inline std::vector<PlacedTad> palateTads(TadBody body) {
    const float spots[4][4] = {{-6, -12, 20, 8}, {6, -12, 75, -6}, {-12, -26, 140, 5}, {12, -26, 250, -9}};
    std::vector<PlacedTad> out;
    for (const auto& s : spots) {
        PlacedTad t;
        t.body = body;
        t.x = s[0];
        t.z = s[1];
        t.spin = s[2];
        t.tilt = s[3];
        out.push_back(t);
    }
    return out;
}

inline std::unique_ptr<meshkernel::Mesh> tadTemplate(TadBody body, meshkernel::point& ref,
                                                     meshkernel::point& refNormal) {
    switch (body) {
        case TadBody::ScanBody:
            return std::unique_ptr<meshkernel::Mesh>(scanBodyTemplateMesh(ref, refNormal));
        case TadBody::ScanBodyPsm:
            return std::unique_ptr<meshkernel::Mesh>(scanBodyTemplateMeshPsm(ref, refNormal));
        case TadBody::TadHead:
            break;
    }
    return std::unique_ptr<meshkernel::Mesh>(tadHeadTemplateMesh(ref, refNormal));
}

inline meshkernel::xform tadPose(const PlacedTad& t) {
    using meshkernel::xform;
    const double s = t.spin * M_PI / 180, a = t.tilt * M_PI / 180;
    xform spin, tilt;
    spin(0, 0) = std::cos(s), spin(0, 2) = std::sin(s), spin(2, 0) = -std::sin(s), spin(2, 2) = std::cos(s);
    tilt(1, 1) = std::cos(a), tilt(1, 2) = -std::sin(a), tilt(2, 1) = std::sin(a), tilt(2, 2) = std::cos(a);
    const float y = t.body == TadBody::TadHead ? -2.5f : 0.0f;
    return xform::trans(t.x, y, t.z) * tilt * spin;
}

// A fixed pseudo-random value in [-1, 1] for vertex i of piece k.
inline float roughness(std::uint32_t k, std::uint32_t i) {
    std::uint32_t h = (k * 2654435761u) ^ (i * 2246822519u + 0x9e3779b9u);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return float(h & 0xffffff) / float(0x7fffff) - 1.0f;
}

// Appends each TAD's roughened template to `arch` at its pose and fills in the poses and picks.
inline void addTads(meshkernel::Mesh& arch, std::vector<PlacedTad>& tads, float rough = 0.02f) {
    for (std::size_t k = 0; k < tads.size(); ++k) {
        PlacedTad& t = tads[k];
        t.pose = tadPose(t);
        meshkernel::point ref, refNormal;
        std::unique_ptr<meshkernel::Mesh> piece = tadTemplate(t.body, ref, refNormal);
        piece->need_normals();
        const int base = int(arch.vertices.size());
        for (std::size_t i = 0; i < piece->vertices.size(); ++i) {
            const meshkernel::point v =
                piece->vertices[i] +
                rough * roughness(std::uint32_t(k), std::uint32_t(i)) * piece->normals[i];
            arch.vertices.push_back(t.pose * v);
        }
        for (const meshkernel::Mesh::Face& f : piece->faces)
            arch.faces.push_back({f[0] + base, f[1] + base, f[2] + base});
        // Beside the reference point on the flat end (the socket floor of a head), off the axis.
        t.pick = t.pose * (ref + meshkernel::point(0.3f, 0.0f, 0.2f));
    }
    arch.normals.clear();
    arch.need_normals(true);
}

// The synthetic upper arch with the TADs; null when the arch's union fails.
inline std::unique_ptr<meshkernel::Mesh> tadArch(std::vector<PlacedTad>& tads, int resolution,
                                                 const std::string& cacheDir) {
    ArchParams params;
    params.upper = true;
    params.resolution = resolution;
    std::unique_ptr<meshkernel::Mesh> arch = archModel(params, teeth(params), cacheDir);
    if (!arch) return nullptr;
    addTads(*arch, tads);
    return arch;
}

}  // namespace synthetic
