/*
 * Sets up the picture fixture and runs its frames. ShowBoard makes the shipped panel bed, seeds
 * the engine's generator, builds the match logic over the loaded level, paints the symbols and
 * builds the match screen. The frame runners then advance that screen by steps of kPictureFrame,
 * and ExpectPicture draws it through the bed. Every other member dereferences the screen or bed,
 * so ShowBoard must succeed first.
 */
#include "game/board/tests/picture/BoardPictureFixture.h"

#include <cmath>

#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion::testing {

int FramesOf(float seconds) {
    const float frames = seconds / kPictureFrame;
    // For example, 0.3 s gives 15 frames, while 0.01 s gives 0.5, which adds a failure and still
    // returns the rounded count.
    EXPECT_NEAR(frames, std::round(frames), 1e-4f) << seconds << " s is no whole number of frames";
    return static_cast<int>(std::round(frames));
}

void PutSymbols(Field& field, const std::vector<std::string>& rows) {
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            // Text is 0-based but cells are 1-based, so character c of row r goes to cell (c + 1,
            // r + 1); characters on absent or unreal cells are skipped.
            Cell* cell = field.GetCellAt({static_cast<int32_t>(column) + 1, static_cast<int32_t>(row) + 1});
            if (cell != nullptr && cell->IsReal()) {
                cell->symbol = SymbolOf(rows[row][column]);
            }
        }
    }
}

void BoardPictureFixture::TearDown() {
    // Releases the screen while the bed and logic it was built over still exist.
    screen_.Reset();
}

bool BoardPictureFixture::ShowBoard(const std::string& level, const std::vector<std::string>& symbols,
                                    MatchScreenStyler& styler) {
    bed_ = std::make_unique<ShippedPanelBed>(KOL_SHIPPED_DATA_ROOT,
                                             kol::testing::TestRenderer::SoftwareDirect3D8);
    // Seeded once the bed is made, which draws from the generator.
    kol::SeedRandom(1);
    logic_ = kol::MakeRef<MatchLogic>(LoadPlayingField(level), true, true, random_);
    PutSymbols(logic_->GetField(), symbols);
    try {
        screen_ = kol::MakeRef<MatchScreen>(logic_, bed_->GetContextPtr(), kol::ProgressInfo(), styler);
    } catch (const kol::Exception& error) {
        ADD_FAILURE() << "The match screen cannot be built: " << error.GetMessage();
        return false;
    }
    return true;
}

void BoardPictureFixture::RunFrame() {
    // Every update sees the same delta, so a count of frames stands for an exact time.
    screen_->GetClock().delta = kPictureFrame;
    screen_->Update();
}

void BoardPictureFixture::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        RunFrame();
    }
}

bool BoardPictureFixture::RunFramesUntil(const std::string& what, const std::function<bool()>& condition,
                                         int limit) {
    // The condition is tested before each frame, so one that already holds runs no frame; with
    // limit 500 the failure comes after 500 frames.
    for (int frames = 0; !condition(); ++frames) {
        if (frames == limit) {
            ADD_FAILURE() << what << " did not come within " << limit << " frames.";
            return false;
        }
        RunFrame();
    }
    return true;
}

float BoardPictureFixture::GetTime(const std::string& name) const {
    return screen_->GetPropertiesNode()->GetFloat(name, 1.0f);
}

kol::RefCounterPtr<kol::SettingsNode> BoardPictureFixture::GetProperties(const std::string& section) const {
    return screen_->GetPropertiesNode()->GetChildRequired(section);
}

void BoardPictureFixture::ExpectPicture(const std::string& name) {
    // Render and then DrawUpper are drawn inside the bed's Draw, and its result is compared with
    // the reference under the test data directory.
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/" + name, bed_->Draw([&] {
        screen_->Render();
        screen_->DrawUpper();
    }));
}

}  // namespace Ombrion::testing
