#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/Gesture.h"
#include "engine/platform/GestureScreen.h"

namespace kol {

// Recognises swipes in the mouse and touch input of one screen: the pointer (or the
// centre of the fingers) travelled far enough in one direction, or turned by at least
// SwipeMinAngle, quickly enough, without the fingers mainly pinching. A one-pointer
// straight swipe is reported as soon as it qualifies, any other when the pointers lift.
class SwipeGesture : public Gesture,
                     public MouseInputEventSink,
                     public TouchInputEventSink,
                     public ScreenActivationEventSink {
public:
    // Listens to the screen until destroyed, whether or not the screen has gone. Reads
    // "SwipeMaxDuration" (seconds, default 0.5), "SwipeMinDistance" (pixels, default 25)
    // and "SwipeMinAngle" (degrees, default 180) from "project/GameParameters/Gestures".
    explicit SwipeGesture(GestureScreen& screen);
    SwipeGesture(const SwipeGesture&) = delete;
    SwipeGesture& operator=(const SwipeGesture&) = delete;

    bool TestSwipe(std::int32_t x, std::int32_t y, SwipeInfo& swipe) override;

    void OnMouseDown(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnMouseMove(MouseInputEventSource* sender, const MouseInputEvent& event) override;
    void OnMouseLeave(MouseInputEventSource* sender) override;
    void OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchMove(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchCancel(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnScreenActivated(Screen* screen) override;
    void OnScreenDeactivated(Screen* screen) override;

private:
    struct Point {
        std::int32_t x = 0;
        std::int32_t y = 0;

        friend bool operator==(const Point&, const Point&) = default;
    };

    static std::vector<Point> PointsOf(const TouchList& touches);
    void Start(const std::vector<Point>& points, int pointerCount);
    void MoveStep(const std::vector<Point>& points);
    void Lift(const std::vector<Point>& points);
    void Stop() { tracking_ = false; }
    // The centre of the points; adds to the path length and the spread change.
    Point MeasurePoints(const std::vector<Point>& points);
    void UpdateRotation(const Point& centre);
    bool DetectSwipe(const Point& start, const Point& end, SwipeInfo& swipe) const;
    void Report(SwipeInfo& swipe);

    float maxDuration_ = 0.5f;
    float minDistance_ = 25.0f;
    float minAngle_ = 0.0f;

    bool tracking_ = false;
    bool fired_ = false;
    Point startPoint_;
    Point lastPoint_;
    // Radians the movement turned, while it keeps turning the same way.
    float rotation_ = 0.0f;
    float lastAngle_ = 0.0f;
    float pathLength_ = 0.0f;
    float spreadChange_ = 0.0f;
    float lastSpread_ = 0.0f;
    double startTime_ = 0.0;
    int pointerCount_ = 0;
    size_t lastTouchCount_ = 0;

    EventSubscription mouseSubscription_;
    EventSubscription touchSubscription_;
    EventSubscription activationSubscription_;
};

}  // namespace kol
