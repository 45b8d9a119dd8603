#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/ExclusiveSinkGrab.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/Gesture.h"
#include "engine/platform/SwipeGesture.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/ScreenAnimationPlayer.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TooltipController.h"
#include "game/modes/ButtonTwinkles.h"
#include "game/modes/FreeplayLayout.h"
#include "game/modes/FreeplayScroll.h"
#include "game/modes/FreeplayUnlocks.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The chooser of an adventure level to play again, "project/Screens/Freeplay":
// a grid of board thumbnails in pages of columns, each page numbered along
// its rows, of which a page is in view. The grid scrolls a page at a time
// through "Prev" and "Next", a swipe, a click on the page bullets, or by
// dragging the optional "Marker" along the bullets. Levels up to the adventure's highest solved level can be
// chosen; the others lie under the locked image with a tooltip, and those that have become available since
// the chooser was last shown play its unlock animation once. A chosen level closes the popup with the command
// "Play" (GetSelectedLevel tells which); any other button closes it with its name, Escape with no answer.
// Each show saves the progress.
class FreeplayScreen : public kol::TModalScreen,
                       public kol::GestureEventSink,
                       public kol::TooltipControllerListener {
public:
    static constexpr const char* kLayoutPath = "project/Screens/Freeplay";
    static constexpr const char* kTooltipPath = "project/Tooltips/TooltipGame";
    static constexpr const char* kUnlockTextId = "Screens/Freeplay/Unlock";
    static constexpr const char* kPlayCommand = "Play";
    // Typed into the cheat input: the frame-rate display on or off.
    static constexpr const char* kFrameRateCheat = "dargelunot";
    // Typed alone, every level becomes available; followed by a number n,
    // the levels up to n.
    static constexpr const char* kLevelCheat = "quibdromzetkav";
    static constexpr const char* kAllLevelsCheat = "quibdromzetkavixo";

    // The chooser over the state's levels. Throws the engine's not-found
    // error without "Samples/TImage" or one of its images "Thumb",
    // "ThumbLocked", "BulletAvailable" and "BulletBlocked", and an error
    // naming the key for a page size below 1 or a thumbnail or bullet step
    // of 0 or less.
    FreeplayScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                   const kol::RefCounterPtr<GameState>& state, kol::ProgressInfo progress);
    ~FreeplayScreen() override;

    void Reload(kol::ProgressInfo progress) override;
    void Update() override;
    void Render() override;
    void BeforeTransitionStart(kol::ScreenTransition& transition) override;

    void OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) override;
    void OnButtonClick(kol::TControl& button) override;
    void OnButtonLongPress(kol::TControl& button) override;
    void OnMouseDown(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseMove(kol::MouseInputEventSource* sender, const kol::MouseInputEvent& event) override;
    void OnMouseUp(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseLeave(kol::MouseInputEventSource* sender) override;
    void OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchMove(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchEnd(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchCancel(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;

    // GestureEventSink: a swipe that did not start on the bullet row turns a page.
    void OnGestureRecognized(kol::Gesture* gesture, const kol::SwipeInfo& swipe) override;

    // TooltipControllerListener: the locked thumbnails tell how they open.
    bool HasTooltipAt(const kol::FloatPoint& world) override;
    void GetTooltipText(const kol::FloatPoint& world, std::string& text, std::string& header) override;

    // Scrolls by delta columns, sliding; never past the first or last position.
    void ScrollBy(int32_t delta);
    // The commands of the cheat input, on its lower-case text; true for one of them.
    bool HandleCheatCommand(const std::string& command);

    // The level the last "Play" chose, -1 before.
    int32_t GetSelectedLevel() const { return selectedLevel_; }
    int32_t GetAvailableLevel() const { return availableLevel_; }
    const FreeplayLayout& GetLayout() const { return layout_; }
    const FreeplayScroll& GetScroll() const { return scroll_; }
    const std::vector<FreeplayUnlockEntry>& GetUnlocks() const { return unlocks_; }
    float GetSlideInOffset() const { return slideInOffset_; }
    bool IsDragging() const { return dragging_; }
    int32_t GetFirstDrawnColumn() const { return firstColumn_; }
    int32_t GetLastDrawnColumn() const { return lastColumn_; }
    // Where level's thumbnail is drawn, relative to the Thumb image's own place.
    kol::FloatPoint GetSlotOffset(int32_t level) const;
    // The world rectangle of level's thumbnail as it is drawn now.
    kol::FloatRect GetSlotBounds(int32_t level) const;
    // The grey level of level's thumbnail: 255 inside the page in view,
    // down to the layout's ModulateColor outside it.
    uint8_t GetSlotGrey(int32_t level) const;
    // The level whose thumbnail lies under the world point among the page in
    // view, or -1.
    int32_t FindLevelAt(const kol::FloatPoint& world) const;
    // Null without a "Prev" or "Next" button.
    kol::TButton* GetPrevButton() const { return prev_.Get(); }
    kol::TButton* GetNextButton() const { return next_.Get(); }
    // Null without a "Marker" sample.
    kol::TImage* GetMarker() const { return marker_.Get(); }
    kol::TooltipController& GetTooltipController() const { return *tooltip_; }

protected:
    void OnShow(int parameter) override;

private:
    void FindButtons();
    void LoadSamples();
    void LoadEmitters();
    void Refresh();
    void UpdateButtons();
    void PlaceMarker();
    void RebuildUnlocks();

    void UpdateVisibleArea();
    void UpdateUnlocks(float seconds);

    void DrawBullets();
    void DrawThumbnails();
    void DrawBoard(int32_t level, const kol::FloatPoint& offset, const kol::Color& grey);
    void DrawUnlocks();

    void Press(const kol::FloatPoint& world);
    void MoveTo(const kol::FloatPoint& world);
    void ReleaseAt(const kol::MouseInputEvent& event);
    void EndDrag();
    void ReleasePointer();
    bool IsOnBulletRow(const kol::FloatPoint& world) const;
    void ClickBullet(float x);
    void RunCheatInput();
    float GetThumbFrameEnd() const;
    // The levels of the columns first to last, column by column.
    std::vector<int32_t> GetLevelsInColumns(int32_t first, int32_t last) const;

    kol::RefCounterPtr<kol::ScreenManager> manager_;
    kol::RefCounterPtr<GameState> state_;
    FreeplayLayout layout_;
    FreeplayScroll scroll_;
    int32_t availableLevel_ = -1;
    int32_t selectedLevel_ = -1;
    float slideInOffset_ = 0.0f;
    float slideInSpeed_ = 0.0f;
    int32_t firstColumn_ = 0;
    int32_t lastColumn_ = 0;
    kol::FloatRect visibleArea_;
    bool dragging_ = false;
    kol::FloatPoint dragStart_;
    std::vector<FreeplayUnlockEntry> unlocks_;

    kol::RefCounterPtr<kol::TObjectList> samples_;
    kol::RefCounterPtr<kol::TImage> thumb_;
    kol::RefCounterPtr<kol::TImage> thumbLocked_;
    kol::RefCounterPtr<kol::TImage> marker_;
    kol::RefCounterPtr<kol::TImage> bulletAvailable_;
    kol::RefCounterPtr<kol::TImage> bulletBlocked_;
    std::vector<kol::RefCounterPtr<kol::TImage>> tiles_;
    kol::RefCounterPtr<kol::TParticleEmitter> unlockEmitter_;
    // The glitter of "Back", "Prev" and "Next" ("SamplesPE/Twinkle").
    ButtonTwinkles twinkles_;
    kol::RefCounterPtr<kol::TButton> prev_;
    kol::RefCounterPtr<kol::TButton> next_;

    std::unique_ptr<kol::ScreenAnimationPlayer> animationPlayer_;
    kol::RefCounterPtr<kol::TooltipController> tooltip_;
    kol::RefCounterPtr<kol::SwipeGesture> swipe_;
    kol::EventSubscription swipeSubscription_;
    // The window's pointer input, held while the marker is dragged.
    kol::ExclusiveSinkGrab mouseGrab_;
    kol::ExclusiveSinkGrab touchGrab_;
};

}  // namespace Ombrion
