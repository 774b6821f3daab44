#pragma once
// The back buffer's picture: read back from the device, and written as a PNG.
#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::standin {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // row by row, three bytes a pixel
};

// Copies the current back buffer (the frame drawn since the last Present).
bool ReadBackBuffer(IDirect3DDevice9* device, Picture& out, std::string& error);
// Writes the picture as a PNG, making the folders on the way.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

} // namespace vantor::standin
