/*
 * Builds dummies on a fresh empty settings node, so "Enabled" and "Optional" take their defaults.
 */
#include "engine/ui/TObjectDummy.h"

#include <utility>

namespace kol {

TObjectDummy::TObjectDummy(Screen& screen, std::string id, TParentObjectLink* parent)
    : TObject(screen, MakeRef<SettingsNode>(), parent), id_(std::move(id)) {}

RefCounterPtr<TObject> TObjectDummy::Clone() {
    return MakeRef<TObjectDummy>(GetScreen(), id_, GetParentLink());
}

}  // namespace kol
