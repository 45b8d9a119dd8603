#include "engine/core/resources/ResourceEditionInfo.h"

#include <atomic>

namespace kol {

namespace {

class NoEditionInfo : public ResourceEditionInfo {
public:
    std::vector<std::string> GetExtensionPackages() const override { return {}; }
};

const NoEditionInfo noEdition;
std::atomic<const ResourceEditionInfo*> installedEdition{nullptr};

}  // namespace

void SetResourceEditionInfo(const ResourceEditionInfo* edition) {
    installedEdition.store(edition);
}

const ResourceEditionInfo& GetResourceEditionInfo() {
    const ResourceEditionInfo* edition = installedEdition.load();
    return edition != nullptr ? *edition : noEdition;
}

}  // namespace kol
