/*
 * Supplies the default resource edition hook answer, an edition with no extension packages, held
 * from constant initialization so it is there before the program installs its own.
 */
#include "engine/core/resources/ResourceEditionInfo.h"

namespace kol {

namespace {

class NoEditionInfo : public ResourceEditionInfo {
public:
    std::vector<std::string> GetExtensionPackages() const override { return {}; }
};

const NoEditionInfo noEdition;
constinit Hook<const ResourceEditionInfo> editionHook(noEdition);

}  // namespace

Hook<const ResourceEditionInfo>& GetResourceEditionInfoHook() {
    return editionHook;
}

const ResourceEditionInfo& GetResourceEditionInfo() {
    return editionHook.Get();
}

}  // namespace kol
