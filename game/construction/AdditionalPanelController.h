#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/ScreenAnimationPlayer.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TPanel.h"
#include "game/construction/BuildingActions.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The side panel of the construction screen for the selected building: by
// the building's state the blueprint panel ("BlueprintPanel", state 1), the
// build panel ("BuildPanel", 2), the upgrade panel ("UpgradePanel", 3) or the
// done panel ("DonePanel", 4), found anywhere in the screen's object tree; a
// locked building plays "building_locked" and shows none. It fills the
// panel's benefit texts and icons and its cost, grays the action button when
// the stones fall short, and slides the panels in and out with the screen's
// animations of the conditions "show<kind>" and "hide<kind>": one panel has
// left before the next comes in.
class AdditionalPanelController : public kol::RefCounter, public kol::ScreenAnimationPlayerEventSink {
public:
    // The screen and the actions outlive the controller.
    AdditionalPanelController(kol::TScreen& screen, const kol::RefCounterPtr<GameState>& state,
                              BuildingActions& actions);
    ~AdditionalPanelController() override;
    AdditionalPanelController(const AdditionalPanelController&) = delete;
    AdditionalPanelController& operator=(const AdditionalPanelController&) = delete;

    // Shows the panel of the state for the building. Asked again for the
    // building and state it shows, it hides the panel. While a panel is
    // shown, the new one waits for the old one's hide animations. A state
    // that is no building state code throws and changes nothing.
    void ShowFor(int32_t building, int32_t state);
    // Fills the shown panel again from the building's record and the stones;
    // a panel leaving after its building was deselected keeps what it shows.
    void Refresh();
    // Takes the shown panel off at once, without its hide animations.
    void DropPanel();
    // The screen's full reset: the panel goes at once, and no building and no
    // waiting panel are left.
    void Reset();
    // The screen hands the side panel's button clicks here. "Build" on the
    // build panel and "Upgrade" on the upgrade panel ask for their action
    // when the stones cover its cost now, whatever the button shows. True
    // when the action was asked for.
    bool PressButton(const std::string& name);

    int32_t GetBuilding() const { return building_; }
    int32_t GetPanelType() const { return panelType_; }
    // None while no panel is shown.
    const kol::RefCounterPtr<kol::TPanel>& GetPanel() const { return panel_; }
    // A panel is sliding in or out.
    bool IsAnimating() const;

    void OnAnimationOver(kol::ScreenAnimationPlayer& player, kol::ScreenAnimation& animation) override;

private:
    // The panel of the panel type in, then filled.
    void ShowPanel();
    // Starts the hide animations of the shown panel; a panel without any
    // leaves at once.
    void StartHide();
    void FinishHide();
    bool IsHideAnimation(const kol::ScreenAnimation& animation) const;
    bool IsHidePlaying() const;

    void FillBuildPanel();
    void FillUpgradePanel();
    void FillDonePanel();
    // The cost, the action button's look and its emitter by whether the stones cover it.
    void FillCost(const std::string& buttonName, const std::string& emitterName, int32_t cost) const;
    void RemoveIcons();
    // An icon of the panel's sample with the sample's source and the suffix.
    kol::RefCounterPtr<kol::TImage> MakeIcon(const std::string& sampleName, const std::string& suffix) const;
    // The icons go before "BenefitDone", so that it draws over them.
    void InsertIcons() const;
    // The text id "TextId" of the panel's text object followed by the suffix.
    std::string GetTextIdOf(const std::string& textName, const std::string& suffix) const;
    void SetText(const std::string& textName, const std::string& textId) const;
    // The building's benefit text; the time tool's with "_timed" or "_zen".
    std::string GetBenefitKey() const;

    kol::TScreen& screen_;
    kol::RefCounterPtr<GameState> state_;
    BuildingActions& actions_;
    kol::RefCounterPtr<kol::TPanel> panel_;
    std::unique_ptr<kol::ScreenAnimationPlayer> animationPlayer_;
    kol::EventSubscription animationSubscription_;
    kol::RefCounterPtr<kol::TImage> firstIcon_;
    kol::RefCounterPtr<kol::TImage> secondIcon_;
    int32_t panelType_ = Locked;
    std::string hideCondition_;
    bool switchPending_ = false;
    int32_t building_ = -1;
};

}  // namespace Ombrion
