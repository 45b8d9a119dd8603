#pragma once

#include <memory>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/SlideShowScreen.h"
#include "engine/ui/ScreenAnimationPlayer.h"
#include "engine/ui/TButton.h"

namespace kol {

// How-to-play pages: a slide show paged only by its buttons "Back" and
// "Forward" and by swipes (Escape still closes it). "Back" on the first
// page and "Forward" on the last close it with their names as commands, as
// do "Menu", "Play" and any other button. The button mode chooses how the
// first and last pages look; every button is optional.
class InstructionsScreen : public SlideShowScreen {
public:
    // Button mode bits.
    static constexpr int kMenuOnFirstPage = 1;  // "Menu" in place of "Back"
    static constexpr int kPlayOnLastPage = 2;   // "Play" in place of "Forward"
    static constexpr int kGrayBackOnFirstPage = 4;
    static constexpr int kGrayForwardOnLastPage = 8;

    // A swipe pages when it covers more than this many pixels sideways in
    // less than this many seconds.
    static constexpr float kSwipeDistance = 50.0f;
    static constexpr float kSwipeTime = 0.5f;

    InstructionsScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath);
    ~InstructionsScreen() override;

    void SetButtonMode(int mode) { buttonMode_ = mode; }
    int GetButtonMode() const { return buttonMode_; }

    void Reload(ProgressInfo progress) override;
    // The slide show's update, then the buttons for the page.
    void Update() override;
    void ReplaceWith(const RefCounterPtr<Screen>& replacement) override;
    // Ignored while the pages are moving.
    void OnButtonClick(TControl& button) override;
    void OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchMove(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) override;

private:
    struct SwipePoint {
        int x = 0;
        int y = 0;
    };

    RefCounterPtr<TButton> FindButton(const std::string& name);
    void UpdateButtons();
    void FollowSwipe(const TouchInputEvent& touch);
    void FinishSwipe();

    std::unique_ptr<ScreenAnimationPlayer> animationPlayer_;
    int buttonMode_ = 0;
    RefCounterPtr<TButton> menu_;
    RefCounterPtr<TButton> back_;
    RefCounterPtr<TButton> forward_;
    RefCounterPtr<TButton> play_;
    bool swiping_ = false;
    SwipePoint swipeStart_;
    SwipePoint swipeLast_;
    float swipeStartTime_ = 0.0f;
};

}  // namespace kol
