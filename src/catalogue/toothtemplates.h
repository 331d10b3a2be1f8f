// Template crowns of the sixteen tooth types, their landmarks and axes, and the placement of one crown on
// a scanned arch: picked points, a closed margin outline of arch vertices, the tooth region cut out
// along it, and the crown's pose refined by registration onto that region with its fit score.
//
//   templateMesh(q, t)             new crown of quadrant q (1 .. 4), type t (1 .. 8), carried by the arch
//                                  frame (vertices, normals and local frame); quadrants 1 and 3 as stored,
//                                  2 and 4 mirrored in y; null for any other key
//   landmark(q, t, kind, p, fit, snap)
//                                  kinds 11 and 12: the second and first picked point (the alternative
//                                  ones with snap), for any quadrant. Other kinds: the constant of that
//                                  jaw, type and kind (y negated for quadrants 1 and 3), by the arch frame,
//                                  then by the fitted pose with fit or snap; snap then moves it to the
//                                  nearest arch vertex within 1 mm (false, point kept, when none)
//   axisDirection(q, t, axis, o, d, fit)  axis 1 (0, 1, 0), axis 2 (0, 0, -1) upper / (0, 0, 1) lower,
//                                  others (1, 0, 0); y negated for quadrants 1 and 3; o the origin
//   toothAxes(q, t, o, x, y, z, fit)  the three axes made orthonormal around z (x and y negated for
//                                  quadrants 1 and 4)
//   placeTemplate(q, t, p1, p2, outline, q1, q2)
//                                  initial pose from the reference points (or the picked ones), the
//                                  outline traced on the arch around it when none is given, the tooth
//                                  region enclosed by the outline, and two registrations onto it
//   placedTemplate()               copy of the last tooth region (the caller's), or null
//   cutToothRegion(q, t, outline)  the arch region an edited outline encloses (the caller's), or null; the
//                                  outline becomes the arch vertices it snapped to
//   points(), fitScore()           the outline (arch vertices in loop order) and the fit score
//
// The owner hands over the arches before placing: meshes and KD-trees over their vertices (not owned;
// they must outlive the library's use of them), the occlusal direction and the arch and direction
// frames. Until then the frames are identities and every placement in quadrants 1 to 4 is refused.
// A refused placement (no arch for the jaw) changes nothing; any other starts from a cleared state.
// Outline points with no arch vertex within 0.316 mm are left out. A given outline that encloses no
// region leaves nothing to register onto: the placement then ends false with the identity pose and the
// score 100. Cutting a region selects on the arch mesh and builds its neighbour lists; the arch's
// selections are cleared before (an earlier selection would be cut out with the tooth) and after.
// One thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/kdtree.h"

// The score a registration distance gives: the distance, at most 100.
float toothFitScore(float distance);

class ToothTemplateLibrary {
public:
    ToothTemplateLibrary();
    ~ToothTemplateLibrary();
    ToothTemplateLibrary(const ToothTemplateLibrary&) = delete;
    ToothTemplateLibrary& operator=(const ToothTemplateLibrary&) = delete;

    // What the owner sets before placing.
    void setArches(meshkernel::Mesh* upper, const meshkernel::KDtree* upperTree, meshkernel::Mesh* lower,
                   const meshkernel::KDtree* lowerTree);
    void setVerticalDirection(const meshkernel::point& direction);
    void setFrames(const meshkernel::xform& archFrame, const meshkernel::xform& directionFrame);
    void setAlternativePoints(const meshkernel::point& second, const meshkernel::point& first);

    meshkernel::Mesh* templateMesh(int quadrant, int type) const;
    bool landmark(int quadrant, int type, int kind, meshkernel::point& out, bool applyFit, bool snap) const;
    bool axisDirection(int quadrant, int type, int axis, meshkernel::point& origin,
                       meshkernel::point& direction, bool applyFit) const;
    bool toothAxes(int quadrant, int type, meshkernel::point& origin, meshkernel::point& x,
                   meshkernel::point& y, meshkernel::point& z, bool applyFit) const;
    bool placeTemplate(int quadrant, int type, const meshkernel::point& first,
                       const meshkernel::point& second, const std::vector<meshkernel::point>& outline,
                       const meshkernel::point& firstReference, const meshkernel::point& secondReference);
    meshkernel::Mesh* placedTemplate() const;
    meshkernel::Mesh* cutToothRegion(int quadrant, int type, std::vector<meshkernel::point>& outline) const;
    std::vector<meshkernel::point> points() const;
    float fitScore() const;

private:
    struct Arch {
        meshkernel::Mesh* mesh;
        const meshkernel::KDtree* tree;
    };
    Arch archOf(int quadrant) const;
    // The region of the arch that the outline encloses, the outline replaced by the arch vertices it
    // snapped to; null when it encloses none. Clears the arch's selections.
    static std::unique_ptr<meshkernel::Mesh> enclosedRegion(const Arch& arch,
                                                            std::vector<meshkernel::point>& outline);
    std::unique_ptr<meshkernel::Mesh> neighbourhood(const Arch& arch, int type) const;

    meshkernel::Mesh* upperArch_ = nullptr;
    meshkernel::Mesh* lowerArch_ = nullptr;
    const meshkernel::KDtree* upperTree_ = nullptr;
    const meshkernel::KDtree* lowerTree_ = nullptr;
    meshkernel::point vertical_{0, 0, 1};
    meshkernel::xform archFrame_;
    meshkernel::xform directionFrame_;
    int quadrant_ = 0;
    int type_ = 0;
    meshkernel::point second_;
    meshkernel::point first_;
    meshkernel::point alternativeSecond_;
    meshkernel::point alternativeFirst_;
    std::unique_ptr<meshkernel::Mesh> template_;
    std::unique_ptr<meshkernel::Mesh> toothRegion_;
    meshkernel::xform initialPose_;
    meshkernel::xform fittedPose_;
    std::vector<meshkernel::point> outline_;
    float fitScore_ = 100.0f;
};
