#include "game/ui/testing/ShippedPanelBed.h"

#include <filesystem>

#include "engine/core/app/GameEdition.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion::testing {

ShippedPanelBed::ShippedPanelBed(const std::string& shippedDataRoot, kol::testing::TestRenderer renderer) {
    const std::filesystem::path root = environment_.GetData().Root();
    std::filesystem::remove_all(root);
    std::filesystem::copy(shippedDataRoot, root, std::filesystem::copy_options::recursive);
    kol::ResourceLoader::GetInstance()->ClearCache();
    kol::GameEdition::GetInstance()->Install();
    kol::PlatformSingleton::GetInstance()->SelectGraphicsSet();
    context_ = environment_.CreateContext(renderer);
    MakeState(MakeTestTuning());
}

void ShippedPanelBed::MakeState(const kol::RefCounterPtr<GameStateTuning>& tuning) {
    state_ = MakeTestGameState(tuning);
    state_->GetAdventure().GetMainRecord().moreTimeCounter = 0;
}

ShippedPanelBed::~ShippedPanelBed() {
    state_.Reset();
    context_.Reset();
}

void ShippedPanelBed::WriteScreens(const std::string& screens) const {
    environment_.GetData().WriteGameData("xml/test.xml", "<test><Screens>" + screens + "</Screens></test>");
    kol::ResourceLoader::GetInstance()->ClearCache();
}

kol::RefCounterPtr<kol::TScreen> ShippedPanelBed::MakeScreen(const std::string& name) const {
    auto screen = kol::MakeRef<kol::TScreen>(
        context_, kol::ScreenDescription::Find("test/Screens/" + name, kol::ScreenKind::Screen, nullptr),
        kol::ProgressInfo());
    screen->SetActive(true);
    return screen;
}

}  // namespace Ombrion::testing
