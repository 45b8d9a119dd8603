/*
 * Runs a slide show of instruction pages with Menu, Back, Forward and Play buttons, plus
 * horizontal swipes that turn pages. After each base Update, the buttons' enabled and grayed
 * states are set from the current page and the bits of buttonMode_. Touch begin records the
 * swipe's start and time. Touch moves follow the first touch and restart the measurement when it
 * turns back. Touch end decides whether the distance and speed turn a page. Replacing the screen
 * with another instructions screen hands over buttonMode_.
 */
#include "engine/stdscreens/InstructionsScreen.h"

#include <cmath>
#include <utility>

#include "engine/core/base/Log.h"

namespace kol {
namespace {

// Horizontal moves within this margin count as no direction, so jitter does not reset a swipe.
constexpr float kDirectionEpsilon = 0.00001f;

int SignOf(float value) {
    if (std::fabs(value) <= kDirectionEpsilon) {
        return 0;
    }
    return value > 0.0f ? 1 : -1;
}

void SetGrayed(TButton* button, bool grayed) {
    // Unchanged states return early, so the state at the cursor is refreshed only on a real
    // change, even though this runs every frame.
    if (button == nullptr || button->GetCore().IsGrayed() == grayed) {
        return;
    }
    button->GetCore().SetGrayed(grayed);
    button->GetCore().UpdateStateAtCursor();
}

void SetEnabled(TButton* button, bool enabled) {
    // Buttons absent from the layout are null and simply skipped.
    if (button != nullptr) {
        button->SetEnabled(enabled);
    }
}

}  // namespace

InstructionsScreen::InstructionsScreen(const RefCounterPtr<GameContext>& context,
                                       const std::string& layoutPath)
    : SlideShowScreen(context, layoutPath),
      animationPlayer_(std::make_unique<ScreenAnimationPlayer>(RefCounterPtr<TObjectList>(&GetObjects()))),
      menu_(FindButton("Menu")),
      back_(FindButton("Back")),
      forward_(FindButton("Forward")),
      play_(FindButton("Play")) {
    SetOptions(0);
}

InstructionsScreen::~InstructionsScreen() {
    animationPlayer_.reset();
    GetDebugLog(LogSeverityInfo) << "InstructionsScreen destroyed.";
}

RefCounterPtr<TButton> InstructionsScreen::FindButton(const std::string& name) {
    RefCounterPtr<TButton> button;
    // The found flag is ignored, so the result is null when the layout has no such object.
    GetObjects().FindObject(name, button);
    return button;
}

void InstructionsScreen::Reload(ProgressInfo /*progress*/) {
    // The progress is not used. The copy of the button mode happens in ReplaceWith.
    ReplaceWith(MakeRef<InstructionsScreen>(GetContextPtr(), GetSettingsPath()));
}

void InstructionsScreen::ReplaceWith(const RefCounterPtr<Screen>& replacement) {
    // Only an instructions screen can take the mode. Any other replacement is passed on unchanged.
    if (auto* instructions = dynamic_cast<InstructionsScreen*>(replacement.Get())) {
        instructions->SetButtonMode(buttonMode_);
    }
    SlideShowScreen::ReplaceWith(replacement);
}

void InstructionsScreen::Update() {
    SlideShowScreen::Update();
    // Runs after the base update, so the buttons match the slide it may have just changed.
    UpdateButtons();
}

void InstructionsScreen::UpdateButtons() {
    const bool firstPage = GetCurrentIndex() == 0;
    const bool lastPage = IsLastSlide();
    const bool menuFirst = (buttonMode_ & kMenuOnFirstPage) != 0 && firstPage;
    const bool playLast = (buttonMode_ & kPlayOnLastPage) != 0 && lastPage;
    SetEnabled(menu_.Get(), menuFirst);
    SetGrayed(back_.Get(), (buttonMode_ & kGrayBackOnFirstPage) != 0 && firstPage);
    // Example: with the menu bit set on page 0 and a Menu button, Menu is enabled and Back is
    // disabled. Without a Menu button, Back stays enabled and may only be grayed.
    SetEnabled(back_.Get(), !(menu_ && menuFirst));
    SetEnabled(play_.Get(), playLast);
    SetGrayed(forward_.Get(), (buttonMode_ & kGrayForwardOnLastPage) != 0 && lastPage);
    SetEnabled(forward_.Get(), !(play_ && playLast));
}

void InstructionsScreen::OnButtonClick(TControl& button) {
    // Clicks during a slide transition are dropped.
    if (IsTransitionRunning()) {
        return;
    }
    const std::string name = button.GetId();
    // Back on the first page and Forward on the last page fall through to the close command, just
    // like Menu, Play and any other button.
    if (name == "Back" && GetCurrentIndex() > 0) {
        ShowSlide(-1);
    } else if (name == "Forward" && !IsLastSlide()) {
        Advance(1);
    } else {
        CloseWithCommand(button);
    }
}

void InstructionsScreen::OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) {
    SlideShowScreen::OnTouchBegin(sender, touches);
    // An empty touch list still reaches the base screen but starts no swipe.
    if (touches.empty()) {
        return;
    }
    swiping_ = true;
    // Only the first touch is followed.
    swipeStart_ = {touches.front().x, touches.front().y};
    swipeLast_ = swipeStart_;
    swipeStartTime_ = GetClock().time;
}

void InstructionsScreen::OnTouchMove(TouchInputEventSource* sender, const TouchList& touches) {
    SlideShowScreen::OnTouchMove(sender, touches);
    if (swiping_ && !touches.empty()) {
        FollowSwipe(touches.front());
    }
}

void InstructionsScreen::OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) {
    SlideShowScreen::OnTouchEnd(sender, touches);
    // An end without a begin, or a second end, is ignored.
    if (!swiping_) {
        return;
    }
    if (!touches.empty()) {
        FollowSwipe(touches.front());
    }
    FinishSwipe();
}

// A swipe that turns back is measured from where it turned.
void InstructionsScreen::FollowSwipe(const TouchInputEvent& touch) {
    const int step = SignOf(static_cast<float>(touch.x - swipeLast_.x));
    const int sofar = SignOf(static_cast<float>(swipeLast_.x - swipeStart_.x));
    // Example: with start x 100 and last x 160, a touch at 150 gives step -1 and sofar 1, so the
    // start moves to 150. An end at 50 then measures -100.
    if (step * sofar < 0) {
        swipeStart_ = {touch.x, touch.y};
    }
    swipeLast_ = {touch.x, touch.y};
}

void InstructionsScreen::FinishSwipe() {
    swiping_ = false;
    const int distance = swipeLast_.x - swipeStart_.x;
    const bool quick = GetClock().time - swipeStartTime_ < kSwipeTime;
    // A page turns only when the swipe is both longer than kSwipeDistance and faster than
    // kSwipeTime.
    if (static_cast<float>(std::abs(distance)) <= kSwipeDistance || !quick) {
        return;
    }
    // A leftward swipe goes forward and a rightward one goes back. At either end of the show
    // nothing happens.
    if (distance < 0 && !IsLastSlide()) {
        Advance(1);
    } else if (distance > 0 && GetCurrentIndex() > 0) {
        ShowSlide(-1);
    }
}

}  // namespace kol
