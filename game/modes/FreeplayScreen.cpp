/*
 * A modal chooser of freeplay levels, laid out by FreeplayGrid in pages of thumbnails, each
 * showing its level's board in small tiles. The constructor reads the layout, builds the scroller
 * over the grid, finds the buttons and loads emitters and sample objects. The samples are never
 * shown at their own place; DrawAt draws them at each slot. Each frame Update slides the grid in,
 * advances the scroll, recomputes the columns to draw and runs the unlock animations, while Render
 * draws twinkles, bullets, thumbnails, boards, locks and unlocks in layers. The marker drag,
 * bullet clicks, swipes and Prev and Next all scroll the grid. A click on an open level stores it
 * in selectedLevel_ and closes the screen with the play command.
 */
#include "game/modes/FreeplayScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/base/StringUtils.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/Window.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/CursorScreen.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/ScreenAnimation.h"
#include "game/modes/CheatChord.h"
#include "game/state/GameStateAdventure.h"
#include "game/ui/ProjectText.h"

namespace Ombrion {
namespace {

// The translation slot that carries a sample to its slot while it is drawn;
// outside drawing it is 0, so a sample's bounds are those of its own place.
constexpr size_t kSlotTranslation = kol::kPlacementOffsetCount - 1;
// The position slot that moves "Prev", "Next" and the marker beside the bullets.
constexpr size_t kBesideBullets = kol::kPlacementOffsetCount - 1;
// The capability component that the screen's animations fade.
constexpr int kAnimatedAlpha = 1;
// Screen animations started by code in BeforeTransitionStart, the first when the screen opens and
// the second when it closes.
constexpr const char* kOpenAnimation = "popupfreeplaybuttons";
constexpr const char* kCloseAnimation = "popdownfreeplaybuttons";
// The board tile samples carry this prefix with a number appended from 0 up, and that number is
// the tile value stored in a board's cells.
constexpr const char* kTilePrefix = "Tile";
// The last frame of the locked image stays short of its end.
constexpr float kFrameEndMargin = 0.00001f;

// Moves the object by offset while it is drawn, then puts it back.
void DrawAt(kol::TObject& object, const kol::FloatPoint& offset) {
    kol::FloatPoint& translation = object.GetGraphic()->GetPlacement().translations[kSlotTranslation];
    // The slot is set back to zero rather than to its earlier value, keeping the rule that it
    // holds 0 outside drawing. Hit tests based on sample bounds depend on that rule.
    translation = offset;
    object.Draw();
    translation = {};
}

void SetGrayed(kol::TButton* button, bool grayed) {
    // Nothing happens for a missing button or an unchanged state. After a change the button's
    // state is worked out again for where the cursor stands.
    if (button == nullptr || button->GetCore().IsGrayed() == grayed) {
        return;
    }
    button->GetCore().SetGrayed(grayed);
    button->GetCore().UpdateStateAtCursor();
}

float WidthOf(const kol::FloatRect& rect) {
    return rect.right - rect.left;
}

kol::FloatPoint CentreOf(const kol::FloatRect& rect) {
    return {(rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f};
}

kol::RefCounterPtr<kol::TImage> FindSample(const kol::TObjectList& samples, const std::string& name) {
    // A missing sample raises the engine's not-found error, so the screen cannot be built without
    // it.
    return kol::FindRequiredObject<kol::TImage>(samples, name);
}

}  // namespace

FreeplayScreen::FreeplayScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                               const kol::RefCounterPtr<GameState>& state, kol::ProgressInfo progress)
    : TModalScreen(manager->GetContextPtr(),
                   kol::ScreenDescription::Find(kLayoutPath, kol::ScreenKind::Screen, nullptr),
                   std::move(progress)),
      manager_(manager),
      state_(state),
      layout_(FreeplayLayout::Read(*GetPropertiesNode(), kLayoutPath)),
      scroll_(FreeplayGrid(state->GetLevelCount(), layout_.columnsShown, layout_.rowsPerColumn),
              layout_.thumbOffset.x, layout_.bulletOffset.x, layout_.pageSlideTime),
      animationPlayer_(
          std::make_unique<kol::ScreenAnimationPlayer>(kol::RefCounterPtr<kol::TObjectList>(&GetObjects()))) {
    // The screen acts as the tooltip's provider through HasTooltipAt and GetTooltipText.
    tooltip_ = kol::MakeRef<kol::TooltipController>(kTooltipPath, *this, this);
    tooltip_->GetTooltip().SetBindingPos({-0.1f, -0.2f});
    FindButtons();
    // Without a slide time the grid stands in place from the start.
    if (layout_.thumbsSlideTime > 0.0f) {
        // The grid starts one screen width to the right and loses that offset in thumbsSlideTime.
        // For example, a width of 1024 and 1 s give 1024 units per second.
        slideInOffset_ = WidthOf(GetBounds());
        slideInSpeed_ = slideInOffset_ / layout_.thumbsSlideTime;
    }
    // Emitters and samples must load before Refresh: RebuildUnlocks copies the unlock emitter,
    // PlaceMarker needs the marker, and UpdateVisibleArea measures the thumbnail sample.
    LoadEmitters();
    LoadSamples();
    Refresh();
    UpdateVisibleArea();
    // The swipe recogniser is dropped for the length of each marker drag, and Update makes a new
    // one once the drag is over.
    swipe_ = kol::MakeRef<kol::SwipeGesture>(*this);
    swipeSubscription_ = kol::EventSubscription(*swipe_, static_cast<kol::GestureEventSink*>(this));
    // Every button's animated alpha component starts at zero, so the buttons stay invisible until
    // a screen animation raises that component.
    for (const kol::RefCounterPtr<kol::TObjectBase>& base : GetObjects().GetObjects()) {
        auto* button = dynamic_cast<kol::TButton*>(base.Get());
        if (auto* graphic =
                button != nullptr ? dynamic_cast<kol::CapableGraphic*>(button->GetGraphic()) : nullptr) {
            graphic->SetAlpha(0.0f, kAnimatedAlpha);
        }
    }
}

FreeplayScreen::~FreeplayScreen() {
    // The swipe subscription ends first, before any member is destroyed.
    swipeSubscription_.Reset();
}

void FreeplayScreen::Reload(kol::ProgressInfo progress) {
    // A new screen with the same manager and state takes this one's place, and it rereads the
    // layout and samples.
    ReplaceWith(kol::MakeRef<FreeplayScreen>(manager_, state_, std::move(progress)));
}

void FreeplayScreen::FindButtons() {
    prev_ = kol::FindOptionalObject<kol::TButton>(GetObjects(), "Prev");
    next_ = kol::FindOptionalObject<kol::TButton>(GetObjects(), "Next");
}

void FreeplayScreen::LoadEmitters() {
    kol::RefCounterPtr<kol::SettingsNode> unlock;
    // Both emitter samples are optional. Without "Unlock", unlocks run with no burst; without
    // "Twinkle", twinkles_ stays empty.
    if (GetDescription().node->GetChild("SamplesPE/Unlock", true, unlock)) {
        unlockEmitter_ = kol::MakeRef<kol::TParticleEmitter>(*this, unlock, nullptr);
    }
    kol::RefCounterPtr<kol::SettingsNode> twinkle;
    if (GetDescription().node->GetChild("SamplesPE/Twinkle", true, twinkle)) {
        twinkles_ = ButtonTwinkles(*this, twinkle, GetObjects(), {"Back", "Prev", "Next"});
    }
}

// The samples are templates: the screen draws them at every slot and they
// never show at their own place.
void FreeplayScreen::LoadSamples() {
    kol::ProgressInfo progress;
    // The samples form their own object list apart from the screen's objects, so the screen's own
    // drawing never reaches them. The progress filled here is not used.
    samples_ = kol::TObjectList::CreateFromNode(
        *this, GetDescription().node->GetChildRequired("Samples", true), nullptr, progress);
    const kol::TObjectList& samples = *samples_;
    thumb_ = FindSample(samples, "Thumb");
    thumbLocked_ = FindSample(samples, "ThumbLocked");
    bulletAvailable_ = FindSample(samples, "BulletAvailable");
    bulletBlocked_ = FindSample(samples, "BulletBlocked");
    marker_ = kol::FindOptionalObject<kol::TImage>(samples, "Marker");
    // Loading stops at the first missing number, so a gap in the numbering hides every tile after
    // it.
    for (int number = 0;; ++number) {
        kol::RefCounterPtr<kol::TImage> tile =
            kol::FindOptionalObject<kol::TImage>(samples, kol::AppendNumber(kTilePrefix, number));
        if (!tile) {
            break;
        }
        tiles_.push_back(tile);
    }
}

void FreeplayScreen::OnShow(int parameter) {
    TModalScreen::OnShow(parameter);
    // Refresh plans the unlocks against the shown level recorded earlier. Only then is the shown
    // level brought up to the available one and saved, so the levels opened since the last record
    // are animated on this show.
    selectedLevel_ = -1;
    Refresh();
    state_->GetAdventure().SetFreeplayShownLevel(availableLevel_);
    state_->SaveToProfile();
}

void FreeplayScreen::Refresh() {
    availableLevel_ = state_->GetAdventure().GetFreeplayAvailableLevel();
    UpdateButtons();
    RebuildUnlocks();
}

// "Prev" and "Next" stand beside the bullets and grey where they lead nowhere.
void FreeplayScreen::UpdateButtons() {
    // Prev and Next go to minus and plus the marker's half travel. For example, 27 puts them at
    // -27 and 27.
    const float halfWidth = scroll_.GetGrid().GetMarkerHalfWidth(layout_.bulletOffset.x);
    if (prev_) {
        prev_->GetGraphic()->GetPlacement().positions[kBesideBullets].x = -halfWidth;
    }
    if (next_) {
        next_->GetGraphic()->GetPlacement().positions[kBesideBullets].x = halfWidth;
    }
    // A button is greyed when the scroller reports no room in its direction.
    SetGrayed(prev_.Get(), !scroll_.CanScrollBack());
    SetGrayed(next_.Get(), !scroll_.CanScrollOn());
    PlaceMarker();
}

void FreeplayScreen::PlaceMarker() {
    if (marker_) {
        marker_->GetGraphic()->GetPlacement().positions[kBesideBullets].x = scroll_.GetMarkerX();
    }
}

void FreeplayScreen::RebuildUnlocks() {
    unlocks_.clear();
    const GameStateAdventure& adventure = state_->GetAdventure();
    for (const FreeplayUnlockPlan& plan :
         PlanFreeplayUnlocks(adventure.GetFreeplayShownLevel(), availableLevel_, scroll_.GetGrid(),
                             scroll_.GetPosition(), layout_.unlockStartDelay)) {
        // Each entry starts with its planned delay, at frame 0 and with no burst.
        FreeplayUnlockEntry entry{plan.level, plan.delay, 0.0f, nullptr};
        // A burst is made only when the plan asks for one and the Unlock sample exists. It is
        // placed at the slot now and placed again every frame in UpdateUnlocks, because slots move
        // as the grid scrolls.
        if (plan.withBurst && unlockEmitter_) {
            entry.emitter = kol::MakeRef<kol::TParticleEmitter>(*unlockEmitter_);
            entry.emitter->GetGraphic()->GetPlacement().translations[kSlotTranslation] =
                GetSlotOffset(plan.level);
        }
        unlocks_.push_back(std::move(entry));
    }
}

void FreeplayScreen::ScrollBy(int32_t delta) {
    // The buttons and the marker follow every scroll.
    scroll_.ScrollBy(delta);
    UpdateButtons();
}

kol::FloatPoint FreeplayScreen::GetSlotOffset(int32_t level) const {
    const FreeplayGrid& grid = scroll_.GetGrid();
    // The column counts from the first column in view. For example, level 10 on 3 × 3 pages is in
    // column 4; at position 3 that gives x = 1 × 325 plus the page offset and the slide-in offset,
    // and row 0 gives y = 0.
    const auto column = static_cast<float>(grid.GetColumnOf(level) - scroll_.GetPosition());
    return {column * layout_.thumbOffset.x + scroll_.GetPageOffset() + slideInOffset_,
            static_cast<float>(grid.GetRowOf(level)) * layout_.thumbOffset.y};
}

uint8_t FreeplayScreen::GetSlotGrey(int32_t level) const {
    const kol::FloatRect thumb = thumb_->GetImageSprite().GetBounds(true);
    const float x = GetSlotOffset(level).x;
    const float width = WidthOf(thumb);
    // This is the width of the thumbnail that lies inside the visible area, and share is that
    // width as a part of the whole.
    const float inside =
        std::min(thumb.right + x, visibleArea_.right) - std::max(thumb.left + x, visibleArea_.left);
    // A thumbnail of zero width counts as fully inside.
    const float share = width > 0.0f ? std::clamp(inside / width, 0.0f, 1.0f) : 1.0f;
    // A share of 1 gives 255 and a share of 0 gives 255 × modulateColor. For example, half inside
    // with modulateColor 0.5 gives 255 × (1 − 0.25) = 191.25, which rounds to 191.
    const float grey = 255.0f * (1.0f - (1.0f - layout_.modulateColor) * (1.0f - share));
    return static_cast<uint8_t>(std::lround(grey));
}

void FreeplayScreen::Update() {
    TModalScreen::Update();
    const float seconds = GetClock().delta;
    // The slide-in offset shrinks to 0 and stays there.
    slideInOffset_ = std::max(slideInOffset_ - seconds * slideInSpeed_, 0.0f);
    // The swipe recogniser that Press dropped is rebuilt on the first frame after the drag ends.
    if (!dragging_ && !swipe_) {
        swipe_ = kol::MakeRef<kol::SwipeGesture>(*this);
        swipeSubscription_ = kol::EventSubscription(*swipe_, static_cast<kol::GestureEventSink*>(this));
    }
    scroll_.Advance(seconds, dragging_);
    UpdateVisibleArea();
    // Unlock animations wait until the grid has finished sliding in.
    if (slideInOffset_ <= 0.0f) {
        UpdateUnlocks(seconds);
    }
    twinkles_.Update(seconds);
    tooltip_->Update();
}

// The page in view counts as visible; the columns drawn reach over the
// whole screen so that a slide shows its neighbours coming in.
void FreeplayScreen::UpdateVisibleArea() {
    const kol::FloatRect bounds = GetBounds();
    const kol::FloatRect thumb = thumb_->GetImageSprite().GetBounds(true);
    const float step = layout_.thumbOffset.x;
    // The visible area reaches from the first thumbnail's left edge across columnsShown columns
    // and covers the full screen height. For example, 3 columns, a step of 325 and a thumbnail
    // width of 300 give left + 950.
    visibleArea_ = {thumb.left, bounds.top,
                    thumb.left + static_cast<float>(layout_.columnsShown - 1) * step + WidthOf(thumb),
                    bounds.bottom};
    // This is how many column steps, rounded down and possibly negative, lie between the screen's
    // left edge and the first column in view. The first column drawn is never below 0, and the
    // last adds the screen's width in steps, so 1024 over 325 gives 4 more columns. Columns past
    // the grid give no levels.
    const float before = std::floor((bounds.left - thumb.left - scroll_.GetPageOffset()) / step);
    firstColumn_ = std::max(static_cast<int32_t>(before) + scroll_.GetPosition(), 0);
    lastColumn_ = firstColumn_ + static_cast<int32_t>(std::ceil(WidthOf(bounds) / step));
}

float FreeplayScreen::GetThumbFrameEnd() const {
    // For example, 8 frames give 7.99999.
    return static_cast<float>(thumbLocked_->GetImageSprite().GetFrameCount()) - kFrameEndMargin;
}

void FreeplayScreen::UpdateUnlocks(float seconds) {
    const float end = GetThumbFrameEnd();
    for (FreeplayUnlockEntry& entry : unlocks_) {
        // An entry waits until its delay runs out and then advances from the next frame on.
        if (entry.delay > 0.0f) {
            entry.delay -= seconds;
            continue;
        }
        if (entry.emitter) {
            entry.emitter->GetGraphic()->GetPlacement().translations[kSlotTranslation] =
                GetSlotOffset(entry.level);
            // The burst is reset only once, on the first frame it plays.
            if (!entry.emitter->GetEmitter().IsStarted()) {
                entry.emitter->Reset();
            }
            entry.emitter->Update(seconds);
        }
        // The lock's frame moves at unlockFrameRate frames per second up to the end. For example,
        // 8 frames per second over 6 frames reach the end after about 0.75 s.
        entry.frame = std::min(entry.frame + seconds * layout_.unlockFrameRate, end);
    }
    // An entry is dropped once its lock animation has ended and its burst, if it had one, has
    // stopped playing. Until then DrawUnlocks keeps drawing it.
    std::erase_if(unlocks_, [end](const FreeplayUnlockEntry& entry) {
        const bool burstOver = !entry.emitter || !entry.emitter->GetEmitter().IsPlaying();
        return entry.frame >= end && burstOver;
    });
}

void FreeplayScreen::Render() {
    TModalScreen::Render();
    const kol::impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    // The draw order sets the layering: twinkles first, then bullets, thumbnails, unlocks, and the
    // tooltip on top.
    twinkles_.Draw();
    DrawBullets();
    DrawThumbnails();
    DrawUnlocks();
    tooltip_->GetTooltip().Draw();
}

void FreeplayScreen::DrawBullets() {
    const FreeplayGrid& grid = scroll_.GetGrid();
    const int32_t current = grid.GetCurrentPage(scroll_.GetPosition());
    for (int32_t page = 0; page < grid.GetPageCount(); ++page) {
        // The current page's bullet uses the BulletAvailable sample and every other page uses
        // BulletBlocked, all in one row at y offset 0.
        kol::TImage& bullet = page == current ? *bulletAvailable_ : *bulletBlocked_;
        DrawAt(bullet, {grid.GetBulletX(page, layout_.bulletOffset.x), 0.0f});
    }
    if (marker_) {
        // The marker is drawn at its own placement, which PlaceMarker moves through the
        // beside-bullets slot, and so it does not go through DrawAt.
        marker_->Draw();
    }
}

std::vector<int32_t> FreeplayScreen::GetLevelsInColumns(int32_t first, int32_t last) const {
    const FreeplayGrid& grid = scroll_.GetGrid();
    std::vector<int32_t> levels;
    // Levels come column by column, top row first. Slots outside the grid give -1 and are skipped.
    for (int32_t column = first; column <= last; ++column) {
        for (int32_t row = 0; row < grid.GetRowsPerColumn(); ++row) {
            const int32_t level = grid.GetLevelAt(column, row);
            if (level >= 0) {
                levels.push_back(level);
            }
        }
    }
    return levels;
}

// Thumbnails, then their boards, then the locks over them: each layer of the
// whole grid before the next.
void FreeplayScreen::DrawThumbnails() {
    const std::vector<int32_t> levels = GetLevelsInColumns(firstColumn_, lastColumn_);
    kol::Sprite& thumb = thumb_->GetImageSprite();
    for (const int32_t level : levels) {
        const uint8_t grey = GetSlotGrey(level);
        // All slots share one thumbnail sprite, so each thumbnail sets its grey just before
        // drawing, and the sprite goes back to white afterwards.
        thumb.SetColor({grey, grey, grey, 255}, kol::kColorModulate);
        DrawAt(*thumb_, GetSlotOffset(level));
    }
    thumb.SetColor({255, 255, 255, 255}, kol::kColorModulate);
    for (const int32_t level : levels) {
        const uint8_t grey = GetSlotGrey(level);
        DrawBoard(level, GetSlotOffset(level), {grey, grey, grey, 255});
    }
    // DrawBoard leaves the tiles greyed, so they are set back to white here.
    for (const kol::RefCounterPtr<kol::TImage>& tile : tiles_) {
        tile->GetImageSprite().SetColor({255, 255, 255, 255}, kol::kColorModulate);
    }
    for (const int32_t level : levels) {
        // A lock covers every level above the available one.
        if (level > availableLevel_) {
            DrawAt(*thumbLocked_, GetSlotOffset(level));
        }
    }
}

// Every real cell whose tile counter names a tile image; border cells and
// holes stay empty.
void FreeplayScreen::DrawBoard(int32_t level, const kol::FloatPoint& offset, const kol::Color& grey) {
    const std::vector<kol::RefCounterPtr<Field>>& boards = state_->GetTuning().levelBoards;
    // A level outside the tuning's boards, or one without a board, gets no tiles.
    if (level < 0 || static_cast<size_t>(level) >= boards.size() || !boards[static_cast<size_t>(level)]) {
        return;
    }
    const Field& board = *boards[static_cast<size_t>(level)];
    for (const kol::RefCounterPtr<kol::TImage>& tile : tiles_) {
        tile->GetImageSprite().SetColor(grey, kol::kColorModulate);
    }
    const auto tileCount = static_cast<int32_t>(tiles_.size());
    for (int32_t y = 0; y < board.GetHeight(); ++y) {
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            const Cell* cell = board.GetCell({x, y});
            // A tile value with no sample is skipped along with missing cells. Otherwise cell (2,
            // 1) with 16-unit tiles is drawn at the slot offset plus (32, 16).
            if (cell == nullptr || cell->tile < 0 || cell->tile >= tileCount) {
                continue;
            }
            DrawAt(*tiles_[static_cast<size_t>(cell->tile)],
                   {offset.x + layout_.tileSize.x * static_cast<float>(x),
                    offset.y + layout_.tileSize.y * static_cast<float>(y)});
        }
    }
}

void FreeplayScreen::DrawUnlocks() {
    kol::Sprite& locked = thumbLocked_->GetImageSprite();
    for (const FreeplayUnlockEntry& entry : unlocks_) {
        locked.SetFramePosition(entry.frame);
        DrawAt(*thumbLocked_, GetSlotOffset(entry.level));
        if (entry.emitter && entry.emitter->GetEmitter().IsPlaying()) {
            entry.emitter->Draw();
        }
    }
    // The lock sprite goes back to frame 0, so the static locks in DrawThumbnails show their first
    // frame.
    locked.SetFramePosition(0.0f);
}

void FreeplayScreen::BeforeTransitionStart(kol::ScreenTransition& transition) {
    TModalScreen::BeforeTransitionStart(transition);
    // The transition's direction chooses between the open and close animations.
    animationPlayer_->StartByCondition(kol::ScreenAnimation::kStartByCode,
                                       transition.IsOpening() ? kOpenAnimation : kCloseAnimation);
}

void FreeplayScreen::OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) {
    // Only Escape reaches the base handler. Every other key press is checked for the cheat chord.
    if (key == kol::kKeyEscape) {
        TModalScreen::OnKeyDown(sender, key);
        return;
    }
    if (IsCheatChordHeld(sender)) {
        RunCheatInput();
    }
}

void FreeplayScreen::OnButtonClick(kol::TControl& button) {
    const std::string& name = button.GetId();
    // Prev and Next scroll by one page of columns.
    if (name == "Prev") {
        ScrollBy(-layout_.columnsShown);
    } else if (name == "Next") {
        ScrollBy(layout_.columnsShown);
    } else {
        TModalScreen::OnButtonClick(button);
    }
}

void FreeplayScreen::OnButtonLongPress(kol::TControl& button) {
    if (button.GetId() == "Close") {
        // A long press on Close opens the cheat input as well, again only under the debug switch.
        RunCheatInput();
    }
}

void FreeplayScreen::RunCheatInput() {
    const std::string command = RunDebugCheatInput(*manager_);
    if (!command.empty()) {
        HandleCheatCommand(command);
    }
}

bool FreeplayScreen::HandleCheatCommand(const std::string& command) {
    // Commands are compared in lower case.
    const std::string typed = kol::ToLowerUtf8(command);
    if (typed == kFrameRateCheat) {
        if (kol::impl::CursorScreen* cursorLayer = manager_->GetCursorLayer()) {
            cursorLayer->ShowFrameRate();
        }
        return true;
    }
    const std::string prefix = kLevelCheat;
    // Any command that does not start with the level prefix is reported as not handled.
    if (typed.rfind(prefix, 0) != 0) {
        return false;
    }
    const int32_t lastLevel = scroll_.GetGrid().GetLevelCount() - 1;
    int32_t target = lastLevel;
    if (typed != kAllLevelsCheat) {
        const int64_t number = kol::StringToIntOr(typed.substr(prefix.size()), 1);
        // The number counts from 1, so the prefix followed by 5 gives index 4, and a number too
        // large gives the last level. A missing or unreadable number reads as 1, which gives level
        // index 0.
        target = static_cast<int32_t>(std::min<int64_t>(number - 1, lastLevel));
    }
    // The cheat only ever raises the available level. A lower target changes nothing but still
    // counts as handled.
    if (target > availableLevel_) {
        GameStateAdventure& adventure = state_->GetAdventure();
        adventure.RaiseFreeplayAvailableLevel(target);
        // The available level is read back from the adventure state rather than taken as the
        // target.
        availableLevel_ = adventure.GetFreeplayAvailableLevel();
        // Levels opened by a cheat appear open at once.
        adventure.SetFreeplayShownLevel(availableLevel_);
        Refresh();
    }
    return true;
}

void FreeplayScreen::OnMouseDown(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) {
    TModalScreen::OnMouseDown(sender, event);
    // Only a left-button press can start a marker drag.
    if (event.button == kol::kMouseButtonLeft) {
        Press(MapToWorld(event.event));
    }
}

void FreeplayScreen::OnMouseMove(kol::MouseInputEventSource* /*sender*/, const kol::MouseInputEvent& event) {
    MoveTo(MapToWorld(event));
}

void FreeplayScreen::OnMouseUp(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) {
    if (event.button == kol::kMouseButtonLeft) {
        ReleaseAt(event.event);
    }
    TModalScreen::OnMouseUp(sender, event);
}

void FreeplayScreen::OnMouseLeave(kol::MouseInputEventSource* /*sender*/) {
    // Leaving the screen ends any drag and hides the tooltip.
    EndDrag();
    tooltip_->GetTooltip().Hide();
}

void FreeplayScreen::OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) {
    TModalScreen::OnTouchBegin(sender, touches);
    if (!touches.empty()) {
        // Only the first touch is followed.
        Press(MapToWorld(touches.front()));
    }
}

void FreeplayScreen::OnTouchMove(kol::TouchInputEventSource* /*sender*/, const kol::TouchList& touches) {
    if (!touches.empty()) {
        MoveTo(MapToWorld(touches.front()));
    }
}

void FreeplayScreen::OnTouchEnd(kol::TouchInputEventSource* sender, const kol::TouchList& touches) {
    if (!touches.empty()) {
        ReleaseAt(touches.front());
    }
    TModalScreen::OnTouchEnd(sender, touches);
}

void FreeplayScreen::OnTouchCancel(kol::TouchInputEventSource* /*sender*/,
                                   const kol::TouchList& /*touches*/) {
    EndDrag();
}

// A press on the marker takes all pointer input until the drag ends; the
// swipe recogniser sits the drag out.
void FreeplayScreen::Press(const kol::FloatPoint& world) {
    // A press counts only inside the marker's bounds at its current placement.
    if (!marker_ || !kol::IsPointInRect(world, marker_->GetImageSprite().GetBounds(true))) {
        return;
    }
    dragging_ = true;
    dragStart_ = world;
    swipeSubscription_.Reset();
    // Dropping the recogniser keeps a marker drag from also counting as a swipe.
    swipe_.Reset();
    kol::Window& window = *GetContext().GetWindow();
    // Both grabs send all mouse and touch input to this screen until ReleasePointer resets them.
    mouseGrab_ = kol::ExclusiveSinkGrab(window.GetMouseRelay(), &GetMouseRelay());
    touchGrab_ = kol::ExclusiveSinkGrab(window.GetTouchRelay(), &GetTouchRelay());
}

void FreeplayScreen::MoveTo(const kol::FloatPoint& world) {
    if (!dragging_) {
        return;
    }
    // The marker follows the horizontal distance from where the press began.
    scroll_.DragMarker(world.x - dragStart_.x);
    PlaceMarker();
}

void FreeplayScreen::ReleaseAt(const kol::MouseInputEvent& event) {
    if (dragging_) {
        EndDrag();
        return;
    }
    // A release with any hit depth other than the default one is ignored here.
    if (event.hitDepth != kol::MouseHitDepth{}) {
        return;
    }
    kol::SwipeInfo swipe;
    // A release that completes a swipe is left to OnGestureRecognized.
    if (swipe_ && swipe_->TestSwipe(event.x, event.y, swipe)) {
        return;
    }
    const kol::FloatPoint world = MapToWorld(event);
    // The bullet row is checked before the slide, so bullets take clicks even while the grid
    // slides. Picking a thumbnail waits until the grid is still.
    if (IsOnBulletRow(world)) {
        ClickBullet(world.x);
        return;
    }
    if (scroll_.IsSliding()) {
        return;
    }
    const int32_t level = FindLevelAt(world);
    // Only levels up to the available one can be chosen. The caller reads selectedLevel_ after the
    // play command.
    if (level >= 0 && level <= availableLevel_) {
        selectedLevel_ = level;
        CloseWithResult(kol::ModalResult::MakeCommand(kPlayCommand));
    }
}

void FreeplayScreen::EndDrag() {
    if (!dragging_) {
        return;
    }
    ReleasePointer();
    // The marker is dropped through the scroller before the buttons are brought up to date.
    scroll_.DropMarker();
    UpdateButtons();
}

void FreeplayScreen::ReleasePointer() {
    dragging_ = false;
    mouseGrab_.Reset();
    touchGrab_.Reset();
}

// The bullets' height, widened by a bullet step above and below.
bool FreeplayScreen::IsOnBulletRow(const kol::FloatPoint& world) const {
    const kol::FloatRect bullet = bulletAvailable_->GetImageSprite().GetBounds(true);
    // One bullet step is the margin on both sides. For example, a bullet from y 100 to 112 with a
    // step of 18 takes y from 82 up to but not including 130.
    return world.y >= bullet.top - layout_.bulletOffset.x && world.y < bullet.bottom + layout_.bulletOffset.x;
}

void FreeplayScreen::ClickBullet(float x) {
    const FreeplayGrid& grid = scroll_.GetGrid();
    const float origin = CentreOf(bulletAvailable_->GetImageSprite().GetBounds(true)).x;
    // x is measured from the bullet sample's centre, which is where bullet positions are counted
    // from.
    const int32_t clicked = grid.GetBulletAt(x - origin, layout_.bulletOffset.x);
    const int32_t current = grid.GetCurrentPage(scroll_.GetPosition());
    if (clicked != current) {
        // For example, on page 0 with 3 columns, clicking bullet 2 scrolls by 6 columns.
        ScrollBy((clicked - current) * layout_.columnsShown);
    }
}

kol::FloatRect FreeplayScreen::GetSlotBounds(int32_t level) const {
    const kol::FloatRect thumb = thumb_->GetImageSprite().GetBounds(true);
    const kol::FloatPoint offset = GetSlotOffset(level);
    return {thumb.left + offset.x, thumb.top + offset.y, thumb.right + offset.x, thumb.bottom + offset.y};
}

int32_t FreeplayScreen::FindLevelAt(const kol::FloatPoint& world) const {
    const int32_t position = scroll_.GetPosition();
    // Only the columns fully in view are tested, so partly visible neighbours cannot be picked.
    for (const int32_t level : GetLevelsInColumns(position, position + layout_.columnsShown - 1)) {
        if (kol::IsPointInRect(world, GetSlotBounds(level))) {
            return level;
        }
    }
    return -1;
}

void FreeplayScreen::OnGestureRecognized(kol::Gesture* /*gesture*/, const kol::SwipeInfo& swipe) {
    kol::MouseInputEvent start;
    start.x = swipe.startX;
    start.y = swipe.startY;
    // A swipe with no horizontal direction, or one that started on the bullet row, is ignored.
    // Otherwise the grid scrolls one page in the swipe's x direction.
    if (swipe.xDirection == 0 || IsOnBulletRow(MapToWorld(start))) {
        return;
    }
    ScrollBy(swipe.xDirection * layout_.columnsShown);
}

bool FreeplayScreen::HasTooltipAt(const kol::FloatPoint& world) {
    const int32_t level = FindLevelAt(world);
    // Only locked levels in view have a tooltip, and it shows the unlock text with no header.
    return level >= 0 && level > availableLevel_;
}

void FreeplayScreen::GetTooltipText(const kol::FloatPoint& world, std::string& text, std::string& header) {
    header.clear();
    text = HasTooltipAt(world) ? FindProjectText(kUnlockTextId) : std::string();
}

}  // namespace Ombrion
