// The vector camera math against the scalar reference (tests/support/ScalarCameraMath.cpp), which
// does one float operation at a time in the fixed order: bit for bit, on values a camera meets,
// on special values (signed zeros, denormals, infinities, NaNs, the angle-reduction ties) and on
// arbitrary bit patterns.
//
// A NaN result is compared as a NaN only: where two different NaNs meet in a sum or a product,
// which comes out depends on the operand order the compiler chose for the scalar code, and the
// written order does not fix that. The bit tests pin NaN patterns where a single source fixes
// them.
#include "camera/CameraMath.h"
#include "camera/CameraSimd.h"
#include "tests/support/ScalarCameraMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>

namespace vantor {
namespace {

namespace scalar = test::scalar;

constexpr int kSamples = 50000;

// The h of sin/cos(h) whose h * (1/2pi) is exactly 0.5, 1.5, 2.5 and 3.5, and their negatives.
constexpr std::uint32_t kReductionTies[] = {0x40490FDB, 0x4116CBE4, 0x417B53D2, 0x41AFEDE0,
                                            0xC0490FDB, 0xC116CBE4, 0xC17B53D2, 0xC1AFEDE0};

constexpr std::uint32_t kSpecials[] = {
    0x00000000, 0x80000000,                         // +-0
    0x00000001, 0x80000001,                         // smallest denormals
    0x007FFFFF, 0x807FFFFF,                         // largest denormals
    0x00800000, 0x80800000,                         // smallest normals
    0x0DA24260, 0x8DA24260,                         // +-1e-30: squares underflow to zero
    0x1E3CE508, 0x9E3CE508,                         // +-1e-20: squares are denormal
    0x7F7FFFFF, 0xFF7FFFFF,                         // largest finite
    0x7F61B1E6, 0xFF61B1E6,                         // +-3e38: squares overflow
    0x7F800000, 0xFF800000,                         // infinities
    0x7FC00000, 0xFFC00000,                         // quiet NaNs
    0x7FC12345, 0x7F812345,                         // a quiet and a signalling NaN with a payload
    0x3F800000, 0xBF800000, 0x3F000000, 0xBF000000, // +-1, +-0.5
    0x3F3504F3, 0xBF3504F3,                         // +-sqrt(1/2)
    0x4B000000, 0xCB000000,                         // +-2^23
};

class Inputs {
public:
    explicit Inputs(std::uint32_t seed) : rng_(seed) {}

    // Mostly values a camera meets, then arbitrary bit patterns and special values.
    float any(float range) {
        const int kind = static_cast<int>(rng_() % 20);
        if (kind < 12)
            return std::uniform_real_distribution<float>(-range, range)(rng_);
        if (kind < 16)
            return std::bit_cast<float>(static_cast<std::uint32_t>(rng_()));
        return pick(kSpecials);
    }
    // Angles: ordinary ones, the reduction's ties and everything else.
    float angle() {
        const int kind = static_cast<int>(rng_() % 10);
        if (kind == 0)
            return pick(kReductionTies);
        if (kind == 1)
            return 2.0f * pick(kReductionTies); // the halved angle lands on the tie
        return any(kind < 5 ? 50.0f : 1e4f);
    }
    Vector3 vector3(float range) { return {any(range), any(range), any(range)}; }
    Quaternion quaternion() {
        if (rng_() % 2) // a unit quaternion, as the camera holds
            return scalar::QuaternionNormalize({any(1), any(1), any(1), any(1)});
        return {any(2), any(2), any(2), any(2)};
    }
    Matrix4 matrix() {
        if (rng_() % 2) // a pose
            return scalar::PoseMatrix(vector3(5000), quaternion());
        Matrix4 m;
        for (Vector4& r : m.r)
            r = {any(10), any(10), any(10), any(10)};
        return m;
    }

private:
    template <std::size_t N> float pick(const std::uint32_t (&table)[N]) {
        return std::bit_cast<float>(table[rng_() % N]);
    }
    std::mt19937 rng_;
};

std::string Hex(const float* f, int n) {
    std::ostringstream out;
    out << std::hex;
    for (int i = 0; i < n; ++i)
        out << (i ? " " : "") << std::bit_cast<std::uint32_t>(f[i]);
    return out.str();
}

// Equal bits in every float, or NaN in both.
template <class T> bool Same(const T& got, const T& want) {
    constexpr int n = sizeof(T) / sizeof(float);
    float g[n], w[n];
    std::memcpy(g, &got, sizeof g);
    std::memcpy(w, &want, sizeof w);
    for (int i = 0; i < n; ++i)
        if (std::isnan(w[i])
                ? !std::isnan(g[i])
                : std::bit_cast<std::uint32_t>(g[i]) != std::bit_cast<std::uint32_t>(w[i]))
            return false;
    return true;
}

// Runs kSamples cases; each makes its inputs, and reports a mismatch with a text of its inputs.
template <class Case> void ExpectAllMatch(std::uint32_t seed, Case oneCase) {
    Inputs in(seed);
    int mismatches = 0;
    for (int k = 0; k < kSamples; ++k) {
        std::string inputs;
        if (!oneCase(in, inputs) && ++mismatches <= 5)
            ADD_FAILURE() << "case " << k << ": " << inputs;
    }
    EXPECT_EQ(mismatches, 0);
}

template <class T> std::string Show(const char* what, const T& value, const char* sep = "; ") {
    return std::string(what) + " " +
           Hex(reinterpret_cast<const float*>(&value), sizeof(T) / sizeof(float)) + sep;
}

TEST(CameraMathScalarMatch, SinCos) {
    ExpectAllMatch(1, [](Inputs& in, std::string& inputs) {
        const float h = in.angle();
        float s, c, ws, wc;
        SinCos(h, s, c);
        scalar::SinCos(h, ws, wc);
        const bool same = Same(s, ws) && Same(c, wc);
        if (!same)
            inputs = Show("h", h) + Show("got", s, " ") + Show("", c) + Show("want", ws, " ") +
                     Show("", wc);
        return same;
    });
}

TEST(CameraMathScalarMatch, QuaternionRotationAxis) {
    ExpectAllMatch(2, [](Inputs& in, std::string& inputs) {
        const Vector3 axis = in.vector3(3);
        const float angle = in.angle();
        const Quaternion got = QuaternionRotationAxis(axis, angle);
        const Quaternion want = scalar::QuaternionRotationAxis(axis, angle);
        const bool same = Same(got, want);
        if (!same)
            inputs =
                Show("axis", axis) + Show("angle", angle) + Show("got", got) + Show("want", want);
        return same;
    });
}

TEST(CameraMathScalarMatch, QuaternionMultiply) {
    ExpectAllMatch(3, [](Inputs& in, std::string& inputs) {
        const Quaternion q1 = in.quaternion(), q2 = in.quaternion();
        const Quaternion got = QuaternionMultiply(q1, q2);
        const Quaternion want = scalar::QuaternionMultiply(q1, q2);
        const bool same = Same(got, want);
        if (!same)
            inputs = Show("q1", q1) + Show("q2", q2) + Show("got", got) + Show("want", want);
        return same;
    });
}

TEST(CameraMathScalarMatch, QuaternionNormalize) {
    ExpectAllMatch(4, [](Inputs& in, std::string& inputs) {
        const Quaternion q = in.quaternion();
        const Quaternion got = QuaternionNormalize(q);
        const Quaternion want = scalar::QuaternionNormalize(q);
        const bool same = Same(got, want);
        if (!same)
            inputs = Show("q", q) + Show("got", got) + Show("want", want);
        return same;
    });
}

TEST(CameraMathScalarMatch, RotationAndPoseMatrices) {
    ExpectAllMatch(5, [](Inputs& in, std::string& inputs) {
        const Quaternion q = in.quaternion();
        const Vector3 p = in.vector3(5000);
        const Matrix4 rotation = MatrixFromQuaternion(q);
        const Matrix4 pose = PoseMatrix(p, q);
        const Matrix4 wantRotation = scalar::MatrixFromQuaternion(q);
        const Matrix4 wantPose = scalar::PoseMatrix(p, q);
        const bool same = Same(rotation, wantRotation) && Same(pose, wantPose);
        if (!same)
            inputs = Show("q", q) + Show("p", p) + Show("got", pose) + Show("want", wantPose);
        return same;
    });
}

TEST(CameraMathScalarMatch, MatrixMultiply) {
    ExpectAllMatch(6, [](Inputs& in, std::string& inputs) {
        const Matrix4 a = in.matrix(), b = in.matrix();
        const Matrix4 got = MatrixMultiply(a, b);
        const Matrix4 want = scalar::MatrixMultiply(a, b);
        const bool same = Same(got, want);
        if (!same)
            inputs = Show("a", a) + Show("b", b) + Show("got", got) + Show("want", want);
        return same;
    });
}

TEST(CameraMathScalarMatch, MatrixInverse) {
    ExpectAllMatch(7, [](Inputs& in, std::string& inputs) {
        const Matrix4 m = in.matrix();
        const Matrix4 got = MatrixInverse(m);
        const Matrix4 want = scalar::MatrixInverse(m);
        const bool same = Same(got, want);
        if (!same)
            inputs = Show("m", m) + Show("got", got) + Show("want", want);
        return same;
    });
}

// The free camera turns about coordinate axes without normalising them, two angles at a time:
// exactly the rotations about those axes, normalised.
TEST(CameraMathScalarMatch, TurnsAboutCoordinateAxesNeedNoNormalising) {
    const Vector3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    ExpectAllMatch(9, [&](Inputs& in, std::string& inputs) {
        const float a = in.angle(), b = in.angle();
        bool same = true;
        for (const Vector3& axis : axes) {
            const Vector3& other = axes[(&axis - axes + 2) % 6];
            Quaternion one, pairA, pairB;
            simd::Store(one, simd::RotationAboutUnitAxis(simd::Load(axis), a));
            simd::V ra, rb;
            simd::RotationsAboutUnitAxes(simd::Load(axis), a, simd::Load(other), b, ra, rb);
            simd::Store(pairA, ra);
            simd::Store(pairB, rb);
            const Quaternion want = scalar::QuaternionRotationAxis(axis, a);
            same = same && Same(one, want) && Same(pairA, want) &&
                   Same(pairB, scalar::QuaternionRotationAxis(other, b));
            if (!same) {
                inputs = Show("axis", axis) + Show("a", a) + Show("b", b) + Show("got", one) +
                         Show("want", want);
                break;
            }
        }
        return same;
    });
}

// Each operation over plain floats, the vector code and the scalar reference side by side.
struct Operation {
    const char* name;
    int inputs;
    void (*vector)(const float* in, float* out);
    void (*reference)(const float* in, float* out);
    int outputs;
};

template <class T> T Read(const float* in) {
    T value;
    std::memcpy(static_cast<void*>(&value), in, sizeof value);
    return value;
}
template <class T> void Write(float* out, const T& value) {
    std::memcpy(out, &value, sizeof value);
}

template <class Math> void SinCosOf(const float* in, float* out) {
    Math::SinCos(in[0], out[0], out[1]);
}

struct VectorMath {
    static void SinCos(float h, float& s, float& c) { vantor::SinCos(h, s, c); }
    static Quaternion RotationAxis(Vector3 a, float angle) {
        return QuaternionRotationAxis(a, angle);
    }
    static Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
        return QuaternionMultiply(a, b);
    }
    static Quaternion Normalize(const Quaternion& q) { return QuaternionNormalize(q); }
    static Matrix4 FromQuaternion(const Quaternion& q) { return MatrixFromQuaternion(q); }
    static Matrix4 Pose(Vector3 p, const Quaternion& q) { return PoseMatrix(p, q); }
    static Matrix4 Product(const Matrix4& a, const Matrix4& b) { return MatrixMultiply(a, b); }
    static Matrix4 Inverse(const Matrix4& m) { return MatrixInverse(m); }
};
struct ScalarMath {
    static void SinCos(float h, float& s, float& c) { scalar::SinCos(h, s, c); }
    static Quaternion RotationAxis(Vector3 a, float angle) {
        return scalar::QuaternionRotationAxis(a, angle);
    }
    static Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
        return scalar::QuaternionMultiply(a, b);
    }
    static Quaternion Normalize(const Quaternion& q) { return scalar::QuaternionNormalize(q); }
    static Matrix4 FromQuaternion(const Quaternion& q) { return scalar::MatrixFromQuaternion(q); }
    static Matrix4 Pose(Vector3 p, const Quaternion& q) { return scalar::PoseMatrix(p, q); }
    static Matrix4 Product(const Matrix4& a, const Matrix4& b) {
        return scalar::MatrixMultiply(a, b);
    }
    static Matrix4 Inverse(const Matrix4& m) { return scalar::MatrixInverse(m); }
};

template <class M> void RotationAxisOf(const float* in, float* out) {
    Write(out, M::RotationAxis(Read<Vector3>(in), in[3]));
}
template <class M> void MultiplyOf(const float* in, float* out) {
    Write(out, M::Multiply(Read<Quaternion>(in), Read<Quaternion>(in + 4)));
}
template <class M> void NormalizeOf(const float* in, float* out) {
    Write(out, M::Normalize(Read<Quaternion>(in)));
}
template <class M> void FromQuaternionOf(const float* in, float* out) {
    Write(out, M::FromQuaternion(Read<Quaternion>(in)));
}
template <class M> void PoseOf(const float* in, float* out) {
    Write(out, M::Pose(Read<Vector3>(in), Read<Quaternion>(in + 3)));
}
template <class M> void ProductOf(const float* in, float* out) {
    Write(out, M::Product(Read<Matrix4>(in), Read<Matrix4>(in + 16)));
}
template <class M> void InverseOf(const float* in, float* out) {
    Write(out, M::Inverse(Read<Matrix4>(in)));
}

#define VANTOR_OPERATION(name, of, inputs, outputs)                                                \
    Operation {                                                                                    \
        name, inputs, of<VectorMath>, of<ScalarMath>, outputs                                      \
    }

const Operation kOperations[] = {
    VANTOR_OPERATION("SinCos", SinCosOf, 1, 2),
    VANTOR_OPERATION("QuaternionRotationAxis", RotationAxisOf, 4, 4),
    VANTOR_OPERATION("QuaternionMultiply", MultiplyOf, 8, 4),
    VANTOR_OPERATION("QuaternionNormalize", NormalizeOf, 4, 4),
    VANTOR_OPERATION("MatrixFromQuaternion", FromQuaternionOf, 4, 16),
    VANTOR_OPERATION("PoseMatrix", PoseOf, 7, 16),
    VANTOR_OPERATION("MatrixMultiply", ProductOf, 32, 16),
    VANTOR_OPERATION("MatrixInverse", InverseOf, 16, 16),
};

// With a single NaN among ordinary inputs every NaN in the work is that one, so the written order
// fixes the result's bits, NaN signs included (a subtraction keeps the sign of the NaN it
// subtracts; adding a negated term instead would flip it). Each input in turn, NaNs of both signs,
// quiet and signalling.
TEST(CameraMathScalarMatch, OneNaNInputGivesTheScalarBitsExactly) {
    constexpr std::uint32_t kNaNs[] = {0x7FC12345, 0xFFC12345, 0x7F812345, 0xFF812345};
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> ordinary(-10.0f, 10.0f);
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        for (int at = 0; at < op.inputs; ++at) {
            for (const std::uint32_t nan : kNaNs) {
                float in[32], got[16], want[16];
                for (int i = 0; i < op.inputs; ++i)
                    in[i] = ordinary(rng);
                in[at] = std::bit_cast<float>(nan);
                op.vector(in, got);
                op.reference(in, want);
                EXPECT_EQ(Hex(got, op.outputs), Hex(want, op.outputs))
                    << "NaN " << std::hex << nan << " at input " << std::dec << at;
            }
        }
    }
}

} // namespace
} // namespace vantor
