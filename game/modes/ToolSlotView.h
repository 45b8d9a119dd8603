#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/modes/ToolCostDrawer.h"

namespace Ombrion {

// One slot of the tools panel as the player sees it. Objects in the panel
// "MainPart", per tool name (GetToolName): the images <name>A (ready) and
// <name>I (shown but not ready), and optionally <name>G (in hand), each with
// "Upgrade" before the letter for an upgraded tool; the particle emitters
// <name>L (lit when the tool becomes ready) and <name>F, both silent at first;
// the price text <name>C and optionally its background image <name>BC, drawn
// by a ToolCostDrawer with a copy of the panel's cost effect.
class ToolSlotView {
public:
    // Throws the engine's object-not-found error when a required object
    // above is missing.
    ToolSlotView(const kol::RefCounterPtr<kol::TPanel>& mainPart, int32_t kind, bool upgraded,
                 const kol::TParticleEmitter& costEffect, int32_t cost);
    ToolSlotView(ToolSlotView&&) = default;
    ToolSlotView(const ToolSlotView&) = delete;
    ToolSlotView& operator=(const ToolSlotView&) = delete;

    // Takes the images of the variant, after the tool's level changed.
    void ChooseImages(bool upgraded);

    // A tool the mode lets the player use: the ready image or the waiting
    // one, and the price in the colour of whether the balance pays for it.
    // Answers whether the tool has just become ready.
    bool ShowUsable(bool ready, bool paidFor);
    // A tool the mode shows but does not let the player use.
    void ShowNotUsable(bool paidFor);
    void Hide();
    void PlayLight();
    // The price's effect, for a press that the balance does not pay for.
    void PlayPriceEffect();
    // One frame of the price's fade-in, which takes half a second.
    void FadeInPrice(float dt);

    // The ready image or the waiting one shows, not both and not neither.
    bool ShowsOneImage() const;
    // The world point lies on the ready image: its left and top edges
    // inside, its right and bottom edges outside.
    bool Contains(const kol::FloatPoint& world) const;

    const kol::RefCounterPtr<kol::TImage>& GetActive() const { return active_; }
    const kol::RefCounterPtr<kol::TImage>& GetInactive() const { return inactive_; }
    // Null where the layout has no image in hand.
    const kol::RefCounterPtr<kol::TImage>& GetGrab() const { return grab_; }

private:
    kol::RefCounterPtr<kol::TPanel> mainPart_;
    std::string name_;
    kol::RefCounterPtr<kol::TImage> active_;
    kol::RefCounterPtr<kol::TImage> inactive_;
    kol::RefCounterPtr<kol::TImage> grab_;
    kol::RefCounterPtr<kol::TParticleEmitter> light_;
    kol::RefCounterPtr<kol::TParticleEmitter> idle_;
    kol::RefCounterPtr<ToolCostDrawer> cost_;
};

}  // namespace Ombrion
