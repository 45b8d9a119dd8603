/*
 * Finds the four level panels by name and builds one slide animation per panel, all driven by Move
 * and Update together. Which panels share settings depends on the form factor. The same check
 * decides how far the board is shifted to sit in the room the panels leave.
 */
#include "game/modes/LevelPanels.h"

#include "engine/core/resources/PlatformSingleton.h"
#include "engine/stdscreens/ScreenObjects.h"

namespace Ombrion {

namespace {

constexpr int kFormFactorM2 = 2;

float PanelWidth(const kol::TPanel& panel) {
    const kol::FloatRect bounds = panel.GetPanelBounds(false);
    return bounds.right - bounds.left;
}

float PanelHeight(const kol::TPanel& panel) {
    const kol::FloatRect bounds = panel.GetPanelBounds(false);
    return bounds.bottom - bounds.top;
}

}  // namespace

LevelPanels::LevelPanels(const kol::TObjectList& objects)
    : ui_(kol::FindRequiredObjectRecursive<kol::TPanel>(objects, "UI")),
      time_(kol::FindRequiredObjectRecursive<kol::TPanel>(objects, "Time")),
      tools_(kol::FindRequiredObjectRecursive<kol::TPanel>(objects, "Tools")),
      bonusAccount_(kol::FindRequiredObjectRecursive<kol::TPanel>(objects, "BonusAccount")) {
    // In both branches, a panel sliding by its own settings is paired with itself, and each other
    // panel takes the settings of the panel it slides with.
    if (kol::PlatformSingleton::GetCurrentFormFactor() == kFormFactorM2) {
        Slide(ui_, ui_);
        Slide(time_, time_);
        Slide(tools_, ui_);
        Slide(bonusAccount_, ui_);
    } else {
        Slide(ui_, ui_);
        Slide(tools_, tools_);
        Slide(time_, ui_);
        Slide(bonusAccount_, tools_);
    }
}

// A panel that slides with another takes that panel's settings of the slide.
void LevelPanels::Slide(const kol::RefCounterPtr<kol::TPanel>& panel,
                        const kol::RefCounterPtr<kol::TPanel>& settingsOf) {
    // Passing null makes the animation use the panel's own settings; any other pairing hands over
    // the other panel's settings.
    animations_.push_back(
        kol::MakeRef<PanelMoveAnimation>(panel, settingsOf == panel ? nullptr : settingsOf->GetSettings()));
}

void LevelPanels::Move(PanelMoveAnimation::Direction direction) const {
    for (const kol::RefCounterPtr<PanelMoveAnimation>& animation : animations_) {
        animation->SetDirection(direction);
    }
}

kol::FloatPoint LevelPanels::ComputeBoardOffset(bool timeShown) const {
    if (kol::PlatformSingleton::GetCurrentFormFactor() == kFormFactorM2) {
        const float timeWidth = timeShown ? PanelWidth(*time_) : 0.0f;
        // A side panel 200 wide and a shown time bar 60 wide give an x offset of (200 - 60) × 0.5
        // = 70.
        return {(PanelWidth(*ui_) - timeWidth) * 0.5f, 0.0f};
    }
    // A side panel 200 wide and tools 80 high give (100, -40), so the board moves up by half the
    // tools' height.
    return {PanelWidth(*ui_) * 0.5f, -(PanelHeight(*tools_) * 0.5f)};
}

}  // namespace Ombrion
