// The placer's charts and its choice of part models by bracket system.
#include <easylogging++.h>

#include <cmath>
#include <limits>
#include <memory>

#include "builders/brackets/bracketplacer.h"
#include "catalogue/bracketcharts.h"
#include "catalogue/bracketmodels.h"
#include "catalogue/distalizermodels.h"

using meshkernel::Mesh;
using meshkernel::point;

namespace bracketteeth {

// Any other digit gives lower, including 0 and 5 to 9; the quadrant is not validated here but in
// numberOfToothObject.
bool isUpper(const QString& tooth) {
    if (tooth.isEmpty()) return true;
    const QChar c = tooth.at(0);
    return !c.isDigit() || c == u'1' || c == u'2';
}

// Returns 0, 8 and 9 as well, so a caller that indexes a chart must check for 1..7 first.
int position(const QString& tooth) {
    if (tooth.isEmpty()) return -1;
    const QChar c = tooth.back();
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : -1;
}

QString numberOfToothObject(const QString& objectName) {
    static const QString prefix = QStringLiteral("tooth_");
    // The exact length makes the two character reads below valid and refuses longer names such as
    // "tooth_116".
    if (objectName.size() != prefix.size() + 2 || !objectName.startsWith(prefix)) return {};
    const QChar quadrant = objectName.at(prefix.size());
    const QChar pos = objectName.at(prefix.size() + 1);
    if (quadrant < u'1' || quadrant > u'4' || pos < u'1' || pos > u'8') return {};
    return objectName.right(2);
}

int jigGroup(bool upper) {
    return upper ? 8 : 10;
}

}  // namespace bracketteeth

namespace {

// Arch 0 is the upper table and 1 the lower, as the constructors use it. The loops run to the
// table's own counts while Chart is fixed at 5 by 7, so those counts must not exceed it: the array
// index is unchecked.
BracketPlacer::Chart chartFromTable(int arch) {
    BracketPlacer::Chart chart{};
    for (int k = 0; k < bracketcharts::kSizeClasses; ++k)
        for (int c = 0; c < bracketcharts::kPositions; ++c)
            chart[k][c] = bracketcharts::kHeights[arch][k][c];
    return chart;
}

// A first molar for the part rules: any tooth text holding a '6'.
bool isMolarText(const QString& tooth) {
    // In a valid FDI number the quadrant is at most 4, so a '6' can only be the position: 16, 26,
    // 36 or 46.
    return tooth.contains(u'6');
}

}  // namespace

BracketPlacer::BracketPlacer(CustomOpenGLScene* scene, bool firstSystem, int trayScheme)
    : scene(scene),
      upperChart(chartFromTable(0)),
      lowerChart(chartFromTable(1)),
      firstSystem(firstSystem),
      system_(firstSystem ? 0 : 1),
      partVariant(float(trayScheme)),
      molarOffset(0.0f) {}

// With firstSystem false here, a system number outside 0..2 falls back to system 1 in
// effectiveSystem.
BracketPlacer::BracketPlacer(CustomOpenGLScene* scene, int system, int variant, float molarOffset)
    : scene(scene),
      upperChart(chartFromTable(0)),
      lowerChart(chartFromTable(1)),
      firstSystem(false),
      system_(system),
      partVariant(float(variant)),
      molarOffset(molarOffset) {}

BracketPlacer::~BracketPlacer() = default;

// The column is zero-based, the tooth position minus one. The NaN result makes ordered comparisons
// false, so callers need an explicit test for it.
float BracketPlacer::chartHeight(bool upper, int sizeClass, int column) const {
    if (sizeClass < 0 || sizeClass >= bracketcharts::kSizeClasses || column < 0 ||
        column >= bracketcharts::kPositions) {
        LOG(WARNING) << "Bracket chart: no value at class " << sizeClass << ", column " << column;
        return std::numeric_limits<float>::quiet_NaN();
    }
    return chartOf(upper)[sizeClass][column];
}

float BracketPlacer::chartDistances(bool upper, int position, float height, float (&d)[5]) const {
    const Chart& chart = chartOf(upper);
    // A height that is NaN or infinite never gets below this start value, so the minimum stays at
    // the largest float.
    float m = std::numeric_limits<float>::max();
    for (int k = 0; k < bracketcharts::kSizeClasses; ++k) {
        d[k] = std::fabs(chart[k][position - 1] - height);
        if (d[k] < m) m = d[k];
    }
    return m;
}

int BracketPlacer::sizeClassForHeight(const QString& tooth, float height) const {
    const int pos = bracketteeth::position(tooth);
    if (pos < 1 || pos > bracketcharts::kPositions) return -1;
    float d[bracketcharts::kSizeClasses];
    const float m = chartDistances(bracketteeth::isUpper(tooth), pos, height, d);
    // Searching from the highest class down settles ties upwards: if classes 1 and 2 hold 4.0 and
    // 4.5, a height of 4.25 is 0.25 from both and gives 2. For a NaN or infinite height no
    // distance passes the test, and the result is -1.
    for (int k = bracketcharts::kSizeClasses - 1; k >= 0; --k)
        if (d[k] <= m) return k;
    return -1;
}

int BracketPlacer::effectiveSystem() const {
    if (system_ >= 0 && system_ <= 2) return system_;
    return firstSystem ? 0 : 1;
}

Mesh* BracketPlacer::partModel(int part, const QString& tooth, int variant, bool molarAlternative) const {
    const std::string t = tooth.toStdString();
    const int system = effectiveSystem();
    // Any unknown part number is treated as the bracket.
    if (part != 1 && part != 2 && part != 3) part = 0;
    if (system == 2) {
        const bool molar = isMolarText(tooth);
        switch (part) {
            case 0:
                // A first molar ignores the variant here and takes 0, or 3 for the alternative.
                // This is the only place where molarAlternative matters; the base and the cut
                // still follow the variant.
                return ddAttachmentMesh(t, molar ? (molarAlternative ? 3 : 0) : variant);
            case 1:
                return ddAttachmentBaseMesh(t, variant);
            case 2:
                return molar ? ddMolarJigMesh(t) : ddJigMesh(t, variant);
            default:
                return ddCutMesh(t, variant);
        }
    }
    const bool first = system == 0;
    switch (part) {
        case 0:
            return first ? bracketMeshSystem0(t) : bracketMeshSystem1(t);
        case 1:
            return first ? bracketBaseMeshSystem0(t) : bracketBaseMeshSystem1(t);
        case 2:
            return first ? jigMeshSystem0(t) : jigMeshSystem1(t);
        default:
            // In systems 0 and 1 the variant affects only the cut, and any non-zero value selects
            // the same one.
            return first ? cutMeshSystem0(t, variant != 0) : cutMeshSystem1(t, variant != 0);
    }
}

// Other teeth take a catalogue direction for the system in force. A first molar's is computed from
// its base model, with variant 0 whatever variant the placer was made with.
point BracketPlacer::baseReference(const QString& tooth) const {
    point r;
    if (!isMolarText(tooth)) {
        const std::string t = tooth.toStdString();
        switch (effectiveSystem()) {
            case 2:
                r = ddBaseReference(t);
                break;
            case 1:
                r = bracketBaseReferenceSystem1(t);
                break;
            default:
                r = bracketBaseReferenceSystem0(t);
                break;
        }
    } else {
        // The molar pad is curved: it faces away from the mean of its face normals.
        std::unique_ptr<Mesh> base(partModel(1, tooth, 0, false));
        if (base) {
            // The sum is not divided by the face count, because the normalisation at the end
            // removes the length anyway.
            for (int f = 0; f < int(base->faces.size()); ++f)
                r += base->faceNormal(f);
            r = r * -1.0f;
        }
    }
    meshkernel::normalize(r);
    return r;
}
