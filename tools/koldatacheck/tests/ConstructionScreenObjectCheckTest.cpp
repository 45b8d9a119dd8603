/*
 * Checks CheckConstructionScreenObjects against the shipped game data, which must pass, and
 * against copies of that data that each carry one planted fault, which must each be refused with
 * exactly the expected summaries. For a fault, ReadPackaged takes the named document out of the
 * copy's xml.pak. Planted then cuts an element or swaps a piece of text after an anchor, and the
 * result is written as a plain file under xml/ in the copy. CheckDataRoot must run on a root
 * before Check, which gathers the failures of this one construction check only.
 */
#include "tools/koldatacheck/ConstructionScreenObjectCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/io/DataPackageReader.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/tests/FailureSummary.h"

namespace kol::impl {
namespace {

const std::string kMap = kConstructionMapLayout;
const std::string kControls = kConstructionUILayout;
// Failures about animations.xml put the document's name in front of the UI layout's, so their
// expected place is built the same way.
const std::string kAnimations = std::string("xml/animations.xml: ") + kConstructionUILayout;

// Returns the record's text from root/xml.pak; when the package lacks the record, it records a
// non-fatal test failure and returns an empty string.
std::string ReadPackaged(const std::string& root, const std::string& record) {
    RefCounterPtr<InputStream> stream;
    if (!MakeRef<DataPackageReader>(root + "/xml.pak")->OpenRecord(record, stream)) {
        ADD_FAILURE() << "the shipped xml.pak has no " << record;
        return {};
    }
    // The buffer is sized to the stream's reported size, then cut to the bytes Read returns, so a
    // short read leaves no trailing zero bytes.
    std::string text(stream->GetSize(), '\0');
    text.resize(stream->Read(text.data(), static_cast<uint32_t>(text.size())));
    return text;
}

// One fault planted in the shipped data: the first "<element>...</element>"
// after the anchor removed, or its first "from" after the anchor replaced.
struct Fault {
    // Label for the scoped trace and for failed expectations.
    const char* what;
    // Name of the record read from xml.pak, and of the file written under xml/ in the copy.
    const char* document;
    // Text whose first occurrence starts the search for the element or for the text to replace.
    const char* anchor;
    // When set, the first whole element of this tag after the anchor is erased, and from and to go
    // unused.
    const char* element;
    // Used only when element is null: its first occurrence after the anchor is replaced by to.
    const char* from;
    const char* to;
    // Rule and place that every expected summary line carries.
    GameDataRule rule;
    std::string where;
    // How often the rule names the place: once per building, picture, ...
    int times;
    // Text that the first failure's detail must contain.
    const char* detailPart;
};

// Works on its own copy of the text. For element "Building_4" after "<BuildingPositions>", it
// erases from "<Building_4>" through "</Building_4>"; the length end + close.size() - start takes
// in the closing tag as well.
std::string Planted(std::string xml, const Fault& fault) {
    const size_t anchor = xml.find(fault.anchor);
    EXPECT_NE(anchor, std::string::npos) << fault.what;
    if (fault.element != nullptr) {
        const std::string open = std::string("<") + fault.element + ">";
        const std::string close = std::string("</") + fault.element + ">";
        const size_t start = xml.find(open, anchor);
        const size_t end = xml.find(close, start);
        EXPECT_TRUE(start != std::string::npos && end != std::string::npos) << fault.what;
        xml.erase(start, end + close.size() - start);
    } else {
        const size_t start = xml.find(fault.from, anchor);
        EXPECT_NE(start, std::string::npos) << fault.what;
        xml.replace(start, std::string(fault.from).size(), fault.to);
    }
    return xml;
}

// Runs only the construction screen check, on whatever data root is current.
GameDataFailures Check() {
    GameDataFailures failures;
    CheckConstructionScreenObjects(failures);
    return failures;
}

TEST(ShippedGameData, HoldsTheCitysObjectsTemplatesPicturesAndAnimations) {
    // Reads the shipped data with its edition's graphics set.
    CheckDataRoot(KOL_SHIPPED_DATA_ROOT);
    const GameDataFailures failures = Check();
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
    // Resets the singletons so the state CheckDataRoot set up for the shipped root does not carry
    // into later tests.
    ResetFrameworkSingletons();
}

// Each fault planted in a copy of the shipped data (a plain file standing in
// for the packaged document) is refused, naming the layout or document and
// the object, key or picture; nothing else is.
TEST(ShippedGameData, RefusesEachFaultPlantedInTheCitysLayouts) {
    // Where one layout serves several buildings or pictures, the same summary is expected once per
    // use, so times is 7 or 20 rather than 1.
    const Fault faults[] = {
        {"a building without its place", "project.xml", "<BuildingPositions>", "Building_4", nullptr, nullptr,
         GameDataRule::ConstructionLayoutSettingMissing, kMap + "/Properties/BuildingPositions/Building_4", 1,
         "no place"},
        {"no gold image template", "project.xml", "<Construction>", "BuildingGoldTemplate", nullptr, nullptr,
         GameDataRule::ConstructionLayoutSettingMissing, kMap, 1, "\"BuildingGoldTemplate\""},
        {"a builder without its frames' template", "project.xml", "<BuilderAniTemplate>", "FrameTemplate",
         nullptr, nullptr, GameDataRule::ConstructionLayoutSettingMissing, kMap + "/BuilderAniTemplate", 1,
         "\"FrameTemplate\""},
        {"one rising frame more than drawn", "project.xml", "<BuildingAniTemplate>", nullptr,
         "<Frames>6</Frames>", "<Frames>7</Frames>", GameDataRule::ConstructionPictureMissing,
         kMap + "/BuildingAniTemplate", 7, "construction/building_ani1/6\""},
        {"built images of another name", "project.xml", "<BuildingTemplate>", nullptr,
         "gfx/construction/building<", "gfx/construction/house<", GameDataRule::ConstructionPictureMissing,
         kMap + "/BuildingTemplate", 7, "gfx/construction/house1_built"},
        {"no glow pattern", "project.xml", "<Construction>", "BuildingMouseover", nullptr, nullptr,
         GameDataRule::ConstructionScreenObjectMissing, kMap, 1, "BuildingMouseover"},
        {"no firework panel", "project.xml", "<Construction>", "FireworkPanel", nullptr, nullptr,
         GameDataRule::ConstructionScreenObjectMissing, kMap, 1, "FireworkPanel"},
        {"no balance burst", "project.xml", "<ConstructionUI>", "StonesPE", nullptr, nullptr,
         GameDataRule::ConstructionScreenObjectMissing, kControls, 1, "StonesPE"},
        {"no stone trail pattern", "project.xml", "<ConstructionUI>", "UseStone", nullptr, nullptr,
         GameDataRule::ConstructionScreenObjectMissing, kControls, 1, "UseStone"},
        // The build panel keeps its own "CostValue": the upgrade panel looks only within itself.
        {"an upgrade panel without its cost", "project.xml", "<UpgradePanel>", "CostValue", nullptr, nullptr,
         GameDataRule::ConstructionScreenObjectMissing, kControls + "/TPanel/UpgradePanel", 1, "CostValue"},
        {"a done panel without its icon sample", "project.xml", "<DonePanel>", "UpgradedBenefitIconSample",
         nullptr, nullptr, GameDataRule::ConstructionLayoutSettingMissing, kControls + "/TPanel/DonePanel", 1,
         "UpgradedBenefitIconSample"},
        {"build icons of another name", "project.xml", "<BuildPanel>", nullptr, "gfx/construction/benefit_<",
         "gfx/construction/gain_<", GameDataRule::ConstructionPictureMissing,
         kControls + "/TPanel/BuildPanel/BenefitIconSample", 7, "gfx/construction/gain_tool1"},
        {"a chooser without its lock", "project.xml", "<Samples>", "Lock", nullptr, nullptr,
         GameDataRule::ConstructionScreenObjectMissing, kControls + "/TPanel/DisplaySelection/Samples", 1,
         "\"Lock\""},
        {"thumbnails of another name", "project.xml", "<SelectionBuildingSample>", nullptr,
         "gfx/construction/thumb<", "gfx/construction/picture<", GameDataRule::ConstructionPictureMissing,
         kControls + "/TPanel/DisplaySelection/SelectionBuildingSample", 20, "gfx/construction/picture1\""},
        {"a menu panel that cannot slide", "project.xml", "<MenuPanel>", "Move", nullptr, nullptr,
         GameDataRule::ConstructionLayoutSettingMissing, kControls + "/TPanel/MenuPanel", 1, "\"Move\""},
        {"no play button's opening", "animations.xml", "<ConstructionUI>", nullptr, "open_PlayButton",
         "open_Play", GameDataRule::ConstructionAnimationMissing, kAnimations, 1, "open_PlayButton"},
        {"no description hiding", "animations.xml", "<ConstructionUI>", nullptr,
         "<StartConditionParam>hidedescription", "<StartConditionParam>hide",
         GameDataRule::ConstructionAnimationMissing, kAnimations, 1, "hidedescription"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // Each fault gets a fresh folder and a fresh copy, so faults never add up;
        // overwrite_existing lets the copy replace files of the same name already in the folder.
        testing::LoaderDataFolder data;
        std::filesystem::copy(
            KOL_SHIPPED_DATA_ROOT, data.Root(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        const std::string document = fault.document;
        // The document is read from the copy's own package, and the planted text is written as a
        // plain file beside it.
        data.WriteGameData("xml/" + document, Planted(ReadPackaged(data.Root(), document), fault));
        // Reads the copy with its edition's graphics set.
        CheckDataRoot(data.Root());

        const GameDataFailures failures = Check();
        // Comparing whole vectors demands exactly times identical lines, so any extra failure of
        // another rule also fails the case.
        EXPECT_EQ(Summarise(failures),
                  std::vector<std::string>(fault.times, Summary(fault.rule, fault.where)));
        // The detail is looked at only when a failure exists, because front() on an empty
        // container is undefined.
        if (!failures.empty()) {
            EXPECT_NE(failures.front().detail.find(fault.detailPart), std::string::npos)
                << failures.front().detail;
        }
    }
}

}  // namespace
}  // namespace kol::impl
