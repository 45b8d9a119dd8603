// Pictures of the board's build-up and of its frame being drawn in, on the
// shipped match screen through the Direct3D 8 back end over the software
// device, compared byte for byte with the references in tests/data. Each
// test draws in a process of its own (PictureProcess.h). After a change to
// the build-up, the frame, their sections of the match screen's "Properties"
// or their art on purpose, rewrite them, look at them, and commit them with
// the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/board/ombrion_board_picture_tests
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerConstructField.h"
#include "game/board/cells/CellDrawerFrameContour.h"
#include "game/board/field/FieldBuildUpTiming.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/board/tests/picture/BoardPictureFixture.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/ui/testing/PictureProcess.h"

namespace Ombrion::testing {
namespace {

// The shipped sections of the build-up below the match screen's "Properties":
// the symbols of a board fly out from its centre, those of the minigame's
// drop in from above in a zigzag.
constexpr const char* kBuildUp = "FieldAppears";
constexpr const char* kMinigameBuildUp = "MinigameFieldAppears";

// The symbols of the level's real cells, one text a row from y = 1; no line
// lies on it.
const std::vector<std::string> kSymbols{
    "#BCDAB#",  // y = 1
    "CDBACDA",  // 2
    "bAADBCC",  // 3
    "ABC#DBa",  // 4
    "CDBCADB",  // 5
    "#######",  // 6: the border under the board
};

kol::RefCounterPtr<kol::SettingsNode> GetMatchSection(const std::string& name) {
    return kol::GetSettings("project/Screens/Match/Properties/" + name);
}

// Builds the board up with a section of the match screen's when one is named,
// else at once; draws the frame in with a section when one is named.
class PictureStyler : public MatchScreenStyler {
public:
    PictureStyler(std::string buildUp, std::string frame)
        : buildUp_(std::move(buildUp)), frame_(std::move(frame)) {}

    bool IsLevelRunning() const override { return true; }
    kol::RefCounterPtr<CellDrawer> StartFieldAnimation(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                       int32_t kind) override {
        const bool withSection = kind == kFieldAppear && !buildUp_.empty();
        return kol::MakeRef<CellDrawerConstructField>(context, kind,
                                                      withSection ? GetMatchSection(buildUp_) : nullptr);
    }
    kol::RefCounterPtr<CellDrawer> CreateFrameDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                     int32_t kind) override {
        if (kind != kFieldAppear || frame_.empty()) {
            return nullptr;
        }
        return kol::MakeRef<CellDrawerFrameContour>(GetMatchSection(frame_), context);
    }

private:
    std::string buildUp_;
    std::string frame_;
};

class FieldBuildUpPictureTest : public BoardPictureFixture {
protected:
    // Builds the board up with the section and draws it half way through.
    void ExpectHalfWayPicture(const std::string& section, const std::string& reference) {
        PictureStyler styler(section, "");
        ASSERT_TRUE(ShowBoard("picture_level.xml", kSymbols, styler));
        const float duration = GetMatchSection(section)->GetFloat("Duration", 0.0f);
        RunFrames(FramesOf(duration * 0.5f));
        const auto* buildUp = FindDrawer<CellDrawerConstructField>(GetFieldDrawer());
        ASSERT_NE(buildUp, nullptr) << "The build-up ended before half its time.";
        ASSERT_FALSE(buildUp->GetRecords().empty());
        ASSERT_EQ(Picture(GetLogic().GetField()), kSymbols);
        ExpectPicture(reference);

        ASSERT_TRUE(RunFramesUntil("The build-up's end", [&] {
            return FindDrawer<CellDrawerConstructField>(GetFieldDrawer()) == nullptr;
        }));
        ExpectSymbolsAtTheirCells();
    }

    // Every ball stands at its cell's centre, where its animations have left
    // it (within a hundredth of a pixel: drawn positions are whole pixels).
    void ExpectSymbolsAtTheirCells() const {
        for (const kol::RefCounterPtr<CellDrawer>& drawer :
             GetFieldDrawer().GetLayer(CellDrawerSymbol::kFieldLayer)) {
            const auto* ball = dynamic_cast<const CellDrawerBall*>(drawer.Get());
            if (ball == nullptr) {
                continue;
            }
            const CellPosition cell = ball->GetCellPosition();
            const kol::FloatPoint centre = GetScreen().GetFieldDrawContext().CellToScreen(
                {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
            const kol::FloatPoint drawn = ball->GetSymbolImage()->GetPlacement().GetAnchoredPosition();
            EXPECT_NEAR(drawn.x, centre.x, 0.01f) << cell.ToString();
            EXPECT_NEAR(drawn.y, centre.y, 0.01f) << cell.ToString();
        }
    }

    static FieldBuildUpAnimationChoice GetSymbolsChoice(const std::string& section) {
        return FieldBuildUpAnimationChoice::Parse(GetMatchSection(section)->GetString("SecondAnimation"));
    }
};

// The tiles come in where they lie while the symbols fly out from the middle
// of the board, the centre cell's first of all.
TEST_F(FieldBuildUpPictureTest, HalfWayThroughABuildUpFromTheCentre) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ExpectHalfWayPicture(kBuildUp, "build_up_from_centre_half_way.png");
    EXPECT_TRUE(GetSymbolsChoice(kBuildUp).fromCentre);
}

// The symbols drop from above the board, the lowest row first, each row in
// the other direction from the one below it: the minigame's section, played
// on this board for its option.
TEST_F(FieldBuildUpPictureTest, HalfWayThroughABuildUpInAVerticalZigzag) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ExpectHalfWayPicture(kMinigameBuildUp, "build_up_zigzag_half_way.png");
    EXPECT_TRUE(GetSymbolsChoice(kMinigameBuildUp).verticalZigzag);
}

// The board is there at once; the frame's emitters run along its outline and
// the border pieces they have passed fade in.
TEST_F(FieldBuildUpPictureTest, TheFrameHalfDrawnIn) {
    if (!DrawsInThisProcess()) {
        return;
    }
    PictureStyler styler("", kBuildUp);
    ASSERT_TRUE(ShowBoard("picture_level.xml", kSymbols, styler));
    const kol::RefCounterPtr<kol::SettingsNode> section = GetMatchSection(kBuildUp);
    ASSERT_GT(section->GetFloat("FrameFadeSpeed", 0.0f), 0.0f) << "The frame is not drawn in.";
    RunFrames(FramesOf(section->GetFloat("Duration", 0.0f) * 0.5f));
    const auto* frame = FindDrawer<CellDrawerFrameContour>(GetFieldDrawer());
    ASSERT_NE(frame, nullptr) << "The frame was drawn in before half its time.";
    ASSERT_FALSE(frame->GetEmitters().empty());
    ASSERT_EQ(Picture(GetLogic().GetField()), kSymbols);
    ExpectPicture("frame_half_drawn_in.png");
}

}  // namespace
}  // namespace Ombrion::testing
