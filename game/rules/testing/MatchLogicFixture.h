#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/MatchLogicTuning.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion::testing {

// A board of the tests' data under a match logic that draws from a scripted
// generator and writes every event to a recording sink.
class MatchLogicFixture : public ::testing::Test {
protected:
    // The playing copy of the board, painted with the picture, under a new logic.
    void Build(const std::string& board, const std::vector<std::string>& picture, bool allowJokerM4 = true,
               bool allowJokerM5 = true, MatchLogicTuning tuning = kTestTuning) {
        field = LoadPlayingField(board);
        logic = kol::MakeRef<MatchLogic>(field, allowJokerM4, allowJokerM5, tuning, random);
        logic->AddSink(&sink);
        Paint(*field, picture);
    }

    ScriptedRandom random{{}};
    RecordingSink sink;
    kol::RefCounterPtr<Field> field;
    kol::RefCounterPtr<MatchLogic> logic;
};

}  // namespace Ombrion::testing
