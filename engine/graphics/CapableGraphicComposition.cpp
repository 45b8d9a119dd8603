/*
 * Forwards the composition's setters and its draw to the main graphic and then to each child
 * through ForEach. Placement, bounds and every getter come from the main graphic alone, so a child
 * keeps whatever placement it was given.
 */
#include "engine/graphics/CapableGraphicComposition.h"

#include <utility>

namespace kol {

// The composition starts with exactly one child, the given one; the main graphic is not in
// children_, so ForEach reaches it once per call.
CapableGraphicComposition::CapableGraphicComposition(const RefCounterPtr<CapableGraphic>& main,
                                                     const RefCounterPtr<CapableGraphic>& child)
    : main_(main), children_{child} {}

const ObjectPlacement& CapableGraphicComposition::GetPlacement() const {
    // std::as_const makes the call pick the main graphic's const overload, so this const getter
    // never goes through the mutable one.
    return std::as_const(*main_).GetPlacement();
}

void CapableGraphicComposition::SetScale(float x, float y, int index) {
    ForEach([&](CapableGraphic& graphic) { graphic.SetScale(x, y, index); });
}

void CapableGraphicComposition::SetRotationCenter(float x, float y) {
    ForEach([&](CapableGraphic& graphic) { graphic.SetRotationCenter(x, y); });
}

void CapableGraphicComposition::SetRotation(float angle, int index) {
    ForEach([&](CapableGraphic& graphic) { graphic.SetRotation(angle, index); });
}

void CapableGraphicComposition::SetAlpha(float alpha, int index) {
    ForEach([&](CapableGraphic& graphic) { graphic.SetAlpha(alpha, index); });
}

void CapableGraphicComposition::SetColor(const Color& color, int colorMode) {
    ForEach([&](CapableGraphic& graphic) { graphic.SetColor(color, colorMode); });
}

void CapableGraphicComposition::SetBlending(int operation, int sourceFactor, int destinationFactor) {
    ForEach(
        [&](CapableGraphic& graphic) { graphic.SetBlending(operation, sourceFactor, destinationFactor); });
}

void CapableGraphicComposition::SetInterpolation(bool on) {
    ForEach([&](CapableGraphic& graphic) { graphic.SetInterpolation(on); });
}

// The main graphic draws first, and the children draw after it in vector order.
void CapableGraphicComposition::Draw() {
    ForEach([](CapableGraphic& graphic) { graphic.Draw(); });
}

}  // namespace kol
