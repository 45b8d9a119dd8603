/*
 * Builds a panel bed whose data writer replaces the test data root with a copy of the shipped
 * data. The edition and graphics set are then installed from that data.
 */
#include "game/ui/testing/ShippedPanelBed.h"

#include <filesystem>

#include "engine/core/app/GameEdition.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"

namespace Ombrion::testing {

void InstallShippedData(const kol::testing::LoaderDataFolder& data, const std::string& shippedDataRoot) {
    const std::filesystem::path root = data.Root();
    // The root is removed first because a recursive copy without an overwrite option fails on
    // files that already exist.
    std::filesystem::remove_all(root);
    std::filesystem::copy(shippedDataRoot, root, std::filesystem::copy_options::recursive);
    kol::ResourceLoader::GetInstance()->ClearCache();
    kol::GameEdition::GetInstance()->Install();
    kol::PlatformSingleton::GetInstance()->SelectGraphicsSet();
}

ShippedPanelBed::ShippedPanelBed(const std::string& shippedDataRoot, kol::testing::TestRenderer renderer)
    : PanelBed([&](const kol::testing::LoaderDataFolder& data) { InstallShippedData(data, shippedDataRoot); },
               renderer) {}

}  // namespace Ombrion::testing
