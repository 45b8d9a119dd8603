/*
 * Keeps a stack of music event names and makes the top one the only music carrying kTag. Push and
 * Pop each stop the tagged sounds and start the new top inside one sound-engine transaction that
 * is committed as a whole.
 */
#include "engine/media/ScreenMusic.h"

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"

namespace kol {

ScreenMusic::ScreenMusic(const RefCounterPtr<CadiSoundEngine>& engine) : engine_(engine) {
    try {
        // If the setting cannot be read, the caught Exception leaves the default empty, so a later
        // Push("") does nothing.
        defaultMusic_ = GetSettings("framework/TMusic/MainMusic")->GetString("");
    } catch (const Exception&) {
        defaultMusic_.clear();
    }
}

ScreenMusic::~ScreenMusic() {
    for (const std::string& eventName : stack_) {
        engine_->StopEvent(eventName);
    }
}

void ScreenMusic::Push(const std::string& eventName) {
    const std::string& name = eventName.empty() ? defaultMusic_ : eventName;
    if (name.empty()) {
        return;
    }
    stack_.push_back(name);
    CadiSoundTransaction transaction(*engine_);
    transaction.StopWithTag(kTag);
    transaction.PlayWithTag(kTag, name);
    transaction.Commit();
}

void ScreenMusic::Pop() {
    if (stack_.empty()) {
        return;
    }
    stack_.pop_back();
    CadiSoundTransaction transaction(*engine_);
    transaction.StopWithTag(kTag);
    if (!stack_.empty()) {
        transaction.PlayWithTag(kTag, stack_.back());
    }
    transaction.Commit();
}

}  // namespace kol
