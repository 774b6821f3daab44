#pragma once
// The stand-in as a game: each frame it reads its input, moves the world, hands its player
// camera the game's view through the camera function, runs the routines the tool patches and
// draws the picture through the view the camera received. It is also what scenarios drive.
#include "standin/HostDevice.h"
#include "standin/OtherDevice.h"
#include "standin/SceneRenderer.h"
#include "standin/Screenshot.h"
#include "standin/scenario/ScenarioRunner.h"
#include "standin/scene/GameWorld.h"

namespace vantor::standin {

class HostGame final : public ScenarioHost {
public:
    HostGame(HostDevice& device, float frameTime) : device_(device), frameTime_(frameTime) {}

    // Until begin() the game is loading: it draws, but its world stands still, so whatever the
    // time the tool takes to come up, every counted run starts from the same place.
    void begin();
    void frame();
    // Presents the last frame; the back buffer keeps it until then, for screenshots.
    void finish();
    // Releases the device objects and the device, as a game does before it exits: the process
    // then ends quickly, within the time wine gives an exiting process before it kills it.
    void shutDown();

    unsigned frames() const { return frames_; }
    unsigned framesSinceBegin() const { return frames_ - beginFrame_; }
    unsigned renderFailures() const { return renderFailures_; }
    unsigned resets() const { return resets_; }
    HRESULT lastResetResult() const { return lastReset_; }
    // The views the game gave its player camera and its other camera in the last frame.
    const Matrix4& gameView() const { return gameView_; }
    const Matrix4& otherView() const { return otherView_; }

    void runFrame() override { frame(); }
    void send(const WindowMessage& message) override;
    void moveCursor(int x, int y) override;
    std::uint8_t scanCode(std::uint32_t vk) override;
    bool resetDevice(int width, int height, std::string& error) override;
    bool changeDevice(const cmd::Device& change, std::string& error) override;
    void holdWorld(bool held) override { world_.held = held; }
    bool screenshot(const std::string& path, std::string& error) override;
    ViewState view() override;
    bool onScreen(const Vector3& world, double& x, double& y) override;
    bool colourSpot(double x, double y, double radius, std::uint32_t rgb, double& spotX,
                    double& spotY) override;
    bool quantity(std::string_view name, double& out) override;

private:
    // Releases the device as the game does before it makes a new one. The stand-in keeps a
    // reference of its own to the old one, to see whether anyone else still holds it.
    bool recreateDevice(std::string& error);
    void step();    // one frame
    void compose(); // into drawn_
    bool render();
    bool backBuffer(const Picture*& out, std::string& error); // read once a frame
    // Where the car's body was drawn in the last picture, in pixels; NaN when it was not.
    double carOnScreen(bool y);

    HostDevice& device_;
    float frameTime_;
    SceneRenderer renderer_;
    GameWorld world_{false};
    unsigned frames_ = 0, beginFrame_ = 0, renderFailures_ = 0, resets_ = 0;
    HRESULT lastReset_ = S_OK;
    int scenes_ = 1;                        // scenes the game ends a frame
    OtherDevice other_;                     // drawn after the game's picture while it exists
    IDirect3DDevice9* oldDevice_ = nullptr; // the device released by the last recreation
    bool presentPending_ = false;
    Picture backBuffer_;
    bool backBufferRead_ = false;
    Matrix4 gameView_{}, otherView_{};
    FramePicture drawn_; // what the last picture was drawn from
};

} // namespace vantor::standin
