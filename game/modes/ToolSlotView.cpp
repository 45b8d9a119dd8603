/*
 * Binds one tool slot's layout objects and switches them as the tool's state changes. The
 * constructor picks the image variant through ChooseImages, finds the two particle emitters and
 * silences them, and hands the price text to a ToolCostDrawer; the Show and Hide methods then
 * switch the ready and waiting images and the price together.
 */
#include "game/modes/ToolSlotView.h"

#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/TObjectList.h"
#include "game/state/ToolRecord.h"

namespace Ombrion {

namespace {

constexpr const char* kUpgrade = "Upgrade";
// The price's alpha rises by this much a second.
constexpr float kPriceFadeInRate = 2.0f;

// Optional images may be absent, so a null pointer is skipped.
void HideOptional(const kol::RefCounterPtr<kol::TImage>& image) {
    if (image) {
        image->SetEnabled(false);
    }
}

}  // namespace

ToolSlotView::ToolSlotView(const kol::RefCounterPtr<kol::TPanel>& mainPart, int32_t kind, bool upgraded,
                           const kol::TParticleEmitter& costEffect, int32_t cost)
    : mainPart_(mainPart), name_(GetToolName(kind)) {
    ChooseImages(upgraded);
    kol::TObjectList& list = mainPart_->GetChildList();
    light_ = kol::FindRequiredObjectRecursive<kol::TParticleEmitter>(list, name_ + "L");
    idle_ = kol::FindRequiredObjectRecursive<kol::TParticleEmitter>(list, name_ + "F");
    // Both emitters start silent; PlayLight restarts the light emitter later.
    light_->GetEmitter().SetEmitting(false);
    idle_->GetEmitter().SetEmitting(false);
    cost_ = kol::MakeRef<ToolCostDrawer>(
        costEffect, kol::FindRequiredObjectRecursive<kol::TText>(list, name_ + "C"), list,
        kol::FindOptionalObjectRecursive<kol::TImage>(list, name_ + "BC"), cost);
}

// Every image of both variants is hidden first: the next frame shows the one
// of the chosen variant that fits.
void ToolSlotView::ChooseImages(bool upgraded) {
    const kol::TObjectList& list = mainPart_->GetChildList();
    // Example: for <name> the loops hide <name>A, <name>I, <name>G, <name>UpgradeA, <name>UpgradeI
    // and <name>UpgradeG where they exist.
    const std::string upgrade = name_ + kUpgrade;
    for (const std::string& variant : {name_, upgrade}) {
        for (const char* letter : {"A", "I", "G"}) {
            HideOptional(kol::FindOptionalObjectRecursive<kol::TImage>(list, variant + letter));
        }
    }
    const std::string& chosen = upgraded ? upgrade : name_;
    active_ = kol::FindRequiredObjectRecursive<kol::TImage>(list, chosen + "A");
    inactive_ = kol::FindRequiredObjectRecursive<kol::TImage>(list, chosen + "I");
    grab_ = kol::FindOptionalObjectRecursive<kol::TImage>(list, chosen + "G");
}

bool ToolSlotView::ShowUsable(bool ready, bool paidFor) {
    // Read before the image is enabled, so it is true only on the call where a hidden ready image
    // turns on; a second call with ready true answers false.
    const bool becameReady = ready && !active_->IsEnabled();
    active_->SetEnabled(ready);
    inactive_->SetEnabled(!ready);
    cost_->SetShown(true);
    cost_->SetActive(paidFor);
    return becameReady;
}

void ToolSlotView::ShowNotUsable(bool paidFor) {
    active_->SetEnabled(false);
    inactive_->SetEnabled(true);
    cost_->SetShown(true);
    cost_->SetActive(paidFor);
}

void ToolSlotView::Hide() {
    active_->SetEnabled(false);
    inactive_->SetEnabled(false);
    cost_->SetShown(false);
}

void ToolSlotView::PlayLight() {
    light_->Reset();
}

void ToolSlotView::PlayPriceEffect() {
    cost_->GetEffect().Reset();
}

void ToolSlotView::FadeInPrice(float dt) {
    // Example: at 2 per second, a 0.016 second frame raises the alpha by 0.032.
    cost_->FadeIn(kPriceFadeInRate * dt);
}

bool ToolSlotView::ShowsOneImage() const {
    return active_->IsEnabled() != inactive_->IsEnabled();
}

bool ToolSlotView::Contains(const kol::FloatPoint& world) const {
    const kol::FloatRect bounds = active_->GetBounds();
    // Half-open bounds put a point on an edge that two adjoining slots share in only one of them.
    return world.x >= bounds.left && world.y >= bounds.top && world.x < bounds.right &&
           world.y < bounds.bottom;
}

}  // namespace Ombrion
