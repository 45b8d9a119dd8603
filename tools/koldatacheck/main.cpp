/*
 * Command-line entry of koldatacheck. It takes the data root as its only argument and walks the
 * screen layouts under it. It then runs every game-data check in turn, prints each problem to
 * standard error and a count line to standard output, and turns the result into an exit code. The
 * layout walk's report and the game-data failures are kept apart and added together only for the
 * count.
 */
#include <exception>
#include <iostream>
#include <string>

#include "engine/core/base/Exception.h"
#include "tools/koldatacheck/AdventureScreenObjectCheck.h"
#include "tools/koldatacheck/CaptionFitCheck.h"
#include "tools/koldatacheck/ConstructionDataCheck.h"
#include "tools/koldatacheck/ConstructionScreenObjectCheck.h"
#include "tools/koldatacheck/FreeplayScreenObjectCheck.h"
#include "tools/koldatacheck/GameDataCheck.h"
#include "tools/koldatacheck/GameTextCheck.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/LayoutSoundEventCheck.h"
#include "tools/koldatacheck/MenuScreenObjectCheck.h"
#include "tools/koldatacheck/ParticleEffectCheck.h"
#include "tools/koldatacheck/PlayModeObjectCheck.h"
#include "tools/koldatacheck/PopupObjectCheck.h"
#include "tools/koldatacheck/SoundEventCheck.h"
#include "tools/koldatacheck/StylerDataCheck.h"
#include "tools/koldatacheck/ToolDataCheck.h"
#include "tools/koldatacheck/TournamentScreenObjectCheck.h"
#include "tools/koldatacheck/VoiceOverCheck.h"

namespace {

// Printed to standard error when the argument count is wrong. It sums up what the checks called in
// CheckDataRoot look for; keep it in step when a check is added.
constexpr const char* kUsage =
    "Usage: koldatacheck <data root>\n"
    "Checks that every image, font and text id the screen layouts name resolves in the data\n"
    "root (the folder holding GameData and the packages), in every offered language, and that\n"
    "the game's tuning and level files read as the game reads them and keep the rules that make\n"
    "every level winnable and the city complete, that the adventure screen holds the objects\n"
    "and backdrops it looks up, that the city's screens and the freeplay chooser hold what they\n"
    "look up, that the tools' and the city's sounds, animations and texts are there, that the\n"
    "screen stylers' decorations hold their background and the glints' animation, that the\n"
    "main menu holds what it needs to open, and that the settings popup and the play-mode\n"
    "question hold the play-mode objects the game looks up, that the popups and pages the game\n"
    "opens hold the objects their code looks up, that the texts the game's code shows by name\n"
    "are there in every offered language, that every sound event an animation or the game's\n"
    "code plays is defined and every event's sound files are there, that every particle\n"
    "emitter of the layouts finds its effects file and its emitter, that the files the game\n"
    "asks for are stored under names of the same letter case, that every how-to-play popup\n"
    "and story has its voice-over event, that every sound event a layout's object names\n"
    "is defined, and that the captions of the buttons and the texts of fixed boxes fit\n"
    "them in every offered language.\n";

// The game-data checks below take no data root, so they rely on the state this layout walk leaves
// behind. Keep it first.
int CheckDataRoot(const std::string& dataRoot) {
    const kol::impl::LayoutCheckReport report = kol::impl::CheckDataRoot(dataRoot);
    // Unreadable paths print before missing resources, and both print before any game-data
    // failure.
    for (const std::string& failure : report.unreadable) {
        std::cerr << "koldatacheck: cannot walk " << failure << "\n";
    }
    for (const kol::impl::MissingResource& missing : report.missing) {
        std::cerr << "koldatacheck: " << kol::impl::DescribeMissing(missing) << "\n";
    }
    // CheckGameData starts the failure list, and every later check appends to it. Failures
    // therefore print in the order of these calls.
    kol::impl::GameDataFailures dataFailures = kol::impl::CheckGameData();
    kol::impl::CheckAdventureScreenObjects(dataFailures);
    kol::impl::CheckTournamentScreenObjects(dataFailures);
    kol::impl::CheckConstructionScreenObjects(dataFailures);
    kol::impl::CheckFreeplayScreenObjects(dataFailures);
    kol::impl::CheckToolData(dataFailures);
    kol::impl::CheckConstructionData(dataFailures);
    kol::impl::CheckStylerData(dataFailures);
    kol::impl::CheckMenuScreenObjects(dataFailures);
    kol::impl::CheckPlayModeObjects(dataFailures);
    kol::impl::CheckPopupObjects(dataFailures);
    kol::impl::CheckGameTexts(dataFailures);
    kol::impl::CheckSoundEventData(dataFailures);
    kol::impl::CheckParticleEffects(dataFailures);
    kol::impl::CheckVoiceOvers(dataFailures);
    kol::impl::CheckLayoutSoundEvents(dataFailures);
    kol::impl::CheckCaptionFit(dataFailures);
    // Every failure goes to standard error, while the summary line alone goes to standard output.
    for (const kol::impl::GameDataFailure& failure : dataFailures) {
        std::cerr << "koldatacheck: " << kol::impl::DescribeFailure(failure) << "\n";
    }
    // Each unreadable path, missing resource and data failure counts as one problem. For example,
    // 2 missing images and 1 data failure give 3 problems and exit code 1.
    const size_t problems = report.missing.size() + report.unreadable.size() + dataFailures.size();
    std::cout << "koldatacheck: layouts checked: " << report.layoutPaths.size()
              << ", problems found: " << problems << "\n";
    return problems == 0 ? 0 : 1;
}

}  // namespace

// Exit codes: 2 for a wrong argument count, 0 when no problem is found, and 1 for problems or for
// an exception that escapes the checks.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << kUsage;
        return 2;
    }
    // The engine's Exception is caught first so its GetMessage text is printed. Either way the run
    // ends with 1 and prints no count line.
    try {
        return CheckDataRoot(argv[1]);
    } catch (const kol::Exception& failure) {
        std::cerr << "koldatacheck: " << failure.GetMessage() << "\n";
    } catch (const std::exception& failure) {
        std::cerr << "koldatacheck: " << failure.what() << "\n";
    }
    return 1;
}
