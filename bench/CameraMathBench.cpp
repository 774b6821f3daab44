// The camera math per operation, the vector code beside the scalar code it replaced (kept for the
// tests in tests/support), on inputs a flying camera gives it. Each iteration takes the next of
// a few hundred prepared inputs, so neither the branch predictor nor the compiler sees one case.
#include "bench/BenchTable.h"
#include "camera/CameraMath.h"
#include "tests/support/ScalarCameraMath.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace vantor {
namespace {

namespace scalar = test::scalar;

constexpr int kInputs = 256;

struct Inputs {
    float angles[kInputs];
    Vector3 axes[kInputs];
    Vector3 positions[kInputs];
    Quaternion rotations[kInputs]; // unit length
    Quaternion raw[kInputs];       // before normalising
    Matrix4 poses[kInputs];

    Inputs() {
        std::mt19937 rng(21);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < kInputs; ++i) {
            angles[i] = 0.05f * unit(rng);
            axes[i] = {unit(rng), unit(rng), unit(rng)};
            positions[i] = {1000.0f * unit(rng), 1000.0f * unit(rng), 50.0f * unit(rng)};
            raw[i] = {unit(rng), unit(rng), unit(rng), unit(rng)};
            rotations[i] = scalar::QuaternionNormalize(raw[i]);
            poses[i] = scalar::PoseMatrix(positions[i], rotations[i]);
        }
    }
};

const Inputs& Prepared() {
    static const Inputs inputs;
    return inputs;
}

// Runs op(i) for the next input index each iteration.
template <class Op> void Each(benchmark::State& state, Op op) {
    int i = 0;
    for (auto _ : state) {
        auto result = op(i);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & (kInputs - 1);
    }
}

struct SineCosine {
    float s, c;
};

// One pair of benchmarks: "BM_CameraMath/<name>" and "BM_CameraMathScalar/<name>".
template <class Vector, class Scalar> void Register(const char* name, Vector vector, Scalar old) {
    benchmark::RegisterBenchmark((std::string(bench::kCameraMathPrefix) + name).c_str(),
                                 [=](benchmark::State& state) { Each(state, vector); });
    benchmark::RegisterBenchmark((std::string(bench::kCameraMathScalarPrefix) + name).c_str(),
                                 [=](benchmark::State& state) { Each(state, old); });
}

const bool registered = [] {
    const Inputs& in = Prepared();
    Register(
        "SinCos",
        [&](int i) {
            SineCosine r;
            SinCos(in.angles[i], r.s, r.c);
            return r;
        },
        [&](int i) {
            SineCosine r;
            scalar::SinCos(in.angles[i], r.s, r.c);
            return r;
        });
    Register(
        "QuaternionRotationAxis",
        [&](int i) { return QuaternionRotationAxis(in.axes[i], in.angles[i]); },
        [&](int i) { return scalar::QuaternionRotationAxis(in.axes[i], in.angles[i]); });
    Register(
        "QuaternionMultiply",
        [&](int i) { return QuaternionMultiply(in.rotations[i], in.rotations[i ^ 1]); },
        [&](int i) { return scalar::QuaternionMultiply(in.rotations[i], in.rotations[i ^ 1]); });
    Register(
        "QuaternionNormalize", [&](int i) { return QuaternionNormalize(in.raw[i]); },
        [&](int i) { return scalar::QuaternionNormalize(in.raw[i]); });
    Register(
        "MatrixFromQuaternion", [&](int i) { return MatrixFromQuaternion(in.rotations[i]); },
        [&](int i) { return scalar::MatrixFromQuaternion(in.rotations[i]); });
    Register(
        "PoseMatrix", [&](int i) { return PoseMatrix(in.positions[i], in.rotations[i]); },
        [&](int i) { return scalar::PoseMatrix(in.positions[i], in.rotations[i]); });
    Register(
        "MatrixMultiply", [&](int i) { return MatrixMultiply(in.poses[i], in.poses[i ^ 1]); },
        [&](int i) { return scalar::MatrixMultiply(in.poses[i], in.poses[i ^ 1]); });
    Register(
        "MatrixInverse", [&](int i) { return MatrixInverse(in.poses[i]); },
        [&](int i) { return scalar::MatrixInverse(in.poses[i]); });
    return true;
}();

} // namespace
} // namespace vantor
