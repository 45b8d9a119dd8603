#pragma once

#include <string>

#include "engine/core/io/testing/DataFolder.h"
#include "game/state/ToolRecord.h"
#include "game/state/testing/TestGameState.h"

namespace kol::testing {

// The smallest tuning the game reads: no adventure levels, one board (the
// minigame's), one crystal, the nine tools, four coloured symbols, no
// buildings. Children of "project/Game" given in front take the place of
// those of the same name.
inline void WriteGameTuning(const DataFolder& data, const std::string& inFront = std::string()) {
    std::string tools;
    for (int32_t kind = 0; kind < Ombrion::kToolCount; ++kind) {
        tools += "<" + Ombrion::GetToolName(kind) + "/>";
    }
    data.WriteGameData(
        "xml/project.xml",
        "<project><Game>" + inFront +
            "<LevelCount>0</LevelCount><InitialCredits/>"
            "<BonusCrystals><Crystal1><SymbolValue>5</SymbolValue></Crystal1></BonusCrystals><Tools>" +
            tools +
            "</Tools><ResourceSymbolCount>4</ResourceSymbolCount><BuildingCost/><UpgradingCost/>"
            "<BuildingBenefit/><DefaultStates/></Game></project>");
    data.WriteGameData("xml/levels/Level_001.xml", Ombrion::testing::MakeLevelDocument(6, 6, 0, true));
}

}  // namespace kol::testing
