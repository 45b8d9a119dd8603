/*
 * Drives a Direct3D 8 device for a window. The constructor picks the adapter whose monitor shows
 * the window, fills the present parameters and creates the device, trying hardware, mixed and then
 * software vertex processing. Each frame, BeginFrame checks the cooperative level. It resets the
 * device when it may be reset, and it tells device-event sinks of loss and reset so they drop and
 * rebuild their default-pool resources; EndFrame and Present then close the frame. The viewport
 * and projection are recomputed from the world projection, origin and target size whenever any of
 * these changes. A slow profile in full screen turns the middle buffer off in the stored system
 * data and sets a pending reset that ResetDeviceIfNeeded carries out.
 */
#include "engine/render/DXRenderer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/app/SystemDataStorage.h"
#include "engine/core/base/Clock.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "engine/platform/Desktop.h"
#include "engine/render/DXCompiledPixelShaderData.h"
#include "engine/render/DXWindowRenderTarget.h"
#include "host/d3d8/D3DX.h"

namespace kol::impl {

using namespace host::d3d8;

namespace {

// Profiler trouble level at or above which IsGpuTooSlow answers true and the middle buffer is
// dropped.
constexpr int kSlowTroubleLevel = 7;
// How long, by the engine clock, a resettable device may keep refusing Reset before ResetDevice
// raises the failure.
constexpr double kResetDeadlineSeconds = 60.0;
// Room for the device's error text; the buffer gets one more character so the text is always
// terminated.
constexpr UINT kErrorTextLength = 500;
// System-data key that keeps the middle buffer off in later runs once DisableMiddleBuffer has
// stored it.
constexpr const char* kMiddleBufferDisabledKey = "DXMiddleBufferDisabled";

// Null for targets of another kind, so callers test the result before using it.
DXRenderTarget* AsDXTarget(const RefCounterPtr<RenderTarget>& target) {
    return dynamic_cast<DXRenderTarget*>(target.Get());
}

const char* YesNo(bool value) {
    return value ? "Yes" : "No";
}

}  // namespace

// Non-negative results pass, as with any HRESULT. For a failure the text lookup may itself fail;
// the text then stays empty and the message still carries the code, printed by std::hex in
// lowercase without leading zeros.
void CheckDXResult(HRESULT result, const std::string& message) {
    if (result >= 0) {
        return;
    }
    char16_t buffer[kErrorTextLength + 1] = {};
    std::u16string text;
    if (D3DXGetErrorStringW(result, buffer, kErrorTextLength + 1) >= 0) {
        text = buffer;
    }
    std::ostringstream line;
    line << message << " Error: 0x" << std::hex << static_cast<uint32_t>(result) << " (" << WideToUtf8(text)
         << ").";
    ThrowException(line);
}

// The window target is made current before the device exists because CreateDevice activates the
// current target. A constructor that throws runs no destructor, so a failed creation is undone
// here by ReleaseDevice before rethrowing.
DXRenderer::DXRenderer(const RefCounterPtr<Window>& window, bool threadSafe)
    : Renderer(window), deviceEvents_(threadSafe), factory_(*this) {
    windowTarget_ = MakeRef<DXWindowRenderTarget>(*this);
    currentTarget_ = windowTarget_;
    direct3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    if (direct3d_ == nullptr) {
        ThrowException("Failed to create instance of IDirect3D8.");
    }
    try {
        CreateDevice(threadSafe);
    } catch (...) {
        ReleaseDevice();
        throw;
    }
    ApplyViewport();
    ApplyProjectionMatrix();
}

DXRenderer::~DXRenderer() {
    ReleaseDevice();
}

// Both device checks let this run after a creation that failed before device_ was set. The window
// target and the device's bindings are let go while the device still exists, so the final Release
// is not left holding them.
void DXRenderer::ReleaseDevice() {
    pixelShader_.Reset();
    currentTarget_.Reset();
    if (device_ != nullptr) {
        // What the device holds would otherwise keep it alive.
        windowTarget_->OnDeviceLost(this);
        device_->SetPixelShader(0);
        UnbindDeviceObjects();
    }
    windowTarget_.Reset();
    if (device_ != nullptr) {
        device_->Release();
        device_ = nullptr;
    }
    if (direct3d_ != nullptr) {
        direct3d_->Release();
        direct3d_ = nullptr;
    }
}

// Called before Reset and before the final release; it clears texture stages 0 and 1, stream 0 and
// the index buffer.
void DXRenderer::UnbindDeviceObjects() {
    device_->SetTexture(0, nullptr);
    device_->SetTexture(1, nullptr);
    device_->SetStreamSource(0, nullptr, 0);
    device_->SetIndices(nullptr, 0);
}

// caps_ is first read from the adapter because FillPresentParameters, through
// ShouldUseMiddleBuffer, tests its texture caps before any device exists; the device's own caps
// replace it once creation succeeds.
void DXRenderer::CreateDevice(bool threadSafe) {
    adapter_ = FindWindowAdapter();
    direct3d_->GetDeviceCaps(adapter_, D3DDEVTYPE_HAL, &caps_);
    D3DADAPTER_IDENTIFIER8 identifier;
    if (direct3d_->GetAdapterIdentifier(adapter_, 2, &identifier) >= 0) {
        adapterDescription_ = identifier.Description;
    }
    Window& window = GetWindow();
    FillPresentParameters(window.GetVideoMode(), window.IsFullScreen(), window.IsCooperativeMode());
    CheckDXResult(
        direct3d_->CheckDeviceType(adapter_, D3DDEVTYPE_HAL, presentParameters_.BackBufferFormat,
                                   presentParameters_.BackBufferFormat, presentParameters_.Windowed),
        "Device type (IDirect3DDevice8::CheckDeviceType) is not supported.");
    const DWORD threading = threadSafe ? D3DCREATE_MULTITHREADED : 0;
    HRESULT result = E_FAIL;
    // The first vertex-processing mode that the device accepts wins; when all three fail, result
    // holds the last failure, which CheckDXResult raises.
    for (DWORD behaviour : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING,
                            D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
        result = direct3d_->CreateDevice(adapter_, D3DDEVTYPE_HAL, window.GetHandle(), behaviour | threading,
                                         &presentParameters_, &device_);
        if (result >= 0) {
            break;
        }
    }
    CheckDXResult(result, "Failed to create Direct3D device (IDirect3DDevice8).");
    CheckDXResult(device_->GetDeviceCaps(&caps_),
                  "Failed to get device caps (IDirect3DDevice8::GetDeviceCaps).");
    // ResetDevice calls SetDefaultRenderStates again after every successful Reset, so these states
    // hold on every device that is in use.
    SetDefaultRenderStates();
    ReadCapsFlags();
    AsDXTarget(currentTarget_)->Activate(window.GetVideoMode(), presentParameters_);
}

// The adapter whose monitor shows the window; the first one when none does.
UINT DXRenderer::FindWindowAdapter() const {
    const RefCounterPtr<Monitor> monitor = Desktop::GetInstance()->GetWindowMonitor(GetWindow());
    const host::win::MonitorHandle handle = monitor ? monitor->GetHandle() : host::win::kNoMonitor;
    // The first adapter whose monitor handle equals the window's is chosen.
    for (UINT adapter = 0; adapter < direct3d_->GetAdapterCount(); ++adapter) {
        if (direct3d_->GetAdapterMonitor(adapter) == handle) {
            return adapter;
        }
    }
    return 0;
}

void DXRenderer::ReadCapsFlags() {
    // "Other sides" are allowed freely when the device lacks the power-of-two texture restriction.
    // The conditional flag also admits devices that have the conditional cap; DXTexture picks
    // between the two flags by whether a texture is compressed.
    otherSidesAllowed_ = (caps_.TextureCaps & D3DPTEXTURECAPS_POW2) == 0;
    otherSidesConditional_ =
        otherSidesAllowed_ || (caps_.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0;
    // This adapter family claims other sides but draws them wrongly.
    if (adapterDescription_.find("UniChrome") != std::string::npos) {
        otherSidesAllowed_ = false;
        otherSidesConditional_ = false;
    }
}

void DXRenderer::SetDefaultRenderStates() {
    device_->SetRenderState(D3DRS_ZENABLE, 0);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The loop relies on D3DRS_WRAP0 to D3DRS_WRAP7 being consecutive values, and it turns
    // wrapping off for all eight.
    for (DWORD wrap = D3DRS_WRAP0; wrap <= D3DRS_WRAP7; ++wrap) {
        device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(wrap), 0);
    }
}

void DXRenderer::FillPresentParameters(const VideoMode& mode, bool fullScreen, bool cooperative) {
    D3DDISPLAYMODE display;
    CheckDXResult(direct3d_->GetAdapterDisplayMode(adapter_, &display), "Cannot get adapter display mode.");
    // Cooperative mode keeps the device windowed even for a full-screen window.
    bool windowed = !fullScreen || cooperative;
    // Full screen belongs to the device's adapter; on another monitor the game stays windowed.
    if (device_ != nullptr && !windowed && FindWindowAdapter() != adapter_) {
        windowed = true;
    }
    // ShouldUseMiddleBuffer returns false at once when middleBufferOff_ is set, so once off it
    // stays off. A stretched back buffer takes the display's size: an 800x600 mode on a 1920x1080
    // display in full screen gets a 1920x1080 back buffer, and windowed it gets 800x600.
    middleBufferOff_ = !ShouldUseMiddleBuffer();
    const bool stretched = !windowed && !middleBufferOff_;
    D3DPRESENT_PARAMETERS parameters;
    parameters.hDeviceWindow = GetWindow().GetHandle();
    parameters.BackBufferCount = 1;
    parameters.BackBufferFormat = display.Format;
    parameters.BackBufferWidth = stretched ? display.Width : static_cast<UINT>(mode.width);
    parameters.BackBufferHeight = stretched ? display.Height : static_cast<UINT>(mode.height);
    parameters.Windowed = windowed;
    // Direct3D 8 wants a presentation interval of 0 for windowed devices, so only full screen
    // chooses one; windowed vertical sync comes from the copy swap effect instead.
    if (verticalSync_) {
        parameters.SwapEffect = windowed ? D3DSWAPEFFECT_COPY_VSYNC : D3DSWAPEFFECT_DISCARD;
        parameters.FullScreen_PresentationInterval = windowed ? 0 : D3DPRESENT_INTERVAL_ONE;
    } else {
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.FullScreen_PresentationInterval = windowed ? 0 : D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    // The whole struct is written last, so presentParameters_ stays as it was if
    // GetAdapterDisplayMode throws above.
    presentParameters_ = parameters;
}

bool DXRenderer::ShouldUseMiddleBuffer() {
    if (middleBufferOff_) {
        return false;
    }
    // The stretched picture needs non-power-of-two textures, so a device limited to power-of-two
    // sizes without the conditional cap never uses it.
    const DWORD textureCaps = caps_.TextureCaps;
    if ((textureCaps & D3DPTEXTURECAPS_POW2) != 0 &&
        (textureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) == 0) {
        return false;
    }
    if (IsGpuTooSlow()) {
        return false;
    }
    return !SystemDataStorage::GetInstance()->GetDocument().GetBool(kMiddleBufferDisabledKey, false);
}

bool DXRenderer::IsGpuTooSlow() {
    PerformanceProfiler& profiler = GetProfiler();
    return profiler.GetTroubleLevel() >= kSlowTroubleLevel || profiler.HasCheck("");
}

// resetPending_ makes the next ResetDeviceIfNeeded rebuild the device without the middle buffer.
// The early return keeps the log line and the save to one time.
void DXRenderer::DisableMiddleBuffer() {
    if (middleBufferOff_) {
        return;
    }
    middleBufferOff_ = true;
    resetPending_ = true;
    GetDebugLog(LogSeverityInfo) << "Middle buffer is disabled because of slow GPU.";
    SystemDataStorage* storage = SystemDataStorage::GetInstance();
    storage->GetDocument().SetBool(kMiddleBufferDisabledKey, true);
    storage->Save();
}

void DXRenderer::ResetDevice(const VideoMode& mode, bool fullScreen, bool cooperative) {
    // This is read before anything changes. A device that is still lost cannot be reset yet, and
    // its failure is not timed.
    const bool resettable = device_->TestCooperativeLevel() == D3DERR_DEVICENOTRESET;
    // Sinks release their default-pool resources here; on success they rebuild them in
    // OnDeviceReset.
    deviceEvents_.Fire(&DXRendererEventSink::OnDeviceLost, this);
    // A vertex buffer of the default pool still bound to the stream would make the reset fail.
    UnbindDeviceObjects();
    FillPresentParameters(mode, fullScreen, cooperative);
    const HRESULT result = device_->Reset(&presentParameters_);
    if (result >= 0) {
        SetDefaultRenderStates();
        deviceEvents_.Fire(&DXRendererEventSink::OnDeviceReset, this);
        ApplyViewport();
        ApplyProjectionMatrix();
        // A success clears the failure clock, so the deadline counts only an unbroken run of
        // failures.
        failingSince_ = -1.0;
        AsDXTarget(currentTarget_)->Activate(mode, presentParameters_);
        return;
    }
    // A device that could be reset but refuses is retried every frame, for a while.
    if (!resettable) {
        return;
    }
    // For example, a first failure at clock time 100 is stored; refusals keep returning quietly
    // until a failure after time 160 raises the error.
    const double now = GetClock().GetTime();
    if (failingSince_ < 0.0) {
        failingSince_ = now;
    }
    if (now - failingSince_ > kResetDeadlineSeconds) {
        CheckDXResult(result, "Failed to change device parameters (IDirect3DDevice8::Reset).");
    }
}

void DXRenderer::ResetDeviceForWindow() {
    const Window& window = GetWindow();
    ResetDevice(window.GetVideoMode(), window.IsFullScreen(), window.IsCooperativeMode());
}

// Only a viewport change moves the viewport, but the projection is recomputed for every change.
void DXRenderer::OnWorldProjectionChanged(WorldProjection* projection, WorldProjectionChange change) {
    Renderer::OnWorldProjectionChanged(projection, change);
    const int flags = static_cast<int>(change);
    if ((flags & static_cast<int>(WorldProjectionChange::Viewport)) != 0) {
        ApplyViewport();
    }
    // The projection's half-pixel shift depends on the viewport's size too.
    ApplyProjectionMatrix();
}

void DXRenderer::OnWindowResized(Window* window, uint8_t changes) {
    Renderer::OnWindowResized(window, changes);
    // A device that is not ready skips this; the reset that follows its loss applies the viewport
    // and the projection itself.
    if (device_ != nullptr && device_->TestCooperativeLevel() == D3D_OK) {
        ApplyViewport();
        ApplyProjectionMatrix();
    }
}

void DXRenderer::OnWindowModeChanged(Window* /*window*/, const WindowModeRecord& record) {
    ResetDevice(record.videoMode, record.fullScreen, record.cooperative);
}

// The swap effect and interval that vertical sync chooses take effect only through a device reset.
void DXRenderer::SetVerticalSync(bool on) {
    if (on == verticalSync_) {
        return;
    }
    verticalSync_ = on;
    ResetDeviceForWindow();
}

// A null target means the window target. The old target is deactivated before the new one is
// activated, and the previous target is returned so the caller can restore it.
RefCounterPtr<RenderTarget> DXRenderer::SetRenderTarget(const RefCounterPtr<RenderTarget>& target) {
    RefCounterPtr<RenderTarget> previous = currentTarget_;
    if (DXRenderTarget* old = AsDXTarget(previous)) {
        old->Deactivate();
    }
    currentTarget_ = target ? target : RefCounterPtr<RenderTarget>(windowTarget_);
    if (DXRenderTarget* now = AsDXTarget(currentTarget_)) {
        now->Activate(GetWindow().GetVideoMode(), presentParameters_);
    }
    ApplyViewport();
    ApplyProjectionMatrix();
    return previous;
}

// Lost: sinks drop their resources and the frame is skipped. Not reset: a reset is tried and the
// level read again, so a reset that fails also skips the frame. Only an OK device starts a scene.
bool DXRenderer::BeginFrame() {
    HRESULT level = device_->TestCooperativeLevel();
    if (level == D3DERR_DEVICELOST) {
        deviceEvents_.Fire(&DXRendererEventSink::OnDeviceLost, this);
        GetWindow().SetActive(false);
        return false;
    }
    if (level == D3DERR_DEVICENOTRESET) {
        ResetDeviceForWindow();
        level = device_->TestCooperativeLevel();
    }
    if (level != D3D_OK) {
        GetWindow().SetActive(false);
        return false;
    }
    GetWindow().SetActive(true);
    device_->BeginScene();
    ClearWholeTarget();
    Fire(&RendererEventSink::OnBeginFrame, static_cast<Renderer*>(this));
    return true;
}

// A letterboxing projection's viewport leaves stripes that the game's clear
// does not reach; they are cleared here so they never show an old picture.
void DXRenderer::ClearWholeTarget() {
    // The game's viewport is saved and put back afterwards, so the clear of the whole target to
    // opaque black does not change what the game draws into.
    D3DVIEWPORT8 viewport;
    device_->GetViewport(&viewport);
    const IntSize size = currentTarget_->GetSize();
    D3DVIEWPORT8 whole;
    whole.Width = static_cast<DWORD>(std::max(size.width, 0));
    whole.Height = static_cast<DWORD>(std::max(size.height, 0));
    device_->SetViewport(&whole);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetViewport(&viewport);
}

void DXRenderer::EndFrame() {
    Fire(&RendererEventSink::OnEndFrame, static_cast<Renderer*>(this));
    device_->EndScene();
}

// Packs the colour as D3DCOLOR's ARGB, alpha in the top byte: alpha 255 and red 255 with no green
// or blue give 0xFFFF0000.
void DXRenderer::Clear(const Color& color) {
    const D3DCOLOR value = static_cast<D3DCOLOR>(color.alpha) << 24 | static_cast<D3DCOLOR>(color.red) << 16 |
                           static_cast<D3DCOLOR>(color.green) << 8 | color.blue;
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, value, 1.0f, 0);
}

void DXRenderer::Present() {
    if (DXRenderTarget* target = AsDXTarget(currentTarget_)) {
        target->Present();
    }
    // CompletePresent runs only for the window target, not for other render targets.
    if (currentTarget_.Get() == windowTarget_.Get()) {
        CompletePresent();
    }
    // The slow check runs after each full-screen present while the middle buffer is on;
    // DisableMiddleBuffer only schedules the reset.
    if (!middleBufferOff_ && GetWindow().IsFullScreen() && IsGpuTooSlow()) {
        DisableMiddleBuffer();
    }
}

// The origin shifts both the viewport and the projection, so both are applied again.
FloatPoint DXRenderer::SetOrigin(float x, float y) {
    const FloatPoint previous = Renderer::SetOrigin(x, y);
    ApplyViewport();
    ApplyProjectionMatrix();
    return previous;
}

IntSize DXRenderer::GetTargetSize() const {
    return currentTarget_->GetSize();
}

// area is the part of the target that the projection draws to. The origin moves it by a fraction
// of its size, and the result is clipped to the rounded area and to non-negative values. Example:
// area 0..800 by 0..600 with origin (0.25, 0) gives dx -200 and a shifted range of -200..600, so
// the viewport is X 0, width 600, height 600.
D3DVIEWPORT8 DXRenderer::ComputeViewport() const {
    FloatRect world;
    FloatRect area;
    GetWorldProjection()->Compute(GetTargetSize(), world, area);
    const FloatPoint origin = GetOrigin();
    const float dx = -(area.right - area.left) * origin.x;
    const float dy = -(area.bottom - area.top) * origin.y;
    const IntRect shifted{static_cast<int32_t>(std::floor(area.left + dx)),
                          static_cast<int32_t>(std::floor(area.top + dy)),
                          static_cast<int32_t>(std::floor(area.right + dx)),
                          static_cast<int32_t>(std::floor(area.bottom + dy))};
    const IntRect bounds = RoundRect(area);
    const IntRect visible{std::max(shifted.left, bounds.left), std::max(shifted.top, bounds.top),
                          std::min(shifted.right, bounds.right), std::min(shifted.bottom, bounds.bottom)};
    D3DVIEWPORT8 viewport;
    viewport.X = static_cast<DWORD>(std::max(visible.left, 0));
    viewport.Y = static_cast<DWORD>(std::max(visible.top, 0));
    viewport.Width = static_cast<DWORD>(std::max(visible.Width(), 0));
    viewport.Height = static_cast<DWORD>(std::max(visible.Height(), 0));
    return viewport;
}

void DXRenderer::ApplyViewport() {
    const D3DVIEWPORT8 viewport = ComputeViewport();
    device_->SetViewport(&viewport);
}

// Direct3D 8 puts the centre of a pixel on whole coordinates, OpenGL half a
// pixel further: the picture moves half a pixel up and left, in the target's
// pixels whatever the world's scale, so that both back ends sample alike.
void DXRenderer::ApplyProjectionMatrix() {
    FloatRect world;
    FloatRect area;
    GetWorldProjection()->Compute(GetTargetSize(), world, area);
    const FloatPoint origin = GetOrigin();
    // A positive origin moves the left or top edge and a negative one moves the right or bottom
    // edge. For example, width 800 with origin.x 0.25 adds 200 to world.left.
    const float width = world.right - world.left;
    const float height = world.bottom - world.top;
    (origin.x >= 0 ? world.left : world.right) += width * origin.x;
    (origin.y >= 0 ? world.top : world.bottom) += height * origin.y;
    D3DMATRIX projection;
    // world.bottom is passed as the bottom and world.top as the top, so target rows follow world y
    // downward.
    D3DXMatrixOrthoOffCenterLH(&projection, world.left, world.right, world.bottom, world.top, -1.0f, 1.0f);
    const D3DVIEWPORT8 viewport = ComputeViewport();
    // Clip space spans 2 units across the viewport, so 1/width is half a pixel: 800 pixels give
    // 0.00125. Empty viewports skip the shift and so avoid dividing by zero.
    if (viewport.Width > 0 && viewport.Height > 0) {
        projection.m[3][0] -= 1.0f / static_cast<float>(viewport.Width);
        projection.m[3][1] += 1.0f / static_cast<float>(viewport.Height);
    }
    device_->SetTransform(D3DTS_PROJECTION, &projection);
}

bool DXRenderer::CompilePixelShader(PixelShader* shader) {
    // The reference keeps the shader alive while it is current.
    pixelShader_ = RefCounterPtr<PixelShader>(shader);
    if (shader == nullptr) {
        device_->SetPixelShader(0);
        return true;
    }
    // Compiled data is cached on the shader. A failed compile stores null, turns pixel shaders off
    // and returns false, and it is tried again on the next call.
    auto* compiled = dynamic_cast<DXCompiledPixelShaderData*>(shader->GetCompiledData().Get());
    if (compiled == nullptr) {
        compiled = DXCompiledPixelShaderData::Compile(*device_, shader->GetSource());
        shader->SetCompiledData(RefCounterPtr<CompiledShaderData>(compiled));
    }
    device_->SetPixelShader(compiled != nullptr ? compiled->GetHandle() : 0);
    return compiled != nullptr;
}

std::string DXRenderer::GetDescription() const {
    // Shader versions keep the major number in the second byte and the minor in the low byte; 1
    // and 4 there print as "1.4".
    const DWORD version = caps_.PixelShaderVersion;
    std::ostringstream text;
    text << adapterDescription_ << "\n"
         << "AvailableTextureMem: " << GetAvailableTextureMemoryMB() << " MB\n"
         << "D3DDEVTYPE_HAL: " << YesNo(caps_.DeviceType == D3DDEVTYPE_HAL) << "\n"
         << "D3DPTEXTURECAPS_POW2: " << YesNo((caps_.TextureCaps & D3DPTEXTURECAPS_POW2) != 0) << "\n"
         << "D3DPTEXTURECAPS_NONPOW2CONDITIONAL: "
         << YesNo((caps_.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0) << "\n"
         << "Pixel Shader: " << ((version >> 8) & 0xFF) << "." << (version & 0xFF) << "\n";
    return text.str();
}

void DXRenderer::ResetDeviceIfNeeded() {
    // resetPending_ starts true, so the first call after construction also resets the device once.
    if (!resetPending_) {
        return;
    }
    resetPending_ = false;
    ResetDeviceForWindow();
    GetProfiler().ResetChecks(5.0f);
}

void DXRenderer::SetRedrawChangesOnly(bool on) {
    device_->SetRedrawChangesOnly(on);
}

int DXRenderer::GetAvailableTextureMemoryMB() const {
    // Shifting by 20 gives whole megabytes, rounded down: 268435456 bytes print as 256. Without a
    // device the result is 0.
    return device_ == nullptr ? 0 : static_cast<int>(device_->GetAvailableTextureMem() >> 20);
}

RefCounterPtr<Renderer> CreateDXRenderer(const RefCounterPtr<Window>& window, bool threadSafe) {
    return MakeRef<DXRenderer>(window, threadSafe);
}

}  // namespace kol::impl
