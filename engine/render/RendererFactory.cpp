#include "engine/render/RendererFactory.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/GLRenderer.h"

namespace kol {
namespace {

RefCounterPtr<Renderer> TryCreateGLRenderer(const RefCounterPtr<Window>& window) {
    try {
        return MakeRef<impl::GLRenderer>(window);
    } catch (const Exception& error) {
        GetDebugLog(LogSeverityWarning) << "The OpenGL renderer cannot be used (" << error.GetMessage()
                                        << "); falling back to Direct3D 8.";
        return nullptr;
    }
}

}  // namespace

void RendererFactory::CreateRenderer(const RefCounterPtr<Window>& window, const std::set<int>& options,
                                     RefCounterPtr<Renderer>& renderer) {
    renderer.Reset();
    RefCounterPtr<Renderer> created;
    if (options.contains(kRendererOptionOpenGL)) {
        created = TryCreateGLRenderer(window);
    }
    if (!created) {
        created = impl::CreateDXRenderer(window, options.contains(kRendererOptionThreadSafe));
    }
    GetDebugLog(LogSeverityInfo) << created->GetDescription();
    renderer = created;
}

}  // namespace kol
