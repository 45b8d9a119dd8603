#include "game/ui/testing/ShippedPanelBed.h"

#include <gtest/gtest.h>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/testing/ShippedData.h"

namespace Ombrion::testing {

ShippedPanelBed::ShippedPanelBed(const std::string& shippedDataRoot, kol::testing::TestRenderer renderer) {
    InstallShippedData(environment_.GetData(), shippedDataRoot);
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

kol::testing::Picture ShippedPanelBed::Draw(const std::function<void()>& render,
                                            const kol::Color& clear) const {
    auto* renderer = dynamic_cast<kol::impl::DXRenderer*>(context_->GetRenderer().Get());
    if (renderer == nullptr) {
        ADD_FAILURE() << "Only a bed on the software Direct3D 8 device draws pictures.";
        return {};
    }
    EXPECT_TRUE(renderer->BeginFrame());
    renderer->Clear(clear);
    render();
    renderer->EndFrame();
    return kol::testing::ReadDXBackBuffer(*renderer);
}

}  // namespace Ombrion::testing
