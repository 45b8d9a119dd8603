/*
 * Runs the construction interface over the building map. It owns the map screen as a child, the
 * building chooser, the side panels, the description panel, the stone trails, the tutorial queue
 * and the sliding panels. A press first goes through Press: a hit on the chooser selects its
 * entry, and a hit on any panel sets pressedOnPanel_, which makes OnBuildingPicked ignore that
 * press; release, leave and cancel clear the flag. SelectBuilding and Deselect keep selected_, the
 * map's selection and the chooser in step. Each Update advances trails, slides, the chooser and
 * the hover countdown, then opens at most one story or tutorial popup. Building changes go through
 * ConstructionActions, and game-state events refresh the display or gain a blueprint.
 */
#include "game/construction/ConstructionUIScreen.h"

#include <algorithm>
#include <cctype>

#include "engine/core/base/StringUtils.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/ScreenAnimation.h"
#include "engine/ui/TButtonAnimation.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TimelineAnimation.h"
#include "game/modes/CheatChord.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/TutorialIds.h"

namespace Ombrion {

namespace {

// Looked up in this order; the last one is taken as playButton_, so "Play" must stay last.
constexpr const char* kPopupButtonNames[] = {"Up", "Down", "Menu", "Zoom", "Play"};

kol::WindowPoint PointOf(const kol::MouseInputEvent& event) {
    return {event.x, event.y};
}

std::string BuildingText(int32_t index, const char* key) {
    // The key is one-based: index 0 with "Name" gives "project/Buildings/building1/Name".
    return "project/Buildings/building" + std::to_string(index + 1) + "/" + key;
}

}  // namespace

ConstructionUIScreen::ConstructionUIScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                                           const kol::RefCounterPtr<GameState>& state,
                                           kol::ProgressInfo progress)
    : ConstructionUIScreen(manager, state, kLayoutPath, ConstructionScreen::kLayoutPath, progress) {}

ConstructionUIScreen::ConstructionUIScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                                           const kol::RefCounterPtr<GameState>& state,
                                           const std::string& layoutPath, const std::string& mapLayoutPath,
                                           kol::ProgressInfo progress)
    : TCompositeScreen(manager->GetContextPtr(),
                       kol::ScreenDescription::Find(layoutPath, kol::ScreenKind::Screen, nullptr),
                       progress.CreateSubProgress("ConstructionUI", 0.0f, 0.5f)),
      manager_(manager),
      animationPlayer_(
          std::make_unique<kol::ScreenAnimationPlayer>(kol::RefCounterPtr<kol::TObjectList>(&GetObjects()))),
      trails_(*this, *GetPropertiesNode()),
      state_(state),
      tutorials_(state) {
    // Made after this screen, the map hears each press after it: a press on
    // a panel is known before the map picks a building under it.
    map_ = kol::MakeRef<ConstructionScreen>(GetContextPtr(), state, mapLayoutPath,
                                            progress.CreateSubProgress("ConstructionScreen", 0.5f, 1.0f));
    // The cast picks the map's ConstructionScreenEventSink source among its bases.
    mapSubscription_ =
        kol::EventSubscription(static_cast<kol::EventSourceT<ConstructionScreenEventSink>&>(*map_), this);
    mapView_ = std::make_unique<MapView>(*map_);
    chooser_ = kol::MakeRef<ChooseBuildingPanelController>(*this, state_);
    // The actions get the map through mapView_, with the same trails and tutorial queue this
    // screen uses.
    actions_ =
        std::make_unique<ConstructionActions>(*this, state_, *chooser_, *mapView_, trails_, tutorials_);
    sidePanels_ = kol::MakeRef<AdditionalPanelController>(*this, state_, *this);
    const kol::TObjectList& objects = GetObjects();
    descriptionPanel_ = kol::FindRequiredObjectRecursive<kol::TPanel>(objects, "DescriptionPanel");
    balanceText_ = kol::FindRequiredObjectRecursive<kol::TText>(objects, "BalanceText");
    menuButton_ = kol::FindRequiredObjectRecursive<kol::TButton>(objects, "Menu");
    zoomButton_ = kol::FindRequiredObjectRecursive<kol::TButton>(objects, "Zoom");
    chooserPanel_ = kol::FindRequiredObject<kol::TPanel>(objects, "DisplaySelection");
    resourcePanel_ = kol::FindRequiredObject<kol::TPanel>(objects, "ResourceAmountPanel");
    menuPanel_ = kol::FindRequiredObject<kol::TPanel>(objects, "MenuPanel");
    // slides_ holds chooser, resource and menu in that order; PickStory reads slides_.front() as
    // the chooser's slide.
    for (const auto& panel : {chooserPanel_, resourcePanel_, menuPanel_}) {
        slides_.push_back(kol::MakeRef<PanelMoveAnimation>(panel));
    }
    // The map becomes a child screen of this composite screen.
    GetScreenList().Add(map_.Hold());
    animationSubscription_ = kol::EventSubscription(animationPlayer_->GetEvents(), this);
    stateSubscription_ =
        kol::EventSubscription(static_cast<kol::EventSourceT<GameStateEventSink>&>(*state_), this);
    // Starting from the current count keeps the balance from announcing stones already owned.
    shownBalance_ = state_->GetAdventure().GetStonesCount();
    // Seconds an entry must stay hovered before its building lights up; 2 when the layout omits
    // it.
    hoverThreshold_ = GetPropertiesNode()->GetFloat("HoverThreshold", 2.0f);
    for (const char* name : kPopupButtonNames) {
        popupButtons_.push_back(kol::FindRequiredObjectRecursive<kol::TButton>(objects, name));
    }
    playButton_ = popupButtons_.back();
}

// The parts that hold this screen's objects go before the objects.
ConstructionUIScreen::~ConstructionUIScreen() {
    // Subscriptions are reset before the parts they would call into.
    mapSubscription_.Reset();
    stateSubscription_.Reset();
    animationSubscription_.Reset();
    sidePanels_.Reset();
    actions_.reset();
    chooser_.Reset();
}

void ConstructionUIScreen::CloseWithResult(const kol::ModalResult& result) {
    result_ = result;
    if (kol::ModalResult::IsCommand(result, "GetBlueprint")) {
        // lastSelected_ survives a deselect, so the building chosen last receives the next
        // minigame's blueprint.
        state_->GetBuildings().SetBlueprintBuilding(lastSelected_);
    }
    Close();
}

void ConstructionUIScreen::OnButtonClick(kol::TControl& button) {
    const std::string& name = button.GetId();
    if (name == "Up" || name == "Down") {
        // Up scrolls by +1 entry and Down by -1, then the scroll buttons are graded for the new
        // position.
        chooser_->ScrollBy(name == "Up" ? 1 : -1);
        chooser_->GradeScrollButtons();
    } else if (name == "Build" || name == "Upgrade") {
        sidePanels_->PressButton(name);
    } else if (name == "Zoom") {
        menuButton_->SetEnabled(true);
        // Zoom leaves the selection: Menu comes back and Zoom goes.
        zoomButton_->SetEnabled(false);
        Deselect();
    } else {
        // Any other button closes the screen with its name as the command, after the pending
        // buildings' sounds stop.
        map_->StopBuildingSounds();
        CloseWithResult(kol::ModalResult::MakeCommand(name));
    }
}

void ConstructionUIScreen::SelectBuilding(int32_t index) {
    // Read before selected_ changes; StateOf answers Locked for an index without a building.
    const int32_t state = StateOf(index);
    const bool same = index == selected_;
    // Picking the selected building again toggles it off, leaving Menu enabled and Zoom disabled.
    menuButton_->SetEnabled(same);
    zoomButton_->SetEnabled(!same);
    if (same) {
        Deselect();
        return;
    }
    sidePanels_->ShowFor(index, state);
    map_->Select(index);
    // With nothing selected before, the description slides in. Switching from another building
    // hides it, and OnAnimationOver shows the new one when "hidedescription" ends. Either way the
    // sound plays only for a locked building.
    if (selected_ == -1) {
        ShowDescription(index, state == Locked);
    } else {
        HideDescription(StateOf(selected_) == Locked);
    }
    selected_ = index;
    lastSelected_ = index;
    // A selection cancels any hover countdown; Hover does nothing while something stays selected.
    hoverTime_ = 0.0f;
    hovered_ = -1;
    hoverDone_ = false;
}

void ConstructionUIScreen::Deselect() {
    map_->Deselect(false);
    if (selected_ != -1) {
        // The side panels and the description are updated for the building being left.
        sidePanels_->ShowFor(selected_, StateOf(selected_));
        HideDescription(StateOf(selected_) == Locked);
    }
    chooser_->Deselect();
    selected_ = -1;
}

void ConstructionUIScreen::Build(int32_t building) {
    if (actions_->Build(building)) {
        // The side panels change only when the build went through.
        sidePanels_->ShowFor(building, StateOf(building));
    }
}

void ConstructionUIScreen::Upgrade(int32_t building) {
    if (actions_->Upgrade(building)) {
        sidePanels_->ShowFor(building, StateOf(building));
    }
}

void ConstructionUIScreen::Refresh() {
    RefreshBalance();
    RefreshPlayButton();
    PickStory();
}

// The balance announces only stones beyond the most it has shown.
void ConstructionUIScreen::RefreshBalance() {
    const int32_t stones = state_->GetAdventure().GetStonesCount();
    if (stones > shownBalance_) {
        PlaySound("newstone");
        const auto burst = kol::FindRequiredObjectRecursive<kol::TParticleEmitter>(GetObjects(), "StonesPE");
        burst->SetEnabled(true);
        burst->GetEmitter().Restart();
        shownBalance_ = stones;
    }
    const std::string text = std::to_string(stones);
    if (balanceText_->GetTextGraphic().GetText() != text) {
        balanceText_->ShowText(text);
    }
}

// Nothing is left to play once the city is finished or every level is played.
void ConstructionUIScreen::RefreshPlayButton() {
    const BuildingsState& buildings = state_->GetBuildings();
    const LevelRecord& level = state_->GetAdventure().GetMainRecord();
    // The state at index GetBuildingsCount is read as the super building's; StateOf answers Locked
    // if no building has that index.
    const bool cityDone = StateOf(buildings.GetBuildingsCount()) == Complete;
    // A solved level moves the next level on: level 3 solved gives 4, unsolved 3; with 4 levels in
    // all, the first greys Play.
    const int32_t nextLevel = level.level + (level.levelSolved ? 1 : 0);
    kol::SetButtonGrayed(*playButton_, cityDone || nextLevel >= state_->GetLevelCount());
}

// The first rule that holds names the story of this visit.
void ConstructionUIScreen::PickStory() {
    const int32_t superState = StateOf(state_->GetBuildings().GetBuildingsCount());
    const LevelRecord& level = state_->GetAdventure().GetMainRecord();
    // The first rule that holds wins: the last-building and outro stories come before the intro,
    // and the construction intro only after level 0 is solved.
    if (superState == Unlocked && !state_->IsStoryShown(kLastBuildingStory)) {
        pendingStory_ = kLastBuildingStory;
    } else if (superState == Complete && !state_->IsStoryShown(kOutroStory)) {
        pendingStory_ = kOutroStory;
    } else if (!state_->IsStoryShown(kIntroStory)) {
        pendingStory_ = kIntroStory;
    } else if (!state_->IsStoryShown(kIntroConstructStory) && level.level == 0 && level.levelSolved) {
        pendingStory_ = kIntroConstructStory;
        // The map tutorial points at the first building whose blueprint is won; with none, only
        // the story is pending.
        for (int32_t index = 0; index < state_->GetBuildings().GetTotalCount(); ++index) {
            if (StateOf(index) != BlueprintWon) {
                continue;
            }
            const ChooserAnchor anchor = chooser_->GetAnchor(index);
            const PanelMoveAnimation& slide = *slides_.front();
            // The anchor is moved back by the chooser slide's position times its size on each
            // axis: position 0.5 and size (200, 100) take (100, 50) off.
            const kol::FloatPoint slid{slide.GetPosition() * slide.GetSize().x,
                                       slide.GetPosition() * slide.GetSize().y};
            QueueTutorial(kMapTutorial, {}, {anchor.dx, anchor.dy},
                          {anchor.point.x - slid.x, anchor.point.y - slid.y});
            break;
        }
    }
}

void ConstructionUIScreen::QueueTutorial(const std::string& id, const kol::FloatPoint& offset,
                                         const ArrowDirection& direction, const kol::FloatPoint& anchor) {
    // The parameters come in a different order from TutorialRequest's fields; this line puts each
    // in place, unforced.
    tutorials_.Queue({id, direction, anchor, offset, false});
}

void ConstructionUIScreen::ServeTutorialQueue() {
    // One request per call; TakeNext has already marked it seen before the popup opens.
    const std::optional<TutorialRequest> request = tutorials_.TakeNext();
    if (request) {
        RunTutorial(*request);
    }
}

void ConstructionUIScreen::RunTutorial(const TutorialRequest& request) {
    const TutorialPopup pattern(GetContextPtr(), state_, kol::ProgressInfo());
    const kol::RefCounterPtr<TutorialPopup> popup =
        ShowTutorialPopup(std::string(), request.direction, pattern, request.id);
    popup->PlaceAt(request.offset, request.anchor, kol::kAnchorNone, kol::kAnchorNone);
    manager_->ShowModal(popup, false, 0.0);
}

void ConstructionUIScreen::RunStory(const std::string& id) {
    manager_->ShowModal(kol::MakeRef<StoryPopup>(id, GetContextPtr(), kol::ProgressInfo()), true, 0.0);
}

bool ConstructionUIScreen::HandleCheatCommand(const std::string& command) {
    std::string typed = command;
    // The command is lower-cased before the prefix test.
    std::transform(typed.begin(), typed.end(), typed.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string prefix = kStoneCheat;
    // rfind at position 0 tests whether the command starts with the prefix.
    if (typed.rfind(prefix, 0) != 0) {
        return false;
    }
    GameStateAdventure& adventure = state_->GetAdventure();
    // The text after the prefix is the amount; text that does not parse adds the fallback 0.
    const int32_t more = kol::StringToIntOr(typed.substr(prefix.size()), 0);
    adventure.SetStonesCount(adventure.GetStonesCount() + more);
    // The balance, the side panels and the chooser all show the new stone count.
    Refresh();
    sidePanels_->Refresh();
    chooser_->Refresh();
    return true;
}

void ConstructionUIScreen::RunCheatInput() {
    const std::string command = RunDebugCheatInput(*manager_);
    if (!command.empty()) {
        HandleCheatCommand(command);
    }
}

void ConstructionUIScreen::OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) {
    TCompositeScreen::OnKeyDown(sender, key);
    if (IsCheatChordHeld(sender)) {
        RunCheatInput();
    }
}

void ConstructionUIScreen::OnMouseDown(kol::MouseInputEventSource* sender,
                                       const kol::MouseButtonEvent& event) {
    TCompositeScreen::OnMouseDown(sender, event);
    Press(PointOf(event.event));
}

void ConstructionUIScreen::OnMouseUp(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) {
    TCompositeScreen::OnMouseUp(sender, event);
    // A release clears the panel flag so the next map press counts.
    pressedOnPanel_ = false;
}

void ConstructionUIScreen::OnMouseMove(kol::MouseInputEventSource* sender,
                                       const kol::MouseInputEvent& event) {
    TCompositeScreen::OnMouseMove(sender, event);
    Hover(PointOf(event));
}

void ConstructionUIScreen::OnMouseLeave(kol::MouseInputEventSource* sender) {
    TCompositeScreen::OnMouseLeave(sender);
    pressedOnPanel_ = false;
}

void ConstructionUIScreen::OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) {
    TCompositeScreen::OnTouchBegin(sender, touches);
    if (!touches.empty()) {
        Press(PointOf(touches.front()));
    }
}

void ConstructionUIScreen::OnTouchEnd(kol::TouchInputEventSource* sender, const kol::TouchList& touches) {
    TCompositeScreen::OnTouchEnd(sender, touches);
    pressedOnPanel_ = false;
}

void ConstructionUIScreen::OnTouchMove(kol::TouchInputEventSource* sender, const kol::TouchList& touches) {
    TCompositeScreen::OnTouchMove(sender, touches);
    if (!touches.empty()) {
        Hover(PointOf(touches.front()));
    }
}

void ConstructionUIScreen::OnTouchCancel(kol::TouchInputEventSource* sender, const kol::TouchList& touches) {
    TCompositeScreen::OnTouchCancel(sender, touches);
    pressedOnPanel_ = false;
}

// A press on the chooser selects its entry; a press on any panel is kept
// from picking a building on the map below it.
void ConstructionUIScreen::Press(const kol::WindowPoint& point) {
    // The chooser is tested first, in window coordinates; a chooser hit still falls under the
    // panel test below.
    const int32_t entry = chooser_->HitTest(point);
    if (entry != -1) {
        chooser_->Select(entry);
        PlaySound("click");
        SelectBuilding(chooser_->GetMarkedEntry());
    }
    // Panel bounds are compared in this screen's world coordinates.
    if (IsOnPanel(ToWorld(point))) {
        pressedOnPanel_ = true;
    }
}

bool ConstructionUIScreen::IsOnPanel(const kol::FloatPoint& world) const {
    const kol::RefCounterPtr<kol::TPanel>& sidePanel = sidePanels_->GetPanel();
    // The side panel may be absent and is then skipped.
    if (sidePanel && kol::IsPointInRect(world, sidePanel->GetBounds())) {
        return true;
    }
    return std::ranges::any_of(
        std::initializer_list<const kol::TPanel*>{descriptionPanel_.Get(), chooserPanel_.Get(),
                                                  resourcePanel_.Get(), menuPanel_.Get()},
        [&world](const kol::TPanel* panel) { return kol::IsPointInRect(world, panel->GetBounds()); });
}

void ConstructionUIScreen::Hover(const kol::WindowPoint& point) {
    // Hover is ignored while a building is selected.
    if (selected_ != -1) {
        return;
    }
    const int32_t entry = chooser_->HitTest(point);
    // Moving within the same entry keeps the running countdown.
    if (entry == hovered_) {
        return;
    }
    if (hovered_ != -1) {
        map_->FadeOutHighlight(hovered_);
    }
    const int32_t state = entry == -1 ? Locked : StateOf(entry);
    // Only a building that can be built or take its blueprint starts a countdown. Moving from an
    // unlocked entry onto a locked one fades the first's highlight and clears hovered_.
    hovered_ = state == Unlocked || state == BlueprintWon ? entry : -1;
    hoverTime_ = 0.0f;
    hoverDone_ = false;
}

void ConstructionUIScreen::OnBuildingPicked(ConstructionScreen& /*screen*/, int32_t index) {
    // The map fires for every press, including one under a panel; the flag set in Press drops
    // those.
    if (index == -1 || pressedOnPanel_) {
        return;
    }
    chooser_->Select(index);
    PlaySound("click");
    SelectBuilding(index);
}

void ConstructionUIScreen::Update() {
    const float seconds = GetClock().delta;
    trails_.Update(seconds);
    PanelMoveAnimation::UpdateAll(slides_);
    chooser_->Update(seconds);
    TCompositeScreen::Update();
    AdvanceHover(seconds);
    OpenPopups();
}

void ConstructionUIScreen::AdvanceHover(float seconds) {
    // No countdown without a hovered entry, or while its building is lit already.
    if (hovered_ == -1 || map_->HasHighlight(hovered_)) {
        return;
    }
    hoverTime_ += seconds;
    // hoverDone_ allows one start per hover: with threshold 2 the building lights on the first
    // frame past 2 seconds.
    if (hoverTime_ > hoverThreshold_ && !hoverDone_ && selected_ == -1) {
        hoverDone_ = true;
        map_->StartHighlight(hovered_);
    }
}

// One popup a frame, once the screen has opened and the map's building
// animations are over.
void ConstructionUIScreen::OpenPopups() {
    // Both opening button animations must have ended, as OnAnimationOver records them.
    if (!IsActive() || !downButtonOpened_ || !playButtonOpened_ || map_->HasPendingBuildings()) {
        return;
    }
    // A pending story goes before any tutorial.
    if (!pendingStory_.empty()) {
        ShowPendingStory();
    } else {
        ServeTutorialQueue();
    }
}

void ConstructionUIScreen::ShowPendingStory() {
    // showingStory_ keeps a second story from starting while this one runs.
    if (showingStory_) {
        return;
    }
    showingStory_ = true;
    const std::string story = pendingStory_;
    map_->PauseBuildingSounds();
    RunStory(story);
    state_->MarkStoryShown(story);
    // A story picked again while this one ran is kept; only the one shown is cleared.
    if (pendingStory_ == story) {
        pendingStory_.clear();
    }
    map_->ResumeBuildingSounds();
    showingStory_ = false;
}

void ConstructionUIScreen::Render() {
    TCompositeScreen::Render();
    const kol::impl::ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    trails_.Draw();
    chooser_->Draw();
}

void ConstructionUIScreen::OnShown() {
    TCompositeScreen::OnShown();
    // The flags are cleared so no popup opens until "popupbuttons" has replayed the open
    // animations.
    downButtonOpened_ = false;
    playButtonOpened_ = false;
    Refresh();
    chooser_->Layout();
    chooser_->Refresh();
    for (const auto& slide : slides_) {
        slide->SetDirection(PanelMoveAnimation::Direction::In);
    }
    animationPlayer_->StartByCondition(kol::ScreenAnimation::kStartByCode, "popupbuttons");
    sidePanels_->Refresh();
}

void ConstructionUIScreen::OnHidden() {
    TCompositeScreen::OnHidden();
    for (const auto& slide : slides_) {
        slide->SetDirection(PanelMoveAnimation::Direction::Out);
    }
    // Leaving with a selection deselects and restores Menu and Zoom as a deselect by the Zoom
    // button does.
    if (selected_ != -1) {
        Deselect();
        menuButton_->SetEnabled(true);
        zoomButton_->SetEnabled(false);
    }
}

// A closed screen comes back with its buttons popping up and the map zoomed out.
void ConstructionUIScreen::OnTransitionFinished(kol::ScreenTransition& transition) {
    if (!transition.IsOpening()) {
        // Hidden in the component the screen animations write, so that
        // "popupbuttons" brings them back.
        for (const auto& button : popupButtons_) {
            kol::impl::TButtonAnimation& look = button->GetCore().GetAnimation();
            look.SetScale(0.0f, 0.0f, kol::TimelineAnimation::kDefaultComponent);
            look.SetAlpha(0.0f, kol::TimelineAnimation::kDefaultComponent);
        }
        const int32_t mapSelected = map_->GetSelectedBuilding();
        if (mapSelected != -1) {
            map_->FadeOutHighlight(mapSelected);
        }
        // The map is deselected and zoomed out at once, not animated, while the screen is out of
        // view.
        map_->Deselect(true);
        map_->ResetZoom();
        if (lastSelected_ != -1) {
            map_->EndHighlight(lastSelected_);
        }
    }
    TCompositeScreen::OnTransitionFinished(transition);
}

void ConstructionUIScreen::OnProgressLoaded(GameState& /*state*/) {
    // A loaded profile resets the selection and every display. shownBalance_ 0 makes the next
    // refresh announce the whole balance when it is above 0.
    selected_ = -1;
    map_->Deselect(false);
    menuButton_->SetEnabled(true);
    zoomButton_->SetEnabled(false);
    sidePanels_->Reset();
    if (descriptionShown_) {
        HideDescription(false);
    }
    chooser_->Deselect();
    chooser_->ResetScroll();
    chooser_->GradeScrollButtons();
    chooser_->Refresh();
    map_->SetViewsFromStates();
    shownBalance_ = 0;
}

void ConstructionUIScreen::OnLevelSolved(GameState& state, int32_t mode) {
    // Only an adventure level played as the minigame gains a blueprint.
    if (mode == GameMode::Adventure && state.GetAdventure().IsMinigameActive()) {
        actions_->GainBlueprint();
    }
}

void ConstructionUIScreen::OnBuildingAnimationFinished(ConstructionScreen& /*screen*/) {
    Refresh();
    // Each finished building refreshes the balance, the play button and the story, then sets off a
    // firework over the selected building.
    map_->LaunchFirework();
}

void ConstructionUIScreen::OnAnimationOver(kol::ScreenAnimationPlayer& /*player*/,
                                           kol::ScreenAnimation& animation) {
    const std::string& condition = animation.GetStartConditionParam();
    if (condition == "hidedescription" && selected_ != -1) {
        ShowDescription(selected_, StateOf(selected_) == Locked);
    }
    // Queued once, when the second open animation ends: if Down ends and then Play, only Play's
    // end queues the tutorial.
    const bool wasOpened = downButtonOpened_ && playButtonOpened_;
    if (animation.GetName() == "open_DownButton") {
        downButtonOpened_ = true;
    } else if (animation.GetName() == "open_PlayButton") {
        playButtonOpened_ = true;
    }
    if (!wasOpened && downButtonOpened_ && playButtonOpened_) {
        QueueUpgradeTutorial();
    }
}

// The first building the stones can upgrade now is pointed at.
void ConstructionUIScreen::QueueUpgradeTutorial() {
    const BuildingsState& buildings = state_->GetBuildings();
    for (int32_t index = 0; index < buildings.GetBuildingsCount(); ++index) {
        // The first Built building whose upgrade cost the stones cover is the only one pointed at.
        if (StateOf(index) == Built && buildings.CanPay(buildings.GetBuilding(index).upgradingCost)) {
            const ChooserAnchor anchor = chooser_->GetAnchor(index);
            QueueTutorial(kMapUpgradeTutorial, {}, {anchor.dx, anchor.dy}, anchor.point);
            return;
        }
    }
}

void ConstructionUIScreen::ShowDescription(int32_t index, bool withSound) {
    if (withSound) {
        PlaySound("interface_movein");
    }
    // The text is given as a key built from the one-based building number.
    kol::FindRequiredObjectRecursive<kol::TText>(GetObjects(), "BuildingName")
        ->SetText(BuildingText(index, "Name"));
    kol::FindRequiredObjectRecursive<kol::TText>(GetObjects(), "Description")
        ->SetText(BuildingText(index, "Description"));
    animationPlayer_->StartByCondition(kol::ScreenAnimation::kStartByCode, "showdescription");
    descriptionShown_ = true;
}

void ConstructionUIScreen::HideDescription(bool withSound) {
    if (withSound) {
        PlaySound("interface_moveout");
    }
    animationPlayer_->StartByCondition(kol::ScreenAnimation::kStartByCode, "hidedescription");
    descriptionShown_ = false;
}

int32_t ConstructionUIScreen::StateOf(int32_t index) const {
    const BuildingsState& buildings = state_->GetBuildings();
    // Any index out of range, -1 included, reads as Locked.
    return index >= 0 && index < buildings.GetTotalCount() ? buildings.GetBuilding(index).state : Locked;
}

kol::FloatPoint ConstructionUIScreen::ToWorld(const kol::WindowPoint& point) const {
    return kol::MapWindowToWorld(point, GetWorldProjection()->GetMapping(*GetContext().GetWindow()));
}

void ConstructionUIScreen::PlaySound(const std::string& event) const {
    GetContext().GetSoundEngine().Play(event);
}

}  // namespace Ombrion
