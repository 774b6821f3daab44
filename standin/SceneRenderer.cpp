/*
 * Draws one frame with the fixed-function pipeline from two vertex buffers: a static one holding
 * the world, filled once in create, and a dynamic one that the car, rain and HUD are streamed into
 * each frame. create must succeed before draw does anything; release can run at any time,
 * including before another create. Draw order is flat world without depth, solid world with depth,
 * the car, then screen-space rain and HUD blended without depth.
 */
#include "standin/SceneRenderer.h"

#include "standin/scene/HostCamera.h"

#include <cstring>

namespace vantor::standin {

namespace {

constexpr DWORD kSceneFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
// Four mebibytes; a single stream call needing more than this fails.
constexpr UINT kDynamicBytes = 4u << 20;
constexpr float kNear = 0.5f, kFar = 4000.0f;

// The FVFs above must match these sizes: three floats plus a colour is 16 bytes, four floats plus
// a colour is 20.
static_assert(sizeof(SceneVertex) == 16 && sizeof(ScreenVertex) == 20);

// Copies the first 64 bytes of m, the size of a D3DMATRIX, as they are, with no transposition.
D3DMATRIX ToD3D(const Matrix4& m) {
    D3DMATRIX out;
    std::memcpy(&out, &m, sizeof out);
    return out;
}

// Counts whole primitives and drops spare vertices: 7 line vertices make 3 lines, 8 triangle
// vertices make 2 triangles; any type other than a line list is counted as triangles.
UINT Primitives(D3DPRIMITIVETYPE type, std::size_t vertices) {
    return static_cast<UINT>(type == D3DPT_LINELIST ? vertices / 2 : vertices / 3);
}

void SetStates(IDirect3DDevice9* d) {
    d->SetVertexShader(nullptr);
    d->SetPixelShader(nullptr);
    d->SetTexture(0, nullptr);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    d->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    // Vertex colour times the scene's light.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

} // namespace

bool SceneRenderer::create(IDirect3DDevice9* device) {
    // Frees buffers from an earlier create, so create can run again after a device reset.
    release();
    WorldMesh mesh;
    BuildWorld(mesh);
    worldRanges_ = {static_cast<UINT>(mesh.flat.triangles.size()),
                    static_cast<UINT>(mesh.flat.lines.size()),
                    static_cast<UINT>(mesh.solid.triangles.size())};
    const WorldRanges& r = worldRanges_;
    // E.g. 600 flat triangle vertices, 40 line vertices and 300 solid ones need one buffer of 940
    // × 16 bytes.
    const UINT count = r.flatTriangles + r.flatLines + r.solidTriangles;
    if (FAILED(device->CreateVertexBuffer(count * sizeof(SceneVertex), D3DUSAGE_WRITEONLY,
                                          kSceneFvf, D3DPOOL_DEFAULT, &world_, nullptr)) ||
        FAILED(device->CreateVertexBuffer(kDynamicBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0,
                                          D3DPOOL_DEFAULT, &dynamic_, nullptr))) {
        release();
        return false;
    }
    void* data = nullptr;
    if (FAILED(world_->Lock(0, 0, &data, 0))) {
        release();
        return false;
    }
    auto* out = static_cast<SceneVertex*>(data);
    // The three parts go back to back in the order WorldRanges records, which the start vertices
    // in draw depend on.
    for (const auto* part : {&mesh.flat.triangles, &mesh.flat.lines, &mesh.solid.triangles}) {
        std::memcpy(out, part->data(), part->size() * sizeof(SceneVertex));
        out += part->size();
    }
    world_->Unlock();
    dynamicUsed_ = kDynamicBytes; // the first stream discards
    return true;
}

void SceneRenderer::release() {
    if (world_)
        world_->Release();
    if (dynamic_)
        dynamic_->Release();
    // Nulling both makes ready() false and a second release do nothing.
    world_ = dynamic_ = nullptr;
}

template <class V>
bool SceneRenderer::stream(IDirect3DDevice9* device, const std::vector<V>& vertices,
                           D3DPRIMITIVETYPE type, DWORD fvf) {
    const UINT primitives = Primitives(type, vertices.size());
    if (primitives == 0)
        return true;
    const UINT bytes = static_cast<UINT>(vertices.size() * sizeof(V));
    if (bytes > kDynamicBytes)
        return false;
    // Append while it fits, else start the buffer again; each start is aligned to the vertex.
    UINT offset = (dynamicUsed_ + sizeof(V) - 1) / sizeof(V) * sizeof(V);
    DWORD flags = D3DLOCK_NOOVERWRITE;
    // NOOVERWRITE leaves earlier data the GPU may still be reading untouched; when the append
    // would pass the end, DISCARD hands back a fresh buffer and writing restarts at 0.
    if (offset + bytes > kDynamicBytes) {
        offset = 0;
        flags = D3DLOCK_DISCARD;
    }
    void* data = nullptr;
    if (FAILED(dynamic_->Lock(offset, bytes, &data, flags)))
        return false;
    std::memcpy(data, vertices.data(), bytes);
    dynamic_->Unlock();
    dynamicUsed_ = offset + bytes;
    device->SetFVF(fvf);
    device->SetStreamSource(0, dynamic_, offset, sizeof(V));
    return SUCCEEDED(device->DrawPrimitive(type, 0, primitives));
}

Matrix4 PictureProjection(double fovDegrees, int width, int height) {
    // The aspect is width over height in double, e.g. 1280 × 720 gives about 1.778; near and far
    // are fixed at 0.5 and 4000.
    return HostProjection(fovDegrees, static_cast<double>(width) / height, kNear, kFar);
}

bool SceneRenderer::draw(IDirect3DDevice9* d, const FramePicture& p, int width, int height) {
    // Without the world buffer nothing is drawn and the frame reports failure.
    if (!ready())
        return false;
    SetStates(d);
    const D3DMATRIX identity = ToD3D({{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
    const D3DMATRIX view = ToD3D(p.view);
    const D3DMATRIX projection = ToD3D(PictureProjection(p.fovDegrees, width, height));
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &view);
    d->SetTransform(D3DTS_PROJECTION, &projection);
    // The sky's light is the texture factor that stage 0 multiplies vertex colour by.
    d->SetRenderState(D3DRS_TEXTUREFACTOR, p.sky.light);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);

    // Ground, road and grid lie in one plane: drawn in order, without depth.
    const WorldRanges& r = worldRanges_;
    bool ok = true;
    d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    d->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    d->SetFVF(kSceneFvf);
    d->SetStreamSource(0, world_, 0, sizeof(SceneVertex));
    ok = SUCCEEDED(d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, r.flatTriangles / 3)) && ok;
    // Start vertices follow the buffer's layout: lines begin after the flat triangles, solid
    // triangles after both.
    ok = SUCCEEDED(d->DrawPrimitive(D3DPT_LINELIST, r.flatTriangles, r.flatLines / 2)) && ok;
    d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    ok = SUCCEEDED(d->DrawPrimitive(D3DPT_TRIANGLELIST, r.flatTriangles + r.flatLines,
                                    r.solidTriangles / 3)) &&
         ok;

    if (p.car) {
        car_.clear();
        BuildCar(*p.car, car_);
        // Fill mode goes back to solid after the car, so rain and HUD are filled.
        d->SetRenderState(D3DRS_FILLMODE, p.car->wireframe() ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
        ok = stream(d, car_.triangles, D3DPT_TRIANGLELIST, kSceneFvf) && ok;
        d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    }

    // Rain and HUD over the picture, unlit.
    screen_.clear();
    if (p.rainTime)
        BuildRain(*p.rainTime, width, height, screen_);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // An opaque white factor leaves vertex colours unchanged, so screen geometry is unlit.
    d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    ok = stream(d, screen_.lines, D3DPT_LINELIST, kScreenFvf) && ok;
    if (p.hud) {
        // Cleared again so the rain lines already drawn are not streamed a second time with the
        // HUD.
        screen_.clear();
        BuildHud(*p.hud, width, height, screen_);
        ok = stream(d, screen_.triangles, D3DPT_TRIANGLELIST, kScreenFvf) && ok;
        ok = stream(d, screen_.lines, D3DPT_LINELIST, kScreenFvf) && ok;
    }
    return ok;
}

} // namespace vantor::standin
