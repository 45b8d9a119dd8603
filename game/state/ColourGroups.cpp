#include "game/state/ColourGroups.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/StringUtils.h"

namespace Ombrion {

namespace {

// Refusals in a row, per coloured symbol, after which a draw stops leaving the
// choice to the generator: with at least one code that may be taken, the
// chance of missing it this often is below e^-32.
constexpr int32_t kRefusalsPerSymbol = 32;

constexpr const char kSymbolPrefix[] = "symbol_";

bool SharesGroup(const ColourGroups::GroupSet& a, const ColourGroups::GroupSet& b) {
    const ColourGroups::GroupSet& smaller = a.size() <= b.size() ? a : b;
    const ColourGroups::GroupSet& larger = a.size() <= b.size() ? b : a;
    return std::any_of(smaller.begin(), smaller.end(),
                       [&larger](const std::string& group) { return larger.contains(group); });
}

// The coloured code a symbol name stands for, or 0 when it names none of
// the codes 100 to 100 + symbolCount − 1.
SymbolCode FindColouredCode(const std::string& name, int32_t symbolCount) {
    if (!name.starts_with(kSymbolPrefix)) {
        return 0;
    }
    const std::optional<int32_t> number =
        kol::ParseStrictNumber<int32_t>(std::string_view(name).substr(sizeof(kSymbolPrefix) - 1));
    if (!number || *number < 1 || *number > symbolCount ||
        *number > std::numeric_limits<SymbolCode>::max() - Symbol::FirstSymbol) {
        return 0;
    }
    const SymbolCode code = *number + (Symbol::FirstSymbol - 1);
    return ColourGroups::SymbolName(code) == name ? code : 0;
}

// The draws of one list as a search for a dead end: a set of codes taken
// from which no further code may be taken before the list is full.
//
// Codes that share a group with the used groups are never taken and drop
// out. Codes of one group set exclude each other, so each distinct set is
// taken at most once. A code in no group, and a set that shares no group with
// any other set, may be taken beside anything: each counts once as "free".
// The search runs over the remaining sets, which exclude one another.
class DrawSearch {
public:
    DrawSearch(std::vector<ColourGroups::GroupSet> sets, int32_t freeCount, int32_t count)
        : sets_(std::move(sets)), freeCount_(freeCount), count_(count) {}

    bool HasDeadEnd() const {
        std::vector<size_t> all(sets_.size());
        std::iota(all.begin(), all.end(), size_t{0});
        return FindDeadEnd(0, all);
    }

private:
    // taken: how many group sets are taken; open: the sets that may still be
    // taken beside them. A dead end takes a set of sets to which none can be
    // added, with every free code taken as well, and is still short of count.
    // Every such set holds the first open set or one that excludes it, so
    // only those are tried.
    bool FindDeadEnd(int32_t taken, const std::vector<size_t>& open) const {
        if (taken + freeCount_ >= count_) {
            return false;
        }
        if (open.empty()) {
            return true;
        }
        const size_t pivot = open.front();
        for (const size_t choice : open) {
            if (choice != pivot && !SharesGroup(sets_[choice], sets_[pivot])) {
                continue;
            }
            std::vector<size_t> rest;
            for (const size_t other : open) {
                if (other != choice && !SharesGroup(sets_[other], sets_[choice])) {
                    rest.push_back(other);
                }
            }
            if (FindDeadEnd(taken + 1, rest)) {
                return true;
            }
        }
        return false;
    }

    const std::vector<ColourGroups::GroupSet> sets_;
    const int32_t freeCount_;
    const int32_t count_;
};

}  // namespace

ColourGroups::ColourGroups(std::map<std::string, std::vector<std::string>> groups)
    : groups_(std::move(groups)) {}

std::string ColourGroups::SymbolName(SymbolCode code) {
    return kSymbolPrefix + std::to_string(code - (Symbol::FirstSymbol - 1));
}

std::string ColourGroups::BonusName(int32_t coin) {
    return "bonus_" + std::to_string(coin + 1);
}

const std::string& ColourGroups::MinigameGoalName() {
    static const std::string kName = "symbol_minigame_1";
    return kName;
}

ColourGroups::GroupSet ColourGroups::GetGroupsOf(const std::string& symbolName) const {
    GroupSet found;
    for (const auto& [group, names] : groups_) {
        if (std::find(names.begin(), names.end(), symbolName) != names.end()) {
            found.insert(group);
        }
    }
    return found;
}

bool ColourGroups::CanAlwaysDraw(const GroupSet& used, int32_t count, int32_t symbolCount) const {
    // The groups of every coloured code that some group names, from the
    // groups' own lists, so that the work does not grow with symbolCount.
    std::map<SymbolCode, GroupSet> groupsOfCode;
    for (const auto& [group, names] : groups_) {
        for (const std::string& name : names) {
            if (const SymbolCode code = FindColouredCode(name, symbolCount)) {
                groupsOfCode[code].insert(group);
            }
        }
    }
    int64_t freeCount = std::max(symbolCount, 0) - static_cast<int64_t>(groupsOfCode.size());
    std::vector<GroupSet> sets;
    for (const auto& [code, groups] : groupsOfCode) {
        if (!SharesGroup(groups, used) && std::find(sets.begin(), sets.end(), groups) == sets.end()) {
            sets.push_back(groups);
        }
    }
    std::vector<GroupSet> bound;
    for (const GroupSet& set : sets) {
        const bool alone = std::none_of(sets.begin(), sets.end(), [&set](const GroupSet& other) {
            return &other != &set && SharesGroup(other, set);
        });
        if (alone) {
            ++freeCount;
        } else {
            bound.push_back(set);
        }
    }
    const int32_t cappedFree = static_cast<int32_t>(std::min<int64_t>(freeCount, count));
    return !DrawSearch(std::move(bound), cappedFree, count).HasDeadEnd();
}

void ColourGroups::PickSymbols(GroupSet used, std::vector<SymbolCode>& list, size_t first, size_t last,
                               int32_t symbolCount) const {
    if (first >= last) {
        return;
    }
    if (symbolCount < 1 || symbolCount > kMaxSymbolCount) {
        kol::ThrowException("Cannot draw from " + kol::IntToString(symbolCount) +
                            " coloured symbols: \"ResourceSymbolCount\" must be 1 to " +
                            kol::IntToString(kMaxSymbolCount) + ".");
    }
    if (list.size() < last) {
        list.resize(last);
    }
    const auto drawn = list.begin() + static_cast<std::ptrdiff_t>(first);
    // A code is taken when it repeats no code of this draw and shares no used
    // group; its groups are used from then on.
    const auto tryTake = [&](SymbolCode code, size_t index) {
        const auto filled = list.begin() + static_cast<std::ptrdiff_t>(index);
        if (std::find(drawn, filled, code) != filled) {
            return false;
        }
        GroupSet groups = GetGroupsOf(SymbolName(code));
        if (SharesGroup(groups, used)) {
            return false;
        }
        used.merge(groups);
        *filled = code;
        return true;
    };
    const SymbolCode end = Symbol::FirstSymbol + symbolCount;
    const int32_t refusalLimit = kRefusalsPerSymbol * symbolCount;
    for (size_t index = first; index < last; ++index) {
        int32_t refusals = 0;
        while (!tryTake(Symbol::FirstSymbol + kol::Random() % symbolCount, index)) {
            if (++refusals < refusalLimit) {
                continue;
            }
            SymbolCode code = Symbol::FirstSymbol;
            while (code < end && !tryTake(code, index)) {
                ++code;
            }
            if (code == end) {
                kol::ThrowException("No coloured symbol is left to draw: each of the " +
                                    kol::IntToString(symbolCount) +
                                    " is drawn already or shares a group of \"BallColorGroups\" with the "
                                    "symbols on the board.");
            }
            break;
        }
    }
}

}  // namespace Ombrion
