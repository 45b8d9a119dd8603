/*
 * Runs the koldatacheck program end to end on copies of the shipped data, each with one fault
 * planted. Each PlantedFaults row names a document change (a Plant), the rule the program must
 * refuse it with, and text that the refusal line must contain. The parameterised test copies the
 * shipped data into a DataFolder, reads the document through a ResourceRepository, applies the
 * change with Planted, and writes it back as a plain file. It then runs the program through
 * /bin/sh and expects exit status 1 and a report line that names both the rule and the missing
 * thing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/io/Stream.h"
#include "engine/core/io/testing/DataFolder.h"
#include "engine/core/resources/ResourceRepository.h"
#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {
namespace {

// One change to a document of the shipped data: after the anchors, each
// found after the one before, either the element named erase goes whole, or
// the first text from becomes to.
struct Plant {
    // The document path, relative to the data root, as both ResourceLocator and WriteGameData take
    // it.
    std::string document;
    // Each anchor is searched from where the one before it was found. For example, {"<StoryData>",
    // "<Outro>"} finds the first Outro after StoryData.
    std::vector<std::string> anchors;
    // When erase is non-empty, from and to are ignored.
    std::string erase;
    // These default to empty so that erase rows can leave them out.
    std::string from = std::string();
    std::string to = std::string();
};

// A fault planted in a copy of the shipped data, the rule the checker must
// refuse it with and a part of the line that names what is missing.
struct ShippedDataFault {
    const char* name;
    Plant plant;
    GameDataRule rule;
    std::string named;
};

// Rows with three plant members erase an element, and rows with an empty erase replace from with
// to. For example, the SoundFileCase row changes the first "board_ani.ogg" after <board_ani> into
// "Board_Ani.ogg", which must be refused as ResourceNameCase.
std::vector<ShippedDataFault> PlantedFaults() {
    const std::string project = "xml/project.xml";
    const std::string texts = "xml/text_project.xml";
    return {
        {"ToolImageInHand",
         {project, {"<Adventure>"}, "BoltUpgradeG"},
         GameDataRule::AdventureScreenObjectMissing,
         "BoltUpgradeG"},
        {"BoltEffect",
         {project, {"<Match>"}, "ToolBoltLink2Up"},
         GameDataRule::MatchScreenObjectMissing,
         "ToolBoltLink2Up"},
        {"WaveKey", {project, {"<Wave>"}, "StartPos"}, GameDataRule::ToolWaveSettingMissing, "StartPos"},
        {"PopupObject",
         {project, {"<AdventureLevelLost>", "<TCheckBox>"}, "MoreTime"},
         GameDataRule::PopupObjectMissing,
         "MoreTime"},
        {"GermanText",
         {"xml/text_project.xml", {"<howtoplay_tile1>"}, "DE"},
         GameDataRule::GameTextMissing,
         "howtoplay_tile1\" (DE)"},
        {"AnimationSoundEvent",
         {"xml/sfx.xml", {"<sfx>"}, "joker_m5_appear"},
         GameDataRule::SoundEventMissing,
         "joker_m5_appear"},
        {"CodeSoundEvent",
         {"xml/sfx.xml", {"<sfx>"}, "level_won"},
         GameDataRule::SoundEventMissing,
         "level_won"},
        {"UnbuiltEffect",
         {project, {"<Match>"}, "", "fx/board_hint.ptc", "fx/board_hints.ptc"},
         GameDataRule::ParticleEffectMissing,
         "fx/board_hints.ptc"},
        {"SoundFileCase",
         {"xml/sfx.xml", {"<board_ani>"}, "", "board_ani.ogg", "Board_Ani.ogg"},
         GameDataRule::ResourceNameCase,
         "Board_Ani.ogg"},
        {"TutorialVoiceOver",
         {"xml/sfx.xml", {"<sfx>"}, "howtoplay_buildingstone"},
         GameDataRule::VoiceOverMissing,
         "howtoplay_buildingstone"},
        {"StoryVoiceOver",
         {project, {"<StoryData>", "<Outro>"}, "VoiceOver"},
         GameDataRule::VoiceOverMissing,
         "StoryData/Outro"},
        {"ButtonSoundEvent",
         {"xml/sfx.xml", {"<sfx>"}, "hover"},
         GameDataRule::LayoutSoundEventMissing,
         "SoundMouseover: no event \"hover\""},
        {"EffectFileCase",
         {project, {"<Match>"}, "", "fx/board_hint.ptc", "fx/Board_Hint.ptc"},
         GameDataRule::ResourceNameCase,
         "fx/Board_Hint.ptc"},
        {"CaptionWiderThanItsBox",
         {texts, {"<ConstructionUI>", "<Play>"}, "", "<EN>Play</EN>", "<EN>Play the next level</EN>"},
         GameDataRule::CaptionOverflows,
         "TButton/Play/Caption"},
        {"GermanCaptionOnTwoLines",
         {texts,
          {"<ConstructionUI>", "<Menu>"},
          "",
          "<DE>Men\xC3\xBC</DE>",
          "<DE>Zum Hauptmen\xC3\xBC zur\xC3\xBC"
          "ck</DE>"},
         GameDataRule::CaptionOverflows,
         "Zum Hauptmen"},
        {"CodeCaptionBesideTheIcon",
         {texts,
          {"<NotEnoughStonesLabel>"},
          "",
          "<EN>Not enough stones</EN>",
          "<EN>Not nearly enough stones for this building yet</EN>"},
         GameDataRule::CaptionOverflows,
         "TButton/Build/Caption"},
        {"CodeTextBelowItsBox",
         {texts,
          {"<Benefit_Tool1_normal>"},
          "",
          "<EN>Hammer: smash one ball.</EN>",
          "<EN>Hammer: smash one ball, then another one, and one more after that, and keep on "
          "smashing.</EN>"},
         GameDataRule::CaptionOverflows,
         "UpgradePanel/TText/BenefitDescription"},
        {"CaptionBelowItsButton",
         {project,
          {"<MenuPanel>", "<Menu>", "<Caption>"},
          "",
          "<PressedPosition>1,1",
          "<PressedPosition>1,30"},
         GameDataRule::CaptionOverflows,
         "pressed look"},
    };
}

std::string ReadShippedDocument(const std::string& root, const std::string& document) {
    // The document is read through a repository rooted at the copy, so it is found where the
    // engine would find it.
    const RefCounterPtr<ResourceRepository> repository = MakeRef<ResourceRepository>(root);
    RefCounterPtr<InputStream> stream;
    if (!repository->TryOpenResource(ResourceLocator(document), stream)) {
        ADD_FAILURE() << "the shipped data has no " << document;
        // An empty text makes Planted fail on its first anchor, so the test stops at the ASSERT
        // rather than running the program.
        return std::string();
    }
    std::string text;
    ReadStreamToString(text, *stream, stream->GetSize());
    return text;
}

// The document with the change made; empty when the change finds no place,
// which fails the test.
std::string Planted(const std::string& text, const Plant& plant) {
    // After the loop, anchor is where the last anchor starts, not where it ends. The element or
    // text is searched from there. With no anchors the search starts at 0.
    size_t anchor = 0;
    for (const std::string& mark : plant.anchors) {
        anchor = text.find(mark, anchor);
        if (anchor == std::string::npos) {
            ADD_FAILURE() << plant.document << " has no " << mark;
            return std::string();
        }
    }
    std::string changed = text;
    if (!plant.erase.empty()) {
        // If the opening tag is missing, begin is npos and the close search from npos also gives
        // npos, so one check covers both.
        const size_t begin = text.find("<" + plant.erase + ">", anchor);
        const std::string end = "</" + plant.erase + ">";
        const size_t close = text.find(end, begin);
        if (begin == std::string::npos || close == std::string::npos) {
            ADD_FAILURE() << plant.document << " has no element " << plant.erase << " there";
            return std::string();
        }
        // This erases from the opening tag through the first closing tag after it. For example,
        // "<DE>x</DE>" with begin at 10 puts close at 15 and erases 15 + 5 - 10 = 10 characters.
        return changed.erase(begin, close + end.size() - begin);
    }
    // Only the first from after the last anchor is replaced.
    const size_t at = text.find(plant.from, anchor);
    if (at == std::string::npos) {
        ADD_FAILURE() << plant.document << " has no " << plant.from << " there";
        return std::string();
    }
    return changed.replace(at, plant.from.size(), plant.to);
}

// The checker's report on a data root, its refusals (standard error) with
// its count (standard output).
int RunChecker(const std::string& root, std::string& report) {
    // In sh -c, the words after the script become $0 and $1, so the program gets the data root as
    // its only argument. The exec makes the program's exit status the shell's. 2>&1 merges the
    // refusals on standard error into the captured report.
    return testing::RunProgram({"/bin/sh", "-c", "exec \"$0\" \"$1\" 2>&1", KOLDATACHECK_PROGRAM, root},
                               &report);
}

// An empty fixture that exists only to carry the ShippedDataFault parameter.
class ShippedDataFaults : public ::testing::TestWithParam<ShippedDataFault> {};

// Each fault is planted alone in a fresh copy of the shipped data, as a plain
// file of the data folder, which the engine reads before the packages.
TEST_P(ShippedDataFaults, ArePlantedAndRefusedWithTheirRule) {
    const ShippedDataFault& fault = GetParam();
    const testing::DataFolder copy;
    // Each test gets its own recursive copy, so the shipped data stays unchanged and every fault
    // is planted alone.
    std::filesystem::copy(KOL_SHIPPED_DATA_ROOT, copy.Root(), std::filesystem::copy_options::recursive);
    const std::string changed = Planted(ReadShippedDocument(copy.Root(), fault.plant.document), fault.plant);
    ASSERT_FALSE(changed.empty());
    copy.WriteGameData(fault.plant.document, changed);

    std::string report;
    // Exit status 1 is expected for refused data. The report is printed when the status differs.
    EXPECT_EQ(RunChecker(copy.Root(), report), 1) << report;
    // Both the rule's description and the named text must appear on the same line, so a refusal of
    // another rule that happens to mention the name does not count.
    const std::string refusal = DescribeRule(fault.rule);
    bool named = false;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        // Once a line matches, named stays true for the rest of the report.
        named =
            named || (line.find(refusal) != std::string::npos && line.find(fault.named) != std::string::npos);
    }
    EXPECT_TRUE(named) << "no refusal \"" << refusal << "\" naming " << fault.named << " in:\n" << report;
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedDataFaults, ::testing::ValuesIn(PlantedFaults()),
                         [](const ::testing::TestParamInfo<ShippedDataFault>& info) {
                             // The row's name becomes the test name, so each name must be unique
                             // and made of letters, digits or underscores.
                             return info.param.name;
                         });

}  // namespace
}  // namespace kol::impl
