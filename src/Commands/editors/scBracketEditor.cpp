// The bracket editor's construction, its checks, its handles, the reset and the destruction.
#include "Commands/editors/scBracketEditor.h"

#include <cmath>
#include <limits>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Label3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/rt/rtCore.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace {

bool finitePoint(const point& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The finite test has to come first: an infinite coordinate gives an infinite length, which would
// pass the second test. The axis need not have unit length.
bool usableAxis(const point& a) {
    return finitePoint(a) && meshkernel::len(a) > 0;
}

// Quadrant and position of a two-digit tooth number; false unless quadrant 1..4 and position 1..7.
bool toothDigits(const QString& id, int& quadrant, int& position) {
    // The size test comes first so that at(1) never reads past a shorter string.
    if (id.size() != 2 || !id.at(0).isDigit() || !id.at(1).isDigit()) return false;
    quadrant = id.at(0).digitValue();
    position = id.at(1).digitValue();
    return quadrant >= 1 && quadrant <= 4 && position >= 1 && position <= 7;
}

}  // namespace

scBracketEditor::scBracketEditor(Object3D* bracket, Object3D* tooth, bool firstSystem, int sizeClass,
                                 CustomOpenGLScene* scene, int value)
    : SpecialConstructor(QStringLiteral("Bracket_Editor"), scene) {
    placer = std::make_unique<BracketPlacer>(scene, firstSystem, value);
    // The cut follows the placement's: the tray workflow's cuts differ from the others.
    cutVariant = value;
    // init asks the placer for the chart height, the part models and the seat, so the placer and
    // cutVariant must be set by now. modelVariant and surfaceOffset keep their default of 0 on
    // this path.
    init(bracket, tooth, sizeClass, false);
}

scBracketEditor::scBracketEditor(Object3D* tube, Object3D* tooth, int system, int sizeClass,
                                 CustomOpenGLScene* scene, int variant, float offset)
    : SpecialConstructor(QStringLiteral("Bracket_Editor"), scene) {
    placer = std::make_unique<BracketPlacer>(scene, system, variant, offset);
    // All three members are read inside init: the variants pick the part models and the offset
    // helps decide which surface the caster gets.
    modelVariant = variant;
    cutVariant = variant;
    surfaceOffset = offset;
    init(tube, tooth, sizeClass, true);
}

// Each check leans on the ones above it, so their order matters: tooth_26 gives id 26, quadrant 2
// and position 6, and from these follow the arch upperArch and the bracket name bracket_26.
std::unique_ptr<scBracketEditor> scBracketEditor::create(Object3D* bracket, Object3D* tooth, bool firstSystem,
                                                         int sizeClass, CustomOpenGLScene* scene, int value,
                                                         QString* reason) {
    auto refuse = [&](const QString& why) {
        if (reason) *reason = why;
        return std::unique_ptr<scBracketEditor>();
    };
    if (!scene) return refuse(QStringLiteral("no scene"));
    if (!tooth || !tooth->mesh || tooth->mesh->vertices.empty())
        return refuse(QStringLiteral("no tooth model"));
    const QString id = tooth->name.right(2);
    int quadrant = 0, position = 0;
    if (!tooth->name.startsWith(QLatin1String("tooth_")) || !toothDigits(id, quadrant, position))
        return refuse(QStringLiteral("the tooth number %1 is not one of quadrants 1 to 4, positions 1 to 7")
                          .arg(tooth->name.mid(6)));
    const QString arch = quadrant < 3 ? QStringLiteral("upperArch") : QStringLiteral("lowerArch");
    Object3D* archObject = scene->getObject3D(arch);
    if (!archObject || !archObject->mesh || archObject->mesh->faces.empty())
        return refuse(QStringLiteral("no %1 model").arg(arch));
    if (!bracket || bracket->name != QStringLiteral("bracket_") + id || !bracket->mesh ||
        bracket->mesh->vertices.empty())
        return refuse(QStringLiteral("no bracket on tooth %1").arg(id));
    Mesh* m = bracket->mesh;
    // The sphere is requested before it is read. Its radius becomes handleDistance, so a radius of
    // 0 would put the translation handles on the origin itself.
    m->need_bounding_sphere(false);
    if (!m->bounding_sphere.valid || !std::isfinite(m->bounding_sphere.r) || m->bounding_sphere.r <= 0)
        return refuse(QStringLiteral("the bracket of tooth %1 has no extent").arg(id));
    // init copies this frame as it stands, and the handles and the seating ray are laid out along
    // its axes, so a NaN or zero-length axis has to be stopped here.
    if (!finitePoint(m->getFrameOrigin()) || !usableAxis(m->getFrameAxisX()) ||
        !usableAxis(m->getFrameAxisY()) || !usableAxis(m->getFrameAxisZ()))
        return refuse(QStringLiteral("the bracket of tooth %1 has no frame").arg(id));
    if (sizeClass < -1 || sizeClass > 4)
        return refuse(QStringLiteral("the height chart %1 is not one of A to E").arg(sizeClass));
    return std::make_unique<scBracketEditor>(bracket, tooth, firstSystem, sizeClass, scene, value);
}

void scBracketEditor::init(Object3D* bracket, Object3D* toothObject, int sizeClass, bool tube) {
    tooth = toothObject;
    toothId = tooth ? tooth->name.right(2) : QString();
    bool qOk = false;
    // An id that does not start with a digit counts as upper. A failed conversion of the last
    // character gives p = 0, which fails the range test below and leaves the editor without a
    // chart height.
    const int q = toothId.left(1).toInt(&qOk);
    const int p = toothId.right(1).toInt();
    const bool upper = !qOk || q < 3;
    // Chart columns count from 0, so position 6 reads column 5. NaN marks a missing height and is
    // what hasChartHeight tests for.
    chartHeight = sizeClass >= 0 && sizeClass <= 4 && p >= 1 && p <= 7
                      ? placer->chartHeight(upper, sizeClass, p - 1)
                      : std::numeric_limits<float>::quiet_NaN();
    margin = tube ? 2.0f : 0.5f;

    if (bracket && bracket->mesh) {
        Mesh* m = bracket->mesh;
        m->need_bounding_sphere(false);
        handleDistance = m->bounding_sphere.r;
        origin = m->getFrameOrigin();
        axisX = m->getFrameAxisX();
        axisY = m->getFrameAxisY();
        axisZ = m->getFrameAxisZ();
    }
    // Taken before anything can move the bracket; resetFrame(false) returns to this frame.
    savedFrame = frame();

    // Only a tube at position 6 with a positive offset is seated on its own tooth. The offset is
    // applied to a copy because the tooth's mesh is still measured below and shown in the scene.
    if (tube && surfaceOffset > 0 && p == 6 && tooth && tooth->mesh) {
        Mesh copy(tooth->mesh, false, false);
        meshkernel::offset(&copy, surfaceOffset);
        caster = std::make_unique<meshkernel::rtCore>(&copy);
    } else {
        Object3D* arch =
            scene ? scene->getObject3D(upper ? QStringLiteral("upperArch") : QStringLiteral("lowerArch"))
                  : nullptr;
        caster = std::make_unique<meshkernel::rtCore>(arch ? arch->mesh : nullptr);
    }

    if (tooth && tooth->mesh) {
        Mesh* m = tooth->mesh;
        m->need_bounding_sphere(false);
        toothCentre = m->bounding_sphere.center;
        toothAxisX = m->getFrameAxisX();
        toothAxisY = m->getFrameAxisY();
        toothAxisZ = m->getFrameAxisZ();
        float lo = 0, hi = 0;
        point loV, hiV;
        // lo, hi, loV and hiV are reused by the second call, so the Z results, crownTop among
        // them, must be stored before it.
        tooth->getExtentAlongDirection(toothAxisZ, lo, hi, loV, hiV);
        toothExtent[2] = hi;
        toothExtent[3] = lo;
        crownTop = hiV;
        tooth->getExtentAlongDirection(toothAxisY, lo, hi, loV, hiV);
        toothExtent[0] = hi;
        toothExtent[1] = lo;
    }
    // A Y extent of -4 to 4 with a margin of 0.5 gives limits of 3.5 and -3.5. If the tooth is
    // narrower than twice the margin, the lower limit ends up above the upper one and no position
    // passes.
    travelLimits = {toothExtent[0] - margin, toothExtent[1] + margin, toothExtent[2] - margin,
                    toothExtent[3] + margin};

    // The tooth, system and variant never change while the editor lives.
    models[0].reset(placer->partModel(0, toothId, modelVariant, surfaceOffset > 0));
    // The jig shares modelVariant with the bracket, while the cut has its own variant. models
    // takes ownership of each returned mesh.
    models[1].reset(placer->partModel(2, toothId, modelVariant, false));
    models[2].reset(placer->partModel(3, toothId, cutVariant, false));
    seat = placer->seatBase(toothId);
    // The test is built on the mesh owned by models[1]. jigTest is declared after models, so it is
    // destroyed first; keep that order.
    if (models[1]) jigTest = std::make_unique<BracketPlacer::JigCollision>(models[1].get());

    // The handles are placed from the origin, axes and handleDistance, so they come after all of
    // these are set.
    createHandlers();
    updateDistances();
}

// Labels and handles go first: the controller must not reach this editor once its members are gone.
scBracketEditor::~scBracketEditor() {
    showDistances = false;
    updateDistances();
    if (scene) scene->removeEditorHandlers(this);
    placer.reset();
    caster.reset();
}

bool scBracketEditor::hasChartHeight() const {
    return std::isfinite(chartHeight);
}

// Handles registered earlier for this editor are removed first, so calling this again replaces
// them instead of adding a second set.
void scBracketEditor::createHandlers() {
    if (!scene) return;
    scene->removeEditorHandlers(this);
    const float d = handleDistance;
    // The offsets must agree with homeOf, and the word in each suffix with the list in branchOf.
    // Both axisX and axisZ carry two handles, so the turning ones sit 2 further out: for d = 3 at
    // 5 instead of 3.
    const struct {
        Handler3D** member;
        int kind;
        const char* suffix;
        point offset;
        bool coloured;
        point colour, highlight;
    } table[] = {
        {&panHandle, 0, "BEditor_VIEWPAN", point(), false, {}, {}},
        {&trnXHandle, 5, "BEditor_TRNX", d * axisX, true, point(1, 0, 0), point(0.5f, 0, 0)},
        {&trnZHandle, 7, "BEditor_TRNZ", d * axisZ, true, point(1, 0, 0), point(0.5f, 0, 0)},
        {&rotYZHandle, 3, "BEditor_ROTYZ", (d + 2) * axisY, true, point(0, 0, 1), point(0, 0, 0.5f)},
        {&rotZXHandle, 4, "BEditor_ROTZX", (d + 2) * axisZ, true, point(0, 0, 1), point(0, 0, 0.5f)},
        {&rotXYHandle, 2, "BEditor_ROTXY", (d + 2) * axisX, true, point(0, 0, 1), point(0, 0, 0.5f)},
    };
    for (const auto& h : table) {
        *h.member = scene->addEditorHandler(this, h.kind, QLatin1String(h.suffix), origin, axisX, axisY,
                                            axisZ, origin, 0.4f, false, h.offset);
        if (!*h.member) continue;
        (*h.member)->setSeeThrough(true);
        if (h.coloured) (*h.member)->setColors(h.colour, &h.highlight);
    }
    // In adapt mode only the turn about axisY is offered.
    if (rotYZHandle) rotYZHandle->setEnabled(!adapt);
    if (rotXYHandle) rotXYHandle->setEnabled(!adapt);
    scene->update();
}

// The states are not stored, so handles remade by createHandlers do not carry them over.
void scBracketEditor::setHandlersVisible(bool pan, bool trnX, bool trnZ, bool rotYZ, bool rotZXandXY) {
    const std::pair<Handler3D*, bool> states[] = {{panHandle, pan},          {trnXHandle, trnX},
                                                  {trnZHandle, trnZ},        {rotYZHandle, rotYZ},
                                                  {rotZXHandle, rotZXandXY}, {rotXYHandle, rotZXandXY}};
    for (const auto& [h, on] : states)
        if (h) h->setEnabled(on);
    if (scene) scene->update();
}

// Switching on turns the frame to the tooth at once and rebuilds; if the rebuild fails the old
// frame returns but adapt stays on. Switching off keeps the current frame and only enables the two
// handles again.
void scBracketEditor::setAdaptToTooth(bool on) {
    adapt = on;
    if (rotYZHandle) rotYZHandle->setEnabled(!on);
    if (rotXYHandle) rotXYHandle->setEnabled(!on);
    if (on) {
        const Frame previous = frame();
        adaptToTooth();
        transformHandlerCompleted(QString());
        rebuildOrRestore(previous);
    }
    if (scene) scene->update();
}

void scBracketEditor::setShowDistances(bool on) {
    showDistances = on;
    updateDistances();
    if (scene) scene->update();
}

// The previous frame is saved before any change, and both chart refusals return before the frame
// or the handles are touched.
bool scBracketEditor::resetFrame(bool fromChart) {
    const Frame previous = frame();
    if (fromChart) {
        if (!hasChartHeight()) return false;
        // Locals receive the result, so a failed search cannot leave a half-written frame behind.
        point p, u, v;
        if (!placer->toothFrameFromMarginLine(toothId, tooth, caster.get(), chartHeight, p, u, v))
            return false;
        origin = p;
        axisX = u;
        axisY = v;
        // Completes a right-handed frame: u = (1, 0, 0) and v = (0, 1, 0) give (0, 0, 1).
        axisZ = meshkernel::cross(u, v);
    } else {
        setFrame(savedFrame);
    }
    if (scene) scene->removeEditorHandlers(this);
    createHandlers();
    const bool rebuilt = rebuildOrRestore(previous);
    // The labels follow the origin wherever it ends up.
    updateDistances();
    return rebuilt;
}

void scBracketEditor::setFrame(const Frame& f) {
    origin = f.origin;
    axisX = f.axisX;
    axisY = f.axisY;
    axisZ = f.axisZ;
}

// The caller must save previous before it changes the origin or axes. A failed updateBracket
// leaves the scene's parts alone, so only the frame, the handles and the labels have to go back.
bool scBracketEditor::rebuildOrRestore(const Frame& previous) {
    if (updateBracket()) return true;
    setFrame(previous);
    reseatHandles(nullptr, true);
    updateDistances();
    return false;
}
