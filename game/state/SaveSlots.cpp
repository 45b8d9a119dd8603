#include "game/state/SaveSlots.h"

#include <filesystem>
#include <system_error>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"

namespace Ombrion {

namespace {

namespace fs = std::filesystem;

const std::string& SlotName(int32_t index) {
    return SaveSlots::GetSlotNames()[static_cast<size_t>(index)];
}

}  // namespace

const std::array<std::string, SaveSlots::kSlotCount>& SaveSlots::GetSlotNames() {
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
    if (FindSlot(player, GetNewSlotName()) != Presence::No) {
        order.push_back(GetNewSlotName());
    }
    order.insert(order.end(), GetSlotNames().begin(), GetSlotNames().end());
    return order;
}

void SaveSlots::Rotate(const kol::Player& player, int32_t index) {
    if (FindSlot(player, SlotName(index)) == Presence::No) {
        return;
    }
    if (index == kSlotCount - 1) {
        kol::DeletePlayerDataFile(player, SlotName(index));
        return;
    }
    Rotate(player, index + 1);
    kol::RenamePlayerDataFile(player, SlotName(index), SlotName(index + 1));
}

void SaveSlots::MarkDamaged(const kol::Player& player, const std::string& slotName) {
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
        const std::string path = kol::GetPlayerDataFilePath(slot, player);
        const std::string copy = GetDamagedCopyPath(player, slot);
        std::error_code error;
        if (!fs::exists(path, error)) {
            continue;
        }
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error);
        if (error) {
            throw kol::Exception("Cannot keep a copy of the damaged save slot " + path + ": " +
                                 error.message());
        }
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "The damaged save slot " << slot << " is kept as " << copy;
    }
    damagedSlots_.clear();
}

void SaveSlots::Write(const kol::Player& player, const kol::XmlNode& document) {
    KeepDamagedCopies(player);
    kol::SavePlayerData(player, document, GetNewSlotName());
    Rotate(player, 0);
    kol::RenamePlayerDataFile(player, GetNewSlotName(), SlotName(0));
}

}  // namespace Ombrion
