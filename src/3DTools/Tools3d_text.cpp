// Text made of the catalogue's 3-D glyphs: the bare glyph text, labels on a plate and engraving.
#include <easylogging++.h>
#include <QDebug>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "3DTools/Tools3d.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/rt/rtCore.h"
#include "MeshKernel/subdiv.h"
#include "catalogue/ringsglyphs.h"

using meshkernel::BooleanOp;
using meshkernel::BoundingBox;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

constexpr char16_t carriageReturn = u'\r';

// The glyph text before it is put anywhere: the merged lines, and where the pen stood at the end.
struct Layout {
    std::unique_ptr<Mesh> text;  // null: no line at all
    float pen = 0.0f;
    float gap = 0.0f;
};

BoundingBox boxOf(Mesh* mesh) {
    mesh->need_bounding_box(true);
    return mesh->bounding_box;
}

void transform(Mesh* mesh, const xform& xf) {
    meshkernel::apply_xform(mesh, xf, true, true);
}

// Half a turn about the y axis through c.
xform halfTurnAboutY(const point& c) {
    return xform::trans(c[0], c[1], c[2]) * xform::scale(-1, 1, -1) * xform::trans(-c[0], -c[1], -c[2]);
}

Layout layOut(const QString& text, float size, float glyphDepthScale, float lineStep) {
    Layout layout;
    layout.gap = 0.3f * size;
    std::vector<Mesh*> lines, glyphs;
    float lineOffset = 0.0f;
    const auto closeLine = [&] {
        auto* line = new Mesh;
        meshkernel::appendMeshes(line, glyphs, true);
        glyphs.clear();
        lines.push_back(line);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            layout.pen += layout.gap + size;
            continue;
        }
        if (c == carriageReturn) {
            closeLine();
            layout.pen = 0.0f;
            lineOffset += lineStep;
            continue;
        }
        Mesh* glyph = characterMesh(c);
        if (!glyph) continue;
        transform(glyph, xform::scale(size, glyphDepthScale, size));
        const float width = boxOf(glyph).size()[0];
        // The text's first glyph stays where the catalogue centred it.
        if (i == 0) {
            layout.pen += width / 2 + layout.gap;
        } else {
            transform(glyph, xform::trans(layout.pen + width / 2, 0, lineOffset));
            layout.pen += width + layout.gap;
        }
        glyphs.push_back(glyph);
    }
    if (!glyphs.empty()) closeLine();
    if (lines.empty()) return layout;
    if (lines.size() >= 2) {
        for (Mesh* line : lines) {
            if (line->vertices.empty()) continue;
            transform(line, xform::trans(-boxOf(line).center()[0], 0, 0));
        }
    }
    layout.text = std::make_unique<Mesh>();
    meshkernel::appendMeshes(layout.text.get(), lines, true);
    return layout;
}

Mesh* box(const BoundingBox& b) {
    const float corners[6] = {b.min[0], b.min[1], b.min[2], b.max[0], b.max[1], b.max[2]};
    return meshkernel::MeshGenerator().box(corners);
}

Mesh* box(const point& min, const point& max) {
    BoundingBox b;
    b.add(min);
    b.add(max);
    return box(b);
}

// The slots cut into the plate's top edge: 1 wide, 0.65 deep, at the centre and every 1.5 out to the
// half width and one step beyond.
Mesh* notchBoxes(const BoundingBox& plate) {
    const float cx = plate.center()[0], halfWidth = plate.size()[0] / 2;
    const float y0 = plate.min[1] - 0.1f, y1 = plate.max[1] + 0.1f;
    const float z0 = plate.max[2] - 0.65f, z1 = plate.max[2] + 0.1f;
    std::vector<Mesh*> cuts;
    const auto slotAt = [&](float x) {
        cuts.push_back(box(point(x - 0.5f, y0, z0), point(x + 0.5f, y1, z1)));
    };
    float offset = 0.0f;
    slotAt(cx);
    while (offset < halfWidth) {
        offset += 1.5f;
        slotAt(cx + offset);
        slotAt(cx - offset);
    }
    auto* all = new Mesh;
    meshkernel::appendMeshes(all, cuts, true);
    return all;
}

// Replaces the model's content by the result's, keeping the caller's pointer valid.
void replaceContent(Mesh* model, Mesh* result) {
    model->clear();
    meshkernel::appendMesh(model, result, true);
}

}  // namespace

Mesh* Tools3D::textMesh(const QString& text, float size, bool linesUpward, float depth) {
    return layOut(text, size, depth / 1.5f, (linesUpward ? 3.5f : -3.5f) * size).text.release();
}

Mesh* Tools3D::textToMesh(const QString& text, BoundingBox& plateBox, float size, bool turn, bool notches) {
    Layout layout = layOut(text, size, 1.0f, 3.5f * size);
    if (!layout.text) return nullptr;
    std::unique_ptr<Mesh> glyphs = std::move(layout.text);

    BoundingBox textBox = boxOf(glyphs.get());
    textBox.add(point(0, 0, 1.5f));
    textBox.add(point(0, 0, -1.5f));
    if (text.endsWith(QChar(u' '))) textBox.add(point(layout.pen - layout.gap, 0, 0));
    plateBox.add(point(textBox.min[0] - 0.6f * size, textBox.min[1] + 0.5f, textBox.min[2] - 0.3f * size));
    plateBox.add(point(textBox.max[0] + 0.6f * size, textBox.max[1] + 0.25f, textBox.max[2] + 0.6f * size));

    std::unique_ptr<Mesh> plate(box(plateBox));
    for (int i = 0; i < 3; ++i)
        meshkernel::subdiv(plate.get(), 0);
    if (notches) {
        std::unique_ptr<Mesh> cuts(notchBoxes(plateBox));
        plate = meshkernel::booleanToMesh(BooleanOp::Difference, plate.get(), cuts.get());
        // Here and below a boolean that leaves no faces has failed: there is no label without them.
        if (!plate || plate->faces.empty()) {
            LOG(INFO) << "textToMesh: cutting the notches failed";
            return nullptr;
        }
    }
    std::unique_ptr<Mesh> label = meshkernel::booleanToMesh(BooleanOp::Union, plate.get(), glyphs.get());
    if (!label || label->faces.empty()) {
        LOG(INFO) << "textToMesh: joining the text to its plate failed";
        return nullptr;
    }
    if (turn) {
        transform(label.get(), halfTurnAboutY(plateBox.center()));
        if (text.contains(QChar(carriageReturn))) transform(label.get(), xform::trans(0, 0, 1.5f * size));
    } else {
        transform(label.get(), xform::trans(0, 0, -0.2f));
    }
    return label.release();
}

bool Tools3D::embossText(Mesh* mesh, const point& direction, const QString& text, bool keepOrientation) {
    const point& d = direction;
    QString words = text;
    words.replace(QChar(u' '), QChar(carriageReturn));
    std::unique_ptr<Mesh> glyphs(textMesh(words, 1.75f, false, 1.5f));
    if (!glyphs || glyphs->faces.empty()) return false;

    // The far side along d: the box centre carried to the level of the farthest vertex.
    float lowest = 0, highest = 0;
    point nearVertex, farVertex;
    getExtremesAlongDirection(mesh, d, lowest, highest, nearVertex, farVertex);
    const BoundingBox model = boxOf(mesh);
    point place = model.center() + d * meshkernel::dot(farVertex - model.center(), d);

    bool supported = false;
    point n = d;
    {
        meshkernel::rtCore rays(mesh);
        const point origin = place + d * 20.0f, back = -d;
        if (rays.intersect(origin.data(), back.data(), 0.0f, 1e30f, false)) {
            qDebug() << "Found support";
            n = mesh->faceNormal(int(rays.hitFaceId()));
            place = place + d * (20.0f - rays.hitDistance());
            supported = meshkernel::dot(d, n) > 0;
        } else {
            qDebug() << "Missing support!";
        }
    }

    // Fit the text within 0.7 of the model's width and height.
    const BoundingBox textBox = boxOf(glyphs.get());
    const point textSize = textBox.size(), modelSize = model.size();
    float w = 1.0f;
    if (textSize[0] > 0.7f * modelSize[0] || textSize[2] > 0.7f * modelSize[2])
        w = std::fmin(0.7f * modelSize[0] / textSize[0], 0.7f * modelSize[2] / textSize[2]);

    xform placement = xform::trans(place[0], place[1], place[2]);
    // A signed test would skip the turn for most normals.
    const float deviation =
        std::max({std::fabs(d[0] - n[0]), std::fabs(d[1] - n[1]), std::fabs(d[2] - n[2])});
    if (supported && deviation > 0.00001f)
        placement =
            placement * meshkernel::rotation_from_to(meshkernel::dpoint(d), meshkernel::dpoint(n), 0.000001);
    if (!keepOrientation) placement = placement * xform::scale(-1, -1, 1);
    const point c = textBox.center();
    transform(glyphs.get(), placement * xform::scale(w, 1, w) * xform::trans(-c[0], -c[1], -c[2]));
    for (int i = 0; i < 2; ++i)
        meshkernel::subdiv(glyphs.get(), 0);

    // A boolean that leaves no faces has failed here too: the model would be gone.
    std::unique_ptr<Mesh> engraved;
    if (supported) {
        engraved = meshkernel::booleanToMesh(BooleanOp::Difference, mesh, glyphs.get());
    } else {
        // A plate 2 wider than the text on every side, sunk by three quarters of its thickness.
        const point half(w * textSize[0] / 2 + 2, textSize[1] / 2, w * textSize[2] / 2 + 2);
        const xform plateFrame = xform::trans(-d[0] * 0.75f * textSize[1], -d[1] * 0.75f * textSize[1],
                                              -d[2] * 0.75f * textSize[1]) *
                                 placement;
        // Widen it to reach 0.5 beyond the farthest model wall found sideways from its two long edges.
        float farthest = 0.0f;
        {
            meshkernel::rtCore rays(mesh);
            const point edges[2] = {plateFrame * point(0, half[1], half[2]),
                                    plateFrame * point(0, -half[1], -half[2])};
            const point sideways[2] = {point(1, 0, 0), point(-1, 0, 0)};
            for (const point& from : edges)
                for (const point& along : sideways)
                    if (rays.intersect(from.data(), along.data(), 0.0f, 1e30f, false))
                        farthest = std::max(farthest, rays.hitDistance());
        }
        const float widen = std::max(0.0f, farthest - half[0] + 0.5f);
        std::unique_ptr<Mesh> plate(
            box(point(-half[0] - widen, -half[1], -half[2]), point(half[0] + widen, half[1], half[2])));
        transform(plate.get(), plateFrame);
        const std::unique_ptr<Mesh> withPlate =
            meshkernel::booleanToMesh(BooleanOp::Union, mesh, plate.get());
        if (withPlate && !withPlate->faces.empty()) {
            transform(glyphs.get(), xform::trans(-d[0] * 0.25f, -d[1] * 0.25f, -d[2] * 0.25f));
            engraved = meshkernel::booleanToMesh(BooleanOp::Difference, withPlate.get(), glyphs.get());
        }
    }
    if (!engraved || engraved->faces.empty()) {
        LOG(INFO) << "embossText: the boolean failed; the model is kept";
        return false;
    }
    replaceContent(mesh, engraved.release());
    fillHoles(mesh, true, true, 5);
    return true;
}
