#include "game/modes/ToolTutorials.h"

#include <optional>

#include "engine/core/resources/GraphicsSetScale.h"
#include "game/board/field/ScaleByWorldFactor.h"
#include "game/state/GameMode.h"
#include "game/state/ToolRecord.h"
#include "game/state/TutorialIds.h"
#include "game/ui/DefaultUIBinding.h"
#include "game/ui/PositionBindingTObject.h"
#include "game/ui/TutorialPopup.h"

namespace Ombrion {

namespace {

// A tool's tutorial stands this far from its slot, before the graphics set's scale.
constexpr float kTutorialDistance = 35.0f;

// Where a popup points from, and where it stands from its slot.
struct PopupSide {
    ArrowDirection arrow;
    kol::FloatPoint offset;
};

// The popup points at the slot from the side of the board: the first tools
// from the right, the middle ones from above, the last ones from the left.
PopupSide SideOfSlot(int32_t kind) {
    const float d = kol::ScaleByGraphicsSet(kTutorialDistance);
    if (kind <= ToolKind::Octopus) {
        return {{-1, 1}, {d, -d}};
    }
    if (kind <= ToolKind::Bolt) {
        return {{0, 1}, {0.0f, -d}};
    }
    return {{1, 1}, {-d, -d}};
}

}  // namespace

ToolTutorials::ToolTutorials(GameState& state, const ToolStatus& status, TutorialPopupHost& host,
                             ToolTooltip& tooltip, ToolsPanelDropout* dropout)
    : state_(state), status_(status), host_(host), tooltip_(tooltip), dropout_(dropout) {}

void ToolTutorials::ShowHint(int32_t kind, const ToolSlotView& slot) {
    Show(kind, slot, GetToolTutorialId(status_.GetTextName(kind)));
}

void ToolTutorials::ShowLaterTools(int32_t kind, const ToolSlotView& slot) {
    Show(kind, slot, kLaterToolsTutorial);
}

void ToolTutorials::Show(int32_t kind, const ToolSlotView& slot, const std::string& tutorialId) {
    if (status_.GetMode() == GameMode::Tournament || state_.IsTutorialShown(tutorialId)) {
        return;
    }
    tooltip_.Hide();
    const PopupSide place = SideOfSlot(kind);
    const auto binding = kol::MakeRef<DefaultUIBinding>(
        kol::MakeRef<PositionBindingTObject>(kol::RefCounterPtr<kol::TObject>(slot.GetActive())));
    const kol::RefCounterPtr<TutorialPopup> popup =
        ShowTutorialPopup("", place.arrow, host_.GetTutorialTemplate(), tutorialId);
    popup->PlaceAtBinding(binding, ScaleByWorldFactor(place.offset));
    state_.MarkTutorialShown(tutorialId);
    Run(popup);
}

void ToolTutorials::Run(const kol::RefCounterPtr<TutorialPopup>& popup) {
    std::optional<ToolsPanelDropout::ScopedHold> hold;
    if (dropout_ != nullptr) {
        hold.emplace(*dropout_);
    }
    host_.RunTutorialPopup(popup);
}

}  // namespace Ombrion
