#pragma once
// A second Direct3D 9 device in the game's process, as another program part or tool may have one:
// a window of its own (never shown, so it takes no focus), cleared to one colour each frame, its
// picture presented at the start of its next frame so that it can still be read between frames.
#include "standin/HostDevice.h"
#include "standin/Screenshot.h"

#include <string>

namespace vantor::standin {

class OtherDevice {
public:
    static constexpr int kSize = 256;
    static constexpr D3DCOLOR kColour = D3DCOLOR_XRGB(255, 0, 255);

    bool create(std::string& error);
    void release();
    bool exists() const { return device_.device != nullptr; }
    // Presents the last picture, then clears and ends a scene of its own.
    bool draw();
    // Its last picture, read once a frame.
    bool picture(const Picture*& out, std::string& error);

private:
    HostDevice device_;
    bool presentPending_ = false;
    bool read_ = false;
    Picture picture_;
};

} // namespace vantor::standin
