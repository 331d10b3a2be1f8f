// The NURBS library's foundation: homogeneous points, control points with a selection flag, small
// difference vectors, a 4x4 transform on homogeneous points, the knot vector with its span search and
// basis functions, and the control-point nets of curves and surfaces. Double precision, single-threaded.
//
//   nlPoint         (x, y, z, w); the Cartesian position is (x/w, y/w, z/w); default (0, 0, 0, 1)
//   nlCtrlPoint     an nlPoint with a selection flag; assigning an nlPoint clears the flag
//   nlVector        a difference or normal; with `homogeneous` clear w is 0 and ignored
//   nlTransform     views 16 column-major doubles (the layout of meshkernel::xform); apply: M·(x, y, z, w)
//   nlKnotVector    non-decreasing knots with degree and clamped flag
//     findSpan(u)        the span holding u (u above the last knot: the last non-empty span; below the
//                        first knot or NaN: 0), found by bisection
//     evalSpan(u)        findSpan pulled into [degree, count - degree - 2], the spans whose basis reads
//                        exist: a parameter below the first knot is evaluated in the first span
//     basisFunctions(u)  the degree + 1 non-zero basis functions; exact (1, 0, ...) and (..., 0, 1) at the
//                        ends of a clamped vector
//     basisDerivatives(u, n)  (n + 1) rows of degree + 1 derivatives, row 0 the functions
//   nlCtrlPointNet      the points of a curve (nlCtrlPointNetCurve) or of a rows x cols surface grid
//                       (nlCtrlPointNetSurface, point (r, c) at r·cols + c)
//   maxChordDeviation   the largest distance of interior points from the chord of the first and last
//   bilinearFlatness    the distance between the midpoints of the diagonals of a quadrilateral
//
// The only message is that of nlCtrlPointNetSurface::getCnctPts, on standard output.
#pragma once

#include <cstdint>
#include <vector>

namespace meshkernel {

class nlPoint {
public:
    nlPoint() = default;
    nlPoint(double x, double y, double z, double w) : x_(x), y_(y), z_(z), w_(w) {}

    void set(double x, double y, double z, double w) { x_ = x, y_ = y, z_ = z, w_ = w; }
    void setXYZ(double x, double y, double z) { x_ = x, y_ = y, z_ = z; }
    double x() const { return x_; }
    double y() const { return y_; }
    double z() const { return z_; }
    double w() const { return w_; }
    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    void setZ(double v) { z_ = v; }
    void setW(double v) { w_ = v; }
    void setZero() { x_ = y_ = z_ = w_ = 0.0; }

    // Divides x, y, z by w and sets w to 1 unless w is exactly 0; returns the old w.
    double project();

    nlPoint operator-(const nlPoint& o) const { return {x_ - o.x_, y_ - o.y_, z_ - o.z_, w_ - o.w_}; }
    nlPoint& operator+=(const nlPoint& o) {
        x_ += o.x_, y_ += o.y_, z_ += o.z_, w_ += o.w_;
        return *this;
    }
    nlPoint& operator*=(double s) {
        x_ *= s, y_ *= s, z_ *= s, w_ *= s;
        return *this;
    }
    void scaled(double s, nlPoint& out) const { out.set(x_ * s, y_ * s, z_ * s, w_ * s); }
    double norm2() const { return x_ * x_ + y_ * y_ + z_ * z_ + w_ * w_; }
    bool operator==(const nlPoint& o) const { return x_ == o.x_ && y_ == o.y_ && z_ == o.z_ && w_ == o.w_; }
    bool isFinite() const;

    // Squared Cartesian distance; the raw coordinates when both weights are exactly 1.
    static double distance2(const nlPoint& a, const nlPoint& b);

    // "( x, y, z, w )" on standard output with its current number formatting.
    void print() const;

private:
    double x_ = 0.0, y_ = 0.0, z_ = 0.0, w_ = 1.0;
};

class nlCtrlPoint : public nlPoint {
public:
    nlCtrlPoint() = default;
    nlCtrlPoint(const nlPoint& p) : nlPoint(p) {}  // NOLINT: a plain point is a control point, unselected
    nlCtrlPoint& operator=(const nlPoint& p) {
        nlPoint::operator=(p);
        sel_ = false;
        return *this;
    }
    void setSel(bool s) { sel_ = s; }
    bool isSel() const { return sel_; }

private:
    bool sel_ = false;
};

class nlVector {
public:
    nlVector() = default;
    nlVector(double x, double y, double z, double w = 0.0, bool homogeneous = false)
        : x(x), y(y), z(z), w(w), homogeneous(homogeneous) {}
    // b - a: raw four coordinates when homogeneous, else the difference of the projected points.
    nlVector(const nlPoint& a, const nlPoint& b, bool homogeneous);
    nlVector(const nlPoint& p, bool homogeneous);

    void setDiff(const nlPoint& a, const nlPoint& b);
    double dot(const nlVector& v) const;
    void add(const nlVector& v);
    double length() const;
    void normalize();  // divides by the length, unguarded
    void cross(const nlVector& a, const nlVector& b);

    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
    bool homogeneous = false;
};

class nlTransform {
public:
    explicit nlTransform(const double* m) : m_(m) {}
    void apply(nlPoint& p) const;
    const double* matrix() const { return m_; }

private:
    const double* m_;
};

class nlKnotVector {
public:
    nlKnotVector() = default;
    nlKnotVector(const nlKnotVector&) = default;
    nlKnotVector& operator=(const nlKnotVector&) = default;
    nlKnotVector(std::vector<double> knots, int degree, bool clamped);
    nlKnotVector(const double* knots, uint32_t count, int degree, bool clamped);
    // The uniform clamped vector on [a, b]; a count below 2·degree + 2 gets the first half a, the rest b.
    nlKnotVector(double a, double b, uint32_t count, int degree);
    // The averaged vector of n control points for the parameters params[0..n-1].
    nlKnotVector(uint32_t n, int degree, const double* params);
    virtual ~nlKnotVector() = default;

    int findSpan(double u) const;
    int evalSpan(double u) const;
    std::vector<double> basisFunctions(double u) const;
    std::vector<std::vector<double>> basisDerivatives(double u, int n) const;
    // The basis functions of span s into N (degree + 1 values); scratch holds 2·(degree + 1) doubles.
    void basisInto(double u, int s, double* N, double* scratch) const;
    // The derivatives of span s into out ((n + 1) rows of degree + 1); work holds derivativeWorkSize.
    void basisDerivativesInto(double u, int s, int n, double* out, double* work) const;
    static std::size_t derivativeWorkSize(int degree);

    double getKnot(int i) const { return knots_[static_cast<std::size_t>(i)]; }
    uint32_t getNumKnots() const { return static_cast<uint32_t>(knots_.size()); }
    int getDegree() const { return degree_; }
    bool isClamped() const { return clamped_ == 1; }
    double getFirst() const { return knots_.empty() ? 0.0 : knots_.front(); }
    double getLast() const { return knots_.empty() ? 0.0 : knots_.back(); }
    const std::vector<double>& knots() const { return knots_; }
    std::vector<double>& knots() { return knots_; }

    void insertKnot(double u, int r);
    int getNumSpans() const;
    int firstSpan() const;
    int nextSpan(int k) const;
    int prevSpan(int k) const;
    int multiplicity(double u) const;
    void trim(double u, bool keepTail);
    void normalize(double a, double b);

    bool operator==(const nlKnotVector& o) const { return degree_ == o.degree_ && knots_ == o.knots_; }

private:
    std::vector<double> knots_;
    int degree_ = 0;
    int clamped_ = 0;
};

class nlCtrlPointNet {
public:
    nlCtrlPointNet() = default;
    nlCtrlPointNet(const nlCtrlPointNet&) = default;
    nlCtrlPointNet& operator=(const nlCtrlPointNet&) = default;
    virtual ~nlCtrlPointNet() = default;

    virtual void xformPts(const nlTransform& t);
    virtual bool xformPt(uint32_t index, const nlTransform& t);
    virtual void xformSelPts(const nlTransform& t);
    virtual uint32_t getNumPts() const { return static_cast<uint32_t>(pts_.size()); }
    virtual nlCtrlPoint* getPts() { return pts_.data(); }
    virtual const nlCtrlPoint* getPts() const { return pts_.data(); }
    virtual nlCtrlPoint* getPt(uint32_t index) { return isValidIdx(index) ? &pts_[index] : nullptr; }
    virtual double getXformZ(uint32_t index, const nlTransform& t) const;
    virtual double getMaxXformZ(const nlTransform& t) const;
    virtual double getMinXformZ(const nlTransform& t) const;
    virtual bool anySel() const;
    virtual uint32_t getNumSel() const;
    // The number n of selected points, then their n indices in increasing order.
    virtual std::vector<uint32_t> getSelIdx() const;
    virtual void setAllSel(bool flag);
    virtual bool isSel(uint32_t index) const { return isValidIdx(index) && pts_[index].isSel(); }
    virtual void clearSel() { setAllSel(false); }
    // Replaces the m points from pos by the n given ones inside the array; its size stays.
    virtual void replacePts(const nlCtrlPoint* points, uint32_t n, uint32_t pos, uint32_t m);
    virtual void setPts(std::vector<nlCtrlPoint> points) { pts_ = std::move(points); }
    virtual void growPts(uint32_t n);
    virtual void shrinkPts(uint32_t n);
    virtual void appendPts(const nlCtrlPoint* points, uint32_t n);
    virtual int getCnctPts(uint32_t index, const nlCtrlPoint** out) const = 0;
    virtual int getMaxCnctPts() const = 0;
    virtual bool isValidIdx(uint32_t index) const { return index < pts_.size(); }

    std::vector<nlCtrlPoint>& points() { return pts_; }
    const std::vector<nlCtrlPoint>& points() const { return pts_; }

protected:
    explicit nlCtrlPointNet(std::vector<nlCtrlPoint> pts) : pts_(std::move(pts)) {}
    std::vector<nlCtrlPoint> pts_;
};

class nlCtrlPointNetCurve : public nlCtrlPointNet {
public:
    nlCtrlPointNetCurve() = default;
    explicit nlCtrlPointNetCurve(std::vector<nlCtrlPoint> pts) : nlCtrlPointNet(std::move(pts)) {}
    nlCtrlPointNetCurve(const nlCtrlPoint* pts, uint32_t count);

    int getCnctPts(uint32_t index, const nlCtrlPoint** out) const override;
    int getMaxCnctPts() const override { return 2; }
    nlCtrlPoint* appendPt();
    double getMaxChordDev(uint32_t first, uint32_t n) const;
    void trimPts(uint32_t index, bool keepTail);
};

class nlCtrlPointNetSurface : public nlCtrlPointNet {
public:
    nlCtrlPointNetSurface() = default;
    nlCtrlPointNetSurface(std::vector<nlCtrlPoint> pts, uint32_t rows, uint32_t cols)
        : nlCtrlPointNet(std::move(pts)), rows_(rows), cols_(cols) {}

    int getCnctPts(uint32_t index, const nlCtrlPoint** out) const override;
    int getMaxCnctPts() const override { return 4; }
    uint32_t getNumRows() const { return rows_; }
    uint32_t getNumCols() const { return cols_; }
    nlCtrlPoint& at(uint32_t r, uint32_t c) { return pts_[static_cast<std::size_t>(r) * cols_ + c]; }
    const nlCtrlPoint& at(uint32_t r, uint32_t c) const {
        return pts_[static_cast<std::size_t>(r) * cols_ + c];
    }
    nlCtrlPoint* addRows(uint32_t n, bool grow);
    nlCtrlPoint* addCols(uint32_t n, bool grow);
    double getColChordDev(uint32_t row, uint32_t col, uint32_t n, bool bilinear = false) const;
    double getRowChordDev(uint32_t row, uint32_t col, uint32_t n, bool bilinear = false) const;
    // Adopts a whole grid.
    void setGrid(std::vector<nlCtrlPoint> pts, uint32_t rows, uint32_t cols);

private:
    uint32_t rows_ = 0, cols_ = 0;
};

double maxChordDeviation(const nlPoint* const* points, uint32_t n);
double bilinearFlatness(const nlPoint* const* corners);

}  // namespace meshkernel
