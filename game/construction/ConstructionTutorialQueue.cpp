#include "game/construction/ConstructionTutorialQueue.h"

namespace Ombrion {

void ConstructionTutorialQueue::Queue(const TutorialRequest& request) {
    if (!request.forced && state_->IsTutorialShown(request.id)) {
        return;
    }
    requests_.push_back(request);
}

// The game state answers "shown" for every tutorial while tutorials are off.
std::optional<TutorialRequest> ConstructionTutorialQueue::TakeNext() {
    while (!requests_.empty()) {
        TutorialRequest request = requests_.front();
        requests_.erase(requests_.begin());
        if (request.forced || !state_->IsTutorialShown(request.id)) {
            state_->MarkTutorialShown(request.id);
            return request;
        }
    }
    return std::nullopt;
}

}  // namespace Ombrion
