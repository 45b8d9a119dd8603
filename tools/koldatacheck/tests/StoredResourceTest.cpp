/*
 * Checks how a resource name is matched against the copy the engine would open: exactly, only in
 * letter case, or not at all. Each case builds a LoaderDataFolder from plain files under GameData
 * and, if one is named, a package of records. It then calls FindStoredResource and compares the
 * verdict, plus the stored name when only the case differs. A second test installs an edition,
 * graphics set and language, so images are looked up in the set's folder. A third test shows which
 * rule CheckStoredResource files each refusal under.
 */
#include "tools/koldatacheck/StoredResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/GameEdition.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "tools/koldatacheck/tests/FailureSummary.h"

namespace kol::impl {
namespace {

// Turns the verdict into text so that EXPECT_STREQ prints readable names on a mismatch. Any value
// outside the three enumerators reads as "?".
const char* DescribeName(StoredName name) {
    switch (name) {
        case StoredName::Exact:
            return "exact";
        case StoredName::CaseDiffers:
            return "case differs";
        case StoredName::Missing:
            return "missing";
    }
    return "?";
}

// One way a resource is stored, the name asked for, and what the lookup tells.
struct StoredCase {
    const char* what;
    // Each pair is a path relative to the GameData folder and its content, as the "GameData/..."
    // prefix of storedAs shows.
    std::vector<std::pair<std::string, std::string>> plainFiles;
    // Record names are relative to the package: record "common/click.ogg" in "sfx.pak" answers the
    // name "sfx/common/click.ogg".
    std::vector<testing::DataFolder::Record> packageRecords;
    // When this is empty, no package is written and packageRecords is ignored.
    std::string packageFile;
    std::string asked;
    StoredName expected;
    // The expected report, checked only for CaseDiffers. A plain file reads "GameData/<path>" and
    // a record reads "<package>: <record>".
    std::string storedAs;
};

TEST(StoredResource, TellsWhetherTheCopyTheEngineOpensCarriesTheNameAskedFor) {
    const StoredCase cases[] = {
        {"a plain file of that name", {{"xml/a.xml", "x"}}, {}, "", "xml/a.xml", StoredName::Exact, ""},
        {"a plain file in capitals",
         {{"xml/A.xml", "x"}},
         {},
         "",
         "xml/a.xml",
         StoredName::CaseDiffers,
         "GameData/xml/A.xml"},
        {"a folder in capitals",
         {{"sfx/Common/click.ogg", "x"}},
         {},
         "",
         "sfx/common/click.ogg",
         StoredName::CaseDiffers,
         "GameData/sfx/Common/click.ogg"},
        {"a name without extension finds the file with one",
         {{"xml/levels/Level_001.xml", "x"}},
         {},
         "",
         "xml/levels/Level_001",
         StoredName::Exact,
         ""},
        {"a name without extension and a file in lower case",
         {{"xml/levels/level_001.xml", "x"}},
         {},
         "",
         "xml/levels/Level_001",
         StoredName::CaseDiffers,
         "GameData/xml/levels/level_001.xml"},
        {"an extension in capitals",
         {{"fx/glow.PTC", "x"}},
         {},
         "",
         "fx/glow.ptc",
         StoredName::CaseDiffers,
         "GameData/fx/glow.PTC"},
        {"a record of that name",
         {},
         {{"common/click.ogg", "x"}},
         "sfx.pak",
         "sfx/common/click.ogg",
         StoredName::Exact,
         ""},
        {"a record in capitals",
         {},
         {{"common/Click.ogg", "x"}},
         "sfx.pak",
         "sfx/common/click.ogg",
         StoredName::CaseDiffers,
         "sfx.pak: common/Click.ogg"},
        {"a package file in capitals",
         {},
         {{"common/click.ogg", "x"}},
         "SFX.pak",
         "sfx/common/click.ogg",
         StoredName::CaseDiffers,
         "SFX.pak: common/click.ogg"},
        // The engine opens the plain file first, whatever the package holds.
        {"a plain file in capitals before an exact record",
         {{"sfx/common/CLICK.ogg", "x"}},
         {{"common/click.ogg", "x"}},
         "sfx.pak",
         "sfx/common/click.ogg",
         StoredName::CaseDiffers,
         "GameData/sfx/common/CLICK.ogg"},
        {"nothing of the name",
         {{"xml/b.xml", "x"}},
         {{"b.xml", "x"}},
         "xml.pak",
         "xml/a.xml",
         StoredName::Missing,
         ""},
        {"a name the engine refuses", {}, {}, "", "../outside.xml", StoredName::Missing, ""},
    };
    // A new LoaderDataFolder is made inside the loop, so each case sees only its own files.
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing::LoaderDataFolder data;
        for (const auto& [path, content] : c.plainFiles) {
            data.WriteGameData(path, content);
        }
        if (!c.packageFile.empty()) {
            data.WritePackage(c.packageFile, c.packageRecords);
        }
        const StoredResource stored = FindStoredResource(c.asked);
        EXPECT_STREQ(DescribeName(stored.name), DescribeName(c.expected));
        // For Exact and Missing the test expects no particular storedAs.
        if (c.expected == StoredName::CaseDiffers) {
            EXPECT_EQ(stored.storedAs, c.storedAs);
        }
    }
}

// Once a language is given, images are looked up in the graphics set's
// folder: the name compared is the one the engine opens there.
TEST(StoredResource, ComparesTheNameInTheGraphicsSetsFolder) {
    testing::LoaderDataFolder data;
    data.WriteGameData("xml/edition.xml",
                       "<edition><GraphicsSet>Desktop</GraphicsSet><GraphicsSets><Desktop><Source>desktop"
                       "</Source><Scale>1</Scale></Desktop></GraphicsSets></edition>");
    data.WriteGameData("gfx/desktop/logo.png", "png");
    data.WriteGameData("gfx/desktop/Panel.png", "png");
    // The edition comes first, then the graphics set it names ("desktop"), then the language.
    // "gfx/logo" has no extension and finds "gfx/desktop/logo.png" exactly. "gfx/panel" meets
    // "Panel.png" and differs in case.
    GameEdition::GetInstance()->Install();
    PlatformSingleton::GetInstance()->SelectGraphicsSet();
    ResourceLoader::GetInstance()->SetLanguageId("EN");
    EXPECT_EQ(FindStoredResource("gfx/logo").name, StoredName::Exact);
    const StoredResource panel = FindStoredResource("gfx/panel");
    EXPECT_EQ(panel.name, StoredName::CaseDiffers);
    EXPECT_EQ(panel.storedAs, "GameData/gfx/desktop/Panel.png");
}

TEST(StoredResource, RefusesAMissingResourceByItsRuleAndAnotherCaseByItsOwn) {
    testing::LoaderDataFolder data;
    data.WriteGameData("gfx/a.png", "png");
    data.WriteGameData("gfx/B.png", "png");
    // One list gathers every refusal, in call order: a.png exists as named and adds nothing.
    GameDataFailures failures;
    EXPECT_TRUE(
        CheckStoredResource("gfx/a.png", GameDataRule::ConstructionPictureMissing, "here", "no a", failures));
    // B.png is found but its case differs, so the failure goes under ResourceNameCase, not the
    // rule passed in. The given detail is replaced by the stored name.
    EXPECT_FALSE(
        CheckStoredResource("gfx/b.png", GameDataRule::ConstructionPictureMissing, "here", "no b", failures));
    // c.png is absent, so the given rule, location "there" and detail "no c" are filed unchanged.
    EXPECT_FALSE(CheckStoredResource("gfx/c.png", GameDataRule::ConstructionPictureMissing, "there", "no c",
                                     failures));
    ASSERT_EQ(Summarise(failures), (std::vector<std::string>{
                                       Summary(GameDataRule::ResourceNameCase, "here"),
                                       Summary(GameDataRule::ConstructionPictureMissing, "there"),
                                   }));
    EXPECT_EQ(failures[0].detail, "\"gfx/b.png\" stored as GameData/gfx/B.png");
    EXPECT_EQ(failures[1].detail, "no c");
}

}  // namespace
}  // namespace kol::impl
