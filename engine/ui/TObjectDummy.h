#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/DummyCapableGraphic.h"
#include "engine/ui/TObject.h"

namespace kol {

// Stands in for a named T-object that a screen does not have: an empty
// settings node of its own, the id it was given, and a graphic that draws
// nothing.
class TObjectDummy : public TObject {
public:
    TObjectDummy(Screen& screen, std::string id, TParentObjectLink* parent);

    std::string GetId() const override { return id_; }
    void Reload() override {}
    // A dummy of the same screen, id and parent link.
    RefCounterPtr<TObject> Clone() override;
    void Update(float /*seconds*/) override {}
    void Draw() override {}
    Graphic* GetGraphic() override { return graphic_.Get(); }

private:
    std::string id_;
    RefCounterPtr<DummyCapableGraphic> graphic_ = MakeRef<DummyCapableGraphic>();
};

}  // namespace kol
