#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "game/board/field/CellDrawer.h"

namespace Ombrion {

class CellDrawerTimer;

// A drawer's place among the listeners of a shared timer, taken out when the
// subscription goes. It keeps the timer.
class TimerSubscription {
public:
    TimerSubscription() = default;
    TimerSubscription(const kol::RefCounterPtr<CellDrawerTimer>& timer, CellDrawer& drawer);
    ~TimerSubscription() { Reset(); }
    TimerSubscription(TimerSubscription&& other) noexcept;
    TimerSubscription& operator=(TimerSubscription&& other) noexcept;
    TimerSubscription(const TimerSubscription&) = delete;
    TimerSubscription& operator=(const TimerSubscription&) = delete;

    void Reset();

private:
    kol::RefCounterPtr<CellDrawerTimer> timer_;
    CellDrawer* drawer_ = nullptr;
};

// A randomly timed idle event ("StoneShake", "BonusTwinkle", "BlockGlow")
// that many drawers of a board run in step: each time its delay has passed it
// tells every listener, in subscription order, through OnTimelineEvent with
// its name, and draws the next delay. It lives in layer 0 for the whole
// board; once stopped it never fires again.
//
// Settings, from the board screen's "Properties": name + "/DelayMin"
// (default 0) and name + "/DelayMax" (default 5), seconds.
class CellDrawerTimer : public CellDrawer {
public:
    CellDrawerTimer(const kol::RefCounterPtr<FieldDrawContext>& context, const std::string& name);

    const std::string& GetName() const { return name_; }

    // Always true.
    bool Update(float dt) override;

private:
    friend class TimerSubscription;

    void StopEffects() override { stopped_ = true; }
    void Subscribe(CellDrawer& drawer) { subscribers_.push_back(&drawer); }
    // Takes out the first occurrence; an absent drawer is ignored.
    void Unsubscribe(const CellDrawer& drawer);
    float DrawDelay() const;

    std::string name_;
    std::vector<CellDrawer*> subscribers_;
    float elapsed_ = 0.0f;
    bool stopped_ = false;
    float delayMin_ = 0.0f;
    float delayMax_ = 5.0f;
    float nextFireTime_ = 0.0f;
};

}  // namespace Ombrion
