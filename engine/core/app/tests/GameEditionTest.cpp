/*
 * Checks GameEdition, which reads xml/edition.xml from the game data. It covers the edition type,
 * platform fields, graphics sets with their scale, resolution limits and margins, extension
 * packages, and installing the edition as the source of edition info. Each test writes its
 * document through a LoaderDataFolder. ReadOneSet builds an edition with a single set and can also
 * write a GameWorld size into the framework settings. Warnings keeps only the captured log entries
 * of warning severity. An edition keeps what its first load read, so tests that change the data
 * build a new GameEdition for each case.
 */
#include "engine/core/app/GameEdition.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/io/KeyVariantSuffixes.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"

namespace kol {
namespace {

using testing::LoaderDataFolder;

// Writes the given elements inside the edition element at the path GameEdition reads.
void WriteEdition(const LoaderDataFolder& data, const std::string& elements) {
    data.WriteGameData("xml/edition.xml", "<edition>" + elements + "</edition>");
}

// The one graphics set of an edition whose "GraphicsSets" holds the element.
GraphicsSet ReadOneSet(const std::string& setElement, const std::string& world = "") {
    LoaderDataFolder data;
    WriteEdition(data, "<GraphicsSets>" + setElement + "</GraphicsSets>");
    // Without a world, no settings are written and the default world size applies, which is 1024
    // by 768 according to the warnings below.
    if (!world.empty()) {
        data.WriteFrameworkSettings("<GameContext><GameWorld>" + world + "</GameWorld></GameContext>");
    }
    const std::vector<GraphicsSet> sets = GameEdition().GetGraphicsSets();
    EXPECT_EQ(sets.size(), 1u) << setElement;
    // On a count mismatch the failure is recorded and a default set is returned, so the caller's
    // checks still run.
    return sets.empty() ? GraphicsSet() : sets.front();
}

std::vector<std::string> Warnings(const testing::CapturingLogBackend& log) {
    std::vector<std::string> warnings;
    for (const testing::CapturingLogBackend::Entry& entry : log.Entries()) {
        if (entry.severity == LogSeverityWarning) {
            warnings.push_back(entry.message);
        }
    }
    return warnings;
}

// Type names are matched ignoring case. Unknown names such as "deluxe", and an empty type, fall
// back to Standard.
TEST(GameEdition, TypeIsReadWithoutRegardToCase) {
    const struct {
        const char* type;
        EditionType expected;
    } cases[] = {
        {"collectors", EditionType::Collectors},
        {"Collectors", EditionType::Collectors},
        {"FREEMIUM", EditionType::Freemium},
        {"f2p", EditionType::FreeToPlay},
        {"standard", EditionType::Standard},
        {"deluxe", EditionType::Standard},
        {"", EditionType::Standard},
    };
    for (const auto& c : cases) {
        LoaderDataFolder data;
        WriteEdition(data, std::string("<Type>") + c.type + "</Type>");
        const GameEdition edition;
        EXPECT_EQ(edition.GetType(), c.expected) << c.type;
        EXPECT_EQ(edition.IsCollectorsEdition(), c.expected == EditionType::Collectors) << c.type;
    }
}

// Without a Type, data named "ce" makes the Collectors edition, whether it is a package of any
// case, a folder or a plain file under GameData. An explicit Type takes precedence over such data.
TEST(GameEdition, WithoutATypeDataNamedCeMakesTheCollectorsEdition) {
    const struct {
        const char* what;
        std::string type;
        std::string ceFile;
        EditionType expected;
    } cases[] = {
        {"no ce", "", "", EditionType::Standard},
        {"ce package", "", "CE.pak", EditionType::Collectors},
        {"ce plain folder", "", "GameData/ce/readme.txt", EditionType::Collectors},
        {"ce plain file", "", "GameData/ce", EditionType::Collectors},
        {"a type wins", "<Type>standard</Type>", "ce.pak", EditionType::Standard},
    };
    for (const auto& c : cases) {
        LoaderDataFolder data;
        WriteEdition(data, c.type);
        if (!c.ceFile.empty()) {
            data.WriteRootFile(c.ceFile, "");
        }
        EXPECT_EQ(GameEdition().GetType(), c.expected) << c.what;
    }
}

TEST(GameEdition, ReadsThePlatformAndEveryGraphicsSetInDocumentOrder) {
    LoaderDataFolder data;
    WriteEdition(data,
                 "<OperatingSystem>Android</OperatingSystem><FormFactor>M2</FormFactor>"
                 "<Resolution>1280,720</Resolution><GraphicsSet>Large</GraphicsSet>"
                 "<GraphicsSets>"
                 "<Small><Source>small</Source><Scale>0.5</Scale><Resolution>512,384</Resolution>"
                 "<FormFactor>M1,M2</FormFactor></Small>"
                 "<Large><Source>large</Source><Resolutions>1024-2048,768-1536</Resolutions></Large>"
                 "</GraphicsSets>");
    const GameEdition edition;

    EXPECT_EQ(edition.GetOperatingSystem(), "Android");
    EXPECT_EQ(edition.GetFormFactor(), "M2");
    EXPECT_EQ(edition.GetResolution(), (IntSize{1280, 720}));

    // Comma lists split into form factors. Resolutions "1024-2048,768-1536" give the width range
    // and then the height range, and the set's resolution becomes the two minimums, 1024 by 768.
    // The set named by the GraphicsSet element is the named one.
    GraphicsSet small;
    small.name = "Small";
    small.source = "small";
    small.scale = 0.5f;
    small.formFactors = {"M1", "M2"};
    small.resolution = {512, 384};
    GraphicsSet large;
    large.name = "Large";
    large.source = "large";
    large.resolution = {1024, 768};
    large.hasLimits = true;
    large.minimumWidth = 1024;
    large.maximumWidth = 2048;
    large.minimumHeight = 768;
    large.maximumHeight = 1536;
    EXPECT_EQ(edition.GetGraphicsSets(), (std::vector<GraphicsSet>{small, large}));
    EXPECT_EQ(edition.GetNamedGraphicsSet(), large);
}

// Spaces around the numbers are accepted. Any other form than exactly two integers gives 0 by 0.
TEST(GameEdition, ResolutionIsTwoIntegersOrNone) {
    const struct {
        const char* text;
        IntSize expected;
    } cases[] = {
        {"800,600", {800, 600}}, {" 800, 600", {800, 600}}, {"800", {0, 0}},
        {"800,600,1", {0, 0}},   {"wide,600", {0, 0}},      {"", {0, 0}},
    };
    for (const auto& c : cases) {
        LoaderDataFolder data;
        WriteEdition(data, std::string("<Resolution>") + c.text + "</Resolution>");
        EXPECT_EQ(GameEdition().GetResolution(), c.expected) << c.text;
    }
}

// Limits need exactly two comma parts. A single number sets both ends, so "1024" gives 1024 to
// 1024. An empty or non-numeric end reads as 0, so "-5,x" gives widths 0 to 5 and heights 0 to 0.
TEST(GameEdition, ResolutionLimitsNeedExactlyTwoRanges) {
    const struct {
        const char* resolutions;
        bool hasLimits;
        IntRect limits;  // minimum width, minimum height, maximum width, maximum height
    } cases[] = {
        {"800-1024,600-768", true, {800, 600, 1024, 768}},
        {"1024,600-768", true, {1024, 600, 1024, 768}},
        {"-5,x", true, {0, 0, 5, 0}},
        {"800-1024", false, {}},
        {"1,2,3", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        const GraphicsSet set =
            ReadOneSet(std::string("<Set><Resolutions>") + c.resolutions + "</Resolutions></Set>");
        EXPECT_EQ(set.hasLimits, c.hasLimits) << c.resolutions;
        EXPECT_EQ((IntRect{set.minimumWidth, set.minimumHeight, set.maximumWidth, set.maximumHeight}),
                  c.limits)
            << c.resolutions;
    }
}

// The traced margins equal 1 - resolution / (world × scale). Scale 2 at 1024 wide over the default
// world of 1024 gives 1 - 1024/2048 = 0.5. A height of 768 over the default 768 at scale 1 gives
// 0. A set without a resolution has margins of 0.
TEST(GameEdition, MarginsAreTheWorldLeftOutsideTheSetsResolutionAtItsScale) {
    const struct {
        const char* set;
        const char* world;
        float marginX;
        float marginY;
    } cases[] = {
        {"<Set><Scale>2</Scale><Resolution>1024,768</Resolution></Set>", "", 0.5f, 0.5f},
        {"<Set/>", "", 0.0f, 0.0f},
        {"<Set><Resolution>800,600</Resolution></Set>", "<Width>1600</Width><Height>1200</Height>", 0.5f,
         0.5f},
        {"<Set><Resolution>1024,768</Resolution></Set>", "<Width>2048</Width>", 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        const GraphicsSet set = ReadOneSet(c.set, c.world);
        EXPECT_FLOAT_EQ(set.marginX, c.marginX) << c.set << c.world;
        EXPECT_FLOAT_EQ(set.marginY, c.marginY) << c.set << c.world;
    }
}

// A scale or world size that is not above 0 would divide by zero in the margins.
TEST(GameEdition, AScaleOrWorldSizeNotAboveZeroIsRefusedWithAWarning) {
    // A refused value is replaced and warned about, and the margins use the replacement. A scale
    // of -2 becomes 1, so 512 by 384 over 1024 by 768 gives 0.5. A world height of -1 becomes 768,
    // and at scale 0.5 a height of 192 gives 1 - 192/384 = 0.5.
    const struct {
        const char* set;
        const char* world;
        float scale;
        float marginX;
        float marginY;
        std::vector<std::string> warnings;
    } cases[] = {
        {"<Set><Scale>0</Scale></Set>",
         "",
         1.0f,
         0.0f,
         0.0f,
         {"Graphics set \"Set\": \"Scale\" 0 is not above 0; 1 is used."}},
        {"<Set><Scale>-2</Scale><Resolution>512,384</Resolution></Set>",
         "",
         1.0f,
         0.5f,
         0.5f,
         {"Graphics set \"Set\": \"Scale\" -2 is not above 0; 1 is used."}},
        {"<Set><Resolution>512,384</Resolution></Set>",
         "<Width>0</Width><Height>0</Height>",
         1.0f,
         0.5f,
         0.5f,
         {"GameWorld: \"Width\" 0 is not above 0; 1024 is used.",
          "GameWorld: \"Height\" 0 is not above 0; 768 is used."}},
        {"<Set><Scale>0.5</Scale><Resolution>256,192</Resolution></Set>",
         "<Height>-1</Height>",
         0.5f,
         0.5f,
         0.5f,
         {"GameWorld: \"Height\" -1 is not above 0; 768 is used."}},
    };
    for (const auto& c : cases) {
        // The capture must exist before reading so that it catches the warnings reading produces.
        testing::CapturingLogBackend log;
        const GraphicsSet set = ReadOneSet(c.set, c.world);
        EXPECT_FLOAT_EQ(set.scale, c.scale) << c.set << c.world;
        EXPECT_FLOAT_EQ(set.marginX, c.marginX) << c.set << c.world;
        EXPECT_FLOAT_EQ(set.marginY, c.marginY) << c.set << c.world;
        EXPECT_EQ(Warnings(log), c.warnings) << c.set << c.world;
    }
}

TEST(GameEdition, ANameNoSetCarriesSelectsNone) {
    LoaderDataFolder data;
    WriteEdition(data, "<GraphicsSet>Huge</GraphicsSet><GraphicsSets><Small/><Large/></GraphicsSets>");
    const GameEdition edition;
    EXPECT_EQ(edition.GetGraphicsSets().size(), 2u);
    // Set names are the element names inside GraphicsSets, and none is "Huge".
    EXPECT_EQ(edition.GetNamedGraphicsSet(), std::nullopt);
    // The selected set is then the empty one of scale 1.
    EXPECT_EQ(edition.GetSelectedGraphicsSet(), GraphicsSet());
    EXPECT_EQ(edition.GetSelectedGraphicsSet().scale, 1.0f);
}

TEST(GameEdition, TheSelectedSetIsTheNamedOne) {
    LoaderDataFolder data;
    WriteEdition(
        data,
        "<GraphicsSet>Large</GraphicsSet>"
        "<GraphicsSets><Small><Scale>0.5</Scale></Small><Large><Scale>2</Scale></Large></GraphicsSets>");
    const GameEdition edition;
    EXPECT_EQ(edition.GetSelectedGraphicsSet().name, "Large");
    EXPECT_FLOAT_EQ(edition.GetSelectedGraphicsSet().scale, 2.0f);
}

TEST(GameEdition, ExtensionPackagesAreTheListedNamesTheDataHoldsInTheirOrder) {
    LoaderDataFolder data;
    // The list is split on commas without trimming. " extra", the empty name and ".." are refused
    // with a warning. "extra" matches Extra.pak regardless of case, "bonus" and "xml/more" match
    // game data folders, and the order of the list is kept.
    WriteEdition(data, "<ExtensionPackages>bonus,missing, extra,,extra,..,xml/more</ExtensionPackages>");
    data.WritePackage("Extra.pak", {{"a.xml", "<a/>"}});
    data.WriteGameData("bonus/a.xml", "<a/>");
    data.WriteGameData("xml/more/a.xml", "<a/>");
    testing::CapturingLogBackend log;

    EXPECT_EQ(GameEdition().GetExtensionPackages(), (std::vector<std::string>{"bonus", "extra", "xml/more"}));
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{
                                 "Extension package \"missing\" is not in the game data.",
                                 "Extension package \" extra\" is not in the game data.",
                                 "Extension package \"\" is not in the game data.",
                                 "Extension package \"..\" is not in the game data.",
                             }));
}

TEST(GameEdition, WithoutADocumentEveryFieldHasItsDefault) {
    // No edition.xml is written, so every getter answers its default.
    LoaderDataFolder data;
    const GameEdition edition;
    EXPECT_EQ(edition.GetType(), EditionType::Standard);
    EXPECT_EQ(edition.GetOperatingSystem(), "");
    EXPECT_EQ(edition.GetFormFactor(), "");
    EXPECT_EQ(edition.GetResolution(), (IntSize{0, 0}));
    EXPECT_TRUE(edition.GetExtensionPackages().empty());
    EXPECT_TRUE(edition.GetGraphicsSets().empty());
    EXPECT_EQ(edition.GetNamedGraphicsSet(), std::nullopt);
}

TEST(GameEdition, TheDocumentIsReadOnce) {
    LoaderDataFolder data;
    WriteEdition(data, "<FormFactor>M1</FormFactor>");
    const GameEdition edition;
    // The second Load follows changed data and a cleared cache, yet the first contents stay.
    edition.Load();
    WriteEdition(data, "<FormFactor>M2</FormFactor><Type>collectors</Type>");
    ResourceLoader::GetInstance()->ClearCache();
    edition.Load();
    EXPECT_EQ(edition.GetFormFactor(), "M1");
    EXPECT_FALSE(edition.IsCollectorsEdition());
}

// Loading makes the process's first settings store, which asks the installed
// edition, this one, for the platform.
TEST(GameEdition, OnceInstalledItFixesThePlatformWhenItLoads) {
    LoaderDataFolder data;
    WriteEdition(data,
                 "<OperatingSystem>Windows</OperatingSystem><FormFactor>PC</FormFactor>"
                 "<GraphicsSet>Tablet</GraphicsSet>"
                 "<GraphicsSets><Desktop/><Tablet><Source>tablet</Source></Tablet></GraphicsSets>");
    GameEdition& edition = *GameEdition::GetInstance();
    // Install registers this edition as the provider of edition info, and the Load after it
    // settles the platform.
    edition.Install();
    edition.Load();

    EXPECT_EQ(&GetPlatformEditionInfo(), &edition);
    EXPECT_EQ(&GetResourceEditionInfo(), &edition);
    EXPECT_EQ(&GetTitleEditionInfo(), &edition);
    // The platform's current set is the named Tablet set, taken from the document.
    EXPECT_EQ(PlatformSingleton::GetInstance()->GetCurrentGraphicsSet().source, "tablet");
    EXPECT_TRUE(GetKeyVariantSuffixesHook().IsInstalled());
}

TEST(GameEdition, ADestroyedEditionLeavesNoHookBehind) {
    LoaderDataFolder data;
    GameEdition::GetInstance()->Install();
    // Destroying the installed singleton must also remove the hooks it installed.
    ResetFrameworkSingletons();
    EXPECT_FALSE(GetPlatformEditionInfoHook().IsInstalled());
    EXPECT_FALSE(GetResourceEditionInfoHook().IsInstalled());
    EXPECT_FALSE(GetTitleEditionInfoHook().IsInstalled());
}

}  // namespace
}  // namespace kol
