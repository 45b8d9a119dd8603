/*
 * Supplies the default answer of the platform edition hook: empty texts, a 0 by 0 resolution, no
 * graphics sets and no named set, until the program installs its own edition.
 */
#include "engine/core/resources/PlatformEditionInfo.h"

namespace kol {

namespace {

class NoEditionInfo : public PlatformEditionInfo {
public:
    std::string GetOperatingSystem() const override { return ""; }
    std::string GetFormFactor() const override { return ""; }
    IntSize GetResolution() const override { return {}; }
    std::vector<GraphicsSet> GetGraphicsSets() const override { return {}; }
    std::optional<GraphicsSet> GetNamedGraphicsSet() const override { return std::nullopt; }
};

const NoEditionInfo noEdition;
// constinit makes the hook hold the default from constant initialization, so a lookup made during
// another file's static initialization already finds it.
constinit Hook<const PlatformEditionInfo> editionHook(noEdition);

}  // namespace

Hook<const PlatformEditionInfo>& GetPlatformEditionInfoHook() {
    return editionHook;
}

const PlatformEditionInfo& GetPlatformEditionInfo() {
    return editionHook.Get();
}

}  // namespace kol
