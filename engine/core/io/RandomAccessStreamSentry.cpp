/*
 * Decides for each resource whether a consumer gets the seekable stream itself or an input-only
 * wrapper, choosing by the lowercased file extension.
 */
#include "engine/core/io/RandomAccessStreamSentry.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"

namespace kol::impl {

void RandomAccessStreamSentry::MakeInputStream(RefCounterPtr<InputStream>& out,
                                               InputRandomAccessStream* stream) {
    // The wrapper takes its own counted reference, so the wrapped stream lives as long as the
    // wrapper does.
    out = MakeRef<SentryInputStream>(stream);
}

bool RandomAccessStreamSentry::IsRandomAccessType(const std::string& name) {
    static constexpr std::array<std::string_view, 10> kTypes = {"png", "jpg", "jpeg", "jp2", "jpc",
                                                                "j2c", "pgf", "ogg",  "ogv", "pyro"};
    std::string extension;
    SplitFileExtension(name, &extension, nullptr);
    // Lowercasing first makes "Icon.PNG" match "png".
    return std::find(kTypes.begin(), kTypes.end(), ToLowerUtf8(extension)) != kTypes.end();
}

void RandomAccessStreamSentry::MakeResourceStream(RefCounterPtr<InputStream>& out,
                                                  InputRandomAccessStream* stream, const std::string& name) {
    if (IsRandomAccessType(name)) {
        // The stream is handed out as it is, keeping its seekable type behind the InputStream
        // pointer, so GetRandomAccessStream can recover it.
        out = RefCounterPtr<InputStream>(stream);
        return;
    }
    MakeInputStream(out, stream);
}

}  // namespace kol::impl
