#pragma once
// Which of the overlay's two device buffers a frame must fill anew. Most frames of a shown
// overlay draw what the frame before drew; filling a buffer means locking it, which under wine is
// a round trip to its rendering thread (about 10 ms a lock or unlock there, four a frame). So the
// vertices and indices last uploaded are kept, and a buffer whose content is the same is left
// as it is. The kept copies grow with the largest frame and are never given back, so a frame
// allocates nothing once the overlay has drawn its largest.
#include <imgui.h>

namespace vantor {

class DrawDataUpload {
public:
    struct Changes {
        bool vertices = false;
        bool indices = false;
    };
    // The frame's draw lists against the last ones kept; the new ones are kept.
    Changes update(const ImDrawData& data);
    // The device's buffers were made anew or lost: the next update fills both.
    void forget() { known_ = false; }

private:
    ImVector<ImDrawVert> vertices_;
    ImVector<ImDrawIdx> indices_;
    bool known_ = false;
};

} // namespace vantor
