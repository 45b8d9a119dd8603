/*
 * Runs the solved-level popup. The constructor takes its stars, emitters, texts and time bars from
 * the layout and its counting timing from the popup's properties and the game settings. Prepare
 * refuses minigames; otherwise it sizes the popup for timed or zen play, fills the header,
 * resource icons and stars, and credits the level to the counter. Each Update advances the counter
 * and turns its frame events into a payout burst, star launches, star scaling and settling, then
 * refreshes the time bar and money text.
 */
#include "game/modes/AdventureLevelSolvedPopup.h"

#include <string>
#include <utility>

#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/graphics/Graphic.h"
#include "engine/media/ParticleEmitter.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/TextLookup.h"
#include "game/modes/SolvedLevelReward.h"
#include "game/rules/SymbolCode.h"
#include "game/state/SoundEventNames.h"
#include "game/ui/TwoPartBar.h"

namespace Ombrion {
namespace {

// The height used when a layout lacks the height key, before scaling.
constexpr float kDefaultHeight = 1100.0f;
constexpr int kBarDirection = 0;

// Layout names are one-based: index 0 gives "Star1".
std::string Numbered(const char* name, int index) {
    return name + std::to_string(index + 1);
}

// Each missing key keeps the default of a fresh RewardCountTiming.
RewardCountTiming ReadTiming(const kol::SettingsNode& properties) {
    const RewardCountTiming defaults;
    RewardCountTiming timing;
    timing.timeSpeed = properties.GetFloat("TimeSpeed", defaults.timeSpeed);
    timing.timeDelay = properties.GetFloat("TimeDelay", defaults.timeDelay);
    timing.starsDelay = properties.GetFloat("StarsDelay", defaults.starsDelay);
    timing.trailTime = properties.GetFloat("TrailTime", defaults.trailTime);
    timing.starJumpTime = properties.GetFloat("StarJumpTime", defaults.starJumpTime);
    timing.starJumpSize = properties.GetFloat("StarJumpSize", defaults.starJumpSize);
    return timing;
}

// Missing overtime or overload points read as zero.
RewardPoints ReadPoints() {
    const kol::RefCounterPtr<kol::SettingsNode> game = kol::GetSettings("project/Game");
    return {game->GetFloat("PointsForOvertime/A", 0.0f), game->GetFloat("PointsForOvertime/B", 0.0f),
            game->GetFloat("PointsForOverload/A", 0.0f), game->GetFloat("PointsForOverload/B", 0.0f)};
}

int ReadHeight(const kol::SettingsNode& properties, const char* key) {
    return static_cast<int>(kol::ReadSettingFloatScaled(properties, key, kDefaultHeight));
}

void ShowObject(kol::TObject* object, bool shown) {
    if (object != nullptr) {
        object->SetEnabled(shown);
    }
}

// A star whose graphic is not a CapableGraphic gives null; its scale then counts as (1, 1) and
// scaling skips it.
kol::CapableGraphic* CapableOf(kol::TSpriteBase& star) {
    return dynamic_cast<kol::CapableGraphic*>(star.GetGraphic());
}

kol::FloatPoint ScaleOf(kol::TSpriteBase& star) {
    const kol::CapableGraphic* sprite = CapableOf(star);
    return sprite != nullptr ? sprite->GetScale(0) : kol::FloatPoint{1.0f, 1.0f};
}

kol::FloatPoint CentreOf(const kol::FloatRect& bounds) {
    return {(bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f};
}

// Starts the emitter's effect again at the point.
void BurstAt(kol::TParticleEmitter& emitter, const kol::FloatPoint& point) {
    // Only the first placement position is moved before the effect restarts.
    emitter.GetEmitter().GetPlacement().positions[0] = point;
    emitter.SetEnabled(true);
    emitter.GetEmitter().Restart();
}

}  // namespace

AdventureLevelSolvedPopup::AdventureLevelSolvedPopup(const kol::RefCounterPtr<kol::GameContext>& context,
                                                     kol::ProgressInfo progress)
    : TModalScreen(context, kol::ScreenDescription::Find(kLayoutPath, kol::ScreenKind::Popup, nullptr),
                   std::move(progress)),
      counter_(ReadTiming(*GetPropertiesNode()), ReadPoints()) {
    const kol::TObjectList& objects = GetObjects();
    for (int index = 0; index < kStarCount; ++index) {
        stars_[static_cast<size_t>(index)] =
            kol::FindRequiredObject<kol::TSpriteBase>(objects, Numbered("Star", index));
        // The layout's scale of each star is stored so every Prepare and settle can return the
        // star to it.
        starScales_[static_cast<size_t>(index)] = ScaleOf(*stars_[static_cast<size_t>(index)]);
        bonusStars_[static_cast<size_t>(index)] =
            kol::FindRequiredObject<kol::TParticleEmitter>(objects, Numbered("Bonusstar", index));
    }
    bonusMoney_ = kol::FindRequiredObject<kol::TText>(objects, "BonusMoney");
    timeProgress_ = kol::FindRequiredObject<kol::TSpriteBase>(objects, "TimeProgress");
    extraTimeProgress_ = kol::FindRequiredObject<kol::TSpriteBase>(objects, "ExtraTimeProgress");
    // These four are optional and may be null; each later use checks them.
    timeEmitter_ = kol::FindOptionalObject<kol::TParticleEmitter>(objects, "Bonustime");
    header_ = kol::FindOptionalObject<kol::TText>(objects, "Styler_HeaderText");
    background_ = kol::FindOptionalObject<kol::TObject>(objects, "BackgroundElements");
    backgroundZen_ = kol::FindOptionalObject<kol::TObject>(objects, "BackgroundElementsZen");
    const kol::RefCounterPtr<kol::SettingsNode> properties = GetPropertiesNode();
    timedHeight_ = ReadHeight(*properties, "Height_TM{ff}");
    zenHeight_ = ReadHeight(*properties, "Height_ZM{ff}");
}

AdventureLevelSolvedPopup::~AdventureLevelSolvedPopup() = default;

bool AdventureLevelSolvedPopup::Prepare(const kol::RefCounterPtr<GameState>& state) {
    // Minigames get no popup: returns false without touching the stored state or any objects.
    if (state->GetAdventure().IsMinigameActive()) {
        return false;
    }
    state_ = state;
    const SolvedLevel level = ReadSolvedLevel(state->GetAdventure());
    timed_ = level.timed;
    // Sizing and restyling come first so the later placements work on the final layout. The
    // counter is credited before the first time and money refresh, so these show the credited
    // values.
    ApplySize(level.timed);
    ShowHeader(*state);
    ShowObject(timeEmitter_.Get(), false);
    MakeResourceIcons(*state);
    ShowStars(level);
    PlaceForZenPlay(level.timed);
    ShowTimeBar(level.timed);
    CreditSolvedLevel(*state, counter_);
    ShowTimeLeft();
    ShowMoney();
    return true;
}

void AdventureLevelSolvedPopup::ApplySize(bool timed) {
    const kol::FloatRect bounds = GetBounds();
    // The width is kept and the height comes from the mode; the styler is re-applied so its
    // styling matches the new size.
    SetSize(bounds.right - bounds.left, static_cast<float>(timed ? timedHeight_ : zenHeight_));
    if (GetStyler()) {
        GetStyler()->Apply(*this);
    }
}

void AdventureLevelSolvedPopup::ShowHeader(const GameState& state) {
    if (!header_) {
        return;
    }
    bool found = false;
    std::string text = kol::GetTextByQualifiedId(GetPropertiesNode()->GetString("HeaderTextId"), &found);
    if (!found) {
        return;
    }
    // The level is shown one-based against the total, for example "3/20".
    const std::string level = std::to_string(state.GetAdventure().GetMainRecord().level + 1) + "/" +
                              std::to_string(state.GetLevelCount());
    // Every "{n}" is replaced. The search resumes after the inserted text, so the inserted text is
    // never searched again.
    for (size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at + level.size())) {
        text.replace(at, 3, level);
    }
    header_->ShowText(text);
}

void AdventureLevelSolvedPopup::MakeResourceIcons(const GameState& state) {
    kol::TObjectList& objects = GetObjects();
    // Icons from an earlier Prepare are removed first, so a reused popup does not stack icons.
    for (kol::RefCounterPtr<kol::TPackedImage>& icon : icons_) {
        if (icon) {
            objects.Remove(*icon);
            icon.Reset();
        }
    }
    const kol::RefCounterPtr<kol::SettingsNode> sample =
        GetPropertiesNode()->GetChildRequired("ResourceIconSample");
    const Field* board = state.GetAdventure().GetCurrentRecord().board.Get();
    // The board must hold at least as many symbols as there are icons, or an exception is thrown.
    if (board == nullptr || board->GetSymbols().size() < icons_.size()) {
        kol::ThrowException("The level-solved popup needs a board with three resource symbols.");
    }
    const std::string source = sample->GetString("Source{ff}");
    const float iconOffset = kol::ReadSettingFloatScaled(*sample, "IconOffset{ff}", 0.0f);
    kol::TObjectVector added;
    for (size_t index = 0; index < icons_.size(); ++index) {
        const SymbolCode symbol = board->GetSymbols()[index];
        icons_[index] = kol::MakeRef<kol::TPackedImage>(
            *this, sample, nullptr, source + std::to_string(symbol - Symbol::FirstSymbol + 1));
        icons_[index]->GetGraphic()->GetPlacement().translations[0].x =
            iconOffset * static_cast<float>(index);
        added.push_back(icons_[index]);
    }
    objects.InsertObjectsBefore(added, nullptr);
}

void AdventureLevelSolvedPopup::ShowStars(const SolvedLevel& level) {
    for (size_t index = 0; index < stars_.size(); ++index) {
        // The jumps' steps sum up in floats: each level starts from the layout's size.
        if (kol::CapableGraphic* sprite = CapableOf(*stars_[index])) {
            sprite->SetScale(starScales_[index].x, starScales_[index].y, 0);
        }
        // Only reached goals show their star; bonus emitters stay hidden until a star is launched.
        ShowObject(stars_[index].Get(), level.goalsReached[index]);
        ShowObject(bonusStars_[index].Get(), false);
    }
}

void AdventureLevelSolvedPopup::PlaceForZenPlay(bool timed) const {
    for (const kol::RefCounterPtr<kol::TObjectBase>& entry : GetObjects().GetObjects()) {
        auto* object = dynamic_cast<kol::TObject*>(entry.Get());
        if (object == nullptr || object->GetGraphic() == nullptr) {
            continue;
        }
        bool missing = true;
        const float offset =
            kol::ReadSettingFloatScaled(*object->GetSettings(), "ZenTranslationY{ff}", 0.0f, &missing);
        if (!missing) {
            // Objects with a ZenTranslationY setting sit at 0 in timed play and at that offset in
            // zen play; objects without it stay as they are.
            object->GetGraphic()->GetPlacement().translations[0].y = timed ? 0.0f : offset;
        }
    }
}

void AdventureLevelSolvedPopup::ShowTimeBar(bool timed) const {
    ShowObject(timeProgress_.Get(), timed);
    ShowObject(extraTimeProgress_.Get(), timed);
    ShowObject(background_.Get(), timed);
    ShowObject(backgroundZen_.Get(), !timed);
}

void AdventureLevelSolvedPopup::Update() {
    const RewardCountFrame frame = counter_.Update(GetClock().delta);
    if (frame.payoutStarted) {
        StartPayout();
    }
    if (frame.starLaunched >= 0) {
        LaunchStar(frame.starLaunched);
    }
    // The scale step applies to the counter's current star in every frame that has a non-zero
    // step.
    if (counter_.GetCurrentStar() >= 0 && frame.starScaleStep != 0.0f) {
        ScaleStar(counter_.GetCurrentStar(), frame.starScaleStep);
    }
    if (frame.starLanded >= 0) {
        SettleStar(frame.starLanded);
    }
    ShowTimeLeft();
    ShowMoney();
    TModalScreen::Update();
}

void AdventureLevelSolvedPopup::StartPayout() {
    GetContext().GetSoundEngine().Play(kTimeUnloadSound);
    if (!timeEmitter_) {
        return;
    }
    // The emitter runs at the counter's speed and bursts at the centre of the time bar.
    timeEmitter_->SetSpeedMultiplier(counter_.GetEmitterSpeed());
    BurstAt(*timeEmitter_, CentreOf(timeProgress_->GetGraphic()->GetBounds(true)));
}

void AdventureLevelSolvedPopup::LaunchStar(int index) {
    const auto slot = static_cast<size_t>(index);
    BurstAt(*bonusStars_[slot], CentreOf(stars_[slot]->GetGraphic()->GetBounds(true)));
    GetContext().GetSoundEngine().Play(kStarFlySound);
}

// A counted star stays in its place at the layout's size, so that the popup
// keeps showing the stars the level earned.
void AdventureLevelSolvedPopup::SettleStar(int index) const {
    const auto slot = static_cast<size_t>(index);
    if (kol::CapableGraphic* sprite = CapableOf(*stars_[slot])) {
        sprite->SetScale(starScales_[slot].x, starScales_[slot].y, 0);
    }
}

// The star grows or shrinks by the step without changing its aspect ratio.
void AdventureLevelSolvedPopup::ScaleStar(int index, float step) const {
    kol::CapableGraphic* sprite = CapableOf(*stars_[static_cast<size_t>(index)]);
    if (sprite == nullptr) {
        return;
    }
    const kol::FloatPoint scale = sprite->GetScale(0);
    if (scale.x == 0.0f) {
        return;
    }
    // Example: a scale of (2, 1) with step 0.5 becomes (2.5, 1.25), keeping the 2:1 ratio. A zero
    // x scale is skipped above to avoid dividing by zero.
    sprite->SetScale(scale.x + step, scale.y + scale.y * step / scale.x, 0);
}

void AdventureLevelSolvedPopup::ShowTimeLeft() const {
    // The two-part bar hides "TimeProgress" once the time left falls into the
    // other part, so the bar follows the play, not that image's visibility.
    if (!timed_ || !(counter_.GetTimeLimit() > 0.0f)) {
        return;
    }
    // The bar gets the share of time left, for example 30 of 60 gives 0.5, along with the pay
    // limit and the time limit.
    SetTwoPartBar(*extraTimeProgress_, *timeProgress_, kBarDirection,
                  counter_.GetTimeLeft() / counter_.GetTimeLimit(), counter_.GetPayLimit(),
                  counter_.GetTimeLimit());
}

void AdventureLevelSolvedPopup::ShowMoney() const {
    // This is called every Update, so the text follows the counter's shown balance as it counts
    // up.
    bonusMoney_->ShowText(kol::FormatMoney(counter_.GetShownAccount()));
}

}  // namespace Ombrion
