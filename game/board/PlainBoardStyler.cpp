#include "game/board/PlainBoardStyler.h"

#include "game/board/CellDrawerConstructField.h"

namespace Ombrion {

kol::RefCounterPtr<CellDrawer> PlainBoardStyler::StartFieldAnimation(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    return kol::MakeRef<CellDrawerConstructField>(context, kind, nullptr);
}

kol::RefCounterPtr<CellDrawer> PlainBoardStyler::CreateFrameDrawer(
    const kol::RefCounterPtr<FieldDrawContext>& /*context*/, int32_t /*kind*/) {
    return nullptr;
}

}  // namespace Ombrion
