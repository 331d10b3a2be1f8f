// Smallest sphere enclosing a set of points, by Gärtner's move-to-front algorithm with pivoting (1999),
// in single precision.
//
//   SmallestEnclosingBall ball(points);   computes at once; points that are not finite are left out
//   ball.valid()                          false when no finite point was given
//   ball.center(), ball.squaredRadius()   the sphere; (0, 0, 0) and -1 when not valid
//
// The pivoting rounds are bounded, so rounding trouble on extreme coordinates cannot keep it looping;
// it then answers with the largest ball it found.
#pragma once

#include <array>
#include <list>
#include <vector>

#include "MeshKernel/Vec.h"

namespace meshkernel {

class SmallestEnclosingBall {
public:
    explicit SmallestEnclosingBall(const std::vector<point>& points);

    bool valid() const { return sqrR_ >= 0.0f; }
    point center() const { return center_; }
    float squaredRadius() const { return sqrR_; }

private:
    using List = std::list<point>;
    using Iter = List::iterator;

    // Makes the ball enclose the points of the list before end, keeping the current support.
    void moveToFront(Iter end);
    // Drives the ball outwards by the point of largest excess until every point is inside.
    void pivot();
    // Adds p to the support; refused (false, nothing changed) when p is affinely dependent on it.
    bool push(const point& p);
    // Drops the last support point. The current ball stays: it is the one that encloses the points
    // seen so far, while the stacked balls serve only the next pushes.
    void pop() { --m_; }
    float excess(const point& p) const { return dist2(p, center_) - sqrR_; }
    // Moves it to the front of the list, keeping the support end on the element after it.
    void toFront(Iter it);

    List points_;
    Iter supportEnd_;
    int m_ = 0;  // support points
    point q0_;
    std::array<point, 4> v_{};
    std::array<float, 4> z_{};
    std::array<point, 4> c_{};  // centre of the ball through the first i + 1 support points
    std::array<float, 4> sqrRs_{};
    point center_;
    float sqrR_ = -1.0f;
};

}  // namespace meshkernel
