#pragma once

#include <cstdint>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "game/board/CellDrawer.h"

namespace Ombrion {

class CellDrawerChain;

// The board's build-up (kind 0) or take-down (kind 1 solved, 2 lost), as its
// styler's settings section says ("Appear", default true). The board shows
// at once: a take-down breaks two chain levels of every chain at its start;
// at its first update a build-up shows every chain, and either kind tells the
// match screen's listeners through OnFieldAnimationDone with its kind and ends.
class CellDrawerConstructField : public CellDrawer {
public:
    // settings may be null: the defaults apply.
    CellDrawerConstructField(const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind,
                             const kol::RefCounterPtr<kol::SettingsNode>& settings);

    // False at once.
    bool Update(float dt) override;

    int32_t GetKind() const { return kind_; }
    bool IsAppearing() const { return appear_; }

private:
    void ForEachChain(void (*action)(CellDrawerChain&)) const;

    int32_t kind_;
    bool appear_ = true;
    bool done_ = false;
};

}  // namespace Ombrion
