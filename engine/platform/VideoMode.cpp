#include "engine/platform/VideoMode.h"

#include <algorithm>
#include <iterator>

#include "engine/core/base/StringUtils.h"

namespace kol {

std::string FormatVideoMode(const VideoMode& mode) {
    return IntToString(mode.width) + "x" + IntToString(mode.height) + "x" + IntToString(mode.colorBits);
}

std::string FormatVideoModeList(const std::vector<VideoMode>& modes) {
    std::vector<std::string> texts;
    texts.reserve(modes.size());
    std::ranges::transform(modes, std::back_inserter(texts), FormatVideoMode);
    return JoinStrings(texts, ", ");
}

}  // namespace kol
