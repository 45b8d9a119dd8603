/*
 * Tests ScreenManager's layers, modal runs, popup shades, transitions, reloads and events. SetUp
 * writes the popup layouts, makes the context, ties a FrameClock to the renderer and a
 * JunctionCounter to the event junction, makes the manager, gives the clock its loop runner and
 * shows a ScriptedScreen named "main". A modal run loops inside the update that started it, so
 * actions scheduled by update number on main and on the popups drive a whole nested run from a
 * single Step. Layer contents are checked through the names map, and TearDown releases the screens
 * before dropping the manager.
 */
#include "engine/stdscreens/ScreenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/ScreenShade.h"
#include "engine/stdscreens/tests/ScreenManagerTestSupport.h"

namespace kol {
namespace {

using testing::FrameClock;
using testing::ScriptedPopup;
using testing::ScriptedScreen;

// The popup layouts: a small popup, one that covers the window with black,
// one that closes and one that opens over 0.3 s.
constexpr const char* kLayouts =
    "<Popup><Width>200</Width><Height>100</Height><Position>center,center</Position>"
    "<Center>0.5,0.5</Center></Popup>"
    "<Opaque><BackgroundColor>000000FF</BackgroundColor></Opaque>"
    "<SlowClose><Width>200</Width><Height>100</Height>"
    "<CloseTransition><Type>Fade</Type><Duration>0.3</Duration></CloseTransition></SlowClose>"
    "<SlowOpen><Width>200</Width><Height>100</Height>"
    "<OpenTransition><Type>Fade</Type><Duration>0.3</Duration></OpenTransition></SlowOpen>";

// Counts the junction's per-frame updates and first-settled notices, used to count loop frames.
class JunctionCounter : public impl::EventJunctionEventSink {
public:
    void OnUpdate(ScreenManager* /*sender*/, float /*seconds*/) override { ++updates; }
    void OnFirstSettled(ScreenManager* /*sender*/) override { ++settled; }

    int updates = 0;
    int settled = 0;
};

class ScreenManagerTest : public testing::StdScreensFixture {
protected:
    void SetUp() override {
        WriteScreens(kLayouts);
        MakeContext();
        frameSubscription = EventSubscription(*context->GetRenderer(), &frameClock);
        junctionSubscription = EventSubscription(*impl::EventJunction::GetInstance(), &junction);
        manager = MakeRef<ScreenManager>(context);
        frameClock.runner = manager->GetLoopRunner();
        main = MakeRef<ScriptedScreen>(context);
        // Screens are named by pointer for DescribePopupLayer; shades show up in its output as
        // "shade".
        names[main.Get()] = "main";
        manager->ShowScreen(main, false, 0.0);
    }
    void TearDown() override {
        if (manager) {
            manager->ReleaseScreens();
        }
        // The screens are released before the last reference goes; the destruction test checks the
        // log line this produces.
        manager.Reset();
    }

    RefCounterPtr<ScriptedPopup> MakePopup(const std::string& layout, const std::string& name) {
        auto popup = MakeRef<ScriptedPopup>(context, Describe(layout, ScreenKind::Popup), ProgressInfo());
        names[popup.Get()] = name;
        return popup;
    }
    std::vector<std::string> PopupLayer() const { return testing::DescribePopupLayer(*manager, names); }
    // Steps of the main loop outside a run, as the context asks for them.
    void Step(int count) {
        for (int i = 0; i < count; ++i) {
            context->Fire(&GameContextEventSink::OnStepRequested, *context, 0.05f);
        }
    }
    // Walks the popup layer and returns the screen of the first transition sequence whose newest
    // node is a ScreenShade, or null before a shade is added or after it has left.
    impl::ScreenShade* FindShade() const {
        ScreenList& popups = manager->GetPopupLayer()->GetScreenList();
        for (int32_t id : popups.GetIds()) {
            const auto* sequence = dynamic_cast<const impl::TransitionSequence*>(popups.Find(id));
            if (sequence != nullptr && sequence->GetNewestNode()) {
                auto* shade = dynamic_cast<impl::ScreenShade*>(
                    &sequence->GetNewestNode()->GetTransition()->GetScreen());
                if (shade != nullptr) {
                    return shade;
                }
            }
        }
        return nullptr;
    }

    FrameClock frameClock{clock};
    JunctionCounter junction;
    EventSubscription frameSubscription;
    EventSubscription junctionSubscription;
    RefCounterPtr<ScreenManager> manager;
    RefCounterPtr<ScriptedScreen> main;
    std::map<const Screen*, std::string> names;
};

// Main opens the outer popup at update 1, the outer popup opens the inner one at its update 2, and
// each closes itself inside its own run.
TEST_F(ScreenManagerTest, NestedShadedPopupsEachGetAShadeJustUnderThem) {
    const RefCounterPtr<ScriptedPopup> outer = MakePopup("Popup", "popup 1");
    const RefCounterPtr<ScriptedPopup> inner = MakePopup("Popup", "popup 2");
    std::vector<std::string> seenInside;
    bool outerActiveInside = true;
    bool mainActiveAfterInner = true;
    bool outerActiveAfterInner = false;
    outer->script.At(2, [&] {
        manager->ShowModal(inner, true, 0.0);
        // Read right after the inner run returns: the outer popup is active again but the main
        // screen is not yet.
        mainActiveAfterInner = manager->GetMainSequence()->IsActive();
        outerActiveAfterInner = outer->IsActive();
        outer->CloseWithResult({ModalResult::kOk, ""});
    });
    inner->script.At(2, [&] {
        seenInside = PopupLayer();
        outerActiveInside = outer->IsActive();
        inner->CloseWithResult(ModalResult::MakeCommand("Done"));
    });
    main->script.At(1, [&] { manager->ShowModal(outer, true, 0.0); });
    Step(1);

    // Each shaded popup gets its own shade directly beneath it.
    EXPECT_EQ(seenInside, (std::vector<std::string>{"shade", "popup 1", "shade", "popup 2"}));
    EXPECT_FALSE(outerActiveInside);
    EXPECT_TRUE(outerActiveAfterInner);
    EXPECT_FALSE(mainActiveAfterInner);
    // Main is active again only after the outer run has ended.
    EXPECT_TRUE(manager->GetMainSequence()->IsActive());
    EXPECT_EQ(inner->GetResult(), ModalResult::MakeCommand("Done"));
    EXPECT_EQ(outer->GetResult(), (ModalResult{ModalResult::kOk, ""}));
}

// Opacity 1 - "Transparency", reached over "ShowDuration" once the popup is open.
TEST_F(ScreenManagerTest, TheShadeFadesInToItsOpacityOnceThePopupIsOpen) {
    // Records the shade's effective opacity from the popup's update 2 to 16, 15 samples in all,
    // with -1 while there is no shade.
    const RefCounterPtr<ScriptedPopup> popup = MakePopup("Popup", "popup");
    std::vector<float> opacities;
    popup->script.At(1, [] {});
    for (int update = 2; update <= 16; ++update) {
        popup->script.At(update, [&] {
            opacities.push_back(FindShade() != nullptr ? FindShade()->GetEffectiveOpacity() : -1.0f);
        });
    }
    popup->script.At(17, [&] { popup->CloseWithResult({}); });
    main->script.At(1, [&] { manager->ShowModal(popup, true, 0.0); });
    Step(1);

    ASSERT_EQ(opacities.size(), 15u);
    // The default opacity is 0.5.
    EXPECT_FLOAT_EQ(FindShade()->GetOpacity(), 0.5f);
    // Ten frames of 0.05 s from the first that shows it, then it stays.
    const auto first = std::find_if(opacities.begin(), opacities.end(), [](float o) { return o > 0.0f; });
    ASSERT_LE(first - opacities.begin(), 4);
    for (int frame = 0; frame < 13 - (first - opacities.begin()); ++frame) {
        // From that sample on, each frame adds 0.05, capped at 0.5: 0.05, 0.10, and so on up to
        // 0.5 at the tenth frame, then 0.5 from there.
        EXPECT_NEAR(first[frame], std::min(0.05f * static_cast<float>(frame + 1), 0.5f), 1e-4f) << frame;
    }
}

// The opening trigger waits for the popup's activation (or its close, when
// it never opened), the closing one for its close; both follow the popup
// into its replacement.
TEST_F(ScreenManagerTest, AShadesTriggersWaitForTheirPopup) {
    // forOpening picks the trigger's kind; activate and close say what happens to the replacement;
    // released is the expected result.
    struct Case {
        bool forOpening;
        bool activate;
        bool close;
        bool released;
    };
    const Case cases[] = {
        {true, true, false, true},   {true, false, true, true},  {true, false, false, false},
        {false, true, false, false}, {false, false, true, true}, {false, false, false, false},
    };
    for (const Case& c : cases) {
        const auto popup = MakeRef<ScriptedScreen>(context);
        const auto replacement = MakeRef<ScriptedScreen>(context);
        const auto trigger = MakeRef<impl::ModalScreenTransitionTrigger>(popup, c.forOpening);
        // The trigger is made on the popup, which is then replaced; activating and closing the
        // popup itself must not release it.
        popup->ReplaceWith(replacement);
        popup->SetActive(true);
        popup->Close();
        EXPECT_FALSE(trigger->IsReleased());
        if (c.activate) {
            replacement->SetActive(true);
        }
        if (c.close) {
            replacement->Close();
        }
        // An opening trigger is released by the replacement's activation or by its close; a
        // closing one only by its close.
        EXPECT_EQ(trigger->IsReleased(), c.released) << c.forOpening << c.activate << c.close;
    }
}

TEST_F(ScreenManagerTest, TheShadeReadsItsSettings) {
    WriteFramework(
        "<PauseShade><Transparency>0.25</Transparency><ShowDuration>1.5</ShowDuration>"
        "<RemoveDuration>0.75</RemoveDuration></PauseShade>");
    const auto shade = MakeRef<impl::ScreenShade>(main, context);
    // Transparency 0.25 gives an opacity of 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(shade->GetOpacity(), 0.75f);
    EXPECT_FLOAT_EQ(shade->GetTransitionDescription(Screen::kOpenTransition).duration, 1.5f);
    EXPECT_FLOAT_EQ(shade->GetTransitionDescription(Screen::kCloseTransition).duration, 0.75f);
    EXPECT_EQ(shade->GetTransitionDescription(Screen::kCloseTransition).typeName, "Fade");
}

// A fade of the main screen to black starts where the shade's darkness is
// and the shade stops drawing; a white fade runs as it is.
TEST_F(ScreenManagerTest, AColourFadeOfTheMainScreenTakesOverFromTheShade) {
    // firstFadeColor is the colour expected on the first draw of the fade; for the black fade its
    // alpha of 127 is half of 255, which matches the shade's 0.5.
    struct Case {
        const char* fade;
        Color firstFadeColor;
    };
    const Case cases[] = {{"FadeBlack", {0, 0, 0, 127}}, {"FadeWhite", {255, 255, 255, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fade);
        ScreenTransitionDescription fade;
        fade.type = std::string(c.fade) == "FadeBlack" ? 3 : 4;
        fade.typeName = c.fade;
        fade.duration = 1.0f;
        main->SetTransitionDescription(Screen::kCloseTransition, fade);
        const auto next = MakeRef<ScriptedScreen>(context);
        const RefCounterPtr<ScriptedPopup> popup = MakePopup("Popup", "popup");
        impl::ScreenShade* shade = nullptr;
        std::vector<Color> fadeColors;
        // By update 15 the shade is fully in at 0.5; the draws are cleared so that only the draws
        // made after the new main screen is shown are recorded.
        popup->script.At(15, [&] {
            shade = FindShade();
            ASSERT_NE(shade, nullptr);
            EXPECT_FLOAT_EQ(shade->GetEffectiveOpacity(), 0.5f);
            testing::RecordingRenderer& recorder = Recorder();
            recorder.draws.clear();
            // Showing another main screen starts the main screen's colour-fade close transition
            // under the open popup.
            manager->ShowScreen(next, false, 0.0);
        });
        popup->script.At(17, [&] {
            for (const testing::RecordedDraw& draw : Recorder().draws) {
                // Fully opaque draws are skipped; what is left are the fade's and the shade's
                // part-transparent draws.
                if (draw.state.color.alpha != 255) {
                    fadeColors.push_back(draw.state.color);
                }
            }
            // Once the fade runs, the shade has handed its darkness over to it.
            EXPECT_TRUE(shade->IsHandedOver());
            popup->CloseWithResult({});
        });
        // The script's counter carries on from earlier cases, so the popup is opened on main's
        // next update.
        main->script.At(main->script.updates + 1, [&] { manager->ShowModal(popup, true, 0.0); });
        Step(1);
        if (std::string(c.fade) == "FadeBlack") {
            ASSERT_FALSE(fadeColors.empty());
            EXPECT_EQ(fadeColors.front(), c.firstFadeColor);
        } else {
            EXPECT_TRUE(fadeColors.empty() || fadeColors.front().alpha < 10);
        }
        // Main is shown again and 40 steps let every transition end before the next case.
        manager->ShowScreen(main, false, 0.0);
        Step(40);
    }
}

// Neither a popup that closes before it ever opened nor one whose time ran
// out leaves its shade behind: it fades out and leaves the layer.
TEST_F(ScreenManagerTest, AShadeLeavesWhenItsModalRunEnds) {
    struct Case {
        const char* name;
        const char* layout;
        double duration;
        // 0 means the popup never closes itself; the case then relies on the modal run's duration.
        int closeAtUpdate;  // 0: never
    };
    const Case cases[] = {
        {"closed while opening", "SlowOpen", 0.0, 2},
        {"out of time", "Popup", 0.3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RefCounterPtr<ScriptedPopup> popup = MakePopup(c.layout, "popup");
        if (c.closeAtUpdate > 0) {
            // The SlowOpen popup closes at update 2, before its 0.3 s open transition has ended.
            popup->script.At(c.closeAtUpdate, [&] { popup->Close(); });
        }
        // A duration of 0.3 s ends the run of a popup that never closes itself.
        main->script.At(main->script.updates + 1, [&] { manager->ShowModal(popup, true, c.duration); });
        Step(1);
        ASSERT_NE(FindShade(), nullptr);
        // The fade-in and the fade-out of 0.5 s each, at 0.05 s a step.
        Step(10);
        EXPECT_NE(FindShade(), nullptr);
        Step(30);
        EXPECT_EQ(FindShade(), nullptr);
        EXPECT_EQ(manager->GetPopupLayer()->GetScreenList().GetCount(), 0u);
    }
}

TEST_F(ScreenManagerTest, AClosedPopupStaysDrawnAndInactiveForItsCloseTransition) {
    const RefCounterPtr<ScriptedPopup> popup = MakePopup("SlowClose", "popup");
    popup->script.At(2, [&] { popup->CloseWithResult({}); });
    // Not shaded, so the popup is the only screen in the popup layer.
    main->script.At(1, [&] { manager->ShowModal(popup, false, 0.0); });
    Step(1);
    EXPECT_EQ(PopupLayer(), std::vector<std::string>{"popup"});
    int stepsInLayer = 0;
    // Bounded at 20 steps so that a popup that never leaves cannot loop forever.
    for (int i = 0; i < 20 && manager->GetPopupLayer()->GetScreenList().GetCount() > 0; ++i) {
        const int renders = popup->renders;
        Step(1);
        EXPECT_FALSE(popup->IsActive());
        if (manager->GetPopupLayer()->GetScreenList().GetCount() > 0) {
            // While the close transition runs, the popup is drawn each step but no longer active.
            EXPECT_GT(popup->renders, renders);
            ++stepsInLayer;
        }
    }
    EXPECT_EQ(manager->GetPopupLayer()->GetScreenList().GetCount(), 0u);
    // 0.3 s at 0.05 s a step, give or take the step that closed it.
    // and the two steps at its end that draw the end state.
    EXPECT_GE(stepsInLayer, 5);
    EXPECT_LE(stepsInLayer, 9);
}

// The popup's result is set before the run; the run while the game is not running leaves the
// default result, no update and no layer entry.
TEST_F(ScreenManagerTest, AModalRunWhileTheGameIsNotRunningShowsNothingAndAnswersNone) {
    const RefCounterPtr<ScriptedPopup> popup = MakePopup("Popup", "popup");
    popup->CloseWithResult({ModalResult::kOk, ""});
    context->SetRunning(false);
    manager->ShowModal(popup, true, 0.0);
    EXPECT_EQ(popup->GetResult(), ModalResult{});
    EXPECT_EQ(popup->script.updates, 0);
    EXPECT_EQ(manager->GetPopupLayer()->GetScreenList().GetCount(), 0u);
}

TEST_F(ScreenManagerTest, AnOpaquePopupHidesTheScreensBelowIt) {
    const RefCounterPtr<ScriptedPopup> popup = MakePopup("Opaque", "popup");
    int mainRendersWhileShown = -1;
    // Main's draw count is taken at update 3 and again at 6; the difference is what main drew
    // meanwhile.
    popup->script.At(3, [&] { mainRendersWhileShown = main->renders; });
    popup->script.At(6, [&] {
        mainRendersWhileShown = main->renders - mainRendersWhileShown;
        popup->CloseWithResult({});
    });
    main->script.At(1, [&] { manager->ShowModal(popup, false, 0.0); });
    Step(1);
    // The opaque popup stops the main screen from being drawn at all.
    EXPECT_EQ(mainRendersWhileShown, 0);
    EXPECT_GT(popup->renders, 3);
}

TEST_F(ScreenManagerTest, ShowingTheCurrentScreenAgainRunsItAgainWithShowParameterOne) {
    std::vector<int> showParameters;
    class ShowRecorder : public ScreenEventSink {
    public:
        explicit ShowRecorder(std::vector<int>& parameters) : parameters_(parameters) {}
        void OnScreenShow(Screen* /*screen*/, int parameter) override { parameters_.push_back(parameter); }

    private:
        std::vector<int>& parameters_;
    } recorder(showParameters);
    const EventSubscription subscription(main->GetEventSource(), &recorder);
    // Showing the current main screen again without a run is a no-op: no show event.
    manager->ShowScreen(main, false, 0.0);
    EXPECT_EQ(manager->GetCurrentMainScreen(), main.Get());
    EXPECT_TRUE(showParameters.empty());
    main->script.At(main->script.updates + 3, [&] { main->Close(); });
    // With a run, the screen is shown again with parameter 1, and the call returns once the screen
    // closes, three updates later.
    manager->ShowScreen(main, true, 0.0);
    EXPECT_EQ(showParameters, std::vector<int>{1});

    const auto next = MakeRef<ScriptedScreen>(context);
    next->script.At(2, [&] { next->Close(); });
    // A new screen shown with a run becomes the current main screen after it closes itself at
    // update 2.
    manager->ShowScreen(next, true, 0.0);
    EXPECT_EQ(manager->GetCurrentMainScreen(), next.Get());
}

TEST_F(ScreenManagerTest, ANewMainScreenForgetsWhatPendingModalRunsWouldActivate) {
    const RefCounterPtr<ScriptedPopup> popup = MakePopup("Popup", "popup");
    const auto next = MakeRef<ScriptedScreen>(context);
    popup->script.At(2, [&] {
        // A new main screen is shown while the modal run is on; closing the popup then must not
        // reactivate the old main screen.
        manager->ShowScreen(next, false, 0.0);
        popup->CloseWithResult({});
    });
    main->script.At(1, [&] { manager->ShowModal(popup, false, 0.0); });
    Step(1);
    EXPECT_FALSE(main->IsActive());
    // The new main screen becomes active a couple of steps later.
    Step(2);
    EXPECT_TRUE(next->IsActive());
}

TEST_F(ScreenManagerTest, WaitingForTransitionsEndsOnceTheyHaveSettled) {
    const RefCounterPtr<ScriptedPopup> popup = MakePopup("SlowOpen", "popup");
    // Added directly to the popup layer, with no modal run; its 0.3 s open transition keeps the
    // condition false.
    manager->AddToPopupLayer(popup);
    ScreenManager::WaitTransitionsExitCondition condition(*manager);
    EXPECT_FALSE(condition.ShouldExit());
    const int before = junction.updates;
    // Runs loop frames until every transition has settled.
    manager->GetLoopRunner()->RunUntil(condition);
    // 0.3 s of frames of 0.05 s, and the steps at the end.
    EXPECT_GE(junction.updates - before, 6);
    EXPECT_LE(junction.updates - before, 12);
    EXPECT_TRUE(condition.ShouldExit());
    // The finished transition tells the popup at the next update.
    Step(1);
    // The popup learns at the next update that its transition has ended, and only then becomes
    // active.
    EXPECT_TRUE(popup->IsActive());
}

TEST_F(ScreenManagerTest, AStepRequestedThroughTheContextRunsOneFrame) {
    const int frame = context->GetRenderer()->GetFrameNumber();
    const int updates = main->script.updates;
    Step(1);
    // One step request runs one frame: one frame number, one update and one draw of the main
    // screen.
    EXPECT_EQ(context->GetRenderer()->GetFrameNumber(), frame + 1);
    EXPECT_EQ(main->script.updates, updates + 1);
    EXPECT_EQ(main->renders, 1);
    // A pump request handles events only; it does not update the screens.
    context->Fire(&GameContextEventSink::OnPumpRequested, *context);
    EXPECT_EQ(main->script.updates, updates + 1);
}

TEST_F(ScreenManagerTest, TheFirstSettleIsToldOnce) {
    Step(3);
    manager->ShowScreen(MakeRef<ScriptedScreen>(context), false, 0.0);
    Step(3);
    // Six steps give six updates, but first-settled is told once, even though a second main screen
    // came in between.
    EXPECT_EQ(junction.settled, 1);
    EXPECT_EQ(junction.updates, 6);
}

TEST_F(ScreenManagerTest, TheManagerLogsItsEndAndDoesNothingOnceItsScreensAreReleased) {
    manager->ReleaseScreens();
    // After release there is no root screen, and the later ShowScreen and Step are expected to do
    // nothing.
    EXPECT_EQ(manager->GetRootScreen(), nullptr);
    manager->ShowScreen(MakeRef<ScriptedScreen>(context), true, 0.0);
    Step(1);
    manager.Reset();
    const std::vector<std::string> lines = InfoLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ScreenManager was destroyed."), lines.end());
}

// The active overlays alone, else the main screen with the popups dropped,
// else the active popups.
TEST_F(ScreenManagerTest, ReloadingTakesTheTopmostActiveLayer) {
    // The overlay is active and the popup sits in the popup layer, so the overlay is the only one
    // reloaded.
    Step(1);
    const auto overlay = MakeRef<ScriptedScreen>(context);
    const int32_t overlayId = manager->GetOverlayLayer()->GetScreenList().Add(overlay);
    overlay->SetActive(true);
    const auto popup = MakeRef<ScriptedScreen>(context);
    manager->AddToPopupLayer(popup);
    Step(1);
    manager->ReloadScreens();
    EXPECT_EQ(overlay->reloads, 1);
    EXPECT_EQ(main->reloads, 0);

    // Without overlays the main screen is reloaded, and the popups are dropped, not reloaded.
    manager->GetOverlayLayer()->GetScreenList().Remove(overlayId);
    manager->ReloadScreens();
    EXPECT_EQ(main->reloads, 1);
    EXPECT_EQ(popup->reloads, 0);
    EXPECT_EQ(manager->GetPopupLayer()->GetScreenList().GetCount(), 0u);

    manager->AddToPopupLayer(popup);
    Step(1);
    // With the modal state pushed and the popup active, only the popup is reloaded.
    manager->PushModalState();
    popup->SetActive(true);
    manager->ReloadScreens();
    EXPECT_EQ(popup->reloads, 1);
    EXPECT_EQ(main->reloads, 1);
}

// While no loop frame draws, the window's paint request draws the layers.
TEST_F(ScreenManagerTest, APaintRequestOfAnInactiveWindowDrawsTheScreens) {
    Step(1);
    const int renders = main->renders;
    Window& window = *context->GetWindow();
    window.SetActive(true);
    window.Fire(&WindowEventSink::OnPaint, &window);
    // An active window's paint request draws nothing.
    EXPECT_EQ(main->renders, renders);
    window.SetActive(false);
    window.Fire(&WindowEventSink::OnPaint, &window);
    // An inactive window's paint request draws the screens once.
    EXPECT_EQ(main->renders, renders + 1);
}

TEST_F(ScreenManagerTest, TheManagersListenersHearTheEventsOfEveryLayer) {
    std::vector<std::string> heard;
    class Listener : public ScreenEventSink {
    public:
        Listener(std::vector<std::string>& heard, std::map<const Screen*, std::string>& names)
            : heard_(heard), names_(names) {}
        void OnScreenShow(Screen* screen, int /*parameter*/) override {
            heard_.push_back(names_[screen] + " show");
        }
        void OnScreenClose(Screen* screen) override { heard_.push_back(names_[screen] + " close"); }

    private:
        std::vector<std::string>& heard_;
        std::map<const Screen*, std::string>& names_;
    } listener(heard, names);
    // The manager's event source repeats the events of every layer; main's show came before the
    // subscription, so only the popup's events are heard.
    const EventSubscription subscription(manager->GetScreenEvents(), &listener);
    const RefCounterPtr<ScriptedPopup> popup = MakePopup("Popup", "popup");
    popup->script.At(2, [&] { popup->CloseWithResult({}); });
    main->script.At(1, [&] { manager->ShowModal(popup, false, 0.0); });
    Step(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"popup show", "popup close"}));
}

}  // namespace
}  // namespace kol
