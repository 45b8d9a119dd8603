#include "game/ui/PopupTransition.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/Renderer.h"
#include "engine/screens/ScreenTransitionFade.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "game/ui/PopupTransitionFactory.h"
#include "game/ui/tests/PopupTestBed.h"
#include "game/ui/tests/UiTestObjects.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using kol::testing::ThrownMessage;
using testing::EmitterObject;
using testing::GraphicObject;

TEST(PopupObjectRoleTest, TheIdChoosesTheRole) {
    const std::map<std::string, std::string> roles = {
        {"Styler_Background", "Background"},
        {"Styler_Header", "Background"},
        {"Styler_HeaderLeft", "Background"},
        {"Styler_Backgrounds", "Element"},
        {"Styler_Back", "Element"},
        {"Styler_Corner", "Frame"},
        {"Styler_CornerTL", "Frame"},
        {"Styler_FrameTop", "Frame"},
        {"Styler_Frame", "Frame"},
        {"styler_FrameTop", "Element"},
        {"Header", "Element"},
        {"Button", "Element"},
        {"", "Element"},
    };
    for (const auto& [id, role] : roles) {
        EXPECT_EQ(GetPopupObjectRole(id), role) << id;
    }
}

class PopupTransitionTest : public testing::PopupTestBed {};

// Each object ends at the rotation of the animation it played: the role's,
// or its own where it names one; objects in panels take part, objects
// without a capable graphic do not.
TEST_F(PopupTransitionTest, EachObjectPlaysTheAnimationOfItsRole) {
    struct Case {
        const char* id;
        float opened;  // rotation after the open transition
        float closed;  // after the close transition
    };
    const Case cases[] = {
        {"Styler_Background", 10, 30},
        {"Styler_HeaderLeft", 10, 30},
        {"Styler_CornerTL", 20, 10},
        {"Styler_FrameTop", 20, 10},
        {"Styler_Backdrop", 30, 20},
        {"Button", 30, 20},
        {"Badge", 40, 50},
        {"Inner", 30, 20},
    };
    const RefCounterPtr<kol::TScreen> popup = MakePopup(kStandardObjects);
    for (const bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "opening" : "closing");
        const auto transition =
            kol::MakeRef<PopupTransition>(Library(), TransitionSettings(), popup, opening, 0.5f);
        EXPECT_EQ(transition->GetObjectAnimations().size(), std::size(cases));
        RunUntilFinished(*transition);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            // The animation ends a hair before its last frame.
            EXPECT_NEAR(Find<GraphicObject>(*popup, c.id).graphic->GetRotation(1),
                        opening ? c.opened : c.closed, 0.001f);
        }
    }
}

// A popup without animations finishes on the same update as a plain timed
// transition of the same length; animations longer than that hold it back
// until they have played, and a looping one for good.
TEST_F(PopupTransitionTest, FinishesWhenTheTimedBaseAndEveryAnimationHave) {
    struct Case {
        const char* name;
        const char* objects;
        int extraUpdates;  // after the plain transition has finished; -1: never
    };
    const Case cases[] = {
        {"no animation named",
         "<TTestGraphic><Button><OpenTransitionAnimation>None</OpenTransitionAnimation>"
         "</Button></TTestGraphic><TTestObject><Plain/></TTestObject>",
         0},
        {"short animation",
         "<TTestGraphic><Button><OpenTransitionAnimation>Quick</OpenTransitionAnimation>"
         "</Button></TTestGraphic>",
         0},
        // Its role's animation lasts two seconds, 2 - 0.5 s after the end of
        // the timed base's progress, less the two updates that base waits there.
        {"two seconds", "<TTestGraphic><Button/></TTestGraphic>", 4},
        {"looping",
         "<TTestGraphic><Button><OpenTransitionAnimation>Spin</OpenTransitionAnimation>"
         "</Button></TTestGraphic>",
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RefCounterPtr<kol::TScreen> popup = MakePopup(c.objects);
        const auto transition =
            kol::MakeRef<PopupTransition>(Library(), TransitionSettings(), popup, true, 0.5f);
        const auto plain = kol::MakeRef<kol::ScreenTransitionFade>(popup, true, 0.5f);
        int updates = 0;
        for (; updates < 100 && !plain->IsFinished(); ++updates) {
            EXPECT_FALSE(transition->IsFinished());
            Frame();
            plain->Update();
            transition->Update();
        }
        ASSERT_TRUE(plain->IsFinished());
        int extra = 0;
        for (; extra < 100 && !transition->IsFinished(); ++extra) {
            Frame();
            transition->Update();
        }
        EXPECT_EQ(extra, c.extraUpdates < 0 ? 100 : c.extraUpdates);
    }
}

// The popup is not active while it opens, so its own clock stands still;
// the animations run on the transition's clock all the same, each at its
// speed factor.
TEST_F(PopupTransitionTest, AnOpeningPopupAnimatesWhileItIsInactive) {
    const RefCounterPtr<kol::TScreen> popup = MakePopup("<TTestGraphic><Button/><Fast/></TTestGraphic>");
    ASSERT_FALSE(popup->IsActive());
    const auto transition = kol::MakeRef<PopupTransition>(Library(), TransitionSettings(), popup, true, 0.5f);
    ASSERT_EQ(transition->GetObjectAnimations().size(), 2u);
    transition->GetObjectAnimations()[1]->SetSpeedFactor(2.0f);
    Frame();
    Frame();
    transition->Update();
    // A quarter of a second of the two-second turn by 30 degrees; twice that at double speed.
    EXPECT_FLOAT_EQ(Find<GraphicObject>(*popup, "Button").graphic->GetRotation(1), 3.75f);
    EXPECT_FLOAT_EQ(Find<GraphicObject>(*popup, "Fast").graphic->GetRotation(1), 7.5f);
    RunUntilFinished(*transition);
    EXPECT_TRUE(popup->IsActive());
}

TEST_F(PopupTransitionTest, AnOpeningPopupShowsTheExtraObjectsOverIt) {
    const RefCounterPtr<kol::TScreen> popup = MakePopup(kStandardObjects);
    const auto opening = kol::MakeRef<PopupTransition>(Library(), TransitionSettings(), popup, true, 0.5f);
    const auto closing = kol::MakeRef<PopupTransition>(Library(), TransitionSettings(), popup, false, 0.5f);
    EXPECT_EQ(closing->GetExtraObjects(), nullptr);
    ASSERT_NE(opening->GetExtraObjects(), nullptr);
    ASSERT_EQ(opening->GetExtraObjects()->GetObjects().size(), 1u);
    auto& extra = static_cast<EmitterObject&>(*opening->GetExtraObjects()->GetObjects()[0]);
    EXPECT_EQ(extra.GetId(), "Glitter");
    EXPECT_EQ(&extra.GetScreen(), popup.Get());

    Frame();
    opening->Update();
    opening->Update();
    EXPECT_EQ(extra.updates, 2);
    const int popupDrawsBefore = Find<EmitterObject>(*popup, "Sparks").draws;
    opening->Render();
    EXPECT_EQ(extra.draws, 1);
    EXPECT_EQ(Find<EmitterObject>(*popup, "Sparks").draws, popupDrawsBefore + 1);
}

// The extra objects belong to the screen they were made for and go with it.
TEST_F(PopupTransitionTest, ReleasesTheExtraObjectsWhenThePopupIsReplaced) {
    const RefCounterPtr<kol::TScreen> popup = MakePopup(kStandardObjects);
    const auto transition = kol::MakeRef<PopupTransition>(Library(), TransitionSettings(), popup, true, 0.5f);
    ASSERT_NE(transition->GetExtraObjects(), nullptr);
    popup->Reload(kol::ProgressInfo());
    EXPECT_EQ(transition->GetExtraObjects(), nullptr);
    EXPECT_NE(&transition->GetScreen(), popup.Get());
    Frame();
    transition->Update();
    transition->Render();
}

// Closing restarts every emitter that is enabled through its parents; opening restarts none.
TEST_F(PopupTransitionTest, ClosingRestartsTheEnabledParticleEmitters) {
    struct Case {
        const char* id;
        bool restarted;
    };
    const Case cases[] = {{"Sparks", true}, {"Off", false}, {"InBox", true}, {"InHiddenBox", false}};
    const RefCounterPtr<kol::TScreen> popup = MakePopup(
        "<TTestEmitter><Sparks/><Off><Enabled>false</Enabled></Off></TTestEmitter>"
        "<TPanel><Box><TTestEmitter><InBox/></TTestEmitter></Box>"
        "<HiddenBox><Enabled>false</Enabled><TTestEmitter><InHiddenBox/></TTestEmitter></HiddenBox></"
        "TPanel>");
    const auto opening = kol::MakeRef<PopupTransition>(Library(), TransitionSettings(), popup, true, 0.5f);
    for (const Case& c : cases) {
        EXPECT_FALSE(Find<EmitterObject>(*popup, c.id).emitter->emitting) << c.id;
    }
    const auto closing = kol::MakeRef<PopupTransition>(Library(), TransitionSettings(), popup, false, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const EmitterObject& object = Find<EmitterObject>(*popup, c.id);
        EXPECT_EQ(object.emitter->emitting, c.restarted);
        EXPECT_EQ(object.emitter->resets, c.restarted ? 1 : 0);
    }
}

TEST_F(PopupTransitionTest, TheAnimationsOfTheDirectionAreRequired) {
    const RefCounterPtr<kol::TScreen> popup = MakePopup(kStandardObjects);
    struct Case {
        const char* keys;
        bool opening;
        const char* missing;
    };
    const Case cases[] = {
        {"<OutAnimations/>", true, "InAnimations"},
        {"<InAnimations/>", false, "OutAnimations"},
        {"", true, "InAnimations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const RefCounterPtr<kol::SettingsNode> settings = WriteTransition(c.keys);
        const std::string message = ThrownMessage(
            [&] { kol::MakeRef<PopupTransition>(Library(), settings, popup, c.opening, 0.5f); });
        EXPECT_NE(message.find(c.missing), std::string::npos) << message;
    }
    EXPECT_EQ(ThrownMessage([&] { kol::MakeRef<PopupTransition>(Library(), nullptr, popup, false, 0.5f); }),
              "No child 'OutAnimations' because settings node is empty.");
    const RefCounterPtr<kol::SettingsNode> settings = WriteTransition("<InAnimations/>");
    EXPECT_EQ(ThrownMessage([&] { kol::MakeRef<PopupTransition>(Library(), settings, popup, true, 0.5f); }),
              "(nothing thrown)");
}

// A screen that is not made of T-objects gets a plain timed transition,
// whatever its description holds.
TEST_F(PopupTransitionTest, AnyOtherScreenGetsAPlainTimedTransition) {
    const RefCounterPtr<kol::Screen> screen = kol::MakeRef<kol::testing::TestScreen>(GetContextPtr());
    for (const bool opening : {true, false}) {
        const auto transition =
            kol::MakeRef<PopupTransition>(Library(), WriteTransition(""), screen, opening, 0.5f);
        const auto plain = kol::MakeRef<kol::ScreenTransitionFade>(screen, opening, 0.5f);
        EXPECT_TRUE(transition->GetObjectAnimations().empty());
        EXPECT_EQ(transition->GetExtraObjects(), nullptr);
        for (int update = 0; update < 10; ++update) {
            Frame();
            plain->Update();
            transition->Update();
            EXPECT_EQ(transition->GetProgress(), plain->GetProgress());
            EXPECT_EQ(transition->IsFinished(), plain->IsFinished());
        }
        EXPECT_TRUE(transition->IsFinished());
    }
}

}  // namespace
}  // namespace Ombrion
