#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererClock.h"
#include "engine/screens/Screen.h"

namespace kol {

// A screen's entry (an open transition) or exit (a close transition). The
// screen is told when its transition starts and finishes; whether the
// transition opens decides what the screen does then. This base is the
// instant transition: it starts and finishes in its first update. Every
// transition has a clock of its own on the screen's renderer, so it advances
// while its screen is still inactive. A transition sequence updates and draws
// it and decides which may run.
class ScreenTransition : public RefCounter {
public:
    ScreenTransition(const RefCounterPtr<Screen>& screen, bool opening);
    // Takes the clock off the renderer.
    ~ScreenTransition() override;
    ScreenTransition(const ScreenTransition&) = delete;
    ScreenTransition& operator=(const ScreenTransition&) = delete;

    // True when it covers the whole window, so that the transition before it
    // must have finished before it may run.
    virtual bool IsFullCover() const { return false; }
    virtual bool IsFinished() const { return true; }
    // True while it still blends with what lies below it, which is then drawn first.
    virtual bool IsRunning() const { return false; }
    // Tells the screen; true when the transition counts as started.
    virtual bool Start();
    // Tells the screen once the transition is finished; false before.
    virtual bool Finish();
    // Starts, finishes when it can, and updates the screen.
    virtual void Update();
    // Renders the screen.
    virtual void Render();

    bool IsOpening() const { return opening_; }
    Screen& GetScreen() const { return *screen_; }
    // A reference of the caller's own to the screen.
    RefCounterPtr<Screen> HoldScreen() const { return screen_.Hold(); }

protected:
    // The seconds the transition's clock last advanced.
    float GetClockDelta() const { return clock_->delta; }
    Renderer& GetRenderer() const { return *renderer_; }

private:
    // Starts the transition unless it has started, then finishes it unless it
    // has finished; Start and Finish are tried again in every update until
    // they answer true.
    void StartAndFinish();

    ScreenRefCounterPtr<Screen> screen_;
    bool opening_;
    RefCounterPtr<Renderer> renderer_;
    RefCounterPtr<RendererClock> clock_;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace kol
