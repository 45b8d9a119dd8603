// Writes the first corpus files of the player data and player list fuzzers:
// files the game itself writes, plain and compressed.
//
//   kol_core_app_seeds <corpus root>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/fuzz/FuzzPlayerFolder.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/fuzz/FuzzSeeds.h"

namespace {

// Reads the whole file as raw bytes, so the compressed form reaches the seed exactly as the game
// wrote it.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The same document is saved once per compression setting and the file the game wrote is read back
// each time, so each seed is exactly what SavePlayerData produces in that form.
void WritePlayerData(const kol::fuzz::SeedWriter& seeds) {
    kol::PlayerManager& manager = *kol::PlayerManager::GetInstance();
    const kol::Player& player = *manager.GetDefaultPlayer();
    const kol::RefCounterPtr<kol::XmlNode> root = kol::XmlFactory::CreateDocument("Progress");
    root->SetInt("Level/Number", 12);
    // The name holds bytes beyond ASCII and the XML special characters &, < and >, so the seeds
    // exercise encoding and escaping.
    root->SetString("Level/Name", "Caf\xC3\xA9 & <Co>");
    root->SetFloat("Time", 1.5f);
    for (bool compression : {false, true}) {
        manager.SetPlayerDataCompression(compression);
        kol::SavePlayerData(player, *root, "Progress");
        seeds.Write("kol_core_app_fuzz_PlayerData", compression ? "compressed.dat" : "plain.dat",
                    ReadFile(kol::GetPlayerDataFilePath("Progress", player)));
    }
}

void WritePlayerList(const kol::fuzz::SeedWriter& seeds) {
    kol::PlayerManager& manager = *kol::PlayerManager::GetInstance();
    // Two players are saved with the second made active, so the seed list carries several players
    // and an active one, as the PlayerList fuzzer reads them.
    manager.CreatePlayer("Anna");
    manager.SetActivePlayer(manager.CreatePlayer("Bob"));
    manager.SavePlayers();
    seeds.Write("kol_core_app_fuzz_PlayerList", "two_players.xml",
                ReadFile((kol::fuzz::PlayerDataRoot() / "storage/UserData/PlayerManager.xml").string()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const kol::fuzz::SeedWriter seeds(argv[1]);
    // The data folder has to be set up before any player or storage is touched, since it points
    // HOME, XDG_DATA_HOME and the storage into a temporary folder of this process.
    kol::fuzz::PlayerDataRoot();
    WritePlayerData(seeds);
    WritePlayerList(seeds);
    return 0;
}
