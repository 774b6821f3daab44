// How a track moves with its motion options: shortest rotation, even speed and easing, each
// judged by what the camera does frame by frame; and with every option off, exactly the frames
// of the plain spline.
#include "tests/support/AllocationCounter.h"
#include "tests/support/PlainPlayback.h"
#include "tests/support/PlaybackState.h"
#include "tracks/TrackModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace vantor {
namespace {

struct Frame {
    float clock;
    CameraNode pose;
};

struct NodeSpec {
    Vector3 position;
    float time = 1.0f;
    Quaternion orientation{0, 0, 0, 1};
    float fieldOfView = 45.0f;
    float speed = 1.0f;
};

class TrackMotion : public ::testing::Test, protected PlaybackState {
protected:
    // A new current track of these nodes, with these options.
    CameraTrack& makeTrack(const std::vector<NodeSpec>& specs, MotionOptions motion = {}) {
        tracks.addTrack();
        CameraTrack& t = *tracks.currentTrackRef();
        t.mode = 0;
        t.motion = motion;
        for (const NodeSpec& s : specs) {
            CameraNode& n = t.nodes.append();
            n.position = s.position;
            n.orientation = s.orientation;
            n.fieldOfView = s.fieldOfView;
            n.time = s.time;
            n.speed = s.speed;
        }
        return t;
    }
    // Plays the current track to its end at a fixed frame time: every frame the host is given.
    std::vector<Frame> playAll(float dt) {
        std::vector<Frame> frames;
        tracks.play(camera, flags);
        EXPECT_TRUE(tracks.playing);
        while (tracks.playing && frames.size() < 100000) {
            const auto f = tracks.advancePlayback(dt, camera, flags);
            frames.push_back({tracks.currentTrackRef()->elapsed, *f});
        }
        return frames;
    }
};

double Distance(const Vector3& a, const Vector3& b) {
    const double x = double{a.x} - b.x, y = double{a.y} - b.y, z = double{a.z} - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

// The angle in degrees the camera turns from orientation a to b. A zero quaternion, which the
// plain blend of q and -q passes through, shows as no turn at all (the identity).
double Turn(const Quaternion& a, const Quaternion& b) {
    const auto unit = [](const Quaternion& q) {
        const double n = std::sqrt(double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z +
                                   double{q.w} * q.w);
        return n == 0 ? std::array<double, 4>{0, 0, 0, 1}
                      : std::array<double, 4>{q.x / n, q.y / n, q.z / n, q.w / n};
    };
    const auto p = unit(a), q = unit(b);
    const double dot = p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3] * q[3];
    return 2.0 * std::acos(std::min(1.0, std::fabs(dot))) * 180.0 / std::numbers::pi;
}

// A turn by `degrees` about one slanted axis, stored as q or as -q.
Quaternion About(double degrees, float sign = 1.0f) {
    const double half = degrees * std::numbers::pi / 360.0;
    const double s = std::sin(half) / std::sqrt(14.0);
    return {sign * static_cast<float>(s), sign * static_cast<float>(2 * s),
            sign * static_cast<float>(3 * s), sign * static_cast<float>(std::cos(half))};
}

bool SameBits(const CameraNode& a, const CameraNode& b) {
    const float x[] = {a.position.x,    a.position.y,    a.position.z,
                       a.orientation.x, a.orientation.y, a.orientation.z,
                       a.orientation.w, a.fieldOfView,   a.speed};
    const float y[] = {b.position.x,    b.position.y,    b.position.z,
                       b.orientation.x, b.orientation.y, b.orientation.z,
                       b.orientation.w, b.fieldOfView,   b.speed};
    return std::equal(std::begin(x), std::end(x), std::begin(y), [](float p, float q) {
        return std::bit_cast<std::uint32_t>(p) == std::bit_cast<std::uint32_t>(q);
    });
}

// Random tracks, every value drawn anew: times from none to a few seconds (some 0, some
// negative), orientations of any length and sign.
std::vector<NodeSpec> RandomTrack(std::mt19937& rng) {
    std::uniform_int_distribution<int> count(2, 9);
    std::uniform_real_distribution<float> place(-50.0f, 50.0f), unit(-1.0f, 1.0f),
        time(0.05f, 3.0f), fov(20.0f, 100.0f), speed(0.0f, 2.0f);
    std::vector<NodeSpec> nodes(static_cast<std::size_t>(count(rng)));
    for (NodeSpec& n : nodes) {
        n.position = {place(rng), place(rng), place(rng)};
        n.orientation = {unit(rng), unit(rng), unit(rng), unit(rng)};
        n.fieldOfView = fov(rng);
        n.speed = speed(rng);
        const int odd = static_cast<int>(rng() % 10);
        n.time = odd == 0 ? 0.0f : odd == 1 ? -0.5f : time(rng);
    }
    return nodes;
}

TEST_F(TrackMotion, WithEveryOptionOffATrackPlaysThePlainSplineBitForBit) {
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> frameTime(1.0f / 240.0f, 0.2f);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const std::vector<NodeSpec> specs = RandomTrack(rng);
        const float dt = frameTime(rng);
        CameraTrack& reference = makeTrack(specs);
        test::PlainPlayback plain(reference);
        makeTrack(specs);
        const std::vector<Frame> frames = playAll(dt);
        std::size_t k = 0;
        for (; k < frames.size(); ++k) {
            const auto expected = plain.step(dt);
            ASSERT_TRUE(expected.has_value()) << "frame " << k;
            ASSERT_TRUE(SameBits(frames[k].pose, *expected)) << "frame " << k;
        }
        EXPECT_FALSE(plain.playing());
    }
}

// Nodes whose orientations are turns about one axis; the sign each is stored with decides
// whether a plain blend turns the short or the long way between neighbours.
TEST_F(TrackMotion, ShortestRotationTurnsTheShortWayWhicheverSignANodeIsStoredWith) {
    struct Case {
        const char* what;
        std::vector<double> degrees;
        std::vector<float> signs;
        double shortTurn; // the camera's whole turn the short way
        double plainTurn; // the plain blend's
    };
    const Case cases[] = {
        {"a quarter turn to -q", {0, 90}, {1, -1}, 90, 270},
        {"170 degrees to -q", {20, 190}, {1, -1}, 170, 190},
        // Plainly the blend passes through zero midway: the camera shows no turn for a frame.
        {"the same orientation as -q", {50, 50}, {1, -1}, 0, 100},
        {"signs alternating along a chain", {0, 60, 120, 180}, {1, -1, 1, -1}, 180, 900},
        {"a chain stored the short way", {0, 60, 120, 180}, {1, 1, 1, 1}, 180, 180},
    };
    constexpr float kDt = 1.0f / 64.0f; // frames fall on the nodes and midway between them
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<NodeSpec> stored, aligned;
        for (std::size_t k = 0; k < c.degrees.size(); ++k) {
            stored.push_back({{float(k), 0, 0}, 2.0f, About(c.degrees[k], c.signs[k])});
            aligned.push_back({{float(k), 0, 0}, 2.0f, About(c.degrees[k])});
        }
        const auto turns = [](const std::vector<Frame>& frames, double& largest, double& whole) {
            largest = whole = 0;
            for (std::size_t k = 1; k < frames.size(); ++k) {
                const double t = Turn(frames[k - 1].pose.orientation, frames[k].pose.orientation);
                largest = std::max(largest, t);
                whole += t;
            }
        };
        makeTrack(aligned);
        const std::vector<Frame> shortest = playAll(kDt);
        makeTrack(stored, {.shortestRotation = true});
        const std::vector<Frame> with = playAll(kDt);
        CameraTrack& plainTrack = makeTrack(stored);
        test::PlainPlayback plain(plainTrack);
        const std::vector<Frame> without = playAll(kDt);

        double shortLargest, shortWhole, withLargest, withWhole, withoutLargest, withoutWhole;
        turns(shortest, shortLargest, shortWhole);
        turns(with, withLargest, withWhole);
        turns(without, withoutLargest, withoutWhole);
        EXPECT_NEAR(withWhole, c.shortTurn, 0.5);
        EXPECT_LE(withLargest, shortLargest + 1e-4);
        EXPECT_NEAR(withoutWhole, c.plainTurn, 0.5);
        // Along the whole track the quaternion shown never changes sign from frame to frame
        // (up to the frame past the end, which gives the last node as it is stored).
        for (std::size_t k = 1; k + 1 < with.size(); ++k) {
            const Quaternion &a = with[k - 1].pose.orientation, &b = with[k].pose.orientation;
            ASSERT_GE(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w, 0.0f) << "frame " << k;
        }
        // Without the option the long way is taken as the plain spline takes it.
        ASSERT_EQ(with.size(), without.size());
        for (std::size_t k = 0; k < without.size(); ++k)
            ASSERT_TRUE(SameBits(without[k].pose, *plain.step(kDt))) << "frame " << k;
    }
}

// The steps of frames that lie wholly within one segment, one list per segment.
std::vector<std::vector<double>> StepsBySegment(const CameraTrack& track,
                                                const std::vector<Frame>& frames) {
    std::vector<std::vector<double>> steps(track.nodes.size() - 1);
    for (std::size_t k = 1; k < frames.size(); ++k)
        for (std::size_t i = 0; i + 1 < track.nodes.size(); ++i)
            if (frames[k - 1].clock >= track.nodes[i]->startTime &&
                frames[k].clock <= track.nodes[i + 1]->startTime)
                steps[i].push_back(Distance(frames[k - 1].pose.position, frames[k].pose.position));
    return steps;
}

double Spread(const std::vector<double>& steps) {
    double mean = 0;
    for (double s : steps)
        mean += s / static_cast<double>(steps.size());
    double largest = 0;
    for (double s : steps)
        largest = std::max(largest, std::fabs(s / mean - 1.0));
    return largest;
}

TEST_F(TrackMotion, EvenSpeedMovesAtOneSpeedWithinEachSegmentAndReachesEachNodeOnTime) {
    struct Case {
        const char* what;
        std::vector<NodeSpec> nodes;
    };
    const Case cases[] = {
        {"a straight move of two nodes", {{{0, 0, 0}}, {{1, 10, 100}, 2.5f}}},
        {"a right angle", {{{0, 0, 0}}, {{10, 0, 0}, 2.0f}, {{10, 10, 0}, 3.5f}}},
        {"nodes spaced unevenly",
         {{{0, 0, 0}}, {{2, 1, 0}, 1.5f}, {{10, 3, 0}, 1.5f}, {{12, 8, 1}, 2.0f}}},
        {"a hairpin", {{{0, 0, 0}}, {{10, 0, 0}, 2.0f}, {{10, 1, 0}, 1.0f}, {{0, 1, 0}, 2.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraTrack& plainTrack = makeTrack(c.nodes);
        const auto plainSteps = StepsBySegment(plainTrack, playAll(1.0f / 60.0f));
        CameraTrack& track = makeTrack(c.nodes, {.evenSpeed = true});
        const auto steps = StepsBySegment(track, playAll(1.0f / 60.0f));
        double plainSpread = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_GT(steps[i].size(), 30u);
            EXPECT_LE(Spread(steps[i]), 0.01);
            plainSpread = std::max(plainSpread, Spread(plainSteps[i]));
        }
        EXPECT_GT(plainSpread, 0.2); // what the option mends

        // Frames that fall on the start times show the nodes themselves.
        makeTrack(c.nodes, {.evenSpeed = true});
        const std::vector<Frame> onTime = playAll(0.25f);
        for (const CameraNode* node : track.nodes)
            for (const Frame& f : onTime)
                if (f.clock == node->startTime) {
                    EXPECT_EQ(f.pose.position.x, node->position.x);
                    EXPECT_EQ(f.pose.position.y, node->position.y);
                    EXPECT_EQ(f.pose.position.z, node->position.z);
                }
    }
}

// Nodes along the x axis whose field of view and speed are linear in x: any frame taken at one
// parameter shows them as that same line of x, so they follow the move's own timing.
TEST_F(TrackMotion, TheFieldOfViewAndTheGameSpeedKeepTheTimingOfTheMove) {
    std::vector<NodeSpec> nodes;
    for (const float x : {0.0f, 1.0f, 9.0f, 10.0f, 30.0f})
        nodes.push_back({{x, 0, 0}, 2.0f, {0, 0, 0, 1}, 30.0f + 2.0f * x, 0.5f + 0.05f * x});
    for (const MotionOptions motion :
         {MotionOptions{.evenSpeed = true}, MotionOptions{.evenSpeed = true, .easeInOut = true},
          MotionOptions{.easeInOut = true}}) {
        makeTrack(nodes, motion);
        const std::vector<Frame> frames = playAll(1.0f / 60.0f);
        ASSERT_GT(frames.size(), 400u);
        for (std::size_t k = 0; k + 1 < frames.size(); ++k) {
            const CameraNode& f = frames[k].pose;
            ASSERT_NEAR(f.fieldOfView, 30.0f + 2.0f * f.position.x, 1e-3f) << "frame " << k;
            ASSERT_NEAR(f.speed, 0.5f + 0.05f * f.position.x, 1e-5f) << "frame " << k;
        }
    }
}

TEST_F(TrackMotion, EaseInAndOutStartsAndEndsAtRestAndLeavesTheMiddleAlone) {
    struct Case {
        const char* what;
        std::vector<NodeSpec> nodes;
        MotionOptions motion;
    };
    const std::vector<NodeSpec> one = {{{0, 0, 0}}, {{10, 5, 0}, 3.0f}};
    const std::vector<NodeSpec> three = {
        {{0, 0, 0}}, {{10, 0, 0}, 2.0f}, {{20, 5, 0}, 2.0f}, {{30, 0, 0}, 2.0f}};
    const Case cases[] = {
        {"one segment", one, {.easeInOut = true}},
        {"three segments", three, {.easeInOut = true}},
        {"three segments at even speed", three, {.evenSpeed = true, .easeInOut = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraTrack& track = makeTrack(c.nodes, c.motion);
        // Frames that fall on every start time; the last one past the end stops playback.
        const std::vector<Frame> frames = playAll(1.0f / 64.0f);
        std::vector<double> steps;
        for (std::size_t k = 1; k < frames.size(); ++k)
            steps.push_back(Distance(frames[k - 1].pose.position, frames[k].pose.position));
        const double largest = *std::max_element(steps.begin(), steps.end());
        const Vector3 first = track.nodes[0]->position;
        EXPECT_LT(Distance(first, frames[0].pose.position), 0.02 * largest);
        // No stop where the eased segments meet the others.
        for (std::size_t i = 1; i + 1 < track.nodes.size(); ++i)
            for (std::size_t k = 1; k < frames.size(); ++k)
                if (frames[k].clock == track.nodes[i]->startTime) {
                    EXPECT_GT(steps[k - 1], 0.2 * largest);
                }
        // The step onto the last node, then the frame past the end, which shows it again.
        EXPECT_LT(steps[steps.size() - 2], 0.02 * largest);
        EXPECT_EQ(steps.back(), 0.0);
        for (const CameraNode* node : track.nodes)
            for (const Frame& f : frames)
                if (f.clock == node->startTime) {
                    EXPECT_EQ(f.pose.position.x, node->position.x);
                    EXPECT_EQ(f.pose.position.y, node->position.y);
                }

        // Inner segments move as they would without easing.
        MotionOptions rest = c.motion;
        rest.easeInOut = false;
        makeTrack(c.nodes, rest);
        const std::vector<Frame> uneased = playAll(1.0f / 64.0f);
        ASSERT_EQ(uneased.size(), frames.size());
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const bool inner = frames[k].clock > track.nodes[1]->startTime &&
                               frames[k].clock <= track.nodes[track.nodes.size() - 2]->startTime;
            if (inner) {
                EXPECT_TRUE(SameBits(frames[k].pose, uneased[k].pose)) << "frame " << k;
            }
        }
    }
}

// What play derives is what the frames read: options changed while a track plays take effect
// at the next play, and a track grown under a playing one is not read past its table.
TEST_F(TrackMotion, TheOptionsAreTakenWhenPlayStarts) {
    const std::vector<NodeSpec> nodes = {{{0, 0, 0}}, {{10, 0, 0}, 2.0f}, {{10, 10, 0}, 2.0f}};
    makeTrack(nodes);
    const std::vector<Frame> plain = playAll(0.1f);

    CameraTrack& t = makeTrack(nodes);
    tracks.play(camera, flags);
    std::vector<Frame> toggled;
    while (tracks.playing) {
        t.motion = {.shortestRotation = true, .evenSpeed = true, .easeInOut = true};
        toggled.push_back({t.elapsed, *tracks.advancePlayback(0.1f, camera, flags)});
    }
    ASSERT_EQ(toggled.size(), plain.size());
    for (std::size_t k = 0; k < plain.size(); ++k)
        EXPECT_TRUE(SameBits(toggled[k].pose, plain[k].pose)) << "frame " << k;

    tracks.play(camera, flags);
    tracks.advancePlayback(0.1f, camera, flags);
    t.nodes.append() = *t.nodes[2];
    EXPECT_FALSE(tracks.advancePlayback(0.1f, camera, flags).has_value());
    EXPECT_FALSE(tracks.playing);
}

// Finite nodes near the end of the float range, whose lengths only a double holds: no frame the
// host is given holds anything but numbers.
TEST_F(TrackMotion, EvenSpeedFarOutGivesTheHostOnlyFiniteFrames) {
    constexpr float kFar = 3.3e38f;
    makeTrack({{{kFar, 0, 0}}, {{-kFar, kFar, 0}, 1.0f}, {{kFar, -kFar, kFar}, 1.0f}},
              {.evenSpeed = true, .easeInOut = true});
    for (const Frame& f : playAll(1.0f / 30.0f))
        for (const float v : {f.pose.position.x, f.pose.position.y, f.pose.position.z,
                              f.pose.orientation.w, f.pose.fieldOfView, f.pose.speed})
            ASSERT_TRUE(std::isfinite(v)) << "at " << f.clock;
    EXPECT_EQ(camera.position.z, kFar);
}

} // namespace
} // namespace vantor
