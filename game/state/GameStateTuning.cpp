/*
 * Builds the GameStateTuning from the "project/Game", "project/FreeplayGame" and
 * "project/TournamentGame" settings and the numbered level files, then refuses it with an
 * exception when any check fails. ReadGameStateTuning fills the fields in order through small
 * readers that give defaults for missing values. It then calls CheckGameStateTuning, whose checks
 * each throw through RefuseTuning with the offending key and problem. The checks cover the level
 * and board counts, the crystal and symbol counts, the building tables and the minigame pace. They
 * also ask whether the colour groups can complete every symbol draw the game makes for each
 * reachable coin.
 */
#include "game/state/GameStateTuning.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"

namespace Ombrion {

namespace {

// Only children of BonusCrystals whose names start with this count as crystals; other children are
// skipped.
constexpr const char kCrystalPrefix[] = "Crystal";
// Stripped with sizeof - 1, the four letters without the terminator, leaving the number.
constexpr const char kToolBenefitPrefix[] = "Tool";
constexpr int32_t kHighestToolBenefit = 8;
constexpr int32_t kHighestBuildingState = 4;
// The bonus symbols 300 + coin must stay below the minigame's goal symbol 400.
constexpr size_t kMaxCrystalCount = 100;
// The draws the game makes: four symbols of a level or a tournament run, and
// three beside the minigame's goal symbol.
constexpr int32_t kLevelDrawCount = 4;
constexpr int32_t kMinigameDrawCount = 3;

// The message takes the form: Invalid game tuning "key": problem.
[[noreturn]] void RefuseTuning(const std::string& key, const std::string& problem) {
    kol::ThrowException("Invalid game tuning \"" + key + "\": " + problem + ".");
}

// Half up, clamped to the range of int32_t.
int32_t RoundHalfUp(float value) {
    // floor(x + 0.5) in double rounds 2.5 to 3, -2.5 to -2 and 1.4 to 1.
    const double rounded = std::floor(static_cast<double>(value) + 0.5);
    return static_cast<int32_t>(std::clamp(rounded, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// One number of a range's "Level"; 1 when it is no number.
int32_t ReadLevelNumber(const std::string& text) {
    float value = 1.0f;
    // Set back to 1 on failure rather than trusting whatever the failed parse left; "2.6" reads as
    // 3.
    if (!kol::StringToFloat(text, value)) {
        value = 1.0f;
    }
    return RoundHalfUp(value);
}

// "Level" is "from-to" or one number (empty: 1); a '-' that begins the text is
// the sign of a single number.
LevelFormulaRange ReadRange(const kol::SettingsNode& range) {
    std::string level = range.GetString("Level");
    if (level.empty()) {
        level = "1";
    }
    // The search starts at index 1, so a leading '-' stays a sign: "2-5" gives 2 to 5, "-3" gives
    // -3 to -3 and "-3-5" gives -3 to 5.
    const size_t dash = level.find('-', 1);
    const int32_t from = ReadLevelNumber(level.substr(0, dash));
    const int32_t to = dash == std::string::npos ? from : ReadLevelNumber(level.substr(dash + 1));
    // A and B default to 0 when absent.
    return {from, to, range.GetFloat("A", 0.0f), range.GetFloat("B", 0.0f)};
}

// Every child of the optional element is a range, in document order.
std::vector<LevelFormulaRange> ReadRanges(kol::SettingsNode& game, const std::string& key) {
    std::vector<LevelFormulaRange> ranges;
    kol::RefCounterPtr<kol::SettingsNode> element;
    // An absent element gives no ranges rather than an error.
    if (!game.GetChild(key, false, element)) {
        return ranges;
    }
    const kol::RefCounterPtr<kol::SettingsNodeEnumerator> children = element->GetEnumerator();
    kol::RefCounterPtr<kol::SettingsNode> child;
    while (children->Next(child)) {
        ranges.push_back(ReadRange(*child));
    }
    return ranges;
}

std::vector<int32_t> ReadCrystalValues(kol::SettingsNode& crystals) {
    std::vector<int32_t> values;
    const kol::RefCounterPtr<kol::SettingsNodeEnumerator> children = crystals.GetEnumerator();
    kol::RefCounterPtr<kol::SettingsNode> child;
    while (children->Next(child)) {
        if (child->GetName().starts_with(kCrystalPrefix)) {
            // Crystals keep document order, which fixes each coin's index; a missing SymbolValue
            // reads as 0.
            values.push_back(child->GetInt("SymbolValue", 0));
        }
    }
    return values;
}

std::array<ToolRecord, kToolCount> ReadTools(kol::SettingsNode& toolTable) {
    // One record per tool kind, read from the child named by GetToolName.
    std::array<ToolRecord, kToolCount> tools{};
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        const kol::RefCounterPtr<kol::SettingsNode> tool = toolTable.GetChildRequired(GetToolName(kind));
        ToolRecord& record = tools[static_cast<size_t>(kind)];
        record.cost = tool->GetInt("Cost", 0);
        record.runByClick = tool->GetBool("RunByClick", false);
        record.reuseTime = tool->GetFloat("ReuseTime", 0.0f);
    }
    return tools;
}

// Each child is a group named by its element, its text the symbol names
// joined by ","; a child without names is no group.
ColourGroups ReadColourGroups(kol::SettingsNode& game) {
    std::map<std::string, std::vector<std::string>> groups;
    kol::RefCounterPtr<kol::SettingsNode> element;
    if (!game.GetChild("BallColorGroups", false, element)) {
        return ColourGroups(std::move(groups));
    }
    const kol::RefCounterPtr<kol::SettingsNodeEnumerator> children = element->GetEnumerator();
    kol::RefCounterPtr<kol::SettingsNode> child;
    while (children->Next(child)) {
        std::vector<std::string> names = kol::SplitString(child->GetString(""), ',');
        // Empty names are removed, so "red,,blue," gives two names, and text of "" or "," gives no
        // group.
        std::erase(names, std::string());
        if (!names.empty()) {
            // A second child with the same element name replaces the first.
            groups[child->GetName()] = std::move(names);
        }
    }
    return ColourGroups(std::move(groups));
}

AdventureTuning ReadAdventureTuning(kol::SettingsNode& game, const kol::SettingsNode& freeplay) {
    AdventureTuning adventure;
    adventure.levelTime = ReadRanges(game, "LevelTime{ff}");
    adventure.moreLevelTime = game.GetFloat("MoreLevelTime{ff}", 0.0f);
    adventure.levelResAmount = ReadRanges(game, "LevelResAmount{ff}");
    adventure.minigameResAmountA = game.GetFloat("MinigameResAmountFormula{ff}/A", 0.0f);
    adventure.minigameResAmountB = game.GetFloat("MinigameResAmountFormula{ff}/B", 0.0f);
    // The minigame speed defaults keep a missing formula at a pace of 1; the timeout defaults to
    // 20, and freeplay B to 100.
    adventure.minigameSpeedA = game.GetFloat("MinigameSpeedFormula{ff}/A", 1.0f);
    adventure.minigameSpeedB = game.GetFloat("MinigameSpeedFormula{ff}/B", 0.0f);
    adventure.minigameSpeedUpThreshold = game.GetFloat("MinigameSpeedFormula{ff}/SpeedUpThreshold", 0.0f);
    adventure.minigameSpeedUpCoef = game.GetFloat("MinigameSpeedFormula{ff}/SpeedUpCoef", 1.0f);
    adventure.minigameMoreTimeMult = game.GetFloat("MinigameSpeedFormula{ff}/MoreTimeMult", 1.0f);
    adventure.minigameTimeOut = game.GetFloat("MinigameTimeOut{ff}", 20.0f);
    // The freeplay account formula comes from its own settings node, not from "project/Game".
    adventure.freeplayBonusAccountA = freeplay.GetFloat("BonusAccount{ff}/A", 0.0f);
    adventure.freeplayBonusAccountB = freeplay.GetFloat("BonusAccount{ff}/B", 100.0f);
    return adventure;
}

TournamentTuning ReadTournamentTuning(const kol::SettingsNode& tournament) {
    TournamentTuning tuning;
    // Every tournament value defaults to 0, which gives a time limit of 0 and no scoring.
    tuning.levelTimeA = tournament.GetFloat("LevelTimeFormula/A", 0.0f);
    tuning.levelTimeB = tournament.GetFloat("LevelTimeFormula/B", 0.0f);
    tuning.matchTimeBonus = tournament.GetFloat("MatchTimeBonus", 0.0f);
    tuning.matchScore = tournament.GetFloat("MatchScore", 0.0f);
    tuning.timeOverflowScore = tournament.GetInt("TimeOverflowScore", 0);
    return tuning;
}

// "Gold", or "Tool" followed by 1 to 8; anything else is a benefit of kind None.
BuildingBenefit ReadBenefit(const std::string& text) {
    BuildingBenefit benefit;
    benefit.text = text;
    // Exact, case-sensitive match; "gold" is None.
    if (text == "Gold") {
        benefit.kind = BuildingBenefit::Gold;
        return benefit;
    }
    int number = 0;
    // "Tool0", "Tool9" and "Toolx" all fall through here as None, which CheckBuildings later
    // refuses.
    if (!text.starts_with(kToolBenefitPrefix) ||
        !kol::StringToInt(text.substr(sizeof(kToolBenefitPrefix) - 1), number) || number < 1 ||
        number > kHighestToolBenefit) {
        return benefit;
    }
    benefit.kind = BuildingBenefit::Tool;
    // Tool2 is the Time tool together with the Octopus, so the numbers after
    // it skip the Octopus.
    benefit.toolKind = number < 3 ? number - 1 : number;
    return benefit;
}

// An entry that is no number reads as -1.
std::vector<int32_t> ReadCosts(const std::string& text) {
    std::vector<int32_t> costs;
    for (const std::string& entry : kol::SplitString(text, ',')) {
        // "5,x,7" gives 5, -1, 7; CheckCosts then refuses the -1.
        costs.push_back(kol::StringToIntOr(entry, -1));
    }
    return costs;
}

BuildingsTuning ReadBuildingsTuning(const kol::SettingsNode& game) {
    BuildingsTuning buildings;
    buildings.buildingsCount = game.GetInt("BuildingsCount", 0);
    buildings.superBuildingsCount = game.GetInt("SuperBuildingsCount", 0);
    buildings.buildingCost = ReadCosts(game.GetStringRequired("BuildingCost"));
    buildings.upgradingCost = ReadCosts(game.GetStringRequired("UpgradingCost"));
    for (const std::string& entry : kol::SplitString(game.GetStringRequired("BuildingBenefit"), ',')) {
        buildings.benefits.push_back(ReadBenefit(entry));
    }
    buildings.defaultStates = game.GetStringRequired("DefaultStates");
    return buildings;
}

// Files 1 to levelCount + 1; the last is the minigame board.
std::vector<kol::RefCounterPtr<Field>> LoadLevelBoards(int32_t levelCount) {
    const kol::RefCounterPtr<kol::XmlResourceCache> cache =
        kol::ResourceLoader::GetInstance()->GetXmlResourceCache();
    std::vector<kol::RefCounterPtr<Field>> boards;
    // Counted in int64, so a LevelCount of INT32_MAX cannot overflow the + 1; a negative count
    // loads no files.
    for (int64_t fileNumber = 1; fileNumber <= static_cast<int64_t>(levelCount) + 1; ++fileNumber) {
        const kol::RefCounterPtr<kol::XmlNode> level =
            cache->LoadDocument(kol::ResourceLocator(GetLevelResourceName(static_cast<int32_t>(fileNumber))));
        // Every file, including the last (the minigame's board), loads through Field::FromLevel
        // with an empty second argument.
        boards.push_back(Field::FromLevel(*level, {}));
    }
    return boards;
}

void CheckLevels(const GameStateTuning& tuning) {
    // Checked first, so the size_t cast below only ever sees a count of 0 or more.
    if (tuning.levelCount < 0) {
        RefuseTuning("LevelCount", "is " + kol::IntToString(tuning.levelCount) + ", below 0");
    }
    const bool everyBoard =
        std::all_of(tuning.levelBoards.begin(), tuning.levelBoards.end(),
                    [](const kol::RefCounterPtr<Field>& board) { return board != nullptr; });
    // LevelCount 10 needs exactly 11 non-null boards; a null board fails the same way as a wrong
    // count.
    if (!everyBoard || tuning.levelBoards.size() != static_cast<size_t>(tuning.levelCount) + 1) {
        RefuseTuning("LevelCount", kol::IntToString(tuning.levelCount) + " levels need " +
                                       std::to_string(static_cast<size_t>(tuning.levelCount) + 1) +
                                       " boards with the minigame's");
    }
}

void CheckCrystals(const GameStateTuning& tuning) {
    // At least one crystal keeps lastCoin at 0 or above in CheckDraws.
    if (tuning.crystalValues.empty()) {
        RefuseTuning("BonusCrystals", "holds no element named \"Crystal...\"");
    }
    if (tuning.crystalValues.size() > kMaxCrystalCount) {
        RefuseTuning("BonusCrystals", "holds " + std::to_string(tuning.crystalValues.size()) +
                                          " crystals, more than the " + std::to_string(kMaxCrystalCount) +
                                          " bonus symbols");
    }
}

void CheckSymbolCount(const GameStateTuning& tuning) {
    // Accepts 1 to ColourGroups::kMaxSymbolCount inclusive; the default of 0 read from settings is
    // refused.
    if (tuning.resourceSymbolCount < 1 || tuning.resourceSymbolCount > ColourGroups::kMaxSymbolCount) {
        RefuseTuning("ResourceSymbolCount", "is " + kol::IntToString(tuning.resourceSymbolCount) +
                                                ", not 1 to " +
                                                kol::IntToString(ColourGroups::kMaxSymbolCount));
    }
}

// One entry per building (normal ones when only they have the value).
void CheckEntryCount(const std::string& key, size_t entries, int32_t buildings) {
    if (entries != static_cast<size_t>(buildings)) {
        RefuseTuning(key, "gives " + std::to_string(entries) + " entries for " + kol::IntToString(buildings) +
                              " buildings");
    }
}

void CheckCosts(const std::string& key, const std::vector<int32_t>& costs, int32_t buildings) {
    CheckEntryCount(key, costs.size(), buildings);
    for (const int32_t cost : costs) {
        // Catches both negative costs and the -1 that ReadCosts gives for a non-number.
        if (cost < 0) {
            RefuseTuning(key, "holds a cost below 0 or no number");
        }
    }
}

void CheckBuildings(const BuildingsTuning& buildings) {
    if (buildings.buildingsCount < 0) {
        RefuseTuning("BuildingsCount", "is below 0");
    }
    if (buildings.superBuildingsCount < 0) {
        RefuseTuning("SuperBuildingsCount", "is below 0");
    }
    // Summed in int64, so two counts near INT32_MAX are refused instead of wrapping.
    const int64_t allBuildings =
        static_cast<int64_t>(buildings.buildingsCount) + static_cast<int64_t>(buildings.superBuildingsCount);
    if (allBuildings > std::numeric_limits<int32_t>::max()) {
        RefuseTuning("SuperBuildingsCount", "makes too many buildings");
    }
    const int32_t total = static_cast<int32_t>(allBuildings);
    // BuildingCost and DefaultStates need one entry per building, super buildings included;
    // UpgradingCost and BuildingBenefit cover normal buildings only.
    CheckCosts("BuildingCost", buildings.buildingCost, total);
    CheckCosts("UpgradingCost", buildings.upgradingCost, buildings.buildingsCount);
    CheckEntryCount("BuildingBenefit", buildings.benefits.size(), buildings.buildingsCount);
    for (const BuildingBenefit& benefit : buildings.benefits) {
        if (benefit.kind == BuildingBenefit::None) {
            RefuseTuning("BuildingBenefit", "names \"" + benefit.text +
                                                "\", not \"Gold\" or \"Tool1\" to \"Tool" +
                                                kol::IntToString(kHighestToolBenefit) + "\"");
        }
    }
    const std::vector<std::string> states = kol::SplitString(buildings.defaultStates, ',');
    CheckEntryCount("DefaultStates", states.size(), total);
    for (const std::string& entry : states) {
        int state = -1;
        // Each state must parse as an integer from 0 to kHighestBuildingState; "5", "-1" and ""
        // are refused.
        if (!kol::StringToInt(entry, state) || state < 0 || state > kHighestBuildingState) {
            RefuseTuning("DefaultStates", "holds \"" + entry + "\", not a state 0 to " +
                                              kol::IntToString(kHighestBuildingState));
        }
    }
}

// The minigame board's generation delay, A + number × B grown by the more-time
// steps, must stay above 0 for every step of minigame 0, the one the game
// starts; the board refuses such a pace as a saved field would be refused.
void CheckMinigamePace(const AdventureTuning& adventure) {
    // Written as negated comparisons so that NaN is refused as well as values out of range.
    if (!(adventure.minigameSpeedA > 0.0f)) {
        RefuseTuning("MinigameSpeedFormula/A", "gives no generation delay above 0");
    }
    if (!(adventure.minigameMoreTimeMult >= 0.0f)) {
        RefuseTuning("MinigameSpeedFormula/MoreTimeMult", "is below 0");
    }
    if (!(adventure.minigameSpeedUpThreshold >= 0.0f)) {
        RefuseTuning("MinigameSpeedFormula/SpeedUpThreshold", "is below 0");
    }
    if (!(adventure.minigameSpeedUpCoef >= 0.0f)) {
        RefuseTuning("MinigameSpeedFormula/SpeedUpCoef", "is below 0");
    }
}

// A draw of count symbols beside the used groups must complete whatever the
// generator gives.
void CheckDraw(const GameStateTuning& tuning, const ColourGroups::GroupSet& used, int32_t count,
               const std::string& what) {
    // First tried with no groups at all, so a refusal there blames ResourceSymbolCount; then with
    // the tuning's groups beside the used ones.
    if (!ColourGroups().CanAlwaysDraw({}, count, tuning.resourceSymbolCount)) {
        RefuseTuning("ResourceSymbolCount", "gives too few symbols for " + what);
    }
    if (!tuning.colourGroups.CanAlwaysDraw(used, count, tuning.resourceSymbolCount)) {
        RefuseTuning("BallColorGroups", "leave too few symbols for " + what);
    }
}

// The adventure's coin grows with each "Gold" building up to the last
// crystal; the tournament always plays the last crystal.
void CheckDraws(const GameStateTuning& tuning) {
    const ColourGroups& groups = tuning.colourGroups;
    // CheckCrystals has already run, so lastCoin is at least 0.
    const int32_t lastCoin = static_cast<int32_t>(tuning.crystalValues.size()) - 1;
    const auto golds =
        std::count_if(tuning.buildings.benefits.begin(), tuning.buildings.benefits.end(),
                      [](const BuildingBenefit& b) { return b.kind == BuildingBenefit::Gold; });
    // With 3 Gold buildings and 5 crystals, coins 0 to 3 are checked; with 7 Gold buildings, coins
    // 0 to 4.
    const int32_t highestCoin = static_cast<int32_t>(std::min<int64_t>(golds, lastCoin));
    const ColourGroups::GroupSet minigameGoal = groups.GetGroupsOf(ColourGroups::MinigameGoalName());
    for (int32_t coin = 0; coin <= highestCoin; ++coin) {
        const std::string bonus = ColourGroups::BonusName(coin);
        ColourGroups::GroupSet used = groups.GetGroupsOf(bonus);
        CheckDraw(tuning, used, kLevelDrawCount, "a level's draw beside \"" + bonus + "\"");
        // The minigame's draw also avoids the goal's groups and needs three symbols instead of
        // four.
        used.insert(minigameGoal.begin(), minigameGoal.end());
        CheckDraw(
            tuning, used, kMinigameDrawCount,
            "the minigame's draw beside \"" + bonus + "\" and \"" + ColourGroups::MinigameGoalName() + "\"");
    }
    const std::string lastBonus = ColourGroups::BonusName(lastCoin);
    CheckDraw(tuning, groups.GetGroupsOf(lastBonus), kLevelDrawCount,
              "the tournament's draw beside \"" + lastBonus + "\"");
}

}  // namespace

std::string GetLevelFolder() {
    // Static, so the form factor is looked up once, on the first call.
    static const int kFormFactorM2 = kol::PlatformSingleton::FindFormFactor("M2");
    return kol::PlatformSingleton::GetCurrentFormFactor() == kFormFactorM2 ? "xml/levels_M2" : "xml/levels";
}

std::string GetLevelResourceName(int32_t fileNumber) {
    std::ostringstream name;
    // Zero-padded to at least three digits: file 7 is "Level_007", and 1234 stays "Level_1234".
    name << GetLevelFolder() << "/Level_" << std::setw(3) << std::setfill('0') << fileNumber;
    return name.str();
}

// The level files report no progress of their own: the loading screen's step
// covers them whole.
kol::RefCounterPtr<GameStateTuning> ReadGameStateTuning(kol::ProgressInfo& /*progress*/) {
    const kol::RefCounterPtr<kol::SettingsNode> game = kol::GetSettings("project/Game");
    kol::RefCounterPtr<GameStateTuning> tuning(new GameStateTuning);
    tuning->levelCount = game->GetInt("LevelCount", 0);
    const kol::RefCounterPtr<kol::SettingsNode> credits = game->GetChildRequired("InitialCredits");
    tuning->initialCredits[GameMode::Adventure] = credits->GetInt("Adventure", 0);
    tuning->initialCredits[GameMode::Tournament] = credits->GetInt("Tournament", 0);
    // Boards are loaded before any check, so a failed load throws before the tuning is validated.
    tuning->levelBoards = LoadLevelBoards(tuning->levelCount);
    tuning->crystalValues = ReadCrystalValues(*game->GetChildRequired("BonusCrystals"));
    tuning->tools = ReadTools(*game->GetChildRequired("Tools{ff}"));
    tuning->resourceSymbolCount = game->GetInt("ResourceSymbolCount", 0);
    tuning->colourGroups = ReadColourGroups(*game);
    tuning->adventure = ReadAdventureTuning(*game, *kol::GetSettings("project/FreeplayGame"));
    tuning->tournament = ReadTournamentTuning(*kol::GetSettings("project/TournamentGame"));
    tuning->buildings = ReadBuildingsTuning(*game);
    // The tuning is returned only if every check passes; otherwise the exception propagates and no
    // tuning is made.
    CheckGameStateTuning(*tuning);
    return tuning;
}

void CheckGameStateTuning(const GameStateTuning& tuning) {
    // CheckCrystals must run before CheckDraws, which computes lastCoin from the crystal count.
    CheckLevels(tuning);
    CheckCrystals(tuning);
    CheckSymbolCount(tuning);
    CheckBuildings(tuning.buildings);
    CheckMinigamePace(tuning.adventure);
    CheckDraws(tuning);
}

}  // namespace Ombrion
