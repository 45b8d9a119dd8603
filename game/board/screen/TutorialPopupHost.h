#pragma once

#include "engine/core/base/RefCounter.h"
#include "game/ui/TutorialPopup.h"

namespace Ombrion {

// What a panel of a mode screen asks of the screen to show a how-to-play
// popup: the screen's template popup, and a modal run of a popup made from
// it through the screen manager.
class TutorialPopupHost {
public:
    virtual const TutorialPopup& GetTutorialTemplate() const = 0;
    // Returns once the popup has closed.
    virtual void RunTutorialPopup(const kol::RefCounterPtr<TutorialPopup>& popup) = 0;

protected:
    ~TutorialPopupHost() = default;
};

}  // namespace Ombrion
