/*
 * Tests the order of steps in GameLoopRunner's frames, and how its runs end: by a condition, when
 * the screen closes, when a duration is over, on a close request, or by an exception. They also
 * cover waiting for messages while the window is inactive, the frame-rate limit's sleeps, Step,
 * PumpMessages, DefaultExitCondition and a DirectX renderer dropping its middle buffer.
 * JournalingRenderer writes its steps into the same Journal as the ProbeScreens and their sink, so
 * one list shows how updates, drawing, presenting and messages interleave. MessageProbe and
 * CloseRequestRelay are windows on the scripted desktop whose procedures report what they receive.
 * DeadlineMessage keeps a waiting loop from hanging a test. Tests call journal.Take() before the
 * run they check, so lines from setup are dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/testing/FakeClock.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/DXWindowRenderTarget.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/screens/GameLoopRunner.h"
#include "engine/screens/ModalLoopExitConditions.h"
#include "engine/screens/SystemModalLoop.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/screens/tests/ScreenProbes.h"
#include "host/win/Driver.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"

namespace kol {
namespace {

using testing::CountingCondition;
using testing::GameContextTestEnvironment;
using testing::Journal;
using testing::JournalingScreenSink;
using testing::ProbeScreen;
using testing::TestWindow;
using Lines = std::vector<std::string>;

// The recording back end, writing the frame's steps into the journal; its
// frames can be made to fail to begin, as with a lost device.
class JournalingRenderer : public testing::RecordingRenderer {
public:
    // Keeps a reference to the journal, which must outlive the renderer.
    JournalingRenderer(const RefCounterPtr<Window>& window, Journal& journal)
        : RecordingRenderer(window), journal_(journal) {}

    // The line is written even when the frame fails. With beginFails set, the && stops before the
    // base BeginFrame runs and false is returned, so the loop skips rendering and EndFrame.
    bool BeginFrame() override {
        journal_.lines.push_back(beginFails ? "renderer:begin failed" : "renderer:begin");
        return !beginFails && RecordingRenderer::BeginFrame();
    }
    void EndFrame() override {
        journal_.lines.push_back("renderer:end");
        RecordingRenderer::EndFrame();
    }
    void Present() override {
        journal_.lines.push_back("renderer:present");
        RecordingRenderer::Present();
    }

    // Public so a test can set it through devices->renderer after the context is made.
    bool beginFails = false;

private:
    Journal& journal_;
};

class JournalingDevices : public testing::TestGameContextDevices {
public:
    explicit JournalingDevices(Journal& journal)
        : TestGameContextDevices(testing::TestRenderer::Recording), journal_(journal) {}

    // The options are ignored. The renderer is kept so tests can reach it; each call replaces the
    // one kept before.
    RefCounterPtr<Renderer> CreateRenderer(const RefCounterPtr<Window>& window,
                                           const std::set<int>& /*options*/) override {
        renderer = MakeRef<JournalingRenderer>(window, journal_);
        return renderer;
    }

    RefCounterPtr<JournalingRenderer> renderer;

private:
    Journal& journal_;
};

// A window of the scripted desktop whose messages write "probe:message n" into the journal.
class MessageProbe {
public:
    // journal_ is static because the desktop calls Procedure with no object; a probe's journal is
    // the one last set, and the tests make one probe at a time.
    explicit MessageProbe(Journal& journal) {
        journal_ = &journal;
        host::win::RegisterClass(kClass, &Procedure);
        window_ = host::win::CreateWindow(kClass, "probe", host::win::WindowStyle::Captioned, {0, 0, 10, 10},
                                          nullptr);
    }
    // The window is destroyed before its class is unregistered. journal_ is cleared so a late
    // message goes to DefWindowProc instead of a journal that may be gone.
    ~MessageProbe() {
        host::win::DestroyWindow(window_);
        host::win::UnregisterClass(kClass);
        journal_ = nullptr;
    }
    MessageProbe(const MessageProbe&) = delete;
    MessageProbe& operator=(const MessageProbe&) = delete;

    // wParam carries a running count that goes on across calls, so the journal shows the order:
    // four Post calls of 1 give "probe:message 0" to "probe:message 3".
    void Post(int count) {
        for (int i = 0; i < count; ++i) {
            host::win::PostMessage(window_, kMessage, static_cast<host::win::WParam>(posted_++), 0);
        }
    }

private:
    static constexpr const char* kClass = "KOLscreens-MessageProbe";
    static constexpr std::uint32_t kMessage = 0x0400;

    static host::win::LResult Procedure(host::win::WindowHandle window, std::uint32_t message,
                                        host::win::WParam wParam, host::win::LParam lParam) {
        if (message == kMessage && journal_ != nullptr) {
            journal_->lines.push_back("probe:message " + std::to_string(wParam));
            ++dispatched;
            return 0;
        }
        return host::win::DefWindowProc(window, message, wParam, lParam);
    }

    static inline Journal* journal_ = nullptr;
    host::win::WindowHandle window_ = host::win::kNoWindow;
    int posted_ = 0;

public:
    // Counts across every probe and test; the fixture's SetUp and the per-case loops reset it.
    static inline int dispatched = 0;
};

// A window of the scripted desktop that hands a WM_CLOSE the desktop sends it
// on to the context's window as its close request, as the engine's own window
// procedure does.
class CloseRequestRelay {
public:
    // Like MessageProbe, the target is static for the static Procedure, so only one relay is
    // meaningful at a time.
    explicit CloseRequestRelay(Window& target) {
        target_ = &target;
        host::win::RegisterClass(kClass, &Procedure);
        window_ = host::win::CreateWindow(kClass, "relay", host::win::WindowStyle::Captioned, {0, 0, 10, 10},
                                          nullptr);
    }
    ~CloseRequestRelay() {
        host::win::DestroyWindow(window_);
        host::win::UnregisterClass(kClass);
        target_ = nullptr;
    }
    CloseRequestRelay(const CloseRequestRelay&) = delete;
    CloseRequestRelay& operator=(const CloseRequestRelay&) = delete;

    host::win::WindowHandle GetHandle() const { return window_; }

private:
    static constexpr const char* kClass = "KOLscreens-CloseRequestRelay";

    static host::win::LResult Procedure(host::win::WindowHandle window, std::uint32_t message,
                                        host::win::WParam wParam, host::win::LParam lParam) {
        // The close request is fired on the context's window directly; returning 0 keeps WM_CLOSE
        // from reaching DefWindowProc.
        if (message == host::win::WM_CLOSE && target_ != nullptr) {
            target_->Fire(&WindowEventSink::OnCloseRequest, target_, true);
            return 0;
        }
        return host::win::DefWindowProc(window, message, wParam, lParam);
    }

    static inline Window* target_ = nullptr;
    host::win::WindowHandle window_ = host::win::kNoWindow;
};

// Posts a message to the window once the time is over, unless the test has
// ended first: a loop that waits for messages goes on then, and the test can
// tell that it had to.
class DeadlineMessage {
public:
    // wait_for with a predicate returns false only when the whole time passed with over_ still
    // false. Only then is passed_ set and WM_NULL posted, which wakes a loop waiting for a
    // message.
    DeadlineMessage(host::win::WindowHandle window, std::chrono::seconds time)
        : thread_([this, window, time] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, time, [this] { return over_; })) {
                  passed_ = true;
                  host::win::PostMessage(window, host::win::WM_NULL, 0, 0);
              }
          }) {}
    // over_ is set under the lock so the thread cannot miss it between its check and its wait;
    // join then waits for the thread to finish.
    ~DeadlineMessage() {
        {
            const std::lock_guard lock(mutex_);
            over_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    DeadlineMessage(const DeadlineMessage&) = delete;
    DeadlineMessage& operator=(const DeadlineMessage&) = delete;

    // Locked because the thread writes passed_.
    bool Passed() {
        const std::lock_guard lock(mutex_);
        return passed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool over_ = false;
    bool passed_ = false;
    // Declared last so the mutex, the condition variable and both flags exist before the thread
    // starts using them.
    std::thread thread_;
};

// Runs frames over the root: a screen run, which the root ends by closing
// itself in the update after the frames, or a run until the frames are over.
void RunFrames(GameLoopRunner& runner, ProbeScreen& root, bool screenRun, int frames) {
    // RunUntil takes a CountingCondition of frames frames.
    if (!screenRun) {
        testing::CountingCondition condition(frames);
        runner.RunUntil(condition);
        return;
    }
    // Copied so the caller's own handler still runs, and so it can be put back after the run. The
    // lambda captures it by reference, which is sound because it lives until RunScreen returns.
    const std::function<void()> action = root.onUpdate;
    root.onUpdate = [&root, &action, frames] {
        if (action) {
            action();
        }
        // One update comes before the frames and one in each frame, so update frames + 1 is the
        // last frame's. With frames 3, the root closes in its fourth update.
        if (root.updates == frames + 1) {
            root.Close();
        }
    };
    // nullptr runs the root itself, and a duration of 0.0 sets no time limit, so the run ends only
    // when the root closes.
    runner.RunScreen(nullptr, 0, 0.0);
    root.onUpdate = action;
}

class MainLoopTest : public ::testing::Test {
protected:
    // The count is static and would otherwise carry over from earlier tests.
    void SetUp() override { MessageProbe::dispatched = 0; }

    // A screen whose events the journal hears, made for the context.
    RefCounterPtr<ProbeScreen> MakeScreen(const std::string& name) {
        // The subscription kept in subscriptions leaves the sink listening to the screen for the
        // rest of the test, so the screen's events reach the journal.
        RefCounterPtr<ProbeScreen> screen = MakeRef<ProbeScreen>(context, name, journal);
        subscriptions.emplace_back(screen->GetEventSource(), &sink);
        return screen;
    }

    // Writes the settings of "framework/GameContext" and makes the context anew.
    void RemakeContext(const std::string& settings) {
        environment.GetData().WriteFrameworkSettings("<GameContext>" + settings + "</GameContext>");
        // The old context is released before the devices it was made from are replaced, so a
        // context never outlives its devices.
        context.Reset();
        devices = std::make_unique<JournalingDevices>(journal);
        context = MakeRef<GameContext>(*devices);
    }

    testing::FakeClock clock;
    GameContextTestEnvironment environment;
    Journal journal;
    // Declared after journal and before context: members are built in this order, and the context
    // is made from *devices.
    std::unique_ptr<JournalingDevices> devices = std::make_unique<JournalingDevices>(journal);
    RefCounterPtr<GameContext> context = MakeRef<GameContext>(*devices);
    JournalingScreenSink sink{journal};
    std::vector<EventSubscription> subscriptions;
};

TEST_F(MainLoopTest, AFrameDrawsTheLastUpdatePumpsUpdatesAndPresents) {
    RefCounterPtr<ProbeScreen> root = MakeScreen("root");
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    MessageProbe probe(journal);
    probe.Post(1);
    // Drops the lines written while the screen and runner were made.
    journal.Take();
    CountingCondition oneFrame(1);
    runner->RunUntil(oneFrame);
    // The frame draws the last update first, then pumps messages, then updates, then presents.
    // Once the condition holds, the last update is drawn and presented once more.
    EXPECT_EQ(journal.Take(),
              (Lines{"root:update 0.000000",
                     // the frame
                     "root:prepare", "renderer:begin", "root:render", "renderer:end", "probe:message 0",
                     "root:update 0.000000", "renderer:present",
                     // the last update brought on screen
                     "root:prepare", "renderer:begin", "root:render", "renderer:end", "renderer:present"}));
}

TEST_F(MainLoopTest, RunUntilAConditionThatAlreadyHoldsRunsNoFrameButUpdatesAndPresentsOnce) {
    RefCounterPtr<ProbeScreen> root = MakeScreen("root");
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    journal.Take();
    CountingCondition noFrame(0);
    runner->RunUntil(noFrame);
    // No frame runs, yet the screen gets its update and one drawn and presented picture.
    EXPECT_EQ(journal.Take(), (Lines{"root:update 0.000000", "root:prepare", "renderer:begin", "root:render",
                                     "renderer:end", "renderer:present"}));
}

TEST_F(MainLoopTest, AFailedBeginFrameDrawsNothingButTheFrameStillUpdatesAndPresents) {
    RefCounterPtr<ProbeScreen> root = MakeScreen("root");
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    devices->renderer->beginFails = true;
    journal.Take();
    CountingCondition oneFrame(1);
    runner->RunUntil(oneFrame);
    // A failed begin skips render and EndFrame, but the update and the present still happen, in
    // the frame and in the closing draw.
    EXPECT_EQ(journal.Take(),
              (Lines{"root:update 0.000000", "root:prepare", "renderer:begin failed", "root:update 0.000000",
                     "renderer:present", "root:prepare", "renderer:begin failed", "renderer:present"}));
}

TEST_F(MainLoopTest, NothingIsDrawnOrPresentedWhileTheWindowSuspendsRendering) {
    RefCounterPtr<ProbeScreen> root = MakeScreen("root");
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    devices->GetWindow()->renderingSuspended = true;
    journal.Take();
    CountingCondition twoFrames(2);
    runner->RunUntil(twoFrames);
    // Three updates for two frames: the update before the frames and one per frame; neither the
    // frames nor the closing draw render or present.
    EXPECT_EQ(journal.Take(),
              (Lines{"root:update 0.000000", "root:update 0.000000", "root:update 0.000000"}));
}

TEST_F(MainLoopTest, ATrivialScreenRunsUntilItsDurationOfTheMainClockIsOver) {
    RefCounterPtr<ProbeScreen> root = MakeScreen("root");
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    // Each update moves the fake time by 0.02 s, which the main clock picks up at each present.
    root->onUpdate = [&] { clock.time += 0.02; };
    const RendererClock& mainClock = *context->GetRenderer()->GetDefaultClock();
    journal.Take();
    runner->RunScreen(nullptr, 0, 2.5);
    // The last present of the run moved the clock once more after the exit test; 125 frames of
    // 0.02 s, give or take one for the sum in floats, reach the duration.
    const float atExit = mainClock.time - mainClock.delta;
    EXPECT_GE(atExit, 2.5f);
    EXPECT_LT(atExit, 2.5201f);
    // One update before the frames, and a first frame that only starts the main clock.
    EXPECT_NEAR(root->updates, 2 + 125, 1);
    EXPECT_TRUE(root->IsShown());
    const Lines lines = journal.Take();
    ASSERT_GE(lines.size(), 2u);
    // The run shows the root with parameter 0 before anything else: "on show" first, then "show".
    EXPECT_EQ(lines[0], "root:on show 0");
    EXPECT_EQ(lines[1], "root:show 0");
}

TEST_F(MainLoopTest, AScreenRunEndsWhenTheScreenClosesAndShowsAClosedScreenAgain) {
    RefCounterPtr<ProbeScreen> root = MakeScreen("root");
    RefCounterPtr<ProbeScreen> screen = MakeScreen("screen");
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    // The root's update stands for the screen manager's, which updates the shown screen.
    root->onUpdate = [&] { screen->Update(); };
    // The screen closes itself at every third update, which ends the run each time.
    screen->onUpdate = [&] {
        if (screen->updates % 3 == 0) {
            screen->Close();
        }
    };
    for (const int parameter : {0, 1}) {
        SCOPED_TRACE(parameter);
        runner->RunScreen(screen, parameter, 0.0);
        EXPECT_FALSE(screen->IsShown());
        // The screen keeps its count across runs: 3 after the first run and 6 after the second, so
        // the closed screen was shown and updated again.
        EXPECT_EQ(screen->updates, 3 * (parameter + 1));
        const Lines lines = journal.Take();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "screen:on show " + std::to_string(parameter));
        EXPECT_EQ(lines[1], "screen:show " + std::to_string(parameter));
    }
}

TEST_F(MainLoopTest, WhileTheWindowIsInactiveOnlyAScreenRunWaitsForOneMessagePerFrame) {
    struct Case {
        const char* name;
        bool windowActive;
        bool screenRun;
        // Messages dispatched by the time of each update of the root.
        std::vector<int> dispatched;
    };
    const Case cases[] = {
        {"screen run, inactive window", false, true, {0, 1, 2, 3}},
        {"screen run, active window", true, true, {0, 10, 10, 10}},
        {"run until, inactive window", false, false, {0, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageProbe::dispatched = 0;
        RefCounterPtr<ProbeScreen> root = MakeScreen("root");
        const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
        // Set back to active at the end of each case, so the next case starts from a known state.
        devices->GetWindow()->SetActive(c.windowActive);
        MessageProbe probe(journal);
        probe.Post(10);
        std::vector<int> dispatched;
        root->onUpdate = [&] { dispatched.push_back(MessageProbe::dispatched); };
        RunFrames(*runner, *root, c.screenRun, 3);
        EXPECT_EQ(dispatched, c.dispatched);
        devices->GetWindow()->SetActive(true);
        // The rest of the queue goes before the probe's window.
        runner->GetLoop().PumpMessages(false);
    }
}

TEST_F(MainLoopTest, WithTheFrameRateLimitEveryFrameLastsASixtiethOfASecond) {
    struct Case {
        const char* name;
        bool limit;
        bool screenRun;
        double work;
        // The sleeps asked for, and the time between frames once the first one is over.
        std::vector<double> sleeps;
        double frameLength;
    };
    // 1/60 s, about 16.667 ms.
    constexpr double kSixtieth = 1.0 / 60.0;
    // The settings are read once: the cases without the limit come first.
    const Case cases[] = {
        {"no limit", false, true, 0.005, {}, 0.005},
        // The first frame follows the update before the frames at once.
        {"5 ms of work",
         true,
         true,
         0.005,
         {kSixtieth - 0.010, kSixtieth - 0.005, kSixtieth - 0.005, kSixtieth - 0.005},
         kSixtieth},
        {"30 ms of work", true, true, 0.030, {}, 0.030},
        {"run until never limits", true, false, 0.005, {}, 0.005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The context is remade only when a case needs the limit and it is still off; the cases
        // are ordered so no case needs to turn it off again.
        if (c.limit && !context->IsFrameRateLimited()) {
            RemakeContext("<Renderer><LimitFrameRate>true</LimitFrameRate></Renderer>");
        }
        ASSERT_EQ(context->IsFrameRateLimited(), c.limit);
        // The fake time and the sleep record start over, so each case measures only its own run.
        clock.time = 0.0;
        clock.sleeps.clear();
        RefCounterPtr<ProbeScreen> root = MakeScreen("root");
        const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
        std::vector<double> updateTimes;
        root->onUpdate = [&] {
            clock.time += c.work;
            updateTimes.push_back(clock.time);
        };
        RunFrames(*runner, *root, c.screenRun, 4);
        // Five updates: one before the four frames and one in each.
        ASSERT_EQ(updateTimes.size(), 5u);
        // Gaps are compared from the third update on, once the first frame, with its doubled work,
        // is over.
        for (size_t i = 2; i < updateTimes.size() - 1; ++i) {
            EXPECT_NEAR(updateTimes[i + 1] - updateTimes[i], c.frameLength, 1e-9) << i;
        }
        ASSERT_EQ(clock.sleeps.size(), c.sleeps.size());
        for (size_t i = 0; i < c.sleeps.size(); ++i) {
            EXPECT_NEAR(clock.sleeps[i], c.sleeps[i], 1e-9) << i;
        }
        // The case's root is released and the sink unsubscribed before the next case makes its own
        // root.
        root.Reset();
        subscriptions.clear();
    }
}

TEST_F(MainLoopTest, ACloseRequestEndsTwoNestedRunsInTurn) {
    RefCounterPtr<ProbeScreen> root = MakeScreen("root");
    RefCounterPtr<ProbeScreen> popup = MakeScreen("popup");
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    Lines lines;
    bool nested = false;
    int nestedUpdates = 0;
    // The root's handler keeps being called while the popup's nested run goes on, so it also
    // drives and watches the nested run.
    root->onUpdate = [&] {
        if (!nested && root->updates == 3) {
            nested = true;
            runner->RunScreen(popup, 0, 0.0);
            lines.push_back(runner->GetCurrentScreen() == root.Get() ? "nested run returned to root"
                                                                     : "nested run returned elsewhere");
            lines.push_back(popup->IsInLoop() ? "popup still marked" : "popup unmarked");
        } else if (nested && ++nestedUpdates == 3) {
            lines.push_back("close requested");
            // A single close request must end the nested run and then the outer one.
            devices->GetWindow()->Fire(&WindowEventSink::OnCloseRequest, devices->GetWindow().Get(), true);
        } else if (nested && nestedUpdates < 3) {
            // While nested, both screens must be marked as in a loop, and the runner's current
            // screen must be the popup.
            const bool marked = root->IsInLoop() && popup->IsInLoop();
            lines.push_back(runner->GetCurrentScreen() == popup.Get() && marked ? "popup runs"
                                                                                : "popup lost");
        } else if (root->updates > 20) {
            // The request went unheard: end the runs rather than loop for ever.
            lines.push_back("still running");
            popup->Close();
            root->Close();
        }
    };
    runner->RunScreen(nullptr, 0, 0.0);
    lines.push_back("outer run returned");
    EXPECT_EQ(lines, (Lines{"popup runs", "popup runs", "close requested", "nested run returned to root",
                            "popup unmarked", "outer run returned"}));
    // The request stops the context running. The runner has no current screen and the root is
    // unmarked, yet the popup stays shown: the runs ended without closing it.
    EXPECT_FALSE(context->IsRunning());
    EXPECT_EQ(runner->GetCurrentScreen(), nullptr);
    EXPECT_FALSE(root->IsInLoop());
    EXPECT_TRUE(popup->IsShown());
}

// While the window is inactive a frame waits for a message; a close request
// the desktop sends meanwhile is handed over inside that wait, and no message
// may follow it (the window is gone, or nothing moves).
TEST_F(MainLoopTest, ACloseRequestSentDuringTheWaitOfAnInactiveWindowEndsTheRun) {
    RefCounterPtr<ProbeScreen> root = MakeScreen("root");
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    // Inactive, so each frame of this screen run waits for a message.
    devices->GetWindow()->SetActive(false);
    CloseRequestRelay relay(*devices->GetWindow());
    // Queued as a sent message for the relay, so it is delivered inside the loop's wait rather
    // than through the posted queue.
    ASSERT_TRUE(host::win::QueueSentMessage(relay.GetHandle(), host::win::WM_CLOSE, 0, 0));
    {
        // Scoped so its destructor ends the thread before the checks that follow. If the close
        // request were not handled inside the wait, the loop would wait the full 20 s for the
        // deadline's message, and Passed would be true.
        DeadlineMessage deadline(relay.GetHandle(), std::chrono::seconds(20));
        runner->RunScreen(nullptr, 0, 0.0);
        EXPECT_FALSE(deadline.Passed());
    }
    EXPECT_FALSE(context->IsRunning());
    // Two updates: the one before the frames and the one in the frame whose wait brought the close
    // request.
    EXPECT_EQ(root->updates, 2);
}

// Ends a run from inside the update, as a loading screen's quit does.
class ThrowingUpdateSink : public ScreenEventSink {
public:
    // The exception passes through the screen's event dispatch and the runner's loops.
    void OnScreenUpdate(Screen* /*screen*/, float /*seconds*/) override {
        if (armed) {
            throw std::runtime_error("quit");
        }
    }

    bool armed = false;
};

TEST_F(MainLoopTest, AnExceptionFromAnUpdateLeavesTheRunnerAndTheScreensEventsSound) {
    RefCounterPtr<ProbeScreen> root = MakeScreen("root");
    RefCounterPtr<ProbeScreen> popup = MakeScreen("popup");
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    ThrowingUpdateSink thrower;
    const EventSubscription throwing(root->GetEventSource(), &thrower);
    // The popup never closes, so its nested run ends only through the exception, which then leaves
    // the outer run too. The sink is armed at the root's fourth update.
    root->onUpdate = [&] {
        if (root->updates == 2) {
            runner->RunScreen(popup, 0, 0.0);
        } else if (root->updates == 4) {
            thrower.armed = true;
        }
    };
    EXPECT_THROW(runner->RunScreen(nullptr, 0, 0.0), std::runtime_error);
    // After the throw the runner has no current screen and neither screen is left marked as in a
    // loop.
    EXPECT_EQ(runner->GetCurrentScreen(), nullptr);
    EXPECT_FALSE(root->IsInLoop());
    EXPECT_FALSE(popup->IsInLoop());

    // The events still reach every listener, and the runner runs again.
    thrower.armed = false;
    // The root closes in the update before the frames, so the second run shows exactly one update
    // and one close line, proving the sink list was left intact.
    root->onUpdate = [&] { root->Close(); };
    journal.Take();
    runner->RunScreen(nullptr, 0, 0.0);
    const Lines lines = journal.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "root:update 0.000000"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "root:close"), 1);
}

TEST_F(MainLoopTest, AStepAdvancesTheClocksByItsLengthAndPumpsWithoutWaiting) {
    RefCounterPtr<ProbeScreen> root = MakeScreen("root");
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    root->SetActive(true);
    // Inactive, so that a Step which waited for a message would show; it pumps the three queued
    // messages without waiting.
    devices->GetWindow()->SetActive(false);
    runner->GetLoop().Step(0.25f);  // swallowed by the newly running clock
    MessageProbe probe(journal);
    probe.Post(3);
    journal.Take();
    runner->GetLoop().Step(0.25f);
    EXPECT_EQ(journal.Take(),
              (Lines{"probe:message 0", "probe:message 1", "probe:message 2", "root:update 0.250000",
                     "root:prepare", "renderer:begin", "root:render", "renderer:end", "renderer:present"}));
    // 0.25 and not 0.5, because the first Step only started the clock.
    EXPECT_FLOAT_EQ(root->GetClock().time, 0.25f);
}

TEST_F(MainLoopTest, PumpingWaitsForOneMessageOnlyWhenAskedToAndTheWindowIsInactive) {
    RefCounterPtr<ProbeScreen> root = MakeScreen("root");
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    MessageProbe probe(journal);
    struct Case {
        bool windowActive;
        bool wait;
        int dispatched;
    };
    // Only inactive with wait dispatches one message; without the wait, or with an active window,
    // all four go.
    for (const Case& c : {Case{false, true, 1}, Case{false, false, 4}, Case{true, true, 4}}) {
        SCOPED_TRACE(std::to_string(c.windowActive) + " " + std::to_string(c.wait));
        devices->GetWindow()->SetActive(c.windowActive);
        MessageProbe::dispatched = 0;
        probe.Post(4);
        runner->GetLoop().PumpMessages(c.wait);
        EXPECT_EQ(MessageProbe::dispatched, c.dispatched);
        // Drains the rest so the next case counts only its own four messages.
        runner->GetLoop().PumpMessages(false);
    }
}

TEST_F(MainLoopTest, DefaultExitConditionTable) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("screen");
    RendererClock& mainClock = *context->GetRenderer()->GetDefaultClock();
    struct Case {
        const char* name;
        bool shown;
        bool running;
        double duration;
        float elapsed;
        bool exits;
    };
    // A closed screen or a stopped context exits whatever the time. A duration of 0 never exits by
    // time, and an elapsed time equal to the duration already exits, so the bound is inclusive.
    const Case cases[] = {
        {"closed", false, true, 0.0, 0.0f, true},     {"not running", true, false, 0.0, 0.0f, true},
        {"no limit", true, true, 0.0, 100.0f, false}, {"before the end", true, true, 2.5, 2.25f, false},
        {"at the end", true, true, 2.5, 2.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shown) {
            screen->Show(0);
        } else {
            screen->Close();
        }
        context->SetRunning(c.running);
        // The main clock reads 10 when the condition is made and is then moved forward by the
        // case's elapsed time.
        mainClock.time = 10.0f;
        DefaultExitCondition condition(screen, c.duration, 10.0);
        mainClock.time = 10.0f + c.elapsed;
        EXPECT_EQ(condition.ShouldExit(), c.exits);
    }
}

TEST(MainLoop, AMiddleBufferTurnedOffAtPresentIsGoneBeforeTheNextFrameDraws) {
    GameContextTestEnvironment environment;
    RefCounterPtr<GameContext> context = environment.CreateContext(testing::TestRenderer::SoftwareDirect3D8);
    // A reference dynamic_cast throws std::bad_cast if the renderer is not a DXRenderer, so the
    // test cannot go on with a wrong type.
    auto& renderer = dynamic_cast<impl::DXRenderer&>(*context->GetRenderer());
    ASSERT_TRUE(environment.GetWindow()->IsFullScreen());
    Journal journal;
    RefCounterPtr<ProbeScreen> root = MakeRef<ProbeScreen>(context, "root", journal);
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    const auto middleTexture = [&] {
        return dynamic_cast<impl::DXWindowRenderTarget&>(*renderer.GetRenderTarget()).GetMiddleTexture();
    };
    CountingCondition oneFrame(1);
    runner->RunUntil(oneFrame);
    // After one full-screen frame the window target has a middle texture.
    ASSERT_NE(middleTexture(), nullptr);

    // What a present does when the profiler finds the GPU too slow.
    renderer.DisableMiddleBuffer();
    // Turning the buffer off does not drop the texture at once.
    EXPECT_NE(middleTexture(), nullptr);
    bool drawnWithoutMiddleBuffer = false;
    // Rewritten at every update, so it holds what the run's last update saw: the texture already
    // gone by the time that frame's drawing comes.
    root->onUpdate = [&] { drawnWithoutMiddleBuffer = root->renders > 0 && middleTexture() == nullptr; };
    const int rendersBefore = root->renders;
    CountingCondition anotherFrame(1);
    runner->RunUntil(anotherFrame);
    EXPECT_GT(root->renders, rendersBefore);
    EXPECT_TRUE(drawnWithoutMiddleBuffer);
    EXPECT_EQ(middleTexture(), nullptr);
}

}  // namespace
}  // namespace kol
