/*
 * Implements the D3D8 device on a software rasterizer. Setters store render, stage, transform,
 * stream and index state. Clear and the draw calls capture that state into a command, which is
 * either recorded in frame_ or painted at once through immediate_. Recording happens when
 * redrawing changes only is on and the back buffer is the target. Present calls DrawFrame, which
 * compares the recorded frame with the presented one and repaints only the changed rectangles when
 * the kept pixels are known to match. The back buffer and those rectangles then go to the window.
 * Any access to the back buffer's pixels first paints the waiting commands, so readers see every
 * draw.
 */
#include "host/d3d8/Device.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "host/d3d8/ChangedRects.h"
#include "host/d3d8/Formats.h"
#include "host/d3d8/ScreenVertices.h"
#include "host/win/Window.h"

namespace host::d3d8 {

namespace {

// What the device reports as texture memory in all.
constexpr std::size_t kTextureMemory = 512u << 20;
// Changed rectangles beyond this many are joined.
constexpr std::size_t kMaxChangedRects = 32;
// What one rectangle more costs, in pixels redrawn: going through the frame's commands and
// the triangles of those that reach it, and sending it to the window apart. Kept low, so that
// only rectangles that touch or nearly touch are joined.
constexpr std::int64_t kChangedRectCost = 128;
// A frame that grows beyond these without a Present (a device drawn but never presented)
// is drawn and no longer compared.
constexpr std::size_t kMaxWaitingCommands = 1u << 16;
constexpr std::size_t kMaxWaitingVertices = 1u << 20;

D3DMATRIX Identity() {
    D3DMATRIX m;
    for (int i = 0; i < 4; ++i) {
        m.m[i][i] = 1;
    }
    return m;
}

// Row-vector order: the result applies a, then b.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row][k] * b.m[k][column];
            }
            product.m[row][column] = sum;
        }
    }
    return product;
}

// Only triangle lists, strips and fans can be drawn. Other types are refused by the draw calls.
bool IsTriangleType(D3DPRIMITIVETYPE type) {
    return type == D3DPT_TRIANGLELIST || type == D3DPT_TRIANGLESTRIP || type == D3DPT_TRIANGLEFAN;
}

kol::IntRect ToIntRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

// The back buffer, counted on its own: the device holds one reference, GetBackBuffer hands out more.
// Until the device lets it go, it has the device draw what waits before its pixels are locked or copied.
class IDirect3DDevice8::BackBuffer final : public SurfaceOwner {
public:
    BackBuffer(IDirect3DDevice8& device, D3DFORMAT format, int width, int height)
        : surface(*this, format, width, height, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT), device_(&device) {}

    // Writing is true when the caller will change the pixels, which makes the device drop its
    // knowledge that the kept pixels match.
    void BeforeAccess(bool writing) override {
        if (device_ != nullptr) {
            device_->BeforeBackBufferAccess(writing);
        }
    }
    // After Detach, references handed out by GetBackBuffer no longer call into the device.
    void Detach() { device_ = nullptr; }

    IDirect3DSurface8 surface;

private:
    ~BackBuffer() override = default;

    IDirect3DDevice8* device_;
};

IDirect3DDevice8::IDirect3DDevice8(const D3DCAPS8& caps, const D3DPRESENT_PARAMETERS& parameters)
    : caps_(caps), parameters_(parameters) {
    // The back buffer must exist first, because SetDefaultStates sizes the viewport from the
    // render target.
    ReplaceBackBuffer(parameters);
    SetDefaultStates();
}

IDirect3DDevice8::~IDirect3DDevice8() {
    SetStreamSource(0, nullptr, 0);
    SetIndices(nullptr, 0);
    for (DWORD stage = 0; stage < kTextureStageCount; ++stage) {
        SetTexture(stage, nullptr);
    }
    if (renderTarget_ != nullptr) {
        renderTarget_->Release();
    }
    // Detach comes before Release, so a reference the engine still holds cannot reach a destroyed
    // device.
    backBuffer_->Detach();
    backBuffer_->Release();
}

// Waiting draws hold their textures and each texture holds the device: once they are all
// that holds it, no Present can come any more, and the draws are dropped so that all goes.
UINT IDirect3DDevice8::Release() {
    // For example, if 3 references are left and waiting draws hold 3 textures, only those textures
    // keep the device alive. The extra AddRef keeps it alive while ForgetFrames lets the textures
    // go, since each texture releases the device in turn. The last Release may then end it.
    const UINT left = Unknown::Release();
    if (left == 0 || left != static_cast<UINT>(heldTextures_.load(std::memory_order_relaxed))) {
        return left;
    }
    AddRef();
    ForgetFrames();
    return Unknown::Release();
}

void IDirect3DDevice8::ReplaceBackBuffer(const D3DPRESENT_PARAMETERS& parameters) {
    // Recorded commands belong to the old back buffer and its pixels.
    ForgetFrames();
    parameters_ = parameters;
    if (parameters_.BackBufferFormat == D3DFMT_UNKNOWN) {
        parameters_.BackBufferFormat = D3DFMT_X8R8G8B8;
    }
    // A zero size is taken from the window's client area, at least 1 x 1.
    if (parameters_.BackBufferWidth == 0 || parameters_.BackBufferHeight == 0) {
        kol::IntRect client;
        host::win::GetClientRect(parameters_.hDeviceWindow, client);
        parameters_.BackBufferWidth = static_cast<UINT>(std::max(1, client.Width()));
        parameters_.BackBufferHeight = static_cast<UINT>(std::max(1, client.Height()));
    }
    // The render target always holds its own reference, which is given up here whether it is a
    // texture surface or the old back buffer.
    if (renderTarget_ != nullptr) {
        renderTarget_->Release();
    }
    if (backBuffer_ != nullptr) {
        backBuffer_->Detach();
        backBuffer_->Release();
    }
    backBuffer_ =
        new BackBuffer(*this, parameters_.BackBufferFormat, static_cast<int>(parameters_.BackBufferWidth),
                       static_cast<int>(parameters_.BackBufferHeight));
    renderTarget_ = &backBuffer_->surface;
    renderTarget_->AddRef();
}

void IDirect3DDevice8::SetDefaultStates() {
    // Stage 0 modulates the texture with the current colour and takes alpha from the texture.
    // Every later stage starts disabled, with each stage reading its own coordinate set.
    renderStates_.fill(0);
    renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
    renderStates_[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    renderStates_[D3DRS_LIGHTING] = 1;
    renderStates_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    for (DWORD stage = 0; stage < kTextureStageCount; ++stage) {
        auto& states = stageStates_[stage];
        states.fill(0);
        states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        states[D3DTSS_TEXCOORDINDEX] = stage;
        states[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        states[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        states[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        states[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        states[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    }
    world_ = view_ = projection_ = Identity();
    viewport_ = {
        0, 0, static_cast<DWORD>(renderTarget_->GetWidth()), static_cast<DWORD>(renderTarget_->GetHeight()),
        0, 1};
}

HRESULT IDirect3DDevice8::GetDeviceCaps(D3DCAPS8* caps) const {
    if (caps == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *caps = caps_;
    return D3D_OK;
}

UINT IDirect3DDevice8::GetAvailableTextureMem() const {
    // Use beyond the reported total gives 0 instead of wrapping: 600 MiB used gives 0.
    const std::size_t used = std::min(account_.GetBytes(), kTextureMemory);
    return static_cast<UINT>(kTextureMemory - used);
}

HRESULT IDirect3DDevice8::TestCooperativeLevel() const {
    switch (health_) {
        case Health::Lost:
            return D3DERR_DEVICELOST;
        case Health::NotReset:
            return D3DERR_DEVICENOTRESET;
        default:
            return D3D_OK;
    }
}

void IDirect3DDevice8::ForceDeviceLost() {
    health_ = Health::Lost;
    // After loss the back buffer no longer matches what was presented, so the next Present
    // repaints in full.
    keptPixelsValid_ = false;
}

void IDirect3DDevice8::ForceDeviceNotReset() {
    health_ = Health::NotReset;
    keptPixelsValid_ = false;
}

void IDirect3DDevice8::RefuseResets(bool refuse) {
    refuseResets_ = refuse;
}

void IDirect3DDevice8::SetRedrawChangesOnly(bool on) {
    if (on == redrawChangesOnly_) {
        return;
    }
    // Waiting commands are painted before the mode changes, so none are lost in the switch.
    DrawWaitingCommands();
    ForgetFrames();
    redrawChangesOnly_ = on;
}

void IDirect3DDevice8::ForgetFrames() {
    frame_.Clear();
    presented_.Clear();
    keptPixelsValid_ = false;
}

bool IDirect3DDevice8::IsRecording() const {
    // Drawing into a texture is never recorded. It is painted immediately.
    return redrawChangesOnly_ && renderTarget_ == &backBuffer_->surface;
}

void IDirect3DDevice8::DrawWaitingCommands() {
    if (!frame_.HasWaiting()) {
        return;
    }
    IDirect3DSurface8& back = backBuffer_->surface;
    painter_.Paint(frame_, frame_.GetFirstWaiting(), back, {0, 0, back.GetWidth(), back.GetHeight()});
    // The back buffer now holds pixels beyond the presented frame, so it can no longer stand for
    // presented_.
    frame_.MarkAllDrawn();
    keptPixelsValid_ = false;
}

void IDirect3DDevice8::BeforeBackBufferAccess(bool writing) {
    DrawWaitingCommands();
    if (writing) {
        keptPixelsValid_ = false;
    }
}

// Where a clear or draw goes: into the frame, or (into a texture, or with redrawing
// changes only off) drawn at once, after what waits to sample the target.
FrameRecord& IDirect3DDevice8::BeginCommand() {
    if (IsRecording()) {
        return frame_;
    }
    // For the back buffer this paints what waits in frame_ first, keeping the draws in order.
    renderTarget_->BeforeAccess(true);
    return immediate_;
}

void IDirect3DDevice8::EndCommand(FrameRecord& record) {
    if (&record == &immediate_) {
        // Immediate commands are painted over the whole target and dropped, so immediate_ holds at
        // most one command at a time.
        painter_.Paint(immediate_, 0, *renderTarget_,
                       {0, 0, renderTarget_->GetWidth(), renderTarget_->GetHeight()});
        immediate_.Clear();
        return;
    }
    // A frame past either limit is painted and emptied, and recording starts over with the next
    // command.
    if (frame_.GetCommands().size() > kMaxWaitingCommands || frame_.GetVertexCount() > kMaxWaitingVertices) {
        DrawWaitingCommands();
        frame_.Clear();
    }
}

HRESULT IDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (parameters == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // A lost device, or one set to refuse resets, cannot be reset yet.
    if (health_ == Health::Lost || refuseResets_) {
        return D3DERR_DEVICELOST;
    }
    // Waiting draws belong to the back buffer about to go: drawn, as they would have been, and
    // their textures let go, which would count below.
    DrawWaitingCommands();
    ForgetFrames();
    // As on the platform, everything of the default pool must be released first.
    if (account_.GetDefaultPoolCount() > 0) {
        return D3DERR_INVALIDCALL;
    }
    SetStreamSource(0, nullptr, 0);
    SetIndices(nullptr, 0);
    for (DWORD stage = 0; stage < kTextureStageCount; ++stage) {
        SetTexture(stage, nullptr);
    }
    ReplaceBackBuffer(*parameters);
    SetDefaultStates();
    // Reset also ends any open scene and makes the device usable again.
    inScene_ = false;
    health_ = Health::Working;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::Present(const RECT* /*source*/, const RECT* /*destination*/,
                                  host::win::WindowHandle window, const void* /*dirtyRegion*/) {
    if (health_ != Health::Working) {
        return D3DERR_DEVICELOST;
    }
    const host::win::WindowHandle target =
        window != host::win::kNoWindow ? window : parameters_.hDeviceWindow;
    const std::vector<kol::IntRect> changed = DrawFrame();
    redrawnPixels_ = 0;
    for (const kol::IntRect& rect : changed) {
        // This is the sum of the areas, with overlaps counted twice: rectangles of 10x10 and 20x5
        // give 200.
        redrawnPixels_ += static_cast<std::int64_t>(rect.Width()) * rect.Height();
    }
    IDirect3DSurface8& back = backBuffer_->surface;
    const host::win::PixelFrame frame{back.GetBits(), back.GetWidth(), back.GetHeight(),
                                      static_cast<int>(back.GetPitch())};
    host::win::PresentWindowFrame(target, frame, changed);
    return D3D_OK;
}

// Draws what changed since the last frame presented; answers where the picture may have changed.
std::vector<kol::IntRect> IDirect3DDevice8::DrawFrame() {
    IDirect3DSurface8& back = backBuffer_->surface;
    const kol::IntRect whole{0, 0, back.GetWidth(), back.GetHeight()};
    if (!redrawChangesOnly_) {
        // With redrawing changes only off, every command was painted as it came, so the whole
        // surface is reported.
        return {whole};
    }
    std::vector<kol::IntRect> changed{whole};
    // Comparing is only sound when the back buffer holds exactly the presented frame, and when
    // this frame begins with a full clear that does not depend on earlier pixels. Each changed
    // rectangle is then repainted from command 0.
    if (keptPixelsValid_ && frame_.StartsWithFullClear()) {
        ChangedRects changes(whole, kMaxChangedRects, kChangedRectCost);
        FrameRecord::FindChanges(presented_, frame_, changes);
        for (const kol::IntRect& rect : changes.Get()) {
            painter_.Paint(frame_, 0, back, rect);
        }
        changed = changes.Get();
    } else if (frame_.HasWaiting()) {
        painter_.Paint(frame_, frame_.GetFirstWaiting(), back, whole);
    }
    frame_.MarkAllDrawn();
    // The drawn frame becomes the presented one, and frame_ takes over presented_'s storage for
    // reuse. The kept pixels count as valid only if the new presented frame starts with a full
    // clear.
    presented_.Swap(frame_);
    frame_.Clear();
    presented_.HandPreparedStorageTo(frame_);
    keptPixelsValid_ = presented_.StartsWithFullClear();
    return changed;
}

HRESULT IDirect3DDevice8::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE /*type*/,
                                        IDirect3DSurface8** surface) {
    // Only back buffer 0 exists. The caller receives its own reference.
    if (index != 0 || surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = &backBuffer_->surface;
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice8::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture8** texture) {
    const bool tooLarge = width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight;
    const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    // Render targets must be in the default pool and in one of the two 32-bit formats.
    if (texture == nullptr || width == 0 || height == 0 || tooLarge || !IsSurfaceFormat(format) ||
        (renderTarget &&
         (pool != D3DPOOL_DEFAULT || (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)))) {
        return D3DERR_INVALIDCALL;
    }
    // x & (x - 1) is zero only for powers of two, since 0 has already been refused.
    const bool powers = (width & (width - 1)) == 0 && (height & (height - 1)) == 0;
    // Non-powers of two are refused only when the caps demand powers of two without the
    // conditional exception. For example, 300x256 fails under POW2 alone.
    if (!powers && (caps_.TextureCaps & D3DPTEXTURECAPS_POW2) != 0 &&
        (caps_.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) == 0) {
        return D3DERR_INVALIDCALL;
    }
    // The account's lock is held while the new resource is created.
    std::lock_guard guard(account_.GetLock());
    *texture = new IDirect3DTexture8(*this, static_cast<int>(width), static_cast<int>(height), levels, usage,
                                     format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::CreateVertexBuffer(UINT length, DWORD /*usage*/, DWORD format, D3DPOOL pool,
                                             IDirect3DVertexBuffer8** buffer) {
    if (buffer == nullptr || length == 0) {
        return D3DERR_INVALIDCALL;
    }
    std::lock_guard guard(account_.GetLock());
    *buffer = new IDirect3DVertexBuffer8(*this, length, format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::CreateIndexBuffer(UINT length, DWORD /*usage*/, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DIndexBuffer8** buffer) {
    if (buffer == nullptr || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    std::lock_guard guard(account_.GetLock());
    *buffer = new IDirect3DIndexBuffer8(*this, length, format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* /*depth*/) {
    if (target == nullptr || !target->IsDrawable()) {
        return D3DERR_INVALIDCALL;
    }
    // AddRef comes before Release, so setting the current target again never lets it go.
    target->AddRef();
    renderTarget_->Release();
    renderTarget_ = target;
    // A new target resets the viewport to cover it whole.
    viewport_ = {0, 0, static_cast<DWORD>(target->GetWidth()), static_cast<DWORD>(target->GetHeight()), 0, 1};
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetRenderTarget(IDirect3DSurface8** target) {
    if (target == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *target = renderTarget_;
    renderTarget_->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice8::CopyRects(IDirect3DSurface8* source, const RECT* rects, UINT count,
                                    IDirect3DSurface8* destination, const POINT* points) {
    if (source == nullptr || destination == nullptr || source == destination ||
        source->GetFormat() != destination->GetFormat()) {
        return D3DERR_INVALIDCALL;
    }
    // The source is read and the destination written. For the back buffer this first paints what
    // waits.
    source->BeforeAccess(false);
    destination->BeforeAccess(true);
    const RECT whole{0, 0, source->GetWidth(), source->GetHeight()};
    // Null rects copy the whole source once. Null points keep each rectangle at its own position.
    const UINT total = rects != nullptr ? count : 1;
    const FormatLayout layout = GetFormatLayout(source->GetFormat());
    for (UINT i = 0; i < total; ++i) {
        const RECT from = rects != nullptr ? rects[i] : whole;
        const POINT at = points != nullptr ? points[i] : POINT{from.left, from.top};
        const RECT to{at.x, at.y, at.x + from.right - from.left, at.y + from.bottom - from.top};
        // A bad rectangle ends the call, and the rectangles before it stay copied.
        if (!source->CheckRect(from) || !destination->CheckRect(to)) {
            return D3DERR_INVALIDCALL;
        }
        const std::size_t rowBytes = GetRowPitch(source->GetFormat(), from.right - from.left);
        // The height is counted in block rows. For example, a DXT rectangle 8 high with blockSide
        // 4 gives 2 rows, each row holding the bytes of its width.
        const int rows = (from.bottom - from.top + layout.blockSide - 1) / layout.blockSide;
        for (int row = 0; row < rows; ++row) {
            const std::uint8_t* in =
                source->GetBits() +
                (static_cast<std::size_t>(from.top / layout.blockSide + row)) * source->GetPitch() +
                static_cast<std::size_t>(from.left / layout.blockSide) * layout.blockBytes;
            std::uint8_t* out =
                destination->GetBits() +
                (static_cast<std::size_t>(to.top / layout.blockSide + row)) * destination->GetPitch() +
                static_cast<std::size_t>(to.left / layout.blockSide) * layout.blockBytes;
            std::memcpy(out, in, rowBytes);
        }
    }
    destination->MarkChanged();
    return D3D_OK;
}

HRESULT IDirect3DDevice8::BeginScene() {
    if (inScene_) {
        return D3DERR_INVALIDCALL;
    }
    inScene_ = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::EndScene() {
    if (!inScene_) {
        return D3DERR_INVALIDCALL;
    }
    inScene_ = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float /*z*/,
                                DWORD /*stencil*/) {
    // With a lost device or no target flag, nothing is cleared, yet D3D_OK is returned. Z and
    // stencil are ignored.
    if (health_ != Health::Working || (flags & D3DCLEAR_TARGET) == 0) {
        return D3D_OK;
    }
    const kol::IntRect target{0, 0, renderTarget_->GetWidth(), renderTarget_->GetHeight()};
    const kol::IntRect viewport =
        Intersect({static_cast<std::int32_t>(viewport_.X), static_cast<std::int32_t>(viewport_.Y),
                   static_cast<std::int32_t>(viewport_.X + viewport_.Width),
                   static_cast<std::int32_t>(viewport_.Y + viewport_.Height)},
                  target);
    // clearScratch_ is reused across calls and holds this call's clipped rectangles.
    clearScratch_.clear();
    const DWORD total = rects != nullptr ? count : 1;
    for (DWORD i = 0; i < total; ++i) {
        // Each rectangle is clipped to the viewport, and null rects clear the whole viewport. For
        // example, with viewport {0,0,640,480}, the rectangle {600,400,700,500} becomes
        // {600,400,640,480}.
        const kol::IntRect area = rects != nullptr ? Intersect(viewport, ToIntRect(rects[i])) : viewport;
        if (!IsEmpty(area)) {
            clearScratch_.push_back(area);
        }
    }
    // If every rectangle clips away, no command is recorded.
    if (clearScratch_.empty()) {
        return D3D_OK;
    }
    FrameRecord& record = BeginCommand();
    record.AddClear(clearScratch_, color, target);
    EndCommand(record);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetViewport(const D3DVIEWPORT8* viewport) {
    // The viewport must fit inside the current render target.
    if (viewport == nullptr ||
        viewport->X + viewport->Width > static_cast<DWORD>(renderTarget_->GetWidth()) ||
        viewport->Y + viewport->Height > static_cast<DWORD>(renderTarget_->GetHeight())) {
        return D3DERR_INVALIDCALL;
    }
    viewport_ = *viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetViewport(D3DVIEWPORT8* viewport) const {
    if (viewport == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    if (matrix == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    switch (type) {
        case D3DTS_WORLD:
            world_ = *matrix;
            return D3D_OK;
        case D3DTS_VIEW:
            view_ = *matrix;
            return D3D_OK;
        case D3DTS_PROJECTION:
            projection_ = *matrix;
            return D3D_OK;
        default:
            return D3DERR_INVALIDCALL;
    }
}

HRESULT IDirect3DDevice8::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) const {
    if (matrix == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    switch (type) {
        case D3DTS_WORLD:
            *matrix = world_;
            return D3D_OK;
        case D3DTS_VIEW:
            *matrix = view_;
            return D3D_OK;
        case D3DTS_PROJECTION:
            *matrix = projection_;
            return D3D_OK;
        default:
            return D3DERR_INVALIDCALL;
    }
}

HRESULT IDirect3DDevice8::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // States past the table are refused.
    if (state >= kRenderStateCount) {
        return D3DERR_INVALIDCALL;
    }
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const {
    if (state >= kRenderStateCount || value == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTexture(DWORD stage, IDirect3DTexture8* texture) {
    if (stage >= kTextureStageCount) {
        return D3DERR_INVALIDCALL;
    }
    // Taking the new reference first keeps setting the same texture again from freeing it.
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (textures_[stage] != nullptr) {
        textures_[stage]->Release();
    }
    textures_[stage] = texture;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= kTextureStageCount || type >= kTextureStageStateCount) {
        return D3DERR_INVALIDCALL;
    }
    stageStates_[stage][type] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                               DWORD* value) const {
    if (stage >= kTextureStageCount || type >= kTextureStageStateCount || value == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *value = stageStates_[stage][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    // Only stream 0 exists.
    if (stream != 0) {
        return D3DERR_INVALIDCALL;
    }
    if (buffer != nullptr) {
        buffer->AddRef();
    }
    if (stream_ != nullptr) {
        stream_->Release();
    }
    stream_ = buffer;
    streamStride_ = stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex) {
    if (buffer != nullptr) {
        buffer->AddRef();
    }
    if (indices_ != nullptr) {
        indices_->Release();
    }
    indices_ = buffer;
    baseVertex_ = baseVertex;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetVertexShader(DWORD format) {
    const DWORD position = format & D3DFVF_POSITION_MASK;
    const DWORD coordinates = (format & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // Positions must be untransformed XYZ or pretransformed XYZRHW, with at most
    // kMaxCoordinateSets texture coordinate sets.
    if ((position != D3DFVF_XYZ && position != D3DFVF_XYZRHW) || coordinates > kMaxCoordinateSets) {
        return D3DERR_INVALIDCALL;
    }
    vertexFormat_ = format;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::CreatePixelShader(const DWORD* /*function*/, DWORD* /*handle*/) {
    return D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice8::SetPixelShader(DWORD handle) {
    // Only handle 0, meaning no pixel shader, is accepted. Creating and deleting shaders are
    // always refused.
    return handle == 0 ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice8::DeletePixelShader(DWORD /*handle*/) {
    return D3DERR_INVALIDCALL;
}

D3DMATRIX IDirect3DDevice8::GetVertexTransform() const {
    // World, then view, then projection, for row vectors.
    return Multiply(Multiply(world_, view_), projection_);
}

// What the draw's pixels depend on: the stages up to the first disabled one, their
// textures, the blending, and the viewport.
DrawState IDirect3DDevice8::CaptureDrawState() const {
    DrawState state;
    PixelProgram& program = state.program;
    program.textureFactor = renderStates_[D3DRS_TEXTUREFACTOR];
    // The blending's operation and factors count only while it is on, and are left out otherwise,
    // so that draws that paint alike compare equal.
    program.blend.enabled = renderStates_[D3DRS_ALPHABLENDENABLE] != 0;
    if (program.blend.enabled) {
        program.blend.op = renderStates_[D3DRS_BLENDOP];
        program.blend.source = renderStates_[D3DRS_SRCBLEND];
        program.blend.destination = renderStates_[D3DRS_DESTBLEND];
    }
    for (int stage = 0; stage < kMaxStages; ++stage) {
        const auto& states = stageStates_[stage];
        // The stages end at the first disabled one. With stage 0 set to modulate and stage 1
        // disabled, stageCount is 1.
        if (states[D3DTSS_COLOROP] == D3DTOP_DISABLE) {
            break;
        }
        StageSetup& setup = program.stages[stage];
        setup.colorOp = states[D3DTSS_COLOROP];
        setup.colorArg1 = states[D3DTSS_COLORARG1];
        setup.colorArg2 = states[D3DTSS_COLORARG2];
        setup.alphaOp = states[D3DTSS_ALPHAOP];
        setup.alphaArg1 = states[D3DTSS_ALPHAARG1];
        setup.alphaArg2 = states[D3DTSS_ALPHAARG2];
        // An index beyond the supported coordinate sets is clamped to the last one.
        setup.coordinateSet =
            static_cast<int>(std::min<DWORD>(states[D3DTSS_TEXCOORDINDEX], kMaxCoordinateSets - 1));
        // The texture's serial and content version are recorded, so a later comparison of frames
        // sees when its pixels changed.
        if (IDirect3DTexture8* texture = textures_[stage]) {
            // One filter per draw call: the magnification filter.
            state.textures[stage] = {texture,
                                     texture->GetSerial(),
                                     texture->GetContentVersion(),
                                     states[D3DTSS_MAGFILTER] == D3DTEXF_LINEAR,
                                     states[D3DTSS_ADDRESSU] != D3DTADDRESS_WRAP,
                                     states[D3DTSS_ADDRESSV] != D3DTADDRESS_WRAP};
        }
        program.stageCount = stage + 1;
    }
    state.transform = GetVertexTransform();
    state.vertexFormat = vertexFormat_;
    state.stride = streamStride_;
    state.cull = renderStates_[D3DRS_CULLMODE];
    // The clip is the viewport limited to the render target.
    state.clip = Intersect({static_cast<std::int32_t>(viewport_.X), static_cast<std::int32_t>(viewport_.Y),
                            static_cast<std::int32_t>(viewport_.X + viewport_.Width),
                            static_cast<std::int32_t>(viewport_.Y + viewport_.Height)},
                           {0, 0, renderTarget_->GetWidth(), renderTarget_->GetHeight()});
    return state;
}

HRESULT IDirect3DDevice8::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count) {
    if (health_ != Health::Working || count == 0) {
        return D3D_OK;
    }
    // A list needs 3 vertices per triangle, while strips and fans need count + 2. Ten triangles
    // take 30 vertices as a list and 12 as a strip.
    const UINT vertices = type == D3DPT_TRIANGLELIST ? count * 3 : count + 2;
    const BYTE* source = GetStreamVertices(startVertex, vertices, 0);
    if (!IsTriangleType(type) || source == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    FrameRecord& record = BeginCommand();
    DrawInput input;
    input.vertices = {source, static_cast<std::size_t>(vertices) * streamStride_};
    input.vertexCount = vertices;
    input.type = type;
    input.primitiveCount = count;
    record.AddDraw(CaptureDrawState(), input);
    EndCommand(record);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                               UINT startIndex, UINT count) {
    if (health_ != Health::Working || count == 0) {
        return D3D_OK;
    }
    if (!IsTriangleType(type) || indices_ == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The index range is checked in 64 bits, so startIndex plus the needed count cannot wrap. For
    // example, 10 list triangles need 30 indices, which is 60 bytes at INDEX16.
    const UINT needed = type == D3DPT_TRIANGLELIST ? count * 3 : count + 2;
    const BufferStore& store = indices_->GetStore();
    const UINT indexSize = indices_->GetFormat() == D3DFMT_INDEX16 ? 2 : 4;
    // The vertices from minIndex through minIndex + vertexCount - 1, offset by baseVertex, must
    // lie inside the stream.
    const BYTE* source = GetStreamVertices(minIndex, vertexCount, baseVertex_);
    if (source == nullptr ||
        (static_cast<std::uint64_t>(startIndex) + needed) * indexSize > store.GetLength()) {
        return D3DERR_INVALIDCALL;
    }
    FrameRecord& record = BeginCommand();
    DrawInput input;
    input.vertices = {source, static_cast<std::size_t>(vertexCount) * streamStride_};
    input.vertexCount = vertexCount;
    input.type = type;
    input.primitiveCount = count;
    input.indices = {store.GetData() + static_cast<std::size_t>(startIndex) * indexSize,
                     static_cast<std::size_t>(needed) * indexSize};
    input.indexSize = indexSize;
    input.minIndex = minIndex;
    record.AddDraw(CaptureDrawState(), input);
    EndCommand(record);
    return D3D_OK;
}

// The stream's bytes of the vertices from first on (after baseVertex); none when it has
// no vertices of the format there.
const BYTE* IDirect3DDevice8::GetStreamVertices(UINT first, UINT count, UINT baseVertex) const {
    if (stream_ == nullptr || vertexFormat_ == 0) {
        return nullptr;
    }
    const BufferStore& store = stream_->GetStore();
    // This is checked in 64 bits: base 0, first 10, count 30 and stride 32 need 1280 bytes in the
    // buffer.
    const std::uint64_t end = (static_cast<std::uint64_t>(baseVertex) + first + count) * streamStride_;
    // A stride smaller than the format's vertex size is refused, as is a range past the buffer's
    // end.
    if (streamStride_ < VertexLayout(vertexFormat_).size || end > store.GetLength()) {
        return nullptr;
    }
    return store.GetData() + (static_cast<std::size_t>(baseVertex) + first) * streamStride_;
}

}  // namespace host::d3d8
