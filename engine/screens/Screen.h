#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/GestureScreen.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/platform/Window.h"
#include "engine/platform/WorldProjection.h"
#include "engine/render/RendererClock.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenTransitionDescription.h"

namespace kol {

class ScreenTransition;

namespace impl {

// Hears that a screen was replaced in place by a rebuilt one.
class ScreenPtrEventSink {
public:
    virtual ~ScreenPtrEventSink() = default;

    virtual void OnScreenReplaced(Screen* /*screen*/, Screen* /*replacement*/) {}
};

class ScreenHolder;

}  // namespace impl

// The renderer's frame and screen layer of a screen's last Render.
struct ScreenFrameStamp {
    int frame = -1;
    int layer = 0;

    friend bool operator==(const ScreenFrameStamp&, const ScreenFrameStamp&) = default;
};

// What the main loop updates and draws: the root screen and its layers, the
// screens and popups, the transition sequences. A screen receives the
// window's input through its own relays, fires screen events, and owns a
// clock on the renderer that runs only while the screen is active.
//
// Three independent states: shown (shown and not closed since), active (its
// clock runs and its input passes) and visible (its holder updates and draws
// it). A new screen is hidden, inactive, muted and frozen; its open
// transition activates it when it finishes, its close transition deactivates
// it when it starts. Made with MakeRef and kept in ScreenRefCounterPtr, which
// follows a screen that replaces itself. Main thread only.
class Screen : public RefCounter,
               public KeyboardInputEventSink,
               public MouseInputEventSink,
               public TouchInputEventSink,
               public GestureScreen {
public:
    static constexpr size_t kOpenTransition = 0;
    static constexpr size_t kCloseTransition = 1;

    explicit Screen(const RefCounterPtr<GameContext>& context);
    ~Screen() override;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Activating resumes the clock and the input; deactivating drops the
    // screen's exclusive input capture, pauses the clock (its first advance
    // afterwards is swallowed), mutes the input and switches the window's
    // text input off. Nothing when the state stays.
    virtual void SetActive(bool active);
    virtual bool IsActive() const { return active_; }
    // A close transition deactivates the screen; both are told to the listeners.
    virtual void OnTransitionStarted(ScreenTransition& transition);
    // An open transition activates the screen.
    virtual void OnTransitionFinished(ScreenTransition& transition);
    // True when the screens below stay visible.
    virtual bool IsTransparent() const { return true; }
    // The screen's projection, held by the screen or its context: a caller that keeps it copies it.
    virtual const RefCounterPtr<WorldProjection>& GetWorldProjection() const;
    // A screen that can rebuild itself makes a fresh instance from the same
    // description and calls ReplaceWith; the base does nothing.
    virtual void Reload(ProgressInfo progress);
    // Fires OnScreenUpdate with the clock's last advance.
    virtual void Update();
    // Called before the renderer's frame begins.
    virtual void PrepareRender() {}
    // Starts a new screen layer of the renderer and stamps the frame; draws
    // nothing. Subclasses call it first, then draw.
    virtual void Render();
    // Marks the screen shown (its input stays muted while it is inactive) and
    // fires OnScreenShow; nothing when it is shown already.
    virtual void Show(int parameter);
    // Clears the shown flag, mutes the input and fires OnScreenClose, every
    // time. The loop that runs the screen ends; its holder starts the close
    // transition.
    virtual void Close();
    virtual bool IsShown() const { return shown_; }
    // The source of the screen's events (a transition sequence answers the
    // relay of its whole chain).
    virtual EventSourceT<ScreenEventSink>& GetEventSource() { return events_; }
    // The window's client area in world coordinates, through GetWorldProjection.
    virtual FloatRect GetBounds() const { return GetWindowBounds(); }
    // Tells the listeners, hands the shown flag and, when this screen is
    // active, the activity to the replacement after one update of it, then
    // moves every ScreenRefCounterPtr of this screen to it. Null does nothing.
    virtual void ReplaceWith(const RefCounterPtr<Screen>& replacement);
    // A composite passes the value to its children.
    virtual void Notify(int /*value*/) {}
    // The path of the settings node that describes the screen, by which data
    // such as its animations find it; empty for a screen without one.
    virtual std::string GetSettingsPath() const { return {}; }

    // Mutes or unmutes the screen's relays: a muted screen and its controls get no input.
    void SetInputMuted(bool muted);
    FloatRect GetWindowBounds() const;

    GameContext& GetContext() const { return *context_; }
    // The counted reference the screen holds, for what it builds over the same context.
    const RefCounterPtr<GameContext>& GetContextPtr() const { return context_; }
    RendererClock& GetClock() const { return *clock_; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    ScreenFrameStamp GetFrameStamp() const { return frameStamp_; }
    // Set while a main-loop run runs for this screen.
    bool IsInLoop() const { return inLoop_; }
    void SetInLoop(bool inLoop) { inLoop_ = inLoop; }
    const ScreenTransitionDescription& GetTransitionDescription(size_t index) const {
        return transitions_.at(index);
    }
    void SetTransitionDescription(size_t index, const ScreenTransitionDescription& description) {
        transitions_.at(index) = description;
    }

    // The keyboard relay of the control with the keyboard focus hears the
    // screen's keyboard input in place of the previous one; null takes the
    // focus away.
    void SetKeyboardFocus(KeyboardInputEventRelay* focus);
    // Takes the focus away only while the relay has it.
    void ClearKeyboardFocus(const KeyboardInputEventRelay* focus);
    KeyboardInputEventRelay* GetKeyboardFocus() const { return keyboardFocus_; }

    // The relays' outgoing sources; the screen is their first listener, its controls follow.
    KeyboardInputEventRelay& GetKeyboardRelay() { return keyboardRelay_; }
    MouseInputEventRelay& GetMouseRelay() override { return mouseRelay_; }
    TouchInputEventRelay& GetTouchRelay() override { return touchRelay_; }
    [[nodiscard]] EventSubscription SubscribeToActivation(ScreenActivationEventSink& sink) override;

protected:
    virtual void OnShow(int /*parameter*/) {}
    virtual void OnClose() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void BeforeTransitionStart(ScreenTransition& /*transition*/) {}
    virtual void BeforeTransitionFinish(ScreenTransition& /*transition*/) {}

private:
    friend class impl::ScreenHolder;

    void Activate();
    void Deactivate();
    void ReleaseExclusiveCapture();
    void PauseClock();

    RefCounterPtr<GameContext> context_;
    EventSourceT<impl::ScreenPtrEventSink> replacementSource_;
    bool visible_ = true;
    ScreenFrameStamp frameStamp_;
    bool active_ = false;
    bool inLoop_ = false;
    RefCounterPtr<RendererClock> clock_;
    bool shown_ = false;
    EventSourceT<ScreenEventSink> events_;
    KeyboardInputEventRelay keyboardRelay_;
    MouseInputEventRelay mouseRelay_;
    TouchInputEventRelay touchRelay_;
    KeyboardInputEventRelay* keyboardFocus_ = nullptr;
    RefCounterPtr<Window> window_;
    std::array<ScreenTransitionDescription, 2> transitions_;
    // Declared last, so that they go first.
    EventSubscription keyboardFocusSubscription_;
    EventSubscription ownKeyboardSubscription_;
    EventSubscription ownMouseSubscription_;
    EventSubscription ownTouchSubscription_;
    EventSubscription windowKeyboardSubscription_;
    EventSubscription windowMouseSubscription_;
    EventSubscription windowTouchSubscription_;
};

namespace impl {

// The one body of every ScreenRefCounterPtr: a counted reference to a screen
// and a subscription to its replacement, which moves the reference to the
// replacement.
class ScreenHolder : public ScreenPtrEventSink {
public:
    ScreenHolder() = default;
    explicit ScreenHolder(Screen* screen) { Assign(screen); }
    ScreenHolder(const ScreenHolder& other) { Assign(other.screen_.Get()); }
    ScreenHolder& operator=(const ScreenHolder& other) {
        Assign(other.screen_.Get());
        return *this;
    }
    ~ScreenHolder() override = default;

    // Holds the screen (null: none) and follows its replacements. Assigning
    // the held screen again keeps the reference.
    void Assign(Screen* screen);
    void OnScreenReplaced(Screen* screen, Screen* replacement) override;

protected:
    Screen* GetScreen() const { return screen_.Get(); }

private:
    RefCounterPtr<Screen> screen_;
    // Declared after the screen: unsubscribes before the screen is released.
    EventSubscription replacementSubscription_;
};

}  // namespace impl

// A counted pointer to a screen that follows the screen when it replaces
// itself with a rebuilt one (Screen::ReplaceWith). A screen is replaced only
// by one of its own class.
template <typename T = Screen>
class ScreenRefCounterPtr : public impl::ScreenHolder {
public:
    ScreenRefCounterPtr() = default;
    ScreenRefCounterPtr(std::nullptr_t) {}
    explicit ScreenRefCounterPtr(T* screen) : ScreenHolder(screen) {}
    ScreenRefCounterPtr(const RefCounterPtr<T>& screen) : ScreenHolder(screen.Get()) {}

    ScreenRefCounterPtr& operator=(const RefCounterPtr<T>& screen) {
        Assign(screen.Get());
        return *this;
    }
    ScreenRefCounterPtr& operator=(std::nullptr_t) {
        Assign(nullptr);
        return *this;
    }

    void Reset() { Assign(nullptr); }
    T* Get() const { return static_cast<T*>(GetScreen()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return GetScreen() != nullptr; }
    // A counted reference of its own, for a caller that must keep the screen
    // alive while it may be replaced.
    RefCounterPtr<T> Hold() const { return RefCounterPtr<T>(Get()); }

    friend bool operator==(const ScreenRefCounterPtr& a, const Screen* b) { return a.GetScreen() == b; }
};

}  // namespace kol
