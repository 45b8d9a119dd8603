/*
 * Sets up each popup test on the shipped game data. The constructor replaces the environment's
 * data root with a recursive copy of the shipped tree, clears the loader cache and selects
 * English. It then installs the edition and graphics set and creates a software Direct3D 8 context
 * and a test game state. Tests add their own screens to the "uitest" document, build screens from
 * it, and draw single frames read back from the back buffer.
 */
#include "game/ui/tests/ShippedPopupFixture.h"

#include <filesystem>

#include "engine/core/app/GameEdition.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion::testing {

ShippedPopupFixture::ShippedPopupFixture() {
    const std::filesystem::path root = environment_.GetData().Root();
    // No overwrite option is given, so the recursive copy would fail on files already present in
    // an old root.
    std::filesystem::remove_all(root);
    std::filesystem::copy(KOL_SHIPPED_DATA_ROOT, root, std::filesystem::copy_options::recursive);
    kol::ResourceLoader::GetInstance()->ClearCache();
    kol::ResourceLoader::GetInstance()->SetLanguageId("EN");
    kol::GameEdition::GetInstance()->Install();
    kol::PlatformSingleton::GetInstance()->SelectGraphicsSet();
    context_ = environment_.CreateContext(kol::testing::TestRenderer::SoftwareDirect3D8);
    state_ = MakeTestGameState();
}

ShippedPopupFixture::~ShippedPopupFixture() {
    state_.Reset();
    context_.Reset();
}

void ShippedPopupFixture::WriteTestScreens(const std::string& elements) const {
    environment_.GetData().WriteGameData("xml/uitest.xml", "<uitest>" + elements + "</uitest>");
    kol::ResourceLoader::GetInstance()->ClearCache();
}

kol::RefCounterPtr<kol::TScreen> ShippedPopupFixture::MakeTestScreen(const std::string& name) const {
    return kol::MakeRef<kol::TScreen>(
        context_, kol::ScreenDescription::Find("uitest/Screens/" + name, kol::ScreenKind::Screen, nullptr),
        kol::ProgressInfo());
}

kol::testing::Picture ShippedPopupFixture::Draw(const std::function<void()>& render,
                                                const kol::Color& clear) const {
    // The cast holds because the context is created for the software Direct3D 8 renderer.
    auto& renderer = static_cast<kol::impl::DXRenderer&>(*context_->GetRenderer());
    EXPECT_TRUE(renderer.BeginFrame());
    renderer.Clear(clear);
    render();
    renderer.EndFrame();
    return kol::testing::ReadDXBackBuffer(renderer);
}

}  // namespace Ombrion::testing
