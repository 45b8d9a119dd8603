/*
 * Tests the ".ptc" path of the particle generator end to end. The recipe under the test data
 * folder must become bytes that the host PtcFile reader parses into the expected folder tree and
 * that the Magic library opens. The broken variants must be refused by both readers, recipe faults
 * must report the element path, and the particlegen program built for the tests must choose the
 * ".ptc" writer from the output extension. Generate reads the recipe afresh on each call, so
 * comparing two results checks that the output is deterministic.
 */
#include "tools/particlegen/PtcRecipe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/testing/ParseXml.h"
#include "host/particles/MagicParticles.h"
#include "host/particles/PtcFile.h"

namespace kol::impl {
namespace {

namespace hp = host::particles;

// KOL_TEST_DATA_DIR comes from the build; the ".ptc" recipes sit in its "ptc" subfolder.
const std::string kRecipe = std::string(KOL_TEST_DATA_DIR) + "/ptc/effects.xml";

std::string Generate() {
    return hp::WritePtcFile(ReadPtcRecipe(*XmlFactory::LoadFromFile(kRecipe)));
}

// ReadPtcFile fills root and returns an error text, empty on success, which the tests compare
// against "".
std::string Read(const std::string& bytes, hp::PtcFolder& root) {
    return hp::ReadPtcFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), root);
}

TEST(PtcRecipeTest, TheRecipeBecomesAFileTheLibraryReads) {
    const std::string bytes = Generate();
    EXPECT_EQ(Generate(), bytes);
    hp::PtcFolder root;
    ASSERT_EQ(Read(bytes, root), "");
    ASSERT_EQ(root.entries.size(), 2u);
    const hp::PtcEmitter& sparks = root.entries[0].emitter;
    EXPECT_EQ(root.entries[0].name, "Sparks");
    EXPECT_EQ(sparks.loopMode, hp::kPtcLoopRepeat);
    ASSERT_EQ(sparks.types.size(), 2u);
    EXPECT_TRUE(sparks.types[0].intense);
    EXPECT_FALSE(sparks.types[1].intense);
    // Colours compare as four bytes in the order the PtcColor initializer lists them.
    EXPECT_EQ(sparks.types[0].colorStart, (hp::PtcColor{0xFF, 0x80, 0x20, 0xFF}));
    EXPECT_EQ(sparks.types[0].colorEnd, (hp::PtcColor{0xFF, 0x20, 0x00, 0x00}));
    EXPECT_EQ(sparks.types[1].colorEnd, sparks.types[1].colorStart);
    ASSERT_EQ(sparks.types[0].frames.size(), 2u);
    EXPECT_EQ(sparks.types[0].frames[1].width, 16);
    // Bytes 1 to 3 of a PNG signature spell "PNG", so this checks that the frame carries an
    // embedded PNG image.
    EXPECT_EQ(sparks.types[0].frames[1].image.substr(1, 3), "PNG");

    const hp::PtcEntry& magic = root.entries[1];
    // The second entry is a folder; its first entry is an emitter and its second a nested folder.
    ASSERT_TRUE(magic.isFolder);
    const hp::PtcEmitter& glow = magic.folder.entries[0].emitter;
    EXPECT_EQ(glow.staticAtlas, "glow.png");
    EXPECT_EQ(glow.atlasWidth, 64);
    EXPECT_FLOAT_EQ(glow.intervalStart, 0.5f);
    EXPECT_EQ(glow.types[0].frames[1].x, 32);
    EXPECT_TRUE(magic.folder.entries[1].isFolder);

    const hp::HM_FILE file = hp::Magic_OpenFileInMemory(bytes.data(), bytes.size());
    ASSERT_NE(file, 0);
    // The library addresses emitters by folder path and name, here the Glow emitter inside the
    // Magic folder.
    const hp::HM_EMITTER emitter = hp::Magic_LoadEmitter(file, "Magic/Glow");
    EXPECT_TRUE(hp::Magic_IsInterval1(emitter));
    EXPECT_EQ(hp::Magic_GetStaticAtlasCount(emitter), 1);
    hp::Magic_UnloadEmitter(emitter);
    hp::Magic_CloseFile(file);
    hp::MAGIC_CHANGE_ATLAS change;
    // Drains the library's queue of atlas changes until it stops reporting success, so nothing
    // from this load is left pending.
    while (hp::Magic_GetNextAtlasChange(&change) == hp::MAGIC_SUCCESS) {
    }
}

TEST(PtcRecipeTest, EveryBrokenVariantIsRefused) {
    const std::string bytes = Generate();
    const auto variants = MakeBrokenPtcVariants(bytes);
    // The count pins the variant set; two of the names appear in the program test below.
    ASSERT_EQ(variants.size(), 5u);
    for (const auto& [name, broken] : variants) {
        hp::PtcFolder root;
        EXPECT_NE(Read(broken, root), "") << name;
        // Each variant must fail both in the host reader, which returns a non-empty error, and in
        // the library, which returns 0 for the file handle.
        EXPECT_EQ(hp::Magic_OpenFileInMemory(broken.data(), broken.size()), 0) << name;
    }
}

TEST(PtcRecipeTest, RecipeFaultsNameTheElement) {
    const struct {
        std::string xml;
        std::string message;
    } cases[] = {
        {"<ParticleEffects/>",
         "Particle recipe element \"ParticleEffects\": a \".ptc\" recipe starts with PtcEffects."},
        {"<PtcEffects><Shape/></PtcEffects>",
         "Particle recipe element \"PtcEffects/Shape\": a folder holds only folders and emitters."},
        {"<PtcEffects><Emitter name=\"E\" loop=\"sometimes\"/></PtcEffects>",
         "Particle recipe element \"PtcEffects/Emitter\": \"loop\" is once, repeat or forever."},
        {"<PtcEffects><Emitter name=\"E\"><Type colorStart=\"FF\"/></Emitter></PtcEffects>",
         "Particle recipe element \"PtcEffects/Emitter/Type\": a colour is eight hexadecimal digits."},
        {"<PtcEffects><Emitter name=\"E\"><Type rate=\"x\"/></Emitter></PtcEffects>",
         "Particle recipe element \"PtcEffects/Emitter/Type\": \"x\" is no number for rate."},
        {"<PtcEffects><Emitter name=\"E\"><Type/></Emitter></PtcEffects>",
         "Particle recipe element \"PtcEffects\": the file would break the format: bad frame count at byte "
         "73."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testing::ThrownMessage([&] { ReadPtcRecipe(*testing::ParseXml(c.xml)); }), c.message)
            << c.xml;
    }
}

TEST(PtcRecipeTest, TheProgramWritesAPtcFileAndItsVariantsByTheOutputsExtension) {
    const kol::testing::TemporaryFolder folder;
    const std::filesystem::path output = folder.Path() / "effects.ptc";
    const std::filesystem::path variants = folder.Path() / "broken";
    // Arguments are single-quoted for the shell that std::system runs; a zero status means the
    // program succeeded.
    const std::string command = std::string(PARTICLEGEN_PROGRAM) + " '" + kRecipe + "' '" + output.string() +
                                "' '" + variants.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(output, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), Generate());
    EXPECT_TRUE(std::filesystem::exists(variants / "effects_huge_count.ptc"));
    EXPECT_TRUE(std::filesystem::exists(variants / "effects_frame_too_long.ptc"));
}

}  // namespace
}  // namespace kol::impl
