#pragma once

#include <set>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace kol {

// The options a renderer is asked for.
enum RendererOption : int {
    kRendererOptionOpenGL = 0,
    kRendererOptionDirect3D8 = 1,
    // The Direct3D 8 device events lock, for textures made on loader threads.
    kRendererOptionThreadSafe = 2,
};

// Builds the game window's renderer: OpenGL when asked for and possible,
// Direct3D 8 otherwise. Logs the chosen renderer's description.
class RendererFactory : public FrameworkSingleton {
public:
    static RendererFactory* GetInstance() { return GetFrameworkSingleton<RendererFactory>(); }

    // Replaces what the renderer held. An OpenGL renderer that cannot be built
    // gives way to Direct3D 8 with a log line; a Direct3D 8 failure raises.
    void CreateRenderer(const RefCounterPtr<Window>& window, const std::set<int>& options,
                        RefCounterPtr<Renderer>& renderer);
};

}  // namespace kol
