#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/screens/ScreenTransitionDescription.h"
#include "engine/screens/TransitionSequence.h"
#include "engine/stdscreens/SlideScreenLoader.h"
#include "engine/stdscreens/TModalScreen.h"

namespace kol {

// Shows slides one after the other, with a transition between two, over
// the screen's background and under its own controls, and closes with kind
// 1 after the last one (Escape: no answer). Layout keys: "Speed" (seconds a
// slide stays, 1; 0 or less: only input advances) and "SlideScreens", whose
// "Transition", "OpenTransition" and "CloseTransition" go between the
// slides and whose other children define the slides in order. A child with
// "SlideSource" gives picture slides; any other child is itself the layout
// of one slide. "OperatingSystem" and "FormFactor" (lists separated by ",")
// limit a child to those platforms. T-objects named "Background" are drawn
// under the slides.
class SlideShowScreen : public TModalScreen {
public:
    // Option bits.
    static constexpr int kAdvanceOnPointer = 1;  // a mouse press or a touch
    static constexpr int kAdvanceOnKey = 2;

    SlideShowScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath);
    ~SlideShowScreen() override;

    void SetOptions(int options) { options_ = options; }
    int GetOptions() const { return options_; }
    void SetDisplayTime(float seconds) { displayTime_ = seconds; }
    float GetDisplayTime() const { return displayTime_; }

    // Reads the slide definitions again and starts from the first slide;
    // without slides the show closes with kind 1. A definition that cannot
    // be read ends the restart there: no slide is started.
    void Restart();
    // Moves by the step (+1 or -1); false when there is no slide there.
    bool ShowSlide(int step);
    // As ShowSlide; running past the end closes the show with kind 1.
    bool Advance(int step);
    bool IsLastSlide() const;
    int GetCurrentIndex() const { return currentIndex_; }
    int GetSlideCount() const;
    // The current slide; null before the first.
    Screen* GetCurrentSlide() const { return currentSlide_.Get(); }
    // Seconds until the current slide may give way.
    float GetTimeLeft() const { return timeLeft_; }
    // Whether the slides are still moving.
    bool IsTransitionRunning() const;

    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    void OnMouseDown(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) override;
    void SetActive(bool active) override;
    void Reload(ProgressInfo progress) override;
    void Update() override;
    // The background (an opaque full-window one clears), the "Background"
    // objects, the slides, then the screen's other T-objects.
    void Render() override;
    // The replacement takes over the options and the display time and starts again.
    void ReplaceWith(const RefCounterPtr<Screen>& replacement) override;

protected:
    // A fresh start (parameter 0) starts the slides.
    void OnShow(int parameter) override;

private:
    void CloseFinished();
    void TakeBackgroundObjects();
    void ReadSlideScreens();
    bool IsForThisPlatform(const SettingsNode& definition) const;
    // The loader that holds the slide index, and the index within it; null
    // past the end.
    const impl::SlideScreenLoader* FindLoader(int index, int& indexInLoader) const;
    RefCounterPtr<Screen> TakeOrCreateSlide(int index, const impl::SlideScreenLoader& loader,
                                            int indexInLoader);
    ScreenTransitionDescription ChooseTransition(const Screen& slide, bool first, size_t which) const;
    void StartSlide(const RefCounterPtr<Screen>& slide, const RefCounterPtr<Screen>& previous, bool first);
    void AdvanceByTime();
    void PreloadNextSlide();

    int options_ = kAdvanceOnPointer | kAdvanceOnKey;
    std::vector<std::unique_ptr<impl::SlideScreenLoader>> loaders_;
    ScreenRefCounterPtr<impl::TransitionSequence> container_;
    std::array<ScreenTransitionDescription, 2> slideTransitions_;
    float displayTime_ = 1.0f;
    int currentIndex_ = -1;
    ScreenRefCounterPtr<Screen> currentSlide_;
    const impl::SlideScreenLoader* currentLoader_ = nullptr;
    float timeLeft_ = 0.0f;
    int preloadedIndex_ = -1;
    ScreenRefCounterPtr<Screen> preloadedSlide_;
    std::vector<RefCounterPtr<TObject>> backgroundObjects_;
};

}  // namespace kol
