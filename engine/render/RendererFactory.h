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
    // OpenGL may run on a software rasteriser (tests and measurements under Xvfb).
    kRendererOptionSoftwareOpenGL = 3,
};

// Builds the game window's renderer: OpenGL when asked for, possible and drawn
// by a GPU, Direct3D 8 otherwise: OpenGL on a software rasteriser draws more
// slowly than the software Direct3D 8 device and holds far more memory. Logs
// the chosen renderer's description.
class RendererFactory : public FrameworkSingleton {
public:
    static RendererFactory* GetInstance() { return GetFrameworkSingleton<RendererFactory>(); }

    // The options without OpenGL where the system shows, before any OpenGL
    // driver is loaded, that OpenGL would run on a software rasteriser; a log
    // line names it. The window is made for the options this answers.
    std::set<int> CheckOpenGLOption(const std::set<int>& options);

    // Replaces what the renderer held. An OpenGL renderer that cannot be built,
    // or whose driver names a software rasteriser, gives way to Direct3D 8 with
    // a log line; a Direct3D 8 failure raises.
    void CreateRenderer(const RefCounterPtr<Window>& window, const std::set<int>& options,
                        RefCounterPtr<Renderer>& renderer);
};

}  // namespace kol
