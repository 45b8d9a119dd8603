// Reads the input as the player list: the players, the active one, and the
// repaired list that a damaged one is saved as.
#include <optional>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/fuzz/FuzzPlayerFolder.h"
#include "engine/core/base/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = kol::fuzz::PlayerDataRoot();
    kol::PlayerManager& manager = *kol::PlayerManager::GetInstance();
    kol::fuzz::WriteInputFile((root / "storage/UserData/PlayerManager.xml").string(), data, size);
    try {
        manager.LoadPlayers();
    } catch (const kol::Exception&) {
        // Saving the repaired list may fail; the players read stay.
    }
    for (const kol::RefCounterPtr<kol::Player>& player : manager.GetPlayers()) {
        kol::RefCounterPtr<kol::Player> found;
        manager.FindPlayer(player->GetName(), std::nullopt, found);
    }
    return 0;
}
