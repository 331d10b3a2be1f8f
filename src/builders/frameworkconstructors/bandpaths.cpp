/*
 * Shortens polylines where their ends run into bands, judging nearness by a band's mesh vertices.
 * An arm is cut at one end against a single band, a curve at both ends against all bands; points
 * further in stay even when near a band.
 */
#include "builders/frameworkconstructors/bandpaths.h"

#include "3DObjects/Object3D.h"

namespace frameworkconstructors {

using meshkernel::point;

namespace {

bool near(const Object3D* band, const point& p, float d) {
    // The lookup takes a squared limit; a null band is near nothing.
    return band && band->getNearestVertex(p, d * d) >= 0;
}

bool nearAny(const std::vector<Object3D*>& bands, const point& p, float d) {
    for (const Object3D* band : bands)
        if (near(band, p, d)) return true;
    return false;
}

}  // namespace

std::vector<point> trimArmAtBand(const std::vector<point>& points, const std::vector<Object3D*>& bands,
                                 float trimDistance, float touchDistance) {
    if (points.empty()) return {};
    const Object3D* touched = nullptr;
    bool atStart = false;
    // The first band in list order touching either end decides, its start test coming first, so an
    // arm touching at both ends is cut at one only.
    for (const Object3D* band : bands) {
        if (near(band, points.front(), touchDistance)) {
            touched = band;
            atStart = true;
            break;
        }
        if (near(band, points.back(), touchDistance)) {
            touched = band;
            break;
        }
    }
    if (!touched) return points;
    const int n = int(points.size());
    if (atStart) {
        for (int i = 0; i < n; ++i)
            if (!near(touched, points[i], trimDistance)) return {points.begin() + i, points.end()};
        return points;
    }
    for (int j = n - 1; j >= 0; --j)
        if (!near(touched, points[j], trimDistance)) return {points.begin(), points.begin() + j};
    return points;
}

std::vector<point> trimCurveAtBands(const std::vector<point>& points, const std::vector<Object3D*>& bands,
                                    float trimDistance) {
    const int n = int(points.size());
    if (n == 0) return {};
    int s = 0;
    if (!bands.empty())
        for (int i = 0; i < n; ++i)
            if (!nearAny(bands, points[i], trimDistance)) {
                s = i;
                break;
            }
    int e = n - 1;
    if (!bands.empty()) {
        // Stays n when every point is near a band; with s still 0, the whole curve is returned.
        e = n;
        for (int j = n - 1; j >= 0; --j)
            if (!nearAny(bands, points[j], trimDistance)) {
                e = j;
                break;
            }
    }
    if (e <= s) return {};
    // e is exclusive: of six points with only 0 and 5 near, s = 1 and e = 4 keep points 1 to 3.
    return {points.begin() + s, points.begin() + e};
}

}  // namespace frameworkconstructors
