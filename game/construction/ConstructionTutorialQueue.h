#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "game/state/GameState.h"
#include "game/ui/TutorialPopup.h"

namespace Ombrion {

// One how-to-play popup waiting to be shown: where it points (a point of the
// screen's world), the arrow's side and the popup's offset from the point.
struct TutorialRequest {
    std::string id;
    ArrowDirection direction;
    kol::FloatPoint anchor;
    kol::FloatPoint offset;
    // Shown even when seen before or while tutorials are off.
    bool forced = false;
};

// The how-to-play popups the construction screen has to show, in the order
// they were asked for; each is shown at most once per player.
class ConstructionTutorialQueue {
public:
    explicit ConstructionTutorialQueue(const kol::RefCounterPtr<GameState>& state) : state_(state) {}

    // Appends the request unless the player has seen its tutorial already
    // (or has tutorials off).
    void Queue(const TutorialRequest& request);
    // The first request still to be shown, taken off the queue and marked
    // seen; the requests before it that are no longer to be shown are
    // dropped. None when nothing is left.
    std::optional<TutorialRequest> TakeNext();

    bool IsEmpty() const { return requests_.empty(); }
    const std::vector<TutorialRequest>& GetRequests() const { return requests_; }

private:
    kol::RefCounterPtr<GameState> state_;
    std::vector<TutorialRequest> requests_;
};

}  // namespace Ombrion
