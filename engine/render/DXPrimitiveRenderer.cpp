/*
 * Draws quad batches on a Direct3D 8 device: callers write vertices through LockVertices into a
 * dynamic vertex buffer, and DrawDevicePrimitives binds it with a quad index buffer, then sets
 * textures, blend states, texture stages and a view transform from the PrimitiveState before one
 * indexed draw. The default-pool vertex buffer is freed on device loss and remade on reset; the
 * index buffer is made lazily at the next draw. Cross-fading two textures uses three texture
 * stages, so the tint is then folded into vertex colours instead of the texture factor.
 */
#include "engine/render/DXPrimitiveRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/render/DXRenderer.h"
#include "engine/render/DXTexture.h"
#include "host/d3d8/D3DX.h"

namespace kol::impl {

using namespace host::d3d8;

namespace {

constexpr float kPi = 3.1415927f;

// Matches adapter descriptions containing all of RADEON, XPRESS and 200M, in any order and
// case-sensitively; such adapters never get the two-texture cross-fade.
bool IsCrossFadeBroken(const std::string& adapter) {
    return adapter.find("RADEON") != std::string::npos && adapter.find("XPRESS") != std::string::npos &&
           adapter.find("200M") != std::string::npos;
}

// Any factor not listed, including an unknown value, becomes D3DBLEND_ZERO.
DWORD GetBlend(int factor) {
    switch (factor) {
        case BlendOne:
            return D3DBLEND_ONE;
        case BlendDestinationColor:
            return D3DBLEND_DESTCOLOR;
        case BlendOneMinusDestinationColor:
            return D3DBLEND_INVDESTCOLOR;
        case BlendSourceAlpha:
            return D3DBLEND_SRCALPHA;
        case BlendOneMinusSourceAlpha:
            return D3DBLEND_INVSRCALPHA;
        case BlendDestinationAlpha:
            return D3DBLEND_DESTALPHA;
        case BlendOneMinusDestinationAlpha:
            return D3DBLEND_INVDESTALPHA;
        case BlendSourceAlphaSaturate:
            return D3DBLEND_SRCALPHASAT;
        case BlendSourceColor:
            return D3DBLEND_SRCCOLOR;
        case BlendOneMinusSourceColor:
            return D3DBLEND_INVSRCCOLOR;
        default:
            return D3DBLEND_ZERO;
    }
}

// view becomes view then step.
void Append(D3DMATRIX& view, const D3DMATRIX& step) {
    D3DMATRIX product;
    // The product goes into a separate matrix and is copied back, so view is never both input and
    // output of the multiply.
    D3DXMatrixMultiply(&product, &view, &step);
    view = product;
}

template <class T>
void ReleaseInterface(T*& slot) {
    if (slot != nullptr) {
        slot->Release();
        slot = nullptr;
    }
}

}  // namespace

// Position, normal and colour map one to one, and a second texture coordinate set implies two
// sets; e.g. kVertexPosition|kVertexColor|kVertexTexCoords1 gives
// D3DFVF_XYZ|D3DFVF_DIFFUSE|D3DFVF_TEX2 even without kVertexTexCoords0.
DWORD GetDXVertexFormat(int formatFlags) {
    DWORD format = 0;
    format |= (formatFlags & kVertexPosition) != 0 ? D3DFVF_XYZ : 0;
    format |= (formatFlags & kVertexNormal) != 0 ? D3DFVF_NORMAL : 0;
    format |= (formatFlags & kVertexColor) != 0 ? D3DFVF_DIFFUSE : 0;
    if ((formatFlags & kVertexTexCoords1) != 0) {
        format |= D3DFVF_TEX2;
    } else if ((formatFlags & kVertexTexCoords0) != 0) {
        format |= D3DFVF_TEX1;
    }
    return format;
}

DXPrimitiveRenderer::DXPrimitiveRenderer(DXRenderer& renderer, int capacity, int vertexSize, int formatFlags)
    : PrimitiveRenderer(renderer.GetReference(), capacity, vertexSize, formatFlags),
      renderer_(renderer),
      vertexFormat_(GetDXVertexFormat(formatFlags)),
      crossFadeAllowed_(!IsCrossFadeBroken(renderer.GetAdapterDescription())) {
    // A failure leaves vertexBuffer_ null and is reported through CheckDXResult.
    CreateVertexBuffer();
    // Subscribes this object to the renderer's device events; OnDeviceLost and OnDeviceReset are
    // its handlers.
    deviceSubscription_ = EventSubscription(renderer_.GetDeviceEvents(), this);
}

DXPrimitiveRenderer::~DXPrimitiveRenderer() {
    ReleaseBuffers();
}

void DXPrimitiveRenderer::CreateVertexBuffer() {
    // Any earlier buffer is dropped first so a reset does not leak it.
    ReleaseInterface(vertexBuffer_);
    // Sized for the whole capacity, e.g. 1024 vertices of 24 bytes give 24576 bytes; dynamic and
    // write-only in the default pool, which is why it is rebuilt after a reset.
    const HRESULT result = renderer_.GetDevice().CreateVertexBuffer(
        static_cast<UINT>(GetVertexSize() * GetCapacity()), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC,
        vertexFormat_, D3DPOOL_DEFAULT, &vertexBuffer_);
    // Failed HRESULTs are negative; the slot is cleared so the null checks in locking and drawing
    // skip work.
    if (result < 0) {
        vertexBuffer_ = nullptr;
    }
    CheckDXResult(result, "Vertex Buffer creation failed.");
}

bool DXPrimitiveRenderer::PrepareIndexBuffer() {
    // Built once and kept until the buffers are released.
    if (indexBuffer_ != nullptr) {
        return true;
    }
    // 16-bit indices at 12 bytes per quad mean six indices per quad; e.g. capacity 1024 gives 256
    // quads and a 3072-byte buffer, and vertices beyond a multiple of four get no indices.
    const int quads = GetCapacity() / 4;
    if (renderer_.GetDevice().CreateIndexBuffer(static_cast<UINT>(quads * 12), D3DUSAGE_WRITEONLY,
                                                D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer_) < 0) {
        indexBuffer_ = nullptr;
        return false;
    }
    BYTE* data = nullptr;
    if (indexBuffer_->Lock(0, 0, &data, D3DLOCK_DISCARD) >= 0) {
        FillQuadIndices(reinterpret_cast<uint16_t*>(data), quads);
        indexBuffer_->Unlock();
    }
    return true;
}

// Afterwards the index buffer comes back at the next draw, the vertex buffer only through
// CreateVertexBuffer.
void DXPrimitiveRenderer::ReleaseBuffers() {
    ReleaseInterface(vertexBuffer_);
    ReleaseInterface(indexBuffer_);
}

void DXPrimitiveRenderer::OnDeviceLost(DXRenderer* /*renderer*/) {
    // Both buffers are released when the device is lost.
    ReleaseBuffers();
}

void DXPrimitiveRenderer::OnDeviceReset(DXRenderer* /*renderer*/) {
    // Only the vertex buffer is remade here; the index buffer returns lazily on the next draw.
    CreateVertexBuffer();
}

void DXPrimitiveRenderer::PrepareVertices(uint8_t* vertices, int count, const PrimitiveState& state,
                                          int colorOrder) {
    PrimitiveRenderer::PrepareVertices(vertices, count, state, colorOrder);
    const int foldFormat = kVertexPosition | kVertexColor | kVertexTexCoords0 | kVertexTexCoords1;
    // The tint is folded only when cross-fading can apply: an allowed adapter, a format with
    // position, colour and both coordinate sets, and a second texture.
    if (!crossFadeAllowed_ || (GetVertexFormat() & foldFormat) != foldFormat || !state.texture1) {
        return;
    }
    // The cross-fade takes every texture stage, so the state colour travels in the vertices.
    const Color& tint = state.color;
    const float alpha = renderer_.GetAlpha();
    const auto size = static_cast<size_t>(GetVertexSize());
    uint8_t* color = vertices + static_cast<size_t>(GetVertexColorOffset(GetVertexFormat()));
    for (int i = 0; i < count; ++i, color += size) {
        // The device's order: B, G, R, A.
        const uint8_t channels[3] = {tint.blue, tint.green, tint.red};
        for (int c = 0; c < 3; ++c) {
            // Add mode saturates, e.g. 200 plus 100 gives 255; otherwise channels multiply as
            // fractions of 255, e.g. 200 with 128 gives 100.
            color[c] = state.colorMode == kColorAdd
                           ? static_cast<uint8_t>(std::min(color[c] + channels[c], 255))
                           : static_cast<uint8_t>(color[c] * channels[c] / 255);
        }
        // Alpha is modulated in both modes, by the tint alpha and then the renderer alpha; e.g.
        // 255 with tint 128 gives 128, and a renderer alpha of 0.5 then gives 64.
        color[3] = static_cast<uint8_t>(color[3] * tint.alpha / 255);
        color[3] = static_cast<uint8_t>(alpha * static_cast<float>(color[3]));
    }
}

// Returns the first requested vertex, or null when there is no buffer or the lock fails; keep
// locks without overwriting data in use so earlier vertices survive, otherwise the buffer contents
// are discarded.
uint8_t* DXPrimitiveRenderer::LockVertices(int first, int count, bool keep) {
    if (vertexBuffer_ == nullptr) {
        return nullptr;
    }
    BYTE* data = nullptr;
    const auto size = static_cast<UINT>(GetVertexSize());
    // Offsets are in bytes, e.g. first 8 with 24-byte vertices starts at byte 192.
    if (vertexBuffer_->Lock(static_cast<UINT>(first) * size, static_cast<UINT>(count) * size, &data,
                            keep ? D3DLOCK_NOOVERWRITE : D3DLOCK_DISCARD) < 0) {
        return nullptr;
    }
    return data;
}

void DXPrimitiveRenderer::UnlockVertices() {
    if (vertexBuffer_ != nullptr) {
        vertexBuffer_->Unlock();
    }
}

void DXPrimitiveRenderer::DrawDevicePrimitives(int first, int count, const PrimitiveState& state) {
    // Nothing is drawn without a vertex buffer or when the index buffer cannot be made.
    if (vertexBuffer_ == nullptr || !PrepareIndexBuffer()) {
        return;
    }
    IDirect3DDevice8& device = renderer_.GetDevice();
    device.SetStreamSource(0, vertexBuffer_, static_cast<UINT>(GetVertexSize()));
    device.SetVertexShader(vertexFormat_);
    // The base vertex index makes index 0 refer to vertex first, so the same quad indices serve
    // any starting vertex.
    device.SetIndices(indexBuffer_, static_cast<UINT>(first));
    SetTextures(state);
    SetRenderStates(state);
    SetTextureStages(state);
    SetViewTransform(state);
    // Four vertices per quad make two triangles, so count vertices give count/2 triangles; e.g. 40
    // vertices draw 20.
    device.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(count), 0,
                                static_cast<UINT>(count / 2));
}

void DXPrimitiveRenderer::SetTextures(const PrimitiveState& state) {
    IDirect3DDevice8& device = renderer_.GetDevice();
    // A texture is bound only if the format carries its coordinates; otherwise the stage is
    // cleared so an earlier draw's texture is not left bound.
    const bool first = HasFlag(kVertexTexCoords0) && state.texture0;
    device.SetTexture(0, first ? DXTexture::GetDeviceTexture(*state.texture0, state.piece0) : nullptr);
    const bool second = HasFlag(kVertexTexCoords1) && state.texture1;
    device.SetTexture(1, second ? DXTexture::GetDeviceTexture(*state.texture1, state.piece1) : nullptr);
}

void DXPrimitiveRenderer::SetRenderStates(const PrimitiveState& state) {
    IDirect3DDevice8& device = renderer_.GetDevice();
    // With blending off, the blend operation and factors keep whatever an earlier draw set.
    const bool blending = state.blendOperation != kBlendOff;
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, blending ? 1 : 0);
    if (!blending) {
        return;
    }
    DWORD operation = D3DBLENDOP_ADD;
    if (state.blendOperation == kBlendSubtract) {
        operation = D3DBLENDOP_SUBTRACT;
    } else if (state.blendOperation == kBlendReverseSubtract) {
        operation = D3DBLENDOP_REVSUBTRACT;
    }
    device.SetRenderState(D3DRS_BLENDOP, operation);
    device.SetRenderState(D3DRS_SRCBLEND, GetBlend(state.sourceFactor));
    device.SetRenderState(D3DRS_DESTBLEND, GetBlend(state.destinationFactor));
}

void DXPrimitiveRenderer::SetTextureFactor(const PrimitiveState& state) {
    const Color& color = state.color;
    // The renderer alpha scales the state alpha, e.g. 0.5 and 200 give 100, packed as ARGB with
    // alpha in the top byte.
    const auto alpha = static_cast<DWORD>(renderer_.GetAlpha() * static_cast<float>(color.alpha));
    renderer_.GetDevice().SetRenderState(
        D3DRS_TEXTUREFACTOR, alpha << 24 | DWORD{color.red} << 16 | DWORD{color.green} << 8 | color.blue);
}

// Alpha always multiplies argument by the texture factor; colour adds or multiplies according to
// colorMode.
void DXPrimitiveRenderer::SetColorModeStage(DWORD stage, DWORD argument, int colorMode) {
    IDirect3DDevice8& device = renderer_.GetDevice();
    device.SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device.SetTextureStageState(stage, D3DTSS_ALPHAARG1, argument);
    device.SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device.SetTextureStageState(stage, D3DTSS_COLOROP, colorMode == kColorAdd ? D3DTOP_ADD : D3DTOP_MODULATE);
    device.SetTextureStageState(stage, D3DTSS_COLORARG1, argument);
    device.SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_TFACTOR);
}

namespace {

void SetStage(IDirect3DDevice8& device, DWORD stage, DWORD operation, DWORD argument1, DWORD argument2) {
    device.SetTextureStageState(stage, D3DTSS_COLOROP, operation);
    device.SetTextureStageState(stage, D3DTSS_COLORARG1, argument1);
    device.SetTextureStageState(stage, D3DTSS_COLORARG2, argument2);
    device.SetTextureStageState(stage, D3DTSS_ALPHAOP, operation);
    device.SetTextureStageState(stage, D3DTSS_ALPHAARG1, argument1);
    device.SetTextureStageState(stage, D3DTSS_ALPHAARG2, argument2);
}

void DisableStage(IDirect3DDevice8& device, DWORD stage) {
    device.SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device.SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

}  // namespace

void DXPrimitiveRenderer::SetTextureStages(const PrimitiveState& state) {
    IDirect3DDevice8& device = renderer_.GetDevice();
    const bool colors = HasFlag(kVertexColor);
    // Untextured: with vertex colours, stage 0 passes the diffuse colour and stage 1 applies the
    // state colour; without them the state colour alone is drawn.
    if (!HasFlag(kVertexTexCoords0) || !state.texture0) {
        SetTextureFactor(state);
        if (colors) {
            SetStage(device, 0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_DIFFUSE);
            SetColorModeStage(1, D3DTA_CURRENT, state.colorMode);
        } else {
            SetStage(device, 0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_TFACTOR);
            DisableStage(device, 1);
            DisableStage(device, 2);
        }
        return;
    }
    // The cross-fade needs an allowed adapter, a second texture and a second coordinate set.
    const bool crossFade = crossFadeAllowed_ && state.texture1 && HasFlag(kVertexTexCoords1);
    // Only interpolation 1 filters linearly; any other value samples by point.
    const DWORD filter = state.interpolation == 1 ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    // Filtering and clamped addressing are set only on stages that sample a texture.
    for (DWORD stage = 0; stage < (crossFade ? 2u : 1u); ++stage) {
        device.SetTextureStageState(stage, D3DTSS_MAGFILTER, filter);
        device.SetTextureStageState(stage, D3DTSS_MINFILTER, filter);
        device.SetTextureStageState(stage, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        device.SetTextureStageState(stage, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    }
    if (!colors) {
        SetTextureFactor(state);
        SetColorModeStage(0, D3DTA_TEXTURE, state.colorMode);
        DisableStage(device, 1);
        DisableStage(device, 2);
    } else if (crossFade) {
        // textureBlend is the share of stage 1's texture, carried in the factor's alpha, e.g. 0.25
        // gives 63; BLENDFACTORALPHA mixes that share of the second texture with the rest of the
        // first, and stage 2 multiplies in the vertex colour tinted by PrepareVertices.
        const auto blend = static_cast<DWORD>(state.textureBlend * 255.0f);
        device.SetRenderState(D3DRS_TEXTUREFACTOR, blend << 24);
        SetStage(device, 0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_TEXTURE);
        SetStage(device, 1, D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_CURRENT);
        SetStage(device, 2, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_DIFFUSE);
    } else {
        // Plain texturing: texture times vertex colour, then the state colour through stage 1.
        SetTextureFactor(state);
        SetStage(device, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        SetColorModeStage(1, D3DTA_CURRENT, state.colorMode);
    }
}

void DXPrimitiveRenderer::SetViewTransform(const PrimitiveState& state) {
    D3DMATRIX view;
    D3DXMatrixIdentity(&view);
    // With no rotation and unit scale the identity stays.
    if (state.rotation != 0.0f || state.scaleX != 1.0f || state.scaleY != 1.0f) {
        D3DMATRIX step;
        // Row-vector order: move the scale centre to the origin, scale, shift so the rotation
        // centre is the origin, rotate, then move back; e.g. scale 2 about (10,0) maps (11,0) to
        // (12,0).
        D3DXMatrixTranslation(&view, -state.scaleCenterX, -state.scaleCenterY, 0);
        D3DXMatrixScaling(&step, state.scaleX, state.scaleY, 1);
        Append(view, step);
        D3DXMatrixTranslation(&step, state.scaleCenterX - state.rotationCenterX,
                              state.scaleCenterY - state.rotationCenterY, 0);
        Append(view, step);
        // Degrees become radians with the sign flipped, e.g. 90 gives minus half pi.
        D3DXMatrixRotationZ(&step, state.rotation / -360.0f * 2.0f * kPi);
        Append(view, step);
        D3DXMatrixTranslation(&step, state.rotationCenterX, state.rotationCenterY, 0);
        Append(view, step);
    }
    // Set even as identity so an earlier draw's transform does not persist.
    renderer_.GetDevice().SetTransform(D3DTS_VIEW, &view);
}

}  // namespace kol::impl
