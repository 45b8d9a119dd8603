/*
 * Keeps the adventure mode's level progress in two level records, the main level and the minigame,
 * and minigameActive_ picks the one that the clocks, resources and solved flag act on. Update runs
 * once per step: it settles the solved flag first, then advances the main level clock or the
 * minigame's danger clock, firing OnLevelSolved and OnTimeUp through the owning GameState. Each
 * level start builds its board through GameState::GetLevelField and remembers the bonus account
 * balance so that RestartLevel can roll it back. Capture and Restore move the state to and from a
 * Saved value, which Saved::Read and Write map onto XML; the tool levels live in GameState and are
 * copied across there.
 */
#include "game/state/GameStateAdventure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameState.h"

namespace Ombrion {

namespace {

// The highest tool kind: selected tools are clamped to 0 through this, and GetToolState hides any
// kind beyond it before GetToolRecord could throw.
constexpr int32_t kLastToolKind = kToolCount - 1;
// The shortest pace of the minigame's generation: the board divides by its
// delay and refuses to load a delay that is not above 0.
constexpr float kMinGenerateDelay = 0.01f;

// Fills up to three amounts from the comma-separated ResAmount attribute. A piece that does not
// parse leaves its slot at 0, slots without a piece stay 0, and pieces past the third are ignored;
// "2,3" gives {2, 3, 0}.
std::array<float, 3> ReadAmounts(const kol::XmlNode& element) {
    std::array<float, 3> amounts{};
    const std::vector<std::string> pieces = kol::SplitString(element.GetString("ResAmount"), ',');
    for (size_t i = 0; i < amounts.size() && i < pieces.size(); ++i) {
        float value = 0.0f;
        if (kol::StringToFloat(pieces[i], value)) {
            amounts[i] = value;
        }
    }
    return amounts;
}

// Always writes all three slots, so ReadAmounts finds each amount at the same position.
std::string JoinAmounts(const std::array<float, 3>& amounts) {
    std::vector<std::string> pieces;
    for (const float amount : amounts) {
        pieces.push_back(kol::FloatToString(amount));
    }
    return kol::JoinStrings(pieces, ",");
}

// Kinds are written one-based: kind 0 becomes "Tool1" and kind 8 becomes "Tool9".
std::string ToolElementName(int32_t kind) {
    return "Tool" + std::to_string(kind + 1);
}

// A real cell whose symbol has settled: no animation holds it.
bool HoldsSettledSymbol(const Cell* cell) {
    return cell != nullptr && cell->IsReal() && IsSymbol(cell->symbol) && !cell->IsHeld();
}

}  // namespace

// Missing attributes fall back to the defaults given here, with MoreTimeCounter defaulting to 1.
// The Field child is required: without it the XML error is raised, so a record is never read
// without a board.
LevelRecord LevelRecord::Read(const kol::XmlNode& element) {
    LevelRecord record;
    record.level = element.GetInt("Level", 0);
    record.levelSolved = element.GetBool("LevelSolved", false);
    record.levelTime = element.GetFloat("LevelTime", 0.0f);
    record.bonusTime = element.GetFloat("BonusTime", 0.0f);
    record.moreTimeCounter = element.GetInt("MoreTimeCounter", 1);
    record.resAmount = ReadAmounts(element);
    kol::RefCounterPtr<kol::XmlNode> field;
    if (!element.FindChild("Field", field)) {
        kol::RaiseXmlNodeError(element, "Field");
    }
    record.board = Field::LoadFromXml(*field);
    return record;
}

// A record without a board is refused, because Read could not load it back without its Field
// child. LevelSolved is written only when true and relies on Read's default of false.
void LevelRecord::Write(kol::XmlNode& element) const {
    if (!board) {
        kol::ThrowInvalidArgument("LevelRecord::Write");
    }
    element.SetInt("Level", level);
    if (levelSolved) {
        element.SetBool("LevelSolved", true);
    }
    element.SetFloat("LevelTime", levelTime);
    element.SetFloat("BonusTime", bonusTime);
    element.SetInt("MoreTimeCounter", moreTimeCounter);
    element.SetString("ResAmount", JoinAmounts(resAmount));
    board->SaveToXml(*element.AddChild("Field"));
}

// The main record's attributes sit on the same element as the adventure's own. The minigame has
// its own child, which Write adds only when one was saved. The selected tool is clamped into 0 to
// kLastToolKind.
GameStateAdventure::Saved GameStateAdventure::Saved::Read(const kol::XmlNode& element) {
    Saved saved;
    saved.freeplayAvailableLevel = element.GetInt("FreeplayAvailableLevel", -1);
    saved.freeplayShownLevel = element.GetInt("FreeplayShownLevel", -1);
    saved.selectedTool = std::clamp(element.GetInt("SelectedTool", 0), 0, kLastToolKind);
    saved.timedMode = element.GetBool("TimedMode", true);
    saved.stonesCount = element.GetInt("StonesCount", 0);
    saved.main = LevelRecord::Read(element);
    kol::RefCounterPtr<kol::XmlNode> child;
    if (element.FindChild("Tools", child)) {
        for (int32_t kind = 0; kind < kToolCount; ++kind) {
            saved.toolLevels[static_cast<size_t>(kind)] = child->GetInt(ToolElementName(kind), 0);
        }
    }
    if (element.FindChild("Minigame", child)) {
        saved.minigame = LevelRecord::Read(*child);
    }
    return saved;
}

// TimedMode is written only when false, because Read takes true when it is absent.
void GameStateAdventure::Saved::Write(kol::XmlNode& element) const {
    element.SetInt("FreeplayAvailableLevel", freeplayAvailableLevel);
    element.SetInt("FreeplayShownLevel", freeplayShownLevel);
    element.SetInt("SelectedTool", selectedTool);
    if (!timedMode) {
        element.SetBool("TimedMode", false);
    }
    element.SetInt("StonesCount", stonesCount);
    main.Write(element);
    const kol::RefCounterPtr<kol::XmlNode> tools = element.AddChild("Tools");
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        tools->SetInt(ToolElementName(kind), toolLevels[static_cast<size_t>(kind)]);
    }
    if (minigame) {
        minigame->Write(*element.AddChild("Minigame"));
    }
}

// Starts level 0 at once, so main_ has a board from construction on. StartLevel reaches the bonus
// account and the level boards through state_, so they must already be usable here.
GameStateAdventure::GameStateAdventure(GameState& state) : state_(state), tuning_(state.GetTuning()) {
    StartLevel(0);
}

// The checks run in order: Time exists only in timed mode and Octopus only in untimed mode. During
// a minigame Time is shown but cannot be used. Otherwise a tool is usable once its level is above
// 0.
int32_t GameStateAdventure::GetToolState(int32_t toolKind) const {
    if (toolKind < 0 || toolKind > kLastToolKind) {
        return Hidden;
    }
    if (toolKind == ToolKind::Time && !timedMode_) {
        return Hidden;
    }
    if (toolKind == ToolKind::Octopus && timedMode_) {
        return Hidden;
    }
    if (toolKind == ToolKind::Time && minigameActive_) {
        return ShownNotUsable;
    }
    return state_.GetToolRecord(toolKind).level > 0 ? Usable : Hidden;
}

// The minigame uses a fixed timeout. For the main level the limit is the levelTime formula plus
// one moreLevelTime per counter step: a formula value of 70 with a counter of 1 and moreLevelTime
// 30 gives 100.
float GameStateAdventure::GetTimeLimit() const {
    if (minigameActive_) {
        return tuning_.adventure.minigameTimeOut;
    }
    return EvaluateFormula(tuning_.adventure.levelTime, main_.level) +
           static_cast<float>(main_.moreTimeCounter) * tuning_.adventure.moreLevelTime;
}

// Only the formula's base time counts, without the extra time, minus the time already moved to
// bonus, and never below 0: a base of 70 with 20 bonus seconds gives 50.
float GameStateAdventure::GetBonusPayLimit() const {
    if (minigameActive_) {
        return tuning_.adventure.minigameTimeOut;
    }
    return std::max(0.0f, EvaluateFormula(tuning_.adventure.levelTime, main_.level) - main_.bonusTime);
}

float GameStateAdventure::GetElapsedTime() const {
    return GetCurrentRecord().levelTime;
}

// A NaN is ignored so the clock stays a number. The cap keeps elapsed at the limit exactly, which
// IsTimeUp then sees as reached.
void GameStateAdventure::SetElapsedTime(float seconds) {
    if (std::isnan(seconds)) {
        return;
    }
    GetCurrentRecord().levelTime = std::min(seconds, GetTimeLimit());
}

// Moves time from the elapsed clock into the bonus time, never more than has elapsed: with 10
// seconds elapsed, adding 15 leaves 0 elapsed and 10 more bonus seconds. Zero, negative or NaN
// input changes nothing.
void GameStateAdventure::AddBonusTime(float seconds) {
    LevelRecord& record = GetCurrentRecord();
    const float taken = std::min(seconds, record.levelTime);
    if (!(taken > 0.0f)) {
        return;
    }
    record.levelTime -= taken;
    record.bonusTime += taken;
}

bool GameStateAdventure::IsLevelSolved() const {
    return GetCurrentRecord().levelSolved;
}

// An untimed main level never runs out; the minigame always has its timeout.
bool GameStateAdventure::IsTimeUp() const {
    return (timedMode_ || minigameActive_) && GetTimeLimit() <= GetElapsedTime();
}

// The solved flag is settled before the clocks, so a level solved in this step does not gain time.
// The main clock stops once solved, but the danger clock keeps running.
void GameStateAdventure::Update(float dt) {
    UpdateSolved();
    if (!minigameActive_ && !main_.levelSolved) {
        UpdateLevelClock(dt);
    }
    if (minigameActive_) {
        UpdateDangerClock(dt);
    }
}

// A record stays solved once set. The minigame is solved when the goal of resource 0 is met, the
// main level when a stone is delivered; OnLevelSolved fires once for each record.
void GameStateAdventure::UpdateSolved() {
    LevelRecord& record = GetCurrentRecord();
    if (record.levelSolved) {
        return;
    }
    record.levelSolved = minigameActive_ ? IsResourceGoalReached(0) : record.stoneDelivered;
    if (record.levelSolved) {
        state_.Fire(&GameStateEventSink::OnLevelSolved, state_, GameMode::Adventure);
    }
}

// OnTimeUp fires only in the step that crosses the limit, not in every step after it.
void GameStateAdventure::UpdateLevelClock(float dt) {
    const bool wasTimeUp = IsTimeUp();
    SetElapsedTime(GetElapsedTime() + dt);
    if (IsTimeUp() && !wasTimeUp) {
        state_.Fire(&GameStateEventSink::OnTimeUp, state_, GameMode::Adventure);
    }
}

// The clock runs only while some column is filled in both danger rows. Once the rows clear before
// time is up, it restarts from 0, so the minigame is lost only when the rows stay filled for the
// whole timeout. After time is up the clock is left as it is.
void GameStateAdventure::UpdateDangerClock(float dt) {
    if (HasSymbolsInDangerRows()) {
        SetElapsedTime(GetElapsedTime() + dt);
    } else if (GetTimeLimit() > GetElapsedTime()) {
        minigame_.levelTime = 0.0f;
    }
}

// A column counts only when both of its danger cells hold settled symbols; a missing board never
// counts.
bool GameStateAdventure::HasSymbolsInDangerRows() const {
    const Field* board = minigame_.board.Get();
    if (board == nullptr) {
        return false;
    }
    for (int32_t x = 0; x < board->GetWidth(); ++x) {
        if (HoldsSettledSymbol(board->GetCellAt({x, kFirstDangerRow})) &&
            HoldsSettledSymbol(board->GetCellAt({x, kSecondDangerRow}))) {
            return true;
        }
    }
    return false;
}

// A resource symbol adds to its own slot. The board's last symbol pays into the account only while
// the elapsed time is within the bonus pay limit. Every other symbol is ignored.
void GameStateAdventure::OnSymbolCollected(SymbolCode symbol, float amount) {
    LevelRecord& record = GetCurrentRecord();
    const int32_t index = GetResourceIndex(symbol);
    if (index >= 0) {
        record.resAmount[static_cast<size_t>(index)] += amount;
        return;
    }
    if (!record.board || record.board->GetSymbols().empty()) {
        return;
    }
    if (symbol == record.board->GetSymbols().back() && GetBonusPayLimit() >= GetElapsedTime()) {
        GetAccount().PayBonus(amount);
    }
}

void GameStateAdventure::SetSelectedTool(int32_t toolKind) {
    selectedTool_ = std::clamp(toolKind, 0, kLastToolKind);
}

// The account balance is remembered for RestartLevel. Four symbols are picked away from the bonus
// symbol's colour groups. The more-time counter carries over to the new level.
void GameStateAdventure::StartLevel(int32_t levelIndex) {
    main_.levelSolved = false;
    main_.stoneDelivered = false;
    main_.level = levelIndex;
    BonusAccountState& account = GetAccount();
    account.SetRememberedAccount(account.GetAccount());
    const SymbolCode bonus = account.GetBonusSymbol();
    std::vector<SymbolCode> symbols(4);
    PickSymbols(bonus, symbols, 0, symbols.size());
    main_.board = state_.GetLevelField(symbols, bonus, static_cast<uint32_t>(levelIndex));
    main_.levelTime = 0.0f;
    main_.bonusTime = 0.0f;
    main_.resAmount = {};
    state_.Fire(&GameStateEventSink::OnLevelChanged, state_, GameMode::Adventure);
}

// Index levelCount selects the board after the ordinary levels, since GetLevelField takes
// min(index, LevelCount). The minigame's more-time counter carries over and slows the generation
// through ComputeMinigameDelay.
void GameStateAdventure::StartMinigame(int32_t number) {
    minigame_.levelSolved = false;
    minigame_.level = number;
    BonusAccountState& account = GetAccount();
    account.SetRememberedAccount(account.GetAccount());
    const SymbolCode bonus = account.GetBonusSymbol();
    std::vector<SymbolCode> symbols(4);
    PickMinigameSymbols(bonus, symbols);
    minigame_.board = state_.GetLevelField(symbols, bonus, static_cast<uint32_t>(tuning_.levelCount));
    minigame_.board->SetGenerationSettings(ComputeMinigameDelay(number),
                                           tuning_.adventure.minigameSpeedUpThreshold,
                                           tuning_.adventure.minigameSpeedUpCoef);
    minigame_.levelTime = 0.0f;
    minigame_.bonusTime = 0.0f;
    minigame_.resAmount = {};
    state_.Fire(&GameStateEventSink::OnLevelChanged, state_, GameMode::Adventure);
}

// The delay is number × B + A, then scaled by 1 + counter × minigameMoreTimeMult. With A = 2, B =
// -0.1, number 5, counter 1 and mult 0.5: 1.5, then 1.5 + 0.75 = 2.25. A NaN fails the comparison
// and gives the minimum.
float GameStateAdventure::ComputeMinigameDelay(int32_t number) const {
    const AdventureTuning& adventure = tuning_.adventure;
    float delay = static_cast<float>(number) * adventure.minigameSpeedB + adventure.minigameSpeedA;
    delay += static_cast<float>(minigame_.moreTimeCounter) * adventure.minigameMoreTimeMult * delay;
    // A pace the board cannot hold (none, negative, or beyond every float)
    // would stop the generation and make the save unreadable.
    if (!(delay >= kMinGenerateDelay)) {
        return kMinGenerateDelay;
    }
    return std::min(delay, std::numeric_limits<float>::max());
}

// The balance is restored before the start, which then remembers it again, so repeated restarts
// always return to the same balance.
void GameStateAdventure::RestartLevel() {
    BonusAccountState& account = GetAccount();
    account.SetAccount(account.GetRememberedAccount());
    if (minigameActive_) {
        StartMinigame(minigame_.level);
    } else {
        StartLevel(main_.level);
    }
}

// Keeps the share of the limit already used, so the whole added time is left to play. With a limit
// of 100, 50 seconds elapsed and moreLevelTime 30, the share is 0.501, the limit becomes 130 and
// elapsed becomes about 65.1.
void GameStateAdventure::TakeMoreTime() {
    // Without a limit no share of it is used, so the new limit is all there.
    const double limit = GetTimeLimit();
    const double used = limit > 0.0 ? GetElapsedTime() / limit : 0.0;
    const float share = static_cast<float>(used + 0.001);
    ++GetCurrentRecord().moreTimeCounter;
    SetElapsedTime(share * GetTimeLimit());
}

// Level numbers are one-based, and the first range holding the number gives a + b × (number −
// from). With a range from 1 to 10, a = 60 and b = 5, index 2 gives 70. Outside every range the
// first levelTime range is used with b × levelIndex, whichever list was passed in; with no
// levelTime ranges the result is 0.
float GameStateAdventure::EvaluateFormula(const std::vector<LevelFormulaRange>& ranges,
                                          int32_t levelIndex) const {
    const int64_t number = static_cast<int64_t>(levelIndex) + 1;
    for (const LevelFormulaRange& range : ranges) {
        if (range.from <= number && number <= range.to) {
            return range.a + range.b * static_cast<float>(number - range.from);
        }
    }
    const std::vector<LevelFormulaRange>& levelTime = tuning_.adventure.levelTime;
    if (levelTime.empty()) {
        return 0.0f;
    }
    return levelTime.front().a + levelTime.front().b * static_cast<float>(levelIndex);
}

// The symbol's position among the board's first symbols, at most as many as there are amount
// slots; -1 for any other symbol or when there is no board.
int32_t GameStateAdventure::GetResourceIndex(SymbolCode symbol) const {
    const LevelRecord& record = GetCurrentRecord();
    if (!record.board) {
        return -1;
    }
    const std::vector<SymbolCode>& symbols = record.board->GetSymbols();
    const size_t count = std::min(symbols.size(), record.resAmount.size());
    for (size_t i = 0; i < count; ++i) {
        if (symbols[i] == symbol) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Out-of-range indexes give 0. On the main level every slot has the same levelResAmount goal. In
// the minigame only slot 0, the goal symbol, has a target, A + B × minigame level.
float GameStateAdventure::GetResourceAmount(int32_t index, bool target) const {
    const LevelRecord& record = GetCurrentRecord();
    if (index < 0 || static_cast<size_t>(index) >= record.resAmount.size()) {
        return 0.0f;
    }
    if (!target) {
        return record.resAmount[static_cast<size_t>(index)];
    }
    if (!minigameActive_) {
        return EvaluateFormula(tuning_.adventure.levelResAmount, main_.level);
    }
    if (index != 0) {
        return 0.0f;
    }
    return tuning_.adventure.minigameResAmountA +
           tuning_.adventure.minigameResAmountB * static_cast<float>(minigame_.level);
}

void GameStateAdventure::SetResourceAmount(int32_t index, float value) {
    LevelRecord& record = GetCurrentRecord();
    if (index < 0 || static_cast<size_t>(index) >= record.resAmount.size()) {
        return;
    }
    record.resAmount[static_cast<size_t>(index)] = value;
}

// A goal that is not above 0, NaN included, counts as reached.
bool GameStateAdventure::IsResourceGoalReached(int32_t index) const {
    const float goal = GetResourceAmount(index, true);
    if (!(goal > 0.0f)) {
        return true;
    }
    return goal <= GetResourceAmount(index, false);
}

ColourGroups::GroupSet GameStateAdventure::GetColourGroupsOf(const std::string& symbolName) const {
    return tuning_.colourGroups.GetGroupsOf(symbolName);
}

// The bonus code is turned into a zero-based offset from the first bonus symbol to look up its
// colour groups.
ColourGroups::GroupSet GameStateAdventure::GetBonusGroups(SymbolCode bonusSymbol) const {
    return GetColourGroupsOf(ColourGroups::BonusName(bonusSymbol - BonusAccountState::kFirstBonusSymbol));
}

// Grows the list to hold last, then fills the range from first up to last with symbols outside the
// bonus symbol's groups.
void GameStateAdventure::PickSymbols(SymbolCode bonusSymbol, std::vector<SymbolCode>& list, size_t first,
                                     size_t last) const {
    if (list.size() < last) {
        list.resize(last);
    }
    tuning_.colourGroups.PickSymbols(GetBonusGroups(bonusSymbol), list, first, last,
                                     tuning_.resourceSymbolCount);
}

// Slot 0 always holds the goal symbol, so resource index 0 is the minigame goal that UpdateSolved
// checks. The other slots avoid both the bonus and the goal groups. An empty list is left
// untouched.
void GameStateAdventure::PickMinigameSymbols(SymbolCode bonusSymbol, std::vector<SymbolCode>& list) const {
    if (list.empty()) {
        return;
    }
    list[0] = kMinigameGoalSymbol;
    ColourGroups::GroupSet used = GetBonusGroups(bonusSymbol);
    used.merge(GetColourGroupsOf(ColourGroups::MinigameGoalName()));
    tuning_.colourGroups.PickSymbols(std::move(used), list, 1, list.size(), tuning_.resourceSymbolCount);
}

// A + B × levelIndex is computed in float, then converted through TruncateToInt64.
int64_t GameStateAdventure::GetFreeplayBonusAccount(int32_t levelIndex) const {
    const AdventureTuning& adventure = tuning_.adventure;
    return TruncateToInt64(static_cast<double>(
        adventure.freeplayBonusAccountA + adventure.freeplayBonusAccountB * static_cast<float>(levelIndex)));
}

// Only ever raises the level; a lower index leaves it unchanged.
void GameStateAdventure::RaiseFreeplayAvailableLevel(int32_t levelIndex) {
    freeplayAvailableLevel_ = std::max(freeplayAvailableLevel_, levelIndex);
}

// Every read of the current record follows minigameActive_, so switching the flag moves the
// clocks, resources and solved flag together.
LevelRecord& GameStateAdventure::GetCurrentRecord() {
    return minigameActive_ ? minigame_ : main_;
}

const LevelRecord& GameStateAdventure::GetCurrentRecord() const {
    return minigameActive_ ? minigame_ : main_;
}

// Minigame levels are counted after the ordinary ones, clamped to the int32 range: 40 levels and
// minigame 3 give 43.
int32_t GameStateAdventure::GetStatisticsLevelIndex() const {
    if (!minigameActive_) {
        return main_.level;
    }
    const int64_t index = static_cast<int64_t>(tuning_.levelCount) + minigame_.level;
    return static_cast<int32_t>(
        std::clamp<int64_t>(index, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The counter and the account are reset before StartLevel, so the remembered balance is the fresh
// one. The tool levels are cleared last. The minigame record is left as it is but made inactive.
void GameStateAdventure::ResetProgress() {
    freeplayAvailableLevel_ = -1;
    freeplayShownLevel_ = -1;
    running_ = false;
    minigameActive_ = false;
    timedMode_ = true;
    selectedTool_ = 0;
    stonesCount_ = 0;
    main_.moreTimeCounter = 0;
    main_.bonusTime = 0.0f;
    BonusAccountState& account = GetAccount();
    account.ResetBalance();
    account.SetCoin(0);
    StartLevel(0);
    state_.SetAllToolLevels(0);
}

// The minigame is saved only while it is active and has a board, so on load the presence of the
// minigame decides whether it resumes.
GameStateAdventure::Saved GameStateAdventure::Capture() const {
    Saved saved;
    saved.freeplayAvailableLevel = freeplayAvailableLevel_;
    saved.freeplayShownLevel = freeplayShownLevel_;
    saved.selectedTool = selectedTool_;
    saved.timedMode = timedMode_;
    saved.stonesCount = stonesCount_;
    saved.main = main_;
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        saved.toolLevels[static_cast<size_t>(kind)] = state_.GetToolRecord(kind).level;
    }
    if (minigameActive_ && minigame_.board) {
        saved.minigame = minigame_;
    }
    return saved;
}

// Clears stoneDelivered, which is not saved, and stops the run. The selected tool goes through the
// setter's clamp. Without a saved minigame the old minigame record stays but is inactive. No event
// is fired here.
void GameStateAdventure::Restore(const Saved& saved) {
    running_ = false;
    freeplayAvailableLevel_ = saved.freeplayAvailableLevel;
    freeplayShownLevel_ = saved.freeplayShownLevel;
    SetSelectedTool(saved.selectedTool);
    timedMode_ = saved.timedMode;
    stonesCount_ = saved.stonesCount;
    main_ = saved.main;
    main_.stoneDelivered = false;
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        state_.SetToolLevel(kind, saved.toolLevels[static_cast<size_t>(kind)]);
    }
    minigameActive_ = saved.minigame.has_value();
    if (saved.minigame) {
        minigame_ = *saved.minigame;
        minigame_.stoneDelivered = false;
    }
}

BonusAccountState& GameStateAdventure::GetAccount() const {
    return state_.GetBonusAccount(GameMode::Adventure);
}

}  // namespace Ombrion
