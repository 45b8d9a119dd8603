#pragma once

#include "engine/ui/TSound.h"

namespace kol {

// A sound whose event is the screen music from the moment its screen is
// shown until its close transition starts.
class TMusic : public TSound {
public:
    using TSound::TSound;

    void OnScreenShown(Screen* screen) override;
    void OnScreenHidden(Screen* screen) override;
};

}  // namespace kol
