/*
 * Builds the engine window's class name from a game title, turning every space into an underscore,
 * and finds a running window of that class through the host layer.
 */
#include "engine/platform/WindowClassName.h"

#include <algorithm>

#include "engine/platform/GameTitleProvider.h"
#include "host/win/Window.h"

namespace kol::impl {

std::string MakeWindowClassName(const std::string& gameTitle) {
    std::string name = "KOLone-Window " + gameTitle;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

std::string MakeWindowClassName() {
    return MakeWindowClassName(GetGameTitle());
}

host::win::WindowHandle FindEngineWindow() {
    return host::win::FindWindow(MakeWindowClassName());
}

}  // namespace kol::impl
