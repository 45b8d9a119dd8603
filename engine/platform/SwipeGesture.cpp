/*
 * Tracks one pointer, or the centre of several fingers, from press to release and reports a swipe
 * to the gesture sinks. The input handlers feed Start, MoveStep and Lift. MeasurePoints adds up
 * the centre's path and the change in finger spread, and UpdateRotation adds up turning.
 * DetectSwipe weighs time, distance or turn, and pinching against the settings. Moves and lifts
 * are ignored until Start sets tracking_, and Stop ends tracking after a report or an
 * interruption.
 */
#include "engine/platform/SwipeGesture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/base/Clock.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"

namespace kol {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTolerance = 0.00001f;

// Three-way sign that treats anything within kTolerance of zero as zero, so tiny float turns
// neither start nor reverse a rotation.
int SignWithTolerance(float value) {
    if (value < -kTolerance) {
        return -1;
    }
    return value > kTolerance ? 1 : 0;
}

int Sign(double value) {
    return (value > 0.0) - (value < 0.0);
}

float Distance(double dx, double dy) {
    return static_cast<float>(std::hypot(dx, dy));
}

}  // namespace

SwipeGesture::SwipeGesture(GestureScreen& screen) : startTime_(GetClock().GetTime()) {
    const RefCounterPtr<SettingsNode> settings = GetSettings("project/GameParameters/Gestures");
    maxDuration_ = settings->GetFloat("SwipeMaxDuration", 0.5f);
    minDistance_ = settings->GetFloat("SwipeMinDistance", 25.0f);
    // Degrees to radians: the default 180 becomes about pi, the same bound below which DetectSwipe
    // gives no rotation direction.
    minAngle_ = settings->GetFloat("SwipeMinAngle", 180.0f) * 3.1415926535f / 180.0f;
    mouseSubscription_ = EventSubscription(screen.GetMouseRelay(), this);
    touchSubscription_ = EventSubscription(screen.GetTouchRelay(), this);
    activationSubscription_ = screen.SubscribeToActivation(*this);
}

// Judges the gesture in progress as if the pointer ended at (x, y), leaving path, turn and fired
// state untouched; pointerCount is 0 when nothing is tracked.
bool SwipeGesture::TestSwipe(std::int32_t x, std::int32_t y, SwipeInfo& swipe) {
    if (!tracking_) {
        swipe.pointerCount = 0;
        return false;
    }
    swipe.pointerCount = pointerCount_;
    return DetectSwipe(startPoint_, Point{x, y}, swipe);
}

void SwipeGesture::OnMouseDown(MouseInputEventSource* /*sender*/, const MouseButtonEvent& event) {
    // A further button pressed while tracking only counts as an extra pointer, which blocks the
    // early report in MoveStep and keeps the start point.
    if (tracking_) {
        ++pointerCount_;
        return;
    }
    Start({Point{event.event.x, event.event.y}}, 1);
}

void SwipeGesture::OnMouseUp(MouseInputEventSource* /*sender*/, const MouseButtonEvent& event) {
    Lift({Point{event.event.x, event.event.y}});
}

void SwipeGesture::OnMouseMove(MouseInputEventSource* /*sender*/, const MouseInputEvent& event) {
    MoveStep({Point{event.x, event.y}});
}

void SwipeGesture::OnMouseLeave(MouseInputEventSource* /*sender*/) {
    Stop();
}

void SwipeGesture::OnTouchBegin(TouchInputEventSource* /*sender*/, const TouchList& touches) {
    lastTouchCount_ = touches.size();
    Start(PointsOf(touches), static_cast<int>(touches.size()));
}

void SwipeGesture::OnTouchEnd(TouchInputEventSource* /*sender*/, const TouchList& touches) {
    lastTouchCount_ = touches.size();
    Lift(PointsOf(touches));
}

// A finger that joins makes the gesture a new one that may be reported again.
void SwipeGesture::OnTouchMove(TouchInputEventSource* /*sender*/, const TouchList& touches) {
    if (touches.size() > lastTouchCount_) {
        fired_ = false;
    }
    lastTouchCount_ = touches.size();
    // The pointer count follows the current finger count, so a second finger blocks the early
    // report in MoveStep.
    pointerCount_ = static_cast<int>(touches.size());
    MoveStep(PointsOf(touches));
}

void SwipeGesture::OnTouchCancel(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) {
    Stop();
}

void SwipeGesture::OnScreenActivated(Screen* /*screen*/) {
    Stop();
}

void SwipeGesture::OnScreenDeactivated(Screen* /*screen*/) {
    Stop();
}

std::vector<SwipeGesture::Point> SwipeGesture::PointsOf(const TouchList& touches) {
    std::vector<Point> points;
    points.reserve(touches.size());
    for (const TouchInputEvent& touch : touches) {
        points.push_back(Point{touch.x, touch.y});
    }
    return points;
}

void SwipeGesture::Start(const std::vector<Point>& points, int pointerCount) {
    // Measuring first leaves lastSpread_ at the starting spread; the path and spread sums it adds
    // are cleared just below.
    const Point centre = MeasurePoints(points);
    tracking_ = true;
    fired_ = false;
    startPoint_ = centre;
    lastPoint_ = centre;
    rotation_ = 0.0f;
    lastAngle_ = 0.0f;
    pathLength_ = 0.0f;
    spreadChange_ = 0.0f;
    startTime_ = GetClock().GetTime();
    pointerCount_ = pointerCount;
}

void SwipeGesture::MoveStep(const std::vector<Point>& points) {
    const Point centre = MeasurePoints(points);
    if (!tracking_ || centre == lastPoint_) {
        return;
    }
    UpdateRotation(centre);
    lastPoint_ = centre;
    SwipeInfo swipe;
    // Only a single-pointer straight swipe is reported mid-gesture, once; Stop then makes Lift
    // ignore the release.
    if (DetectSwipe(startPoint_, centre, swipe) && pointerCount_ < 2 && !fired_ &&
        swipe.rotationDirection == 0) {
        Report(swipe);
        Stop();
    }
}

void SwipeGesture::Lift(const std::vector<Point>& points) {
    if (!tracking_) {
        return;
    }
    const Point centre = MeasurePoints(points);
    // Tracking ends whether or not a swipe is found, so later moves are ignored until the next
    // press.
    Stop();
    SwipeInfo swipe;
    if (!DetectSwipe(startPoint_, centre, swipe)) {
        return;
    }
    const bool reportedDuringMoves = fired_ && pointerCount_ <= 1 && swipe.rotationDirection == 0;
    if (!reportedDuringMoves) {
        Report(swipe);
    }
}

// No points (a touch list that emptied) measure as the last point, so that nothing is
// divided by zero.
SwipeGesture::Point SwipeGesture::MeasurePoints(const std::vector<Point>& points) {
    Point centre = lastPoint_;
    float spread = 0.0f;
    if (!points.empty()) {
        std::int64_t sumX = 0;
        std::int64_t sumY = 0;
        for (const Point& point : points) {
            sumX += point.x;
            sumY += point.y;
        }
        const auto count = static_cast<std::int64_t>(points.size());
        // Integer mean summed in 64 bits and truncated toward zero: points (0, 0) and (3, 5) give
        // centre (1, 2).
        centre = Point{static_cast<std::int32_t>(sumX / count), static_cast<std::int32_t>(sumY / count)};
        for (size_t i = 0; i < points.size(); ++i) {
            for (size_t j = i + 1; j < points.size(); ++j) {
                spread = std::max(spread, Distance(static_cast<double>(points[j].x) - points[i].x,
                                                   static_cast<double>(points[j].y) - points[i].y));
            }
        }
    }
    // Both sums grow on every measurement so DetectSwipe can compare how far the centre moved with
    // how much the fingers spread or closed.
    pathLength_ +=
        Distance(static_cast<double>(centre.x) - lastPoint_.x, static_cast<double>(centre.y) - lastPoint_.y);
    spreadChange_ += std::abs(spread - lastSpread_);
    lastSpread_ = spread;
    return centre;
}

void SwipeGesture::UpdateRotation(const Point& centre) {
    const auto dx = static_cast<float>(centre.x - lastPoint_.x);
    const auto dy = static_cast<float>(centre.y - lastPoint_.y);
    const float angle = std::fmod(std::atan2(dy, dx) + 2.0f * kPi, 2.0f * kPi);
    if (lastPoint_ == startPoint_ && rotation_ == 0.0f) {
        lastAngle_ = angle;
        return;
    }
    float turn = angle - lastAngle_;
    // Headings crossing direction 0 are unwrapped: from 6.11 rad (350°) to 0.17 rad (10°) the raw
    // -5.94 becomes about +0.35 rad, a 20° turn.
    if (angle < kPi / 2.0f && lastAngle_ > 3.0f * kPi / 2.0f) {
        turn += 2.0f * kPi;
    } else if (angle > 3.0f * kPi / 2.0f && lastAngle_ < kPi / 2.0f) {
        turn -= 2.0f * kPi;
    }
    // A turn against the accumulated rotation, or both near zero, resets it to 0 and is itself
    // dropped, so rotation_ only grows while turning one way.
    if (SignWithTolerance(rotation_) + SignWithTolerance(turn) == 0) {
        rotation_ = 0.0f;
    } else {
        rotation_ += turn;
    }
    lastAngle_ = angle;
}

// A gesture that took longer than SwipeMaxDuration is no swipe: a slow drag moves
// things on the screen rather than flicking through pages.
bool SwipeGesture::DetectSwipe(const Point& start, const Point& end, SwipeInfo& swipe) const {
    if (GetClock().GetTime() - startTime_ > maxDuration_) {
        return false;
    }
    const float distance =
        Distance(static_cast<double>(end.x) - start.x, static_cast<double>(end.y) - start.y);
    // Fails only when both the straight distance and the turn fall short, so a loop ending near
    // its start still qualifies by its turn.
    if (distance < minDistance_ && std::abs(rotation_) < minAngle_) {
        return false;
    }
    // Movement mostly made of spreading or closing fingers is a pinch; with no centre movement at
    // all, 0 >= 0 also rejects it.
    if (spreadChange_ >= pathLength_) {
        return false;
    }
    swipe.startX = start.x;
    swipe.startY = start.y;
    swipe.endX = end.x;
    swipe.endY = end.y;
    // A turn of pi or more gets the rotation's sign as its direction and no x or y direction.
    swipe.rotationDirection = std::abs(rotation_) < kPi ? 0 : SignWithTolerance(rotation_);
    swipe.xDirection = 0;
    swipe.yDirection = 0;
    if (swipe.rotationDirection == 0) {
        // |dx / dy| > 0.5 compared as |dx| > 0.5 |dy| in floating point: the same answer,
        // also for a purely horizontal or vertical movement, without dividing by zero.
        const double dx = static_cast<double>(start.x) - end.x;
        const double dy = static_cast<double>(start.y) - end.y;
        // Directions are start minus end, so moving left or up gives +1: from (100, 100) to (40,
        // 110), dx 60 exceeds 5 so x is 1, while 10 does not exceed 30 so y stays 0.
        if (std::abs(dx) > 0.5 * std::abs(dy)) {
            swipe.xDirection = Sign(dx);
        }
        if (std::abs(dy) > 0.5 * std::abs(dx)) {
            swipe.yDirection = Sign(dy);
        }
    }
    return true;
}

void SwipeGesture::Report(SwipeInfo& swipe) {
    swipe.pointerCount = pointerCount_;
    fired_ = true;
    Fire(&GestureEventSink::OnGestureRecognized, this, swipe);
}

}  // namespace kol
