#pragma once
// Draws the game's picture with Direct3D 9's fixed-function pipeline: the world through the
// player camera's view and field of view, the car, the rain and the HUD strip. Its vertex
// buffers live in the default pool, so they are released before a device reset and made again
// after it, as a game's are.
#include "standin/scene/SceneBuilder.h"

#include <d3d9.h>

#include <optional>

namespace vantor::standin {

struct FramePicture {
    Matrix4 view{};
    double fovDegrees = 45;
    Sky sky;
    std::optional<CarLook> car;
    std::optional<double> rainTime; // game time, while it rains
    std::optional<HudInfo> hud;     // while the HUD is shown
};

// The projection the picture is drawn with, for a back buffer of width x height.
Matrix4 PictureProjection(double fovDegrees, int width, int height);

class SceneRenderer {
public:
    bool create(IDirect3DDevice9* device);
    void release();
    bool ready() const { return world_ != nullptr; }
    // Between BeginScene and EndScene.
    bool draw(IDirect3DDevice9* device, const FramePicture& picture, int width, int height);

private:
    template <class V>
    bool stream(IDirect3DDevice9* device, const std::vector<V>& vertices, D3DPRIMITIVETYPE type,
                DWORD fvf);

    // The world's vertices in one buffer: flat triangles, flat lines, solid triangles.
    struct WorldRanges {
        UINT flatTriangles = 0, flatLines = 0, solidTriangles = 0;
    };
    WorldRanges worldRanges_;
    Mesh car_;
    ScreenMesh screen_;
    IDirect3DVertexBuffer9* world_ = nullptr;
    IDirect3DVertexBuffer9* dynamic_ = nullptr;
    UINT dynamicUsed_ = 0;
};

} // namespace vantor::standin
