// 4x4 transforms, column-major: element (row i, column j) is at index i + 4j; 12..14 hold the translation.
// Points are column vectors multiplied from the left, with division by w.
//
//   a * b                      apply b, then a
//   invert_xform(m)            inverse; identity when m is singular
//   normal_xform(m)            inverse transpose without translation; identity when m is singular
//   invert3x3(m, inverse)      the inverse of a 3 x 3 matrix (rows first) by invert_xform's own steps: as
//                              invert_xform gives it for m standing in a 4 x 4 identity, bit for bit but
//                              for the sign of a zero, at a fraction of the work. False, inverse untouched
//                              or partly written, where invert_xform would find m singular or some value
//                              would not stay finite (ask invert_xform then)
//   rotation_from_to(a, b, t)  rotation turning direction a onto b
//   frameToFrameXform(...)     rigid map of frame A (origin, u, v) onto frame B
#pragma once

#include <array>

#include "MeshKernel/Vec.h"

namespace meshkernel {

template <class T>
class XForm {
public:
    XForm() : m_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    explicit XForm(const T* m16) { std::copy(m16, m16 + 16, m_.begin()); }

    static XForm identity() { return XForm(); }
    static XForm trans(T x, T y, T z) {
        XForm r;
        r[12] = x;
        r[13] = y;
        r[14] = z;
        return r;
    }
    static XForm scale(T x, T y, T z) {
        XForm r;
        r[0] = x;
        r[5] = y;
        r[10] = z;
        return r;
    }

    T& operator[](int i) { return m_[i]; }
    const T& operator[](int i) const { return m_[i]; }
    T& operator()(int row, int col) { return m_[row + 4 * col]; }
    const T& operator()(int row, int col) const { return m_[row + 4 * col]; }
    T* data() { return m_.data(); }
    const T* data() const { return m_.data(); }

    friend bool operator==(const XForm& a, const XForm& b) { return a.m_ == b.m_; }

private:
    std::array<T, 16> m_;
};

using xform = XForm<double>;

xform operator*(const xform& a, const xform& b);

// The point transformed by m in double precision, divided by w and stored back as floats.
point operator*(const xform& m, const point& p);
dpoint operator*(const xform& m, const dpoint& p);

xform invert_xform(const xform& m);
xform normal_xform(const xform& m);
bool invert3x3(const double m[3][3], double inverse[3][3]);
xform rotation_from_to(const dpoint& a, const dpoint& b, double tolerance);
xform frameToFrameXform(const point& originA, const point& uA, const point& vA, const point& originB,
                        const point& uB, const point& vB);

}  // namespace meshkernel
