#include "standin/scene/GameWorld.h"

#include "base/HostMemory.h"
#include "standin/scene/GameMemory.h"
#include "standin/scene/HostCamera.h"

#include <cmath>

namespace vantor::standin {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Row 1 is the forward direction turned a quarter anticlockwise, so it points left with Z up. The
// direction must not be zero: the loop's tangent is never shorter than kLoopRadiusY, and the
// turntable's is a unit vector.
Matrix4 CarMatrix(double x, double y, double fx, double fy) {
    const double len = std::hypot(fx, fy);
    const float cx = static_cast<float>(fx / len), cy = static_cast<float>(fy / len);
    return Matrix4{{{cx, cy, 0, 0},
                    {-cy, cx, 0, 0},
                    {0, 0, 1, 0},
                    {static_cast<float>(x), static_cast<float>(y), 0, 1}}};
}

// The speed the game runs at; a value that is not a number stops it rather than the car
// leaving the world.
double GameSpeed() {
    const float s = HostRead<float>(host::kGameSpeed);
    // A negative speed stops the world as well: -1 gives 0.
    return std::isfinite(s) && s > 0 ? s : 0.0;
}

HostAddr RaceCarMatrixAddress() {
    const HostAddr car = HostReadPointer(host::kRaceCar);
    return car ? HostReadPointer(car + host::kRaceCarMatrixPointer) : 0;
}

} // namespace

Matrix4 CarOnLoop(double angle) {
    // The position is the ellipse's point and the forward axis is its derivative; at angle -pi/2
    // the car stands at (0, -40) heading +X, on the start line.
    return CarMatrix(kLoopRadiusX * std::cos(angle), kLoopRadiusY * std::sin(angle),
                     -kLoopRadiusX * std::sin(angle), kLoopRadiusY * std::cos(angle));
}

Matrix4 CarOnTurntable(double heading) {
    return CarMatrix(0, 0, std::cos(heading), std::sin(heading));
}

void StepGame(GameWorld& w) {
    // Frame time times game speed, both floats, is exact in a double.
    const double dt = w.started && !w.held ? HostRead<float>(host::kFrameTime) * GameSpeed() : 0.0;
    w.gameTime += dt;
    const std::int32_t state = HostRead<std::int32_t>(host::kGameState);
    if (state == host::kStateRace) {
        // Constant speed along the ellipse: the angle advances by distance over the tangent's
        // length.
        const double s = std::sin(w.loopAngle), c = std::cos(w.loopAngle);
        // At the start angle the tangent is 80 long, so one 1/60 s frame advances 25/60/80, about
        // 0.0052 radians.
        w.loopAngle += kCarSpeed * dt / std::hypot(kLoopRadiusX * s, kLoopRadiusY * c);
        // Keeps the angle within -pi to pi however long the race runs.
        w.loopAngle = std::remainder(w.loopAngle, kTwoPi);
        w.raceTime += dt;
        if (const HostAddr at = RaceCarMatrixAddress())
            HostWrite(at, CarOnLoop(w.loopAngle));
    } else if (state == host::kStateFrontEnd) {
        w.turntable = std::remainder(w.turntable + kTurntableRate * dt, kTwoPi);
        if (const HostAddr car = HostReadPointer(host::kFrontEndCar)) {
            const Matrix4 m = CarOnTurntable(w.turntable);
            HostWrite(car + host::kFrontEndCarRow0, m.r[0]);
            HostWrite(car + host::kFrontEndCarRow1, m.r[1]);
            HostWrite(car + host::kFrontEndCarRow2, m.r[2]);
            // The host keeps something else in the fourth float of the position row.
            HostWrite(car + host::kFrontEndCarRow3, Vector4{m.r[3].x, m.r[3].y, m.r[3].z, 7});
        }
    }

    if (const HostAddr time = HostReadPointer(kTimeObjectPointer)) {
        const double rate = HostRead<float>(time);
        // At update rate 1 a 1/60 s frame adds 1/14400, so a full day takes 240 s. Floor wraps the
        // value back into 0 to 1, and a non-finite result leaves the stored value as it was.
        double t = HostRead<float>(time + 8) + rate * dt / kDayLength;
        t -= std::floor(t);
        if (std::isfinite(t))
            HostWrite(time + 8, static_cast<float>(t));
    }
}

bool CurrentCar(Matrix4& car) {
    switch (HostRead<std::int32_t>(host::kGameState)) {
    case host::kStateRace: {
        const HostAddr at = RaceCarMatrixAddress();
        if (!at)
            return false;
        car = HostRead<Matrix4>(at);
        return true;
    }
    case host::kStateFrontEnd: {
        const HostAddr o = HostReadPointer(host::kFrontEndCar);
        if (!o)
            return false;
        car.r[0] = HostRead<Vector4>(o + host::kFrontEndCarRow0);
        car.r[1] = HostRead<Vector4>(o + host::kFrontEndCarRow1);
        car.r[2] = HostRead<Vector4>(o + host::kFrontEndCarRow2);
        car.r[3] = HostRead<Vector4>(o + host::kFrontEndCarRow3);
        // The host's own value in that float is replaced by 1, so the row acts as a position.
        car.r[3].w = 1;
        return true;
    }
    default:
        return false;
    }
}

Matrix4 GameCameraView() {
    const Vector4 up{0, 0, 1, 0};
    Matrix4 car;
    const bool hasCar = CurrentCar(car);
    if (hasCar && HostRead<std::int32_t>(host::kGameState) == host::kStateRace) {
        const Vector4& f = car.r[0];
        const Vector4& p = car.r[3];
        // A chase camera 11 units behind the car along its forward axis and 4 above, looking at a
        // point 1 above the car's origin.
        return LookAt({p.x - 11 * f.x, p.y - 11 * f.y, p.z + 4, 1}, {p.x, p.y, p.z + 1, 1}, up);
    }
    if (hasCar)
        return LookAt({7, -5, 2.2f, 1}, {car.r[3].x, car.r[3].y, 0.7f, 1}, up);
    return LookAt({-90, -90, 50, 1}, {0, 0, 0, 1}, up);
}

} // namespace vantor::standin
