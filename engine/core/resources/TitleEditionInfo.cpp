#include "engine/core/resources/TitleEditionInfo.h"

#include <atomic>

namespace kol {

namespace {

class NoEditionInfo : public TitleEditionInfo {
public:
    bool IsCollectorsEdition() const override { return false; }
};

const NoEditionInfo noEdition;
std::atomic<const TitleEditionInfo*> installedEdition{nullptr};

}  // namespace

void SetTitleEditionInfo(const TitleEditionInfo* edition) {
    installedEdition.store(edition);
}

const TitleEditionInfo& GetTitleEditionInfo() {
    const TitleEditionInfo* edition = installedEdition.load();
    return edition != nullptr ? *edition : noEdition;
}

}  // namespace kol
