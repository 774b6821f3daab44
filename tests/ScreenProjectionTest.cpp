// Where the path preview puts world points in the game's picture: the view the host renders
// with, its vertical field of view and the picture's size, checked against the stand-in game's
// own Direct3D-style projection of the same points.
#include "camera/ScreenProjection.h"
#include "camera/ViewOverride.h"
#include "standin/scene/HostCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantor {
namespace {

// A camera at `eye` facing +X (right is -Y, down is -Z), the free camera's pose after a reset.
Matrix4 FacingPlusX(Vector3 eye) {
    return MatrixInverse(
        Matrix4{{{0, -1, 0, 0}, {0, 0, -1, 0}, {1, 0, 0, 0}, {eye.x, eye.y, eye.z, 1}}});
}

ShownView Shown(const Matrix4& view, float degrees) {
    return {view, FieldOfViewUnits(degrees), true};
}

struct Pixel {
    float x = NAN, y = NAN;
};

Pixel Project(const ScreenProjection& p, Vector3 world) {
    Pixel out;
    if (!ProjectViewPoint(p, ToViewSpace(p.view, world), out.x, out.y))
        return {};
    return out;
}

TEST(ScreenProjection, APointStraightAheadLandsInTheMiddleOfThePicture) {
    for (const float degrees : {30.0f, 45.0f, 90.0f, 120.0f}) {
        const ScreenProjection p = ProjectionOf(Shown(FacingPlusX({5, -3, 2}), degrees), 1024, 768);
        ASSERT_TRUE(p.valid) << degrees;
        const Pixel at = Project(p, {25, -3, 2});
        EXPECT_FLOAT_EQ(at.x, 512.0f) << degrees;
        EXPECT_FLOAT_EQ(at.y, 384.0f) << degrees;
    }
}

TEST(ScreenProjection, AKnownPointLandsOnTheKnownPixel) {
    // At 90 degrees the picture's half height covers as much as the distance ahead: a point 10
    // ahead, 2.5 to the left and 5 up is a quarter of the half height to the left and half of it
    // up.
    const ScreenProjection p = ProjectionOf(Shown(FacingPlusX({0, 0, 0}), 90.0f), 1000, 600);
    const Pixel at = Project(p, {10, 2.5f, 5});
    EXPECT_NEAR(at.x, 500.0f - 75.0f, 0.05f); // the angle is 16383 units, just under 90 degrees
    EXPECT_NEAR(at.y, 300.0f - 150.0f, 0.05f);
}

TEST(ScreenProjection, PostsLandWhereTheStandInGameDrawsThem) {
    // The top corners of a red post of the stand-in's loop, seen by a camera turned and lifted.
    const Matrix4 view = standin::LookAt({-30, 10, 8, 1}, {0, 0, 0, 1}, {0, 0, 1, 0});
    for (const float degrees : {45.0f, 70.0f}) {
        const ShownView shown = Shown(view, degrees);
        const double hostDegrees = standin::FovDegrees(shown.fieldOfView);
        const Matrix4 projection = standin::HostProjection(hostDegrees, 1024.0 / 768.0, 0.1f, 2000);
        const ScreenProjection p = ProjectionOf(shown, 1024, 768);
        for (const Vector3 corner :
             {Vector3{-3.6f, 5.4f, 6}, Vector3{3.6f, -5.4f, 6}, Vector3{0, 0, 0}}) {
            float x = 0, y = 0;
            ASSERT_TRUE(standin::ProjectToScreen({corner.x, corner.y, corner.z, 1}, view,
                                                 projection, 1024, 768, x, y));
            const Pixel at = Project(p, corner);
            EXPECT_NEAR(at.x, x, 0.01f) << degrees;
            EXPECT_NEAR(at.y, y, 0.01f) << degrees;
        }
    }
}

TEST(ScreenProjection, PointsBehindTheCameraAreNotDrawn) {
    const ScreenProjection p = ProjectionOf(Shown(FacingPlusX({0, 0, 0}), 60.0f), 800, 600);
    for (const Vector3 behind : {Vector3{-10, 0, 0}, Vector3{-10, 3, -2}, Vector3{0, 5, 0},
                                 Vector3{kNearPlane / 2, 0, 0}}) {
        float x = -1, y = -1;
        EXPECT_FALSE(ProjectViewPoint(p, ToViewSpace(p.view, behind), x, y));
        EXPECT_EQ(x, -1); // nothing written, so nothing mirrored
    }
    float x = -1, y = -1;
    EXPECT_FALSE(ProjectViewPoint(p, {0, 0, NAN}, x, y));
}

TEST(ScreenProjection, ASegmentCrossingTheNearPlaneIsCutThere) {
    struct Case {
        Vector3 a, b;
        bool kept;
        Vector3 a2, b2; // after the cut
    };
    const Case cases[] = {
        {{1, 2, 4}, {3, 2, 8}, true, {1, 2, 4}, {3, 2, 8}},                  // in front: untouched
        {{0, 0, -1}, {4, 8, 1 + 2 * kNearPlane - kNearPlane}, true, {}, {}}, // checked below
        {{1, 1, -3}, {2, 2, -1}, false, {}, {}},                             // behind: nothing
    };
    for (const Case& c : cases) {
        Vector3 a = c.a, b = c.b;
        ASSERT_EQ(ClipToNearPlane(a, b), c.kept);
        if (c.kept && c.a2.z != 0) {
            EXPECT_EQ(a.x, c.a2.x);
            EXPECT_EQ(b.z, c.b2.z);
        }
    }
    // From behind to in front: the end behind moves along the segment onto the plane.
    Vector3 a{-2, 0, -1}, b{2, 4, 3};
    ASSERT_TRUE(ClipToNearPlane(a, b));
    EXPECT_EQ(a.z, kNearPlane);
    EXPECT_NEAR(a.x, -2 + 4 * (1 + kNearPlane) / 4, 1e-6);
    EXPECT_NEAR(a.y, 4 * (1 + kNearPlane) / 4, 1e-6);
    EXPECT_EQ(b.x, 2);
    // And the other way round.
    Vector3 c{2, 4, 3}, d{-2, 0, -1};
    ASSERT_TRUE(ClipToNearPlane(c, d));
    EXPECT_EQ(d.z, kNearPlane);
    EXPECT_EQ(c.z, 3);
}

TEST(ScreenProjection, NoViewNoAngleOrNoPictureProjectsNothing) {
    const Matrix4 view = FacingPlusX({0, 0, 0});
    EXPECT_FALSE(ProjectionOf(ShownView{view, 8191, false}, 800, 600).valid); // never seen
    EXPECT_FALSE(ProjectionOf(ShownView{view, 0, true}, 800, 600).valid);
    EXPECT_FALSE(ProjectionOf(ShownView{view, 32768, true}, 800, 600).valid); // 180 degrees
    EXPECT_FALSE(ProjectionOf(ShownView{view, 65000, true}, 800, 600).valid);
    EXPECT_FALSE(ProjectionOf(Shown(view, 45), 0, 600).valid);
    EXPECT_TRUE(ProjectionOf(ShownView{view, 32767, true}, 800, 600).valid);
}

} // namespace
} // namespace vantor
