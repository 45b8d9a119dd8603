#pragma once

#include <string>

#include "engine/core/app/Guid.h"
#include "engine/core/base/RefCounter.h"

namespace kol {

// One person's profile: an id, a display name and the per-player options. The
// player's data files live in a folder named after the id (PlayerDataFile.h).
class Player : public RefCounter {
public:
    // The name is kept without leading and trailing blanks; an empty result
    // throws.
    Player(const Guid& id, const std::string& name);

    // The name as a player keeps it: without leading and trailing " " (other
    // white space stays).
    static std::string TrimName(const std::string& name);

    // All zero only for the default player.
    const Guid& GetId() const { return id_; }
    const std::string& GetName() const { return name_; }

    bool IsLeftHanded() const { return leftHanded_; }
    void SetLeftHanded(bool leftHanded) { leftHanded_ = leftHanded; }

private:
    Guid id_;
    std::string name_;
    bool leftHanded_ = false;
};

}  // namespace kol
