#pragma once

#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TPanel.h"
#include "game/ui/PanelMoveAnimation.h"

namespace Ombrion {

// The four panels around a level's board, "UI" (the side panel), "Time",
// "Tools" and "BonusAccount", and the animations that slide them in and out
// together: on the small form factor the tools and the account slide with the
// side panel; elsewhere the time slides with it and the account with the tools.
class LevelPanels {
public:
    // Looks the panels up through the whole object tree; throws the engine's
    // not-found error when one is missing.
    explicit LevelPanels(const kol::TObjectList& objects);

    void Move(PanelMoveAnimation::Direction direction) const;
    void Update() const { PanelMoveAnimation::UpdateAll(animations_); }
    // Where the board's middle stands: in the middle of the room the panels
    // leave. On the small form factor the time bar takes room beside the side
    // panel only while it is shown.
    kol::FloatPoint ComputeBoardOffset(bool timeShown) const;

    kol::TPanel& GetUI() const { return *ui_; }
    kol::TPanel& GetTime() const { return *time_; }
    kol::TPanel& GetTools() const { return *tools_; }
    kol::TPanel& GetBonusAccount() const { return *bonusAccount_; }
    const std::vector<kol::RefCounterPtr<PanelMoveAnimation>>& GetAnimations() const { return animations_; }

private:
    void Slide(const kol::RefCounterPtr<kol::TPanel>& panel,
               const kol::RefCounterPtr<kol::TPanel>& settingsOf);

    kol::RefCounterPtr<kol::TPanel> ui_;
    kol::RefCounterPtr<kol::TPanel> time_;
    kol::RefCounterPtr<kol::TPanel> tools_;
    kol::RefCounterPtr<kol::TPanel> bonusAccount_;
    std::vector<kol::RefCounterPtr<PanelMoveAnimation>> animations_;
};

}  // namespace Ombrion
