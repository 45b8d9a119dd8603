#include "engine/platform/VideoMode.h"

#include "engine/core/base/StringUtils.h"

namespace kol {

std::string FormatVideoMode(const VideoMode& mode) {
    return IntToString(mode.width) + "x" + IntToString(mode.height) + "x" + IntToString(mode.colorBits);
}

std::string FormatVideoModeList(const std::vector<VideoMode>& modes) {
    std::string text;
    for (const VideoMode& mode : modes) {
        if (!text.empty()) {
            text += ", ";
        }
        text += FormatVideoMode(mode);
    }
    return text;
}

}  // namespace kol
