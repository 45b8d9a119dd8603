/*
 * Drives the screen's "Resources" panel: one bar in a minigame, otherwise three bars for the
 * board's first three symbols when the panel has an icon sample. The constructor finds the panel,
 * reads its properties and hides every bar object of both modes. It then shows and wires those of
 * the current mode, making each bar's icon with its appear and filled timelines and inserting the
 * icons into the panel. Each Update moves every shown share toward the adventure's amount over
 * target, runs the icons' appearances in turn, celebrates a bar that has just filled, fades in its
 * done mark and switches the bubbles. The destructor removes the inserted icons.
 */
#include "game/ui/ResourcePanelController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/Graphic.h"
#include "engine/media/ParticleEmitter.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TimelineObject.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/SoundEventNames.h"
#include "game/ui/DefaultUIBinding.h"
#include "game/ui/PositionBindingTObject.h"

namespace Ombrion {

namespace {

constexpr const char* kPanelId = "Resources";
constexpr const char* kAnimationsName = "development/Screens/MatchAnimations";
constexpr const char* kAppearAnimation = "symbol_appear_construction";
constexpr const char* kFilledAnimation = "resource_filled";
constexpr const char* kTooltipPath = "project/Tooltips/TooltipGame";
// Ordinary bars are numbered 1 to this in the panel's ids, as in "ResourceProgress2".
constexpr int kOrdinaryCount = 3;
// The form factor whose screens show no tooltips.
constexpr int kFormFactorWithoutTooltips = 2;
// A share that differs from the shown one by this little does not move the bar.
constexpr float kFillTolerance = 0.00001f;
// The done mark fades in within half a second.
constexpr float kDoneFadeInSpeed = 2.0f;
// The capability component of the done mark's fade, apart from the layout's own
// transparency (0) and the timelines' (1).
constexpr int kDoneFadeComponent = 2;

// Numbered("Filled", 3) gives "Filled3".
std::string Numbered(const char* id, int number) {
    return id + std::to_string(number);
}

// A missing object or a graphic that is no emitter gives null, so the helpers below do nothing for
// absent optional objects.
kol::ParticleEmitter* EmitterOf(const kol::RefCounterPtr<kol::TObject>& object) {
    return object ? dynamic_cast<kol::ParticleEmitter*>(object->GetGraphic()) : nullptr;
}

void SetEmitting(const kol::RefCounterPtr<kol::TObject>& object, bool on) {
    if (kol::ParticleEmitter* emitter = EmitterOf(object)) {
        emitter->SetEmitting(on);
    }
}

void Restart(const kol::RefCounterPtr<kol::TObject>& object) {
    if (kol::ParticleEmitter* emitter = EmitterOf(object)) {
        emitter->Restart();
    }
}

void Show(const kol::RefCounterPtr<kol::TObject>& object, bool shown) {
    if (object) {
        object->SetEnabled(shown);
    }
}

// A missing animation counts as finished. The next icon is then not held up by it, and Advance
// skips it.
bool IsFinished(const kol::RefCounterPtr<kol::TimelineAnimation>& animation) {
    return !animation || animation->IsFinished();
}

void Advance(const kol::RefCounterPtr<kol::TimelineAnimation>& animation, float seconds) {
    if (!IsFinished(animation)) {
        animation->Update(seconds * animation->GetSpeedFactor());
    }
}

kol::FloatRect GetBoundsOf(kol::TObject& object) {
    const kol::Graphic* graphic = object.GetGraphic();
    return graphic != nullptr ? graphic->GetBounds(true) : kol::FloatRect{};
}

}  // namespace

// The mode is read once here and stays fixed for the controller's life. Every bar object is hidden
// before the build, so only the current mode's objects end up shown.
ResourcePanelController::ResourcePanelController(kol::TScreen& screen,
                                                 const kol::RefCounterPtr<GameState>& state)
    : screen_(screen), state_(state) {
    if (!state_) {
        kol::ThrowInvalidArgument("ResourcePanelController::ResourcePanelController");
    }
    minigame_ = state_->GetAdventure().IsMinigameActive();
    if (!screen_.GetObjects().FindObjectRecursive(kPanelId, panel_)) {
        // Throws the engine's not-found error for a panel.
        kol::RaiseTObjectNotFound<kol::TPanel>(kPanelId);
    }
    ReadSettings();
    HidePanelObjects();
    kol::AnimationLibrary library(kAnimationsName);
    if (minigame_) {
        BuildMinigameBar(library);
    } else {
        BuildOrdinaryBars(library);
    }
    MakeTooltipController();
}

ResourcePanelController::~ResourcePanelController() {
    kol::TObjectVector icons;
    for (const Resource& resource : resources_) {
        icons.push_back(resource.icon);
    }
    // Only the icons this controller inserted are removed; the layout's own objects stay.
    panel_->GetChildList().RemoveObjects(icons);
}

void ResourcePanelController::ReadSettings() {
    const kol::SettingsNode& settings = *panel_->GetSettings();
    // With both bubble thresholds at their default 0, low bubbles never run and high bubbles run
    // at any share of 0 or more.
    bubblesLow_ = settings.GetFloat("Properties/BubblesLow", 0.0f);
    bubblesHigh_ = settings.GetFloat("Properties/BubblesHigh", 0.0f);
    // The default 0.5 shares per second takes a bar from empty to full in two seconds.
    progressChangeSpeed_ = settings.GetFloat("Properties/ProgressChangeSpeed", 0.5f);
}

void ResourcePanelController::HidePanelObjects() const {
    std::vector<std::string> ids = {
        "ResourcesBack",       "MinigameBack",   "MinigameProgress",     "MinigameBubblesLow",
        "MinigameBubblesHigh", "MinigameFilled", "ResourceGlowMinigame", "MinigameResourceIconEffect"};
    for (int n = 1; n <= kOrdinaryCount; ++n) {
        for (const char* id :
             {"ResourceProgress", "ResourceDone", "BubblesLow", "BubblesHigh", "Filled", "ResourceGlow"}) {
            ids.push_back(Numbered(id, n));
        }
    }
    for (const std::string& id : ids) {
        // Ids the panel lacks are passed over by Show's null check.
        Show(FindOptional<kol::TObject>(id), false);
    }
}

void ResourcePanelController::BuildOrdinaryBars(kol::AnimationLibrary& library) {
    Show(FindOptional<kol::TObject>("ResourcesBack"), true);
    kol::RefCounterPtr<kol::SettingsNode> sample;
    // Without a sample no bars are built and resources_ stays empty. Update then moves nothing,
    // MakeBinding answers null and no tooltip rect is computed. The back is already shown.
    if (!panel_->GetSettings()->GetChild("ResourceIconSample", false, sample)) {
        return;
    }
    const Field* board = state_->GetAdventure().GetCurrentRecord().board.Get();
    // The board must offer at least three symbols, one per bar.
    if (board == nullptr || board->GetSymbols().size() < kOrdinaryCount) {
        kol::ThrowException("The resource panel needs a board with three resource symbols.");
    }
    const std::string source = sample->GetString("Source");
    const float iconOffset = kol::ReadSettingFloatScaled(*sample, "IconOffset{ff}", 0.0f);
    for (int n = 1; n <= kOrdinaryCount; ++n) {
        Resource resource =
            MakeBar(Numbered("ResourceProgress", n), Numbered("BubblesLow", n), Numbered("BubblesHigh", n));
        resource.done = FindRequired<kol::TObject>(Numbered("ResourceDone", n));
        resource.filledEffect = FindOptional<kol::TObject>(Numbered("Filled", n));
        Show(resource.done, true);
        Show(resource.filledEffect, true);
        if (auto* graphic = dynamic_cast<kol::CapableGraphic*>(resource.done->GetGraphic())) {
            // The mark starts transparent on its own fade component, leaving the layout's and the
            // timelines' alpha untouched.
            graphic->SetAlpha(0.0f, kDoneFadeComponent);
        }
        SetEmitting(resource.filledEffect, false);
        // The picture is the source name followed by the symbol's 1-based place after
        // Symbol::FirstSymbol. The symbol one after FirstSymbol appends "2".
        const SymbolCode symbol = board->GetSymbols()[static_cast<size_t>(n - 1)];
        resource.icon = kol::MakeRef<kol::TPackedImage>(
            screen_, sample, nullptr, source + std::to_string(symbol - Symbol::FirstSymbol + 1));
        // Icons are spread along x by the offset: an offset of 40 places the three at 0, 40 and
        // 80.
        resource.icon->GetGraphic()->GetPlacement().positions[0].x = iconOffset * static_cast<float>(n - 1);
        BuildTimelines(resource, library);
        resources_.push_back(std::move(resource));
    }
    PlaceIcons("BubblesLow1");
}

void ResourcePanelController::BuildMinigameBar(kol::AnimationLibrary& library) {
    Show(FindOptional<kol::TObject>("MinigameBack"), true);
    Resource resource = MakeBar("MinigameProgress", "MinigameBubblesLow", "MinigameBubblesHigh");
    // Throws the missing-child error when the panel settings lack "MinigameResourceIcon".
    resource.icon = kol::MakeRef<kol::TPackedImage>(
        screen_, panel_->GetSettings()->GetChildRequired("MinigameResourceIcon"), nullptr);
    BuildTimelines(resource, library);
    resources_.push_back(std::move(resource));
    PlaceIcons("MinigameBubblesLow");

    const auto effect = FindOptional<kol::TObject>("MinigameResourceIconEffect");
    if (!effect) {
        return;
    }
    Show(effect, true);
    Restart(effect);
    // Drawn over the icon it lights.
    kol::TObjectList& list = panel_->GetChildList();
    // The icon was inserted just before "MinigameBubblesLow", so reinserting the effect before the
    // same object puts it after the icon and below the bubbles.
    list.Remove(*effect);
    list.InsertObjectsBefore({effect}, FindOptional<kol::TObject>("MinigameBubblesLow").Get());
}

ResourcePanelController::Resource ResourcePanelController::MakeBar(const std::string& progressId,
                                                                   const std::string& lowId,
                                                                   const std::string& highId) const {
    Resource resource;
    // The full sprite size is kept here, because ShowBar later cuts the source rect from it.
    resource.progress = FindRequired<kol::TSpriteBase>(progressId);
    resource.progressSize = {resource.progress->GetSprite()->GetWidth(),
                             resource.progress->GetSprite()->GetHeight()};
    resource.bubblesLow = FindOptional<kol::TObject>(lowId);
    resource.bubblesHigh = FindOptional<kol::TObject>(highId);
    Show(resource.progress, true);
    Show(resource.bubblesLow, true);
    Show(resource.bubblesHigh, true);
    // The bubbles stay off until RunBubbles switches them by share.
    SetEmitting(resource.bubblesLow, false);
    SetEmitting(resource.bubblesHigh, false);
    return resource;
}

// The filled timeline is built first, so that the icon starts in the first
// frame of its appearance.
void ResourcePanelController::BuildTimelines(Resource& resource, kol::AnimationLibrary& library) const {
    // An icon without a capable graphic gets no timelines. It then counts as appeared and is never
    // played as filled.
    auto* graphic = dynamic_cast<kol::CapableGraphic*>(resource.icon->GetGraphic());
    if (graphic == nullptr) {
        return;
    }
    const auto sprite = kol::MakeRef<kol::TimelineSpriteCapableGraphic>(
        kol::RefCounterPtr<kol::CapableGraphic>(graphic), &screen_);
    sprite->CreateAnimation(library, kFilledAnimation, nullptr, resource.filled);
    sprite->CreateAnimation(library, kAppearAnimation, nullptr, resource.appear);
}

// The bubbles are drawn over the icons.
void ResourcePanelController::PlaceIcons(const std::string& beforeId) const {
    kol::TObjectVector icons;
    for (const Resource& resource : resources_) {
        icons.push_back(resource.icon);
    }
    panel_->GetChildList().InsertObjectsBefore(icons, FindOptional<kol::TObject>(beforeId).Get());
}

void ResourcePanelController::MakeTooltipController() {
    // Form factor 2 shows no tooltips, so no controller is made and tooltipController_ stays null.
    if (kol::PlatformSingleton::GetCurrentFormFactor() == kFormFactorWithoutTooltips) {
        return;
    }
    // The controller is given this object, which answers it through HasTooltipAt and
    // GetTooltipText.
    tooltipController_ = kol::MakeRef<kol::TooltipController>(kTooltipPath, screen_, this);
}

// Jumps each bar straight to its real share. A bar already at or past its target is marked done,
// so the next Update does not celebrate it again.
void ResourcePanelController::ResetProgress() {
    const GameStateAdventure& adventure = state_->GetAdventure();
    for (size_t i = 0; i < resources_.size(); ++i) {
        const int index = static_cast<int>(i);
        resources_[i].shownFill = ComputeFill(index);
        resources_[i].doneMark =
            adventure.GetResourceAmount(index, true) <= adventure.GetResourceAmount(index, false);
    }
}

void ResourcePanelController::Update(float seconds) {
    if (tooltipController_) {
        // Tooltips are updated before the bars.
        tooltipController_->Update();
    }
    for (size_t i = 0; i < resources_.size(); ++i) {
        UpdateResource(i, seconds);
    }
}

// A target of 0 or less counts as full. Otherwise 30 of 120 gives 0.25; an amount above the target
// gives more than 1, which ShowBar clamps and which still counts as done.
float ResourcePanelController::ComputeFill(int index) const {
    const GameStateAdventure& adventure = state_->GetAdventure();
    const float target = adventure.GetResourceAmount(index, true);
    if (target <= 0.0f) {
        return 1.0f;
    }
    return adventure.GetResourceAmount(index, false) / target;
}

void ResourcePanelController::UpdateResource(size_t index, float seconds) {
    Resource& resource = resources_[index];
    // The icons appear one after the other.
    if (index == 0 || IsFinished(resources_[index - 1].appear)) {
        Advance(resource.appear, seconds);
    }
    const float fill = ComputeFill(static_cast<int>(index));
    MoveBar(resource, fill, seconds);
    ShowBar(resource);
    // Done is judged by the real share, so the celebration can come while the shown bar is still
    // rising.
    const bool done = fill >= 1.0f;
    // Celebrates only on the update where the bar turns full, since doneMark holds the previous
    // update's state.
    if (done && !resource.doneMark) {
        CelebrateFilled(resource);
    }
    FadeInDoneMark(resource, done, seconds);
    if (done) {
        // The filled timeline, started by CelebrateFilled, advances only while the bar stays full.
        Advance(resource.filled, seconds);
    }
    resource.doneMark = done;
    RunBubbles(resource, fill);
}

void ResourcePanelController::MoveBar(Resource& resource, float fill, float seconds) const {
    const float difference = fill - resource.shownFill;
    // Differences within the tolerance give direction 0 and leave the bar where it is.
    const float direction =
        difference < -kFillTolerance ? -1.0f : (difference > kFillTolerance ? 1.0f : 0.0f);
    resource.shownFill += seconds * direction * progressChangeSpeed_;
    // Stops overshoot. Shown 0.48 toward 0.5 at speed 0.5 over 0.1 s reaches 0.53, which is set
    // back to 0.5. With direction 0 both sides are 0 and nothing changes.
    if (direction * resource.shownFill > direction * fill) {
        resource.shownFill = fill;
    }
}

// The bar shows the lower part of its picture, as high as the shown share.
void ResourcePanelController::ShowBar(const Resource& resource) {
    const float share = std::clamp(resource.shownFill, 0.0f, 1.0f);
    const int height = resource.progressSize.height;
    // With a height of 200 and a share of 0.3, floor gives 60 and the top is 140, so the lower 60
    // rows show.
    const int top = height - static_cast<int>(std::floor(static_cast<float>(height) * share));
    resource.progress->GetSprite()->SetSourceRect({0, top, resource.progressSize.width, height});
}

void ResourcePanelController::CelebrateFilled(const Resource& resource) const {
    screen_.GetContext().GetSoundEngine().Play(kRestockSound);
    if (resource.filled) {
        resource.filled->Play();
    }
    Restart(resource.filledEffect);
}

// Hiding the mark keeps how far it had faded in.
void ResourcePanelController::FadeInDoneMark(Resource& resource, bool done, float seconds) {
    if (!resource.done) {
        return;
    }
    // Enabled or hidden on every update by the current done state.
    resource.done->SetEnabled(done);
    if (!done) {
        return;
    }
    // At speed 2 the mark is opaque after 0.5 s; a 0.016 s step adds 0.032.
    resource.doneAlpha = std::min(resource.doneAlpha + kDoneFadeInSpeed * seconds, 1.0f);
    if (auto* graphic = dynamic_cast<kol::CapableGraphic*>(resource.done->GetGraphic())) {
        graphic->SetAlpha(resource.doneAlpha, kDoneFadeComponent);
    }
}

// The real share, not the moving bar, starts the bubbles.
void ResourcePanelController::RunBubbles(const Resource& resource, float fill) const {
    // Low bubbles run from the low threshold up to the high one, and high bubbles from the high
    // one up. With 0.3 and 0.8, a share of 0.5 runs only low, 0.9 only high and 0.2 neither.
    SetEmitting(resource.bubblesLow, bubblesLow_ <= fill && fill < bubblesHigh_);
    SetEmitting(resource.bubblesHigh, fill >= bubblesHigh_);
}

bool ResourcePanelController::GetIconPosition(SymbolCode symbol, kol::FloatPoint& out) const {
    const int index = state_->GetAdventure().GetResourceIndex(symbol);
    // An index of -1 or one past the built bars answers false and leaves out untouched.
    if (index < 0 || index >= GetResourceCount()) {
        return false;
    }
    out = resources_[static_cast<size_t>(index)].icon->GetGraphic()->GetPlacement().GetAnchoredPosition();
    return true;
}

kol::RefCounterPtr<UIBinding> ResourcePanelController::MakeBinding() const {
    // Without bars there is nothing to bind to.
    if (resources_.empty()) {
        return nullptr;
    }
    // The binding follows the last bar's icon.
    return kol::MakeRef<DefaultUIBinding>(kol::MakeRef<PositionBindingTObject>(resources_.back().icon));
}

// Spans from the first bar's top-left to the last bar's bottom-right. Until this runs with bars
// present, HasTooltipAt answers false.
void ResourcePanelController::ComputeTooltipRect() {
    if (resources_.empty()) {
        return;
    }
    const kol::FloatRect first = GetBoundsOf(*resources_.front().progress);
    const kol::FloatRect last = GetBoundsOf(*resources_.back().progress);
    tooltipRect_ = {first.left, first.top, last.right, last.bottom};
    tooltipRectComputed_ = true;
}

bool ResourcePanelController::HasTooltipAt(const kol::FloatPoint& world) {
    return tooltipRectComputed_ && kol::IsPointInRect(world, tooltipRect_);
}

void ResourcePanelController::GetTooltipText(const kol::FloatPoint& /*world*/, std::string& text,
                                             std::string& header) {
    bool found = false;
    // A text no language has is cleared rather than shown as its id; the header is always left
    // empty.
    text = kol::GetProjectText(
        minigame_ ? "GamefieldTooltips/resources_minigame" : "GamefieldTooltips/resources", &found);
    if (!found) {
        text.clear();
    }
    header.clear();
}

template <typename T>
kol::RefCounterPtr<T> ResourcePanelController::FindOptional(const std::string& id) const {
    kol::RefCounterPtr<T> object;
    panel_->GetChildList().FindObjectRecursive(id, object);
    return object;
}

template <typename T>
kol::RefCounterPtr<T> ResourcePanelController::FindRequired(const std::string& id) const {
    kol::RefCounterPtr<T> object;
    if (!panel_->GetChildList().FindObjectRecursive(id, object)) {
        kol::RaiseTObjectNotFound<T>(id);
    }
    return object;
}

}  // namespace Ombrion
