/*
 * Builds a test bed in a fixed order: the test's data is written first, then the context is
 * created over that data, then a game state is made over the test tuning. WriteScreens rewrites
 * the test document and clears the loader cache so that later screen lookups read the new text.
 * MakeScreen builds and activates a screen from that document. Draw renders one frame on the
 * software device and reads it back.
 */
#include "game/ui/testing/PanelBed.h"

#include <gtest/gtest.h>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion::testing {

PanelBed::PanelBed(const DataWriter& writeData, kol::testing::TestRenderer renderer) {
    writeData(environment_.GetData());
    context_ = environment_.CreateContext(renderer);
    MakeState(MakeTestTuning());
}

void PanelBed::MakeState(const kol::RefCounterPtr<GameStateTuning>& tuning) {
    state_ = MakeTestGameState(tuning);
    state_->GetAdventure().GetMainRecord().moreTimeCounter = 0;
}

// The state is released before the context, the reverse of the order in which they were made.
PanelBed::~PanelBed() {
    state_.Reset();
    context_.Reset();
}

void PanelBed::WriteScreens(const std::string& screens) const {
    environment_.GetData().WriteGameData("xml/test.xml", "<test><Screens>" + screens + "</Screens></test>");
    // Without this, the loader could go on serving the earlier document from its cache.
    kol::ResourceLoader::GetInstance()->ClearCache();
}

kol::RefCounterPtr<kol::TScreen> PanelBed::MakeScreen(const std::string& name) const {
    auto screen = kol::MakeRef<kol::TScreen>(
        context_, kol::ScreenDescription::Find("test/Screens/" + name, kol::ScreenKind::Screen, nullptr),
        kol::ProgressInfo());
    screen->SetActive(true);
    return screen;
}

kol::testing::Picture PanelBed::Draw(const std::function<void()>& render, const kol::Color& clear) const {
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
