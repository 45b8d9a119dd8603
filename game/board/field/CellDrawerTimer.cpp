/*
 * Runs named idle timers that fire at random intervals and tell their subscribed drawers.
 * TimerSubscription adds a drawer when it is built and takes it out on Reset or destruction,
 * keeping the timer alive in between.
 */
#include "game/board/field/CellDrawerTimer.h"

#include <algorithm>
#include <utility>

#include "engine/core/base/Random.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

TimerSubscription::TimerSubscription(const kol::RefCounterPtr<CellDrawerTimer>& timer, CellDrawer& drawer)
    : timer_(timer), drawer_(&drawer) {
    timer_->Subscribe(drawer);
}

TimerSubscription::TimerSubscription(TimerSubscription&& other) noexcept
    : timer_(std::move(other.timer_)), drawer_(std::exchange(other.drawer_, nullptr)) {}

TimerSubscription& TimerSubscription::operator=(TimerSubscription&& other) noexcept {
    if (this != &other) {
        // Drops this object's own subscription first, so its old drawer is not left listening.
        Reset();
        timer_ = std::move(other.timer_);
        drawer_ = std::exchange(other.drawer_, nullptr);
    }
    return *this;
}

void TimerSubscription::Reset() {
    // A default or moved-from subscription has nothing to take out.
    if (timer_ && drawer_ != nullptr) {
        timer_->Unsubscribe(*drawer_);
    }
    timer_ = nullptr;
    drawer_ = nullptr;
}

CellDrawerTimer::CellDrawerTimer(const kol::RefCounterPtr<FieldDrawContext>& context, const std::string& name)
    : CellDrawer(context), name_(name) {
    const kol::RefCounterPtr<kol::SettingsNode> properties = context->GetScreen().GetPropertiesNode();
    delayMin_ = properties->GetFloat(name + "/DelayMin", 0.0f);
    delayMax_ = properties->GetFloat(name + "/DelayMax", 5.0f);
    // The first fire waits for one drawn delay.
    nextFireTime_ = DrawDelay();
}

bool CellDrawerTimer::Update(float dt) {
    if (stopped_) {
        // A stopped timer stays in its layer by returning true, but it does not fire.
        return true;
    }
    elapsed_ += dt;
    if (elapsed_ < nextFireTime_) {
        return true;
    }
    // The next fire is counted from now, not from the missed fire time, so one Update fires at
    // most once: for example, elapsed 12 with next 3 gives next 12 + delay.
    nextFireTime_ = elapsed_ + DrawDelay();
    // A listener may leave, or go, while the others are told: those that
    // listened when the timer fired are told while they still listen.
    const std::vector<CellDrawer*> told = subscribers_;
    for (CellDrawer* subscriber : told) {
        if (std::find(subscribers_.begin(), subscribers_.end(), subscriber) != subscribers_.end()) {
            subscriber->OnTimelineEvent(name_);
        }
    }
    return true;
}

void CellDrawerTimer::Unsubscribe(const CellDrawer& drawer) {
    const auto found = std::find(subscribers_.begin(), subscribers_.end(), &drawer);
    if (found != subscribers_.end()) {
        subscribers_.erase(found);
    }
}

float CellDrawerTimer::DrawDelay() const {
    const float share = static_cast<float>(kol::Random()) / 32767.0f;
    // For example, min 1, max 5 and a share of 0.5 give 3 seconds.
    return delayMin_ + (delayMax_ - delayMin_) * share;
}

}  // namespace Ombrion
