// Signed-distance solids: nodes that answer, for a point, a signed distance (negative inside, positive
// outside, zero on the surface) and carry an axis-aligned box outside which they answer a fixed positive
// value without computing anything. Trees of them are polygonised by SDF_Render (sdf_render.h).
//
//   Analytic:    SDF_Sphere, SDF_Box_Oriented, SDF_Box_rounded_Oriented, SDF_Cylinder, SDF_Cylinder_Rounded
//   Combinators: SDF_union (minimum), SDF_union_rounded (polynomial smooth minimum with blend radius k),
//                SDF_difference (a minus b, no box test), SDF_difference_rounded
//   Sampled:     SDF_Tube (balls around polyline samples), SDF_SurfDist (a layer over a mesh surface),
//                SDF_OffsetCustom (a shell of balls offset from a mesh), SDF_SurfClosedDist (signed distance
//                of a closed mesh), SDF_Sweep_Rectangle / SDF_Sweep_Rectangle2 (a rounded rectangle swept
//                along a sampled path, the second with per-point scaling)
//   SDFGarbageCollector owns every node of one build; combinators only point at their children.
//
// Boxes: min and size per axis; a point on a face of the box is inside it. Outside values: 1.0, except the
// offset shell (half thickness + 1.0) and the closed-surface node (2.0); the plain difference has no box.
//
// Degenerate nodes: an empty union answers 1.0 and keeps a zero box; a blend radius k <= 0 makes the rounded
// operators the plain minimum and maximum (and addChild then inflates nothing); a cylinder with coincident
// ends has no volume and answers 1.0. Sweeps whose lists differ in length use the common length.
//
// Concurrency: distance() only reads and may be called from many threads on one tree. Construction, box
// changes and the collector belong to one thread; box accumulation uses no shared state, so builds on
// different threads never wait for each other.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/kdtree.h"

namespace meshkernel {

struct SDF_Bounds {
    double min[3] = {0, 0, 0};
    double size[3] = {0, 0, 0};
};

class SDF_Base {
public:
    SDF_Base() = default;
    SDF_Base(const SDF_Base&) = delete;
    SDF_Base& operator=(const SDF_Base&) = delete;
    virtual ~SDF_Base();
    virtual double distance(const dpoint& p) const;
    // A value that distance() answers no lower than at any point of the region (a box, faces included),
    // rounding included; minus infinity where the node knows none, as the base does.
    virtual double lowerBound(const SDF_Bounds& region) const;
    virtual SDF_Bounds getBounds() const;
    virtual void setBounds(const dpoint& min, const dpoint& size);

    void setBoundsFrom(const SDF_Bounds& b);
    void inflateBounds(double r);
    bool isOutside(const dpoint& p) const;
    void mergeBounds(const SDF_Bounds& other);

protected:
    // The bound of a node that answers `outside` outside its box and no less than `inside` within it.
    double boxedBound(const SDF_Bounds& region, double outside, double inside) const;
    // Whether the region lies wholly outside the box, where such a node only answers its outside value.
    bool regionOutside(const SDF_Bounds& region) const;

    SDF_Bounds bounds_;
};

class SDF_Sphere : public SDF_Base {
public:
    SDF_Sphere(const point& centre, float radius);
    ~SDF_Sphere() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

private:
    dpoint centre_;
    double radius_;
};

class SDF_Box_Oriented : public SDF_Base {
public:
    // centre in the frame's local coordinates, size = full edge lengths, frame = local to world.
    SDF_Box_Oriented(const point& centre, const point& size, const xform& frame);
    ~SDF_Box_Oriented() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

    // The distance to the box of half extents `half` around `centre` after mapping p by `inverse`.
    static double boxDistance(const dpoint& p, const dpoint& centre, const dpoint& half,
                              const xform& inverse);
    // The world box of the local box centre +- reach mapped by the frame.
    static SDF_Bounds frameBounds(const dpoint& centre, const dpoint& reach, const xform& frame);

private:
    dpoint centre_;
    dpoint half_;
    xform inverse_;
};

class SDF_Box_rounded_Oriented : public SDF_Base {
public:
    SDF_Box_rounded_Oriented(const point& centre, const point& size, float radius, const xform& frame);
    ~SDF_Box_rounded_Oriented() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

private:
    double radius_;
    dpoint centre_;
    dpoint inner_;
    xform inverse_;
};

class SDF_Cylinder : public SDF_Base {
public:
    SDF_Cylinder(const point& a, const point& b, float radius);
    ~SDF_Cylinder() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

    // The exact distance to the capped cylinder between a and b; 1.0 when the ends coincide.
    static double capped(const dpoint& p, const dpoint& a, const dpoint& ba, double baba, double radius);

protected:
    dpoint a_, b_;
    double radius_;
    dpoint ba_;
    double baba_;
};

class SDF_Cylinder_Rounded : public SDF_Base {
public:
    SDF_Cylinder_Rounded(const point& a, const point& b, float radius, float rounding);
    ~SDF_Cylinder_Rounded() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

private:
    dpoint a_, b_;   // the inner ends
    double radius_;  // the inner radius
    double rounding_;
    dpoint ba_;
    double baba_;
};

class SDF_union : public SDF_Base {
public:
    SDF_union();
    SDF_union(SDF_Base* a, SDF_Base* b);
    explicit SDF_union(const std::vector<SDF_Base*>& children);
    ~SDF_union() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;
    virtual void addChild(SDF_Base* child);
    bool hasChildren() const { return !children_.empty(); }

protected:
    void recomputeBounds();
    std::vector<SDF_Base*> children_;
};

class SDF_union_rounded : public SDF_union {
public:
    explicit SDF_union_rounded(float k);
    SDF_union_rounded(SDF_Base* a, SDF_Base* b, float k);
    SDF_union_rounded(const std::vector<SDF_Base*>& children, float k);
    ~SDF_union_rounded() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;
    void addChild(SDF_Base* child) override;

private:
    float k_;
};

class SDF_difference : public SDF_Base {
public:
    SDF_difference(SDF_Base* a, SDF_Base* b);
    ~SDF_difference() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

protected:
    SDF_Base* a_;
    SDF_Base* b_;
};

class SDF_difference_rounded : public SDF_difference {
public:
    SDF_difference_rounded(SDF_Base* a, SDF_Base* b, float k);
    ~SDF_difference_rounded() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

private:
    float k_;
};

// --- nodes sampled from point lists and meshes ---

class SDF_Tube : public SDF_Base {
public:
    SDF_Tube(const std::vector<point>& samples, float radius);
    ~SDF_Tube() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

private:
    std::vector<point> samples_;
    double radius_;
    float search2_;
    std::unique_ptr<KDtree> tree_;
};

// The mesh and the tree over its vertices stay the caller's and must outlive the node; the mesh's normals
// and vertex-to-face lists are made here when missing, so that evaluation only reads them.
class SDF_SurfDist : public SDF_Base {
public:
    SDF_SurfDist(Mesh* mesh, const KDtree* tree, float offset);
    ~SDF_SurfDist() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

private:
    const Mesh* mesh_;
    const KDtree* tree_;
    float offset_;
    std::uint64_t id_;  // tells this node's search hints from those of a node gone before it
};

// A shell of thickness t whose inner face lies at distance o from the surface, on the side the normals
// point to; it stops half the thickness short of the mesh's border.
class SDF_OffsetCustom : public SDF_Base {
public:
    SDF_OffsetCustom(Mesh* mesh, float thickness, float offset);
    ~SDF_OffsetCustom() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;
    const std::vector<point>& shellPoints() const { return points_; }

private:
    std::vector<point> points_;
    float half_;
    std::unique_ptr<KDtree> tree_;
    std::uint64_t id_;  // tells this node's search hints from those of a node gone before it
};

class SDF_SurfClosedDist : public SDF_Base {
public:
    // The tree is kept for the caller and not used; the offset only widens the box.
    SDF_SurfClosedDist(const Mesh* mesh, const KDtree* tree, float offset);
    ~SDF_SurfClosedDist() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

private:
    const Mesh* mesh_;
    const KDtree* tree_;
    std::unique_ptr<TriangleBVH> bvh_;
    float offset_;
};

// The path, frames and search tree that both swept rectangles measure against.
struct SweepSection {
    SweepSection(float rounding, const std::vector<point>& path, const std::vector<point>& tangents,
                 const std::vector<point>& ups, std::size_t count);
    // The index of the path point nearest p within the search radius, -1 when none.
    int nearest(const dpoint& p) const;
    // The rounded rectangle's distance in the section plane of path point i.
    float measure(const dpoint& p, int i, float hx, float hy) const;
    // Search radius and tree; the node's box is the path's box grown by the radius.
    SDF_Bounds build(float searchRadius);

    float rounding;
    float search2 = 0;
    std::vector<point> path, tangents, ups, sides;
    std::unique_ptr<KDtree> tree;
};

class SDF_Sweep_Rectangle : public SDF_Base {
public:
    // halfExtents: hx across the side direction, hy along the up direction; the third enters the search
    // radius only. Lists of path points, tangents and up directions, one entry per path point.
    SDF_Sweep_Rectangle(const point& halfExtents, float rounding, const std::vector<point>& path,
                        const std::vector<point>& tangents, const std::vector<point>& ups);
    ~SDF_Sweep_Rectangle() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

private:
    float hx_, hy_;
    SweepSection section_;
};

class SDF_Sweep_Rectangle2 : public SDF_Base {
public:
    // As SDF_Sweep_Rectangle with the half extents scaled per path point by (s.x, s.y).
    SDF_Sweep_Rectangle2(const point& halfExtents, float rounding, const std::vector<point>& path,
                         const std::vector<point>& tangents, const std::vector<point>& ups,
                         const std::vector<vec2>& scales);
    ~SDF_Sweep_Rectangle2() override;
    double distance(const dpoint& p) const override;
    double lowerBound(const SDF_Bounds& region) const override;

private:
    float hx_, hy_;
    SweepSection section_;
    std::vector<vec2> scales_;
};

// Owns every node of one build: add each node right after creating it; the collector deletes them all.
class SDFGarbageCollector {
public:
    SDFGarbageCollector() = default;
    SDFGarbageCollector(const SDFGarbageCollector&) = delete;
    SDFGarbageCollector& operator=(const SDFGarbageCollector&) = delete;
    ~SDFGarbageCollector();
    // Appends the node unless this very pointer is already held.
    void add(SDF_Base* node);

private:
    std::vector<SDF_Base*> nodes_;
};

}  // namespace meshkernel
