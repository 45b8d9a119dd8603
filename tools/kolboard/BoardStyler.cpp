/*
 * Styles kolboard's board: each field animation is a construct-field cell drawer given nullptr as
 * its last argument, and no frame drawer is made.
 */
#include "tools/kolboard/BoardStyler.h"

#include "game/board/CellDrawerConstructField.h"

namespace Ombrion {

kol::RefCounterPtr<CellDrawer> BoardStyler::StartFieldAnimation(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    return kol::MakeRef<CellDrawerConstructField>(context, kind, nullptr);
}

kol::RefCounterPtr<CellDrawer> BoardStyler::CreateFrameDrawer(
    const kol::RefCounterPtr<FieldDrawContext>& /*context*/, int32_t /*kind*/) {
    return nullptr;
}

}  // namespace Ombrion
