#pragma once

#include <cstdint>

#include "engine/core/app/LocaleEventSink.h"
#include "engine/core/base/Color.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TText.h"

namespace Ombrion {

// The price of one tool on the tools panel: the cost as money in the price
// text, in its active or inactive colour, over an optional background, and a
// copy of the panel's cost effect at the text's centre. The price text's keys
// "ColorActive{ff}" (white) and "ColorInactive{ff}" (grey) give the colours.
// The price is written again after every lasting language change.
class ToolCostDrawer : public kol::RefCounter, public kol::LocaleEventSink {
public:
    // The effect's copy goes into the list just before the template, so that
    // every slot's copy is drawn where the template stands; the background
    // may be null.
    ToolCostDrawer(const kol::TParticleEmitter& effectTemplate,
                   const kol::RefCounterPtr<kol::TText>& priceText, kol::TObjectList& list,
                   const kol::RefCounterPtr<kol::TImage>& priceBackground, int32_t cost);
    ToolCostDrawer(const ToolCostDrawer&) = delete;
    ToolCostDrawer& operator=(const ToolCostDrawer&) = delete;

    // Shows or hides the text and its background.
    void SetShown(bool shown) const;
    // The active colour when the balance covers the cost, else the inactive one.
    void SetActive(bool active) const;
    // Raises the text's alpha by the amount, up to 1.
    void FadeIn(float amount) const;

    const kol::Color& GetActiveColour() const { return activeColour_; }
    const kol::Color& GetInactiveColour() const { return inactiveColour_; }
    kol::TParticleEmitter& GetEffect() const { return *costEffect_; }

    void OnLanguageChanged(kol::Locale& locale, bool temporary) override;

private:
    void ShowPrice() const;
    void PlaceEffect(const kol::TParticleEmitter& effectTemplate, kol::TObjectList& list);

    kol::Color activeColour_;
    kol::Color inactiveColour_;
    int32_t cost_;
    kol::RefCounterPtr<kol::TText> priceText_;
    kol::RefCounterPtr<kol::TImage> priceBackground_;
    kol::RefCounterPtr<kol::TParticleEmitter> costEffect_;
    kol::EventSubscription localeSubscription_;
};

}  // namespace Ombrion
