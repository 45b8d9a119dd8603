/*
 * Builds the binding over its position source and refuses a null source, so GetPosition never
 * reaches through a null pointer.
 */
#include "game/ui/DefaultUIBinding.h"

#include "engine/core/base/Exception.h"

namespace Ombrion {

DefaultUIBinding::DefaultUIBinding(const kol::RefCounterPtr<PositionBinding>& source) : source_(source) {
    if (!source_) {
        kol::ThrowInvalidArgument("DefaultUIBinding::DefaultUIBinding");
    }
}

}  // namespace Ombrion
