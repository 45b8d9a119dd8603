/*
 * Shows one tool's price. The constructor reads the two colours from the price text's settings,
 * writes the cost as money, puts a copy of the effect template at the text's centre, and
 * subscribes to locale changes last. After that, SetShown, SetActive and FadeIn only change the
 * text and its background, and a lasting language change writes the price again.
 */
#include "game/modes/ToolCostDrawer.h"

#include "engine/core/app/Locale.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/render/PrimitiveState.h"

namespace Ombrion {

namespace {

// These defaults apply only when the matching key is missing from the price text's settings.
constexpr kol::Color kDefaultActiveColour{255, 255, 255, 255};
constexpr kol::Color kDefaultInactiveColour{128, 128, 128, 255};

}  // namespace

ToolCostDrawer::ToolCostDrawer(const kol::TParticleEmitter& effectTemplate,
                               const kol::RefCounterPtr<kol::TText>& priceText, kol::TObjectList& list,
                               const kol::RefCounterPtr<kol::TImage>& priceBackground, int32_t cost)
    : cost_(cost), priceText_(priceText), priceBackground_(priceBackground) {
    const kol::SettingsNode& settings = *priceText_->GetSettings();
    activeColour_ = settings.GetColor("ColorActive{ff}", kDefaultActiveColour);
    inactiveColour_ = settings.GetColor("ColorInactive{ff}", kDefaultInactiveColour);
    // The price is the drawer's own text: a reload of the text object keeps it.
    priceText_->SetFixedText(true);
    ShowPrice();
    PlaceEffect(effectTemplate, list);
    localeSubscription_ = kol::EventSubscription(kol::Locale::GetInstance()->GetListeners(), this);
}

void ToolCostDrawer::ShowPrice() const {
    priceText_->ShowText(kol::FormatMoney(cost_));
}

void ToolCostDrawer::PlaceEffect(const kol::TParticleEmitter& effectTemplate, kol::TObjectList& list) {
    // A copy, so each slot's emitter has its own placement and emitting state apart from the
    // template.
    costEffect_ = kol::MakeRef<kol::TParticleEmitter>(effectTemplate);
    const kol::FloatRect bounds = priceText_->GetBounds();
    kol::ObjectPlacement& placement = costEffect_->GetEmitter().GetPlacement();
    // Anchors, positions and translations are cleared so that the only offset is the text's
    // centre. Bounds from 100 to 140 across give an x of 120.
    placement.anchorProvider = nullptr;
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
    placement.positions = {};
    placement.translations = {};
    placement.positions[0] = {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    // The copy is enabled but starts without emitting.
    costEffect_->GetEmitter().SetEmitting(false);
    costEffect_->SetEnabled(true);
    list.InsertObjectsBefore({costEffect_}, &effectTemplate);
}

void ToolCostDrawer::SetShown(bool shown) const {
    priceText_->SetEnabled(shown);
    if (priceBackground_) {
        priceBackground_->SetEnabled(shown);
    }
}

void ToolCostDrawer::SetActive(bool active) const {
    priceText_->GetTextGraphic().SetColor(active ? activeColour_ : inactiveColour_, kol::kColorModulate);
}

void ToolCostDrawer::FadeIn(float amount) const {
    kol::Text& text = priceText_->GetTextGraphic();
    // The amount is added to the current alpha of index 0, so calls made frame after frame build
    // up the fade.
    text.SetAlpha(text.GetAlpha(0) + amount, 0);
}

void ToolCostDrawer::OnLanguageChanged(kol::Locale& /*locale*/, bool temporary) {
    // A temporary change leaves the text as it is; a lasting one formats the money again.
    if (!temporary) {
        ShowPrice();
    }
}

}  // namespace Ombrion
