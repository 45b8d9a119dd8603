#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "game/ui/PositionBinding.h"
#include "game/ui/UIBinding.h"

namespace Ombrion {

// A target at a position source that keeps no account of its users: Attach
// answers -1 and Detach does nothing.
class DefaultUIBinding : public UIBinding {
public:
    // Throws for a null source.
    explicit DefaultUIBinding(const kol::RefCounterPtr<PositionBinding>& source);

    kol::FloatPoint GetPosition() const override { return source_->GetPosition(); }
    int Attach() override { return -1; }
    void Detach(int /*token*/) override {}

private:
    kol::RefCounterPtr<PositionBinding> source_;
};

}  // namespace Ombrion
