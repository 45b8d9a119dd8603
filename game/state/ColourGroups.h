#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/rules/SymbolCode.h"

namespace Ombrion {

// Symbols that must not meet on one board: named groups of symbol names. A
// coloured symbol of code c is named "symbol_" with c − 99, the bonus symbol
// of coin c "bonus_" with c + 1 and the minigame's goal symbol
// "symbol_minigame_1".
class ColourGroups {
public:
    using GroupSet = std::set<std::string>;
    // The coloured codes stay below the bonus symbols, which begin at 300.
    static constexpr int32_t kMaxSymbolCount = 200;

    ColourGroups() = default;
    // Group name to the names of its symbols.
    explicit ColourGroups(std::map<std::string, std::vector<std::string>> groups);

    static std::string SymbolName(SymbolCode code);
    static std::string BonusName(int32_t coin);
    static const std::string& MinigameGoalName();

    // The groups whose lists hold the name.
    GroupSet GetGroupsOf(const std::string& symbolName) const;
    const std::map<std::string, std::vector<std::string>>& GetGroups() const { return groups_; }

    // True when every sequence of draws completes: drawing count codes from
    // 100 to 100 + symbolCount − 1, each taken only when it repeats no code
    // and shares no group with the used groups or an earlier code, can never
    // run out of codes to take.
    bool CanAlwaysDraw(const GroupSet& used, int32_t count, int32_t symbolCount) const;

    // Fills list entries first to last − 1 with such draws from the engine's
    // generator: code = 100 + (draw modulo symbolCount), drawn again while it is
    // refused. After many refusals in a row the lowest code that may be taken is
    // taken, so the draw ends on any data; throws kol::Exception naming
    // "BallColorGroups" when no code may be taken, and naming
    // "ResourceSymbolCount" when symbolCount is not 1 to kMaxSymbolCount.
    void PickSymbols(GroupSet used, std::vector<SymbolCode>& list, size_t first, size_t last,
                     int32_t symbolCount) const;

private:
    std::map<std::string, std::vector<std::string>> groups_;
};

}  // namespace Ombrion
