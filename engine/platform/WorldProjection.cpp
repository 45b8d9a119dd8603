#include "engine/platform/WorldProjection.h"

namespace kol {

void WorldView::SetRect(const FloatRect& rect) {
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    center_ = {rect.left + width_ / 2, rect.top + height_ / 2};
    Fire(&WorldViewEventSink::OnWorldViewChanged, this);
}

WorldProjection::WorldProjection(const FloatRect& worldRect) {
    worldView_.AddSink(this);
    worldView_.SetRect(worldRect);
}

WorldProjection::~WorldProjection() {
    worldView_.RemoveSink(this);
}

void WorldProjection::OnWorldViewChanged(WorldView* /*view*/) {
    Fire(&WorldProjectionEventSink::OnWorldProjectionChanged, this, kWorldViewChanged);
}

}  // namespace kol
