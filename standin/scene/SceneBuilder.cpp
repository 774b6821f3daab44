#include "standin/scene/SceneBuilder.h"

#include "base/HostMemory.h"
#include "standin/scene/GameMemory.h"
#include "standin/scene/GameWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "stb_easy_font.h"

namespace vantor::standin {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    float r, g, b;
};

std::uint32_t Argb(Rgb c, float shade = 1.0f, std::uint32_t alpha = 255) {
    const auto channel = [shade](float v) {
        return static_cast<std::uint32_t>(std::clamp(v * shade, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return alpha << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Drops the alpha; Argb of the result gives back the same channels.
Rgb FromArgb(std::uint32_t c) {
    return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f};
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Vector4 Apply(const Matrix4& m, float x, float y, float z) {
    return {x * m.r[0].x + y * m.r[1].x + z * m.r[2].x + m.r[3].x,
            x * m.r[0].y + y * m.r[1].y + z * m.r[2].y + m.r[3].y,
            x * m.r[0].z + y * m.r[1].z + z * m.r[2].z + m.r[3].z, 1};
}

const Matrix4 kIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

void Triangle(Mesh& m, const Vector4& a, const Vector4& b, const Vector4& c, std::uint32_t col) {
    m.triangles.push_back({a.x, a.y, a.z, col});
    m.triangles.push_back({b.x, b.y, b.z, col});
    m.triangles.push_back({c.x, c.y, c.z, col});
}

// The corners must go round the edge in order, because the quad is split along the a-c diagonal.
void Quad(Mesh& m, const Vector4& a, const Vector4& b, const Vector4& c, const Vector4& d,
          std::uint32_t col) {
    Triangle(m, a, b, c, col);
    Triangle(m, a, c, d, col);
}

void Line(Mesh& m, const Vector4& a, const Vector4& b, std::uint32_t col) {
    m.lines.push_back({a.x, a.y, a.z, col});
    m.lines.push_back({b.x, b.y, b.z, col});
}

// A box from lo to hi in the frame of m, each face shaded by where it points, so the sides can
// be told apart: top brightest, then front (+X), back, left (+Y), right, bottom.
void Box(Mesh& mesh, const Matrix4& m, Vector3 lo, Vector3 hi, Rgb c) {
    // Bits 0, 1 and 2 of i pick the high x, y and z: p(5) is (hi.x, lo.y, hi.z).
    const auto p = [&](int i) {
        return Apply(m, i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    };
    Quad(mesh, p(4), p(5), p(7), p(6), Argb(c, 1.0f));  // top
    Quad(mesh, p(1), p(3), p(7), p(5), Argb(c, 0.85f)); // front
    Quad(mesh, p(0), p(4), p(6), p(2), Argb(c, 0.75f)); // back
    Quad(mesh, p(2), p(6), p(7), p(3), Argb(c, 0.68f)); // left
    Quad(mesh, p(0), p(1), p(5), p(4), Argb(c, 0.58f)); // right
    Quad(mesh, p(0), p(2), p(3), p(1), Argb(c, 0.40f)); // bottom
}

// A wheel: a cylinder across the car (axis along its Y) with rim-coloured caps and a dark tyre.
void Wheel(Mesh& mesh, const Matrix4& m, float x, float y, int segments, Rgb rim) {
    constexpr float r = 0.36f, halfWidth = 0.13f;
    const std::uint32_t tyre = Argb({0.09f, 0.09f, 0.1f});
    const std::uint32_t cap = Argb(rim);
    // These are the centres of the inner and outer caps; the axle sits at height r, so the tyre's
    // lowest point touches the car's ground plane.
    const Vector4 inner = Apply(m, x, y - halfWidth, r), outer = Apply(m, x, y + halfWidth, r);
    for (int i = 0; i < segments; ++i) {
        // Each segment adds a slice of tread and one triangle to each cap's fan, so segments sets
        // how round the wheel looks.
        const double a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const float x0 = x + r * static_cast<float>(std::cos(a0)),
                    z0 = r + r * static_cast<float>(std::sin(a0));
        const float x1 = x + r * static_cast<float>(std::cos(a1)),
                    z1 = r + r * static_cast<float>(std::sin(a1));
        const Vector4 a = Apply(m, x0, y - halfWidth, z0), b = Apply(m, x1, y - halfWidth, z1);
        const Vector4 c = Apply(m, x1, y + halfWidth, z1), d = Apply(m, x0, y + halfWidth, z0);
        Quad(mesh, a, b, c, d, tyre);
        Triangle(mesh, inner, a, b, cap);
        Triangle(mesh, outer, d, c, cap);
    }
}

Rgb PaintColour(HostAddr record) {
    // Reads the record's diffuse max colour straight from host memory, so a change to the car's
    // paint record shows on the next build.
    const float* c = static_cast<const float*>(HostPtr(record + kDiffuseMaxColor));
    return {c[0], c[1], c[2]};
}

// A cell of 0 or more forces that level, capped at kLeastDetail. The -1 written at start leaves
// the choice to distance, so a camera 20 away gives level 1.
int DetailFromCell(HostAddr cell, float distance) {
    const std::int32_t v = HostRead<std::int32_t>(cell);
    if (v >= 0)
        return std::min<std::int32_t>(v, kLeastDetail);
    // The game's own choice, by distance; the least detail only when forced.
    return distance < 12 ? 0 : distance < 25 ? 1 : distance < 50 ? 2 : 3;
}

void ScreenQuad(ScreenMesh& m, float x0, float y0, float x1, float y1, std::uint32_t c) {
    // Two triangles covering the rectangle between corners (x0, y0) and (x1, y1), at depth 0 with
    // w 1.
    const ScreenVertex a{x0, y0, 0, 1, c}, b{x1, y0, 0, 1, c}, d{x1, y1, 0, 1, c},
        e{x0, y1, 0, 1, c};
    m.triangles.insert(m.triangles.end(), {a, b, d, a, d, e});
}

void Text(ScreenMesh& m, float x, float y, float scale, const char* text, std::uint32_t colour) {
    // stb_easy_font emits quads of four 16-byte vertices: x, y, z and a colour.
    static std::array<char, 64 * 1024> buffer;
    // The copy gives the font a writable string and cuts the text to 127 characters.
    char copy[128];
    std::snprintf(copy, sizeof copy, "%s", text);
    const int quads =
        stb_easy_font_print(0, 0, copy, nullptr, buffer.data(), static_cast<int>(buffer.size()));
    for (int q = 0; q < quads; ++q) {
        float v[4][2];
        // Only the first and third vertices are used, as opposite corners of the quad; they are
        // scaled and then offset to (x, y).
        for (int i = 0; i < 4; ++i)
            std::memcpy(v[i], buffer.data() + (q * 4 + i) * 16, sizeof v[i]);
        ScreenQuad(m, x + v[0][0] * scale, y + v[0][1] * scale, x + v[2][0] * scale,
                   y + v[2][1] * scale, colour);
    }
}

} // namespace

void BuildWorld(WorldMesh& out) {
    // Both meshes are cleared first, so each call rebuilds the world rather than adding to it.
    out.flat.clear();
    out.solid.clear();
    Mesh& flat = out.flat;

    const float g = 1500;
    Quad(flat, {-g, -g, 0, 1}, {g, -g, 0, 1}, {g, g, 0, 1}, {-g, g, 0, 1},
         Argb({0.29f, 0.40f, 0.25f}));

    // The road around the loop, with a white start line where the car starts.
    constexpr int kSegments = 96;
    const std::uint32_t road = Argb({0.24f, 0.24f, 0.26f});
    for (int i = 0; i < kSegments; ++i) {
        const double a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
        const auto at = [](double a, double widen) {
            return Vector4{static_cast<float>((kLoopRadiusX + widen) * std::cos(a)),
                           static_cast<float>((kLoopRadiusY + widen) * std::sin(a)), 0, 1};
        };
        // Each segment spans from 5 inside to 5 outside the ellipse, made by shrinking and growing
        // both radii.
        Quad(flat, at(a0, -5), at(a1, -5), at(a1, 5), at(a0, 5), road);
    }
    // The start line crosses the road at (0, -40), where CarOnLoop's starting angle puts the car.
    const float sy = static_cast<float>(-kLoopRadiusY);
    Quad(flat, {-0.6f, sy - 5, 0, 1}, {0.6f, sy - 5, 0, 1}, {0.6f, sy + 5, 0, 1},
         {-0.6f, sy + 5, 0, 1}, Argb({0.95f, 0.95f, 0.95f}));

    const std::uint32_t grid = Argb({0.40f, 0.52f, 0.36f});
    for (int i = -20; i <= 20; ++i) {
        const float v = static_cast<float>(i * 10);
        Line(flat, {v, -200, 0, 1}, {v, 200, 0, 1}, grid);
        Line(flat, {-200, v, 0, 1}, {200, v, 0, 1}, grid);
    }

    // Posts around the loop: red inside it, on the driver's left, blue outside, on the right.
    for (int i = 0; i < 12; ++i) {
        // The half-step angles keep the posts off the start line at -pi/2, which lies between two
        // of them.
        const double a = 2 * kPi * (i + 0.5) / 12;
        for (const double widen : {-9.0, 9.0}) {
            const float x = static_cast<float>((kLoopRadiusX + widen) * std::cos(a));
            const float y = static_cast<float>((kLoopRadiusY + widen) * std::sin(a));
            const Rgb colour = widen < 0 ? Rgb{0.85f, 0.12f, 0.10f} : Rgb{0.12f, 0.30f, 0.90f};
            Box(out.solid, kIdentity, {x - 0.6f, y - 0.6f, 0}, {x + 0.6f, y + 0.6f, 6}, colour);
        }
    }
    // A yellow block with a red block on top, far outside the loop on +X.
    Box(out.solid, kIdentity, {392, -8, 0}, {408, 8, 60}, {0.92f, 0.75f, 0.15f});
    Box(out.solid, kIdentity, {396, -4, 60}, {404, 4, 80}, {0.85f, 0.20f, 0.10f});
}

bool ReadCarLook(const Matrix4& view, CarLook& out) {
    const HostAddr target = PaintTarget();
    // Fails outside the race and the front end, where PaintTarget gives 0, and when the state's
    // car object yields no matrix.
    if (!target || !CurrentCar(out.matrix))
        return false;
    out.body = Argb(PaintColour(target + host::kBodyPaintOffset));
    out.wheels = Argb(PaintColour(target + host::kWheelPaintOffset));
    // The camera's position is the last row of the inverse view. Its distance from the car's
    // origin chooses each part's detail, unless that part's cell forces a level.
    const Matrix4 camera = MatrixInverse(view);
    const Vector4& c = camera.r[3];
    const Vector4& p = out.matrix.r[3];
    const float distance = std::sqrt((c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y) +
                                     (c.z - p.z) * (c.z - p.z));
    out.bodyDetail = DetailFromCell(host::kForcedLod1, distance);
    out.wheelDetail = DetailFromCell(host::kForcedLod2, distance);
    return true;
}

void BuildCar(const CarLook& car, Mesh& out) {
    const Matrix4& m = car.matrix;
    const Rgb body = FromArgb(car.body);
    Box(out, m, {-2.25f, -0.95f, kCarBodyBottom}, {2.25f, 0.95f, kCarBodyTop}, body);
    // Lower numbers mean more detail: level 2 adds the cabin, level 1 the lamps, and level 0 a bar
    // across the rear on two posts.
    if (car.bodyDetail <= 2)
        Box(out, m, {-1.25f, -0.80f, kCarBodyTop}, {0.95f, 0.80f, 1.45f}, {0.10f, 0.14f, 0.20f});
    if (car.bodyDetail <= 1) {
        // Lit lamps: bright on every face, whatever the shading.
        const Rgb head{1.6f, 1.5f, 1.1f}, tail{1.6f, 0.25f, 0.2f};
        for (const float y : {-0.62f, 0.62f}) {
            Box(out, m, {2.25f, y - 0.22f, 0.62f}, {2.30f, y + 0.22f, 0.82f}, head);
            Box(out, m, {-2.30f, y - 0.22f, 0.62f}, {-2.25f, y + 0.22f, 0.82f}, tail);
        }
    }
    if (car.bodyDetail == 0) {
        Box(out, m, {-2.25f, -0.90f, 1.20f}, {-1.90f, 0.90f, 1.28f}, body);
        for (const float y : {-0.7f, 0.7f})
            Box(out, m, {-2.15f, y - 0.04f, 1.00f}, {-2.00f, y + 0.04f, 1.20f}, body);
    }
    static constexpr int kWheelSegments[] = {16, 12, 8, 6, 4};
    // The level is clamped to the detail range before it indexes the segment table.
    const int segments = kWheelSegments[std::clamp(car.wheelDetail, kMostDetail, kLeastDetail)];
    const Rgb rim = FromArgb(car.wheels);
    // One wheel sits at each corner, 1.45 ahead of or behind the middle and 0.95 to each side.
    for (const float x : {-1.45f, 1.45f})
        for (const float y : {-0.95f, 0.95f})
            Wheel(out, m, x, y, segments, rim);
}

Sky SkyAt(float timeOfDay, bool raining) {
    // Midnight, dawn, noon, dusk, midnight.
    static constexpr Rgb kSky[] = {{0.03f, 0.04f, 0.12f},
                                   {0.90f, 0.55f, 0.35f},
                                   {0.45f, 0.67f, 0.92f},
                                   {0.94f, 0.47f, 0.27f},
                                   {0.03f, 0.04f, 0.12f}};
    static constexpr float kLight[] = {0.30f, 0.75f, 1.0f, 0.75f, 0.30f};
    // Keeps only the fraction of the day, using noon for a non-finite value. Multiplied by four,
    // its whole part picks which pair of key colours to blend.
    float t = std::isfinite(timeOfDay) ? timeOfDay - std::floor(timeOfDay) : 0.5f;
    t *= 4;
    // A small negative time can round to a fraction of exactly 1, which makes t equal 4; the cap
    // then gives the last key with f = 1. At 0.375, t is 1.5: halfway from dawn to noon, with
    // light 0.875.
    const int i = std::min(static_cast<int>(t), 3);
    const float f = t - static_cast<float>(i);
    Rgb sky = Mix(kSky[i], kSky[i + 1], f);
    float light = kLight[i] + (kLight[i + 1] - kLight[i]) * f;
    if (raining) {
        sky = Mix(sky, {0.42f, 0.45f, 0.50f}, 0.6f);
        light *= 0.8f;
    }
    return {Argb(sky), Argb({light, light, light})};
}

void BuildRain(double gameTime, int width, int height, ScreenMesh& out) {
    constexpr int kStreaks = 420;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float fall = h * 1.6f; // pixels per second of game time
    for (int i = 0; i < kStreaks; ++i) {
        // Fixed pseudo-random column and phase per streak.
        std::uint32_t s = static_cast<std::uint32_t>(i) * 2654435761u;
        s ^= s >> 15;
        const float x = static_cast<float>(s % 10007) / 10007.0f * (w + 60);
        const float phase = static_cast<float>((s >> 8) % 9973) / 9973.0f;
        // Streaks move down 1.6 picture heights per second of game time and wrap over h + 40
        // pixels, starting 20 above the top, so each one enters and leaves off-screen. Because
        // only game time moves them, they stand still while the world is held.
        const float y =
            std::fmod(phase * (h + 40) + static_cast<float>(gameTime) * fall, h + 40) - 20;
        const std::uint32_t c = 0x90C8D2E6;
        out.lines.push_back({x, y, 0, 1, c});
        out.lines.push_back({x - 7, y + 24, 0, 1, c});
    }
}

void BuildHud(const HudInfo& info, int width, int height, ScreenMesh& out) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // s scales a layout drawn for a picture 768 pixels high; the HUD is a band 64 s tall at the
    // bottom. At 1080 high, s is 1.40625 and the band starts at 990.
    const float s = h / 768.0f, top = h - 64 * s;
    ScreenQuad(out, 0, top, w, h, 0xB4101418);
    ScreenQuad(out, 0, top, w, top + 3 * s, 0xFFE8B020);

    const char* state = info.gameState == host::kStateRace       ? "RACE"
                        : info.gameState == host::kStateFrontEnd ? "FRONT END"
                                                                 : "----";
    char line[96];
    Text(out, 20 * s, top + 14 * s, 3 * s, state, 0xFFE8B020);
    std::snprintf(line, sizeof line, "SPEED %3.0f KM/H", info.carSpeedKmh);
    Text(out, 250 * s, top + 10 * s, 2 * s, line, 0xFFFFFFFF);
    const int minutes = static_cast<int>(info.raceTime / 60);
    // Prints minutes, then seconds with two decimals padded to five characters: 75.5 s shows as
    // TIME 1:15.50.
    std::snprintf(line, sizeof line, "TIME %d:%05.2f", minutes, info.raceTime - minutes * 60.0);
    Text(out, 250 * s, top + 36 * s, 2 * s, line, 0xFFFFFFFF);
    std::snprintf(line, sizeof line, "GAME SPEED %.2f", info.gameSpeed);
    Text(out, 520 * s, top + 10 * s, 2 * s, line, 0xFFFFFFFF);
    // The bar fills 200 s pixels at game speed 1, and is kept within its track when the speed is
    // above 1 or below 0.
    const float bar = static_cast<float>(std::clamp(info.gameSpeed, 0.0, 1.0)) * 200 * s;
    ScreenQuad(out, 520 * s, top + 38 * s, 720 * s, top + 50 * s, 0xFF383C44);
    ScreenQuad(out, 520 * s, top + 38 * s, 520 * s + bar, top + 50 * s, 0xFF40C060);

    // The loop seen from above, +X to the right and +Y up, with the car on it.
    const float cx = w - 90 * s, cy = top + 32 * s, rx = 70 * s, ry = 22 * s;
    constexpr int kSegments = 40;
    for (int i = 0; i < kSegments; ++i) {
        const double a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
        // Screen Y grows downward, so the sine is subtracted to show +Y as up.
        out.lines.push_back({cx + rx * static_cast<float>(std::cos(a0)),
                             cy - ry * static_cast<float>(std::sin(a0)), 0, 1, 0xFFB0B4BC});
        out.lines.push_back({cx + rx * static_cast<float>(std::cos(a1)),
                             cy - ry * static_cast<float>(std::sin(a1)), 0, 1, 0xFFB0B4BC});
    }
    if (info.gameState == host::kStateRace) {
        const float px = cx + rx * static_cast<float>(std::cos(info.loopAngle));
        const float py = cy - ry * static_cast<float>(std::sin(info.loopAngle));
        ScreenQuad(out, px - 4 * s, py - 4 * s, px + 4 * s, py + 4 * s, 0xFFE8B020);
    }
}

} // namespace vantor::standin
