/*
 * Drives the construction screen's building chooser. It finds the panel, buttons and samples in
 * the screen's layout, makes three thumbnail images and an effect copy for each building, and
 * keeps their look in step with the buildings' states in GameState. The constructor's order
 * matters: samples are loaded before the entries copy the sample effect, and the entries exist
 * before Layout places them and the buttons are graded. Each frame, Update advances the
 * ChooserScroll, re-places the entries when it moved, copies the panel's slide onto the thumbnails
 * and runs the fades; Draw then renders only the entries that meet the clip strip between the
 * buttons. Select, ScrollBy and ResetScroll change the scroll and regrade the buttons, while
 * Refresh, SetStateLook and UnlockEntry set each entry's draw rule.
 */
#include "game/construction/ChooseBuildingPanelController.h"

#include <algorithm>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Exception.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "game/state/BuildingsState.h"
#include "game/ui/PanelMoveAnimation.h"

namespace Ombrion {

namespace {

constexpr const char* kPanel = "DisplaySelection";
constexpr const char* kUnlockEffect = "Unlock";
constexpr const char* kUpButton = "Up";
constexpr const char* kDownButton = "Down";
constexpr const char* kSamples = "Samples";
constexpr const char* kThumbnail = "SelectionBuildingSample";
constexpr const char* kSelectSound = "click";
// Fallbacks for panel properties that are absent; the thumb height and clip edges are still scaled
// by the graphics set after falling back.
constexpr int32_t kDefaultShownCount = 5;
constexpr float kDefaultThumbHeight = 100.0f;
constexpr float kDefaultSlideSpeed = 1.0f;
constexpr float kDefaultClipLeft = 0.0f;
constexpr float kDefaultClipRight = 100.0f;
// The cross-fade from a building to its blueprint.
constexpr float kUnlockFadeSeconds = 1.0f;
// The position offset that the layout's "Position{ff}" fills.
constexpr int kLayoutOffset = 0;

// Searches the screen's objects at any depth and throws when no panel of that name exists.
kol::RefCounterPtr<kol::TPanel> FindPanel(const kol::TScreen& screen) {
    return kol::FindRequiredObjectRecursive<kol::TPanel>(screen.GetObjects(), kPanel);
}

// A copy of the screen's effect of its own, placed by whoever draws it.
kol::RefCounterPtr<kol::TParticleEmitter> CopyEffect(const kol::TParticleEmitter& effect) {
    auto copy = kol::MakeRef<kol::TParticleEmitter>(effect);
    // The link is cleared so the copy does not hang on the original's parent; the chooser later
    // places it by copying a thumbnail's placement or by linking it to a thumbnail.
    copy->SetParentLink(nullptr);
    return copy;
}

float GetHeight(const kol::FloatRect& rect) {
    return rect.bottom - rect.top;
}

void SetAlpha(kol::TImage& image, float alpha) {
    // Sets the alpha of the sprite's layer 0, the same layer that GetAlpha reads back.
    image.GetSprite()->SetAlpha(alpha, 0);
}

float GetAlpha(const kol::TImage& image) {
    return image.GetSprite()->GetAlpha(0);
}

}  // namespace

ChooseBuildingPanelController::ChooseBuildingPanelController(kol::TScreen& screen,
                                                             const kol::RefCounterPtr<GameState>& state)
    : screen_(&screen),
      state_(state),
      panel_(FindPanel(screen)),
      thumbHeight_(kol::ScaleByGraphicsSet(
          panel_->GetSettings()->GetFloat("Properties/ThumbHeight{ff}", kDefaultThumbHeight))),
      scroll_(ReadScroll(*panel_, state->GetBuildings().GetTotalCount())) {
    // The screen's own emitter serves only as a template: the chooser works with a copy and keeps
    // it off until UnlockEntry turns it on.
    unlockEffect_ = CopyEffect(
        *kol::FindRequiredObjectRecursive<kol::TParticleEmitter>(screen.GetObjects(), kUnlockEffect));
    unlockEffect_->SetEnabled(false);
    upButton_ = kol::FindRequiredObject<kol::TButton>(panel_->GetChildList(), kUpButton);
    downButton_ = kol::FindRequiredObject<kol::TButton>(panel_->GetChildList(), kDownButton);
    // LoadSamples must run before MakeEntries, which copies the sample effect into each entry.
    // MakeEntries also runs Refresh, so every entry has its look before Layout places it and
    // before the buttons are grayed for the starting scroll.
    LoadSamples();
    MakeEntries();
    Layout();
    GradeScrollButtons();
}

// The unlock effect may hang on an entry's thumbnail: it lets go first.
ChooseBuildingPanelController::~ChooseBuildingPanelController() {
    unlockEffect_->SetParentLink(nullptr);
}

// Static so the constructor can build scroll_ in its initializer list, before any entry exists;
// the entry count comes from the game state instead.
ChooserScroll ChooseBuildingPanelController::ReadScroll(const kol::TPanel& panel, int32_t entryCount) {
    const kol::SettingsNode& settings = *panel.GetSettings();
    return ChooserScroll(entryCount, settings.GetInt("Properties/ShowBuildingNum", kDefaultShownCount),
                         settings.GetFloat("Properties/SlideSpeed", kDefaultSlideSpeed));
}

void ChooseBuildingPanelController::LoadSamples() {
    kol::ProgressInfo progress;
    // Builds the panel's required "Samples" child as a standalone object list held in samples_;
    // each lookup below throws if its name is absent.
    samples_.list = kol::TObjectList::CreateFromNode(
        *screen_, panel_->GetSettings()->GetChildRequired(kSamples), nullptr, progress);
    const kol::TObjectList& list = *samples_.list;
    samples_.blueprint = kol::FindRequiredObject<kol::TImage>(list, "BluePrint");
    samples_.build = kol::FindRequiredObject<kol::TImage>(list, "Build");
    samples_.buildUnavailable = kol::FindRequiredObject<kol::TImage>(list, "BuildUnavailable");
    samples_.upgrade = kol::FindRequiredObject<kol::TImage>(list, "Upgrade");
    samples_.upgradeUnavailable = kol::FindRequiredObject<kol::TImage>(list, "UpgradeUnavailable");
    samples_.allDone = kol::FindRequiredObject<kol::TImage>(list, "AllDone");
    samples_.overlay = kol::FindRequiredObject<kol::TImage>(list, "Overlay");
    samples_.lock = kol::FindRequiredObject<kol::TImage>(list, "Lock");
    samples_.marker = kol::FindRequiredObject<kol::TImage>(list, "Marker");
    samples_.textOverlay = kol::FindRequiredObject<kol::TText>(list, "TextOverlay");
    samples_.effect = kol::FindRequiredObject<kol::TParticleEmitter>(list, "Effect");
}

void ChooseBuildingPanelController::MakeEntries() {
    const kol::RefCounterPtr<kol::SettingsNode> thumbnail =
        panel_->GetSettings()->GetChildRequired(kThumbnail);
    const std::string source = thumbnail->GetString("Source", "");
    const int32_t count = state_->GetBuildings().GetTotalCount();
    entries_.reserve(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index) {
        entries_.push_back(MakeEntry(index, thumbnail, source));
    }
    Refresh();
}

ChooseBuildingPanelController::Entry ChooseBuildingPanelController::MakeEntry(
    int32_t index, const kol::RefCounterPtr<kol::SettingsNode>& thumbnail, const std::string& source) const {
    // Building pictures are numbered from 1. Index 0 with Source "S" gives "S1", "S1_blueprint"
    // and, for a normal building, "S1_gold"; a super building reuses "S1" as its done picture.
    const std::string picture = source + std::to_string(index + 1);
    const bool normal = state_->GetBuildings().IsNormalBuilding(index);
    Entry entry;
    entry.blueprint = kol::MakeRef<kol::TImage>(*screen_, thumbnail, nullptr, picture + "_blueprint");
    entry.normal = kol::MakeRef<kol::TImage>(*screen_, thumbnail, nullptr, picture);
    entry.done =
        kol::MakeRef<kol::TImage>(*screen_, thumbnail, nullptr, normal ? picture + "_gold" : picture);
    // Each entry gets its own emitter, so its particles and placement stay apart from the other
    // entries'.
    entry.effect = CopyEffect(*samples_.effect);
    return entry;
}

void ChooseBuildingPanelController::Layout() {
    const kol::FloatRect bounds = screen_->GetBounds();
    const float screenHeight = GetHeight(bounds);
    panel_->SetHeight(screenHeight);
    const float upHeight = GetHeight(upButton_->GetBounds());
    const float downHeight = GetHeight(downButton_->GetBounds());
    const auto shown = static_cast<float>(scroll_.GetShownCount());
    // Splits the height left after the two buttons and the shown thumbnails among shown + 1 gaps.
    // With a 768 high screen, 64 high buttons, 100 high thumbs and 5 shown: gap = (768 - 64 - 64 -
    // 500) / 6 ≈ 23.3, and step ≈ 123.3.
    gap_ = (screenHeight - downHeight - upHeight - thumbHeight_ * shown) / (shown + 1.0f);
    step_ = gap_ + thumbHeight_;
    MakeClipProjection(bounds, upHeight, downHeight);
    PlaceEntries();
}

void ChooseBuildingPanelController::MakeClipProjection(const kol::FloatRect& bounds, float upHeight,
                                                       float downHeight) {
    const kol::SettingsNode& settings = *panel_->GetSettings();
    const float clipLeft =
        kol::ScaleByGraphicsSet(settings.GetFloat("Properties/ClipRectangleLeft", kDefaultClipLeft));
    const float clipRight =
        kol::ScaleByGraphicsSet(settings.GetFloat("Properties/ClipRectangleRight", kDefaultClipRight));
    // The strip spans the clip edges horizontally and runs from below the Up button to above the
    // Down button, so partly scrolled thumbnails are cut off at the buttons.
    const kol::FloatRect strip{bounds.left + clipLeft, bounds.top + upHeight, bounds.left + clipRight,
                               bounds.top + GetHeight(bounds) - downHeight};
    clipProjection_ = kol::MakeClippedProjection(screen_->GetWorldProjection(), strip);
}

void ChooseBuildingPanelController::PlaceEntries() {
    const float upHeight = GetHeight(upButton_->GetBounds());
    for (size_t index = 0; index < entries_.size(); ++index) {
        Entry& entry = entries_[index];
        // The scroll position shifts all entries together in units of step. At position 0, with
        // the numbers in Layout, entry 0 sits at 23.3 + 64 ≈ 87.3 and entry 1 at ≈ 210.7.
        entry.y = (static_cast<float>(index) + scroll_.GetPosition()) * step_ + gap_ + upHeight;
        for (kol::TImage* thumbnail : {entry.blueprint.Get(), entry.normal.Get(), entry.done.Get()}) {
            // Overwrites only the y of the layout offset on all three pictures so they stay
            // stacked; that offset's x is left as the layout set it.
            thumbnail->GetGraphic()->GetPlacement().positions[kLayoutOffset].y = entry.y;
        }
    }
}

void ChooseBuildingPanelController::Update(float seconds) {
    // Entries are re-placed only on frames where Advance returns true.
    if (scroll_.Advance(seconds)) {
        PlaceEntries();
    }
    // Runs every frame, so the panel sliding in or out moves the thumbnails even while the scroll
    // stands still.
    FollowPanelSlide();
    AdvanceFades(seconds);
    if (unlockEffect_->IsEnabled()) {
        unlockEffect_->Update(seconds);
    }
}

// The thumbnails are no children of the panel: they take its slide
// themselves, and the samples and effects theirs.
void ChooseBuildingPanelController::FollowPanelSlide() {
    // Only the x of the move offset is copied; the thumbnails' other offsets, such as the layout
    // y, are left alone.
    const float slide = panel_->GetGraphic()->GetPlacement().positions[PanelMoveAnimation::kMoveOffset].x;
    for (Entry& entry : entries_) {
        for (kol::TImage* thumbnail : {entry.blueprint.Get(), entry.normal.Get(), entry.done.Get()}) {
            thumbnail->GetGraphic()->GetPlacement().positions[PanelMoveAnimation::kMoveOffset].x = slide;
        }
        // The effect takes the thumbnail's whole placement every frame, including the slide just
        // copied.
        PlaceOnThumbnail(*entry.effect, entry);
    }
}

// A fading entry hands the alpha its building picture loses to its blueprint.
void ChooseBuildingPanelController::AdvanceFades(float seconds) {
    for (Entry& entry : entries_) {
        if (entry.fadeTimer > 0.0f) {
            // Clamped so the fade ends exactly on time. With a 1 s fade and 0.4 s frames it moves
            // 0.4, 0.4 and then 0.2, taking the picture from alpha 1 to 0 and the blueprint from 0
            // to 1.
            const float faded = std::min(seconds, entry.fadeTimer);
            entry.fadeTimer -= faded;
            SetAlpha(*entry.normal, GetAlpha(*entry.normal) - faded);
            SetAlpha(*entry.blueprint, GetAlpha(*entry.blueprint) + faded);
        }
        // Every entry's effect advances each frame, even when DrawEntry does not draw it.
        entry.effect->Update(seconds);
    }
}

void ChooseBuildingPanelController::Draw() {
    kol::Renderer& renderer = *screen_->GetContext().GetRenderer();
    // The scope keeps the clipped projection for the rest of Draw, so both the entries and the
    // unlock effect are cut to the strip.
    const kol::impl::ProjectionScope scope(renderer, clipProjection_);
    const kol::FloatRect visible = clipProjection_->GetWorldView().GetVisibleRect();
    for (const Entry& entry : entries_) {
        // Entries wholly outside the visible rect are skipped. The test uses the building
        // picture's bounds for all three pictures.
        if (kol::IntersectRects(entry.normal->GetImageSprite().GetScaledBounds(true), visible)) {
            DrawEntry(entry);
        }
    }
    if (unlockEffect_->IsEnabled()) {
        unlockEffect_->Draw();
    }
}

void ChooseBuildingPanelController::DrawEntry(const Entry& entry) const {
    // The done picture is the gold one for a normal building and the plain one for a super
    // building.
    if (entry.drawRule == Complete) {
        entry.done->Draw();
    } else {
        entry.normal->Draw();
    }
    if (entry.drawRule == Unlocked) {
        // Drawn over the building picture; this layering is what turns the alpha changes in
        // AdvanceFades into a cross-fade.
        entry.blueprint->Draw();
    }
    if (entry.marked) {
        DrawSample(*samples_.marker, entry);
    }
    // The Locked, Unlocked and default (complete) rules return at once, and only the unlocked one
    // draws its effect, always. The build and upgrade rules fall through and draw the effect only
    // when the building is available.
    switch (entry.drawRule) {
        case Locked:
            DrawSample(*samples_.lock, entry);
            return;
        case Unlocked:
            DrawSample(*samples_.blueprint, entry);
            entry.effect->Draw();
            return;
        case BlueprintWon:
            DrawSample(entry.available ? *samples_.build : *samples_.buildUnavailable, entry);
            break;
        case Built:
            DrawSample(entry.available ? *samples_.upgrade : *samples_.upgradeUnavailable, entry);
            break;
        default:
            DrawSample(*samples_.allDone, entry);
            return;
    }
    if (entry.available) {
        entry.effect->Draw();
    }
}

void ChooseBuildingPanelController::DrawSample(kol::TObject& sample, const Entry& entry) {
    PlaceOnThumbnail(sample, entry);
    sample.Draw();
}

void ChooseBuildingPanelController::PlaceOnThumbnail(kol::TObject& object, const Entry& entry) {
    // Copies every offset, so the object follows the picture's layout, scroll y and panel slide
    // together.
    object.GetGraphic()->GetPlacement().positions = entry.normal->GetGraphic()->GetPlacement().positions;
}

int32_t ChooseBuildingPanelController::HitTest(const kol::WindowPoint& point) const {
    // Maps with the screen's unclipped projection; the panel bounds test then rejects points that
    // lie off the chooser.
    const kol::WorldMapping mapping =
        screen_->GetWorldProjection()->GetMapping(*screen_->GetContext().GetWindow());
    const kol::FloatPoint world = kol::MapWindowToWorld(point, mapping);
    if (!kol::IsPointInRect(world, panel_->GetBounds())) {
        return -1;
    }
    // Only the entries in view are tested; a negative first visible index is clamped to 0, and the
    // end is capped at the entry count.
    const int32_t first = scroll_.GetFirstVisible();
    const int32_t end = std::min(first + scroll_.GetShownCount(), GetEntryCount());
    for (int32_t index = std::max(first, 0); index < end; ++index) {
        if (kol::IsPointInRect(world, GetEntry(index).normal->GetBounds())) {
            return index;
        }
    }
    return -1;
}

void ChooseBuildingPanelController::Select(int32_t index) {
    if (index == -1) {
        return;
    }
    // Looked up first, so a bad index throws before the sound plays or any mark changes.
    Entry& selected = GetEntryAt(index);
    screen_->GetContext().GetSoundEngine().Play(kSelectSound);
    // Unmarks the previous selection by its stored index; markedEntry_ starts at 0.
    entries_[static_cast<size_t>(markedEntry_)].marked = false;
    selected.marked = true;
    markedEntry_ = index;
    // Moves the scroll so the entry comes into view; the buttons are then regraded for the new
    // scroll.
    scroll_.Reveal(index);
    GradeScrollButtons();
}

void ChooseBuildingPanelController::Deselect() {
    // Clears only the flags. markedEntry_ keeps its index, but GetMarkedEntry scans the flags and
    // so returns -1 afterwards.
    for (Entry& entry : entries_) {
        entry.marked = false;
    }
}

void ChooseBuildingPanelController::ScrollBy(int32_t entries) {
    scroll_.ScrollBy(entries);
    GradeScrollButtons();
}

void ChooseBuildingPanelController::ResetScroll() {
    scroll_.ResetTarget();
    GradeScrollButtons();
}

int32_t ChooseBuildingPanelController::GetMarkedEntry() const {
    for (size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].marked) {
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

void ChooseBuildingPanelController::Refresh() {
    const BuildingsState& buildings = state_->GetBuildings();
    for (int32_t index = 0; index < GetEntryCount(); ++index) {
        // Availability decides between the normal and the unavailable build or upgrade sample, and
        // whether the effect is drawn.
        entries_[static_cast<size_t>(index)].available = buildings.IsAvailable(index);
        SetStateLook(buildings.GetBuilding(index).state, index);
    }
}

void ChooseBuildingPanelController::SetStateLook(int32_t state, int32_t index) {
    Entry& entry = GetEntryAt(index);
    // GetEntryAt has already checked the index; a state outside Locked..Complete throws before the
    // entry changes.
    if (state < Locked || state > Complete) {
        throw kol::Exception("Building state " + std::to_string(state) + " has no chooser look.");
    }
    // A new look cancels any fade in progress.
    entry.fadeTimer = 0.0f;
    if (state != Complete) {
        // The complete look draws the done picture instead, so the building picture's alpha is
        // left as it is.
        SetAlpha(*entry.normal, 1.0f);
    }
    if (state == Unlocked) {
        SetAlpha(*entry.blueprint, 0.0f);
        // Every switch to the unlocked look starts the fade, including the switches made by
        // Refresh.
        entry.fadeTimer = kUnlockFadeSeconds;
    }
    entry.drawRule = state;
}

void ChooseBuildingPanelController::UnlockEntry(int32_t index) {
    Entry& entry = GetEntryAt(index);
    // Linking the effect to the building picture makes it follow that thumbnail; the destructor
    // removes the link again.
    unlockEffect_->SetParentLink(entry.normal.Get());
    unlockEffect_->SetEnabled(true);
    unlockEffect_->GetEmitter().Restart();
    // Only this entry's availability is reread here; the other entries keep theirs until Refresh.
    entry.available = state_->GetBuildings().IsAvailable(index);
    SetStateLook(Unlocked, index);
}

void ChooseBuildingPanelController::GradeScrollButtons() {
    kol::SetButtonGrayed(*upButton_, scroll_.IsAtTop());
    kol::SetButtonGrayed(*downButton_, scroll_.IsAtBottom());
}

ChooserAnchor ChooseBuildingPanelController::GetAnchor(int32_t index) const {
    const kol::FloatRect bounds = GetEntry(index).normal->GetBounds();
    ChooserAnchor anchor;
    anchor.point = {bounds.right, (bounds.top + bounds.bottom) * 0.5f};
    anchor.dx = -1;
    // The entry's place in view. With first visible 3 and 5 shown, index 3 gets dy -1, index 7
    // gets dy 1 and the others 0. With only 1 shown, that single place gets -1.
    const int32_t place = index - scroll_.GetFirstVisible();
    if (place == 0) {
        anchor.dy = -1;
    } else if (place == scroll_.GetShownCount() - 1) {
        anchor.dy = 1;
    }
    return anchor;
}

// The chooser reports no tooltip anywhere, so GetTooltipText leaves both strings untouched.
bool ChooseBuildingPanelController::HasTooltipAt(const kol::FloatPoint& /*world*/) {
    return false;
}

void ChooseBuildingPanelController::GetTooltipText(const kol::FloatPoint& /*world*/, std::string& /*text*/,
                                                   std::string& /*header*/) {}

ChooseBuildingPanelController::Entry& ChooseBuildingPanelController::GetEntryAt(int32_t index) {
    // Checked access for the paths that change entries; the message names both the index and the
    // entry count.
    if (index < 0 || index >= GetEntryCount()) {
        throw kol::Exception("No building chooser entry " + std::to_string(index) + " of " +
                             std::to_string(GetEntryCount()) + ".");
    }
    return entries_[static_cast<size_t>(index)];
}

}  // namespace Ombrion
