#include "tracks/TrackMotion.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

// ---- Shortest rotation.

// Along the whole track: each node's sign follows from the node before it as it was signed, so
// neighbours always lie in one hemisphere (a dot product of 0 keeps q).
void BuildSigns(const NodeList& nodes, std::vector<float>& signs) {
    signs.resize(nodes.size());
    Quaternion before{};
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const Quaternion& q = nodes[k]->orientation;
        const float dot = (before.x * q.x + before.y * q.y) + (before.z * q.z + before.w * q.w);
        signs[k] = k == 0 || dot >= 0.0f ? 1.0f : -1.0f;
        before = {signs[k] * q.x, signs[k] * q.y, signs[k] * q.z, signs[k] * q.w};
    }
}

// ---- Even speed. The table is built in double precision; the frames read floats.

struct Point {
    double x, y, z;
};

double Dot(const Point& a, const Point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The curve's speed (the length of its derivative by the parameter) for control points p0..p3:
// the derivative is c + b·u + a·u², so its squared length is a polynomial of the fourth degree,
// whose coefficients are taken once per segment.
class CurveSpeed {
public:
    explicit CurveSpeed(const Point (&p)[4]) {
        const auto mix = [&](double k0, double k1, double k2, double k3) {
            return Point{k0 * p[0].x + k1 * p[1].x + k2 * p[2].x + k3 * p[3].x,
                         k0 * p[0].y + k1 * p[1].y + k2 * p[2].y + k3 * p[3].y,
                         k0 * p[0].z + k1 * p[1].z + k2 * p[2].z + k3 * p[3].z};
        };
        const Point c = mix(-0.5, 0.0, 0.5, 0.0);
        const Point b = mix(2.0, -5.0, 4.0, -1.0);
        const Point a = mix(-1.5, 4.5, -4.5, 1.5);
        k_[0] = Dot(a, a);
        k_[1] = 2.0 * Dot(a, b);
        k_[2] = Dot(b, b) + 2.0 * Dot(a, c);
        k_[3] = 2.0 * Dot(b, c);
        k_[4] = Dot(c, c);
    }
    double operator()(double u) const {
        const double square = (((k_[0] * u + k_[1]) * u + k_[2]) * u + k_[3]) * u + k_[4];
        return std::sqrt(std::max(square, 0.0)); // rounding may dip below 0 where it is 0
    }

private:
    double k_[5];
};

// The length of the curve from a to b: two-point Gauss-Legendre, which over one sample's span of
// a curve this smooth agrees with finer rules to far below a float's precision.
double CurveLength(const CurveSpeed& speed, double a, double b) {
    constexpr double kNode = 0.5773502691896258; // 1 / sqrt(3)
    const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
    return half * (speed(mid - half * kNode) + speed(mid + half * kNode));
}

// The cubic through values a, b with end slopes m0, m1 (per unit of x) at x in [0, 1].
template <class T> T Hermite(T a, T b, T m0, T m1, T x) {
    const T x2 = x * x, x3 = x2 * x;
    return (2 * x3 - 3 * x2 + 1) * a + (x3 - 2 * x2 + x) * m0 + (3 * x2 - 2 * x3) * b +
           (x3 - x2) * m1;
}

// Where the cubic from a to b (a <= target <= b) reaches target: Newton's method kept inside a
// shrinking bracket, which also carries it past a flat spot.
double SolveHermite(double a, double b, double m0, double m1, double target) {
    double lo = 0.0, hi = 1.0;
    double x = b > a ? (target - a) / (b - a) : 0.0;
    for (int step = 0; step < 12; ++step) {
        const double x2 = x * x;
        const double f = Hermite(a, b, m0, m1, x) - target;
        if (std::fabs(f) <= 1e-12 * (b - a)) // far below what a float parameter can tell apart
            break;
        const double df = (6 * x2 - 6 * x) * a + (3 * x2 - 4 * x + 1) * m0 + (6 * x - 6 * x2) * b +
                          (3 * x2 - 2 * x) * m1;
        (f > 0.0 ? hi : lo) = x;
        const double next = df > 0.0 ? x - f / df : 0.5 * (lo + hi);
        x = next > lo && next < hi ? next : 0.5 * (lo + hi);
    }
    return x;
}

// One segment's samples: the curve's length is taken on an even grid of the parameter, then
// inverted to the parameter at even lengths. A segment of no length, or one too long for a
// double, keeps the parameter as it is.
void BuildSegmentArc(const Point (&p)[4], float* out) {
    constexpr std::size_t n = kArcSamples;
    const CurveSpeed curveSpeed(p);
    double length[n + 1], speed[n + 1];
    length[0] = 0.0;
    for (std::size_t k = 0; k <= n; ++k) {
        speed[k] = curveSpeed(static_cast<double>(k) / n);
        if (k > 0)
            length[k] = length[k - 1] + CurveLength(curveSpeed, static_cast<double>(k - 1) / n,
                                                    static_cast<double>(k) / n);
    }
    const double total = length[n];
    const double step = total / n; // length of one sample's step
    if (!(total > 0.0) || !std::isfinite(step)) {
        for (std::size_t k = 0; k <= n; ++k) {
            out[2 * k] = static_cast<float>(k) / n;
            out[2 * k + 1] = 1.0f / n;
        }
        return;
    }
    std::size_t span = 0;
    for (std::size_t k = 0; k <= n; ++k) {
        double u;
        if (k == 0 || k == n) {
            u = k == 0 ? 0.0 : 1.0;
        } else {
            const double target = step * static_cast<double>(k);
            while (span + 1 < n && length[span + 1] < target)
                ++span;
            const double x = SolveHermite(length[span], length[span + 1], speed[span] / n,
                                          speed[span + 1] / n, target);
            u = (static_cast<double>(span) + x) / n;
        }
        // At a standstill of the curve the slope is infinite; the frames bound it.
        out[2 * k] = static_cast<float>(u);
        out[2 * k + 1] = static_cast<float>(step / curveSpeed(u));
    }
}

Point At(const NodeList& nodes, std::size_t k) {
    const Vector3& v = nodes[k]->position;
    return {v.x, v.y, v.z};
}

void BuildArc(const NodeList& nodes, std::vector<float>& arc) {
    const std::size_t count = nodes.size();
    arc.resize(count < 2 ? 0 : (count - 1) * kArcStride);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // The control points as the frames choose them: the end nodes repeated.
        const Point p[4] = {At(nodes, i >= 1 ? i - 1 : i), At(nodes, i), At(nodes, i + 1),
                            At(nodes, i + 2 < count ? i + 2 : i + 1)};
        BuildSegmentArc(p, arc.data() + i * kArcStride);
    }
}

// The parameter at fraction t of the segment's length: the cubic between the two samples around
// it, with their slopes held to three times the span so that it never turns back (Fritsch and
// Carlson's bound), then kept within the span against rounding.
float EvenParameter(const float* samples, float t) {
    const float f = t * static_cast<float>(kArcSamples);
    const std::size_t j = std::min(static_cast<std::size_t>(f), kArcSamples - 1);
    const float x = f - static_cast<float>(j);
    const float a = samples[2 * j], b = samples[2 * j + 2];
    const float bound = 3.0f * (b - a);
    const float u =
        Hermite(a, b, std::min(samples[2 * j + 1], bound), std::min(samples[2 * j + 3], bound), x);
    return std::clamp(u, a, b);
}

} // namespace

void BuildMotionTable(const NodeList& nodes, const MotionOptions& options, MotionTable& table) {
    table.options = options;
    table.nodes = nodes.size();
    if (options.shortestRotation)
        BuildSigns(nodes, table.signs);
    else
        table.signs.clear();
    if (options.evenSpeed)
        BuildArc(nodes, table.arc);
    else
        table.arc.clear();
}

float MotionParameter(const MotionTable& table, std::size_t segment, std::size_t nodeCount,
                      float t) {
    // A clock outside the segment (or not a number) stays at its ends: the table is read only
    // within them.
    t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    if (table.options.easeInOut) {
        const bool first = segment == 0, last = segment + 2 >= nodeCount;
        // At rest where the move starts or ends, at the segment's own pace where it meets the
        // next one; one segment alone both starts and ends at rest.
        if (first && last) {
            t = t * t * (3.0f - 2.0f * t);
        } else if (first) {
            t = t * t * (2.0f - t);
        } else if (last) {
            const float s = 1.0f - t;
            t = 1.0f - s * s * (2.0f - s);
        }
    }
    if (table.options.evenSpeed)
        t = EvenParameter(table.arc.data() + segment * kArcStride, t);
    return t;
}

} // namespace vantor
