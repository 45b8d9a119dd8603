#include "game/state/ColourGroups.h"

// Placeholder until the colour groups are built.
namespace Ombrion {

ColourGroups::ColourGroups(std::map<std::string, std::vector<std::string>> groups)
    : groups_(std::move(groups)) {}
std::string ColourGroups::SymbolName(SymbolCode code) {
    return "symbol_" + std::to_string(code - 99);
}
std::string ColourGroups::BonusName(int32_t coin) {
    return "bonus_" + std::to_string(coin + 1);
}
const std::string& ColourGroups::MinigameGoalName() {
    static const std::string kName = "symbol_minigame_1";
    return kName;
}
ColourGroups::GroupSet ColourGroups::GetGroupsOf(const std::string&) const {
    return {};
}
bool ColourGroups::CanAlwaysDraw(const GroupSet&, int32_t, int32_t) const {
    return true;
}
void ColourGroups::PickSymbols(GroupSet, std::vector<SymbolCode>& list, size_t first, size_t last,
                               int32_t) const {
    for (size_t i = first; i < last; ++i) {
        list[i] = 100 + static_cast<SymbolCode>(i);
    }
}

}  // namespace Ombrion
