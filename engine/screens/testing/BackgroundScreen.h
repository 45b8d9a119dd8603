#pragma once

#include <functional>

#include "engine/core/base/Color.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/FillRect.h"
#include "engine/screens/Screen.h"

namespace kol::testing {

// An opaque screen that fills its bounds with one colour: a whole window of
// drawing at the least cost, for the tests and benchmarks of the main loop
// over real devices. It counts its frames and runs an action at each update.
class BackgroundScreen : public Screen {
public:
    BackgroundScreen(const RefCounterPtr<GameContext>& context, const Color& color);

    bool IsTransparent() const override { return false; }
    void Update() override;
    void Render() override;
    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;

    int updates = 0;
    int renders = 0;
    int keys = 0;
    std::function<void()> onUpdate;

private:
    RefCounterPtr<FillRect> background_;
};

}  // namespace kol::testing
