/*
 * Holds the screen and settings every T-object shares, and resolves placement anchors against the
 * parent link's bounds or the screen's.
 */
#include "engine/ui/TObject.h"

#include "engine/core/app/Locale.h"
#include "engine/core/base/PathUtils.h"
#include "engine/screens/Screen.h"

namespace kol {

TObjectBase::TObjectBase(Screen& screen, const RefCounterPtr<SettingsNode>& settings)
    : screen_(&screen), settings_(settings) {}

std::string TObjectBase::GetId() const {
    // For a path such as "Main/TImage/Logo" the id is "Logo".
    return GetPathLastComponents(GetSettingsPath(), 1);
}

TObject::TObject(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
    : TObjectBase(screen, settings),
      parent_(parent),
      enabled_(settings->GetBool("Enabled", true)),
      optional_(settings->GetBool("Optional", false)),
      localeSubscription_(Locale::GetInstance()->GetListeners(), this) {}

TObject::TObject(const TObject& other)
    : TObjectBase(other),
      PositionCensor(other),
      LocaleEventSink(other),
      parent_(other.parent_),
      enabled_(other.enabled_),
      optional_(other.optional_) {}

TObject::~TObject() = default;

void TObject::OnLanguageChanged(Locale& /*locale*/, bool temporary) {
    // A temporary change leaves the object as it is.
    if (!temporary) {
        Reload();
    }
}

void TObject::Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const {
    if (horizontalAnchor == kAnchorNone && verticalAnchor == kAnchorNone) {
        return;
    }
    // A parent link's bounds take precedence over the screen's. Each code picks an edge of that
    // rectangle through GetRectEdge, and that edge's coordinate is added to the offset.
    const FloatRect rect = parent_ != nullptr ? parent_->GetBounds() : GetScreen().GetBounds();
    offset.x += GetRectEdge(rect, horizontalAnchor);
    offset.y += GetRectEdge(rect, verticalAnchor);
}

}  // namespace kol
