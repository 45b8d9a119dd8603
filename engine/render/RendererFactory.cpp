/*
 * Chooses and builds a renderer for a window. OpenGL is used when the options ask for it, it can
 * be built, and it does not run on a software rasteriser unless software is allowed. Otherwise the
 * Direct3D 8 renderer is built, with the thread-safe option passed on. CheckOpenGLOption lets a
 * caller drop the OpenGL option ahead of time by reading driver signals.
 */
#include "engine/render/RendererFactory.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/GLRasterizerCheck.h"
#include "engine/render/GLRenderer.h"

namespace kol {
namespace {

void LogSoftwareRasterizer(const std::string& rasterizer) {
    GetDebugLog(LogSeverityInfo) << "OpenGL would run on " << rasterizer
                                 << ": drawing through the software Direct3D 8 device instead.";
}

RefCounterPtr<impl::GLRenderer> TryCreateGLRenderer(const RefCounterPtr<Window>& window) {
    try {
        // A construction Exception is logged and becomes null, so the caller falls back.
        return MakeRef<impl::GLRenderer>(window);
    } catch (const Exception& error) {
        GetDebugLog(LogSeverityWarning) << "The OpenGL renderer cannot be used (" << error.GetMessage()
                                        << "); falling back to Direct3D 8.";
        return nullptr;
    }
}

// The OpenGL renderer, unless it cannot be built or runs on a software rasteriser that is not allowed.
RefCounterPtr<Renderer> CreateGLRendererOnGPU(const RefCounterPtr<Window>& window, bool softwareAllowed) {
    RefCounterPtr<impl::GLRenderer> renderer = TryCreateGLRenderer(window);
    // A failed build, or permission for software drawing, ends the check here.
    if (!renderer || softwareAllowed) {
        return renderer;
    }
    const std::optional<std::string> rasterizer =
        impl::GLRasterizerCheck::FindSoftwareRasterizer(renderer->GetDriverName());
    if (!rasterizer) {
        return renderer;
    }
    LogSoftwareRasterizer(*rasterizer);
    // The OpenGL renderer is released before the window leaves cooperative mode.
    renderer.Reset();
    // The Direct3D 8 renderer finds the window as the OpenGL one found it.
    window->SetCooperativeMode(false);
    return nullptr;
}

}  // namespace

std::set<int> RendererFactory::CheckOpenGLOption(const std::set<int>& options) {
    // Without the OpenGL option there is nothing to check, and the software option keeps OpenGL
    // even on a software rasteriser.
    if (!options.contains(kRendererOptionOpenGL) || options.contains(kRendererOptionSoftwareOpenGL)) {
        return options;
    }
    const std::optional<std::string> rasterizer =
        impl::GLRasterizerCheck(host::gl::ReadDriverSignals()).FindSoftwareRasterizer();
    if (!rasterizer) {
        return options;
    }
    LogSoftwareRasterizer(*rasterizer);
    std::set<int> checked = options;
    // Only the OpenGL option is removed; the other options pass through.
    checked.erase(kRendererOptionOpenGL);
    return checked;
}

void RendererFactory::CreateRenderer(const RefCounterPtr<Window>& window, const std::set<int>& options,
                                     RefCounterPtr<Renderer>& renderer) {
    // The output is emptied before any renderer is built.
    renderer.Reset();
    RefCounterPtr<Renderer> created;
    if (options.contains(kRendererOptionOpenGL)) {
        created = CreateGLRendererOnGPU(window, options.contains(kRendererOptionSoftwareOpenGL));
    }
    if (!created) {
        // Reached when OpenGL was not asked for or came back null.
        created = impl::CreateDXRenderer(window, options.contains(kRendererOptionThreadSafe));
    }
    GetDebugLog(LogSeverityInfo) << created->GetDescription();
    renderer = created;
}

}  // namespace kol
