/*
 * Builds the final models in two phases. prepareFinalModels looks up the scene's meshes and places
 * the hole pieces and tube seats; buildFinalModels then works from the record alone, joining and
 * trimming each side, finishing it, and adding the bands and the closed arches. The record borrows
 * the scene's meshes, so these must stay alive and unchanged until the build returns; they are
 * copied before any step that alters them. The stop flag is tested between stages, not inside
 * them, and a stop found at the end drops every result.
 */
#include "builders/workers/distalizerfinalmodels.h"

#include <easylogging++.h>

#include <vector>

#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/cleaner.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/fits.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/kdtree.h"
#include "MeshKernel/mesh_remove.h"
#include "builders/workers/buildstop.h"
#include "catalogue/distalizermodels.h"

using meshkernel::BooleanOp;
using meshkernel::Mesh;
using meshkernel::point;

namespace {

const Mesh* sceneMesh(const CustomOpenGLScene* scene, const QString& name) {
    const Object3D* object = scene ? scene->getObject3D(name) : nullptr;
    return object ? object->mesh : nullptr;
}

std::unique_ptr<Mesh> copyOf(const Mesh* mesh) {
    return mesh ? std::make_unique<Mesh>(mesh, false, false) : nullptr;
}

// The welded mesh, or the mesh itself when nothing welds.
std::unique_ptr<Mesh> welded(std::unique_ptr<Mesh> mesh, bool manifoldCleaning, float tolerance) {
    // A null result means that nothing was welded, and the input is handed back. Otherwise the new
    // mesh replaces it and the old one is freed with the parameter.
    if (Mesh* glued = meshkernel::glueVertices(mesh.get(), manifoldCleaning, false, tolerance))
        return std::unique_ptr<Mesh>(glued);
    return mesh;
}

// A boolean's pieces joined into one new mesh; null when it gave nothing with faces. The design's parts
// are not all closed (the attachment cuts are open shells): the trees let the kernel resolve those.
std::unique_ptr<Mesh> booleanJoined(BooleanOp op, Mesh* a, Mesh* b) {
    const meshkernel::KDtree treeA(a->vertices), treeB(b->vertices);
    std::unique_ptr<Mesh> joined = meshkernel::booleanToMesh(op, a, b, &treeA, &treeB);
    if (!joined || joined->faces.empty()) return nullptr;
    return joined;
}

// The part appended to the body and welded to it where their vertices meet.
std::unique_ptr<Mesh> joinedPart(std::unique_ptr<Mesh> body, const Mesh* part) {
    // The body takes over a copy, so the caller's part stays as it was.
    meshkernel::appendMesh(body.get(), copyOf(part).release(), true);
    // The tolerance is far tighter than the 0.001 of finishSide: vertices must practically
    // coincide to join. That is why buildSideModel first moves the connector's rim onto the body.
    return welded(std::move(body), false, 0.00001f);
}

// Scales to length 1: (0, 3, 4) has length 5 and gives (0, 0.6, 0.8). A zero vector has no
// direction, and dividing by its length would put NaN into the frame, so it gives the x axis.
point unitOrX(const point& v) {
    const float length = meshkernel::len(v);
    return length > 0.0f ? v / length : point(1, 0, 0);
}

bool stopped(const WorkerDigitalDistalizerExporter* record) {
    return isStopRequested(&record->stop);
}

// Index 0 serves the left side and 1 the right, in both tooth lists. The mesh pointers are
// borrowed from the scene, while the hole pieces belong to the side. An empty tooth leaves the
// side empty, and buildSideModel then gives no model and no failure text.
void fillSide(const CustomOpenGLScene* scene, const DistalizerFinalInputs& inputs, int index,
              WorkerDigitalDistalizerExporter::Side& side) {
    const QString& tooth = inputs.attachTeeth[size_t(index)];
    if (tooth.isEmpty()) return;
    side.attachment = sceneMesh(scene, "bracket_" + tooth);
    side.jig = sceneMesh(scene, "jig_" + tooth);
    // The arm is found by the tooth's first digit alone: "16" looks for "dd_arm_1".
    side.arm = sceneMesh(scene, "dd_arm_" + tooth.left(1));
    // The connector is named after the tube tooth, not the attachment tooth. For the other types
    // it stays null and buildSideModel leaves that step out.
    if (inputs.ddType == 5 || inputs.ddType == 2)
        side.connector = sceneMesh(scene, "connector_" + inputs.tubeTeeth[size_t(index)]);
    side.cut = sceneMesh(scene, "cut_" + tooth);
    const bool typeFlag = inputs.ddType == 1 || inputs.ddType == 4;
    side.holePieces =
        retentionHoleMesh(scene, tooth, typeFlag, inputs.anteriorHole, inputs.posteriorHole, inputs.ddType);
}

// Step 3 of the side build: the welded model closed and pierced by its hole pieces.
void finishSide(WorkerDigitalDistalizerExporter::Side& side, const QString& what, QStringList& notes) {
    if (!side.model) return;
    // Welding comes before the hole filling: edges whose vertices merely coincide would otherwise
    // count as open rims and be filled as holes.
    side.model = welded(std::move(side.model), true, 0.001f);
    {
        // The block ends the filler before the mesh it was built on can be replaced below.
        meshkernel::HoleFiller filler(side.model.get());
        filler.fillHolesUpTo(1000, false, false);
    }
    // No pieces, whether none were chosen or none could be placed, leaves the model unpierced.
    if (side.holePieces) {
        std::unique_ptr<Mesh> pierced =
            booleanJoined(BooleanOp::Difference, side.model.get(), side.holePieces.get());
        side.holePieces.reset();
        if (!pierced) {
            notes << QStringLiteral("%1: the retention holes could not be cut").arg(what);
            // A model without the holes that were chosen is dropped rather than passed on; the
            // note tells why it is absent.
            side.model.reset();
            return;
        }
        // The cut can leave loose fragments; only the largest connected part stays.
        meshkernel::keepLargestComponent(pierced.get());
        side.model = std::move(pierced);
    }
}

}  // namespace

// Reads the frame from the tube's last four vertices: with 1000 vertices, 996 is the origin, 997
// lies along x and 998 along y; 999 is not read. The element must therefore keep its vertex order
// and its tail, and cleaning it in the scene would break the frame. On false the three outputs are
// left untouched.
bool molarTubeFrame(const CustomOpenGLScene* scene, const QString& tooth, point& origin, point& x, point& y) {
    const Mesh* tube = sceneMesh(scene, "bracket_" + tooth);
    if (!tube || tube->vertices.size() < 4) return false;
    const size_t n = tube->vertices.size();
    origin = tube->vertices[n - 4];
    x = unitOrX(tube->vertices[n - 3] - origin);
    y = unitOrX(tube->vertices[n - 2] - origin);
    return true;
}

// Gives a mesh even when neither tube is found; it then has no faces, which buildFinalModels tests
// before cutting.
std::unique_ptr<Mesh> tubeSeatsMesh(const CustomOpenGLScene* scene) {
    auto seats = std::make_unique<Mesh>();
    for (const char* tooth : {"16", "26"}) {
        point origin, x, y;
        if (!molarTubeFrame(scene, QLatin1String(tooth), origin, x, y)) continue;
        std::unique_ptr<Mesh> tube(ddMolarTubeMesh(tooth));
        if (!tube) continue;
        // The model's reference point differs by side: "16" gives (0, 1.8, -0.8) and "26" gives
        // (0, 1.8, 0.8). The transform carries this point to the tube's origin and the model's x
        // and y axes to the tube's.
        const point modelOrigin(0, 1.8f, tooth[0] == '1' ? -0.8f : 0.8f);
        const meshkernel::xform place =
            meshkernel::frameToFrameXform(modelOrigin, point(1, 0, 0), point(0, 1, 0), origin, x, y);
        meshkernel::apply_xform(tube.get(), place, true, true);
        meshkernel::appendMesh(seats.get(), tube.release(), true);
    }
    return seats;
}

std::unique_ptr<Mesh> retentionHoleMesh(const CustomOpenGLScene* scene, const QString& tooth, bool typeFlag,
                                        bool anterior, bool posterior, int variant) {
    // With neither hole chosen, null is the regular result and not a failure.
    if (!anterior && !posterior) return nullptr;
    const std::string key = tooth.toStdString();
    auto pieces = std::make_unique<Mesh>();
    if (anterior) meshkernel::appendMesh(pieces.get(), ddCutExtensionMesh(key, typeFlag, 0), true);
    if (posterior) meshkernel::appendMesh(pieces.get(), ddCutExtensionMesh(key, typeFlag, 1), true);
    const Mesh* placed = sceneMesh(scene, "bracket_" + tooth);
    if (!placed || pieces->faces.empty()) return nullptr;
    // The element is the catalogue model of the design's variant moved rigidly: the fit of the two gives
    // the pose. Another model (its vertex count differs) would give the identity and holes far from the
    // attachment, so that side gets none.
    const std::unique_ptr<Mesh> model(ddAttachmentMesh(key, variant < 0 ? (typeFlag ? 1 : 0) : variant));
    // The fit pairs vertex i of the model with vertex i of the element, so the counts must match.
    // A negative variant picks the model by typeFlag, 1 when set and 0 otherwise.
    if (!model || model->vertices.size() != placed->vertices.size()) {
        LOG(WARNING) << "No retention holes for tooth " << key
                     << ": its attachment is not the catalogue model";
        return nullptr;
    }
    meshkernel::xform pose;
    meshkernel::rigidTransformFromCorrespondences(*model, placed->vertices, pose, 1);
    // The pieces share the catalogue model's coordinates, so the pose that carries the model onto
    // the element puts them in place too.
    meshkernel::apply_xform(pieces.get(), pose, true, true);
    return pieces;
}

// Welds the arm and any connector to the attachment, unites that body with the trimmed jig,
// subtracts the arch and closes one hole. A missing attachment, jig or arm gives null with
// `failure` untouched, so the caller adds no note; each later failure names its stage.
std::unique_ptr<Mesh> buildSideModel(const Mesh* attachment, const Mesh* jig, const Mesh* cut,
                                     const Mesh* arm, const Mesh* clearanceArch, const Mesh* connector,
                                     QString* failure) {
    const auto fail = [failure](const char* stage) -> std::unique_ptr<Mesh> {
        if (failure) *failure = QString::fromLatin1(stage);
        return nullptr;
    };
    if (!attachment || !jig || !arm) return nullptr;
    std::unique_ptr<Mesh> body = copyOf(attachment);
    // Vertices that no face uses must go first: the nearest-vertex search and the welds below
    // would otherwise take them for real surface points.
    meshkernel::erase_unused_vertices(body.get());
    body = joinedPart(std::move(body), arm);

    if (connector) {
        std::unique_ptr<Mesh> snapped = copyOf(connector);
        std::vector<int> loop;
        {
            meshkernel::HoleFiller holes(snapped.get());
            holes.holeVertices(0, loop);
        }
        // The connector's open end closes onto the body's vertices, so that the weld joins them.
        const meshkernel::KDtree tree(body->vertices);
        // There is no distance limit: each rim vertex moves to its nearest body vertex however far
        // that is, and two of them may land on the same one. Without a hit the vertex stays where
        // it is.
        for (int v : loop) {
            const int nearest = tree.nearest_index(snapped->vertices[size_t(v)].data());
            if (nearest >= 0) snapped->vertices[size_t(v)] = body->vertices[size_t(nearest)];
        }
        body = joinedPart(std::move(body), snapped.get());
    }

    std::unique_ptr<Mesh> jigPart = copyOf(jig);
    if (cut) {
        // The boolean takes meshes it may change, so it gets a copy of the scene's cut.
        std::unique_ptr<Mesh> cutCopy = copyOf(cut);
        jigPart = booleanJoined(BooleanOp::Difference, jigPart.get(), cutCopy.get());
        if (!jigPart) return fail("the jig could not be trimmed");
        meshkernel::keepLargestComponent(jigPart.get());
    }
    // The trees index the vertices as they are now, so neither mesh may change between here and
    // the union.
    const meshkernel::KDtree bodyTree(body->vertices), jigTree(jigPart->vertices);
    std::vector<Mesh*> united =
        meshkernel::meshBoolean(unsigned(BooleanOp::Union), body.get(), &bodyTree, jigPart.get(), &jigTree);
    // The pieces arrive as raw pointers that must be freed here. The first is kept as the union;
    // of three pieces, the loop deletes numbers 1 and 2.
    std::unique_ptr<Mesh> joined(united.empty() ? nullptr : united.front());
    for (size_t i = 1; i < united.size(); ++i)
        delete united[i];
    if (!joined || joined->faces.empty()) return fail("the union gave nothing");
    if (!clearanceArch) return fail("there is no arch to clear");

    std::unique_ptr<Mesh> arch = copyOf(clearanceArch);
    // buildFinalModels passes an arch already offset by 0.03, so the subtraction leaves the model
    // clear of the real arch instead of flush with it.
    std::unique_ptr<Mesh> cleared = booleanJoined(BooleanOp::Difference, joined.get(), arch.get());
    if (!cleared) return fail("the arch clearance gave nothing");
    meshkernel::keepLargestComponent(cleared.get());
    meshkernel::HoleFiller holes(cleared.get());
    // Only hole 0 is closed at this stage; finishSide welds the model and goes over the remaining
    // ones.
    if (holes.holeCount() > 0) holes.fillSingleHole(0, false, true);
    return cleared;
}

// Without an upper arch there is no record; buildFinalModels accepts the null and hands it back.
// Other absent elements just leave their part of the record empty.
std::unique_ptr<WorkerDigitalDistalizerExporter> prepareFinalModels(const CustomOpenGLScene* scene,
                                                                    const DistalizerFinalInputs& inputs) {
    const Mesh* upper = sceneMesh(scene, QStringLiteral("upperArch"));
    if (!upper) return nullptr;
    auto record = std::make_unique<WorkerDigitalDistalizerExporter>();
    record->mode = inputs.mode;
    record->upperArch = upper;
    record->lowerArch = sceneMesh(scene, QStringLiteral("lowerArch"));
    fillSide(scene, inputs, 0, record->left);
    fillSide(scene, inputs, 1, record->right);
    record->bands = sceneMesh(scene, QStringLiteral("DDBands_refined"));
    // The refined bands take precedence, and the plain ones serve only when those are absent. The
    // seats are made only with bands, as nothing else uses them.
    if (!record->bands) record->bands = sceneMesh(scene, QStringLiteral("DDBands"));
    if (record->bands) record->tubeSeats = tubeSeatsMesh(scene);
    return record;
}

WorkerDigitalDistalizerExporter* buildFinalModels(WorkerDigitalDistalizerExporter* record) {
    if (!record || !record->upperArch) return record;
    const TimeMeasure clock;
    // One offset copy serves both sides. buildSideModel copies it again for its boolean, so the
    // first side cannot alter what the second is cut with.
    std::unique_ptr<Mesh> clearance = copyOf(record->upperArch);
    meshkernel::offset(clearance.get(), 0.03f);
    const struct {
        WorkerDigitalDistalizerExporter::Side* side;
        const char* what;
    } sides[] = {{&record->right, "right model"}, {&record->left, "left model"}};
    for (const auto& s : sides) {
        if (stopped(record)) break;
        QString failure;
        // The text stays empty when the side simply lacks its inputs, so notes appear only for
        // sides that were tried and failed.
        s.side->model = buildSideModel(s.side->attachment, s.side->jig, s.side->cut, s.side->arm,
                                       clearance.get(), s.side->connector, &failure);
        if (!failure.isEmpty()) record->notes << QStringLiteral("%1: %2").arg(s.what, failure);
    }
    // The offset arch is not needed for finishing, so its memory goes before the next booleans.
    clearance.reset();
    for (const auto& s : sides)
        if (!stopped(record)) finishSide(*s.side, s.what, record->notes);

    if (record->bands && !stopped(record)) {
        std::unique_ptr<Mesh> bands = copyOf(record->bands);
        // Seats without faces mean that no tube was placed; the bands then pass through as an
        // uncut copy.
        if (record->tubeSeats && !record->tubeSeats->faces.empty())
            record->bandsResult = booleanJoined(BooleanOp::Difference, bands.get(), record->tubeSeats.get());
        else
            record->bandsResult = std::move(bands);
        if (!record->bandsResult) record->notes << QStringLiteral("bands: the tube seats could not be cut");
    }
    // The closing function takes over the copy, and its raw result is owned again at once.
    const auto closed = [](const Mesh* arch, const point& direction) {
        return std::unique_ptr<Mesh>(
            Tools3D::closeModelWithBase(copyOf(arch).release(), direction, false, point(0, 0, 0)));
    };
    if (!stopped(record)) record->upperModel = closed(record->upperArch, record->baseDirection);
    // The lower arch gets its base on the opposite side: a direction of (0, 0, 1) for the upper
    // one would become (0, 0, -1) here.
    if (record->lowerArch && !stopped(record))
        record->lowerModel = closed(record->lowerArch, -record->baseDirection);

    // The flag may rise between any two stages, leaving some results built and others not.
    // Dropping them all keeps a partial set from passing for a finished one; notes already written
    // stay.
    if (stopped(record)) {
        for (auto* side : {&record->left, &record->right})
            side->model.reset();
        record->bandsResult.reset();
        record->upperModel.reset();
        record->lowerModel.reset();
    }
    clock.printElapsed("-> buildFinalModels build time", true);
    return record;
}
