/*
 * Copies the device's back buffer into system memory and converts it to tightly packed RGB, and
 * writes such pictures as PNG files with stb_image_write.
 */
#include "standin/Screenshot.h"

#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FILENAME_CONVERSION
#include "stb_image_write.h"

namespace vantor::standin {

bool ReadBackBuffer(IDirect3DDevice9* device, Picture& out, std::string& error) {
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* copy = nullptr;
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    // Each step runs only when every earlier one succeeded, so one message covers any failure;
    // only 32-bit XRGB or ARGB back buffers are accepted.
    bool ok = SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) &&
              SUCCEEDED(back->GetDesc(&desc));
    ok = ok && (desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_A8R8G8B8);
    // GetRenderTargetData copies into a system-memory surface of the same size and format, which
    // is why the copy is made from desc.
    ok = ok &&
         SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                       D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
         SUCCEEDED(device->GetRenderTargetData(back, copy)) &&
         SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    if (ok) {
        out.width = static_cast<int>(desc.Width);
        out.height = static_cast<int>(desc.Height);
        out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
        for (int y = 0; y < out.height; ++y) {
            // Rows are Pitch bytes apart, which can exceed width × 4, so each row is addressed by
            // the pitch.
            const auto* row = static_cast<const std::uint8_t*>(locked.pBits) + y * locked.Pitch;
            std::uint8_t* to = out.rgb.data() + static_cast<std::size_t>(y) * out.width * 3;
            for (int x = 0; x < out.width; ++x) { // B, G, R, X in memory
                to[3 * x] = row[4 * x + 2];
                to[3 * x + 1] = row[4 * x + 1];
                to[3 * x + 2] = row[4 * x];
            }
        }
        copy->UnlockRect();
    } else {
        error = "cannot read the back buffer";
    }
    // Both surfaces are released on each path, failed or not.
    if (copy)
        copy->Release();
    if (back)
        back->Release();
    return ok;
}

bool WritePng(const Picture& p, const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // Any error from making folders goes to ec; the PNG write below decides the result.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    // The stride is width × 3 because rgb has no row padding.
    if (stbi_write_png(path.c_str(), p.width, p.height, 3, p.rgb.data(), p.width * 3) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace vantor::standin
