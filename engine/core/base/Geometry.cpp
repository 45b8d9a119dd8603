/*
 * Implements the geometry helpers: half-open point and intersection tests, rounding, aspect
 * fitting, tolerance checks, a clamped step towards a target, and a random float scaled from the
 * process-wide generator. StepTowards builds on Abs and SignWithTolerance.
 */
#include "engine/core/base/Geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/Random.h"

namespace kol {

bool IsPointInRect(const FloatPoint& point, const FloatRect& rect) {
    return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

bool IntersectRects(const FloatRect& a, const FloatRect& b, FloatRect* out) {
    const FloatRect common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                           std::min(a.bottom, b.bottom)};
    // Edges that only touch give zero width and do not count: a={0,0,10,10} and b={10,0,20,10}
    // give common left 10 and right 10, so false.
    const bool intersects = common.right > common.left && common.bottom > common.top;
    if (out != nullptr) {
        *out = intersects ? common : FloatRect{};
    }
    return intersects;
}

int RoundUpToPowerOfTwo(int value) {
    // Doubling stops at the first power not below the value: 5 goes 1, 2, 4, 8 and gives 8, while
    // 8 gives 8.
    int power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

IntRect RoundRect(const FloatRect& rect) {
    // Halves round towards plus infinity: 2.5 gives 3 and -1.5 gives -1.
    auto round = [](float v) { return static_cast<int32_t>(std::floor(v + 0.5f)); };
    return IntRect{round(rect.left), round(rect.top), round(rect.right), round(rect.bottom)};
}

FloatRect FitAspectRect(const FloatRect& rect, float aspectWidth, float aspectHeight) {
    const float width = rect.right - rect.left;
    const float height = rect.bottom - rect.top;
    // The smaller scale fits both sides: a 100 by 50 rect at 16:9 gives min(6.25, 5.56), so 88.9
    // by 50, offset 5.56 from the left.
    const float extent = std::min(width / aspectWidth, height / aspectHeight);
    const float fittedWidth = aspectWidth * extent;
    const float fittedHeight = aspectHeight * extent;
    const float left = rect.left + (width - fittedWidth) / 2;
    const float top = rect.top + (height - fittedHeight) / 2;
    return FloatRect{left, top, left + fittedWidth, top + fittedHeight};
}

float Abs(float value) {
    return std::fabs(value);
}

int SignWithTolerance(float value, float tolerance) {
    if (value < -tolerance) {
        return -1;
    }
    return value > tolerance ? 1 : 0;
}

bool IsNearZero(float value, float tolerance) {
    return -tolerance < value && value < tolerance;
}

float StepTowards(float current, float target, float speed, float dt) {
    if (Abs(current - target) < kDefaultTolerance) {
        return target;
    }
    const int sign = SignWithTolerance(target - current, kDefaultTolerance);
    const float next = current + speed * dt * static_cast<float>(sign);
    // Multiplying by the sign checks overshoot in either direction: from 0 towards 1 at speed 4
    // and dt 0.5, next is 2, which is past 1, so 1 is returned.
    if (static_cast<float>(sign) * next > static_cast<float>(sign) * target) {
        return target;
    }
    return next;
}

bool VectorsDiffer(const FloatPoint& a, const FloatPoint& b) {
    return a.x != b.x || a.y != b.y;
}

float RandomFloat(float min, float max) {
    // Dividing by kMax makes the fraction run from 0 to 1 inclusive.
    const float fraction = static_cast<float>(Random()) / static_cast<float>(RandomGenerator::kMax);
    return min + (max - min) * fraction;
}

}  // namespace kol
