#include "builders/workers/brackettray.h"

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>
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
#include "builders/brackets/toothids.h"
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
    WorkerExporter::TrayArch WorkerExporter::*input;
    MeshPtr WorkerExporter::*result;
    QString WorkerExporter::*name;
};

const Pass kPasses[2] = {
    {"lowerArch",
     point(0, -1, 0),
     {"cut_3", "cut_4"},
     "_lower",
     &WorkerExporter::lowerTray,
     &WorkerExporter::archMesh,
     &WorkerExporter::archName},
    {"upperArch",
     point(0, 1, 0),
     {"cut_1", "cut_2"},
     "_upper",
     &WorkerExporter::upperTray,
     &WorkerExporter::secondArchMesh,
     &WorkerExporter::secondArchName},
};

// A rim ray that passes beside the crown, as at the sides of a piece on a crowded front, ends on the
// arch vertex nearest its rim vertex when that lies this close.
constexpr float kNearestReach = 3.0f;
// How far beyond the arch surface a rim ray's band ends.
constexpr float kBeyondSurface = 0.2f;

// Where a rim ray that misses the arch ends: inside the arch below the nearest arch vertex, or on the ray
// at that vertex's depth below the rim. The first reaches the arch; where a rim turns beside the crown
// those ends jump sideways and the band folds through itself, which the second, parallel to the other
// rays, cannot.
enum class Miss { toNearestVertex, alongTheRay };

// The piece's rim extended by a band out to the arch surface. False when a rim vertex reached the arch
// neither along its ray nor within kNearestReach (the piece then stays without its band). `nearestUsed`
// tells whether a ray missed the arch and ended by `miss`.
bool extendRim(Mesh& piece, const meshkernel::EmbreeScene& arch, const Mesh& archMesh,
               const meshkernel::KDtree& archVertices, Miss miss, bool& nearestUsed) {
    nearestUsed = false;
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
            const int nearest = archVertices.nearest_index(v.data(), kNearestReach * kNearestReach);
            if (nearest >= 0) {
                nearestUsed = true;
                const point& near = archMesh.vertices[std::size_t(nearest)];
                // Into the arch along its outward normal there, as the hits go 0.2 beyond the surface.
                if (miss == Miss::toNearestVertex)
                    outer.push_back(near - archMesh.normals[std::size_t(nearest)] * kBeyondSurface);
                else
                    outer.push_back(
                        v + normal * std::max(meshkernel::dot(near - v, normal) + kBeyondSurface, 0.1f));
                continue;
            }
            qDebug() << "there is a problem!!!";
            missed = true;
            continue;
        }
        if (meshkernel::dist(hit, origin) <= 3.0f) {
            outer.push_back(v + normal * 0.1f);
            continue;
        }
        // 0.2 beyond the surface, or halfway through where the ray grazes a part of the arch thinner than
        // twice that: there the point would leave the arch again, and the band would not cut it.
        float depth = kBeyondSurface;
        if (point exit; arch.hitPoint(hit, normal, exit, 1e-4f, 2.0f * kBeyondSurface))
            depth = 0.5f * meshkernel::dist(exit, hit);
        outer.push_back(hit + normal * depth);
    }
    if (!missed)
        if (Mesh* band = meshkernel::MeshGenerator().loft(inner, outer, true, 0))
            meshkernel::appendMesh(&piece, band, true);
    return !missed;
}

// A piece's vertices within the joined pieces, whether its band was made and whether the union refused
// it.
struct JoinedPiece {
    QString name;
    std::size_t first, end;
    bool banded;
    bool refused = false;
};

// Per piece: whether one of its vertices is among the mesh's. The union, the cleaning and the hole
// filling keep the coordinates of what they keep, so a piece without one is no part of the mesh.
std::vector<bool> piecesIn(const Mesh& mesh, const Mesh& joined, const std::vector<JoinedPiece>& pieces) {
    const meshkernel::KDtree tree(mesh.vertices);
    std::vector<bool> in;
    for (const JoinedPiece& piece : pieces) {
        bool found = false;
        for (std::size_t i = piece.first; i < piece.end && !found; ++i)
            found = tree.nearest_point(joined.vertices[i].data(), 1e-10f) != nullptr;
        in.push_back(found);
    }
    return in;
}

// The pieces in groups whose members' boxes do not meet, each piece in the first group it fits, so that
// pieces that do not touch make one group and neighbours that overlap go to different groups.
std::vector<std::vector<std::size_t>> apartGroups(std::vector<Mesh*> pieces) {
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        pieces[k]->need_bounding_box(true);
        auto fits = [&](const std::vector<std::size_t>& group) {
            for (const std::size_t other : group)
                if (meshkernel::boxesMeet(pieces[k]->bounding_box, pieces[other]->bounding_box)) return false;
            return true;
        };
        const auto group = std::find_if(groups.begin(), groups.end(), fits);
        if (group != groups.end())
            group->push_back(k);
        else
            groups.push_back({k});
    }
    return groups;
}

// The piece with the open end of its band capped, the cap lying inside the arch as the band's end does;
// null when the cap leaves it open. Closed, it joins by the exact union of solids, which the sorting of
// open surfaces cannot match where a piece's rim grazes the arch: there it takes the strip of band inside
// the arch for outside, and the edges where three faces then meet are cut away with the piece.
MeshPtr cappedPiece(const Mesh& piece) {
    auto capped = std::make_unique<Mesh>(piece);
    meshkernel::HoleFiller(capped.get()).fillHolesUpTo(0, true, true);
    if (!capped->is_closed()) return nullptr;
    return capped;
}

// The union of the mesh with the given pieces appended into one operand; null when refused or empty.
// Open pieces need a tree per operand for the union to resolve them.
MeshPtr unitedWith(Mesh& mesh, const std::vector<Mesh*>& pieces) {
    Mesh operand;
    for (const Mesh* piece : pieces)
        meshkernel::appendMesh(&operand, new Mesh(*piece), true);
    const meshkernel::KDtree meshTree(mesh.vertices), operandTree(operand.vertices);
    MeshPtr united =
        meshkernel::booleanToMesh(meshkernel::BooleanOp::Union, &mesh, &operand, &meshTree, &operandTree);
    if (!united || united->faces.empty()) return nullptr;
    return united;
}

// "1.3" for the piece "cut_13"; another name as it is.
QString pieceLabel(const QString& name) {
    const QString tooth = exportmeshes::textAfter(name, QStringLiteral("cut_"));
    const bool digits = tooth.size() == 2 && tooth[0].isDigit() && tooth[1].isDigit();
    return digits ? toothids::toothLabel(tooth) : name;
}

// What became of the pieces: those left apart from the arch, which went with the smaller parts, are named;
// those that joined without their band are counted. A piece the union holds nothing of lies inside the
// arch and counts as joined.
void notePieces(WorkerExporter& record, const std::vector<JoinedPiece>& pieces,
                const std::vector<bool>& united, const std::vector<bool>& kept) {
    QStringList dropped;
    int unbanded = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].refused) continue;
        if (united[k] && !kept[k])
            dropped << pieceLabel(pieces[k].name);
        else if (!pieces[k].banded)
            ++unbanded;
    }
    if (unbanded > 0)
        record.notes.append(QCoreApplication::translate(
            "WorkerExporter",
            "%n tray piece(s) did not reach the arch model and were joined without their rim band.", nullptr,
            unbanded));
    if (!dropped.isEmpty())
        record.notes.append(
            QCoreApplication::translate(
                "WorkerExporter",
                "%n tray piece(s) did not reach the arch model and were left out of the tray: %1.", nullptr,
                int(dropped.size()))
                .arg(dropped.join(QStringLiteral(", "))));
}

MeshPtr trayArch(WorkerExporter& record, WorkerExporter::TrayArch& input, const Pass& pass) {
    // An arch model that is closed already needs no base: the closing would only smooth it, and on a
    // coarse model its narrow gaps between the teeth then fold through each other, which the union refuses.
    const bool closed = meshkernel::HoleFiller(input.arch.get()).holeCount() == 0;
    MeshPtr based(closed ? input.arch.release()
                         : Tools3D::closeModelWithBase(input.arch.release(), pass.base, false, point()));
    if (!based || based->faces.empty()) {
        record.notes.append(
            QCoreApplication::translate("WorkerExporter", "An arch model could not be closed with a base."));
        return nullptr;
    }
    meshkernel::cleanMesh(based.get());
    meshkernel::keepLargestComponent(based.get());
    Tools3D::fillHoles(based.get(), true, true, 20);

    // Every extended piece, its capped solid (null where the cap failed), the capped solid of its band
    // straight along the rays where one missed the arch (else null), and all of the extended pieces
    // appended (where the notes look them up afterwards).
    std::vector<MeshPtr> extended, capped, straight;
    auto tray = std::make_unique<Mesh>();
    std::vector<JoinedPiece> pieces;
    {
        const meshkernel::EmbreeScene rays(based.get());
        const meshkernel::KDtree basedVertices(based->vertices);
        based->need_normals(true);
        for (WorkerExporter::TrayPiece& given : input.pieces) {
            MeshPtr piece = std::move(given.mesh);
            const Mesh original(*piece);
            const auto extend = [&](MeshPtr& mesh, Miss miss, bool& nearestUsed) {
                const bool reached = extendRim(*mesh, rays, *based, basedVertices, miss, nearestUsed);
                mesh.reset(meshkernel::weldMesh(mesh.release(), true, false, 1e-6f));
                return reached;
            };
            bool sideways = false;
            const bool banded = extend(piece, Miss::toNearestVertex, sideways);
            if (!piece || piece->faces.empty()) continue;
            MeshPtr along;
            if (sideways) {
                along = std::make_unique<Mesh>(original);
                extend(along, Miss::alongTheRay, sideways);
                along = along && !along->faces.empty() ? cappedPiece(*along) : nullptr;
            }
            const std::size_t first = tray->vertices.size();
            meshkernel::appendMesh(tray.get(), new Mesh(*piece), true);
            pieces.push_back({given.name, first, tray->vertices.size(), banded});
            capped.push_back(cappedPiece(*piece));
            straight.push_back(std::move(along));
            extended.push_back(std::move(piece));
        }
    }

    MeshPtr result = std::move(based);
    std::vector<bool> united;
    if (!extended.empty()) {
        // Overlapping neighbours in one operand make it intersect itself, which the union refuses: pieces
        // apart from each other join in one union, the others in further ones.
        // The faces around singular vertices go before the next union, which takes only a manifold operand;
        // what lies apart from the body stays, so that the notes can name the pieces left out.
        const auto take = [&](MeshPtr next) {
            result = std::move(next);
            meshkernel::cleanMesh(result.get());
        };
        // A group joins as solids where every member could be capped; a piece refused in its group tries
        // alone. Those still refused try again once every other piece has joined, as the solid with the
        // straight band, then as the open piece: a union that joins a piece's second choice can leave the
        // body intersecting itself where it rounds, and the pieces after it would be refused. A piece
        // refused every way is left out, and named.
        std::vector<Mesh*> all;
        for (const MeshPtr& piece : extended)
            all.push_back(piece.get());
        const auto solid = [&](std::size_t k) { return capped[k] ? capped[k].get() : all[k]; };
        std::vector<std::size_t> later;
        for (const std::vector<std::size_t>& group : apartGroups(all)) {
            std::vector<Mesh*> members;
            for (const std::size_t k : group)
                members.push_back(solid(k));
            if (MeshPtr next = unitedWith(*result, members)) {
                take(std::move(next));
                continue;
            }
            for (const std::size_t k : group)
                if (MeshPtr next = group.size() > 1 ? unitedWith(*result, {solid(k)}) : nullptr)
                    take(std::move(next));
                else
                    later.push_back(k);
        }
        for (const std::size_t k : later) {
            MeshPtr next = straight[k] ? unitedWith(*result, {straight[k].get()}) : nullptr;
            if (!next && capped[k]) next = unitedWith(*result, {all[k]});
            if (next)
                take(std::move(next));
            else
                pieces[k].refused = true;
        }
        QStringList refused;
        for (const JoinedPiece& piece : pieces)
            if (piece.refused) refused << pieceLabel(piece.name);
        if (refused.size() == qsizetype(pieces.size())) {
            record.notes.append(QCoreApplication::translate(
                "WorkerExporter", "The tray could not be united with an arch model."));
            return nullptr;
        }
        if (!refused.isEmpty())
            record.notes.append(QCoreApplication::translate("WorkerExporter",
                                                            "%n tray piece(s) could not be united with the "
                                                            "arch model and were left out of the tray: %1.",
                                                            nullptr, int(refused.size()))
                                    .arg(refused.join(QStringLiteral(", "))));
        united = piecesIn(*result, *tray, pieces);
    }
    // Vertices the unions left apart at one position are one vertex in the written file, as for any
    // reader of it: they are merged here, and the faces around what that makes singular go, before the
    // holes are filled.
    const auto settle = [&] {
        result.reset(meshkernel::weldMesh(result.release(), false, false, 0.0f));
        meshkernel::cleanMesh(result.get());
        meshkernel::keepLargestComponent(result.get());
    };
    meshkernel::keepLargestComponent(result.get());
    settle();
    // A fill can leave a vertex where another lies, whose faces then go with the next settling: one more
    // round than the holes of the union themselves need.
    for (int round = 0; round < 3; ++round) {
        if (meshkernel::HoleFiller(result.get()).holeCount() == 0) break;
        fillEveryHole(result.get());
        settle();
    }
    if (!united.empty()) notePieces(record, pieces, united, piecesIn(*result, *tray, pieces));
    return result;
}

}  // namespace

void gatherBracketTray(const CustomOpenGLScene& scene, WorkerExporter& record) {
    for (const Pass& pass : kPasses) {
        WorkerExporter::TrayArch& input = record.*pass.input;
        input.arch = exportmeshes::copyOfElement(scene.getObject3D(QString::fromLatin1(pass.arch)));
        input.pieces.clear();
        if (!input.arch) continue;
        for (const char* text : pass.pieces)
            for (const Object3D* element : scene.getObjects3DContaining(QString::fromLatin1(text)))
                if (MeshPtr piece = exportmeshes::copyOfElement(element); piece && !piece->faces.empty())
                    input.pieces.push_back({element->name, std::move(piece)});
    }
}

WorkerExporter* workerBracketTray(WorkerExporter* record) {
    if (!record) return record;
    for (const Pass& pass : kPasses) {
        WorkerExporter::TrayArch& input = record->*pass.input;
        if (!input.arch) continue;
        record->*pass.result = trayArch(*record, input, pass);
        record->*pass.name = exportPartName(record->fileName, QString::fromLatin1(pass.suffix));
        input.pieces.clear();
    }
    return record;
}
