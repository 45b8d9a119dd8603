#pragma once

#include <string>

#include "engine/core/app/LocaleEventSink.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/platform/InputAllowList.h"
#include "engine/ui/TParentObjectLink.h"

namespace kol {

class Screen;
class TObject;

// The root of everything a screen's XML creates: it belongs to one screen
// (which outlives it) and keeps the settings node of its own element, whose
// path is its identity.
class TObjectBase : public RefCounter, public TObjectIdentity {
public:
    TObjectBase(Screen& screen, const RefCounterPtr<SettingsNode>& settings);

    // The last component of the settings path: the element name.
    std::string GetId() const override;
    bool IsPanel() const override { return false; }
    std::string GetSettingsPath() const { return settings_->GetPath(); }
    Screen& GetScreen() const { return *screen_; }
    const RefCounterPtr<SettingsNode>& GetSettings() const { return settings_; }

    // The object that lists update and draw; null for a stand-in that is neither.
    virtual TObject* AsTObject() { return nullptr; }

protected:
    TObjectBase(const TObjectBase& other)
        : TObjectIdentity(other), screen_(other.screen_), settings_(other.settings_) {}
    TObjectBase& operator=(const TObjectBase&) = delete;

private:
    Screen* screen_;
    RefCounterPtr<SettingsNode> settings_;
};

// The base of every visible T-object. It reads "Enabled" (default true) and
// "Optional" (default false) and resolves the anchors of its graphic's
// placement against its parent link's bounds, or the screen's without one:
// a derived class makes the object the anchor provider of that placement.
// It reloads on every lasting language change.
class TObject : public TObjectBase, public PositionCensor, public LocaleEventSink {
public:
    TObject(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    ~TObject() override;

    TObject* AsTObject() override { return this; }

    virtual void SetParentLink(TParentObjectLink* parent) { parent_ = parent; }
    virtual TParentObjectLink* GetParentLink() const { return parent_; }
    // Reads again what depends on the language or the settings.
    virtual void Reload() = 0;
    // A new object of the same type for the same screen, settings and parent link.
    virtual RefCounterPtr<TObject> Clone() = 0;
    virtual void Reset() {}
    // The frame time in seconds.
    virtual void Update(float seconds) = 0;
    virtual void Draw() = 0;
    // Null for an object without a graphic.
    virtual Graphic* GetGraphic() = 0;

    // The own flag, and the parent link's answer when there is one.
    bool IsEnabled() const { return enabled_ && (parent_ == nullptr || parent_->IsEnabled()); }
    bool IsOptional() const { return optional_; }
    // The own flag; code shows and hides objects with it.
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    void OnLanguageChanged(Locale& locale, bool temporary) override;
    // Adds the edges of the parent link's bounds (or the screen's) that the
    // codes select; nothing when both codes are kAnchorNone.
    void Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const override;

protected:
    // The same screen, settings, flags and parent link; the copy does not
    // follow language changes.
    TObject(const TObject& other);

private:
    TParentObjectLink* parent_;
    bool enabled_;
    bool optional_;
    EventSubscription localeSubscription_;
};

}  // namespace kol
