// The soak run: the shipped game played for SOAK_MINUTES minutes (20 unless
// set) under an X server of its own, with clicks and drags into its window, in
// a loop through the adventure (the minigame played for an unlocked
// building's blueprint, levels played to solved, the construction between
// them, buildings built and upgraded as the stones allow), the
// tournament (a level played to its end popup) and free play (a solved level
// chosen, played and left through its menu). Then the game is ended with
// SIGTERM and the run checks that the log holds no error line, that the
// game's resident memory at the end is within 10 % of its value after the
// first minute, that each of the player's three save slots loads on its own,
// and that the game exited with 0. It prints its figures and fails naming the
// check that failed. `make soak` runs it; CTest does not.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/app/GameEdition.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Exception.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTuning.h"
#include "game/state/SaveSlots.h"
#include "tests/fixture/PlayRun.h"

namespace Ombrion::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPlayerName = "Soak";
// The adventure levels played on each visit of the adventure.
constexpr int kLevelsPerVisit = 2;
// More moves than a level of the adventure takes; the run fails beyond them.
constexpr int kMaxLevelMoves = 400;
// The moves of a tournament run; the clock then runs out.
constexpr int kTournamentMoves = 40;
// The moves of a free play before it is left.
constexpr int kFreeplayMoves = 4;
// The free play chooser's slots: columns of three, the first at (187, 187), each
// slot 200 lower, each column 325 further right.
constexpr int kChooserSlots = 9;
constexpr const char* kAdventureStarts = " starts without a time limit.";
constexpr const char* kTournamentUp = "The time of tournament level ";
constexpr const char* kFreeplayShown = "TScreen show. Id: project/Screens/Freeplay";
constexpr const char* kPauseMenu = "project/Popups/PauseMenu";
constexpr const char* kGameExitPopup = "project/Popups/GameExit";
constexpr const char* kAdventureShown = "TScreen show. Id: project/Screens/Adventure";
constexpr const char* kLostPopup = "project/Popups/AdventureLevelLost";
// "Menu" of project/Popups/AdventureLevelLost (520 x 360, centred; the button
// at center-110, bottom-50), the way back to the main menu; "Retry" beside it
// starts the level again.
constexpr LayoutPoint kLostMenu{402.0f, 514.0f};
// More moves than a minigame takes before it is won or lost; the run fails beyond them.
constexpr int kMaxMinigameMoves = 600;
// How often the game's resident memory is read.
constexpr std::chrono::seconds kMemoryPeriod{5};

double ReadSoakMinutes() {
    const char* text = std::getenv("SOAK_MINUTES");
    if (text == nullptr || *text == '\0') {
        return 20.0;
    }
    char* end = nullptr;
    const double minutes = std::strtod(text, &end);
    if (*end != '\0' || !(minutes > 0.0)) {
        throw std::invalid_argument(std::string("SOAK_MINUTES is no positive number of minutes: ") + text);
    }
    return minutes;
}

// The resident memory of the process in KiB as /proc tells it; nothing once it is gone.
std::optional<int64_t> ReadResidentKib(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoll(line.substr(6));
        }
    }
    return std::nullopt;
}

// Reads a process's resident memory every few seconds on a thread of its own.
class MemorySampler {
public:
    struct Sample {
        double seconds = 0.0;
        int64_t kib = 0;
    };

    explicit MemorySampler(pid_t process)
        : process_(process), start_(Clock::now()), thread_([this] { Run(); }) {}
    ~MemorySampler() { Stop(); }
    MemorySampler(const MemorySampler&) = delete;
    MemorySampler& operator=(const MemorySampler&) = delete;

    void Stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    std::vector<Sample> GetSamples() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return samples_;
    }

private:
    // One sample each period until Stop, which ends the wait at once.
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            const std::optional<int64_t> kib = ReadResidentKib(process_);
            if (kib) {
                samples_.push_back({std::chrono::duration<double>(Clock::now() - start_).count(), *kib});
            }
            stopped_.wait_for(lock, kMemoryPeriod, [&] { return stop_; });
        }
    }

    pid_t process_;
    Clock::time_point start_;
    bool stop_ = false;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<Sample> samples_;
    std::thread thread_;
};

// The lines of the logs tagged as errors, each with the file it is in.
std::vector<std::string> FindErrorLines(const std::vector<std::string>& files) {
    std::vector<std::string> errors;
    for (const std::string& file : files) {
        std::ifstream stream(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(stream), {}};
        for (const LogEntry& entry : ParseLogEntries(text)) {
            if (entry.severity == "(Error)") {
                errors.push_back(file.substr(file.rfind('/') + 1) + " at " + std::to_string(entry.time) +
                                 " s: " + entry.message);
            }
        }
    }
    return errors;
}

std::string Mib(int64_t kib) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << static_cast<double>(kib) / 1024.0 << " MiB";
    return text.str();
}

class SoakRun : public PlayRun {
protected:
    struct Figures {
        int loops = 0;
        int adventureLevels = 0;
        int tournamentRuns = 0;
        int tournamentLevels = 0;
        int freeplayLevels = 0;
        int minigamesWon = 0;
        int minigamesLost = 0;
        int buildingsBuilt = 0;
        int buildingsUpgraded = 0;
        int highestLevel = 0;
        double loopSeconds = 0.0;
    };

    void SetUp() override {
        PlayRun::SetUp();
        kol::ResourceLoader::GetInstance()->SetDataDirectory(installation_.GetDataRoot());
        kol::GameEdition::GetInstance()->Install();
        kol::ProgressInfo progress;
        tuning_ = ReadGameStateTuning(progress);
    }

    // The number the log's last line of the lead that goes on with a number gives after it; -1 for none.
    int LastNumber(const std::string& lead) const {
        const std::vector<std::string> ends = FindLineEnds(Log(), lead);
        for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
            if (!end->empty() && std::isdigit(static_cast<unsigned char>(end->front()))) {
                return std::stoi(*end);
            }
        }
        return -1;
    }
    // How many of the log's lines of the lead go on with the text somewhere after it.
    int CountLines(const std::string& lead, const std::string& text) const {
        const std::vector<std::string> ends = FindLineEnds(Log(), lead);
        return static_cast<int>(std::count_if(ends.begin(), ends.end(), [&](const std::string& end) {
            return end.find(text) != std::string::npos;
        }));
    }

    // Presses the point until the log's line comes once more than before,
    // closing the stories and the how-to-play popups that come meanwhile.
    void PressAnswering(LayoutPoint point, const std::string& line) const {
        const int count = Count(line) + 1;
        WaitFor("The log's line \"" + line + "\"", GetStepTimeout(), [&] {
            ClosePopups(kStoryPopup, kStoryPoint);
            ClosePopups(kTutorialPopup, kOffBoard);
            if (Count(line) >= count) {
                return true;
            }
            Click(point);
            return WaitUntil(std::chrono::seconds(3), [&] { return Count(line) >= count; });
        });
    }

    // The buildings' state codes as the construction last told them.
    std::vector<int> BuildingStates() const {
        const std::vector<std::string> lines = FindLineEnds(Log(), "The construction's buildings: ");
        std::vector<int> states;
        if (!lines.empty()) {
            std::istringstream codes(lines.back());
            for (int code = 0; codes >> code;) {
                states.push_back(code);
            }
        }
        return states;
    }

    // The places the log tells stay true across its windows.
    std::string WholeLog() const { return installation_.ReadLogFrom(0); }

    // Where the construction said the building stands, in points of the window.
    std::pair<int, int> BuildingPoint(int index) const {
        const std::string lead = "Building " + std::to_string(index + 1) + " stands at (";
        const std::vector<std::string> ends = FindLineEnds(WholeLog(), lead);
        if (ends.empty()) {
            throw std::runtime_error("The log tells no place of building " + std::to_string(index + 1));
        }
        static const std::regex point("(-?[0-9]+), (-?[0-9]+)\\) of the window\\.");
        std::smatch parts;
        if (!std::regex_match(ends.back(), parts, point)) {
            throw std::runtime_error("Unexpected place of building " + std::to_string(index + 1) + ": " +
                                     ends.back());
        }
        return {std::stoi(parts[1].str()), std::stoi(parts[2].str())};
    }

    // The point of the side panel's button as the log last told it; nothing before it is told.
    std::optional<LayoutPoint> SidePanelButton(const std::string& panel, const std::string& button) const {
        const std::vector<std::string> ends =
            FindLineEnds(WholeLog(), "The side panel " + panel + " shows its button " + button + " at (");
        if (ends.empty()) {
            return std::nullopt;
        }
        static const std::regex point("(-?[0-9]+), (-?[0-9]+)\\) of the screen's layout\\.");
        std::smatch parts;
        if (!std::regex_match(ends.back(), parts, point)) {
            return std::nullopt;
        }
        return LayoutPoint{std::stof(parts[1].str()), std::stof(parts[2].str())};
    }

    // Clicks the building on the map until the log tells that its side panel
    // has slid in with the button.
    void OpenSidePanel(int index, const std::string& panel, const std::string& button) {
        const std::string told = "The side panel " + panel + " shows its button " + button;
        const int toldBefore = Count(told);
        const std::pair<int, int> building = BuildingPoint(index);
        WaitFor("The side panel " + panel + " of building " + std::to_string(index + 1), GetStepTimeout(),
                [&] {
                    ClosePopups(kStoryPopup, kStoryPoint);
                    ClosePopups(kTutorialPopup, kOffBoard);
                    if (Count(told) > toldBefore) {
                        return true;
                    }
                    Window().Click(building.first, building.second);
                    return WaitUntil(std::chrono::seconds(3), [&] { return Count(told) > toldBefore; });
                });
    }

    // Opens the building's side panel and presses its button until the log's
    // line comes. A click on the building that the game takes after the panel
    // has come without it (with a how-to-play popup) sends the panel away
    // again, and the press finds none: the panel is opened and pressed once more.
    void PressOnSidePanel(int index, const std::string& panel, const std::string& button,
                          const std::string& line) {
        const int count = Count(line) + 1;
        WaitFor(
            button + " of building " + std::to_string(index + 1) + ", then the log's line \"" + line + "\"",
            GetStepTimeout(), [&] {
                if (Count(line) >= count) {
                    return true;
                }
                OpenSidePanel(index, panel, button);
                Click(*SidePanelButton(panel, button));
                // Long enough for the screen that a press may bring. A story
                // that comes meanwhile is closed, or the screen would wait
                // behind it while the next round clicks the building.
                return WaitUntil(std::chrono::seconds(10), [&] {
                    ClosePopups(kStoryPopup, kStoryPoint);
                    return Count(line) >= count;
                });
            });
    }

    // Plays the minigame for the blueprint of the first unlocked building, if
    // there is one: its blueprint panel's GetBlueprint, the minigame played
    // until the log says it is solved or the lost popup shows. A solved one
    // comes back to the construction with the blueprint won; a lost one
    // leaves through the popup's Menu, and the adventure is entered again.
    void WinBlueprint() {
        const std::vector<int> states = BuildingStates();
        const auto unlocked = std::find(states.begin(), states.end(), static_cast<int>(Unlocked));
        if (unlocked == states.end()) {
            return;
        }
        const int index = static_cast<int>(unlocked - states.begin());
        StartLogWindow();
        PressOnSidePanel(index, "BlueprintPanel", "GetBlueprint", kAdventureShown);
        WaitAnsweringPopups(kAdventureStarts);
        ReadPlacement();
        const std::string solved = " is solved.";
        const std::string lost = Shown(kLostPopup);
        Play(
            [&](int moves) {
                if (moves >= kMaxMinigameMoves) {
                    throw std::runtime_error("The minigame has not ended after " + std::to_string(moves) +
                                             " moves");
                }
                return Count(solved) > 0 || Count(lost) > 0;
            },
            {solved, lost}, MoveRules::Minigame);
        if (Count(solved) > 0) {
            ++figures_.minigamesWon;
            // The board is taken down before the construction shows again.
            StartLogWindow();
            WaitAnsweringPopups("The button Play stands at");
            const int now = BuildingStates().at(static_cast<size_t>(index));
            EXPECT_EQ(now, BlueprintWon) << "The minigame left building " << index + 1 << " in state " << now;
            return;
        }
        ++figures_.minigamesLost;
        PressUntil(kLostMenu, "Showing the menu.", Count("Showing the menu.") + 1);
        StartLogWindow();
        ChooseInMenu(kAdventureButton);
        WaitAnsweringPopups("The button Play stands at");
    }

    // Builds or upgrades the first building whose action the stones pay, through
    // its side panel; false when none can be paid.
    bool BuildWhatTheStonesAllow() {
        const std::vector<int> states = BuildingStates();
        const int stones = LastNumber("The player holds ");
        const BuildingsTuning& costs = tuning_->buildings;
        for (int index = 0; index < static_cast<int>(states.size()); ++index) {
            const size_t at = static_cast<size_t>(index);
            const bool build = states[at] == BlueprintWon && at < costs.buildingCost.size() &&
                               stones >= costs.buildingCost[at];
            const bool upgrade =
                states[at] == Built && at < costs.upgradingCost.size() && stones >= costs.upgradingCost[at];
            if (!build && !upgrade) {
                continue;
            }
            const std::string panel = build ? "BuildPanel" : "UpgradePanel";
            const std::string button = build ? "Build" : "Upgrade";
            PressOnSidePanel(index, panel, button, "The construction's buildings: ");
            const int now = BuildingStates().at(at);
            EXPECT_EQ(now, build ? Built : Complete)
                << button << " of building " << index + 1 << " left it in state " << now;
            ++(build ? figures_.buildingsBuilt : figures_.buildingsUpgraded);
            return true;
        }
        return false;
    }

    // From the main menu into the adventure, kLevelsPerVisit levels played to
    // solved with the construction before each, then the construction's Menu.
    void VisitAdventure(bool first) {
        StartLogWindow();
        ChooseInMenu(kAdventureButton);
        if (first) {
            NameNewPlayer(kPlayerName);
            WaitForLog(Shown(kTimedModePopup));
            Click(kZenButton);
        }
        for (int level = 0; level < kLevelsPerVisit; ++level) {
            WaitAnsweringPopups("The button Play stands at");
            // One minigame a visit, at its first construction.
            if (level == 0) {
                WinBlueprint();
            }
            while (BuildWhatTheStonesAllow()) {
            }
            PlayFromConstruction(kAdventureStarts);
            figures_.highestLevel = std::max(figures_.highestLevel, LastNumber("Level "));
            ReadPlacement();
            Play(
                [&](int moves) {
                    if (moves >= kMaxLevelMoves) {
                        throw std::runtime_error("Level " + std::to_string(LastNumber("Level ")) +
                                                 " is not solved after " + std::to_string(moves) + " moves");
                    }
                    return Count(" is solved.") > 0;
                },
                " is solved.");
            WaitForLog(Shown(kSolvedPopup));
            ++figures_.adventureLevels;
            StartLogWindow();
            Click(kSolvedContinue);
            WaitAnsweringPopups("The button Play stands at");
        }
        // The construction's buttons are told again on the map that follows the solved level. A
        // building chosen on it swaps Menu for Zoom at the same place, which a first press lets go.
        PressAnswering(FindConstructionButton("Menu"), "Showing the menu.");
    }

    // From the main menu into the tournament: its levels played for
    // kTournamentMoves moves, then the clock left to run out; the end
    // popup's Menu.
    void VisitTournament() {
        StartLogWindow();
        ChooseInMenu(kTournamentButton);
        WaitAnsweringPopups("Tournament level ");
        WaitForLog("The board's grid starts at");
        ReadPlacement();
        Play([&](int moves) { return moves >= kTournamentMoves; }, kTournamentUp);
        WaitFor("The log's line \"" + std::string(kTournamentUp) + "... is up.\"", std::chrono::minutes(5),
                [&] {
                    ClosePopups(kTutorialPopup, kOffBoard);
                    return Count(kTournamentUp) > 0;
                });
        WaitForLog(Shown(kTournamentEndPopup));
        ++figures_.tournamentRuns;
        figures_.tournamentLevels += CountLines("Tournament level ", " starts with a time limit");
        PressAnswering(kTournamentEndMenu, "Showing the menu.");
    }

    // From the main menu into free play: a solved level chosen, played for a
    // few moves and left through its menu. A level solved meanwhile leads back
    // to the chooser, from which the same level is started again and left.
    void VisitFreeplay(int loop) {
        StartLogWindow();
        ChooseInMenu(kFreeplayButton);
        WaitForLog(kFreeplayShown);
        // Every level the adventure started has been solved.
        const int solved = std::min(figures_.highestLevel, kChooserSlots);
        const int slot = solved > 0 ? loop % solved : 0;
        // The chooser's first page numbers its levels along its three rows.
        const LayoutPoint thumb{kFirstThumb.x + 329.0f * static_cast<float>(slot % 3),
                                kFirstThumb.y + 200.0f * static_cast<float>(slot / 3)};
        const auto startLevel = [&](int times) {
            PressUntil(thumb, Shown(kTimedModePopup), times);
            Click(kZenButton);
            WaitAnsweringPopups(kAdventureStarts, times);
        };
        startLevel(1);
        ++figures_.freeplayLevels;
        ReadPlacement();
        Play([&](int moves) { return moves >= kFreeplayMoves; }, " is solved.");
        if (Count(" is solved.") > 0) {
            WaitForLog(kFreeplayShown, 2);
            startLevel(2);
        }
        PressUntil(kLevelMenu, Shown(kPauseMenu), Count(Shown(kPauseMenu)) + 1);
        Click(kPauseExit);
        WaitForLog(Shown(kGameExitPopup), Count(Shown(kGameExitPopup)) + 1);
        Click(kExitToMainMenu);
        WaitForLog("Showing the menu.");
    }

    // Each of the player's three slots exists and loads on its own into a game state over the shipped tuning.
    void CheckSaveSlots() {
        kol::ApplicationDataStorage::GetInstance()->SetLocation(installation_.GetUserFolder());
        kol::PlayerManager& players = *kol::PlayerManager::GetInstance();
        players.LoadPlayers();
        kol::RefCounterPtr<kol::Player> player;
        ASSERT_TRUE(players.FindPlayer(kPlayerName, std::nullopt, player))
            << "Save slots: the player list names no player " << kPlayerName;
        for (const std::string& slot : SaveSlots::GetSlotNames()) {
            EXPECT_EQ(SaveSlots::FindSlot(*player, slot), SaveSlots::Presence::Yes)
                << "Save slots: " << slot << " is missing";
            try {
                const kol::RefCounterPtr<GameState> state = kol::MakeRef<GameState>(tuning_);
                state->LoadFromSlot(slot, *player);
                std::cout << "Save slot " << slot << " loads: adventure level "
                          << state->GetAdventure().GetMainRecord().level + 1 << ", game time "
                          << state->GetGameTime() << " s\n";
            } catch (const kol::Exception& failure) {
                ADD_FAILURE() << "Save slots: " << slot << " cannot be loaded: " << failure.GetMessage();
            } catch (const std::exception& failure) {
                ADD_FAILURE() << "Save slots: " << slot << " cannot be loaded: " << failure.what();
            }
        }
    }

    void PrintFigures(const std::vector<MemorySampler::Sample>& samples, double minutes) const {
        std::cout << "\nSoak figures after " << minutes << " minutes:\n"
                  << "  loops: " << figures_.loops << " (" << std::fixed << std::setprecision(1)
                  << (figures_.loops > 0 ? figures_.loopSeconds / figures_.loops : 0.0) << " s each)\n"
                  << "  adventure levels solved: " << figures_.adventureLevels << " (up to level "
                  << figures_.highestLevel << ")\n"
                  << "  minigames won: " << figures_.minigamesWon << ", lost: " << figures_.minigamesLost
                  << "\n"
                  << "  buildings built: " << figures_.buildingsBuilt
                  << ", upgraded: " << figures_.buildingsUpgraded << "\n"
                  << "  tournament runs: " << figures_.tournamentRuns << " (" << figures_.tournamentLevels
                  << " levels)\n"
                  << "  free play levels: " << figures_.freeplayLevels << "\n";
        if (samples.empty()) {
            std::cout << "  resident memory: no sample\n";
            return;
        }
        int64_t highest = 0;
        for (const MemorySampler::Sample& sample : samples) {
            highest = std::max(highest, sample.kib);
        }
        std::cout << "  resident memory (" << samples.size() << " samples every " << kMemoryPeriod.count()
                  << " s): after 1 min " << Mib(AfterFirstMinute(samples).kib) << ", max " << Mib(highest)
                  << ", end " << Mib(samples.back().kib) << "\n"
                  << "  resident memory minute by minute:";
        double nextMinute = 60.0;
        for (const MemorySampler::Sample& sample : samples) {
            if (sample.seconds >= nextMinute) {
                std::cout << " " << Mib(sample.kib);
                nextMinute += 60.0;
            }
        }
        std::cout << "\n";
    }

    static MemorySampler::Sample AfterFirstMinute(const std::vector<MemorySampler::Sample>& samples) {
        for (const MemorySampler::Sample& sample : samples) {
            if (sample.seconds >= 60.0) {
                return sample;
            }
        }
        return samples.back();
    }

    kol::RefCounterPtr<GameStateTuning> tuning_;
    Figures figures_;
};

TEST_F(SoakRun, TheShippedGamePlaysEveryModeUntilTheTimeIsUp) {
    ASSERT_TRUE(serverReady_) << "The soak's X server did not start";
    const double minutes = ReadSoakMinutes();
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(minutes * 60.0));
    ProgramProcess& game = Start({"-debug"});
    const pid_t process = game.GetId();
    MemorySampler sampler(process);
    try {
        ShowMenu();
        while (Clock::now() < end) {
            const Clock::time_point loopStart = Clock::now();
            VisitAdventure(figures_.loops == 0);
            VisitTournament();
            VisitFreeplay(figures_.loops);
            ++figures_.loops;
            figures_.loopSeconds += std::chrono::duration<double>(Clock::now() - loopStart).count();
            // The memory loop by loop tells a leak, which grows with each, from caches that fill once.
            const std::optional<int64_t> resident = ReadResidentKib(process);
            std::cout << "Loop " << figures_.loops << " done after "
                      << std::chrono::duration<double>(Clock::now() - loopStart).count()
                      << " s, resident memory " << (resident ? Mib(*resident) : std::string("unknown"))
                      << "\n"
                      << std::flush;
        }
    } catch (const std::exception& failure) {
        ADD_FAILURE() << "Play: " << failure.what() << "\nThe log's last lines:\n"
                      << installation_.ReadLogFrom(std::max<size_t>(installation_.ReadLog().size(), 3000) -
                                                   3000);
    }
    sampler.Stop();
    const std::vector<MemorySampler::Sample> samples = sampler.GetSamples();
    game.Signal(SIGTERM);
    const std::optional<int> exitCode = game.WaitForExit(GetStepTimeout());
    PrintFigures(samples, minutes);

    EXPECT_EQ(exitCode, std::optional<int>(0)) << "Exit: the game did not exit with 0 after SIGTERM";
    const std::vector<std::string> errors = FindErrorLines(installation_.ListLogFiles());
    for (const std::string& line : errors) {
        ADD_FAILURE() << "Log: an error line: " << line;
    }
    if (!samples.empty()) {
        const int64_t first = AfterFirstMinute(samples).kib;
        const int64_t last = samples.back().kib;
        EXPECT_LE(std::abs(last - first) * 10, first)
            << "Memory: resident memory at the end " << Mib(last) << " is not within 10 % of " << Mib(first)
            << " after the first minute";
    } else {
        ADD_FAILURE() << "Memory: no sample of the game's resident memory";
    }
    CheckSaveSlots();
    // The game's logs are kept where SOAK_LOG_COPY names, for a look after the run.
    if (const char* copy = std::getenv("SOAK_LOG_COPY"); copy != nullptr && *copy != '\0') {
        std::filesystem::remove_all(copy);
        std::filesystem::copy(installation_.GetUserFolder() + "/ProgramLog/Current", copy,
                              std::filesystem::copy_options::recursive);
        std::cout << "The game's logs are in " << copy << "\n";
    }
}

}  // namespace
}  // namespace Ombrion::testing
