#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/media/CadiSoundEngine.h"

namespace kol {

// A stack of music events, one per shown screen: exactly the top entry's
// music plays, cross-fading between pieces over five seconds.
class ScreenMusic {
public:
    // The tag of the sounds the screen music starts; it touches no other.
    static constexpr const char* kTag = "screenmusic";

    explicit ScreenMusic(const RefCounterPtr<CadiSoundEngine>& engine);
    ScreenMusic(const ScreenMusic&) = delete;
    ScreenMusic& operator=(const ScreenMusic&) = delete;
    // Stops every event on the stack at once.
    ~ScreenMusic();

    // An empty name pushes the default music ("framework/TMusic/MainMusic"),
    // or nothing when there is none.
    void Push(const std::string& eventName);
    void Pop();

    CadiSoundEngine& GetEngine() { return *engine_; }
    const std::vector<std::string>& GetStack() const { return stack_; }

private:
    RefCounterPtr<CadiSoundEngine> engine_;
    std::vector<std::string> stack_;
    std::string defaultMusic_;
};

}  // namespace kol
