/*
 * Builds a flying text around an inner TText made from the same settings and parent link. Each
 * frame it moves and fades that text's graphic through the flight slot. Reset returns the slot to
 * the start, and drawing, reloading and the graphic all come from the inner text.
 */
#include "engine/ui/TFlyingText.h"

#include <string>
#include <vector>

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/GraphicsSetScale.h"

namespace kol {

namespace {

// Reads up to two numbers and scales them by the graphics set. "30,-60" gives x 30 and y -60
// before scaling, and "30" gives y 0. A part that does not parse counts as 0, and a third part is
// ignored.
FloatPoint ReadFlySpeed(const SettingsNode& settings) {
    const std::vector<std::string> parts = SplitString(settings.GetString("FlySpeed"), ',');
    float speed[2] = {0.0f, 0.0f};
    for (size_t index = 0; index < parts.size() && index < 2; ++index) {
        if (!StringToFloat(parts[index], speed[index])) {
            speed[index] = 0.0f;
        }
    }
    return {ScaleByGraphicsSet(speed[0]), ScaleByGraphicsSet(speed[1])};
}

}  // namespace

TFlyingText::TFlyingText(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                         TParentObjectLink* parent)
    : TObject(screen, settings, parent),
      text_(MakeRef<TText>(screen, settings, parent)),
      flySpeed_(ReadFlySpeed(*settings)),
      fadeSpeed_(settings->GetFloat("FadeSpeed", 0.0f)) {}

TFlyingText::TFlyingText(const TFlyingText& other)
    : TObject(other),
      text_(MakeRef<TText>(*other.text_)),
      flySpeed_(other.flySpeed_),
      fadeSpeed_(other.fadeSpeed_) {}

void TFlyingText::SetParentLink(TParentObjectLink* parent) {
    TObject::SetParentLink(parent);
    // The inner text resolves its anchors against the parent link, so it must get the same link.
    text_->SetParentLink(parent);
}

RefCounterPtr<TObject> TFlyingText::Clone() {
    return MakeRef<TFlyingText>(GetScreen(), GetSettings(), GetParentLink());
}

void TFlyingText::Reset() {
    Text& graphic = text_->GetTextGraphic();
    graphic.GetPlacement().positions[kFlightSlot] = {};
    graphic.SetAlpha(1.0f, kFlightSlot);
}

// With fly speed (0,-40) and fade speed 2, a half-second frame moves the slot 20 units up and
// takes 1 off its alpha. The inner text updates afterwards, with this frame's values.
void TFlyingText::Update(float seconds) {
    Text& graphic = text_->GetTextGraphic();
    FloatPoint& offset = graphic.GetPlacement().positions[kFlightSlot];
    offset.x += flySpeed_.x * seconds;
    offset.y += flySpeed_.y * seconds;
    graphic.SetAlpha(graphic.GetAlpha(kFlightSlot) - fadeSpeed_ * seconds, kFlightSlot);
    text_->Update(seconds);
}

}  // namespace kol
