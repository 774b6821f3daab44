#pragma once
// Host functions for tests: each call is recorded; the look-at answers with a matrix the test
// chooses, so a test can tell its result from any composed matrix, or throws when told to.
#include "base/HostFunctions.h"
#include "camera/CameraMath.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace vantor::test {

class FakeHostFunctions {
public:
    struct LookAtCall {
        Matrix4 outBefore; // what the output held when the host was called
        Vector4 eye, target, up;
    };
    struct SetCameraMatrixCall {
        HostAddr camera;
        void* view;
        Matrix4 viewMatrix; // *view as the host received it
        float arg;
    };

    Matrix4 lookAtResult{{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
    bool lookAtThrows = false;
    std::vector<LookAtCall> lookAtCalls;
    std::vector<SetCameraMatrixCall> setCameraMatrixCalls;
    int removeTireSkidsCalls = 0;

    FakeHostFunctions() = default;
    FakeHostFunctions(const FakeHostFunctions&) = delete; // the table points at this object
    FakeHostFunctions& operator=(const FakeHostFunctions&) = delete;

    const HostFunctions& functions() const { return table_; }

private:
    static void LookAt(void* self, Matrix4* out, const Vector4* eye, const Vector4* target,
                       const Vector4* up) {
        auto& fake = *static_cast<FakeHostFunctions*>(self);
        fake.lookAtCalls.push_back({*out, *eye, *target, *up});
        if (fake.lookAtThrows)
            throw std::runtime_error("look-at");
        *out = fake.lookAtResult;
    }
    static void SetCameraMatrix(void* self, HostAddr camera, void* view, float arg) {
        auto& fake = *static_cast<FakeHostFunctions*>(self);
        SetCameraMatrixCall call{camera, view, {}, arg};
        std::memcpy(&call.viewMatrix, view, sizeof call.viewMatrix);
        fake.setCameraMatrixCalls.push_back(call);
    }

    static void RemoveTireSkids(void* self) {
        ++static_cast<FakeHostFunctions*>(self)->removeTireSkidsCalls;
    }

    HostFunctions table_{this, &LookAt, &SetCameraMatrix, &RemoveTireSkids};
};

} // namespace vantor::test
