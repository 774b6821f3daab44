/*
 * Draws Dear ImGui draw data on a Direct3D 9 device with fixed-function states. prepare makes or
 * grows one dynamic vertex buffer, one index buffer and a state block. It then copies every draw
 * list into them end to end, skipping a buffer that upload_ reports as unchanged. render captures
 * the device's state and transforms, binds the buffers, sets the overlay's states and issues one
 * indexed draw per command, offset to where its list starts in the shared buffers, then puts the
 * transforms and state back. release drops all three device objects so the next prepare makes them
 * anew.
 */
#include "overlay/win32/Dx9OverlayRenderer.h"

#include <windows.h>

#include <d3d9.h>
#include <imgui.h>

#include <cstring>

namespace vantor {

namespace {

// One vertex in the layout kVertexFormat declares: position with z, diffuse colour, one texture
// coordinate pair; the field order must match the FVF order.
struct Vertex {
    float pos[3];
    D3DCOLOR col;
    float uv[2];
};
constexpr DWORD kVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Dear ImGui packs colours as ABGR, the device wants ARGB.
D3DCOLOR Argb(ImU32 c) {
    // Swaps the two low colour bytes and keeps alpha and green in place: 0x80112233 becomes
    // 0x80332211.
    return (c & 0xFF00FF00) | ((c & 0xFF0000) >> 16) | ((c & 0xFF) << 16);
}

// Locks the first count elements of buffer, discarding what it held, lets fill write them and
// unlocks it; false when the lock fails.
template <class Element, class Buffer, class Fill>
bool Refill(Buffer* buffer, UINT count, Fill fill) {
    Element* out = nullptr;
    // D3DLOCK_DISCARD gives fresh memory instead of waiting for draws still reading the old
    // content, which is why each refill writes all count elements.
    if (FAILED(buffer->Lock(0, count * sizeof(Element), reinterpret_cast<void**>(&out),
                            D3DLOCK_DISCARD)))
        return false;
    fill(out);
    buffer->Unlock();
    return true;
}

// Releases the interface when set and always nulls the pointer, so Drop may run again on the same
// pointer and later null tests see it gone.
template <class T> void Drop(T*& object) {
    if (object)
        object->Release();
    object = nullptr;
}

// The states Dear ImGui's DX9 back-end sets: fixed function, alpha blending, no culling, depth
// or stencil, scissors, bilinear sampling, and a projection of the display.
void SetUpStates(IDirect3DDevice9* d, const ImDrawData& data) {
    // The viewport covers the whole display, its size truncated to whole pixels, with the full
    // depth range.
    D3DVIEWPORT9 vp{
        0,    0,   static_cast<DWORD>(data.DisplaySize.x), static_cast<DWORD>(data.DisplaySize.y),
        0.0f, 1.0f};
    d->SetViewport(&vp);
    d->SetPixelShader(nullptr);
    d->SetVertexShader(nullptr);
    d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    d->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetRenderState(D3DRS_RANGEFOGENABLE, FALSE);
    d->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    d->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    d->SetRenderState(D3DRS_CLIPPING, TRUE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);

    // The half-pixel shift lines texel centres up with pixel centres on Direct3D 9. With
    // DisplayPos 0,0 and size 800 by 600, l is 0.5 and r is 800.5, so x 0.5 maps to -1 and x 800.5
    // to +1; y runs from +1 at the top to -1 at the bottom, and z 0 lands at depth 0.5.
    const float l = data.DisplayPos.x + 0.5f, r = data.DisplayPos.x + data.DisplaySize.x + 0.5f;
    const float t = data.DisplayPos.y + 0.5f, b = data.DisplayPos.y + data.DisplaySize.y + 0.5f;
    const D3DMATRIX identity{{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    const D3DMATRIX projection{
        {{2.0f / (r - l), 0.0f, 0.0f, 0.0f, 0.0f, 2.0f / (t - b), 0.0f, 0.0f, 0.0f, 0.0f, 0.5f,
          0.0f, (l + r) / (l - r), (t + b) / (b - t), 0.5f, 1.0f}}};
    // World and view stay identity so the projection alone turns display coordinates into clip
    // space.
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &identity);
    d->SetTransform(D3DTS_PROJECTION, &projection);
}

} // namespace

bool Dx9OverlayRenderer::prepare(IDirect3DDevice9* device, const ImDrawData& data) {
    // Buffers grow with room to spare, as Dear ImGui's back-end grows them; new ones are empty.
    if (!vertices_ || vertexCapacity_ < data.TotalVtxCount) {
        Drop(vertices_);
        // upload_ could otherwise take the content as already uploaded and skip filling the new,
        // empty buffer.
        upload_.forget();
        // Example: 1200 vertices on the first frame give a capacity of 6200, so later frames of up
        // to 6200 vertices reuse the buffer.
        vertexCapacity_ = data.TotalVtxCount + 5000;
        if (FAILED(device->CreateVertexBuffer(vertexCapacity_ * sizeof(Vertex),
                                              D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kVertexFormat,
                                              D3DPOOL_DEFAULT, &vertices_, nullptr)))
            return false;
    }
    if (!indices_ || indexCapacity_ < data.TotalIdxCount) {
        Drop(indices_);
        upload_.forget();
        indexCapacity_ = data.TotalIdxCount + 10000;
        if (FAILED(device->CreateIndexBuffer(
                indexCapacity_ * sizeof(ImDrawIdx), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                sizeof(ImDrawIdx) == 2 ? D3DFMT_INDEX16 : D3DFMT_INDEX32, D3DPOOL_DEFAULT,
                &indices_, nullptr)))
            return false;
    }
    // Made once and recaptured every frame in render, not created per frame.
    if (!saved_ && FAILED(device->CreateStateBlock(D3DSBT_ALL, &saved_)))
        return false;

    // Writes the lists' vertices back to back in list order; render relies on this order when it
    // adds vertexBase to each command's offset.
    const auto writeVertices = [&](Vertex* out) {
        for (int n = 0; n < data.CmdListsCount; ++n)
            for (const ImDrawVert& v : data.CmdLists[n]->VtxBuffer)
                *out++ = {{v.pos.x, v.pos.y, 0.0f}, Argb(v.col), {v.uv.x, v.uv.y}};
    };
    const auto writeIndices = [&](ImDrawIdx* out) {
        for (int n = 0; n < data.CmdListsCount; ++n) {
            const ImVector<ImDrawIdx>& list = data.CmdLists[n]->IdxBuffer;
            // An empty list may have no storage, so memcpy runs only when there is something to
            // copy, while out still advances by the list's size.
            if (list.Size > 0)
                std::memcpy(out, list.Data, list.Size * sizeof(ImDrawIdx));
            out += list.Size;
        }
    };
    // upload_ compares this frame's draw data with what was last uploaded and says which buffers
    // need rewriting; only those are locked.
    const DrawDataUpload::Changes changes = upload_.update(data);
    if ((changes.vertices && !Refill<Vertex>(vertices_, data.TotalVtxCount, writeVertices)) ||
        (changes.indices && !Refill<ImDrawIdx>(indices_, data.TotalIdxCount, writeIndices))) {
        // After a failed lock the buffer's content is not known, so upload_ forgets, and the next
        // frame does not take it as up to date.
        upload_.forget();
        return false;
    }
    return true;
}

void Dx9OverlayRenderer::render(IDirect3DDevice9* device, const ImDrawData& data) {
    // Nothing is drawn for a null device, an empty or negative display size or no vertices, and
    // the game's state is left untouched when preparing fails.
    if (!device || data.DisplaySize.x <= 0.0f || data.DisplaySize.y <= 0.0f ||
        data.TotalVtxCount == 0 || !prepare(device, data))
        return;
    // Capture records the game's current state into the kept block; a failure returns before any
    // state is changed, so nothing needs restoring.
    if (FAILED(saved_->Capture()))
        return;
    // The transforms are not part of a state block.
    D3DMATRIX world, view, projection;
    device->GetTransform(D3DTS_WORLD, &world);
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);

    // All lists share the one stream and index buffer; per-list offsets are applied in each draw
    // call.
    device->SetStreamSource(0, vertices_, 0, sizeof(Vertex));
    device->SetIndices(indices_);
    device->SetFVF(kVertexFormat);
    SetUpStates(device, data);

    int vertexBase = 0, indexBase = 0;
    const ImVec2 offset = data.DisplayPos;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // ResetRenderState is a marker value, not a function to call, so it is checked
                // before any callback runs.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState)
                    SetUpStates(device, data);
                else
                    cmd.UserCallback(&list, &cmd);
                continue;
            }
            // Clip rectangles are in display coordinates; subtracting DisplayPos makes them
            // relative to the viewport's top left. Zero or negative width or height draws nothing.
            const ImVec2 min(cmd.ClipRect.x - offset.x, cmd.ClipRect.y - offset.y);
            const ImVec2 max(cmd.ClipRect.z - offset.x, cmd.ClipRect.w - offset.y);
            if (max.x <= min.x || max.y <= min.y)
                continue;
            const RECT clip{static_cast<LONG>(min.x), static_cast<LONG>(min.y),
                            static_cast<LONG>(max.x), static_cast<LONG>(max.y)};
            device->SetTexture(0, static_cast<IDirect3DTexture9*>(cmd.GetTexID()));
            device->SetScissorRect(&clip);
            // Base vertex and start index add where this list begins in the shared buffers.
            // Example: if list 0 holds 100 vertices and 300 indices, a command of list 1 with
            // offsets 0 draws from vertex 100 and index 300, and ElemCount 90 gives 30 triangles.
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, cmd.VtxOffset + vertexBase, 0,
                                         static_cast<UINT>(list.VtxBuffer.Size),
                                         cmd.IdxOffset + indexBase, cmd.ElemCount / 3);
        }
        // Advanced after every list, even one whose commands were all callbacks or skipped, to
        // stay in step with writeVertices and writeIndices.
        vertexBase += list.VtxBuffer.Size;
        indexBase += list.IdxBuffer.Size;
    }

    // The transforms saved before drawing go back first, then Apply restores the rest of the state
    // captured at the start.
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    saved_->Apply();
}

// With the objects gone and the capacities zero, the next prepare makes everything again and, with
// upload_ forgotten, fills both buffers.
void Dx9OverlayRenderer::release() {
    Drop(vertices_);
    Drop(indices_);
    Drop(saved_);
    vertexCapacity_ = indexCapacity_ = 0;
    upload_.forget();
}

} // namespace vantor
