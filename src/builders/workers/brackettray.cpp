#include "builders/workers/brackettray.h"

#include <QCoreApplication>
#include <QDebug>
#include <cmath>

#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/rt/EmbreeScene.h"
#include "builders/workers/exportmeshes.h"
#include "builders/workers/frameworkexport.h"
#include "builders/workers/resultwriter.h"
#include "documents/workerexporter.h"

using exportmeshes::MeshPtr;
using meshkernel::Mesh;
using meshkernel::point;

namespace {

struct Pass {
    const char* arch;
    point base;
    const char* pieces[2];
    const char* suffix;
};

// The piece's rim extended by a band out to the arch surface. False when a rim ray missed the arch
// (the piece then stays without its band).
bool extendRim(Mesh& piece, const meshkernel::EmbreeScene& arch) {
    std::vector<int> rim;
    {
        meshkernel::HoleFiller holes(&piece);
        if (!holes.holeVertices(0, rim) || rim.empty()) return true;  // a closed piece joins as it is
    }
    const int n = int(rim.size());
    // Three rim vertices a third of the loop apart span its plane (halves round away from zero).
    const auto rimPoint = [&](double third) {
        return piece.vertices[std::size_t(rim[std::size_t(std::lround(n * third) % n)])];
    };
    const point p0 = rimPoint(0.0), p1 = rimPoint(1.0 / 3.0), p2 = rimPoint(2.0 / 3.0);
    point normal = meshkernel::cross(p1 - p0, p2 - p0);
    meshkernel::normalize(normal);  // a zero vector becomes (1, 0, 0)
    if (meshkernel::dot(piece.barycenter() - p0, normal) > 0) normal = -normal;

    std::vector<point> inner, outer;
    bool missed = false;
    for (const int index : rim) {
        const point v = piece.vertices[std::size_t(index)];
        inner.push_back(v);
        const point origin = v - normal * 3.0f;
        point hit;
        if (!arch.hitPoint(origin, normal, hit, 0.0f, 1e30f)) {
            qDebug() << "there is a problem!!!";
            missed = true;
            continue;
        }
        outer.push_back(meshkernel::dist(hit, origin) > 3.0f ? hit + normal * 0.2f : v + normal * 0.1f);
    }
    if (!missed)
        if (Mesh* band = meshkernel::MeshGenerator().loft(inner, outer, true, 0))
            meshkernel::appendMesh(&piece, band, true);
    return !missed;
}

MeshPtr trayArch(WorkerExporter& record, const Object3D* archElement, const Pass& pass) {
    MeshPtr based(Tools3D::closeModelWithBase(exportmeshes::copyOfElement(archElement).release(), pass.base,
                                              false, point()));
    if (!based || based->faces.empty()) {
        record.notes.append(
            QCoreApplication::translate("WorkerExporter", "An arch model could not be closed with a base."));
        return nullptr;
    }
    meshkernel::cleanMesh(based.get());
    meshkernel::keepLargestComponent(based.get());
    Tools3D::fillHoles(based.get(), true, true, 20);

    auto tray = std::make_unique<Mesh>();
    int missedPieces = 0;
    {
        const meshkernel::EmbreeScene rays(based.get());
        for (const char* text : pass.pieces)
            for (const Object3D* element : record.scene->getObjects3DContaining(QString::fromLatin1(text))) {
                MeshPtr piece = exportmeshes::copyOfElement(element);
                if (!extendRim(*piece, rays)) ++missedPieces;
                piece.reset(meshkernel::weldMesh(piece.release(), true, false, 1e-6f));
                meshkernel::appendMesh(tray.get(), piece.release(), true);
            }
    }
    if (missedPieces > 0)
        record.notes.append(QCoreApplication::translate(
            "WorkerExporter",
            "%n tray piece(s) did not reach the arch model and were joined without their rim band.", nullptr,
            missedPieces));

    MeshPtr result;
    if (tray->faces.empty()) {
        result = std::move(based);
    } else {
        // The pieces are open: only with a tree per operand can the union resolve them. A union that leaves
        // no faces is no tray.
        const meshkernel::KDtree basedTree(based->vertices), trayTree(tray->vertices);
        result = meshkernel::booleanToMesh(meshkernel::BooleanOp::Union, based.get(), tray.get(), &basedTree,
                                           &trayTree);
        if (!result || result->faces.empty()) {
            record.notes.append(QCoreApplication::translate(
                "WorkerExporter", "The tray could not be united with an arch model."));
            return nullptr;
        }
    }
    meshkernel::keepLargestComponent(result.get());
    meshkernel::cleanMesh(result.get());
    meshkernel::keepLargestComponent(result.get());
    for (int round = 0; round < 2; ++round) {
        meshkernel::HoleFiller holes(result.get());
        if (holes.holeCount() == 0) continue;
        fillEveryHole(result.get());
        meshkernel::cleanMesh(result.get());
        meshkernel::keepLargestComponent(result.get());
    }
    return result;
}

}  // namespace

WorkerExporter* workerBracketTray(WorkerExporter* record) {
    if (!record || !record->scene) return record;
    const Pass passes[2] = {{"lowerArch", point(0, -1, 0), {"cut_3", "cut_4"}, "_lower"},
                            {"upperArch", point(0, 1, 0), {"cut_1", "cut_2"}, "_upper"}};
    for (int i = 0; i < 2; ++i) {
        const Pass& pass = passes[i];
        const Object3D* arch = record->scene->getObject3D(QString::fromLatin1(pass.arch));
        if (!arch) continue;
        MeshPtr result = trayArch(*record, arch, pass);
        QString name = exportPartName(record->fileName, QString::fromLatin1(pass.suffix));
        if (i == 0) {
            record->archMesh = std::move(result);
            record->archName = name;
        } else {
            record->secondArchMesh = std::move(result);
            record->secondArchName = name;
        }
    }
    return record;
}
