/*
 * Tests the ".pyro" path by reading the shared recipe, writing it with WritePyroFile and loading
 * it back through the host PyroFile against a fake device. The loaded emitters, layers, shapes,
 * sub-emitters and textures must match the recipe. Further cases check that output is
 * byte-for-byte repeatable and that every broken variant fails with its own PyroException text.
 * They also check that the particlegen program writes the same bytes plus its variants, fails on a
 * missing recipe, and that recipe faults name the element path. Generate rereads the recipe on
 * each call.
 */
#include "tools/particlegen/PyroWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/XmlFactory.h"
#include "host/particles/PyroException.h"
#include "host/particles/PyroFile.h"
#include "host/particles/testing/FakePyroHost.h"
#include "tools/particlegen/RecipeReader.h"

namespace kol::impl {
namespace {

namespace hp = host::particles;

const std::string kRecipe = std::string(KOL_TEST_DATA_DIR) + "/effects.xml";

std::string Generate() {
    return WritePyroFile(ReadEffectRecipe(*XmlFactory::LoadFromFile(kRecipe)));
}

// A broken file is expected to throw hp::PyroException out of this call, which the variant test
// relies on.
std::unique_ptr<hp::PyroFile> Load(const std::string& bytes, hp::testing::FakePyroDevice& device) {
    hp::testing::MemoryPyroInput input(bytes);
    return std::make_unique<hp::PyroFile>(input, device);
}

TEST(PyroWriterTest, TheRecipeBecomesAFileTheLibraryReads) {
    hp::testing::FakePyroDevice device;
    const std::unique_ptr<hp::PyroFile> file = Load(Generate(), device);
    ASSERT_EQ(file->GetEmitterCount(), 3);
    EXPECT_EQ(file->GetEmitter(0).name, "Sparks");
    EXPECT_EQ(file->GetEmitter(1).name, "Burst");
    std::string longName;
    // Appending four characters at a time stops at exactly 65600 characters (16400 × 4), above
    // 65535, so the name cannot fit a 16-bit length.
    while (longName.size() < 65600) {
        longName += "Long";
    }
    EXPECT_EQ(file->GetEmitter(2).name, longName);  // the 32-bit length form
    EXPECT_EQ(file->GetEmitter(2).layers.size(), 1u);

    const hp::PyroLayerDefinition& sparks = file->GetEmitter(0).layers.at(0);
    EXPECT_TRUE(sparks.looping);
    EXPECT_TRUE(sparks.additive);
    ASSERT_NE(sparks.shape, nullptr);
    EXPECT_EQ(sparks.shape->frames.size(), 2u);
    ASSERT_EQ(sparks.instances.size(), 1u);
    EXPECT_NE(sparks.instances[0]->mesh, nullptr);
    EXPECT_FLOAT_EQ(sparks.rate.Evaluate(0.5f), 40.0f);
    EXPECT_FLOAT_EQ(sparks.alpha.Sample(0.5f), 0.5f);

    const hp::PyroLayerDefinition& burst = file->GetEmitter(1).layers.at(0);
    EXPECT_FALSE(burst.looping);
    // A layer whose shape id matches no Shape element loads with a null shape rather than failing.
    EXPECT_EQ(burst.shape, nullptr);  // its shape id names no shape
    ASSERT_EQ(burst.subEmitters.size(), 1u);
    EXPECT_EQ(burst.subEmitters[0]->name, "Trail");

    // Both frames decode as 8 x 8 PNG files: a decoder that reads the header is enough here.
    class PngSizeDecoder : public hp::PyroImageDecoder {
    public:
        bool Decode(const uint8_t* data, uint32_t size, hp::PyroDecodedImage& out) override {
            // A PNG header is 8 signature bytes followed by the IHDR chunk; 24 bytes reach the
            // last byte of the height field, and bytes 1 to 3 of the signature spell "PNG".
            if (size < 24 || std::string(reinterpret_cast<const char*>(data) + 1, 3) != "PNG") {
                return false;
            }
            // Width and height are big-endian 32-bit values ending at bytes 19 and 23. Reading
            // only the low byte holds for images under 256 pixels, such as these 8 × 8 frames.
            out.width = data[19];
            out.height = data[23];
            // Four bytes per pixel, all zero: 8 × 8 × 4 = 256 bytes.
            out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
            return true;
        }
    } decoder;
    file->CreateTextures(device, decoder);
    // The fake device counts the textures it creates; two matches the two decoded frames.
    EXPECT_EQ(device.textures, 2);
}

TEST(PyroWriterTest, TheSameRecipeGivesTheSameBytes) {
    EXPECT_EQ(Generate(), Generate());
}

TEST(PyroWriterTest, BrokenVariantsFailWithTheirTexts) {
    const std::string file = Generate();
    // Keys are the variant names MakeBrokenPyroVariants returns, and the texts are the library's
    // messages exactly as it spells them, including the trailing space after "file".
    const std::map<std::string, std::string> expected = {
        {"cut_in_trailer", "Archive serialization error: Cannot read 4 bytes, 2 readed"},
        {"extra_byte", "Invalid or corrupted .pyro file "},
        {"old_version", "File was saved using old Pyro editor. Please, update this .pyro file."},
        {"new_version",
         "File was saved using new Pyro editor. Please, make sure your are using SDK from the same "
         "distribution."},
        {"wrong_id", "Invalid .pyro file ID"},
        {"huge_emitter_count", "Archive serialization error: Cannot read 4 bytes, 0 readed"},
    };
    const auto variants = MakeBrokenPyroVariants(file);
    // With equal sizes and at() throwing for an unknown name, every variant name must be one of
    // these keys.
    ASSERT_EQ(variants.size(), expected.size());
    for (const auto& [name, bytes] : variants) {
        hp::testing::FakePyroDevice device;
        try {
            Load(bytes, device);
            // Reaching this line means the variant loaded without an exception.
            ADD_FAILURE() << name << " loaded";
        } catch (const hp::PyroException& failure) {
            EXPECT_EQ(failure.what(), expected.at(name)) << name;
        }
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(PyroWriterTest, TheProgramWritesTheFileAndItsVariants) {
    const kol::testing::TemporaryFolder folder;
    const std::filesystem::path output = folder.Path() / "effects.pyro";
    const std::filesystem::path variants = folder.Path() / "broken";
    const std::string command = std::string(PARTICLEGEN_PROGRAM) + " '" + kRecipe + "' '" + output.string() +
                                "' '" + variants.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFile(output), Generate());
    // The extra_byte variant is the valid file with one zero byte appended.
    EXPECT_EQ(ReadFile(variants / "effects_extra_byte.pyro"), Generate() + '\0');

    const std::string bad = std::string(PARTICLEGEN_PROGRAM) + " '" + folder.Path().string() +
                            "/none.xml' '" + output.string() + "' 2>/dev/null";
    // A recipe path that does not exist must give a non-zero exit status; its error text is
    // discarded.
    EXPECT_NE(std::system(bad.c_str()), 0);
}

TEST(PyroWriterTest, RecipeFaultsNameTheElement) {
    const kol::testing::TemporaryFolder folder;
    const struct {
        std::string xml;
        std::string message;
    } cases[] = {
        {"<Effects/>", "Particle recipe element \"Effects\": the root of a recipe is ParticleEffects."},
        {"<ParticleEffects><Shape/></ParticleEffects>",
         "Particle recipe element \"ParticleEffects/Shape\": \"id\" is missing."},
        {"<ParticleEffects><Emitter><Layer><Rate value=\"x\"/></Layer></Emitter></ParticleEffects>",
         "Particle recipe element \"ParticleEffects/Emitter/Layer/Rate\": \"x\" is no number for value."},
        {"<ParticleEffects><Mesh id=\"1\"><Face points=\"0 1\"/></Mesh></ParticleEffects>",
         "Particle recipe element \"ParticleEffects/Mesh/Face\": \"points\" needs three numbers."},
    };
    for (const auto& c : cases) {
        const std::string path = (folder.Path() / "recipe.xml").string();
        // The temporary stream closes at the end of the statement, so the XML is on disk before it
        // is loaded; each case overwrites the same file.
        std::ofstream(path) << c.xml;
        try {
            ReadEffectRecipe(*XmlFactory::LoadFromFile(path));
            ADD_FAILURE() << c.xml;
        } catch (const Exception& failure) {
            // The message names the slash-joined path from the root to the faulty element.
            EXPECT_EQ(failure.GetMessage(), c.message);
        }
    }
}

}  // namespace
}  // namespace kol::impl
