/*
 * Tests the platform singleton: its fixed tables of operating systems and form factors, the
 * expansion of the {os} and {ff} key wildcards, detection from an installed edition, and the
 * choice of a graphics set against a target size. The fixture installs a fake edition and a fake
 * monitor through scoped hooks. Each detect or select call reads the fakes' fields as they are at
 * that moment, so a test assigns the fields first and then calls the singleton. The singleton is
 * shared by the whole process, so state one test leaves behind reaches the next unless it is put
 * back.
 */
#include "engine/core/resources/PlatformSingleton.h"

#include <gtest/gtest.h>

#include "engine/core/base/Hook.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/KeyVariantSuffixes.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/PlatformEditionInfo.h"
#include "engine/core/resources/PrimaryMonitorInfo.h"
#include "engine/core/resources/ResourceWildcardInfo.h"

namespace kol {
namespace {

using testing::ThrownMessage;

// Each getter returns its public field unchanged, so what detection sees is whatever the test last
// assigned.
class FakeEdition : public PlatformEditionInfo {
public:
    std::string GetOperatingSystem() const override { return operatingSystem; }
    std::string GetFormFactor() const override { return formFactor; }
    IntSize GetResolution() const override { return resolution; }
    std::vector<GraphicsSet> GetGraphicsSets() const override { return sets; }
    std::optional<GraphicsSet> GetNamedGraphicsSet() const override { return named; }

    std::string operatingSystem;
    std::string formFactor;
    IntSize resolution;
    std::vector<GraphicsSet> sets;
    std::optional<GraphicsSet> named;
};

// The default of 1024 x 768 is the size reported when a test does not set one. The selection cases
// set it to 0 x 0 when the edition's resolution is the target.
class FakeMonitor : public PrimaryMonitorInfo {
public:
    IntSize GetCurrentModeSize() const override { return size; }

    IntSize size{1024, 768};
};

// Source is set to the name as well. Limits, scale and form factors stay at their defaults.
GraphicsSet MakeSet(const std::string& name, int32_t width, int32_t height) {
    GraphicsSet set;
    set.name = name;
    set.source = name;
    set.resolution = {width, height};
    return set;
}

// With hasLimits set, the minimum and maximum take part in the choice. In the "outside limits"
// case, a minimum width of 1281 against a 1280 target drops the set.
GraphicsSet MakeLimitedSet(const std::string& name, int32_t width, int32_t height, IntSize minimum,
                           IntSize maximum) {
    GraphicsSet set = MakeSet(name, width, height);
    set.hasLimits = true;
    set.minimumWidth = minimum.width;
    set.minimumHeight = minimum.height;
    set.maximumWidth = maximum.width;
    set.maximumHeight = maximum.height;
    return set;
}

// Installs a fake edition and monitor, and puts the process-wide platform
// back to the desktop afterwards.
class PlatformSingletonTest : public ::testing::Test {
protected:
    // The hook members are destroyed only after TearDown, so detection here still reads the fake
    // edition. Empty names are unknown and fall back to Windows and PC, which puts the platform
    // back on the desktop.
    void TearDown() override {
        edition.operatingSystem.clear();
        edition.formFactor.clear();
        platform->DetectOperatingSystem();
        platform->DetectFormFactor();
    }

    // Selects again before reading the name, so each call reflects the current fields. An empty
    // name means the empty set was chosen.
    std::string SelectedSetName() {
        platform->SelectGraphicsSet();
        return platform->GetCurrentGraphicsSet().name;
    }

    FakeEdition edition;
    FakeMonitor monitor;
    // The fakes are declared before the hooks that refer to them. Members are destroyed in reverse
    // order, so each hook is uninstalled before its fake goes away.
    ScopedHook<const PlatformEditionInfo> editionInstalled{GetPlatformEditionInfoHook(), edition};
    ScopedHook<const PrimaryMonitorInfo> monitorInstalled{GetPrimaryMonitorInfoHook(), monitor};
    // Every test gets the same instance back.
    PlatformSingleton* platform = PlatformSingleton::GetInstance();
};

// Ids 4 and -1 are out of range and still name "Windows". The lookup by name matches case exactly,
// so "windows", "IOS" and the empty string all give -1.
TEST(PlatformSingleton, OperatingSystemTableMatchesNamesExactly) {
    const struct {
        int id;
        const char* name;
    } names[] = {{0, "Windows"}, {1, "MacOS"}, {2, "iOS"}, {3, "Android"}, {4, "Windows"}, {-1, "Windows"}};
    for (const auto& c : names) {
        EXPECT_EQ(PlatformSingleton::GetOperatingSystemName(c.id), c.name) << c.id;
    }
    const struct {
        const char* text;
        int id;
    } lookups[] = {{"Windows", 0},  {"MacOS", 1}, {"iOS", 2}, {"Android", 3},
                   {"windows", -1}, {"IOS", -1},  {"", -1}};
    for (const auto& c : lookups) {
        EXPECT_EQ(PlatformSingleton::FindOperatingSystem(c.text), c.id) << c.text;
    }
}

// Form factor indexes run from 0 to 2 for PC, M1 and M2. The suffix is the name with an underscore
// in front, and index 3 throws the message shown.
TEST(PlatformSingleton, FormFactorTable) {
    const struct {
        const char* text;
        int index;
    } lookups[] = {{"PC", 0}, {"M1", 1}, {"M2", 2}, {"m1", -1}, {"Tablet", -1}, {"", -1}};
    for (const auto& c : lookups) {
        EXPECT_EQ(PlatformSingleton::FindFormFactor(c.text), c.index) << c.text;
    }
    EXPECT_EQ(PlatformSingleton::GetFormFactor(2).name, "M2");
    EXPECT_EQ(PlatformSingleton::GetFormFactorSuffix(1), "_M1");
    EXPECT_EQ(ThrownMessage([] { PlatformSingleton::GetFormFactor(3); }),
              "Invalid argument. Function kol::PlatformSingleton::GetFormFactor.");
}

TEST(PlatformSingleton, KeyWildcards) {
    std::string withSuffix;
    std::string without;
    // Only the first {ff} is replaced, giving a suffixed key and a plain key, while the second
    // {ff} stays as it is. A key without {ff} returns false.
    ASSERT_TRUE(PlatformSingleton::ExpandFormFactorWildcard("Gap{ff}/X{ff}", 1, withSuffix, without));
    EXPECT_EQ(withSuffix, "Gap_M1/X{ff}");
    EXPECT_EQ(without, "Gap/X{ff}");
    EXPECT_FALSE(PlatformSingleton::ExpandFormFactorWildcard("Gap{os}", 1, withSuffix, without));

    // Every {os} is replaced. An out-of-range id such as 7 gives the Windows suffix, and a key
    // with no wildcard comes back unchanged.
    EXPECT_EQ(PlatformSingleton::ExpandOperatingSystemWildcard(2, "a{os}b{os}"), "a_iOSb_iOS");
    EXPECT_EQ(PlatformSingleton::ExpandOperatingSystemWildcard(7, "{os}{os}"), "_Windows_Windows");
    EXPECT_EQ(PlatformSingleton::ExpandOperatingSystemWildcard(3, "plain"), "plain");
}

// Detection returns the index it found, or -1 for an unknown name. The current value falls back to
// 0, so "windows" with "Tablet" returns -1 and -1 but leaves Windows and PC current.
TEST_F(PlatformSingletonTest, DetectionFallsBackToTheDesktopForUnknownNames) {
    const struct {
        const char* operatingSystem;
        const char* formFactor;
        int foundOperatingSystem;
        int foundFormFactor;
        int currentOperatingSystem;
        int currentFormFactor;
    } cases[] = {
        {"Android", "M2", 3, 2, 3, 2},
        {"windows", "Tablet", -1, -1, 0, 0},
        {"MacOS", "", 1, -1, 1, 0},
    };
    for (const auto& c : cases) {
        edition.operatingSystem = c.operatingSystem;
        edition.formFactor = c.formFactor;
        EXPECT_EQ(platform->DetectOperatingSystem(), c.foundOperatingSystem) << c.operatingSystem;
        EXPECT_EQ(platform->DetectFormFactor(), c.foundFormFactor) << c.formFactor;
        EXPECT_EQ(PlatformSingleton::GetCurrentOperatingSystem(), c.currentOperatingSystem)
            << c.operatingSystem;
        EXPECT_EQ(PlatformSingleton::GetCurrentFormFactor(), c.currentFormFactor) << c.formFactor;
    }
}

// After detection, the suffixes used for XML keys follow the platform. So Width{ff} picks Width_M1
// over Width_PC, and Url{os} finds Url_Android.
TEST_F(PlatformSingletonTest, DetectedPlatformNamesTheVariantsOfXmlKeys) {
    edition.operatingSystem = "Android";
    edition.formFactor = "M1";
    platform->DetectOperatingSystem();
    platform->DetectFormFactor();
    EXPECT_EQ(GetKeyVariantSuffixes().GetFormFactorSuffix(), "_M1");
    EXPECT_EQ(GetKeyVariantSuffixes().GetOperatingSystemSuffix(), "_Android");

    const std::string text =
        "<s><Width_PC>1</Width_PC><Width_M1>2</Width_M1><Url_Android>a</Url_Android></s>";
    RefCounterPtr<XmlNode> root = testing::ParseXml(text);
    EXPECT_EQ(root->GetString("Width{ff}", "(none)"), "2");
    RefCounterPtr<XmlNode> found;
    ASSERT_TRUE(root->FindChild("Url{os}", found));
    EXPECT_EQ(found->GetText(), "a");
}

TEST_F(PlatformSingletonTest, GraphicsSetOfTheNearestSizeWinsAndTiesGoToTheEarlierSet) {
    const struct {
        const char* what;
        std::vector<GraphicsSet> sets;
        IntSize resolution;
        IntSize monitor;
        const char* chosen;
    } cases[] = {
        // Scores 256 x 256 and 768 x 512.
        {"nearest", {MakeSet("sd", 1024, 768), MakeSet("hd", 2048, 1536)}, {1280, 1024}, {0, 0}, "sd"},
        // One matching dimension scores 0.
        {"one dimension",
         {MakeSet("hd", 2048, 1536), MakeSet("wide", 1024, 600)},
         {1024, 768},
         {0, 0},
         "wide"},
        // Both score 200 x 100.
        {"tie", {MakeSet("a", 800, 600), MakeSet("b", 1200, 600)}, {1000, 700}, {0, 0}, "a"},
        {"tie reversed", {MakeSet("b", 1200, 600), MakeSet("a", 800, 600)}, {1000, 700}, {0, 0}, "b"},
        // Without a resolution in the edition, the monitor's mode is the target.
        {"monitor", {MakeSet("sd", 1024, 768), MakeSet("hd", 2048, 1536)}, {0, 0}, {2560, 1600}, "hd"},
        // Scores 320 x 176 and 256 x 256, when the first set's limits let it compete.
        {"inside limits",
         {MakeLimitedSet("big", 1600, 1200, {1280, 1024}, {4096, 4096}), MakeSet("sd", 1024, 768)},
         {1280, 1024},
         {0, 0},
         "big"},
        {"outside limits",
         {MakeLimitedSet("big", 1600, 1200, {1281, 1024}, {4096, 4096}), MakeSet("sd", 1024, 768)},
         {1280, 1024},
         {0, 0},
         "sd"},
        {"no candidate",
         {MakeLimitedSet("hd", 2048, 1536, {1600, 1200}, {4096, 4096})},
         {800, 600},
         {0, 0},
         ""},
        {"no sets", {}, {800, 600}, {0, 0}, ""},
    };
    // Each case replaces the sets, the resolution and the monitor size before selecting, so no
    // case depends on the one before it.
    for (const auto& c : cases) {
        edition.sets = c.sets;
        edition.resolution = c.resolution;
        monitor.size = c.monitor;
        EXPECT_EQ(SelectedSetName(), c.chosen) << c.what;
    }
}

// A set that lists form factors is skipped unless the current one is among them. Under PC, desktop
// wins although mobile matches 1024 x 768 exactly. Under M2, mobile is chosen, and with only
// desktop listed nothing is chosen.
TEST_F(PlatformSingletonTest, GraphicsSetsForOtherFormFactorsAreSkipped) {
    GraphicsSet mobile = MakeSet("mobile", 1024, 768);
    mobile.formFactors = {"M1", "M2"};
    GraphicsSet desktop = MakeSet("desktop", 2048, 1536);
    desktop.formFactors = {"PC"};
    edition.sets = {mobile, desktop};
    edition.resolution = {1024, 768};
    EXPECT_EQ(SelectedSetName(), "desktop");

    edition.formFactor = "M2";
    // DetectFormFactor reads the new field before the next selection.
    platform->DetectFormFactor();
    EXPECT_EQ(SelectedSetName(), "mobile");

    edition.sets = {desktop};
    EXPECT_EQ(SelectedSetName(), "");
}

// The named set is taken whole. Its 1..2 limits exclude the 1024 x 768 target and it names only M2
// while PC is current, yet it is chosen and the listed sd set is ignored.
TEST_F(PlatformSingletonTest, NamedGraphicsSetIsTakenAsItIs) {
    GraphicsSet named = MakeLimitedSet("fixed", 640, 480, {1, 1}, {2, 2});
    named.scale = 0.5f;
    named.formFactors = {"M2"};
    edition.named = named;
    edition.sets = {MakeSet("sd", 1024, 768)};
    edition.resolution = {1024, 768};
    platform->SelectGraphicsSet();
    EXPECT_EQ(platform->GetCurrentGraphicsSet(), named);
}

TEST_F(PlatformSingletonTest, WithoutACandidateTheSetIsTheEmptyOne) {
    edition.sets = {MakeLimitedSet("hd", 2048, 1536, {1600, 1200}, {4096, 4096})};
    edition.resolution = {800, 600};
    platform->SelectGraphicsSet();
    // With no candidate, the current set equals a default GraphicsSet, and its scale of 1 leaves
    // values as they are.
    EXPECT_EQ(platform->GetCurrentGraphicsSet(), GraphicsSet());
    EXPECT_EQ(platform->GetCurrentGraphicsSet().scale, 1.0f);
}

// This test has no fixture and installs no monitor hook, so the monitor reports 1024 x 768. The
// edition gives no resolution, so that size is the target and base is chosen.
TEST(PlatformSingleton, WithoutADesktopTheMonitorShowsTheGameWorldSize) {
    EXPECT_EQ(GetPrimaryMonitorInfo().GetCurrentModeSize(), (IntSize{1024, 768}));
    FakeEdition edition;
    edition.sets = {MakeSet("small", 800, 600), MakeSet("base", 1024, 768), MakeSet("hd", 2048, 1536)};
    {
        // The block removes the edition hook before the last selection, which then has no sets and
        // gives the empty set.
        ScopedHook installed(GetPlatformEditionInfoHook(), edition);
        PlatformSingleton::GetInstance()->SelectGraphicsSet();
        EXPECT_EQ(PlatformSingleton::GetInstance()->GetCurrentGraphicsSet().name, "base");
    }
    PlatformSingleton::GetInstance()->SelectGraphicsSet();
    EXPECT_EQ(PlatformSingleton::GetInstance()->GetCurrentGraphicsSet(), GraphicsSet());
}

// Indexes 1 and 2 give _MacOS and _M2, and 0 gives the desktop's _Windows and _PC. An empty
// language answers {lng} with an empty string. An unknown or unbraced name is not answered, and
// out keeps its "-".
TEST(ResourceWildcardInfo, AnswersLanguageOperatingSystemAndFormFactor) {
    const ResourceWildcardInfo german("de", 1, 2);
    const ResourceWildcardInfo noLanguage("", 0, 0);
    const struct {
        const WildcardInfo& info;
        const char* wildcard;
        bool answered;
        const char* answer;
    } cases[] = {
        {german, "{lng}", true, "_de"},         {german, "{os}", true, "_MacOS"},
        {german, "{ff}", true, "_M2"},          {noLanguage, "{lng}", true, ""},
        {noLanguage, "{os}", true, "_Windows"}, {noLanguage, "{ff}", true, "_PC"},
        {german, "{br}", false, "-"},           {german, "lng", false, "-"},
    };
    for (const auto& c : cases) {
        std::string out = "-";
        EXPECT_EQ(c.info.Expand(c.wildcard, out), c.answered) << c.wildcard;
        EXPECT_EQ(out, c.answer) << c.wildcard;
    }
}

}  // namespace
}  // namespace kol
