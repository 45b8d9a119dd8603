/*
 * Builds the transition that a screen description asks for. Custom types go to the registry's
 * factory for the type name. The others map to a colour fade, a fade or a move with the
 * description's duration. Every failure falls back to the base instant transition, so the caller
 * never gets null.
 */
#include "engine/screens/ScreenTransitionCreation.h"

#include "engine/core/base/Exception.h"
#include "engine/screens/CustomTransitionRegistry.h"
#include "engine/screens/ScreenTransitionColorFade.h"
#include "engine/screens/ScreenTransitionFade.h"
#include "engine/screens/ScreenTransitionMove.h"
#include "engine/screens/ScreenTransitionType.h"

namespace kol {
namespace {

// Both colours are opaque; the colour fade sets the alpha itself on each draw.
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};

RefCounterPtr<ScreenTransition> CreateCustomTransition(const RefCounterPtr<Screen>& screen,
                                                       const ScreenTransitionDescription& description,
                                                       bool opening,
                                                       const RefCounterPtr<ScreenTransition>& previous) {
    const RefCounterPtr<CustomTransitionFactory> factory =
        CustomTransitionRegistry::GetInstance()->Find(description.typeName);
    RefCounterPtr<ScreenTransition> transition;
    // An unregistered type name gives null here, which CreateScreenTransition turns into the
    // instant transition.
    if (!factory) {
        return transition;
    }
    try {
        // The factory fills the out reference and may leave it empty. It also receives the
        // caller's previous transition and the description's settings.
        factory->CreateTransition(screen, opening, previous, description.duration, description.settings,
                                  transition);
    } catch (const Exception&) {
        // An Exception partway through discards whatever the factory assigned, so a half-built
        // transition is never used; other exception types still propagate.
        transition.Reset();
    }
    return transition;
}

RefCounterPtr<ScreenTransition> CreateBuiltInTransition(const RefCounterPtr<Screen>& screen,
                                                        const ScreenTransitionDescription& description,
                                                        bool opening) {
    const float duration = description.duration;
    switch (description.type) {
        case kScreenTransitionFadeBlack:
            return MakeRef<ScreenTransitionColorFade>(screen, opening, kBlack, duration);
        case kScreenTransitionFadeWhite:
            return MakeRef<ScreenTransitionColorFade>(screen, opening, kWhite, duration);
        case kScreenTransitionFade:
            return MakeRef<ScreenTransitionFade>(screen, opening, duration);
        case kScreenTransitionMoveLeft:
            // The pair after the duration is -1 or 1 on one axis and 0 on the other, with the sign
            // following the side that the type names.
            return MakeRef<ScreenTransitionMove>(screen, opening, duration, -1.0f, 0.0f);
        case kScreenTransitionMoveRight:
            return MakeRef<ScreenTransitionMove>(screen, opening, duration, 1.0f, 0.0f);
        case kScreenTransitionMoveTop:
            return MakeRef<ScreenTransitionMove>(screen, opening, duration, 0.0f, -1.0f);
        case kScreenTransitionMoveBottom:
            return MakeRef<ScreenTransitionMove>(screen, opening, duration, 0.0f, 1.0f);
        default:
            // Any other type value gives null, and so the instant transition.
            return nullptr;
    }
}

}  // namespace

RefCounterPtr<ScreenTransition> CreateScreenTransition(const RefCounterPtr<Screen>& screen,
                                                       const ScreenTransitionDescription& description,
                                                       bool opening,
                                                       const RefCounterPtr<ScreenTransition>& previous) {
    RefCounterPtr<ScreenTransition> transition =
        description.type == kScreenTransitionCustom
            ? CreateCustomTransition(screen, description, opening, previous)
            : CreateBuiltInTransition(screen, description, opening);
    if (!transition) {
        // The base transition starts and finishes in its first update, so the screen still gets
        // its start and finish calls.
        transition = MakeRef<ScreenTransition>(screen, opening);
    }
    return transition;
}

}  // namespace kol
