// Naming, lookup and display of the expander, connector, handle, support and TAD-ring elements.
#include <QColor>
#include <QDebug>
#include <QList>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/command.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"
#include "builders/schemetraits.h"
#include "catalogue/ringsglyphs.h"

using meshkernel::point;

namespace {

// Turns a position number into the names of scene objects, and uses those names to find, show,
// fade and remove the elements. No object pointers are kept between calls: each lookup builds the
// name again and asks the scene, so creating code must use the same name builders. Positions run
// from 0 to 7 and fold onto five sides; handle lookups also take 8, which stands for the position
// the wizard's scheme implies. Most methods do nothing, or return an empty result, when there is
// no scene. The TAD rings come in two kinds, hand-made ones that are shown and hidden, and
// generated ones that are built and removed.
enum Side { Central, Anterior, Posterior, Left, Right };

// Positions 5, 6 and 7 share the sides of 1, 3 and 4, so both numbers of a pair lead to the same
// object names. Every other value, negative ones included, counts as central.
Side sideOf(int position) {
    switch (position) {
        case 1:
        case 5:
            return Anterior;
        case 2:
            return Posterior;
        case 3:
        case 6:
            return Left;
        case 4:
        case 7:
            return Right;
        default:
            return Central;
    }
}

// Central, anterior, posterior, left, right.
QString sideName(int position, const char* central, const char* stem) {
    // Indexed by the Side value, so the order here must follow the enum.
    static const char* const suffixes[] = {"", "a", "p", "l", "r"};
    const Side side = sideOf(position);
    if (side == Central) return QLatin1String(central);
    return QLatin1String(stem) + QLatin1String(suffixes[side]);
}

}  // namespace

QString Command::expanderObjectPrefix(int position) {
    // Position 3 gives "exp-l_" and position 0 gives "expander_". The closing underscore parts the
    // prefix from the model code that expanderModelCode cuts out.
    return sideOf(position) == Central ? QStringLiteral("expander_") : sideName(position, "", "exp-") + "_";
}

bool Command::isExpanderObjectName(const QString& name) {
    // These five positions yield every distinct prefix; 5 to 7 would only repeat them.
    for (int position : {0, 1, 2, 3, 4})
        if (name.startsWith(expanderObjectPrefix(position))) return true;
    return false;
}

std::vector<Object3D*> Command::expanderObjects() {
    std::vector<Object3D*> bodies;
    // The empty result lets the callers loop without a scene check of their own.
    if (!scene) return bodies;
    for (Object3D* object : scene->getObjects3D(false))
        if (isExpanderObjectName(object->name)) bodies.push_back(object);
    return bodies;
}

QString Command::handlersObjectName(int position) {
    return sideName(position, "handlers", "han-");
}

QString Command::connectorsObjectName(int position) {
    return sideName(position, "connectors", "con-");
}

QString Command::supportsObjectName(int side) {
    // Takes 3 and 4 alone as sides: unlike the other names, 6 and 7 are not folded here and give
    // the plain name.
    if (side == 3) return QStringLiteral("supports-l");
    if (side == 4) return QStringLiteral("supports-r");
    return QStringLiteral("supports");
}

int Command::expanderPositionForScheme() {
    if (!wizard) return 0;
    if (wizard->isRightMiniScheme()) return 4;
    if (wizard->isLeftMiniScheme()) return 3;
    return 0;
}

Object3D* Command::findExpanderObject(int position) {
    return scene ? scene->getFirstObject3DContaining(expanderObjectPrefix(position)) : nullptr;
}

QString Command::expanderObjectName(int position) {
    const Object3D* expander = findExpanderObject(position);
    return expander ? expander->name : QString();
}

// The model code is what follows the prefix in the object's name, with hyphens for underscores: at
// position 3, "exp-l_ab_12" becomes "ab-12". The cut is by length, so it counts on the prefix
// standing at the start of the name. Empty when the position is out of range or no expander is
// found.
QString Command::expanderModelCode(int position) {
    if (position < 0 || position > 7) return QString();
    const QString name = expanderObjectName(position);
    if (name.isEmpty()) return QString();
    return name.mid(expanderObjectPrefix(position).size()).replace('_', '-');
}

bool Command::hasAnyExpander() {
    // An expander whose name ends right after its prefix has an empty code and does not count.
    for (int position = 0; position <= 7; ++position)
        if (!expanderModelCode(position).isEmpty()) return true;
    return false;
}

QString Command::activationSchemeText(int position) {
    QString text = tr("None");
    const QString name = expanderObjectName(position);
    // Only names ending in a small "p" get an activation text; others, and a missing expander with
    // its empty name, keep "None". Should a name hold both numbers, the later test wins.
    if (!name.endsWith('p')) return text;
    if (name.contains(QLatin1String("720"))) text = tr("5 activations = 1mm");
    if (name.contains(QLatin1String("730"))) text = tr("4 activations = 1mm");
    return text;
}

Object3D* Command::findHandlersObject(int position) {
    return scene ? scene->getObject3D(handlersObjectName(position)) : nullptr;
}

Object3D* Command::findConnectorsObject(int position) {
    return scene ? scene->getObject3D(connectorsObjectName(position)) : nullptr;
}

Object3D* Command::findSupportsObject(int side) {
    return scene ? scene->getObject3D(supportsObjectName(side)) : nullptr;
}

namespace {

void removeContaining(CustomOpenGLScene* scene, const QString& text) {
    for (Object3D* object : scene->getObjects3DContaining(text))
        scene->removeObject3D(object, false);
}

}  // namespace

void Command::removeHandlersObject(int position) {
    if (scene) scene->removeObject3DNamed(handlersObjectName(position), false);
}

void Command::removeConnectorsObject(int position) {
    if (scene) scene->removeObject3DNamed(connectorsObjectName(position), false);
}

void Command::removeExpanderObjects() {
    if (!scene) return;
    // The bodies are gathered in a vector of their own first, so removing them from the scene does
    // not disturb this loop.
    for (Object3D* object : expanderObjects())
        scene->removeObject3D(object, false);
    // The central names carry no hyphen, so the hyphenated searches below would miss them; they go
    // by their exact names.
    scene->removeObject3DNamed(QStringLiteral("connectors"), false);
    scene->removeObject3DNamed(QStringLiteral("handlers"), false);
    removeContaining(scene, QStringLiteral("con-"));
    removeContaining(scene, QStringLiteral("han-"));
    removeContaining(scene, QStringLiteral("supports-"));
}

void Command::setExpandersVisible(bool visible) {
    for (Object3D* object : expanderObjects())
        object->setVisible(visible);
}

void Command::setExpandersOpacity(float alpha) {
    for (Object3D* object : expanderObjects())
        object->setAlpha(alpha);
}

void Command::setConnectorsVisible(bool visible) {
    if (!scene) return;
    // The short text matches the central "connectors" as well as the "con-" names of the sides.
    for (Object3D* object : scene->getObjects3DContaining(QStringLiteral("con")))
        object->setVisible(visible);
}

// Writes p and normal only when the handle vertex exists; otherwise both keep what the caller put
// in, so they need usable starting values. The normal also stays untouched when the mesh has no
// normal for that index.
void Command::handlerPoint(int index, point& p, point& normal, int position, point direction) {
    if (position == 8) position = expanderPositionForScheme();
    const Object3D* handles = findHandlersObject(position);
    const meshkernel::Mesh* mesh = handles ? handles->mesh : nullptr;
    if (!mesh || index < 0 || std::size_t(index) >= mesh->vertices.size()) {
        qDebug() << "No handle" << index << "for position" << position;
        return;
    }
    p = mesh->vertices[index];
    if (std::size_t(index) < mesh->normals.size()) normal = mesh->normals[index];

    // Raised TAD rings lift the arm ends: the handles of these schemes sit lower by half the excess.
    const int s = wizard ? wizard->scheme() : -1;
    const bool everyIndex =
        schemetraits::isK2720FourTadArms(s) || schemetraits::isZevo(s) || schemetraits::isK2730Tads(s);
    // For these schemes just handles 0 and 1 are shifted; the rest stay at their mesh vertices.
    const bool firstTwo =
        (index == 0 || index == 1) && (schemetraits::isK2720TwoTadArms(s) || schemetraits::isK2720K3811(s));
    if (!everyIndex && !firstTwo) return;
    const float h = wizard->tadRingHeight();
    // With h = 2.3 the point moves back by 0.5 times direction. The direction is not normalised
    // here, so its length scales the shift, and a zero direction leaves p at the vertex.
    if (meshkernel::len(direction) > 0.0f && h > 1.0f) p = p - direction * ((h - 1.3f) * 0.5f);
}

// Prefers the plane through the first three handle vertices, whose order decides which way the
// normal points. Without at least four vertices it falls back to the Y axis of the expander's
// frame.
point Command::handlersPlaneNormal(int position) {
    if (position == 8) position = expanderPositionForScheme();
    const Object3D* handles = findHandlersObject(position);
    if (handles && handles->mesh && handles->mesh->vertices.size() >= 4) {
        const auto& v = handles->mesh->vertices;
        point n = meshkernel::cross(v[1] - v[0], v[2] - v[0]);
        const float length = meshkernel::len(n);
        // Three vertices on one line have a zero cross product; the fixed axis avoids dividing by
        // zero.
        return length > 0.0f ? n / length : point(1, 0, 0);
    }
    const Object3D* expander = findExpanderObject(position);
    if (expander && expander->mesh) return expander->mesh->getFrameAxisY();
    // Neither element: the Y axis of an unplaced (identity) frame.
    qDebug() << "No handles or expander for position" << position;
    return point(0, 1, 0);
}

float Command::tadRingRadius(bool reduced) {
    const Object3D* custom =
        scene ? scene->getFirstObject3DContaining(QStringLiteral("custom_ring")) : nullptr;
    // A hand-made ring keeps its radius as the first value of its mesh; without one the project's applies.
    if (custom && custom->mesh && !custom->mesh->vertex_values.empty())
        return custom->mesh->vertex_values.front() - (reduced ? 0.1f : 0.0f);
    const float radius = wizard ? wizard->tadRingRadius() : 0.0f;
    // The reduction differs by source: a project radius of 5 gives 4.75, a hand-made one of 5
    // gives 4.9.
    return radius - (reduced ? 0.25f : 0.0f);
}

// Manual alignment only reveals the hand-made rings; otherwise each screw with a mesh gets a
// generated ring, unless its ring name is already taken.
void Command::showTadRings() {
    if (!scene || !wizard) return;
    if (wizard->isManuallyAligned()) {
        for (Object3D* ring : scene->getObjects3DContaining(QStringLiteral("custom_ring"))) {
            ring->setVisible(true);
            ring->setAlpha(0.75f);
        }
        return;
    }
    const float radius = wizard->tadRingRadius();
    for (Object3D* screw : scene->getObjects3DContaining(QStringLiteral("screw_"))) {
        bool ok = false;
        // Skips the six characters of "screw_", so "screw_12" leads to "ring_12". A remainder that
        // is not a whole number counts as 0.
        int number = screw->name.mid(6).toInt(&ok, 10);
        if (!ok) number = 0;
        const QString ringName = QStringLiteral("ring_%1").arg(number);
        // Keeps repeated calls from adding duplicates. A ring already present is not rebuilt, so a
        // changed radius shows only after hideTadRings has removed the old one.
        if (scene->getObject3D(ringName) || !screw->mesh) continue;
        meshkernel::Mesh* ring = makeRingMesh(1.125f, radius, 60);
        if (!ring) continue;
        const meshkernel::Mesh* frame = screw->mesh;
        // Carries the ring from its own frame at the origin to the screw's: its X axis goes to the
        // frame's X and its Z axis to the frame's Y.
        const meshkernel::xform xf = meshkernel::frameToFrameXform(
            point(0, 0, 0), point(1, 0, 0), point(0, 0, 1), frame->getFrameOrigin(), frame->getFrameAxisX(),
            frame->getFrameAxisY());
        meshkernel::apply_xform(ring, xf, true, true);
        Object3D* added = scene->addObject3D(ring, ringName, false, false);
        if (!added) continue;
        added->setColor(QColor(202, 53, 83, 255));
        added->setAlpha(0.99f);
        added->persistent = false;
    }
}

void Command::hideTadRings() {
    if (!scene || !wizard) return;
    if (wizard->isManuallyAligned()) {
        // Hidden rather than removed, since showTadRings can rebuild generated rings but not
        // hand-made ones.
        for (Object3D* ring : scene->getObjects3DContaining(QStringLiteral("custom_ring")))
            ring->setVisible(false);
        return;
    }
    // A name such as "custom_ring_1" also contains "ring_", so the check on "custom" is what
    // spares hand-made rings.
    for (Object3D* ring : scene->getObjects3DContaining(QStringLiteral("ring_")))
        if (!ring->name.contains(QLatin1String("custom"))) scene->removeObject3D(ring, false);
}
