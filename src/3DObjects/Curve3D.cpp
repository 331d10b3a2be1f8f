/*
 * Holds a polyline with either one colour or a colour per point, draws it as a line strip and
 * answers nearest-point, nearest-segment and bounding queries on it. The point list is the source
 * of three derived things: the vertex buffer, the kd-tree and a lazily computed bounding box. Code
 * that changes the points has to bring all three up to date, which setPoints and transform do
 * through initGeometry, a new tree and a cleared boxValid. Buffer creation and destruction happen
 * inside a ViewContextScope; without a context the upload is skipped and the curve draws nothing
 * until a later one succeeds.
 */
#include "3DObjects/Curve3D.h"

#include <easylogging++.h>

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QVector3D>
#include <algorithm>
#include <limits>

#include "3DObjects/GlFeatures.h"
#include "3DObjects/ViewContextScope.h"
#include "MeshKernel/kdtree.h"

using meshkernel::point;

namespace {

// The largest finite float, the start value for an empty box: the first point replaces both
// corners.
constexpr float kBoxInit = 3.4028235e38f;

}  // namespace

// Region tells which part of the segment is nearest: -1 for end a, 1 for end b, 0 for the inside.
// The inside distance is the parallelogram area over the base: for a (0, 0, 0), b (4, 0, 0) and p
// (1, 3, 0) the cross product has length 12, and 12 / 4 is 3.
float pointSegmentDistance(const point& p, const point& a, const point& b, int& region) {
    const point v = b - a, w = p - a;
    // Also catches a segment of zero length, whose dot product is 0, so the division at the end
    // never sees a zero length.
    if (meshkernel::dot(v, w) <= 0.0f) {
        region = -1;
        return meshkernel::len(w);
    }
    if (meshkernel::dot(v, p - b) >= 0.0f) {
        region = 1;
        return meshkernel::dist(p, b);
    }
    region = 0;
    return meshkernel::len(meshkernel::cross(v, w)) / meshkernel::len(v);
}

Curve3D::Curve3D(std::vector<point> points_, const RGB& colour_, const QString& name_, bool closed_,
                 QOpenGLWidget* view_)
    : vertexBuffer(QOpenGLBuffer::VertexBuffer), colour(colour_), name(name_), view(view_) {
    takePoints(std::move(points_), closed_);
    initGeometry();
}

Curve3D::Curve3D(std::vector<point> points_, std::vector<point> pointColours_, const RGB& colour_,
                 const QString& name_, bool closed_, QOpenGLWidget* view_)
    : vertexBuffer(QOpenGLBuffer::VertexBuffer), colour(colour_), name(name_), view(view_) {
    // Colours are used only if there is one for each point; otherwise they are dropped and the
    // single colour applies. This must be settled before takePoints, which appends the closing
    // colour on the strength of it.
    pointColored = points_.size() == pointColours_.size();
    if (pointColored) pointColours = std::move(pointColours_);
    takePoints(std::move(points_), closed_);
    initGeometry();
}

// A closed curve repeats its first point (and colour) at the end; with no first point there is nothing to
// close.
void Curve3D::takePoints(std::vector<point> given, bool closed_) {
    points = std::move(given);
    // Points A, B, C given as closed are stored as A, B, C, A, so the strip and the segment search
    // cover the closing edge without a special case.
    closed = closed_ && !points.empty();
    if (closed) {
        points.reserve(points.size() + 1);
        points.push_back(points.front());
        if (pointColored) pointColours.push_back(pointColours.front());
    }
    kdTree = std::make_unique<meshkernel::KDtree>(points);
}

Curve3D::~Curve3D() {
    if (!vertexBuffer.isCreated()) return;
    const ViewContextScope scope(view);
    vertexBuffer.destroy();
}

void Curve3D::initGeometry() {
    const ViewContextScope scope(view);
    if (!scope.context()) {
        LOG(INFO) << "Curve3D " << name.toStdString() << ": no OpenGL context, geometry not uploaded";
        return;
    }
    if (!vertexBuffer.isCreated()) {
        initializeOpenGLFunctions();
        if (!vertexBuffer.create()) {
            LOG(INFO) << "Curve3D " << name.toStdString() << ": vertex buffer not created";
            return;
        }
    }
    upload();
}

void Curve3D::upload() {
    const int n = int(points.size());
    std::vector<float> records;
    if (pointColored) {
        // Coloured records interleave x, y, z, r, g, b, that is 24 bytes a point; plain ones are
        // x, y, z in 12 bytes. draw() sets its strides and offsets to match. Each loop pass writes
        // its own slice, so the passes can run in parallel.
        records.resize(std::size_t(n) * 6);
#pragma omp parallel for schedule(static)
        for (int i = 0; i < n; ++i) {
            const point &p = points[std::size_t(i)], &c = pointColours[std::size_t(i)];
            std::copy(p.data(), p.data() + 3, records.begin() + 6 * i);
            std::copy(c.data(), c.data() + 3, records.begin() + 6 * i + 3);
        }
    } else {
        records.resize(std::size_t(n) * 3);
#pragma omp parallel for schedule(static)
        for (int i = 0; i < n; ++i) {
            const point& p = points[std::size_t(i)];
            std::copy(p.data(), p.data() + 3, records.begin() + 3 * i);
        }
    }
    vertexBuffer.bind();
    vertexBuffer.allocate(records.data(), int(records.size() * sizeof(float)));
    vertexBuffer.release();
}

void Curve3D::draw(QOpenGLShaderProgram* program, bool seeThroughPass) {
    if (!visible || !program || !vertexBuffer.isCreated()) return;
    const int n = int(points.size());
    vertexBuffer.bind();
    const int position = program->attributeLocation("a_position");
    const int colourAttribute = pointColored ? program->attributeLocation("a_color") : -1;
    program->enableAttributeArray(position);
    if (pointColored) {
        program->setAttributeBuffer(position, GL_FLOAT, 0, 3, 24);
        program->enableAttributeArray(colourAttribute);
        // The colour starts 12 bytes into each record, after the three position floats.
        program->setAttributeBuffer(colourAttribute, GL_FLOAT, 12, 3, 24);
    } else {
        program->setAttributeBuffer(position, GL_FLOAT, 0, 3, 12);
        program->setUniformValue("lineColor", QVector3D(colour[0], colour[1], colour[2]));
    }

    // The hidden-line pass stays thin whatever the curve's own width, so hidden parts read as hints.
    const bool wide = wideLinesAllowed();
    glLineWidth(seeThroughPass ? 0.1f : wide ? float(std::max(1, lineWidth)) : 1.0f);
    glEnable(GL_LINE_SMOOTH);
    glDrawArrays(GL_LINE_STRIP, 0, n);
    glLineWidth(1.0f);
    glDisable(GL_LINE_SMOOTH);

    // Thick strips show notches at their bends; round points on the joints fill them. Only the OpenGL 2
    // set has smooth points, and a width up to 2 needs none (its point size would not be positive).
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    // A line of width 5 gets joint points of size 3.
    const float pointSize = float(lineWidth - 2);
    if (!seeThroughPass && context && context->format().majorVersion() <= 2 && pointSize > 0.0f) {
        setPointSize(pointSize);
        glEnable(GL_POINT_SMOOTH);
        glDrawArrays(GL_POINTS, 0, n);
        glDisable(GL_POINT_SMOOTH);
        setPointSize(1.0f);
    }

    program->disableAttributeArray(position);
    if (pointColored) program->disableAttributeArray(colourAttribute);
    vertexBuffer.release();
}

point Curve3D::getPoint(int i) const {
    if (i < 0 || i >= int(points.size())) return point(0, 0, 0);
    return points[std::size_t(i)];
}

// With a bad index, or on a curve without point colours, out keeps the value the caller put in it.
void Curve3D::getPointColor(int i, RGB& out) const {
    if (i < 0 || i >= int(pointColours.size())) return;
    const point& c = pointColours[std::size_t(i)];
    out = {c[0], c[1], c[2]};
}

// Turns a pointer into the point storage back into an index. Any of a point's three floats will
// do: an offset of 7 floats gives index 2. A pointer outside the storage gives -1.
int Curve3D::getPointIndex(const float* address) const {
    if (points.empty()) return -1;
    const float* start = points.front().data();
    const float* end = start + 3 * points.size();
    if (address < start || address >= end) return -1;
    return int((address - start) / 3);
}

// Refining puts the midpoint between each pair of neighbours, so 3 points become 5 and the
// originals sit at the even indices.
std::vector<point> Curve3D::getPoints(bool refine) const {
    if (!refine || points.size() < 2) return points;
    std::vector<point> refined;
    refined.reserve(points.size() * 2 - 1);
    refined.push_back(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        refined.push_back((points[i - 1] + points[i]) * 0.5f);
        refined.push_back(points[i]);
    }
    return refined;
}

// The limit here and in getNearestPoint is a squared distance, while getNearestPointToRay takes a
// plain one and squares it itself.
int Curve3D::getNearestPointIndex(const point& p, float maxDist2) const {
    return kdTree->nearest_index(p.data(), maxDist2);
}

point Curve3D::getNearestPoint(const point& p, float maxDist2) const {
    const float* q = kdTree->nearest_point(p.data(), maxDist2);
    // A miss comes back as the origin, which looks the same as a curve point lying there;
    // getNearestPointToRay reports a miss by returning false.
    return q ? point(q[0], q[1], q[2]) : point(0, 0, 0);
}

bool Curve3D::getNearestPointToRay(const point& origin, const point& direction, float maxDist,
                                   point& out) const {
    const float* q = kdTree->nearest_to_ray(origin.data(), direction.data(), maxDist * maxDist);
    if (!q) return false;
    out = point(q[0], q[1], q[2]);
    return true;
}

// Segment j runs from point j to point j + 1. With fewer than two points the segment stays -1 and
// the result is infinity.
float Curve3D::getNearestSegment(const point& p, int& segment, int& region) const {
    segment = -1;
    region = 0;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t j = 1; j < points.size(); ++j) {
        int r = 0;
        const float d = pointSegmentDistance(p, points[j - 1], points[j], r);
        // The strict comparison keeps the earlier segment on a tie: a point nearest to a shared
        // joint is reported as region 1 of the segment before it.
        if (d < best) {
            best = d;
            segment = int(j - 1);
            region = r;
        }
    }
    return best;
}

bool Curve3D::isClosed() const {
    if (points.empty()) return false;
    // Open input also counts as closed when its ends nearly meet. The limit is on the squared
    // distance, so it is about 0.03 units; a single point passes as well.
    return closed || meshkernel::dist2(points.back(), points.front()) < 0.001f;
}

// The box is computed once and reused until boxValid is cleared. An empty curve leaves min and max
// as they were, because its inverted box loses both comparisons.
void Curve3D::expandBoundingBox(point& min, point& max) const {
    if (!boxValid) {
        boxMin = point(kBoxInit, kBoxInit, kBoxInit);
        boxMax = point(-kBoxInit, -kBoxInit, -kBoxInit);
        for (const point& p : points) {
            boxMin = boxMin.min(p);
            boxMax = boxMax.max(p);
        }
        boxValid = true;
    }
    min = min.min(boxMin);
    max = max.max(boxMax);
}

void Curve3D::expandBoundingRadius(const point& centre, float& radius) const {
    // Without points the box is the empty one, whose diagonal would swamp every radius.
    if (!visible || points.empty()) return;
    if (!boxValid) {
        // lo and hi are thrown away; the call is made to fill boxMin and boxMax.
        point lo, hi;
        expandBoundingBox(lo, hi);
    }
    // Uses the sphere around the box, not the points themselves: a box diagonal of 10 whose middle
    // lies 3 from centre asks for a radius of at least 8.
    radius = std::max(
        radius, meshkernel::len(boxMax - boxMin) / 2 + meshkernel::len(centre - (boxMin + boxMax) * 0.5f));
}

void Curve3D::setPoints(const std::vector<point>& newPoints) {
    kdTree.reset();
    points = newPoints;
    kdTree = std::make_unique<meshkernel::KDtree>(points);
    boxValid = false;
    // Destroying the buffer needs the context current; initGeometry then creates a new one and
    // uploads into it.
    const ViewContextScope scope(view);
    if (vertexBuffer.isCreated()) vertexBuffer.destroy();
    initGeometry();
}

// With keepTree the search tree still reflects the old positions, so the caller has to run
// rebuildKDtree before relying on nearest-point queries again.
void Curve3D::transform(const meshkernel::xform& m, bool keepTree) {
    for (point& p : points)
        p = m * p;
    boxValid = false;
    if (!keepTree) rebuildKDtree();
    initGeometry();
}

void Curve3D::rebuildKDtree() {
    kdTree = std::make_unique<meshkernel::KDtree>(points);
    boxValid = false;
}

void Curve3D::setColor(const QColor& c) {
    colour = {float(c.redF()), float(c.greenF()), float(c.blueF())};
    initGeometry();
}

void Curve3D::setUniformColor(const QColor& c) {
    setColor(c);
}

QColor Curve3D::getColor() const {
    return QColor(int(colour[0] * 255), int(colour[1] * 255), int(colour[2] * 255), 255);
}
