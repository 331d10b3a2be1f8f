// Fixed-size vectors: Vec<D, T> with the kernel's point type Vec<3, float>.
//
// Components are stored contiguously with no padding, so an array of N points is 3N floats in x, y, z
// order; readers, writers and the GPU upload copy whole arrays on that assumption.
// Arithmetic is component-wise; dot, cross, len, len2, dist, dist2 and normalize are free functions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace meshkernel {

template <std::size_t D, class T = float>
class Vec {
public:
    using value_type = T;

    constexpr Vec() : v_{} {}
    constexpr Vec(T x, T y) requires(D == 2) : v_{x, y} {}
    constexpr Vec(T x, T y, T z) requires(D == 3) : v_{x, y, z} {}
    constexpr Vec(T x, T y, T z, T w) requires(D == 4) : v_{x, y, z, w} {}
    explicit Vec(const T* p) { std::copy(p, p + D, v_); }
    template <class S>
    explicit constexpr Vec(const Vec<D, S>& o) {
        for (std::size_t i = 0; i < D; ++i)
            v_[i] = static_cast<T>(o[i]);
    }

    static constexpr std::size_t size() { return D; }
    constexpr T& operator[](std::size_t i) { return v_[i]; }
    constexpr const T& operator[](std::size_t i) const { return v_[i]; }
    T* data() { return v_; }
    const T* data() const { return v_; }
    T* begin() { return v_; }
    T* end() { return v_ + D; }
    const T* begin() const { return v_; }
    const T* end() const { return v_ + D; }

    static constexpr Vec unitX() requires(D == 3) { return Vec(1, 0, 0); }
    static constexpr Vec unitY() requires(D == 3) { return Vec(0, 1, 0); }
    static constexpr Vec unitZ() requires(D == 3) { return Vec(0, 0, 1); }

    // Component-wise minimum and maximum; a component is replaced only when strictly smaller or larger.
    Vec min(const Vec& o) const {
        Vec r(*this);
        for (std::size_t i = 0; i < D; ++i)
            if (o[i] < r[i]) r[i] = o[i];
        return r;
    }
    Vec max(const Vec& o) const {
        Vec r(*this);
        for (std::size_t i = 0; i < D; ++i)
            if (o[i] > r[i]) r[i] = o[i];
        return r;
    }

    Vec& operator+=(const Vec& o) {
        for (std::size_t i = 0; i < D; ++i)
            v_[i] += o[i];
        return *this;
    }
    Vec& operator-=(const Vec& o) {
        for (std::size_t i = 0; i < D; ++i)
            v_[i] -= o[i];
        return *this;
    }
    Vec& operator*=(const Vec& o) {
        for (std::size_t i = 0; i < D; ++i)
            v_[i] *= o[i];
        return *this;
    }
    Vec& operator*=(T s) {
        for (std::size_t i = 0; i < D; ++i)
            v_[i] *= s;
        return *this;
    }
    Vec& operator/=(T s) {
        for (std::size_t i = 0; i < D; ++i)
            v_[i] /= s;
        return *this;
    }

    friend Vec operator+(Vec a, const Vec& b) { return a += b; }
    friend Vec operator-(Vec a, const Vec& b) { return a -= b; }
    friend Vec operator*(Vec a, const Vec& b) { return a *= b; }
    friend Vec operator*(Vec a, T s) { return a *= s; }
    friend Vec operator*(T s, Vec a) { return a *= s; }
    friend Vec operator/(Vec a, T s) { return a /= s; }
    friend Vec operator-(Vec a) {
        for (std::size_t i = 0; i < D; ++i)
            a[i] = -a[i];
        return a;
    }
    friend bool operator==(const Vec& a, const Vec& b) {
        for (std::size_t i = 0; i < D; ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

private:
    T v_[D];
};

using point = Vec<3, float>;
using dpoint = Vec<3, double>;
using vec2 = Vec<2, float>;
using vec4 = Vec<4, float>;

template <std::size_t D, class T>
inline T dot(const Vec<D, T>& a, const Vec<D, T>& b) {
    T s = 0;
    for (std::size_t i = 0; i < D; ++i)
        s += a[i] * b[i];
    return s;
}

template <class T>
inline Vec<3, T> cross(const Vec<3, T>& a, const Vec<3, T>& b) {
    return Vec<3, T>(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}

template <std::size_t D, class T>
inline T len2(const Vec<D, T>& a) {
    return dot(a, a);
}

template <std::size_t D, class T>
inline T len(const Vec<D, T>& a) {
    return std::sqrt(len2(a));
}

template <std::size_t D, class T>
inline T dist2(const Vec<D, T>& a, const Vec<D, T>& b) {
    T s = 0;
    for (std::size_t i = 0; i < D; ++i) {
        T d = a[i] - b[i];
        s += d * d;
    }
    return s;
}

template <std::size_t D, class T>
inline T dist(const Vec<D, T>& a, const Vec<D, T>& b) {
    return std::sqrt(dist2(a, b));
}

// Scales a to unit length in place and returns its former length; a zero vector becomes (1, 0, ...),
// so that no NaN ever reaches a normal.
template <std::size_t D, class T>
inline T normalize(Vec<D, T>& a) {
    T l = len(a);
    if (l > T(0) && std::isfinite(l)) {
        a *= T(1) / l;
    } else {
        a = Vec<D, T>();
        a[0] = T(1);
    }
    return l;
}

template <std::size_t D, class T>
inline Vec<D, T> normalized(Vec<D, T> a) {
    normalize(a);
    return a;
}

template <std::size_t D, class T>
inline bool isFinite(const Vec<D, T>& a) {
    for (std::size_t i = 0; i < D; ++i)
        if (!std::isfinite(a[i])) return false;
    return true;
}

static_assert(sizeof(point) == 3 * sizeof(float), "points must pack as three floats");

}  // namespace meshkernel
