#include "standin/HostGame.h"

#include "base/HostMemory.h"
#include "standin/FrameProfile.h"
#include "standin/HostImage.h"
#include "standin/Recorder.h"
#include "standin/scene/HostCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace vantor::standin {

namespace {

// Picks one 8-bit channel out of a packed colour; for example, shift 16 of 0x00AABBCC gives 0xAA.
std::uint32_t Channel(std::uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// "pixel.X.Y.red" (or green, blue) of a picture.
bool PixelQuantity(std::string_view name, const Picture& p, double& out) {
    // Drops the six-character prefix. For "pixel.10.4.green" it parses x=10, then y=4, then
    // channel index 1, and reads byte (4*width+10)*3+1.
    const std::string s(name.substr(6));
    char* end = nullptr;
    const long x = std::strtol(s.c_str(), &end, 10);
    // When no digits are present, strtol leaves end at the start, so a name without a number fails
    // here or at the next check.
    if (*end != '.')
        return false;
    const long y = std::strtol(end + 1, &end, 10);
    // Coordinates outside the picture are rejected rather than clamped.
    if (*end != '.' || x < 0 || y < 0 || x >= p.width || y >= p.height)
        return false;
    const std::string_view c = std::string_view(end + 1);
    const int i = c == "red" ? 0 : c == "green" ? 1 : c == "blue" ? 2 : -1;
    if (i < 0)
        return false;
    // Pixels are packed three bytes each, row by row.
    out = p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3 + i];
    return true;
}

} // namespace

// The answer is NaN both when no car was drawn and when its centre does not project onto the
// screen.
double HostGame::carOnScreen(bool y) {
    if (!drawn_.car)
        return std::nan("");
    // The middle of the car's body box.
    const Matrix4& m = drawn_.car->matrix;
    // Moves from the car's position (fourth matrix row) along its third row, halfway between body
    // bottom and top.
    const float up = (kCarBodyBottom + kCarBodyTop) / 2;
    const Vector3 centre{m.r[3].x + up * m.r[2].x, m.r[3].y + up * m.r[2].y,
                         m.r[3].z + up * m.r[2].z};
    double x = 0, sy = 0;
    if (!onScreen(centre, x, sy))
        return std::nan("");
    return y ? sy : x;
}

// Projects with the view and field of view the last picture was drawn with, at the back buffer's
// current size, so the result matches that picture rather than the current camera.
bool HostGame::onScreen(const Vector3& world, double& x, double& y) {
    const int w = static_cast<int>(device_.parameters.BackBufferWidth);
    const int h = static_cast<int>(device_.parameters.BackBufferHeight);
    float sx = 0, sy = 0;
    if (!ProjectToScreen({world.x, world.y, world.z, 1}, drawn_.view,
                         PictureProjection(drawn_.fovDegrees, w, h), w, h, sx, sy))
        return false;
    x = sx;
    y = sy;
    return true;
}

// Returns the mean position of pixels whose colour matches exactly, counting only pixels whose
// centres lie inside the circle. With x=y=10 and radius 2, pixel (8,10) has centre (8.5,10.5) at
// squared distance 2.5, so it is counted.
bool HostGame::colourSpot(double x, double y, double radius, std::uint32_t rgb, double& spotX,
                          double& spotY) {
    const Picture* p = nullptr;
    std::string ignored;
    if (!backBuffer(p, ignored))
        return false;
    // rgb is read as 0xRRGGBB; the top byte is ignored.
    const std::uint8_t want[3] = {static_cast<std::uint8_t>(rgb >> 16),
                                  static_cast<std::uint8_t>(rgb >> 8),
                                  static_cast<std::uint8_t>(rgb)};
    double sumX = 0, sumY = 0;
    int count = 0;
    // The bounding square is clamped to the picture, so circles that reach past its edges are
    // still searched.
    const int x0 = std::max(0, static_cast<int>(std::floor(x - radius)));
    const int x1 = std::min(p->width - 1, static_cast<int>(std::ceil(x + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y - radius)));
    const int y1 = std::min(p->height - 1, static_cast<int>(std::ceil(y + radius)));
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            const double cx = px + 0.5, cy = py + 0.5;
            if ((cx - x) * (cx - x) + (cy - y) * (cy - y) > radius * radius)
                continue;
            const std::uint8_t* c = &p->rgb[(static_cast<std::size_t>(py) * p->width + px) * 3];
            if (c[0] == want[0] && c[1] == want[1] && c[2] == want[2]) {
                sumX += cx;
                sumY += cy;
                ++count;
            }
        }
    // With no match the outputs are left untouched.
    if (count == 0)
        return false;
    spotX = sumX / count;
    spotY = sumY / count;
    return true;
}

void HostGame::begin() {
    world_.started = true;
    // framesSinceBegin counts from here, so frames drawn while loading are excluded.
    beginFrame_ = frames_;
    Profile().begin();
}

void HostGame::frame() {
    {
        // The Frame span closes before endFrame, so the frame's own time is counted in the frame
        // it ends.
        const SpanTimer timer(Span::Frame);
        step();
    }
    Profile().endFrame();
}

void HostGame::step() {
    // The frame time is in host memory before messages and the world step read it.
    HostWrite(host::kFrameTime, frameTime_);
    PumpMessages();
    StepGame(world_);
    gameView_ = GameCameraView();
    // The routine gets a copy, so a view the tool writes in its place leaves gameView_ as the
    // game's own.
    Matrix4 player = gameView_;
    {
        const SpanTimer timer(Span::Camera);
        CallSetCameraMatrix(host::kPlayerCamera, player, 1.0f);
    }
    // The other camera always gets the same fixed view, passed with 0.5 instead of 1.0.
    otherView_ = LookAt({-30, 10, 40, 1}, {0, 0, 0, 1}, {0, 0, 1, 0});
    Matrix4 other = otherView_;
    {
        const SpanTimer timer(Span::Camera);
        CallSetCameraMatrix(kOtherCamera, other, 0.5f);
    }
    // Runs after both camera calls, so the routines see this frame's camera state.
    RunRoutines();
    if (!render())
        ++renderFailures_;
    ++frames_;
    // The next back-buffer query must read this frame's picture, not the previous one.
    backBufferRead_ = false;
}

void HostGame::finish() {
    // Presents only when a frame is waiting; the pending flag is cleared either way.
    if (presentPending_ && device_.device) {
        const SpanTimer timer(Span::Present);
        device_.device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    presentPending_ = false;
}

void HostGame::shutDown() {
    // The waiting frame is presented first; then the device objects are released before the
    // devices themselves.
    finish();
    renderer_.release();
    other_.release();
    if (oldDevice_)
        oldDevice_->Release();
    oldDevice_ = nullptr;
    if (device_.device)
        device_.device->Release();
    device_.device = nullptr;
}

void HostGame::compose() {
    FramePicture& p = drawn_;
    // Clears the car, rain and HUD, so each is present only if this frame sets it again.
    p = FramePicture{};
    const ViewState v = view();
    p.view = v.view;
    p.fovDegrees = v.fovDegrees;
    const HostAddr time = HostReadPointer(kTimeObjectPointer);
    const bool raining = HostRead<std::uint8_t>(kForceRain) != 0;
    // Without a time object, the sky uses a fixed 0.5.
    p.sky = SkyAt(time ? HostRead<float>(time + 8) : 0.5f, raining);
    // When the car cannot be read, drawn_.car stays empty and every car quantity reads NaN.
    if (CarLook car; ReadCarLook(p.view, car))
        p.car = car;
    if (raining)
        p.rainTime = world_.gameTime;
    if (HostRead<std::uint8_t>(host::kDrawHud) != 0) {
        const std::int32_t state = HostRead<std::int32_t>(host::kGameState);
        const double speed = HostRead<float>(host::kGameSpeed);
        // Speed is shown only in the race state, as kCarSpeed*3.6*speed; for example, kCarSpeed 10
        // at speed 1 shows 36.
        p.hud = HudInfo{state, state == host::kStateRace ? kCarSpeed * 3.6 * speed : 0.0,
                        world_.raceTime, speed, world_.loopAngle};
    }
}

bool HostGame::render() {
    IDirect3DDevice9* d = device_.device;
    if (!d)
        return false;
    // The previous frame is presented before this one overwrites the back buffer.
    finish();
    // The renderer is made lazily, so it is rebuilt here after a reset or recreation released it.
    bool ok = renderer_.ready() || renderer_.create(d);
    compose();
    const FramePicture& p = drawn_;
    {
        const SpanTimer timer(Span::Scene);
        // Each call is made before `&& ok`, so every step still runs after an earlier failure, and
        // any failure makes the result false.
        ok = SUCCEEDED(
                 d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, p.sky.clear, 1.0f, 0)) &&
             ok;
        ok = SUCCEEDED(d->BeginScene()) && ok;
        ok = renderer_.draw(d, p, static_cast<int>(device_.parameters.BackBufferWidth),
                            static_cast<int>(device_.parameters.BackBufferHeight)) &&
             ok;
    }
    // Marks the EndScene span so code called during it can tell.
    Record().inEndScene = true;
    {
        const SpanTimer timer(Span::EndScene);
        ok = SUCCEEDED(d->EndScene()) && ok;
        // Further scenes of the same frame, as a game that draws in passes ends them.
        for (int i = 1; i < scenes_; ++i) {
            ok = SUCCEEDED(d->BeginScene()) && ok;
            ok = SUCCEEDED(d->EndScene()) && ok;
        }
    }
    Record().inEndScene = false;
    // Set even when steps failed, so finish and backBuffer treat the frame as drawn.
    presentPending_ = true;
    // The second device draws after the game's picture, and its failure also counts.
    return other_.draw() && ok;
}

void HostGame::send(const WindowMessage& m) {
    if (m.message == msg::KeyDown || m.message == msg::KeyUp) {
        // The keyboard state the window's thread sees, as a keyboard's input would set it.
        BYTE keys[256];
        GetKeyboardState(keys);
        // The low byte of wParam is the virtual key; 0x80 marks it down. Setting this before
        // posting lets the handler's key-state queries agree with the message.
        keys[m.wParam & 0xFF] = m.message == msg::KeyDown ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    PostMessageW(device_.window, m.message, m.wParam, m.lParam);
    // Pumping at once means the message has been handled when send returns.
    PumpMessages();
}

void HostGame::moveCursor(int x, int y) {
    POINT p{x, y};
    // The cursor is given in client coordinates, but SetCursorPos needs screen ones.
    ClientToScreen(device_.window, &p);
    SetCursorPos(p.x, p.y);
}

std::uint8_t HostGame::scanCode(std::uint32_t vk) {
    return static_cast<std::uint8_t>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
}

bool HostGame::resetDevice(int width, int height, std::string& error) {
    if (!device_.device) {
        error = "there is no device";
        return false;
    }
    finish();
    renderer_.release(); // made again at the next frame
    // The renderer was released first, as the device objects are released before a reset. resets_
    // counts failed attempts too.
    lastReset_ = ResetHostDevice(device_, width, height);
    ++resets_;
    backBufferRead_ = false;
    if (FAILED(lastReset_)) {
        error = "the device reset failed";
        return false;
    }
    return true;
}

bool HostGame::changeDevice(const cmd::Device& change, std::string& error) {
    switch (change.change) {
    case cmd::Device::Change::Scenes:
        // Any count is stored; render ends one scene when it is below 2.
        scenes_ = change.value;
        return true;
    case cmd::Device::Change::Second:
        if (change.value)
            return other_.create(error);
        other_.release();
        return true;
    case cmd::Device::Change::Recreate:
        return recreateDevice(error);
    }
    // An unknown change is reported as a failure without setting an error.
    return false;
}

bool HostGame::recreateDevice(std::string& error) {
    if (!device_.device) {
        error = "there is no device";
        return false;
    }
    finish();
    renderer_.release(); // made again on the new device at the next frame
    // The previous watch reference is dropped. The current device is kept unreleased as the new
    // one, and the "device.oldRefs" quantity counts references to it besides this one.
    if (oldDevice_)
        oldDevice_->Release();
    oldDevice_ = device_.device; // the game's reference, kept as the stand-in's watch
    HostDevice made;
    if (!CreateDevice(device_.window, static_cast<int>(device_.parameters.BackBufferWidth),
                      static_cast<int>(device_.parameters.BackBufferHeight), made)) {
        device_.device = nullptr;
        error = "cannot create the new device";
        return false;
    }
    device_ = made;
    // Host memory now points to the new window and device for host-side readers.
    StoreWindowAndDevice(device_.window, device_.device);
    backBufferRead_ = false;
    return true;
}

bool HostGame::backBuffer(const Picture*& out, std::string& error) {
    // A frame must have been rendered and not yet presented; after finish the back buffer no
    // longer holds it.
    if (!presentPending_ || !device_.device) {
        error = "no frame has been drawn since the start or the last reset";
        return false;
    }
    // Reads are cached until step, reset or recreation clears the flag.
    if (!backBufferRead_ && !ReadBackBuffer(device_.device, backBuffer_, error))
        return false;
    backBufferRead_ = true;
    out = &backBuffer_;
    return true;
}

bool HostGame::screenshot(const std::string& path, std::string& error) {
    const Picture* p = nullptr;
    return backBuffer(p, error) && WritePng(*p, path, error);
}

ViewState HostGame::view() {
    return {PlayerViewReceived(),
            FovDegrees(HostRead<std::uint16_t>(host::kPlayerCamera + host::kCameraFieldOfView))};
}

bool HostGame::quantity(std::string_view name, double& out) {
    const WindowLog& w = Messages();
    // The system cursor, converted into the window's client coordinates.
    const auto cursor = [this](bool y) {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(device_.window, &p);
        return static_cast<double>(y ? p.y : p.x);
    };
    // A default car keeps the lambdas valid; the car wrapper turns their values into NaN when none
    // was drawn.
    const CarLook drawnCar = drawn_.car.value_or(CarLook{});
    const auto car = [this](auto value) { return drawn_.car ? value : std::nan(""); };
    // From the camera the picture was drawn with to the car, in doubles: the reference the
    // tool's float distance is checked against.
    const auto carDistance = [&] {
        // The camera position is the translation row of the inverted view.
        const Vector4 eye = MatrixInverse(drawn_.view).r[3];
        const Vector4& p = drawnCar.matrix.r[3];
        const double dx = double{eye.x} - p.x, dy = double{eye.y} - p.y, dz = double{eye.z} - p.z;
        return car(std::sqrt(dx * dx + dy * dy + dz * dz));
    };
    const auto dof = [](int i) {
        // The block holds consecutive floats, 4 bytes apart.
        return double{HostRead<float>(host::kPlayerCamera + host::kCameraDepthOfField + 4 * i)};
    };
    const struct {
        std::string_view name;
        std::function<double()> value;
    } table[] = {
        {"frames", [&] { return framesSinceBegin(); }},
        {"world.time", [&] { return world_.gameTime; }},
        {"cursor.x", [&] { return cursor(false); }},
        {"cursor.y", [&] { return cursor(true); }},
        {"window.keydowns", [&] { return w.keyDowns; }},
        {"window.keyups", [&] { return w.keyUps; }},
        {"window.chars", [&] { return w.chars; }},
        {"window.mousemoves", [&] { return w.mouseMoves; }},
        {"window.lbuttondowns", [&] { return w.leftDowns; }},
        {"window.lbuttonups", [&] { return w.leftUps; }},
        {"window.lastKey", [&] { return w.lastKey; }},
        {"window.lastKeyFlags", [&] { return w.lastKeyFlags; }},
        {"window.mouse.x", [&] { return w.mouseX; }},
        {"window.mouse.y", [&] { return w.mouseY; }},
        {"window.foreground", [&] { return GetForegroundWindow() == device_.window ? 1 : 0; }},
        {"car.present", [&] { return drawn_.car ? 1 : 0; }},
        {"car.x", [&] { return car(drawnCar.matrix.r[3].x); }},
        {"car.y", [&] { return car(drawnCar.matrix.r[3].y); }},
        {"car.z", [&] { return car(drawnCar.matrix.r[3].z); }},
        {"car.distance", carDistance},
        {"car.screen.x", [&] { return carOnScreen(false); }},
        {"car.screen.y", [&] { return carOnScreen(true); }},
        {"box.detail", [&] { return car(drawnCar.bodyDetail); }},
        {"wheels.detail", [&] { return car(drawnCar.wheelDetail); }},
        {"box.red", [&] { return car(Channel(drawnCar.body, 16)); }},
        {"box.green", [&] { return car(Channel(drawnCar.body, 8)); }},
        {"box.blue", [&] { return car(Channel(drawnCar.body, 0)); }},
        {"wheels.red", [&] { return car(Channel(drawnCar.wheels, 16)); }},
        {"wheels.green", [&] { return car(Channel(drawnCar.wheels, 8)); }},
        {"wheels.blue", [&] { return car(Channel(drawnCar.wheels, 0)); }},
        // The player camera's depth-of-field block, as the tool left it this frame.
        {"dof.target", [&] { return dof(0); }},
        {"dof.focal", [&] { return dof(1); }},
        {"dof.depth", [&] { return dof(2); }},
        {"dof.falloff", [&] { return dof(3); }},
        {"dof.maxIntensity", [&] { return dof(4); }},
        {"skids.calls", [&] { return Record().removeSkidsCalls; }},
        {"lookAt.calls", [&] { return Record().lookAtCalls; }},
        {"hook.viewsReplaced", [&] { return Record().cameraViewReplaced; }},
        {"materials.count", [&] { return CountHostMaterials(); }},
        {"device.resets", [&] { return resets_; }},
        {"backbuffer.width", [&] { return device_.parameters.BackBufferWidth; }},
        {"backbuffer.height", [&] { return device_.parameters.BackBufferHeight; }},
        {"device.scenes", [&] { return scenes_; }},
        // References to the released device besides the stand-in's watch: whoever still holds
        // it keeps it alive (and may draw to it).
        {"device.oldRefs",
         [&] {
             if (!oldDevice_)
                 return std::nan("");
             oldDevice_->AddRef();
             return static_cast<double>(oldDevice_->Release()) - 1;
         }},
    };
    // A linear search that takes the first exact match, before the pixel prefixes are tried.
    for (const auto& q : table)
        if (q.name == name) {
            out = q.value();
            return true;
        }
    if (name.substr(0, 6) == "pixel.") {
        const Picture* p = nullptr;
        std::string ignored;
        return backBuffer(p, ignored) && PixelQuantity(name, *p, out);
    }
    if (name.substr(0, 13) == "second.pixel.") {
        const Picture* p = nullptr;
        std::string ignored;
        // substr(7) turns "second.pixel.3.4.red" into "pixel.3.4.red" for PixelQuantity.
        return other_.exists() && other_.picture(p, ignored) &&
               PixelQuantity(name.substr(7), *p, out);
    }
    // An unknown name returns false and leaves out unset.
    return false;
}

} // namespace vantor::standin
