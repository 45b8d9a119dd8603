/*
 * Tests the particle-effect check, which follows each TParticleEmitter of the screen and single
 * layouts to its effects file and emitter name. EffectLayouts places one emitter in each position
 * the check must reach: the top of a screen, a panel, a TObjects group, a copied pattern, a slide
 * page and a single layout. Write adds two ".ptc" files built by MakeEffectsFile and one ".pyro"
 * file built by MakePyroFile. Check writes it all, plus any extra files, into a fresh
 * LoaderDataFolder and runs CheckParticleEffects. EffectFaults plants one change per case, and a
 * last test covers emitters that take their file from the type's defaults.
 */
#include "tools/koldatacheck/ParticleEffectCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "host/particles/testing/PyroBytes.h"
#include "tools/koldatacheck/tests/FailureSummary.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

// A ".pyro" effects file holding the top-level emitters, each of one layer.
std::string MakePyroFile(const std::vector<std::string>& emitters) {
    // The emitter count is written just before the records. So MakePyroFile({}) gives a file that
    // reads but holds no emitter, and a prefix of the bytes gives one that does not read.
    std::string records;
    for (const std::string& name : emitters) {
        // Each emitter gets one minimal layer.
        records += host::particles::testing::PyroBytes::EmitterRecord(
            name, {host::particles::testing::PyroBytes::MinimalLayer()});
    }
    host::particles::testing::PyroBytes file;
    file.Header().EmptyScene().Count(0).Count(uint32_t(emitters.size())).Bytes(records).Trailer();
    return file.bytes;
}

// An emitter element of the id naming the file and, when given, the emitter.
std::string Emitter(const std::string& id, const std::string& source, const std::string& name = "") {
    // An empty source leaves out Source, and an empty name leaves out EmitterName. Without a name
    // the file only has to hold some emitter, so Burst passes on fx/menu.ptc (Twinkle) but fails
    // on a file with none.
    return "<" + id + ">" + (source.empty() ? "" : "<Source>" + source + "</Source>") +
           (name.empty() ? "" : "<EmitterName>" + name + "</EmitterName>") + "</" + id + ">";
}

// Layouts whose emitters lie at the top, in a panel, in a "TObjects" group,
// copied from a pattern, on a page of a slide show and in a single layout,
// each naming an emitter of "fx/board.ptc" (which holds "Glow" at its top and
// "Spark" in a folder), "fx/menu.ptc" or "fx/fire.pyro".
struct EffectLayouts {
    // Glow sits at the top of fx/board.ptc, and the pattern names it too.
    std::string top = Emitter("Help", "fx/board.ptc", "Glow");
    // Spark is found although it lies in a folder of the file.
    std::string inPanel = Emitter("Trail", "fx/board.ptc", "Spark");
    // No emitter is named, and this passes because fx/menu.ptc holds one.
    std::string inGroup = Emitter("Burst", "fx/menu.ptc");
    // Kept under Patterns, outside both checked lists, so it is checked only through the Copy in
    // the TObjects group. Its faults are therefore reported at the Match screen.
    std::string pattern = Emitter("Pattern", "fx/board.ptc", "Glow");
    std::string onPage = Emitter("Shine", "fx/menu.ptc", "Twinkle");
    // Flame is the second emitter of fx/fire.pyro, after Smoke, so a match is not limited to the
    // first emitter.
    std::string pyro = Emitter("Torch", "fx/fire.pyro", "Flame");
    // Reported at framework/Styler, as a single layout.
    std::string single = Emitter("Corner", "fx/menu.ptc", "Twinkle");

    void Write(const testing::LoaderDataFolder& data) const {
        data.WriteFrameworkSettings(
            "<Screens><Match><TParticleEmitter>" + top +
            "</TParticleEmitter><TPanel><Side><TParticleEmitter>" + inPanel +
            "</TParticleEmitter></Side></TPanel><TObjects><TParticleEmitter>" + inGroup +
            "</TParticleEmitter><TParticleEmitter><Copy copy_contents=\"framework/Patterns/Pattern\"/>"
            "</TParticleEmitter></TObjects><SlideScreens><Page1><TParticleEmitter>" +
            onPage + pyro + "</TParticleEmitter></Page1></SlideScreens></Match></Screens><Patterns>" +
            pattern + "</Patterns><Styler><TParticleEmitter>" + single + "</TParticleEmitter></Styler>");
        data.WriteGameData("fx/board.ptc", testing::MakeEffectsFile({"Glow", "Spark"}));
        data.WriteGameData("fx/menu.ptc", testing::MakeEffectsFile({"Twinkle"}));
        data.WriteGameData("fx/fire.pyro", MakePyroFile({"Smoke", "Flame"}));
    }
};

GameDataFailures Check(const EffectLayouts& layouts,
                       const std::vector<std::pair<std::string, std::string>>& files = {}) {
    testing::LoaderDataFolder data;
    layouts.Write(data);
    // Extra files go in after the layouts' own files, for faults that need a broken, empty or
    // differently named file.
    for (const auto& [path, content] : files) {
        data.WriteGameData(path, content);
    }
    GameDataFailures failures;
    // Styler is passed as a single layout, and the Screens list yields each screen, here Match.
    CheckParticleEffects({"framework/Screens"}, {"framework/Styler"}, failures);
    return failures;
}

TEST(ParticleEffectCheck, PassesEmittersWhoseEffectsAreThere) {
    for (const GameDataFailure& failure : Check(EffectLayouts())) {
        // Each unexpected failure is printed with its description.
        ADD_FAILURE() << DescribeFailure(failure);
    }
}

// One fault planted: the checker names the layout, the object and the effect.
struct EffectFault {
    const char* what;
    EffectLayouts layouts;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> expected;
    std::string detail;
};

std::vector<EffectFault> EffectFaults() {
    const std::string screen = "framework/Screens/Match";
    // Most cases are summarised as a missing effect at the Match screen.
    const std::string missing = Summary(GameDataRule::ParticleEffectMissing, screen);
    // Several cases are worth noting. Emitter names are matched in their letter case, so "glow"
    // fails against Glow. A file stored as fx/Sparks.ptc for the name fx/sparks.ptc is a
    // ResourceNameCase failure rather than a missing effect. A truncated .pyro and a .ptc of plain
    // text fail to read, and a .png is refused by its kind.
    return {
        {"an emitter that the file lacks",
         Planted(EffectLayouts(), [](EffectLayouts& l) { l.top = Emitter("Help", "fx/board.ptc", "Halo"); }),
         {},
         {missing},
         "framework/Screens/Match/TParticleEmitter/Help: \"fx/board.ptc\" emitter \"Halo\": no such emitter"},
        {"an emitter in a panel whose file is not there",
         Planted(EffectLayouts(),
                 [](EffectLayouts& l) { l.inPanel = Emitter("Trail", "fx/trail.ptc", "Spark"); }),
         {},
         {missing},
         "TPanel/Side/TParticleEmitter/Trail: \"fx/trail.ptc\" emitter \"Spark\": no effects file"},
        {"an emitter of a group without a file",
         Planted(EffectLayouts(), [](EffectLayouts& l) { l.inGroup = Emitter("Burst", ""); }),
         {},
         {missing},
         "TParticleEmitter/Burst: no effects file (\"Source\")"},
        {"a copied pattern's emitter named in another letter case",
         Planted(EffectLayouts(),
                 [](EffectLayouts& l) { l.pattern = Emitter("Pattern", "fx/board.ptc", "glow"); }),
         {},
         {missing},
         "\"fx/board.ptc\" emitter \"glow\": no such emitter"},
        {"an emitter on a page of a slide show",
         Planted(EffectLayouts(),
                 [](EffectLayouts& l) { l.onPage = Emitter("Shine", "fx/menu.ptc", "Glint"); }),
         {},
         {missing},
         "SlideScreens/Page1/TParticleEmitter/Shine: \"fx/menu.ptc\" emitter \"Glint\": no such emitter"},
        {"an emitter that a \".pyro\" file lacks",
         Planted(EffectLayouts(),
                 [](EffectLayouts& l) { l.pyro = Emitter("Torch", "fx/fire.pyro", "Spark"); }),
         {},
         {missing},
         "TParticleEmitter/Torch: \"fx/fire.pyro\" emitter \"Spark\": no such emitter in the file"},
        {"a \".pyro\" file that does not read",
         Planted(EffectLayouts(),
                 [](EffectLayouts& l) { l.pyro = Emitter("Torch", "fx/cut.pyro", "Flame"); }),
         {{"fx/cut.pyro", MakePyroFile({"Flame"}).substr(0, 20)}},
         {missing},
         "\"fx/cut.pyro\" emitter \"Flame\": the effects file cannot be read: "},
        {"a \".pyro\" file without emitters",
         Planted(EffectLayouts(), [](EffectLayouts& l) { l.pyro = Emitter("Torch", "fx/none.pyro"); }),
         {{"fx/none.pyro", MakePyroFile({})}},
         {missing},
         "\"fx/none.pyro\": no such emitter in the file"},
        {"a single layout's emitter",
         Planted(EffectLayouts(),
                 [](EffectLayouts& l) { l.single = Emitter("Corner", "fx/menu.ptc", "Glow"); }),
         {},
         {Summary(GameDataRule::ParticleEffectMissing, "framework/Styler")},
         "framework/Styler/TParticleEmitter/Corner: \"fx/menu.ptc\" emitter \"Glow\": no such emitter"},
        {"an effects file stored in capitals",
         Planted(EffectLayouts(), [](EffectLayouts& l) { l.inGroup = Emitter("Burst", "fx/sparks.ptc"); }),
         {{"fx/Sparks.ptc", testing::MakeEffectsFile({"Any"})}},
         {Summary(GameDataRule::ResourceNameCase, screen)},
         "\"fx/sparks.ptc\" stored as GameData/fx/Sparks.ptc"},
        {"an effects file that does not read",
         Planted(EffectLayouts(), [](EffectLayouts& l) { l.inGroup = Emitter("Burst", "fx/broken.ptc"); }),
         {{"fx/broken.ptc", "not an effects file"}},
         {missing},
         "\"fx/broken.ptc\": the effects file cannot be read"},
        {"an effects file without emitters",
         Planted(EffectLayouts(), [](EffectLayouts& l) { l.inGroup = Emitter("Burst", "fx/empty.ptc"); }),
         {{"fx/empty.ptc", testing::MakeEffectsFile({})}},
         {missing},
         "\"fx/empty.ptc\": no such emitter"},
        {"a file of a kind the engine does not read",
         Planted(EffectLayouts(), [](EffectLayouts& l) { l.inGroup = Emitter("Burst", "fx/glow.png"); }),
         {{"fx/glow.png", "png"}},
         {missing},
         "not an effects file the engine reads"},
    };
}

TEST(ParticleEffectCheck, RefusesAnEmitterWithoutItsEffect) {
    for (const EffectFault& fault : EffectFaults()) {
        SCOPED_TRACE(fault.what);
        // Each case builds its own folder, so no file from one case reaches the next.
        const GameDataFailures failures = Check(fault.layouts, fault.files);
        EXPECT_EQ(Summarise(failures), fault.expected);
        // front() is read only when a failure came back; a missing one is already reported by the
        // EXPECT_EQ above.
        if (!failures.empty()) {
            EXPECT_NE(failures.front().detail.find(fault.detail), std::string::npos)
                << failures.front().detail;
        }
    }
}

// The framework's defaults of the type give every emitter its file, as the
// engine's loader gives them.
TEST(ParticleEffectCheck, ReadsTheEmittersWithTheirTypesDefaults) {
    testing::LoaderDataFolder data;
    // Help has no children and Hint only a name, so both take their effects file from the type's
    // defaults appended after Screens.
    data.WriteFrameworkSettings(
        "<Screens><Match><TParticleEmitter><Help/><Hint><EmitterName>Spark</EmitterName>"
        "</Hint></TParticleEmitter></Match></Screens>" +
        testing::kCheckedEmitterDefaults);
    // The defaults' file holds only Glow, so Help passes and Hint, which names Spark, fails.
    data.WriteGameData(testing::kCheckedEffectsFile, testing::MakeEffectsFile({"Glow"}));
    GameDataFailures failures;
    // No single layouts are checked here.
    CheckParticleEffects({"framework/Screens"}, {}, failures);
    // ASSERT stops the test before front() is read when the failures differ.
    ASSERT_EQ(Summarise(failures), std::vector<std::string>{Summary(GameDataRule::ParticleEffectMissing,
                                                                    "framework/Screens/Match")});
    // The detail names the defaulted file, which shows that Hint was read with its type's default.
    EXPECT_EQ(failures.front().detail,
              "framework/Screens/Match/TParticleEmitter/Hint: \"fx/checked.ptc\" emitter \"Spark\": no such "
              "emitter in the file");
}

}  // namespace
}  // namespace kol::impl
