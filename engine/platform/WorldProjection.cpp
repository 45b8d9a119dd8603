/*
 * Computes which part of the world a projection shows and where in the window it lands. Compute
 * maps the viewport's area to window pixels, directly for a whole-window viewport or through the
 * parent projection's own Compute for a nested one. It then reshapes the result by the keep-aspect
 * rule, clips it to the window and maps the clipped part back into the world. The answer is cached
 * per window size and parent answer; view and viewport events clear the cache and are passed on to
 * the projection's sinks. The free functions convert single points through a WorldMapping in
 * either direction.
 */
#include "engine/platform/WorldProjection.h"

#include <climits>
#include <cmath>

#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/platform/Window.h"

namespace kol {

namespace {

constexpr FloatRect kUnitSquare{0, 0, 1, 1};

float Width(const FloatRect& rect) {
    return rect.right - rect.left;
}

float Height(const FloatRect& rect) {
    return rect.bottom - rect.top;
}

// The value's place in [fromStart, fromStart + fromSize) carried over to the other span.
float MapSpan(float value, float fromStart, float fromSize, float toStart, float toSize) {
    // A zero-width source sends every value to toStart instead of dividing by zero. Example: 5 in
    // [0,10) onto [100,300) gives 100+5*200/10=200.
    if (fromSize == 0) {
        return toStart;
    }
    return toStart + (value - fromStart) * toSize / fromSize;
}

FloatRect MapRect(const FloatRect& rect, const FloatRect& from, const FloatRect& to) {
    // Corners map independently, so a target with a negative width yields a flipped rectangle.
    return FloatRect{MapSpan(rect.left, from.left, Width(from), to.left, Width(to)),
                     MapSpan(rect.top, from.top, Height(from), to.top, Height(to)),
                     MapSpan(rect.right, from.left, Width(from), to.left, Width(to)),
                     MapSpan(rect.bottom, from.top, Height(from), to.top, Height(to))};
}

// Truncated toward zero; values beyond the integers (or none at all) are held at the nearest end.
int32_t TruncateToInt(float value) {
    // Every comparison with NaN is false, so NaN must be caught before the range checks.
    if (std::isnan(value)) {
        return 0;
    }
    // INT32_MAX converts to the float 2^31, so >= also catches values that would overflow the
    // cast.
    if (value >= static_cast<float>(INT32_MAX)) {
        return INT32_MAX;
    }
    if (value <= static_cast<float>(INT32_MIN)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

bool IsEmpty(const FloatRect& rect) {
    // Written so that a rectangle of NaNs counts as empty too.
    return !(Width(rect) > 0 && Height(rect) > 0);
}

FloatRect ReadWorldRect(const SettingsNode& settings) {
    // The world starts at the origin; only its size comes from the settings.
    return FloatRect{0, 0, ReadSettingFloatScaled(settings, "Width", 1024),
                     ReadSettingFloatScaled(settings, "Height", 768)};
}

AspectRatioParams ReadAspectRatioParams(const SettingsNode& settings) {
    AspectRatioParams params;
    // Defaults: cut as the fallback, the limit on, a 30% horizontal and a 20% vertical difference.
    params.fallbackAspectRatio = ParseKeepAspectRatio(settings.GetString("FallbackAspectRatio", "cut"));
    params.limitViewToWindowDifference = settings.GetBool("LimitViewToWindowDifference", true);
    params.maxViewToWindowSizeDifX = settings.GetFloat("MaxViewToWindowSizeDifX", 0.3f);
    params.maxViewToWindowSizeDifY = settings.GetFloat("MaxViewToWindowSizeDifY", 0.2f);
    return params;
}

}  // namespace

FloatPoint MapWindowToWorld(const WindowPoint& point, const WorldMapping& mapping) {
    const FloatRect& from = mapping.window;
    const FloatRect& to = mapping.world;
    return FloatPoint{MapSpan(static_cast<float>(point.x), from.left, Width(from), to.left, Width(to)),
                      MapSpan(static_cast<float>(point.y), from.top, Height(from), to.top, Height(to))};
}

WindowPoint MapWorldToWindow(const FloatPoint& point, const WorldMapping& mapping) {
    const FloatRect& from = mapping.world;
    const FloatRect& to = mapping.window;
    return WindowPoint{TruncateToInt(MapSpan(point.x, from.left, Width(from), to.left, Width(to))),
                       TruncateToInt(MapSpan(point.y, from.top, Height(from), to.top, Height(to)))};
}

WorldProjection::WorldProjection(const FloatRect& world) {
    // The subscriptions point at this object's own view_ and viewport_, which is why the copy
    // constructor subscribes anew.
    view_.SetUpFromWorld(world);
    SubscribeToViewAndViewport();
}

WorldProjection::WorldProjection(SettingsNode& settings) : WorldProjection(ReadWorldRect(settings)) {
    viewport_.SetKeepAspectRatio(ParseKeepAspectRatio(settings.GetString("KeepAspectRatio")));
    RefCounterPtr<SettingsNode> params;
    if (settings.GetChild("AspectRatioParams", true, params)) {
        viewport_.SetAspectRatioParams(ReadAspectRatioParams(*params));
    }
}

WorldProjection::WorldProjection(const WorldProjection& other)
    : RefCounter(), EventSourceT<WorldProjectionEventSink>(), WorldViewEventSink(), ViewportEventSink() {
    view_.CopyFieldsFrom(other.view_);
    viewport_.CopyFieldsFrom(other.viewport_);
    SubscribeToViewAndViewport();
}

void WorldProjection::SubscribeToViewAndViewport() {
    viewSubscription_ = EventSubscription(view_, this);
    viewportSubscription_ = EventSubscription(viewport_, this);
}

bool WorldProjection::Compute(const IntSize& windowSize, FloatRect& visibleWorld, FloatRect& windowRect) {
    // What a failure answers.
    visibleWorld = cached_.world;
    windowRect = cached_.window;
    // A zero or negative size fails before any parent is asked.
    if (windowSize.width <= 0 || windowSize.height <= 0) {
        return false;
    }
    WorldMapping parent;
    const RefCounterPtr<WorldProjection>& parentProjection = viewport_.GetParentProjection();
    // A nested viewport needs a parent whose own Compute succeeds; that parent mapping then places
    // this viewport's area.
    if (!viewport_.IsWholeWindow() &&
        (!parentProjection || !parentProjection->Compute(windowSize, parent.world, parent.window))) {
        return false;
    }
    // Cache hit on the same size and parent answer. ClearCache leaves an empty cachedSize_, which
    // never matches because empty sizes have already returned.
    if (windowSize == cachedSize_ && parent == cachedParent_) {
        return true;
    }

    // A whole-window area is in unit coordinates, e.g. (0.5,0,1,1) in an 800x600 window gives
    // (400,0,800,600); a nested area is in the parent's world.
    FloatRect window = viewport_.IsWholeWindow()
                           ? MapRect(viewport_.GetWindowArea(), kUnitSquare,
                                     FloatRect{0, 0, static_cast<float>(windowSize.width),
                                               static_cast<float>(windowSize.height)})
                           : MapRect(viewport_.GetParentArea(), parent.world, parent.window);
    FloatRect world = view_.GetVisibleRect();
    // An empty or NaN world fails without touching the cache.
    if (IsEmpty(world)) {
        return false;
    }
    ApplyKeepAspectRatio(viewport_.GetKeepAspectRatio(), window, world);
    const FloatRect wholeWindow{0, 0, static_cast<float>(windowSize.width),
                                static_cast<float>(windowSize.height)};
    FloatRect shown;
    // The part outside the window is cut off; a viewport wholly outside it fails.
    if (!IntersectRects(window, wholeWindow, &shown)) {
        return false;
    }
    // Mapping the clipped part back shrinks the world in proportion: window (-100,0,700,600)
    // showing world (0,0,800,600), clipped to (0,0,700,600), shows world (100,0,800,600).
    cached_ = WorldMapping{MapRect(shown, window, world), shown};
    cachedSize_ = windowSize;
    cachedParent_ = parent;
    visibleWorld = cached_.world;
    windowRect = cached_.window;
    return true;
}

WorldMapping WorldProjection::GetMapping(const Window& window) {
    // The video mode's size stands for the window size, not the client area.
    const VideoMode mode = window.GetVideoMode();
    WorldMapping mapping;
    if (!Compute(IntSize{mode.width, mode.height}, mapping.world, mapping.window)) {
        // A failure gives the unit square onto itself, not the last cached answer that Compute
        // leaves in mapping.
        return WorldMapping{kUnitSquare, kUnitSquare};
    }
    return mapping;
}

void WorldProjection::ApplyKeepAspectRatio(KeepAspectRatio mode, FloatRect& windowRect,
                                           FloatRect& world) const {
    switch (mode) {
        case KeepAspectRatio::Stripes: {
            // Bars of whole pixels: a window whose size was rounded from the world's
            // shape keeps all of its pixels, not a sliver of bar and a picture one
            // row short.
            const IntRect fitted = RoundRect(FitAspectRect(windowRect, Width(world), Height(world)));
            windowRect = FloatRect{static_cast<float>(fitted.left), static_cast<float>(fitted.top),
                                   static_cast<float>(fitted.right), static_cast<float>(fitted.bottom)};
            break;
        }
        case KeepAspectRatio::Cut:
            // The window stays and the world takes the window's proportions; CutX and CutY keep
            // only the horizontal or vertical edges of that result.
            world = FitAspectRect(world, Width(windowRect), Height(windowRect));
            break;
        case KeepAspectRatio::CutX: {
            const FloatRect cut = FitAspectRect(world, Width(windowRect), Height(windowRect));
            world.left = cut.left;
            world.right = cut.right;
            break;
        }
        case KeepAspectRatio::CutY: {
            const FloatRect cut = FitAspectRect(world, Width(windowRect), Height(windowRect));
            world.top = cut.top;
            world.bottom = cut.bottom;
            break;
        }
        case KeepAspectRatio::Window:
            ApplyWindowMode(windowRect, world);
            break;
        case KeepAspectRatio::Scale:
            // Both rectangles are kept, so the world is stretched over the window.
            break;
    }
}

void WorldProjection::ApplyWindowMode(FloatRect& windowRect, FloatRect& world) const {
    const AspectRatioParams& params = viewport_.GetAspectRatioParams();
    if (params.limitViewToWindowDifference) {
        // Differences are relative to the world: a world 1000 wide in a 1400 window gives 0.4,
        // over the default X limit, so the fallback applies.
        const float differenceX = std::fabs(Width(world) - Width(windowRect)) / Width(world);
        const float differenceY = std::fabs(Height(world) - Height(windowRect)) / Height(world);
        if (differenceX >= params.maxViewToWindowSizeDifX || differenceY >= params.maxViewToWindowSizeDifY) {
            // Only the fitting modes serve as fallbacks; any other leaves both rectangles as they are.
            const KeepAspectRatio fallback = params.fallbackAspectRatio;
            // Excluding Window keeps the fallback from calling back into this method.
            if (fallback != KeepAspectRatio::Window) {
                ApplyKeepAspectRatio(fallback, windowRect, world);
            }
            return;
        }
    }
    // The world becomes a window-sized rectangle, one unit per pixel, whose alignment point lines
    // up with the world's, floored to whole units. Example: alignment 0.5, world (0,0,1000,800),
    // window (0,0,1200,900): offsets floor(500-600)=-100 and floor(400-450)=-50 give
    // (-100,-50,1100,850).
    const float offsetX = std::floor((world.left + params.alignmentX * Width(world)) -
                                     (windowRect.left + params.alignmentX * Width(windowRect)));
    const float offsetY = std::floor((world.top + params.alignmentY * Height(world)) -
                                     (windowRect.top + params.alignmentY * Height(windowRect)));
    world = FloatRect{windowRect.left + offsetX, windowRect.top + offsetY, windowRect.right + offsetX,
                      windowRect.bottom + offsetY};
}

void WorldProjection::OnWorldViewChanged(WorldView* /*sender*/) {
    // The cache is cleared before firing, so sinks that call Compute get the new answer.
    ClearCache();
    Fire(&WorldProjectionEventSink::OnWorldProjectionChanged, this, WorldProjectionChange::WorldView);
}

void WorldProjection::OnViewportChanged(Viewport* /*sender*/) {
    ClearCache();
    Fire(&WorldProjectionEventSink::OnWorldProjectionChanged, this, WorldProjectionChange::Viewport);
}

void WorldProjection::ClearCache() {
    // Only the size is reset; cached_ stays so that failures keep returning the last success.
    cachedSize_ = IntSize{};
}

}  // namespace kol
