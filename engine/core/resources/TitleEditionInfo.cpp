/*
 * Provides the edition hook, which starts out holding a static object that never reports a
 * collector's edition. GetTitleEditionInfo returns whatever the hook currently holds.
 */
#include "engine/core/resources/TitleEditionInfo.h"

namespace kol {

namespace {

class NoEditionInfo : public TitleEditionInfo {
public:
    bool IsCollectorsEdition() const override { return false; }
};

const NoEditionInfo noEdition;
constinit Hook<const TitleEditionInfo> editionHook(noEdition);

}  // namespace

Hook<const TitleEditionInfo>& GetTitleEditionInfoHook() {
    return editionHook;
}

const TitleEditionInfo& GetTitleEditionInfo() {
    return editionHook.Get();
}

}  // namespace kol
