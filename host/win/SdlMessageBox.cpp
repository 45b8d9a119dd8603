/*
 * Shows a simple SDL message box when a display seems to be present. Otherwise, or when SDL fails,
 * it writes the caption and text to standard error and the debug log. Every path answers IDOK.
 */
#include "host/win/SdlMessageBox.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/base/Log.h"
#include "host/win/Messages.h"

namespace host::win {

namespace {

bool IsEnvironmentSet(const char* name) {
    return std::getenv(name) != nullptr;
}

bool IsEnvironmentNonEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// A display counts only when DISPLAY or WAYLAND_DISPLAY holds text, while CI only has to exist,
// even empty, to rule boxes out.
bool CanShowBoxes() {
    const bool display = IsEnvironmentNonEmpty("DISPLAY") || IsEnvironmentNonEmpty("WAYLAND_DISPLAY");
    return display && !IsEnvironmentSet("CI");
}

void WriteToStandardError(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    kol::GetDebugLog(kol::LogSeverityInfo) << "Message box \"" << caption << "\": " << text;
}

}  // namespace

int ShowSdlMessageBox(SDL_Window* parent, const std::string& text, const std::string& caption,
                      unsigned style) {
    if (CanShowBoxes()) {
        const Uint32 flags = (style & MB_ICONERROR) != 0 ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        // SDL answers 0 once the box was shown; any other answer falls through to the text
        // fallback.
        if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), parent) == 0) {
            return IDOK;
        }
    }
    WriteToStandardError(text, caption);
    return IDOK;
}

}  // namespace host::win
