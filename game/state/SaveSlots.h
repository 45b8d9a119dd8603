#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/Player.h"
#include "engine/core/io/XmlNode.h"

namespace Ombrion {

// A player's three rotating save slots, newest first: "save_actual",
// "save_older", "save_oldest" (player data files, ".dat" added by the
// storage). A save is written whole beside them as "save_new" first and only
// then rotated into place, so a save that fails or is cut off at any moment
// leaves every complete save loadable. A save of the state the newest slot
// holds already does not rotate. An unreadable slot is copied to its file
// name with ".damaged" (one copy per slot, the later replacing the earlier)
// before a save would rotate it away, or moved there when it cannot be
// copied; a save goes on when neither can be done.
class SaveSlots {
public:
    enum class Presence { Yes, No, CouldNotLook };

    static constexpr int32_t kSlotCount = 3;
    static const std::array<std::string, kSlotCount>& GetSlotNames();
    // The slot a save is written to before the rotation.
    static const std::string& GetNewSlotName();
    // Where an unreadable slot is kept: its file's path with ".damaged".
    static std::string GetDamagedCopyPath(const kol::Player& player, const std::string& slotName);

    // Whether the file of one slot exists.
    static Presence FindSlot(const kol::Player& player, const std::string& slotName);
    // Whether any slot file of the player exists, "save_new" included.
    static Presence FindAny(const kol::Player& player);
    // The slots to try when loading, newest first: "save_new" unless its file
    // is known to be missing (a save cut off before its rotation ended), then
    // the three slots.
    static std::vector<std::string> GetLoadOrder(const kol::Player& player);
    // Makes room in slot index: drops "save_oldest" (moved to its damaged
    // copy's path when it cannot be deleted), or moves slot index one older
    // after the older ones; nothing when the slot's file is missing.
    static void Rotate(const kol::Player& player, int32_t index);

    // Remembers that the player's slot could not be read.
    void MarkDamaged(const kol::Player& player, const std::string& slotName);
    // Forgets what MarkDamaged remembered.
    void ClearDamaged() { damagedSlots_.clear(); }
    const std::vector<std::string>& GetDamagedSlots() const { return damagedSlots_; }

    // Keeps the damaged copies as far as it can, writes "save_new" through
    // the safe save, rotates unless "save_actual" holds the same bytes, and
    // moves it to "save_actual". Throws kol::Exception when a step fails; the
    // complete saves are then all still there.
    void Write(const kol::Player& player, const kol::XmlNode& document);

private:
    void KeepDamagedCopies(const kol::Player& player);

    // The player the damaged slots belong to, and the slots.
    kol::Guid damagedPlayer_{};
    std::vector<std::string> damagedSlots_;
};

}  // namespace Ombrion
