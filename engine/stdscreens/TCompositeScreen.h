#pragma once

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/ScreenList.h"
#include "engine/stdscreens/TScreen.h"

namespace kol {

// An XML screen with child screens: the base of the game's mode screens.
// Its own background and T-objects are drawn over the children, or under
// them once a subclass clears the content-on-top flag. Whether it is
// transparent is its own answer; the children do not count.
class TCompositeScreen : public TScreen {
public:
    TCompositeScreen(const RefCounterPtr<GameContext>& context, const ScreenDescription& description,
                     ProgressInfo progress);

    // The composite first, then every child.
    void SetActive(bool active) override;
    // Does nothing: a composite does not rebuild itself.
    void Reload(ProgressInfo progress) override;
    // The children, then the screen-update event, then the own T-objects.
    void Update() override;
    void PrepareRender() override { children_->PrepareRender(); }
    void Render() override;
    void Notify(int value) override { children_->Notify(value); }

    ScreenList& GetScreenList() const { return *children_; }

protected:
    virtual void RenderUnderChildren();
    virtual void RenderOverChildren();
    void SetContentOnTop(bool onTop) { contentOnTop_ = onTop; }

private:
    RefCounterPtr<ScreenList> children_;
    bool contentOnTop_ = true;
};

}  // namespace kol
