// BracketPlacer: the bracket placement behind the bracket command, the bracket editor and the transfer-bite
// and distalizer commands. One placer is made per operation (the bracket editor keeps one) on the GUI
// thread; it holds no state between calls and reads the scene's teeth ("tooth_N"), margin lines
// ("marginLine_N"), flags ("toothUsed_N", "bracketUsed_N"), brackets and jigs by name.
//
// Tooth numbers are two-character FDI texts: the first character gives the arch (1 and 2 upper, 3 and 4
// lower, a non-digit upper), the last the position 1..7. Only an object named "tooth_" followed by a valid
// FDI number (quadrant 1..4, position 1..8) counts as a tooth; a position 8 tooth has no chart column.
//
// Charts and parts (bracketplacer_charts.cpp)
//   chartHeight(upper, sizeClass, column)   the chart value; NaN (with a log line) outside rows 0..4 or
//                                           columns 0..6
//   sizeClassForHeight(tooth, h)            the class whose value is nearest h, ties to the higher class;
//                                           -1 for a position outside 1..7 or a height that is not a number
//   partModel(part, tooth, variant, alt)    a new mesh (the caller's) of bracket 0, base 1, jig 2, cut 3 of
//                                           the placer's bracket system, or null when the catalogue has none
//   baseReference(tooth)                    the unit facing direction of the tooth's bracket base
//
// Frame and seat (bracketplacer_seat.cpp)
//   toothFrameFromMarginLine(...)           the bracket point p on the facial surface, u along the crown, v
//                                           outward; height < 0 measures half the crown height from the
//                                           margin line. False (outputs untouched) when the facial ray
//                                           misses or the margin line gives no height.
//   fitBaseToTooth(..., seated)             the transform seating the base model on the frame and sliding it
//                                           along -v onto the surface; seated is false when no base vertex
//                                           ray meets the tooth (the slide is then unknown)
//
// Placement (bracketplacer_placement.cpp), bite definitions (bracketplacer_scheme.cpp) and the distalizer
// (bracketplacer_distalizer.cpp) are described at their declarations.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

class CustomOpenGLScene;
class Object3D;

namespace meshkernel {
class rtCore;
class TriangleBVH;
}  // namespace meshkernel

// The FDI reading of tooth numbers shared by the placement operations.
namespace bracketteeth {

// Upper when the first character is '1', '2' or not a digit.
bool isUpper(const QString& tooth);
// The value of the last character; -1 when it is not a digit or the text is empty.
int position(const QString& tooth);
// The number of an object named "tooth_" followed by a valid FDI number; empty otherwise.
QString numberOfToothObject(const QString& objectName);
// The visibility panel's jig row of the arch: 8 upper, 10 lower.
int jigGroup(bool upper);

}  // namespace bracketteeth

class BracketPlacer {
public:
    using Chart = std::array<std::array<float, 7>, 5>;

    // What makeBracketScheme did; the refusals leave a log line naming the arch.
    enum class SchemeResult {
        Built,
        TooFewTeeth,     // nothing built, nothing removed
        NoUsedBracket,   // the arch's old bite definition and curve removed
        NoJigOrTooth,    // no used bracket has both its jig and its tooth: old ones removed
        TooFewSections,  // fewer than two sections: old ones removed
    };

    // Standard: system 0 when firstSystem, else 1; the cut variant is trayScheme; no molar offset.
    BracketPlacer(CustomOpenGLScene* scene, bool firstSystem, int trayScheme);
    // Explicit: system 2 serves the distalizer; variant selects its part models.
    BracketPlacer(CustomOpenGLScene* scene, int system, int variant, float molarOffset);
    ~BracketPlacer();
    BracketPlacer(const BracketPlacer&) = delete;
    BracketPlacer& operator=(const BracketPlacer&) = delete;

    // --- charts and parts ---
    float chartHeight(bool upper, int sizeClass, int column) const;
    int sizeClassForHeight(const QString& tooth, float height) const;
    meshkernel::Mesh* partModel(int part, const QString& tooth, int variant, bool molarAlternative) const;
    meshkernel::point baseReference(const QString& tooth) const;

    // --- frame and seat ---
    bool toothFrameFromMarginLine(const QString& tooth, Object3D* toothObject, meshkernel::rtCore* rayCaster,
                                  float height, meshkernel::point& p, meshkernel::point& u,
                                  meshkernel::point& v) const;
    meshkernel::xform fitBaseToTooth(const QString& tooth, meshkernel::rtCore* rayCaster, meshkernel::point p,
                                     meshkernel::point u, meshkernel::point v, bool translateOnly,
                                     bool& seated) const;
    // The tooth's bracket base as fitBaseToTooth maps it: the model (part 1, variant 0), the centre of its
    // box and its facing direction. A caller seating one tooth many times keeps it; null base when the
    // catalogue has none.
    struct SeatBase {
        std::unique_ptr<meshkernel::Mesh> base;
        meshkernel::point centre, reference;
    };
    SeatBase seatBase(const QString& tooth) const;
    static meshkernel::xform fitBase(const SeatBase& base, meshkernel::rtCore* rayCaster, meshkernel::point p,
                                     meshkernel::point u, meshkernel::point v, bool translateOnly,
                                     bool& seated);
    // Half the crown height measured from the facial crossing of the margin line with the tooth's
    // mesio-distal plane; NaN without margin line, with fewer than two crossings or none on the facial side.
    float halfCrownHeight(const QString& tooth, Object3D* toothObject) const;

    // --- size class, placement and height adjustment ---
    // The chart row most of the arch's "toothUsed_" teeth with a margin line vote for (a tooth between
    // two rows votes for both; equal counts go to the lower row); -1 when no tooth votes.
    int analyseTooth(bool upper) const;
    // Seats bracket, jig and cut on every tooth of positions 1..5 of the arch against the arch model
    // ("upperArch" or "lowerArch") and appends, per placed tooth, its number, the three meshes (the
    // caller's) and whether a tooth vertex lies inside the jig. False with nothing placed when sizeClass
    // is -1 or the arch model is missing. Teeth whose frame or seat fails or whose part models are missing
    // are left out of the five lists and, when skipped is given, appended to it. The teeth are placed in
    // parallel on the application pool against the arch's own ray caster (kept by the arch); the lists
    // follow the scene's order of the teeth whatever the threads do.
    bool placeBrackets(bool upper, int sizeClass, QStringList& teeth,
                       std::vector<meshkernel::Mesh*>& brackets, std::vector<meshkernel::Mesh*>& jigs,
                       std::vector<meshkernel::Mesh*>& cuts, std::vector<bool>& collisions,
                       QStringList* skipped = nullptr) const;
    // Moves the bracket of every other tooth of positions 1..5 by delta along its tooth axis, re-seats it
    // on its tooth and replaces "bracket_N", "jig_N" and "cut_N", keeping visibility and opacity. Teeth
    // without bracket or jig, and those whose seat fails, keep their old parts.
    bool changeBracketHeight(bool upper, float delta, const QString& editedTooth) const;

    // --- bite definitions ---
    // Builds "bite_def_upper" / "bite_def_lower" from the arch's used brackets and draws "bite_upper" /
    // "bite_lower" from it. useOcclusalPlane replaces the fitted arch axis by the scene's vertical.
    SchemeResult makeBracketScheme(bool upper, int useOcclusalPlane) const;

    // --- the distalizer ---
    // Seats attachment, jig and cut on each listed tooth (empty entries skipped); a first molar with a
    // positive molar offset is seated on an offset copy "temp_tooth", removed again before the next tooth.
    // Per placed tooth one entry in each list; placedTeeth receives the tooth numbers. Always true.
    bool placeOnTemporaryTooth(const QStringList& teeth, std::vector<meshkernel::Mesh*>& attachments,
                               std::vector<meshkernel::Mesh*>& jigs, std::vector<meshkernel::Mesh*>& cuts,
                               std::vector<bool>& collisions, QStringList* placedTeeth = nullptr) const;
    // Rebuilds the side bite "bite_def_upp_right" (tooth 16) or "bite_def_upp_left" (26) with its curve;
    // without the molar or its jig nothing is built and the old bite stays (false).
    bool resetDistalizerBite(bool left, bool visible) const;

    // --- shared helpers ---
    // True as soon as a vertex of the tooth has a negative signed distance to the closed jig (vertices
    // outside the jig's box, or whose ray test puts them outside, are not measured).
    static bool jigCollides(const meshkernel::Mesh* jig, const meshkernel::Mesh* tooth);
    // The same test over one jig kept for many tooth positions: built once, it measures points given in
    // another frame through toJig (the map into the jig's coordinates; rigid, so distances keep).
    class JigCollision {
    public:
        explicit JigCollision(const meshkernel::Mesh* jig);
        ~JigCollision();
        JigCollision(const JigCollision&) = delete;
        JigCollision& operator=(const JigCollision&) = delete;
        bool collides(const std::vector<meshkernel::point>& points, const meshkernel::xform& toJig);

    private:
        const meshkernel::Mesh* jig;
        meshkernel::point boxMin, boxMax;
        std::unique_ptr<meshkernel::rtCore> rays;
        std::unique_ptr<meshkernel::TriangleBVH> bvh;
    };
    int system() const { return system_; }

private:
    const Chart& chartOf(bool upper) const { return upper ? upperChart : lowerChart; }
    // |chart[k][position - 1] - height| for every class k into d; returns their minimum. The position
    // must be 1..7.
    float chartDistances(bool upper, int position, float height, float (&d)[5]) const;
    int effectiveSystem() const;
    // Builds the three parts of the tooth, seated by X and framed by (p, u, v); false (and nothing kept)
    // when the bracket is missing or, with needAll, the jig or the cut.
    bool buildParts(const QString& tooth, const meshkernel::xform& X, const meshkernel::point& p,
                    const meshkernel::point& u, const meshkernel::point& v, bool needAll,
                    meshkernel::Mesh*& bracket, meshkernel::Mesh*& jig, meshkernel::Mesh*& cut) const;
    // Replaces the scene object of the name by the mesh (removing the old one first, since an add under an
    // existing name keeps the old object and leaves the mesh unattached).
    Object3D* replaceObject(const QString& name, meshkernel::Mesh* mesh, bool hidden) const;
    // Stores the definition hidden as "bite_def_" + word and draws "bite_" + word from it.
    void storeBiteDefinition(const QString& word, meshkernel::Mesh* definition) const;
    // Removes the old definition and curve of the word.
    void removeBiteDefinition(const QString& word) const;

    // One cross-section of a bite definition: its point, tangent and the four extents of its outline.
    struct BiteSection {
        meshkernel::point q, t, outer, occlusal, inner, depth;
    };
    // The definition mesh: seven rows of one entry per section (the last row (1, 1, 1)).
    static meshkernel::Mesh* biteDefinitionMesh(const std::vector<BiteSection>& sections);
    // The least (at most -1) and greatest (at least 1) reach of the tooth's vertices from q along across.
    static void acrossExtents(const meshkernel::Mesh* tooth, const meshkernel::point& q,
                              const meshkernel::point& across, float& sMin, float& sMax);

    CustomOpenGLScene* scene;
    Chart upperChart;
    Chart lowerChart;
    bool firstSystem = false;
    int system_ = 0;
    float partVariant = 0.0f;
    float molarOffset = 0.0f;
};
