#pragma once

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenList.h"

namespace kol {

// A screen made only of its children, which it updates, draws and activates
// together: the screen manager's popup and overlay layers. It fires no update
// of its own and is transparent unless a visible child is opaque.
class CompositeScreen : public Screen {
public:
    explicit CompositeScreen(const RefCounterPtr<GameContext>& context);

    // The children first, then the composite itself.
    void SetActive(bool active) override;
    bool IsTransparent() const override { return screens_->IsTransparent(); }
    void Reload(ProgressInfo progress) override;
    void Update() override { screens_->Update(); }
    void PrepareRender() override { screens_->PrepareRender(); }
    // The visible children in order, then the composite's own frame stamp.
    void Render() override;
    void Notify(int value) override { screens_->Notify(value); }

    ScreenList& GetScreenList() const { return *screens_; }

private:
    RefCounterPtr<ScreenList> screens_;
};

}  // namespace kol
