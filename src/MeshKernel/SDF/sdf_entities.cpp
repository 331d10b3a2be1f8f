/*
 * Computes signed distances to solids, negative inside and positive outside, for primitives,
 * sampled sweeps, mesh surfaces and combinations of these. A node's constructor sets an
 * axis-aligned box, and distance usually answers a fixed positive constant beyond it, so the
 * costly formula or tree search runs only near the shape. lowerBound covers a whole region with
 * one value that the distances in it should not undercut; a positive bound means no surface passes
 * through the region. Unions and differences ask their children for both values and merge them, so
 * a child's box must be right before its parent reads it. Constructors do the preparation, after
 * which evaluation reads shared data and writes only per-thread search hints. Nodes handed to the
 * collector are deleted by it.
 */
#include "MeshKernel/SDF/sdf_entities.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

#include "MeshKernel/alignment.h"
#include "MeshKernel/base/messages.h"

namespace meshkernel {
namespace {

// The smallest box around the points added so far; local to one call, so nothing is shared or locked.
template <class T>
struct BoxAccumulator {
    Vec<3, T> lo, hi;
    bool any = false;

    // The first point sets both corners, so lo and hi need no starting values; they mean nothing
    // while any is false.
    void add(const Vec<3, T>& p) {
        if (!any) {
            lo = hi = p;
            any = true;
            return;
        }
        lo = lo.min(p);
        hi = hi.max(p);
    }
    // Merges a box by adding its two corners. An empty one is skipped because its corners were
    // never set, as happens for a thread that kept no points.
    void add(const BoxAccumulator& o) {
        if (!o.any) return;
        add(o.lo);
        add(o.hi);
    }
    // The box grown by margin on every side; with no point added, the margin's box around the origin.
    SDF_Bounds bounds(double margin) const {
        SDF_Bounds b;
        for (int a = 0; a < 3; ++a) {
            const double l = any ? double(lo[a]) : 0.0, h = any ? double(hi[a]) : 0.0;
            // A single point at 2 with margin 0.5 gives min 1.5 and size 1: the margin counts once
            // in min and twice in size.
            b.min[a] = l - margin;
            b.size[a] = (h - l) + 2 * margin;
        }
        return b;
    }
};

dpoint toDouble(const point& p) {
    return dpoint(p[0], p[1], p[2]);
}
point toFloat(const dpoint& p) {
    return point(float(p[0]), float(p[1]), float(p[2]));
}

BoxAccumulator<float> pointsBox(const std::vector<point>& points) {
    BoxAccumulator<float> box;
    for (const point& p : points)
        box.add(p);
    return box;
}

// p mapped by m as a homogeneous point, divided by w.
dpoint mapPoint(const xform& m, const dpoint& p) {
    dpoint q;
    for (int r = 0; r < 3; ++r)
        q[r] = m(r, 0) * p[0] + m(r, 1) * p[1] + m(r, 2) * p[2] + m(r, 3);
    // For an affine matrix, whose last row is 0, 0, 0, 1, w is 1 and the division changes nothing.
    const double w = m(3, 0) * p[0] + m(3, 1) * p[1] + m(3, 2) * p[2] + m(3, 3);
    return q / w;
}

// What a bound gives up for rounding: the nearest point a tree finds for a float query may lie a few
// float steps farther than the exact one.
constexpr double kBoundSlack = 0.001;

dpoint regionCentre(const SDF_Bounds& r) {
    return dpoint(r.min[0] + 0.5 * r.size[0], r.min[1] + 0.5 * r.size[1], r.min[2] + 0.5 * r.size[2]);
}

// How far a point of the region lies from its centre at most.
double halfDiagonal(const SDF_Bounds& r) {
    return 0.5 * len(dpoint(r.size[0], r.size[1], r.size[2]));
}

// A lower bound on the distance from any point of the region to the tree's points, from the point nearest
// the region's centre; infinity for a tree over no points.
double pointsBound(const KDtree& tree, const SDF_Bounds& region) {
    const dpoint c = regionCentre(region);
    const point q = toFloat(c);
    const float* s = tree.nearest_point(q.data(), std::numeric_limits<float>::max());
    if (!s) return std::numeric_limits<double>::infinity();
    // Triangle inequality: no point of the region is nearer to a tree point than the centre is,
    // less the half diagonal. With the centre 5 away and a half diagonal of 1 the bound is 3.999.
    // Close to the points it goes negative, which is still a valid bound.
    return len(c - dpoint(s[0], s[1], s[2])) - halfDiagonal(region) - kBoundSlack;
}

}  // namespace

// --- the base: box and bounds ---

SDF_Base::~SDF_Base() = default;

// The plain base encloses nothing, so it answers as outside everywhere.
double SDF_Base::distance(const dpoint&) const {
    return 1.0;
}

// Minus infinity promises nothing, which keeps it a true bound for a derived class that overrides
// distance alone.
double SDF_Base::lowerBound(const SDF_Bounds&) const {
    return -std::numeric_limits<double>::infinity();
}

// One axis on which the two intervals are apart is enough. The comparisons are strict, as in
// isOutside, so a region that only touches the box still counts as meeting it, just as a point on
// the box's face is still evaluated.
bool SDF_Base::regionOutside(const SDF_Bounds& r) const {
    for (int a = 0; a < 3; ++a)
        if (r.min[a] + r.size[a] < bounds_.min[a] || r.min[a] > bounds_.min[a] + bounds_.size[a]) return true;
    return false;
}

// Combines the constant a node answers beyond its box with a bound that holds within it. A region
// wholly outside gets the constant and one wholly inside gets the inner bound. A straddling region
// holds points of both kinds and needs the smaller: with outside 1 and inside 5 the answer must be
// 1. The value passed as outside has to match what the node's distance returns there.
double SDF_Base::boxedBound(const SDF_Bounds& r, double outside, double inside) const {
    if (regionOutside(r)) return outside;
    for (int a = 0; a < 3; ++a)
        if (r.min[a] < bounds_.min[a] || r.min[a] + r.size[a] > bounds_.min[a] + bounds_.size[a])
            return std::min(outside, inside);
    return inside;
}

SDF_Bounds SDF_Base::getBounds() const {
    return bounds_;
}

void SDF_Base::setBounds(const dpoint& min, const dpoint& size) {
    for (int a = 0; a < 3; ++a) {
        bounds_.min[a] = min[a];
        bounds_.size[a] = size[a];
    }
}

void SDF_Base::setBoundsFrom(const SDF_Bounds& b) {
    bounds_ = b;
}

// Moves min by r and size by 2r, which keeps the box's centre. Growth from several threads adds
// up, but min and size change in separate steps, so the box should be read only after such a loop
// has ended.
void SDF_Base::inflateBounds(double r) {
    // Each field on its own atomically, so that a parallel loop may grow boxes.
    for (int a = 0; a < 3; ++a) {
        std::atomic_ref<double>(bounds_.min[a]).fetch_sub(r);
        std::atomic_ref<double>(bounds_.size[a]).fetch_add(2 * r);
    }
}

bool SDF_Base::isOutside(const dpoint& p) const {
    for (int a = 0; a < 3; ++a)
        if (p[a] < bounds_.min[a] || p[a] > bounds_.min[a] + bounds_.size[a]) return true;
    return false;
}

// Works on corners, since sizes can't be compared directly: along one axis, min 0 size 2 merged
// with min 1 size 4 gives corners 0 and 5, so min 0 and size 5.
void SDF_Base::mergeBounds(const SDF_Bounds& other) {
    BoxAccumulator<double> box;
    for (const SDF_Bounds* b : {static_cast<const SDF_Bounds*>(&bounds_), &other}) {
        const dpoint lo(b->min[0], b->min[1], b->min[2]);
        box.add(lo);
        box.add(lo + dpoint(b->size[0], b->size[1], b->size[2]));
    }
    for (int a = 0; a < 3; ++a) {
        bounds_.min[a] = box.lo[a];
        bounds_.size[a] = box.hi[a] - box.lo[a];
    }
}

// --- analytic primitives ---

SDF_Sphere::SDF_Sphere(const point& centre, float radius) : centre_(toDouble(centre)), radius_(radius) {
    const double m = radius_ + 0.1;
    setBounds(centre_ - dpoint(m, m, m), dpoint(2 * m, 2 * m, 2 * m));
}
SDF_Sphere::~SDF_Sphere() = default;

// The answer jumps at the box: at the middle of a face the formula gives 0.1, and just beyond it
// the constant 1 takes over. The value is therefore a true distance only inside the box.
double SDF_Sphere::distance(const dpoint& p) const {
    if (isOutside(p)) return 1.0;
    return len(p - centre_) - radius_;
}

double SDF_Sphere::lowerBound(const SDF_Bounds& r) const {
    if (regionOutside(r)) return 1.0;
    // Distance to the centre changes by at most the step taken, so the region's centre and half
    // diagonal bound all of it. For radius 10, a region centred 11 away with half diagonal 0.5
    // gets 11 - 0.5 - 10 - 0.001 = 0.499 if it lies within the box.
    return boxedBound(r, 1.0, len(regionCentre(r) - centre_) - halfDiagonal(r) - radius_ - kBoundSlack);
}

// Takes p into the box's own frame, where the sides follow the axes, and measures there; a frame
// that scales therefore gives distances in the box's units, not in those of p.
double SDF_Box_Oriented::boxDistance(const dpoint& p, const dpoint& centre, const dpoint& half,
                                     const xform& inverse) {
    const dpoint q = mapPoint(inverse, p);
    dpoint d;
    // d is how far q lies past the face on each axis. For half sizes of 1, an offset of (4, 5, 0)
    // gives d = (3, 4, -1) and the distance 5 to the edge; an offset of (0.5, 0, 0) gives (-0.5,
    // -1, -1) and the answer -0.5, the nearest face.
    for (int a = 0; a < 3; ++a)
        d[a] = std::abs(q[a] - centre[a]) - half[a];
    const dpoint outside(std::max(d[0], 0.0), std::max(d[1], 0.0), std::max(d[2], 0.0));
    return len(outside) + std::min(std::max({d[0], d[1], d[2]}), 0.0);
}

// Bounds a box given in a frame by mapping its eight corners; under an affine frame the hull of
// the corners holds the whole box. The bits of c pick the signs: c = 5 takes +x, -y, +z. Callers
// put their margin into reach, so none is added at the end.
SDF_Bounds SDF_Box_Oriented::frameBounds(const dpoint& centre, const dpoint& reach, const xform& frame) {
    BoxAccumulator<double> box;
    for (int c = 0; c < 8; ++c) {
        const dpoint corner(centre[0] + ((c & 1) ? reach[0] : -reach[0]),
                            centre[1] + ((c & 2) ? reach[1] : -reach[1]),
                            centre[2] + ((c & 4) ? reach[2] : -reach[2]));
        box.add(mapPoint(frame, corner));
    }
    return box.bounds(0.0);
}

SDF_Box_Oriented::SDF_Box_Oriented(const point& centre, const point& size, const xform& frame)
    : centre_(toDouble(centre)), half_(toDouble(size) * 0.5), inverse_(invert_xform(frame)) {
    // The 0.1 is added before the frame is applied, so it turns and scales with the box.
    setBoundsFrom(frameBounds(centre_, half_ + dpoint(0.1, 0.1, 0.1), frame));
}
SDF_Box_Oriented::~SDF_Box_Oriented() = default;

double SDF_Box_Oriented::distance(const dpoint& p) const {
    if (isOutside(p)) return 1.0;
    return boxDistance(p, centre_, half_, inverse_);
}

// Gives a useful answer only for regions wholly outside the box; one that meets it gets minus
// infinity and has to be examined.
double SDF_Box_Oriented::lowerBound(const SDF_Bounds& r) const {
    return boxedBound(r, 1.0, -std::numeric_limits<double>::infinity());
}

// The rounding is carved out of the given size: a smaller inner box is measured and the radius
// subtracted again in distance. Size 4 with radius 0.5 gives an inner half size of 1.5, and a
// reach of 1.5 + 0.6 = 2.1 for the bounds. inner_ reads radius_, so the class must declare radius_
// first, as members are initialised in declaration order.
SDF_Box_rounded_Oriented::SDF_Box_rounded_Oriented(const point& centre, const point& size, float radius,
                                                   const xform& frame)
    : radius_(radius),
      centre_(toDouble(centre)),
      inner_(toDouble(size) * 0.5 - dpoint(radius_, radius_, radius_)),
      inverse_(invert_xform(frame)) {
    const double m = radius_ + 0.1;
    setBoundsFrom(SDF_Box_Oriented::frameBounds(centre_, inner_ + dpoint(m, m, m), frame));
}
SDF_Box_rounded_Oriented::~SDF_Box_rounded_Oriented() = default;

double SDF_Box_rounded_Oriented::distance(const dpoint& p) const {
    if (isOutside(p)) return 1.0;
    return SDF_Box_Oriented::boxDistance(p, centre_, inner_, inverse_) - radius_;
}

double SDF_Box_rounded_Oriented::lowerBound(const SDF_Bounds& r) const {
    return boxedBound(r, 1.0, -std::numeric_limits<double>::infinity());
}

namespace {

// The cylinder's box: the ends' box grown by the radius (in floats), then by 0.1.
SDF_Bounds cylinderBounds(const point& a, const point& b, float radius) {
    const point r(radius, radius, radius);
    const point lo = a.min(b) - r, hi = a.max(b) + r;
    SDF_Bounds box;
    for (int i = 0; i < 3; ++i) {
        box.min[i] = double(lo[i]) - 0.1;
        box.size[i] = double(hi[i] - lo[i]) + 0.2;
    }
    return box;
}

}  // namespace

// Distance to a cylinder with flat ends, from the end a, the axis ba and its squared length baba.
// Divisions are put off to the last line, so the steps between work in scaled units.
double SDF_Cylinder::capped(const dpoint& p, const dpoint& a, const dpoint& ba, double baba, double radius) {
    // Coincident ends enclose nothing; the formula below would divide by zero.
    if (!(baba > 0.0)) return 1.0;
    const dpoint pa = p - a;
    const double paba = dot(pa, ba);
    // x is the excess over the radius times baba, and y the excess past the nearer end times the
    // axis length. Multiplying y squared by baba brings both squares to the same scale, which the
    // final division by baba removes.
    const double x = len(pa * baba - ba * paba) - radius * baba;
    const double y = std::abs(paba - baba * 0.5) - baba * 0.5;
    const double x2 = x * x, y2 = y * y * baba;
    // Inside, where both are negative, the nearer wall counts; outside, only the positive excesses
    // add up. For an axis of length 2, radius 1 and p at 3 from the axis at mid height: baba 4, x
    // = 12 - 4 = 8, y = -2, d = 64, and the answer is 8 / 4 = 2.
    const double d = std::max(x, y) < 0.0 ? -std::min(x2, y2) : (x > 0.0 ? x2 : 0.0) + (y > 0.0 ? y2 : 0.0);
    return (d > 0 ? 1.0 : d < 0 ? -1.0 : 0.0) * std::sqrt(std::abs(d)) / baba;
}

// ba_ is computed from a_ and b_, and baba_ from ba_, so the declaration order in the class must
// follow that chain.
SDF_Cylinder::SDF_Cylinder(const point& a, const point& b, float radius)
    : a_(toDouble(a)), b_(toDouble(b)), radius_(radius), ba_(b_ - a_), baba_(dot(ba_, ba_)) {
    setBoundsFrom(cylinderBounds(a, b, radius));
}
SDF_Cylinder::~SDF_Cylinder() = default;

double SDF_Cylinder::distance(const dpoint& p) const {
    if (isOutside(p)) return 1.0;
    return capped(p, a_, ba_, baba_, radius_);
}

double SDF_Cylinder::lowerBound(const SDF_Bounds& r) const {
    return boxedBound(r, 1.0, -std::numeric_limits<double>::infinity());
}

SDF_Cylinder_Rounded::SDF_Cylinder_Rounded(const point& a, const point& b, float radius, float rounding)
    : radius_(double(radius) - rounding), rounding_(rounding) {
    point u = a - b;
    const float l = len(u);
    // u points from b to a. Coincident ends have no direction, so a fixed axis is used rather than
    // a division by zero.
    u = l > 0.0f ? u / l : point(1.0f, 0.0f, 0.0f);
    // Both ends move inwards by the rounding, which distance gives back by subtracting it. Ends 10
    // apart with radius 2 and rounding 0.5 leave a core of length 9 and radius 1.5. The box is
    // therefore built from the original ends and radius, not from the core.
    a_ = toDouble(a - u * rounding);
    b_ = toDouble(b + u * rounding);
    ba_ = b_ - a_;
    baba_ = dot(ba_, ba_);
    setBoundsFrom(cylinderBounds(a, b, radius));
}
SDF_Cylinder_Rounded::~SDF_Cylinder_Rounded() = default;

double SDF_Cylinder_Rounded::distance(const dpoint& p) const {
    if (isOutside(p)) return 1.0;
    return SDF_Cylinder::capped(p, a_, ba_, baba_, radius_) - rounding_;
}

double SDF_Cylinder_Rounded::lowerBound(const SDF_Bounds& r) const {
    return boxedBound(r, 1.0, -std::numeric_limits<double>::infinity());
}

// --- combinators ---

SDF_union::SDF_union() = default;

SDF_union::SDF_union(SDF_Base* a, SDF_Base* b) : SDF_union(std::vector<SDF_Base*>{a, b}) {}

// Null children are dropped here, so the loops elsewhere need no check. The union only borrows the
// pointers: its destructor deletes no child, and the children must outlive its use.
SDF_union::SDF_union(const std::vector<SDF_Base*>& children) {
    for (SDF_Base* c : children)
        if (c) children_.push_back(c);
    recomputeBounds();
}
SDF_union::~SDF_union() = default;

// Rebuilds the box from the children alone, starting with the first child's, so growth given to
// the union itself is lost at the next addChild. It is a snapshot: a child whose box changes later
// is not noticed until this runs again.
void SDF_union::recomputeBounds() {
    if (children_.empty()) return;
    setBoundsFrom(children_.front()->getBounds());
    for (std::size_t i = 1; i < children_.size(); ++i)
        mergeBounds(children_[i]->getBounds());
}

void SDF_union::addChild(SDF_Base* child) {
    if (!child) return;
    children_.push_back(child);
    recomputeBounds();
}

// The minimum of the children. A child whose own box doesn't hold p answers its outside constant,
// which cannot hide another child's negative value.
double SDF_union::distance(const dpoint& p) const {
    if (children_.empty() || isOutside(p)) return 1.0;
    double d = children_.front()->distance(p);
    for (std::size_t i = 1; i < children_.size(); ++i)
        d = std::min(d, children_[i]->distance(p));
    return d;
}

double SDF_union::lowerBound(const SDF_Bounds& r) const {
    if (children_.empty() || regionOutside(r)) return 1.0;
    double d = children_.front()->lowerBound(r);
    for (std::size_t i = 1; i < children_.size(); ++i)
        d = std::min(d, children_[i]->lowerBound(r));
    return boxedBound(r, 1.0, d);
}

SDF_union_rounded::SDF_union_rounded(float k) : k_(k) {}
SDF_union_rounded::SDF_union_rounded(SDF_Base* a, SDF_Base* b, float k) : SDF_union(a, b), k_(k) {}
SDF_union_rounded::SDF_union_rounded(const std::vector<SDF_Base*>& children, float k)
    : SDF_union(children), k_(k) {}
SDF_union_rounded::~SDF_union_rounded() = default;

// The child's box must grow before the base class reads it for the union's box. The growth changes
// the child itself, so a child added to two rounded unions grows twice.
void SDF_union_rounded::addChild(SDF_Base* child) {
    if (!child) return;
    // The blend reaches k beyond the child's surface; without a blend the union is a plain one.
    if (k_ > 0.0f) child->inflateBounds(k_);
    SDF_union::addChild(child);
}

double SDF_union_rounded::distance(const dpoint& p) const {
    if (children_.empty() || isOutside(p)) return 1.0;
    const double k = k_;
    double d = children_.front()->distance(p);
    for (std::size_t i = 1; i < children_.size(); ++i) {
        const double c = children_[i]->distance(p);
        if (k > 0.0) {
            // h runs from 0, when the two distances differ by k or more, to 1 when they are equal.
            // With k = 0.4 and both at 0.1, h is 1 and the result 0.1 - 0.1 = 0, so the surface
            // swells into the crease. The children are folded in one after another, so with three
            // or more the order can affect the value.
            const double h = std::max(k - std::abs(c - d), 0.0) / k;
            d = std::min(d, c) - h * h * k / 4.0;
        } else {
            d = std::min(d, c);
        }
    }
    return d;
}

double SDF_union_rounded::lowerBound(const SDF_Bounds& r) const {
    if (children_.empty() || regionOutside(r)) return 1.0;
    // The blend rises with each of its arguments, so blending the children's bounds bounds the blend.
    const double k = k_;
    double d = children_.front()->lowerBound(r);
    // Once d is minus infinity nothing can lower it, and the difference of two infinities in the
    // blend would be NaN.
    for (std::size_t i = 1; i < children_.size() && !std::isinf(d); ++i) {
        const double c = children_[i]->lowerBound(r);
        if (std::isinf(c) && c < 0.0) return c;
        if (k > 0.0) {
            const double h = std::max(k - std::abs(c - d), 0.0) / k;
            d = std::min(d, c) - h * h * k / 4.0;
        } else {
            d = std::min(d, c);
        }
    }
    return boxedBound(r, 1.0, d - kBoundSlack);
}

// The result never reaches beyond a, so a's box serves for the whole node.
SDF_difference::SDF_difference(SDF_Base* a, SDF_Base* b) : a_(a), b_(b) {
    if (a_) setBoundsFrom(a_->getBounds());
}
SDF_difference::~SDF_difference() = default;

// A missing operand counts as 1, that is, as outside. A point 0.5 deep in a and 0.2 deep in b has
// da = -0.5 and db = -0.2, so the answer is 0.2: it lies in the removed part.
double SDF_difference::distance(const dpoint& p) const {
    const double db = b_ ? b_->distance(p) : 1.0;
    const double da = a_ ? a_->distance(p) : 1.0;
    return std::max(da, -db);
}

double SDF_difference::lowerBound(const SDF_Bounds& r) const {
    // Taking b away never answers below a.
    return a_ ? a_->lowerBound(r) : 1.0;
}

SDF_difference_rounded::SDF_difference_rounded(SDF_Base* a, SDF_Base* b, float k)
    : SDF_difference(a, b), k_(k) {}
SDF_difference_rounded::~SDF_difference_rounded() = default;

double SDF_difference_rounded::distance(const dpoint& p) const {
    if (isOutside(p)) return 1.0;
    const double db = b_ ? b_->distance(p) : 1.0;
    const double da = a_ ? a_->distance(p) : 1.0;
    const double k = k_;
    if (!(k > 0.0)) return std::max(da, -db);
    // h weighs the two sides: 0 once da + db reaches k, leaving da, and 1 at -k or below, leaving
    // -db. Where both are 0, h is 0.5 and the term k h (1 - h) adds k / 4, so more is cut away
    // along the crease.
    const double h = std::clamp(0.5 - (db + da) * 0.5 / k, 0.0, 1.0);
    return (1 - h) * da + h * (-db) + k * h * (1 - h);
}

double SDF_difference_rounded::lowerBound(const SDF_Bounds& r) const {
    if (regionOutside(r)) return 1.0;
    // The blend answers max(a, -b) raised by k h^2 or k (1 - h)^2: never below a.
    return boxedBound(r, 1.0, (a_ ? a_->lowerBound(r) : 1.0) - kBoundSlack);
}

// --- nodes sampled from point lists ---

SDF_Tube::SDF_Tube(const std::vector<point>& samples, float radius) : samples_(samples), radius_(radius) {
    tree_ = std::make_unique<KDtree>(samples_);
    // At the edge of this margin a point is 0.5 off the surface; past it distance answers 1. A
    // radius of 1.5 gives a margin of 2 and a squared search radius of 4.
    const double margin = double(radius) + 0.5;
    setBoundsFrom(pointsBox(samples_).bounds(margin));
    // The search reaches as far as the box margin. The tree's default (half the diagonal of the samples'
    // box) would drop samples that a tube shorter than 2r, or of a single sample, needs.
    search2_ = float(margin * margin);
}
SDF_Tube::~SDF_Tube() = default;

// The tube is a chain of balls around the samples, with nothing joining them. Samples 1 apart with
// radius 1 leave a surface only 0.866 from the axis halfway between two, so the spacing must be
// small against the radius.
double SDF_Tube::distance(const dpoint& p) const {
    if (isOutside(p)) return 1.0;
    const point q = toFloat(p);
    const float* s = tree_->nearest_point(q.data(), search2_);
    if (!s) return 1.0;
    return len(p - dpoint(s[0], s[1], s[2])) - radius_;
}

double SDF_Tube::lowerBound(const SDF_Bounds& r) const {
    if (regionOutside(r)) return 1.0;
    // Capped at 1 because distance answers 1 inside the box too, wherever no sample is within
    // reach.
    return boxedBound(r, 1.0, std::min(1.0, pointsBound(*tree_, r) - radius_));
}

namespace {

// Each thread's last answer per node of the nodes that search a tree: the grid's samples come a cell
// apart, so the point nearest the last one lies near the next answer. A node takes only slots of its own
// number, so that no hint outlives the points it addresses.
struct SearchHint {
    // 0 marks an unused slot; node numbers come from a pre-incremented counter and start at 1.
    std::uint64_t owner = 0;
    const float* point = nullptr;
};
constexpr std::size_t kSearchHints = 16;
thread_local std::array<SearchHint, kSearchHints> searchHints;
std::atomic<std::uint64_t> hintOwners{0};

// Nodes whose numbers differ by a multiple of 16, such as 3 and 19, share a slot and overwrite
// each other's hint. The owner check in hintOf then yields null, which costs a hint but never
// hands over another node's point.
SearchHint& hintSlot(std::uint64_t owner) {
    return searchHints[owner % kSearchHints];
}
const float* hintOf(std::uint64_t owner) {
    const SearchHint& h = hintSlot(owner);
    return h.owner == owner ? h.point : nullptr;
}

}  // namespace

SDF_SurfDist::SDF_SurfDist(Mesh* mesh, const KDtree* tree, float offset)
    : mesh_(mesh), tree_(tree), offset_(offset), id_(++hintOwners) {
    BoxAccumulator<float> box;
    if (mesh) {
        // Evaluation runs on many threads and must only read: make what it reads now.
        mesh->need_normals(false);
        mesh->need_vertex_faces(false);
        box = pointsBox(mesh->vertices);
    }
    setBoundsFrom(box.bounds(double(offset) + 0.1));
}
SDF_SurfDist::~SDF_SurfDist() = default;

// Measures the height of p over the mesh along the normal of the vertex found, then subtracts the
// offset. Each way of finding no usable vertex answers 1, outside.
double SDF_SurfDist::distance(const dpoint& p) const {
    if (isOutside(p) || !mesh_ || !tree_) return 1.0;
    const point pf = toFloat(p);
    point c;
    const float* found = closestPointOnMesh(mesh_, tree_, pf, 1.0f, c, hintOf(id_));
    if (!found) return 1.0;
    hintSlot(id_) = {id_, found};
    const int v = tree_->index_of(found);
    if (v < 0 || std::size_t(v) >= mesh_->normals.size()) return 1.0;
    const point& n = mesh_->normals[v];
    const point vertex(found[0], found[1], found[2]);
    const float f = dot(pf - c, n);
    // q is the vertex raised by the same height. If p is more than 0.5 from it (0.25 squared), p
    // lies too far to the side for this normal to speak for it, as can happen past an open rim.
    const point q = vertex + n * f;
    if (dist2(q, pf) > 0.25f) return 1.0;
    const float g = f - offset_;
    // Deeper than 0.3 the value is replaced by a flat -1: with offset 0.2, a height of -0.2 gives
    // -0.4 and so -1.
    return g < -0.3f ? -1.0 : double(g);
}

double SDF_SurfDist::lowerBound(const SDF_Bounds& r) const {
    // Every answer below -0.3 is -1.
    return boxedBound(r, 1.0, -1.0);
}

SDF_OffsetCustom::SDF_OffsetCustom(Mesh* mesh, float thickness, float offset)
    : half_(thickness / 2), id_(++hintOwners) {
    const float h = half_;
    const float d = offset + thickness / 2;
    // Slightly less than the shift, so that a moved point's own vertex, exactly d away, doesn't
    // count as too close in the test below.
    const float d2 = d - 0.001f;
    BoxAccumulator<float> box;
    if (mesh && !mesh->vertices.empty()) {
        // The parallel loops below only read the mesh: everything they ask for is made here first.
        mesh->need_normals(false);
        mesh->need_vertex_neighbors(false);
        mesh->need_vertex_faces(false);
        const long nv = long(mesh->vertices.size());
        // Read once and used for both the team size and the per-thread lists, so a thread number
        // is always a valid index into them.
        const int threads = omp_get_max_threads();

        // Boundary positions. Each thread takes one ascending block of vertices (static schedule) and the
        // blocks are joined in thread order, so the lists come out the same on any thread count.
        std::vector<char> boundary(std::size_t(nv), 0);
        std::vector<point> boundaryPoints;
        if (!mesh->faces.empty()) {
            std::vector<std::vector<point>> blocks(static_cast<std::size_t>(threads));
#pragma omp parallel num_threads(threads)
            {
                std::vector<point>& mine = blocks[std::size_t(omp_get_thread_num())];
#pragma omp for schedule(static)
                for (long i = 0; i < nv; ++i)
                    if (mesh->is_boundary_vertex(int(i))) {
                        // One char per vertex lets threads write neighbouring entries at once; the
                        // packed bits of a vector<bool> would race.
                        boundary[std::size_t(i)] = 1;
                        mine.push_back(mesh->vertices[std::size_t(i)]);
                    }
            }
            for (const auto& b : blocks)
                boundaryPoints.insert(boundaryPoints.end(), b.begin(), b.end());
        }

        const KDtree all(mesh->vertices);
        const KDtree border(boundaryPoints);
        std::vector<std::vector<point>> kept(static_cast<std::size_t>(threads));
        std::vector<BoxAccumulator<float>> boxes(static_cast<std::size_t>(threads));
#pragma omp parallel num_threads(threads)
        {
            const std::size_t t = std::size_t(omp_get_thread_num());
#pragma omp for schedule(static)
            for (long i = 0; i < nv; ++i) {
                if (boundary[std::size_t(i)]) continue;
                const point& v = mesh->vertices[std::size_t(i)];
                // Drops vertices within half a thickness of the rim, where the balls would bulge
                // out past the edge of the sheet.
                if (!boundaryPoints.empty() && h > 0.0f && border.nearest_point(v.data(), h * h)) continue;
                const point c = v + mesh->normals[std::size_t(i)] * d;
                // Drops a moved point that has come closer to some other vertex than the shift, as
                // in a tight hollow, where the shell would run into the surface. The sign test
                // matters: squaring a negative d2 would turn it into a real search radius.
                if (d2 > 0.0f && all.nearest_point(c.data(), d2 * d2)) continue;
                kept[t].push_back(c);
                boxes[t].add(c);
            }
        }
        // Joining in thread order keeps the points in vertex order, whatever the thread count.
        for (std::size_t t = 0; t < kept.size(); ++t) {
            points_.insert(points_.end(), kept[t].begin(), kept[t].end());
            box.add(boxes[t]);
        }
    }
    // The surface lies half a thickness from the points, so growing by the full thickness leaves
    // another half as margin.
    setBoundsFrom(box.bounds(double(thickness)));
    // Built only after points_ is complete. If every vertex was dropped, the searches find nothing
    // and distance answers its outside value.
    tree_ = std::make_unique<KDtree>(points_);
}
SDF_OffsetCustom::~SDF_OffsetCustom() = default;

double SDF_OffsetCustom::distance(const dpoint& p) const {
    const double outside = double(half_) + 1.0;
    if (isOutside(p)) return outside;
    const point q = toFloat(p);
    const float* s = tree_->nearest_point_near(q.data(), hintOf(id_), 0.0f);
    if (!s) return outside;
    // Stored only after a hit, so the next search on this thread starts from a point of this
    // node's own tree.
    hintSlot(id_) = {id_, s};
    return len(p - dpoint(s[0], s[1], s[2])) - half_;
}

double SDF_OffsetCustom::lowerBound(const SDF_Bounds& r) const {
    const double outside = double(half_) + 1.0;
    if (regionOutside(r)) return outside;
    return boxedBound(r, outside, std::min(outside, pointsBound(*tree_, r) - half_));
}

SDF_SurfClosedDist::SDF_SurfClosedDist(const Mesh* mesh, const KDtree* tree, float offset)
    : mesh_(mesh), tree_(tree), bvh_(std::make_unique<TriangleBVH>(mesh)), offset_(offset) {
    setBoundsFrom((mesh ? pointsBox(mesh->vertices) : BoxAccumulator<float>{}).bounds(double(offset) + 0.1));
}
SDF_SurfClosedDist::~SDF_SurfClosedDist() = default;

double SDF_SurfClosedDist::distance(const dpoint& p) const {
    if (isOutside(p)) return 2.0;
    return double(bvh_->signedDistance(toFloat(p)));
}

double SDF_SurfClosedDist::lowerBound(const SDF_Bounds& r) const {
    // The constant is 2 here, not 1, to agree with distance beyond the box.
    return boxedBound(r, 2.0, -std::numeric_limits<double>::infinity());
}

// --- swept rectangles ---

SweepSection::SweepSection(float r, const std::vector<point>& p, const std::vector<point>& t,
                           const std::vector<point>& u, std::size_t count)
    : rounding(r),
      path(p.begin(), p.begin() + std::ptrdiff_t(count)),
      tangents(t.begin(), t.begin() + std::ptrdiff_t(count)),
      ups(u.begin(), u.begin() + std::ptrdiff_t(count)) {
    // The lists were all cut to count entries, so one index is valid in each of them; side is up
    // cross tangent, the rectangle's width direction.
    sides.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        sides.push_back(cross(ups[i], tangents[i]));
    tree = std::make_unique<KDtree>(path);
}

// Must run before nearest, which searches with the radius set here. The box grows by the same
// radius, so a point within reach of a sample is also within the box.
SDF_Bounds SweepSection::build(float searchRadius) {
    search2 = searchRadius * searchRadius;
    return pointsBox(path).bounds(double(searchRadius));
}

int SweepSection::nearest(const dpoint& p) const {
    const point q = toFloat(p);
    return tree->nearest_index(q.data(), search2);
}

// Removes the part of p - v along the tangent and measures a rectangle in the remaining plane, so
// i must come from nearest and not be negative. With hx 2, hy 0.5, rounding 0.25 and p 3 to the
// side, a is 1.25 and the answer 1.25 - 0.25 = 1.
float SweepSection::measure(const dpoint& p, int i, float hx, float hy) const {
    const point pf = toFloat(p);
    const point& t = tangents[std::size_t(i)];
    const point& v = path[std::size_t(i)];
    const float o = dot(pf - v, t);
    const point q = pf - t * o - v;
    const float a = std::abs(dot(q, sides[std::size_t(i)])) - hx + rounding;
    const float b = std::abs(dot(q, ups[std::size_t(i)])) - hy;
    const float ma = std::max(a, 0.0f), mb = std::max(b, 0.0f);
    return std::sqrt(ma * ma + mb * mb) + std::min(std::max(a, b), 0.0f) - rounding;
}

namespace {
// The shortest list decides how many samples are used; the list of sizes must not be empty, as
// std::min needs one element.
std::size_t commonLength(std::initializer_list<std::size_t> sizes) {
    return std::min(sizes);
}
}  // namespace

SDF_Sweep_Rectangle::SDF_Sweep_Rectangle(const point& half, float rounding, const std::vector<point>& path,
                                         const std::vector<point>& tangents, const std::vector<point>& ups)
    : hx_(half[0]),
      hy_(half[1]),
      section_(rounding, path, tangents, ups, commonLength({path.size(), tangents.size(), ups.size()})) {
    // The search has to reach the rectangle's corners from the path: half sizes (3, 4, 0) put them
    // 5 away and give a radius of 5.1.
    setBoundsFrom(section_.build(len(half) + 0.1f));
}
SDF_Sweep_Rectangle::~SDF_Sweep_Rectangle() = default;

double SDF_Sweep_Rectangle::distance(const dpoint& p) const {
    if (isOutside(p)) return 1.0;
    const int i = section_.nearest(p);
    if (i < 0) return 1.0;
    return section_.measure(p, i, hx_, hy_);
}

double SDF_Sweep_Rectangle::lowerBound(const SDF_Bounds& r) const {
    return boxedBound(r, 1.0, -std::numeric_limits<double>::infinity());
}

SDF_Sweep_Rectangle2::SDF_Sweep_Rectangle2(const point& half, float rounding, const std::vector<point>& path,
                                           const std::vector<point>& tangents, const std::vector<point>& ups,
                                           const std::vector<vec2>& scales)
    : hx_(half[0]),
      hy_(half[1]),
      section_(rounding, path, tangents, ups,
               commonLength({path.size(), tangents.size(), ups.size(), scales.size()})),
      scales_(scales.begin(), scales.begin() + std::ptrdiff_t(section_.path.size())) {
    // The widest section along the path sets the search radius. With half sizes 2 and 1 and scales
    // (1.5, 1) and (1, 3), reach becomes (3, 3). It starts from the unscaled sizes, so scales
    // below 1 never shrink it. scales_ is cut to the length of section_.path, which requires
    // section_ to be declared before it.
    vec2 reach(hx_, hy_);
    for (const vec2& s : scales_)
        reach = reach.max(vec2(hx_ * s[0], hy_ * s[1]));
    setBoundsFrom(section_.build(len(reach) + 0.1f));
}
SDF_Sweep_Rectangle2::~SDF_Sweep_Rectangle2() = default;

double SDF_Sweep_Rectangle2::distance(const dpoint& p) const {
    if (isOutside(p)) return 1.0;
    const int i = section_.nearest(p);
    if (i < 0) return 1.0;
    // The scale of the nearest sample applies unblended, so the section changes in steps from one
    // sample to the next.
    const vec2& s = scales_[std::size_t(i)];
    return section_.measure(p, i, hx_ * s[0], hy_ * s[1]);
}

double SDF_Sweep_Rectangle2::lowerBound(const SDF_Bounds& r) const {
    return boxedBound(r, 1.0, -std::numeric_limits<double>::infinity());
}

// --- the collector ---

void SDFGarbageCollector::add(SDF_Base* node) {
    // A node may be offered more than once, for instance when it is shared; keeping it twice would
    // delete it twice. The search is linear in the number of nodes held.
    if (std::find(nodes_.begin(), nodes_.end(), node) != nodes_.end()) return;
    nodes_.push_back(node);
}

SDFGarbageCollector::~SDFGarbageCollector() {
    verbose_printf("SDFGarbageCollector size %d\n", int(nodes_.size()));
    // The collector owns what was added, so such a node must not be deleted elsewhere. Parents and
    // children may go in any order among unions, whose destructors don't touch their children.
    for (SDF_Base* n : nodes_)
        delete n;
}

}  // namespace meshkernel
