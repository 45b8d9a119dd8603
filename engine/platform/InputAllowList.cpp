/*
 * An object is locked out only when the list is enabled, its owner is not passing all input, the
 * object is no panel and its id is not listed.
 */
#include "engine/platform/InputAllowList.h"

#include <algorithm>

namespace kol {

bool CheckTObjectAgainstExclusionList(const TObjectIdentity& object, const InputAllowList& list) {
    if (!list.enabled || (list.owner != nullptr && list.owner->IsPassingAllInput()) || object.IsPanel()) {
        return false;
    }
    return std::find(list.names.begin(), list.names.end(), object.GetId()) == list.names.end();
}

}  // namespace kol
