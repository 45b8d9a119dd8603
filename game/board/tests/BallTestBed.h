#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/testing/DataFolder.h"
#include "engine/core/resources/ResourceLoader.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion::testing {

// The widths of the test symbol images, one for each look, so that a sprite
// tells which image it shows.
inline constexpr int kPlainWidth = 4;
inline constexpr int kHoveredWidth = 5;
inline constexpr int kSelectedWidth = 6;
inline constexpr int kSelectedHoveredWidth = 7;

// A timeline of the given frames of 0.125 s that fades its sprite out.
inline std::string FadeAnimation(const std::string& name, int frames) {
    return "<Animation><Name>" + name + "</Name><TimelineAnimation><FrameCount>" + std::to_string(frames) +
           "</FrameCount><ObjectAnimation><ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type>"
           "<Frame>0</Frame><FrameTime>0.125</FrameTime></KeyFrame></ObjectAnimation><ObjectAnimation>"
           "<ObjectId>TimelineSprite</ObjectId><KeyFrame><Type>alpha</Type><Frame>0</Frame><Alpha>1</Alpha>"
           "</KeyFrame><KeyFrame><Type>alpha</Type><Frame>" +
           std::to_string(frames) +
           "</Frame><Alpha>0</Alpha></KeyFrame></ObjectAnimation></TimelineAnimation>"
           "</Animation>";
}

// A board of 5 x 5 real cells (1 to 5 in each direction) on the match screen
// with the given "Properties", the symbol 100 in its four looks, the joker
// 401 and the stone, and destroy animations whose lengths tell them apart:
// "symbol_destroy" 2 frames, "_4" 4, "_5" 5, "_6" 6, "joker_destroy_M4" 7
// and "joker_destroy_M5" 8 frames of 0.125 s.
class BallTestBed {
public:
    // The screen keys go beside "Properties" (the screen's objects); the data
    // writer adds the files they need before the screen is made.
    explicit BallTestBed(const std::string& properties, const std::string& screenKeys = "",
                         const std::function<void(const kol::testing::DataFolder&)>& writeData = {}) {
        board_.WriteAtlas(BoardTestBed::kSymbolAtlas, {{"symbol_1", kPlainWidth},
                                                       {"symbol_1_m", kHoveredWidth},
                                                       {"symbol_1_sel", kSelectedWidth},
                                                       {"symbol_1_sel_m", kSelectedHoveredWidth},
                                                       {"symbol_2", 3},
                                                       {"symbol_joker_2", 8},
                                                       {"stone", 9}});
        board_.GetBed().GetEnvironment().GetData().WriteGameData(
            "xml/animations.xml",
            std::string("<Animations><Match><ScreenName>") + FieldDrawContext::kAnimationsName +
                "</ScreenName>" + FadeAnimation("symbol_destroy", 2) + FadeAnimation("symbol_destroy_4", 4) +
                FadeAnimation("symbol_destroy_5", 5) + FadeAnimation("symbol_destroy_6", 6) +
                FadeAnimation("joker_destroy_M4", 7) + FadeAnimation("joker_destroy_M5", 8) +
                "</Match></Animations>");
        if (writeData) {
            writeData(board_.GetBed().GetEnvironment().GetData());
        }
        kol::ResourceLoader::GetInstance()->ClearCache();
        board_.WriteMatchScreen("<CellSize>40,30</CellSize>" + properties,
                                "<Ids>1</Ids><Source>gfx/board/borders</Source>", screenKeys);
        parts_ = std::make_unique<BoardParts>(board_, MakeMatchLogic(5, 5));
    }

    // A ball of the symbol at the cell, in the ball layer.
    kol::RefCounterPtr<CellDrawerBall> AddBall(const CellPosition& cell, SymbolCode symbol = 100) const {
        const auto ball = kol::MakeRef<CellDrawerBall>(cell, parts_->context, symbol);
        parts_->drawer->Add(ball, CellDrawerSymbol::kFieldLayer);
        return ball;
    }
    Cell& CellAt(const CellPosition& position) const {
        return *parts_->logic->GetField().GetCellAt(position);
    }
    BoardParts& Parts() const { return *parts_; }
    const kol::RefCounterPtr<FieldDrawContext>& Context() const { return parts_->context; }
    FieldDrawer& Field() const { return *parts_->drawer; }
    const BoardTestBed& Board() const { return board_; }

private:
    BoardTestBed board_;
    std::unique_ptr<BoardParts> parts_;
};

}  // namespace Ombrion::testing
