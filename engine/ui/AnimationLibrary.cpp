/*
 * Finds the entry of the animations resource whose "ScreenName" matches, and throws when there is
 * none. LoadTimelineAnimation looks up the entry's "Animation" of a name and builds a
 * TimelineAnimation bound to the given sprite and effect. A sprite of several frames loads a fresh
 * animation on each call. A sprite of one frame uses a per-name template loaded once against a
 * placeholder and then cloned for each caller.
 */
#include "engine/ui/AnimationLibrary.h"

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/DummyCapableGraphic.h"

namespace kol {

namespace {

RefCounterPtr<XmlNode> FindChildWithText(const XmlNode& parent, const char* childName, const char* key,
                                         const std::string& text) {
    // Sibling elements are scanned in document order, and the first one whose key text matches
    // wins.
    for (RefCounterPtr<XmlNode> child = parent.GetFirstChildElement(); child;
         child = child->GetNextSiblingElement()) {
        // A null child name matches elements of any name.
        if ((childName == nullptr || child->GetName() == childName) && child->GetString(key) == text) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

RefCounterPtr<XmlNode> FindAnimationsEntry(const XmlNode& document, const std::string& name) {
    return FindChildWithText(document, nullptr, "ScreenName", name);
}

RefCounterPtr<XmlNode> FindAnimationElement(const XmlNode& entry, const std::string& name) {
    return FindChildWithText(entry, "Animation", "Name", name);
}

AnimationLibrary::AnimationLibrary(const std::string& name) {
    const RefCounterPtr<XmlNode> document =
        ResourceLoader::GetInstance()->GetXmlResourceCache()->LoadDocument(
            ResourceLocator(kAnimationsResource));
    entry_ = FindAnimationsEntry(*document, name);
    if (!entry_) {
        ThrowException("Animations screen '" + name + "' is not found.");
    }
}

bool LoadTimelineAnimation(const std::string& name, const RefCounterPtr<TimelineSprite>& sprite,
                           const AnimationLibrary& library, const RefCounterPtr<TimelineEffect>& effect,
                           RefCounterPtr<TimelineAnimation>& out) {
    const RefCounterPtr<XmlNode> element = FindAnimationElement(library.GetEntry(), name);
    if (!element) {
        out.Reset();
        return false;
    }
    // The sprite is bound before the settings are read, and the effect only when one is given.
    RefCounterPtr<TimelineAnimation> animation = MakeRef<TimelineAnimation>();
    animation->BindSprite(sprite);
    if (effect) {
        animation->BindEffect(effect);
    }
    RefCounterPtr<XmlNode> timeline;
    // An element without a "TimelineAnimation" child still gives an animation, with whatever the
    // new animation starts with.
    if (element->FindChild("TimelineAnimation", timeline)) {
        animation->ReadSettings(*timeline);
    }
    out = std::move(animation);
    return true;
}

bool TimelineSprite::CreateAnimation(AnimationLibrary& library, const std::string& name,
                                     const RefCounterPtr<TimelineEffect>& effect,
                                     RefCounterPtr<TimelineAnimation>& out) {
    // Wraps this sprite so it can be bound to the animation or its clone.
    const RefCounterPtr<TimelineSprite> self(this);
    // Sprites with other than one frame are not cached, so their element is read again on each
    // call.
    if (GetFrameCount() != 1) {
        return LoadTimelineAnimation(name, self, library, effect, out);
    }
    // The lookup inserts an empty slot on first use. A failed load leaves that slot empty, so the
    // name is tried again on the next call.
    RefCounterPtr<TimelineAnimation>& cached = library.GetCache()[name];
    if (!cached) {
        // The template is bound to a placeholder sprite on a dummy graphic and a fresh effect, so
        // it carries nothing from the first caller.
        const RefCounterPtr<TimelineSprite> placeholder =
            MakeRef<TimelineSpriteCapableGraphic>(MakeRef<DummyCapableGraphic>(), nullptr);
        if (!LoadTimelineAnimation(name, placeholder, library, MakeRef<TimelineEffect>(), cached)) {
            out.Reset();
            return false;
        }
    }
    // Each caller receives its own clone, bound to this sprite and the caller's effect.
    out = cached->Clone(self, effect);
    return true;
}

}  // namespace kol
