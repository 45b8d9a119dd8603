#include "game/ui/testing/ShippedPanelBed.h"

#include "game/ui/testing/ShippedData.h"

namespace Ombrion::testing {

ShippedPanelBed::ShippedPanelBed(const std::string& shippedDataRoot, kol::testing::TestRenderer renderer)
    : PanelBed([&](const kol::testing::LoaderDataFolder& data) { InstallShippedData(data, shippedDataRoot); },
               renderer) {}

}  // namespace Ombrion::testing
