// Reads the input as one of the default player's data files, in whichever
// form it claims: plain XML or the compressed form.
#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/fuzz/FuzzPlayerFolder.h"
#include "engine/core/base/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kol::fuzz::PlayerDataRoot();
    const kol::Player& player = *kol::PlayerManager::GetInstance()->GetDefaultPlayer();
    kol::fuzz::WriteInputFile(kol::GetPlayerDataFilePath("Progress", player), data, size);
    try {
        kol::RefCounterPtr<kol::XmlNode> root;
        kol::LoadPlayerData("Progress", player, root);
        root->GetText();
    } catch (const kol::Exception&) {
    }
    return 0;
}
