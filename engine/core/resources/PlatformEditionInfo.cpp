#include "engine/core/resources/PlatformEditionInfo.h"

#include <atomic>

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
std::atomic<const PlatformEditionInfo*> installedEdition{nullptr};

}  // namespace

void SetPlatformEditionInfo(const PlatformEditionInfo* edition) {
    installedEdition.store(edition);
}

const PlatformEditionInfo& GetPlatformEditionInfo() {
    const PlatformEditionInfo* edition = installedEdition.load();
    return edition != nullptr ? *edition : noEdition;
}

}  // namespace kol
