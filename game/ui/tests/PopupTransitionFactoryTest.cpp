/*
 * Tests PopupTransitionFactory, which is registered in the custom transition registry as "popupfx"
 * and builds a popup's transition from a description's settings. With settings, it makes a
 * PopupTransition that animates the popup's objects from the popup animation library and adds the
 * description's extra objects. With no settings, it makes a plain ScreenTransitionFade. The
 * factory needs the popup animations when it is constructed. It keeps a "TransitionTL" particle
 * emitter cached across transitions.
 */
#include "game/ui/PopupTransitionFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/screens/CustomTransitionRegistry.h"
#include "engine/screens/ScreenTransitionCreation.h"
#include "engine/screens/ScreenTransitionFade.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "game/ui/PopupTransition.h"
#include "game/ui/tests/PopupTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using kol::testing::ThrownMessage;

class PopupTransitionFactoryTest : public testing::PopupTestBed {
protected:
    // One test switches the runtime environment, so each test ends by restoring the mode the other
    // tests expect.
    ~PopupTransitionFactoryTest() override { kol::InitializeRuntimeEnvironment(true, false); }

    RefCounterPtr<PopupTransitionFactory> factory = kol::MakeRef<PopupTransitionFactory>();
};

TEST_F(PopupTransitionFactoryTest, IsFoundInTheRegistryByExactlyItsName) {
    kol::CustomTransitionRegistry& registry = *kol::CustomTransitionRegistry::GetInstance();
    registry.Register(factory);
    EXPECT_EQ(factory->GetName(), "popupfx");
    EXPECT_EQ(registry.Find("popupfx").Get(), factory.Get());
    // Lookup by name is case-sensitive, and Unregister removes the entry again.
    EXPECT_EQ(registry.Find("PopupFX"), nullptr);
    registry.Unregister("popupfx");
    EXPECT_EQ(registry.Find("popupfx"), nullptr);
}

// The popup's layout names "popupfx" as its open transition; the engine
// makes it through the registered factory, with the description's keys.
TEST_F(PopupTransitionFactoryTest, MakesTheTransitionThatAPopupsLayoutNames) {
    kol::CustomTransitionRegistry::GetInstance()->Register(factory);
    const RefCounterPtr<kol::TScreen> popup = MakePopup(kStandardObjects);
    const kol::ScreenTransitionDescription& description =
        popup->GetTransitionDescription(kol::Screen::kOpenTransition);
    ASSERT_EQ(description.typeName, "popupfx");
    const RefCounterPtr<kol::ScreenTransition> previous = kol::MakeRef<kol::ScreenTransition>(popup, true);

    const RefCounterPtr<kol::ScreenTransition> made =
        kol::CreateScreenTransition(popup, description, true, previous);
    const kol::ScreenTransition& transition = *made;
    // typeid compares the exact dynamic type, which is what makes the static_cast below valid.
    ASSERT_EQ(typeid(transition), typeid(PopupTransition));
    const auto& popupTransition = static_cast<const PopupTransition&>(transition);
    EXPECT_TRUE(made->IsOpening());
    EXPECT_EQ(&made->GetScreen(), popup.Get());
    EXPECT_EQ(popupTransition.GetObjectAnimations().size(), 8u);
    EXPECT_NE(popupTransition.GetExtraObjects(), nullptr);
    RunUntilFinished(*made);
    // Once the transition finishes, the corner decoration ends at the frame animation's 20
    // degrees, not the 10 of the background or the 30 of plain elements.
    EXPECT_NEAR(Find<testing::GraphicObject>(*popup, "Styler_CornerTL").graphic->GetRotation(1), 20.0f,
                0.001f);
}

// Without a description there is nothing to animate by: a plain fade, which
// takes the place of what the output held.
TEST_F(PopupTransitionFactoryTest, MakesAPlainFadeWithoutSettings) {
    const RefCounterPtr<kol::TScreen> popup = MakePopup(kStandardObjects);
    RefCounterPtr<kol::ScreenTransition> out = kol::MakeRef<kol::ScreenTransition>(popup, true);
    // The same output pointer is reused for both directions; each call replaces what it held. A
    // fade starts at progress 0 when opening and 1 when closing.
    for (const bool opening : {true, false}) {
        factory->CreateTransition(popup, opening, nullptr, 0.75f, nullptr, out);
        const kol::ScreenTransition& transition = *out;
        ASSERT_EQ(typeid(transition), typeid(kol::ScreenTransitionFade));
        EXPECT_EQ(out->IsOpening(), opening);
        EXPECT_EQ(static_cast<const kol::ScreenTransitionFade&>(transition).GetProgress(),
                  opening ? 0.0f : 1.0f);
    }
    EXPECT_TRUE(factory->GetCachedEmitters().empty());
}

TEST_F(PopupTransitionFactoryTest, NeedsThePopupAnimations) {
    // An animations entry under another screen name leaves the library the constructor needs
    // missing, so it throws; the default entry name lets it construct.
    WriteAnimations("", "development/Screens/Other");
    EXPECT_EQ(ThrownMessage([] { PopupTransitionFactory other; }),
              "Animations screen 'development/Screens/PopupTransition' is not found.");
    WriteAnimations("");
    EXPECT_EQ(ThrownMessage([] { PopupTransitionFactory other; }), "(nothing thrown)");
}

// The "TransitionTL" emitter's effect is kept loaded from the first
// description that has it; descriptions without it cache nothing.
TEST_F(PopupTransitionFactoryTest, KeepsTheTransitionEffectLoadedOnce) {
    // The mode is changed here and restored by the fixture's destructor.
    kol::InitializeRuntimeEnvironment(true, true);
    const RefCounterPtr<kol::TScreen> popup = MakePopup(kStandardObjects);
    RefCounterPtr<kol::ScreenTransition> out;
    // A description without TObjects has no emitter to cache.
    factory->CreateTransition(popup, true, nullptr, 0.5f, WriteTransition("<InAnimations/>"), out);
    EXPECT_TRUE(factory->GetCachedEmitters().empty());

    const std::string withEffect =
        "<InAnimations/><OutAnimations/><TObjects><TParticleEmitter><TransitionTL>"
        "<Optional>true</Optional></TransitionTL></TParticleEmitter></TObjects>";
    factory->CreateTransition(popup, true, nullptr, 0.5f, WriteTransition(withEffect), out);
    ASSERT_EQ(factory->GetCachedEmitters().size(), 1u);
    const kol::CachedParticleEmitter* first = factory->GetCachedEmitters()[0].Get();
    // A second transition from the same description, closing this time, reuses the cached emitter
    // instead of loading a new one.
    factory->CreateTransition(popup, false, nullptr, 0.5f, WriteTransition(withEffect), out);
    ASSERT_EQ(factory->GetCachedEmitters().size(), 1u);
    EXPECT_EQ(factory->GetCachedEmitters()[0].Get(), first);
}

// Outside the low-performance mode the effect's source is required.
TEST_F(PopupTransitionFactoryTest, TheTransitionEffectNeedsItsSource) {
    const RefCounterPtr<kol::TScreen> popup = MakePopup(kStandardObjects);
    RefCounterPtr<kol::ScreenTransition> out;
    const RefCounterPtr<kol::SettingsNode> settings = WriteTransition(
        "<InAnimations/><TObjects><TParticleEmitter><TransitionTL/></TParticleEmitter></TObjects>");
    // Without a Source, making the transition throws, and nothing is cached after the failure.
    const std::string message =
        ThrownMessage([&] { factory->CreateTransition(popup, true, nullptr, 0.5f, settings, out); });
    EXPECT_NE(message.find("Source"), std::string::npos) << message;
    EXPECT_TRUE(factory->GetCachedEmitters().empty());
}

}  // namespace
}  // namespace Ombrion
