/*
 * Implements the back-end-neutral parts of a renderer. It keeps a default projection sized to the
 * window and follows window resizes. It swaps the current projection and subscribes to the new
 * one, fires state and present events, and steps the frame, layer and draw counters and the clock
 * list. A mutex-guarded map from texture to name and size keeps the texture-memory account and its
 * peak. The destructor logs the peak and any textures still registered.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/base/Log.h"
#include "engine/render/Texture.h"

namespace kol {
namespace {

FloatRect GetWindowRect(const Window& window) {
    const VideoMode mode = window.GetVideoMode();
    // Example: an 800x600 mode gives the rectangle (0, 0, 800, 600).
    return {0.0f, 0.0f, static_cast<float>(mode.width), static_cast<float>(mode.height)};
}

double ToMegabytes(int64_t bytes) {
    // Example: 1048576 bytes gives 1.0.
    return static_cast<double>(bytes) / 1024.0 / 1024.0;
}

// "Texture created name: 65536 bytes, pixel size: 4(4) [(128x128)]"
void WriteTextureCreatedLine(const Texture& texture) {
    const TextureInfo info = texture.GetInfo();
    LogLine line = GetDebugLog(LogSeverityInfo);
    line << "Texture created " << texture.GetName() << ": " << info.memorySize << " bytes, "
         << "pixel size: " << info.deviceBytesPerTexel << "(" << info.sourceBytesPerPixel << ") [";
    for (size_t i = 0; i < info.deviceTextureSizes.size(); ++i) {
        line << (i == 0 ? "" : ",") << "(" << info.deviceTextureSizes[i].width << "x"
             << info.deviceTextureSizes[i].height << ")";
    }
    line << "]";
}

}  // namespace

Renderer::Renderer(const RefCounterPtr<Window>& window) : window_(window), profiler_(window) {
    defaultProjection_ = MakeRef<WorldProjection>(GetWindowRect(*window_));
    // Null selects the default projection, which differs from the empty current one. The renderer
    // therefore subscribes and fires both change bits, and projection_ is non-null from here on.
    SetWorldProjection(nullptr);
    // The default clock enters clocks_ first.
    defaultClock_ = CreateClock();
    // This subscription delivers OnWindowResized.
    windowSubscription_ = EventSubscription(*window_, this);
}

Renderer::~Renderer() {
    GetDebugLog(LogSeverityInfo) << "Peak texture memory usage: " << ToMegabytes(peakTextureMemory_) << " MB";
    WriteTextureReport();
}

// One line, naming every texture that is still registered.
void Renderer::WriteTextureReport() {
    std::lock_guard<std::mutex> lock(textureLock_);
    if (textures_.empty()) {
        return;
    }
    LogLine line = GetDebugLog(LogSeverityError);
    line << "Not all textures were destroyed! Texture memory leaks: " << ToMegabytes(textureMemory_) << " MB";
    // The separator turns from " (" into ", " after the first entry, so two leftovers print as
    // ("a" n bytes, "b" m bytes).
    const char* separator = " (";
    for (const auto& [texture, entry] : textures_) {
        line << separator << "\"" << entry.name << "\" " << entry.bytes << " bytes";
        separator = ", ";
    }
    line << ")";
}

void Renderer::OnWorldProjectionChanged(WorldProjection* /*projection*/, WorldProjectionChange change) {
    Fire(&RendererEventSink::OnWorldProjectionChanged, this, static_cast<int>(change));
}

void Renderer::OnWindowResized(Window* /*window*/, uint8_t /*changes*/) {
    // Only the default projection follows the window; a custom current projection keeps its
    // rectangle.
    defaultProjection_->GetWorldView().SetRect(GetWindowRect(*window_));
}

uintptr_t Renderer::AcquireThreadContext(RefCounterPtr<ThreadSyncEvent>& /*event*/) {
    // This object's address is non-zero, which meets the success rule.
    return reinterpret_cast<uintptr_t>(this);
}

float Renderer::SetAlpha(float alpha) {
    // Sinks are told before the store, so they still read the old value.
    Fire(&RendererEventSink::OnStateChanging, this);
    return std::exchange(alpha_, alpha);
}

FloatPoint Renderer::SetOrigin(float x, float y) {
    Fire(&RendererEventSink::OnStateChanging, this);
    return std::exchange(origin_, FloatPoint{x, y});
}

RefCounterPtr<WorldProjection> Renderer::SetWorldProjection(
    const RefCounterPtr<WorldProjection>& projection) {
    const RefCounterPtr<WorldProjection>& wanted = projection ? projection : defaultProjection_;
    RefCounterPtr<WorldProjection> previous = projection_;
    // Returning here keeps a repeated call from resubscribing or firing change events.
    if (wanted == previous) {
        return previous;
    }
    projection_ = wanted;
    // The new subscription replaces the one held for the previous projection.
    projectionSubscription_ = EventSubscription(*projection_, this);
    // Through the virtual handler, so that a back end places the new projection at once.
    OnWorldProjectionChanged(projection_.Get(),
                             static_cast<WorldProjectionChange>(kWorldViewChanged | kViewportChanged));
    return previous;
}

void Renderer::AdvanceLayer() {
    ++layerCounter_;
    // Example: after the third AdvanceLayer of a frame, the next stamp is (frame, 3, 1).
    drawCounter_ = 0;
}

RefCounterPtr<RendererClock> Renderer::CreateClock() {
    RefCounterPtr<RendererClock> clock = MakeRef<RendererClock>();
    clocks_.push_back(clock);
    return clock;
}

void Renderer::EraseClock(const RendererClock* clock) {
    // Removes every entry holding that clock; an unknown clock changes nothing.
    std::erase_if(clocks_, [clock](const RefCounterPtr<RendererClock>& held) { return held.Get() == clock; });
}

void Renderer::AdvanceClocks(float seconds) {
    // A clock's tick handler may create or erase clocks: walk a copy.
    const std::vector<RefCounterPtr<RendererClock>> clocks = clocks_;
    for (const RefCounterPtr<RendererClock>& clock : clocks) {
        clock->Advance(seconds);
    }
}

void Renderer::RegisterTexture(const Texture& texture) {
    std::lock_guard<std::mutex> lock(textureLock_);
    const int64_t bytes = texture.GetInfo().memorySize;
    // A texture already registered is left as it was, so its bytes are not added twice and no
    // second line is logged.
    if (!textures_.try_emplace(&texture, RegisteredTexture{texture.GetName(), bytes}).second) {
        return;
    }
    textureMemory_ += bytes;
    // The peak only rises. Example: registering 3 MB and then unregistering 2 MB leaves 1 MB with
    // a peak of 3 MB.
    peakTextureMemory_ = std::max(peakTextureMemory_, textureMemory_);
    WriteTextureCreatedLine(texture);
}

void Renderer::UnregisterTexture(const Texture& texture) {
    std::lock_guard<std::mutex> lock(textureLock_);
    const auto found = textures_.find(&texture);
    if (found == textures_.end()) {
        return;
    }
    // Subtracts the bytes recorded at registration, not the current size, so the account returns
    // to exactly its earlier value.
    textureMemory_ -= found->second.bytes;
    textures_.erase(found);
}

int64_t Renderer::GetTextureMemory() const {
    std::lock_guard<std::mutex> lock(textureLock_);
    return textureMemory_;
}

int64_t Renderer::GetPeakTextureMemory() const {
    std::lock_guard<std::mutex> lock(textureLock_);
    return peakTextureMemory_;
}

void Renderer::CompletePresent() {
    Fire(&RendererEventSink::OnPresent, this);
    if (!sampler_) {
        sampler_ = std::make_unique<FrameTimeSampler>();
    }
    const float frameTime = sampler_->Sample();
    profiler_.NoteFrameTime(frameTime);
    // Clocks advance by the sampled frame time, after OnPresent has fired.
    AdvanceClocks(frameTime);
    // frameNumber_ starts at -1, so the first present makes it 0. Layer and draw counts restart
    // for the next frame.
    ++frameNumber_;
    layerCounter_ = 0;
    drawCounter_ = 0;
}

}  // namespace kol
