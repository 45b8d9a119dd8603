/*
 * Manages a player's three rotating save files plus a staging file. Write saves into "save_new",
 * compares it byte for byte with "save_actual", shifts the older slots back through the recursive
 * Rotate only when the two differ, and then renames "save_new" into "save_actual". Slots marked
 * unreadable for one player are copied or moved aside at the start of the next Write, before a
 * rotation can move or drop them. FindSlot, FindAny and GetLoadOrder report a failed existence
 * check as a third answer instead of treating it as absence.
 */
#include "game/state/SaveSlots.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"

namespace Ombrion {

namespace {

namespace fs = std::filesystem;

// Unchecked indexing: callers pass 0 to kSlotCount − 1.
const std::string& SlotName(int32_t index) {
    return SaveSlots::GetSlotNames()[static_cast<size_t>(index)];
}

// A slot that cannot be copied (unreadable, or a folder) is moved aside
// instead, which needs no reading; when that fails too the save goes on, and
// the slot may be rotated away: losing it beats losing every new save.
void KeepDamagedCopy(const kol::Player& player, const std::string& slot) {
    const std::string path = kol::GetPlayerDataFilePath(slot, player);
    const std::string copy = SaveSlots::GetDamagedCopyPath(player, slot);
    std::error_code error;
    // With an error_code, exists returns false on failure, so a missing file and one that cannot
    // be checked both leave nothing to keep.
    if (!fs::exists(path, error)) {
        return;
    }
    // overwrite_existing makes a later damaged copy of the same slot replace the earlier one; the
    // error_code overloads clear error on success, so the one variable can be reused.
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error);
    if (!error) {
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "The damaged save slot " << slot << " is kept as " << copy;
        return;
    }
    kol::GetDebugLog(kol::LogSeverityWarning)
        << "Cannot keep a copy of the damaged save slot " << path << ": " << error.message();
    fs::rename(path, copy, error);
    if (error) {
        kol::GetDebugLog(kol::LogSeverityError)
            << "Cannot move the damaged save slot " << path << " aside either: " << error.message();
        return;
    }
    kol::GetDebugLog(kol::LogSeverityWarning) << "The damaged save slot " << slot << " is moved to " << copy;
}

// An oldest slot that cannot be deleted (a folder in its place) is moved
// aside, so that it never stands in the way of every later save.
void DropOldest(const kol::Player& player) {
    const std::string& slot = SaveSlots::GetSlotNames().back();
    // A failed delete throws; the exception is swallowed so the rename below can try to clear the
    // slot instead.
    try {
        kol::DeletePlayerDataFile(player, slot);
        return;
    } catch (const kol::Exception&) {
    }
    const std::string path = kol::GetPlayerDataFilePath(slot, player);
    const std::string aside = SaveSlots::GetDamagedCopyPath(player, slot);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        // Rotate stops here, so Write never renames "save_new" into place and that staged save
        // stays first in GetLoadOrder.
        throw kol::Exception("Cannot drop the oldest save slot " + path + ": " + error.message());
    }
    kol::GetDebugLog(kol::LogSeverityWarning)
        << "The oldest save slot cannot be deleted: it is moved to " << aside;
}

// Whether both files can be read and hold the same bytes.
bool HoldSameBytes(const std::string& firstPath, const std::string& secondPath) {
    std::ifstream first(firstPath, std::ios::binary);
    std::ifstream second(secondPath, std::ios::binary);
    // A file that cannot be opened counts as different, so a missing "save_actual" lets Write go
    // on to Rotate, which does nothing for a missing slot.
    if (!first || !second) {
        return false;
    }
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

}  // namespace

const std::array<std::string, SaveSlots::kSlotCount>& SaveSlots::GetSlotNames() {
    // Newest first: Rotate relies on index + 1 being the next older slot.
    static const std::array<std::string, kSlotCount> kNames = {"save_actual", "save_older", "save_oldest"};
    return kNames;
}

const std::string& SaveSlots::GetNewSlotName() {
    static const std::string kName = "save_new";
    return kName;
}

std::string SaveSlots::GetDamagedCopyPath(const kol::Player& player, const std::string& slotName) {
    return kol::GetPlayerDataFilePath(slotName, player) + ".damaged";
}

SaveSlots::Presence SaveSlots::FindSlot(const kol::Player& player, const std::string& slotName) {
    std::error_code error;
    const bool exists = fs::exists(kol::GetPlayerDataFilePath(slotName, player), error);
    if (error) {
        kol::GetDebugLog(kol::LogSeverityError)
            << "Cannot tell whether save slot " << slotName << " exists: " << error.message();
        return Presence::CouldNotLook;
    }
    return exists ? Presence::Yes : Presence::No;
}

// The staged file is checked first. Any file found answers Yes at once, even after a failed check.
// For example, "save_new" unreadable, "save_actual" missing and "save_older" present gives Yes.
// CouldNotLook is returned only when nothing was found and some check failed.
SaveSlots::Presence SaveSlots::FindAny(const kol::Player& player) {
    bool couldNotLook = false;
    for (const std::string& name : {GetNewSlotName(), SlotName(0), SlotName(1), SlotName(2)}) {
        const Presence presence = FindSlot(player, name);
        if (presence == Presence::Yes) {
            return Presence::Yes;
        }
        couldNotLook = couldNotLook || presence == Presence::CouldNotLook;
    }
    return couldNotLook ? Presence::CouldNotLook : Presence::No;
}

std::vector<std::string> SaveSlots::GetLoadOrder(const kol::Player& player) {
    std::vector<std::string> order;
    // A check that fails still lists "save_new"; if the file is really absent, loading it fails
    // and the next slot is tried. The order is then "save_new", "save_actual", "save_older",
    // "save_oldest".
    if (FindSlot(player, GetNewSlotName()) != Presence::No) {
        order.push_back(GetNewSlotName());
    }
    order.insert(order.end(), GetSlotNames().begin(), GetSlotNames().end());
    return order;
}

void SaveSlots::Rotate(const kol::Player& player, int32_t index) {
    // Only a confirmed absence stops here; CouldNotLook goes on as if the file were there.
    if (FindSlot(player, SlotName(index)) == Presence::No) {
        return;
    }
    if (index == kSlotCount - 1) {
        DropOldest(player);
        return;
    }
    // The older slot is emptied first, so the rename below has a free target. With all three
    // present: the oldest is dropped, older becomes oldest, actual becomes older. With
    // "save_older" missing, "save_oldest" is left alone.
    Rotate(player, index + 1);
    kol::RenamePlayerDataFile(player, SlotName(index), SlotName(index + 1));
}

void SaveSlots::MarkDamaged(const kol::Player& player, const std::string& slotName) {
    // Switching player discards the other player's list, so damaged copies are only ever made
    // within the marked player's own files.
    if (player.GetId() != damagedPlayer_) {
        damagedSlots_.clear();
        damagedPlayer_ = player.GetId();
    }
    damagedSlots_.push_back(slotName);
}

void SaveSlots::KeepDamagedCopies(const kol::Player& player) {
    if (player.GetId() != damagedPlayer_) {
        return;
    }
    for (const std::string& slot : damagedSlots_) {
        KeepDamagedCopy(player, slot);
    }
    // The list is cleared whether or not each copy succeeded, so one failing slot is not retried
    // on every save.
    damagedSlots_.clear();
}

// A write of the state the newest slot holds already replaces it without a
// rotation, so that the older slots keep older states.
void SaveSlots::Write(const kol::Player& player, const kol::XmlNode& document) {
    // Runs first, so that a damaged "save_new" is copied before SavePlayerData overwrites it and
    // the other slots are copied before Rotate moves or drops them.
    KeepDamagedCopies(player);
    kol::SavePlayerData(player, document, GetNewSlotName());
    if (!HoldSameBytes(kol::GetPlayerDataFilePath(GetNewSlotName(), player),
                       kol::GetPlayerDataFilePath(SlotName(0), player))) {
        Rotate(player, 0);
    }
    // Reached only when Rotate did not throw; otherwise "save_new" is left as the newest complete
    // save.
    kol::RenamePlayerDataFile(player, GetNewSlotName(), SlotName(0));
}

}  // namespace Ombrion
