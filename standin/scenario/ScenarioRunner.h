#pragma once
// Runs scenario commands against the stand-in host: input goes to the game window as a keyboard
// and a mouse would send it, frames run at the host's fixed frame time, and expectations are
// checked between frames.
#include "camera/CameraMath.h"
#include "standin/scenario/KeyMessages.h"
#include "standin/scenario/Scenario.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::standin {

// The view the player camera last received, and its field of view in degrees.
struct ViewState {
    Matrix4 view{};
    double fovDegrees = 0;
};

class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;
    virtual void runFrame() = 0;
    // Posted to the game window and dispatched before the call returns.
    virtual void send(const WindowMessage& message) = 0;
    virtual void moveCursor(int x, int y) = 0; // window coordinates
    virtual std::uint8_t scanCode(std::uint32_t vk) = 0;
    virtual bool resetDevice(int width, int height, std::string& error) = 0; // 0 x 0: same size
    // How the game uses Direct3D from now on: scenes a frame, a second device, a new device.
    virtual bool changeDevice(const cmd::Device& change, std::string& error) = 0;
    // Holds the world still (the car, the game's clock) from the next frame on, or lets it move.
    virtual void holdWorld(bool held) = 0;
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    virtual ViewState view() = 0;
    // Where a world point landed in the last picture, in pixels; false behind the camera.
    virtual bool onScreen(const Vector3& world, double& x, double& y) = 0;
    // The middle of the last picture's pixels of exactly the colour rgb (0xRRGGBB) within radius
    // pixels of (x, y), in pixels (a pixel's middle is half a pixel in); false when there are
    // none.
    virtual bool colourSpot(double x, double y, double radius, std::uint32_t rgb, double& spotX,
                            double& spotY) = 0;
    // The host's own quantities (frames, cursor.x, world.time, ...); false for a name it does
    // not know.
    virtual bool quantity(std::string_view name, double& out) = 0;
};

// Properties of a view: camera.x/y/z (position), camera.right/up/forward.x/y/z (axes),
// camera.yaw and camera.pitch (degrees of the forward axis), fov, view.mRC (element of row R,
// column C). False for other names.
bool ViewQuantity(const ViewState& v, std::string_view name, double& out);

// The camera's position in the world: the last row of the view's inverse.
Vector4 CameraPosition(const ViewState& v);

// How far the camera of `to` is from that of `from`, along one of from's axes: right, up or
// forward ("NAME.travel.forward" of a snapshot NAME). False for other axes.
bool TravelQuantity(const ViewState& from, const ViewState& to, std::string_view axis, double& out);

// A keyboard's automatic repeat, in seconds of game time.
inline constexpr double kKeyRepeatDelay = 0.5;
inline constexpr double kKeyRepeatInterval = 1.0 / 30.0;

// How far from where a snapshot's camera stood a "NAME.spot.RRGGBB" looks for its colour.
inline constexpr double kSpotRadius = 10.0;

class ScenarioRunner {
public:
    ScenarioRunner(ScenarioHost& host, double frameTime) : host_(host), frameTime_(frameTime) {}

    // The views kept by "snapshot", by name.
    const std::map<std::string, ViewState, std::less<>>& snapshots() const { return snapshots_; }

    // Runs the commands in order and stops at the first one that fails, with error set to
    // "file:line: what failed" (commands from the command line name the option instead).
    bool run(const std::vector<Command>& commands, const std::string& file, std::string& error);

private:
    struct HeldKey {
        std::uint32_t vk;
        std::uint8_t scan;
        double elapsed;
        double nextRepeat;
    };

    // How far the camera moved in each frame of a measurement.
    struct Steps {
        double min = 0, max = 0, mean = 0;
    };

    bool execute(const Command& c, std::string& error);
    bool measure(const cmd::Measure& m, std::string& error);
    bool logFrames(const cmd::Frames& f, std::string& error);
    void runFrames(unsigned count);
    bool key(const cmd::Key& k, std::string& error);
    bool mouse(const cmd::Mouse& m, std::string& error);
    bool value(const Operand& o, double& out, std::string& error);
    bool namedQuantity(std::string_view name, double& out);
    bool placeQuantity(const ViewState& snapshot, std::string_view name, double& out);
    bool expectCompare(const cmd::ExpectCompare& e, std::string& error);
    bool expectView(const cmd::ExpectView& e, std::string& error);
    bool expectFile(const cmd::ExpectFile& e, std::string& error);
    bool expectMemory(const cmd::ExpectMemory& e, std::string& error);

    ScenarioHost& host_;
    double frameTime_;
    std::vector<HeldKey> held_;
    bool mouseKnown_ = false;
    int mouseX_ = 0, mouseY_ = 0;
    bool leftDown_ = false;
    std::map<std::string, ViewState, std::less<>> snapshots_;
    std::map<std::string, Steps, std::less<>> measures_;
};

} // namespace vantor::standin
