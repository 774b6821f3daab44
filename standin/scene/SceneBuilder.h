#pragma once
// The geometry of the stand-in's picture, built on the CPU and handed to Direct3D 9 as lists:
// world-space triangles and lines, and screen-space ones for the rain and the HUD strip.
#include "camera/CameraMath.h"

#include <cstdint>
#include <vector>

namespace vantor::standin {

// Colours are 0xAARRGGBB, as Direct3D 9 takes them.
struct SceneVertex { // position and colour
    float x, y, z;
    std::uint32_t colour;
};
struct ScreenVertex { // pixel position, depth, 1/w and colour
    float x, y, z, rhw;
    std::uint32_t colour;
};

template <class V> struct Lists {
    std::vector<V> triangles, lines;
    void clear() {
        triangles.clear();
        lines.clear();
    }
};
using Mesh = Lists<SceneVertex>;
using ScreenMesh = Lists<ScreenVertex>;

// The world, built once: the flat layers (ground, road, grid) are drawn in order without depth,
// the solid objects (posts, landmark) with it. Red posts stand inside the loop, blue ones
// outside it, and a tall yellow tower far away along +X.
struct WorldMesh {
    Mesh flat, solid;
};
void BuildWorld(WorldMesh& out);

inline constexpr int kMostDetail = 0;
inline constexpr int kLeastDetail = 4;

// How the car looks this frame.
// The car's body box spans this height above the car's origin; the cabin sits on its top.
inline constexpr float kCarBodyBottom = 0.30f, kCarBodyTop = 1.00f;

struct CarLook {
    Matrix4 matrix{};
    std::uint32_t body = 0, wheels = 0; // colours of the body and wheel paint records
    int bodyDetail = 0, wheelDetail = 0;
    bool wireframe() const { return bodyDetail == kLeastDetail; }
};

// The car of the current game state as the game draws it: its matrix, the Diffuse Max colour
// of its body and wheel paint records, and its detail from the level-of-detail cells (0xA7309C
// for the body, 0xA730A0 for the wheels; -1 lets the distance from the camera decide). False
// when the state has no car.
bool ReadCarLook(const Matrix4& view, CarLook& out);
void BuildCar(const CarLook& car, Mesh& out);

// The clear colour and the light the scene is tinted with, by the time of day (0 midnight,
// 0.5 noon) and the rain.
struct Sky {
    std::uint32_t clear = 0;
    std::uint32_t light = 0; // multiplies every colour of the world
};
Sky SkyAt(float timeOfDay, bool raining);

void BuildRain(double gameTime, int width, int height, ScreenMesh& out);

struct HudInfo {
    int gameState = 0;
    double carSpeedKmh = 0;
    double raceTime = 0;
    double gameSpeed = 0;
    double loopAngle = 0;
};
// A strip along the bottom of the picture: the state, speeds, race time and a map of the loop.
void BuildHud(const HudInfo& info, int width, int height, ScreenMesh& out);

} // namespace vantor::standin
