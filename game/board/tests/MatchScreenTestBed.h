/*
 * Writes all the data a whole match screen loads into a BoardTestBed and builds MatchScreens over
 * a logic the test supplies. A RecordingStyler stands in for the game's styler, so tests can read
 * every field animation and frame drawer the screen asked for, in call order. The constructor
 * writes atlases, pictures, animations and the hint effect, clears the resource loader cache, then
 * writes the screen description, so MakeScreen sees all of it. Tests reach the data folder and
 * context through GetBed.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/testing/TestArt.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/screen/MatchScreen.h"
#include "game/board/screen/MatchScreenStyler.h"
#include "game/board/tests/BallTestBed.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion::testing {

// A drawer that stays until told to end and remembers the kind it was made for.
class StylerDrawer : public CellDrawer {
public:
    // Kind and frame are stored exactly as the styler received them, so tests can tell an
    // animation from a frame and check its kind.
    StylerDrawer(const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind, bool frame)
        : CellDrawer(context), kind(kind), frame(frame) {}
    // updatedFor adds up every dt; returning !ended keeps the drawer in its layer until a test
    // sets ended.
    bool Update(float dt) override {
        updatedFor += dt;
        return !ended;
    }

    int32_t kind;
    bool frame;
    bool ended = false;
    float updatedFor = 0.0f;
};

// Gives a StylerDrawer for every field animation and frame and keeps them.
class RecordingStyler : public MatchScreenStyler {
public:
    // Reports levelRunning, which stays true unless a test changes it.
    bool IsLevelRunning() const override { return levelRunning; }
    kol::RefCounterPtr<CellDrawer> StartFieldAnimation(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                       int32_t kind) override {
        // Field animations are recorded with frame false and frame drawers with frame true; made
        // keeps them in call order, which is what tests index by.
        made.push_back(kol::MakeRef<StylerDrawer>(context, kind, false));
        return made.back();
    }
    kol::RefCounterPtr<CellDrawer> CreateFrameDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                     int32_t kind) override {
        made.push_back(kol::MakeRef<StylerDrawer>(context, kind, true));
        return made.back();
    }

    bool levelRunning = true;
    std::vector<kol::RefCounterPtr<StylerDrawer>> made;
};

// The data a whole match screen needs: the symbols 100 to 103, the bonus
// 300, the minigame crystal 400, both jokers and the stone; border pieces for a straight (mask 1) and a
// diagonal (mask 2) neighbour; tile images of levels 0 to 2; the chain and
// building stone strips; the destroy animations of BallTestBed; the hint
// emitter "Help", a spark that lives as long as the hint does.
class MatchScreenTestBed {
public:
    // The objects go beside the board's templates in the screen description,
    // the properties after the bed's own.
    // Without the hint the screen lacks its emitter "Help".
    enum class Hint { With, Without };

    explicit MatchScreenTestBed(const std::string& objects = "", const std::string& properties = "",
                                Hint hint = Hint::With) {
        board_.WriteAtlas(BoardTestBed::kSymbolAtlas, {{"symbol_1", 4},
                                                       {"symbol_2", 5},
                                                       {"symbol_3", 6},
                                                       {"symbol_4", 7},
                                                       {"bonus_1", 8},
                                                       {"symbol_joker_1", 9},
                                                       {"symbol_joker_2", 10},
                                                       {"stone", 11},
                                                       {"symbol_minigame_1", 15}});
        board_.WriteAtlas(BoardTestBed::kBorderAtlas, {{"border1", 4}, {"border2", 6}});
        board_.WriteAtlas("gfx/board/tiles", {{"tile_0", 12}, {"tile_1", 13}, {"tile_2", 14}});
        const kol::testing::DataFolder& data = board_.GetBed().GetEnvironment().GetData();
        // The chain and building stone strips each read one of these pictures; kStrips gives each
        // strip two frames.
        for (const char* path : {"gfx/board/chain_1", "gfx/board/chain_2", "gfx/board/building_stone"}) {
            kol::testing::WriteDataPicture(data, path,
                                           kol::testing::MakeFilledPicture(16, 8, {90, 90, 90, 255}));
        }
        // The animations sit under the screen name FieldDrawContext::kAnimationsName, one fade per
        // destroy animation name.
        data.WriteGameData("xml/animations.xml",
                           std::string("<Animations><Match><ScreenName>") +
                               FieldDrawContext::kAnimationsName + "</ScreenName>" +
                               FadeAnimation("symbol_destroy", 2) + FadeAnimation("symbol_destroy_4", 4) +
                               FadeAnimation("symbol_destroy_5", 5) + FadeAnimation("symbol_destroy_6", 6) +
                               FadeAnimation("joker_destroy_M4", 7) + FadeAnimation("joker_destroy_M5", 8) +
                               "</Match></Animations>");
        WriteHintEffect(data);
        // Called only after every data file is written and before the screen description, so the
        // screen's loads find the files just written rather than cached ones.
        kol::ResourceLoader::GetInstance()->ClearCache();
        // The bed's properties come first and the caller's after them; the objects follow tiles,
        // strips and, with Hint::With, the Help emitter.
        board_.WriteMatchScreen(
            "<FieldCenterPosition>500,350</FieldCenterPosition><CellSize>40</CellSize>"
            "<BallSwapTime>0.2</BallSwapTime><BallMoveTime>0.1</BallMoveTime>"
            "<BallCreateTime>0.1</BallCreateTime><BallRemoveTime>0.1</BallRemoveTime>" +
                properties,
            "<Ids>1,2</Ids><Source>gfx/board/borders</Source>",
            std::string(kTiles) + kStrips + (hint == Hint::With ? kEmitters : "") + objects);
    }

    kol::RefCounterPtr<MatchScreen> MakeScreen(const kol::RefCounterPtr<MatchLogic>& logic) {
        // The screen gets the bed's context, a default ProgressInfo and the styler member, whose
        // made list therefore records this screen's drawers.
        return kol::MakeRef<MatchScreen>(logic, board_.GetBed().GetContextPtr(), kol::ProgressInfo(), styler);
    }

    const kol::testing::TObjectTestBed& GetBed() const { return board_.GetBed(); }

    RecordingStyler styler;

private:
    static void WriteHintEffect(const kol::testing::DataFolder& data) {
        // Writes the effect file and emitter that kEmitters' Help object names as its Source and
        // EmitterName.
        WriteSparkEffects(data, "fx/hint.ptc", {"Sparks"});
    }

    // Disabled at load and set to loop forever.
    static constexpr const char* kEmitters =
        "<TParticleEmitter><Help><Enabled>false</Enabled><Source>fx/hint.ptc</Source>"
        "<EmitterName>Sparks</EmitterName><LoopMode>forever</LoopMode></Help></TParticleEmitter>";
    // Three disabled images, one per tile level 0 to 2, each centred on its sprite.
    static constexpr const char* kTiles =
        "<TImage><Tile0><Enabled>false</Enabled><Source>gfx/board/tiles</Source><Sprite>tile_0</Sprite>"
        "<Center>0.5,0.5</Center></Tile0><Tile1><Enabled>false</Enabled><Source>gfx/board/tiles</Source>"
        "<Sprite>tile_1</Sprite><Center>0.5,0.5</Center></Tile1><Tile2><Enabled>false</Enabled>"
        "<Source>gfx/board/tiles</Source><Sprite>tile_2</Sprite><Center>0.5,0.5</Center></Tile2></TImage>";
    static constexpr const char* kStrips =
        "<TSpriteAni><Chain1In><Source>gfx/board/chain_1</Source><Frames>2</Frames><Loop>false</Loop></"
        "Chain1In>"
        "<Chain2In><Source>gfx/board/chain_2</Source><Frames>2</Frames><Loop>false</Loop></Chain2In>"
        "<Chain1Out><Source>gfx/board/chain_1</Source><Frames>2</Frames><Loop>false</Loop>"
        "<FrameRate>4</FrameRate></Chain1Out><Chain2Out><Source>gfx/board/chain_2</Source><Frames>2</Frames>"
        "<Loop>false</Loop><FrameRate>4</FrameRate></Chain2Out><Block><Source>gfx/board/building_stone</"
        "Source>"
        "<Frames>2</Frames><Loop>false</Loop><FrameRate>4</FrameRate><Center>0.5,0.5</Center></Block>"
        "</TSpriteAni>";

    // Owns the object bed, data folder and context that every screen made here shares.
    BoardTestBed board_;
};

}  // namespace Ombrion::testing
