#pragma once

#include <cstdint>

namespace kol {

struct FloatPoint {
    float x = 0;
    float y = 0;

    friend bool operator==(const FloatPoint&, const FloatPoint&) = default;
};

// Left, top, right, bottom; right and bottom are exclusive for point tests.
struct FloatRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    friend bool operator==(const FloatRect&, const FloatRect&) = default;
};

// Left, top, right, bottom; right and bottom are exclusive.
struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }

    friend bool operator==(const IntRect&, const IntRect&) = default;
};

struct IntSize {
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const IntSize&, const IntSize&) = default;
};

inline constexpr float kDefaultTolerance = 0.00001f;

bool IsPointInRect(const FloatPoint& point, const FloatRect& rect);
// Writes the intersection to out when there is one; otherwise sets out to zeros.
bool IntersectRects(const FloatRect& a, const FloatRect& b, FloatRect* out = nullptr);
// Each coordinate rounded half up: floor(v + 0.5).
IntRect RoundRect(const FloatRect& rect);
// The largest rectangle of the aspect width by height inside the rectangle,
// centred in it.
FloatRect FitAspectRect(const FloatRect& rect, float aspectWidth, float aspectHeight);
// The smallest power of two at least the value (at most 2^30); 1 for 0 or less.
int RoundUpToPowerOfTwo(int value);
float Abs(float value);
int SignWithTolerance(float value, float tolerance);
bool IsNearZero(float value, float tolerance);
// The next value of a quantity moving towards a target at a speed, never past it.
float StepTowards(float current, float target, float speed, float dt);
// True when two float pairs differ in x or y (exact comparison).
bool VectorsDiffer(const FloatPoint& a, const FloatPoint& b);
// min + (max - min) * r / 32767 with r from the engine's generator; both ends can occur.
float RandomFloat(float min, float max);

}  // namespace kol
