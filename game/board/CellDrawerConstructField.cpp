/*
 * Settles the field's construction. When "Appear" is false, the constructor hits every chain
 * drawer in layer 5 twice. The first Update shows those chains if they are to appear, then fires
 * OnFieldAnimationDone with the kind. That update and every later one return false, and done_
 * skips the work after the first call.
 */
#include "game/board/CellDrawerConstructField.h"

#include <vector>

#include "game/board/CellDrawerChain.h"
#include "game/board/CellDrawerTest.h"
#include "game/board/FieldDrawContext.h"
#include "game/board/FieldDrawer.h"
#include "game/board/MatchResourceScreen.h"

namespace Ombrion {

namespace {

constexpr int kChainLayer = 5;

void TakeOffTwoLevels(CellDrawerChain& chain) {
    chain.Hit();
    chain.Hit();
}

void ShowChain(CellDrawerChain& chain) {
    chain.Show();
}

}  // namespace

CellDrawerConstructField::CellDrawerConstructField(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                   int32_t kind,
                                                   const kol::RefCounterPtr<kol::SettingsNode>& settings)
    : CellDrawer(context), kind_(kind) {
    if (settings) {
        appear_ = settings->GetBool("Appear", true);
    }
    // With no settings node, appear_ keeps its initial value from the header.
    if (!appear_) {
        ForEachChain(&TakeOffTwoLevels);
    }
}

bool CellDrawerConstructField::Update(float /*dt*/) {
    if (done_) {
        return false;
    }
    done_ = true;
    if (appear_) {
        ForEachChain(&ShowChain);
    }
    GetContext()->GetScreen().GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnFieldAnimationDone, *this,
                                                          kind_);
    return false;
}

void CellDrawerConstructField::ForEachChain(void (*action)(CellDrawerChain&)) const {
    std::vector<kol::RefCounterPtr<CellDrawer>> drawers;
    // Every drawer in the chain layer is collected, and only those that cast to CellDrawerChain
    // receive the action.
    GetContext()->GetFieldDrawer().CollectIf(drawers, kChainLayer, CellDrawerTestAll());
    for (const kol::RefCounterPtr<CellDrawer>& drawer : drawers) {
        if (auto* chain = dynamic_cast<CellDrawerChain*>(drawer.Get())) {
            action(*chain);
        }
    }
}

}  // namespace Ombrion
