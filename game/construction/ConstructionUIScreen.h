#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/WorldProjection.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/TCompositeScreen.h"
#include "engine/ui/ScreenAnimationPlayer.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TText.h"
#include "game/construction/AdditionalPanelController.h"
#include "game/construction/BuildingActions.h"
#include "game/construction/ChooseBuildingPanelController.h"
#include "game/construction/ConstructionActions.h"
#include "game/construction/ConstructionScreen.h"
#include "game/construction/ConstructionScreenEventSink.h"
#include "game/construction/ConstructionTutorialQueue.h"
#include "game/state/GameState.h"
#include "game/state/GameStateEventSink.h"
#include "game/ui/PanelMoveAnimation.h"
#include "game/ui/StoryPopup.h"
#include "game/ui/TrailEffects.h"
#include "game/ui/TutorialPopup.h"

namespace Ombrion {

// The entry of the construction layer, kept for the whole run: the building
// map (the child screen "ConstructionScreen") with the chooser, the side
// panels, the description of the selected building, the stone balance and
// the menu, zoom and play buttons over it. It carries out the construction
// actions, shows the construction stories and how-to-play popups, and closes
// with a command result named by the button that left it ("Play",
// "GetBlueprint", "Menu").
//
// Layout "project/Screens/ConstructionUI": the panels "DisplaySelection",
// "ResourceAmountPanel" and "MenuPanel" (each sliding in and out), the panel
// "DescriptionPanel" with the texts "BuildingName" and "Description", the
// text "BalanceText", the emitter "StonesPE", the buttons "Up", "Down",
// "Menu", "Zoom" and "Play", the side panels and the trail emitter
// "UseStone"; "Properties/HoverThreshold" (seconds, 2).
class ConstructionUIScreen : public kol::TCompositeScreen,
                             public BuildingActions,
                             public kol::ScreenAnimationPlayerEventSink,
                             public GameStateEventSink,
                             public ConstructionScreenEventSink {
public:
    static constexpr const char* kLayoutPath = "project/Screens/ConstructionUI";
    // Typed into the cheat input (the house's cheat chord) with a count: that many stones more.
    static constexpr const char* kStoneCheat = "rapvoltexim";

    // Throws the T-object-not-found error for a missing named object.
    // The popups run through the manager.
    ConstructionUIScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                         const kol::RefCounterPtr<GameState>& state, kol::ProgressInfo progress);
    // The screen and the map of other layouts.
    ConstructionUIScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                         const kol::RefCounterPtr<GameState>& state, const std::string& layoutPath,
                         const std::string& mapLayoutPath, kol::ProgressInfo progress);
    ~ConstructionUIScreen() override;

    const kol::ModalResult& GetResult() const { return result_; }
    // Stores the result and closes the screen. Leaving for the minigame
    // ("GetBlueprint") chooses the last selected building for its blueprint.
    virtual void CloseWithResult(const kol::ModalResult& result);

    void OnButtonClick(kol::TControl& button) override;
    // Selects the building, or deselects it when it is the selected one.
    void SelectBuilding(int32_t index);
    void Deselect();
    // The balance, the play button, and the story or tutorial of the first visit.
    void Refresh();
    void QueueTutorial(const std::string& id, const kol::FloatPoint& offset, const ArrowDirection& direction,
                       const kol::FloatPoint& anchor);
    // Shows the first tutorial of the queue that is still to be shown.
    void ServeTutorialQueue();
    // Adds the stones of a "rapvoltexim<count>" command; false for another text.
    bool HandleCheatCommand(const std::string& command);

    void Build(int32_t building) override;
    void Upgrade(int32_t building) override;

    void OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) override;
    void OnMouseDown(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseUp(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseMove(kol::MouseInputEventSource* sender, const kol::MouseInputEvent& event) override;
    void OnMouseLeave(kol::MouseInputEventSource* sender) override;
    void OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchEnd(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchMove(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchCancel(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;

    void Update() override;
    void Render() override;
    void OnTransitionFinished(kol::ScreenTransition& transition) override;

    void OnProgressLoaded(GameState& state) override;
    void OnLevelSolved(GameState& state, int32_t mode) override;
    void OnBuildingAnimationFinished(ConstructionScreen& screen) override;
    void OnBuildingPicked(ConstructionScreen& screen, int32_t index) override;
    void OnAnimationOver(kol::ScreenAnimationPlayer& player, kol::ScreenAnimation& animation) override;

    ConstructionScreen& GetMap() const { return *map_; }
    ChooseBuildingPanelController& GetChooser() const { return *chooser_; }
    AdditionalPanelController& GetSidePanels() const { return *sidePanels_; }
    const ConstructionTutorialQueue& GetTutorialQueue() const { return tutorials_; }
    TrailEffects& GetTrails() { return trails_; }
    int32_t GetSelectedBuilding() const { return selected_; }
    int32_t GetLastSelectedBuilding() const { return lastSelected_; }
    int32_t GetHoveredBuilding() const { return hovered_; }
    int32_t GetShownBalance() const { return shownBalance_; }
    bool IsPressedOnPanel() const { return pressedOnPanel_; }
    bool IsDescriptionShown() const { return descriptionShown_; }
    // Empty while no story waits.
    const std::string& GetPendingStory() const { return pendingStory_; }

protected:
    void OnShown() override;
    void OnHidden() override;
    // Run the story's popup and the tutorial's popup modally.
    virtual void RunStory(const std::string& id);
    virtual void RunTutorial(const TutorialRequest& request);

private:
    // The construction map as the actions see it.
    class MapView final : public BuildingMap {
    public:
        explicit MapView(ConstructionScreen& map) : map_(map) {}
        void SetBuildingState(int32_t state, int32_t index, bool animate) override {
            map_.SetBuildingState(state, index, animate);
        }
        void AddPending(int32_t index) override { map_.AddPending(index); }
        kol::FloatPoint GetBuildingWindowPosition(int32_t index) const override {
            return map_.GetBuildingWindowPosition(index);
        }

    private:
        ConstructionScreen& map_;
    };

    int32_t StateOf(int32_t index) const;
    kol::FloatPoint ToWorld(const kol::WindowPoint& point) const;
    void Press(const kol::WindowPoint& point);
    void Hover(const kol::WindowPoint& point);
    bool IsOnPanel(const kol::FloatPoint& world) const;
    void ShowDescription(int32_t index, bool withSound);
    void HideDescription(bool withSound);
    void AdvanceHover(float seconds);
    void OpenPopups();
    void ShowPendingStory();
    void RefreshBalance();
    void RefreshPlayButton();
    void PickStory();
    void QueueUpgradeTutorial();
    void RunCheatInput();
    void PlaySound(const std::string& event) const;

    kol::ModalResult result_;
    kol::RefCounterPtr<kol::ScreenManager> manager_;
    std::unique_ptr<kol::ScreenAnimationPlayer> animationPlayer_;
    TrailEffects trails_;
    kol::RefCounterPtr<GameState> state_;
    kol::ScreenRefCounterPtr<ConstructionScreen> map_;
    std::unique_ptr<MapView> mapView_;
    ConstructionTutorialQueue tutorials_;
    kol::RefCounterPtr<ChooseBuildingPanelController> chooser_;
    std::unique_ptr<ConstructionActions> actions_;
    kol::RefCounterPtr<AdditionalPanelController> sidePanels_;
    std::vector<kol::RefCounterPtr<PanelMoveAnimation>> slides_;
    kol::RefCounterPtr<kol::TPanel> descriptionPanel_;
    kol::RefCounterPtr<kol::TPanel> chooserPanel_;
    kol::RefCounterPtr<kol::TPanel> resourcePanel_;
    kol::RefCounterPtr<kol::TPanel> menuPanel_;
    kol::RefCounterPtr<kol::TText> balanceText_;
    kol::RefCounterPtr<kol::TButton> menuButton_;
    kol::RefCounterPtr<kol::TButton> zoomButton_;
    kol::RefCounterPtr<kol::TButton> playButton_;
    std::vector<kol::RefCounterPtr<kol::TButton>> popupButtons_;
    int32_t shownBalance_ = 0;
    int32_t selected_ = -1;
    int32_t lastSelected_ = -1;
    int32_t hovered_ = -1;
    float hoverTime_ = 0.0f;
    float hoverThreshold_ = 2.0f;
    bool hoverDone_ = false;
    bool pressedOnPanel_ = false;
    bool descriptionShown_ = false;
    bool downButtonOpened_ = false;
    bool playButtonOpened_ = false;
    bool showingStory_ = false;
    std::string pendingStory_;
    kol::EventSubscription animationSubscription_;
    kol::EventSubscription stateSubscription_;
    kol::EventSubscription mapSubscription_;
};

}  // namespace Ombrion
