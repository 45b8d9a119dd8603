/*
 * Plays a sequence of slides inside a modal screen. A show with parameter 0 calls Restart, which
 * rereads the "SlideScreens" children into loaders filtered by operating system and form factor,
 * then steps to the first slide. Slides are addressed by one flat index across all loaders. Each
 * Update counts down the time left, advances when it runs out and the slide is done, preloads the
 * next slide between transitions and updates the transition container. Depending on the options,
 * keys, clicks and touches also advance. Running past the last slide closes the screen with OK.
 * Objects with the id "Background" are taken out of the object list at construction and drawn
 * beneath the slides.
 */
#include "engine/stdscreens/SlideShowScreen.h"

#include <algorithm>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/ProjectionScope.h"

namespace kol {
namespace {

constexpr const char* kSlideScreens = "SlideScreens";

bool IsTransitionKey(const std::string& name) {
    return name == "Transition" || name == "OpenTransition" || name == "CloseTransition";
}

// An empty or missing list allows every value.
bool ListAllows(const SettingsNode& definition, const std::string& key, const std::string& value) {
    // With "OperatingSystem" set to "A,B", a system named C gets false and the definition is
    // skipped.
    const std::vector<std::string> allowed = SplitString(definition.GetString(key), ',');
    return allowed.empty() || std::ranges::find(allowed, value) != allowed.end();
}

std::unique_ptr<impl::SlideScreenLoader> MakeLoader(const RefCounterPtr<SettingsNode>& definition) {
    bool missing = false;
    // Only the presence of "SlideSource" matters here. An empty value still picks the pure loader,
    // whose constructor then raises the missing-child error, and Restart catches it.
    definition->GetString("SlideSource", std::string(), &missing);
    if (missing) {
        return std::make_unique<impl::StandardSlideScreenLoader>(definition);
    }
    return std::make_unique<impl::PureSlideScreenLoader>(definition);
}

}  // namespace

SlideShowScreen::SlideShowScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath)
    : TModalScreen(context, ScreenDescription::Find(layoutPath, ScreenKind::Screen, nullptr), ProgressInfo()),
      container_(MakeRef<impl::TransitionSequence>(context, nullptr, nullptr)) {
    SettingsNode& node = *GetDescription().node;
    // Seconds each slide stays, 1 by default; zero or less turns off timed advance in
    // AdvanceByTime.
    displayTime_ = node.GetFloat("Speed", 1.0f);
    RefCounterPtr<SettingsNode> slides;
    // The show-wide open and close transitions read here override each slide's own when their type
    // is non-zero, as ChooseTransition shows.
    if (node.GetChild(kSlideScreens, true, slides)) {
        for (size_t which : {kOpenTransition, kCloseTransition}) {
            ReadScreenTransitionSettings(*slides, which, slideTransitions_.at(which));
        }
    }
    TakeBackgroundObjects();
}

SlideShowScreen::~SlideShowScreen() = default;

void SlideShowScreen::TakeBackgroundObjects() {
    TObjectVector taken;
    for (const RefCounterPtr<TObjectBase>& object : GetObjects().GetObjects()) {
        TObject* full = object->AsTObject();
        // Matches are only collected in the loop and removed after it, so the list is not changed
        // while it is being walked.
        if (full != nullptr && object->GetId() == "Background") {
            taken.push_back(object);
            backgroundObjects_.emplace_back(full);
        }
    }
    GetObjects().RemoveObjects(taken);
}

void SlideShowScreen::Restart() {
    // When a definition throws, the show keeps its old loaders, index and slide.
    try {
        ReadSlideScreens();
    } catch (const Exception&) {
        return;
    }
    // From -1, Advance(1) lands on slide 0; the preload is dropped because the same index may now
    // name a different slide.
    currentIndex_ = -1;
    preloadedIndex_ = -1;
    preloadedSlide_.Reset();
    Advance(1);
}

void SlideShowScreen::ReadSlideScreens() {
    loaders_.clear();
    // currentLoader_ points into loaders_ and would dangle once they are cleared.
    currentLoader_ = nullptr;
    RefCounterPtr<SettingsNode> slides;
    if (!GetDescription().node->GetChild(kSlideScreens, true, slides)) {
        return;
    }
    const RefCounterPtr<SettingsNodeEnumerator> children = slides->GetEnumerator();
    RefCounterPtr<SettingsNode> definition;
    while (children->Next(definition)) {
        // The transition keys are children of the same node as the slide definitions, so they are
        // left out here.
        if (!IsTransitionKey(definition->GetName()) && IsForThisPlatform(*definition)) {
            loaders_.push_back(MakeLoader(definition));
        }
    }
}

bool SlideShowScreen::IsForThisPlatform(const SettingsNode& definition) const {
    const std::string system =
        PlatformSingleton::GetOperatingSystemName(PlatformSingleton::GetCurrentOperatingSystem());
    const std::string formFactor =
        PlatformSingleton::GetFormFactor(PlatformSingleton::GetCurrentFormFactor()).name;
    return ListAllows(definition, "OperatingSystem", system) &&
           ListAllows(definition, "FormFactor", formFactor);
}

int SlideShowScreen::GetSlideCount() const {
    int total = 0;
    for (const auto& loader : loaders_) {
        total += loader->GetSlideCount();
    }
    return total;
}

bool SlideShowScreen::IsLastSlide() const {
    return currentIndex_ + 1 == GetSlideCount();
}

// Loaders holding 1, 3 and 2 slides map index 2 to the second loader at 1; index 6 is past the end
// and gives null.
const impl::SlideScreenLoader* SlideShowScreen::FindLoader(int index, int& indexInLoader) const {
    int first = 0;
    for (const auto& loader : loaders_) {
        const int count = loader->GetSlideCount();
        if (index < first + count) {
            indexInLoader = index - first;
            return loader.get();
        }
        first += count;
    }
    return nullptr;
}

RefCounterPtr<Screen> SlideShowScreen::TakeOrCreateSlide(int index, const impl::SlideScreenLoader& loader,
                                                         int indexInLoader) {
    RefCounterPtr<Screen> slide;
    // The preloaded slide is used only when its index matches; otherwise the slide is built now
    // and stays null if that fails.
    if (index == preloadedIndex_) {
        slide = preloadedSlide_.Hold();
        preloadedSlide_.Reset();
        preloadedIndex_ = -1;
    } else {
        loader.CreateSlide(GetContextPtr(), indexInLoader, slide);
    }
    return slide;
}

// A slide that cannot be made is skipped in the direction of the step.
bool SlideShowScreen::ShowSlide(int step) {
    const bool first = currentIndex_ < 0;
    // Held before currentSlide_ is overwritten, so the slide can still be closed with a
    // transition.
    const RefCounterPtr<Screen> previous = currentSlide_.Hold();
    // Backward steps stop before index 0, forward steps stop when FindLoader finds no loader. A
    // slide that fails still moves currentIndex_: stepping 1 from 0 with slide 1 failing and slide
    // 2 built leaves the index at 2.
    for (int index = currentIndex_ + step; index >= 0; index += step) {
        int indexInLoader = 0;
        const impl::SlideScreenLoader* loader = FindLoader(index, indexInLoader);
        if (loader == nullptr) {
            return false;
        }
        const RefCounterPtr<Screen> slide = TakeOrCreateSlide(index, *loader, indexInLoader);
        currentIndex_ = index;
        currentSlide_ = slide;
        currentLoader_ = loader;
        if (slide) {
            StartSlide(slide, previous, first);
            return true;
        }
    }
    return false;
}

ScreenTransitionDescription SlideShowScreen::ChooseTransition(const Screen& slide, bool first,
                                                              size_t which) const {
    // The first slide appears without any transition.
    if (first) {
        return {};
    }
    const ScreenTransitionDescription& own = slideTransitions_.at(which);
    return own.type != 0 ? own : slide.GetTransitionDescription(which);
}

// The slide stays for the display time once both transitions have run.
void SlideShowScreen::StartSlide(const RefCounterPtr<Screen>& slide, const RefCounterPtr<Screen>& previous,
                                 bool first) {
    float duration = 0.0f;
    if (previous) {
        const ScreenTransitionDescription close = ChooseTransition(*previous, first, kCloseTransition);
        // Close 0.5 plus open 0.5 plus a display time of 1 gives 2.0 seconds left.
        duration = close.duration;
        container_->CloseCurrent(&close, nullptr);
    }
    const ScreenTransitionDescription open = ChooseTransition(*slide, first, kOpenTransition);
    duration += open.duration;
    container_->SetScreen(slide, &open, nullptr);
    timeLeft_ = displayTime_ + duration;
}

bool SlideShowScreen::Advance(int step) {
    const bool shown = ShowSlide(step);
    // A backward step that finds nothing only returns false; only running forward past the end
    // closes the show.
    if (!shown && step >= 1) {
        CloseFinished();
    }
    return shown;
}

void SlideShowScreen::CloseFinished() {
    CloseWithResult({ModalResult::kOk, std::string()});
}

bool SlideShowScreen::IsTransitionRunning() const {
    const RefCounterPtr<impl::TransitionNode>& newest = container_->GetNewestNode();
    // With no node at all, no transition counts as running.
    return newest && !newest->IsDone();
}

// Either Enter key sends its own code and then the code of any Enter: one
// press counts once, by its own code.
void SlideShowScreen::OnKeyDown(KeyboardInputEventSource* /*sender*/, EngineKeyCode key) {
    if (key == kKeyEscape) {
        CloseWithResult({});
        return;
    }
    // F5 and Control never advance the show.
    if (key == kKeyF5 || key == kKeyControl || key == kKeyAnyEnter) {
        return;
    }
    if ((options_ & kAdvanceOnKey) != 0) {
        Advance(1);
    }
}

void SlideShowScreen::OnMouseDown(MouseInputEventSource* sender, const MouseButtonEvent& event) {
    TModalScreen::OnMouseDown(sender, event);
    // The base handler runs first; when there is no next slide, the show closes with OK.
    if ((options_ & kAdvanceOnPointer) != 0 && !ShowSlide(1)) {
        CloseFinished();
    }
}

void SlideShowScreen::OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) {
    TModalScreen::OnTouchBegin(sender, touches);
    if ((options_ & kAdvanceOnPointer) != 0 && !ShowSlide(1)) {
        CloseFinished();
    }
}

void SlideShowScreen::SetActive(bool active) {
    TModalScreen::SetActive(active);
    // Passes the active state on to the container holding the slides.
    container_->SetActive(active);
}

void SlideShowScreen::Reload(ProgressInfo /*progress*/) {
    // The fresh show is built from the same settings path; ReplaceWith gives it this show's
    // options and display time and restarts it.
    ReplaceWith(MakeRef<SlideShowScreen>(GetContextPtr(), GetSettingsPath()));
}

void SlideShowScreen::ReplaceWith(const RefCounterPtr<Screen>& replacement) {
    if (auto* show = dynamic_cast<SlideShowScreen*>(replacement.Get())) {
        show->SetOptions(options_);
        show->SetDisplayTime(displayTime_);
        show->Restart();
    }
    TModalScreen::ReplaceWith(replacement);
}

void SlideShowScreen::OnShow(int parameter) {
    TModalScreen::OnShow(parameter);
    // Any other parameter keeps the current position.
    if (parameter == 0) {
        Restart();
    }
}

// The slide show fires no screen-update event of its own.
void SlideShowScreen::Update() {
    const float step = GetClock().delta;
    // Without loaders, only the screen's own objects and the background objects update.
    if (!loaders_.empty()) {
        AdvanceByTime();
        if (!IsTransitionRunning()) {
            PreloadNextSlide();
        }
        container_->Update();
    }
    GetObjects().Update(step);
    for (const RefCounterPtr<TObject>& object : backgroundObjects_) {
        object->Update(step);
    }
}

// A slide that is not done (a video still playing) stays past its time.
void SlideShowScreen::AdvanceByTime() {
    // With no display time, slides change only on input.
    if (displayTime_ <= 0.0f) {
        return;
    }
    // A time left of 0.1 with a delta of 0.15 gives -0.05, so the show advances if the slide is
    // done.
    timeLeft_ -= GetClock().delta;
    if (timeLeft_ > 0.0f) {
        return;
    }
    // timeLeft_ stays at or below zero, so this check repeats each update until the slide is done.
    if (currentLoader_ != nullptr && currentSlide_ && !currentLoader_->IsSlideDone(*currentSlide_)) {
        return;
    }
    if (!ShowSlide(1)) {
        CloseFinished();
    }
}

void SlideShowScreen::PreloadNextSlide() {
    const int index = currentIndex_ + 1;
    if (index == preloadedIndex_ || index < 0) {
        return;
    }
    int indexInLoader = 0;
    const impl::SlideScreenLoader* loader = FindLoader(index, indexInLoader);
    if (loader == nullptr) {
        return;
    }
    RefCounterPtr<Screen> slide;
    // A failed build leaves preloadedIndex_ unchanged, so the next update tries again.
    if (loader->CreateSlide(GetContextPtr(), indexInLoader, slide)) {
        preloadedSlide_ = slide;
        preloadedIndex_ = index;
    }
}

void SlideShowScreen::Render() {
    // Draw order, back to front: background, background objects, slides, then the screen's own
    // objects.
    Screen::Render();
    const impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    DrawBackground();
    for (const RefCounterPtr<TObject>& object : backgroundObjects_) {
        object->Draw();
    }
    if (!loaders_.empty()) {
        container_->Render();
    }
    GetObjects().Draw();
}

}  // namespace kol
