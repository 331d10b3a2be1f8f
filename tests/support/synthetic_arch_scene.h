// Puts a synthetic arch (synthetic_arch.h; synthetic, not clinical) into a scene: the arch model as
// "upperArch" or "lowerArch", each crown as "tooth_N" and its margin line as "marginLine_N". The union is
// made once per process and arch (and cached on disk under TAVRO_TEST_CACHE). No teeth come back when
// the union fails.
#pragma once

#include <map>
#include <tuple>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

inline std::vector<synthetic::Tooth> loadSyntheticArch(CustomOpenGLScene* scene,
                                                       const synthetic::ArchParams& params) {
    static std::map<std::tuple<bool, int, int>, std::shared_ptr<meshkernel::Mesh>> arches;
    std::vector<synthetic::Tooth> teeth = synthetic::teeth(params);
    auto& arch = arches[{params.upper, params.resolution, params.chartRow}];
    if (!arch) arch = synthetic::archModel(params, teeth, TAVRO_TEST_CACHE);
    if (!arch) return {};  // the union failed
    scene->addObject3D(new meshkernel::Mesh(*arch), params.upper ? "upperArch" : "lowerArch", false, false);
    for (const synthetic::Tooth& t : teeth) {
        scene->addObject3D(new meshkernel::Mesh(*t.crown), QString::fromStdString("tooth_" + t.number), false,
                           false);
        scene->addCurve3D(t.marginLine, Qt::green, QString::fromStdString("marginLine_" + t.number), 1);
    }
    return teeth;
}

// The crown top of a synthetic tooth along its Z.
inline float crownTopLevel(const synthetic::Tooth& t) {
    float top = -1e30f;
    for (const meshkernel::point& x : t.crown->vertices)
        top = std::max(top, meshkernel::dot(x, t.Z));
    return top;
}

// The crown "tooth_N" grown into its jig "jig_N" (which must exist): a copy of every crown vertex, with its
// normal, moved by `depth` along the jig's frame Y, as a jig pushed onto the crown. The next placement or
// rebuild of the bracket finds the jig in collision. The tooth element is replaced, so that no cache of
// the old one (its search tree over the vertices among them) outlives the change.
inline void growCrownIntoJig(CustomOpenGLScene* scene, const QString& tooth, float depth = 3.0f) {
    Object3D* crown = scene->getObject3D("tooth_" + tooth);
    Object3D* jig = scene->getObject3D("jig_" + tooth);
    if (!crown || !jig || !crown->mesh || !jig->mesh) return;
    auto* grown = new meshkernel::Mesh(crown->mesh, false, false);
    grown->need_normals();
    const meshkernel::point into = jig->mesh->getFrameAxisY();
    const std::size_t n = grown->vertices.size();
    grown->vertices.reserve(2 * n);
    grown->normals.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        grown->vertices.push_back(grown->vertices[i] + depth * into);
        grown->normals.push_back(grown->normals[i]);
    }
    scene->removeObject3D(crown, false);
    scene->addObject3D(grown, "tooth_" + tooth, false, false);
}
