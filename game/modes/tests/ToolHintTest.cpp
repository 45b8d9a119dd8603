// When the hint of a newly ready tool comes due.
#include "game/modes/ToolHint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Ombrion {
namespace {

enum class Step { Await, Forget, Frame };

struct Action {
    Step step;
    // The tool awaited, or the tool whose hint the frame makes due (-1 for none).
    int32_t kind = -1;
    float dt = 0.0f;
    bool playing = true;
};

Action Await(int32_t kind) {
    return {Step::Await, kind};
}

Action Forget() {
    return {Step::Forget};
}

Action Frame(float dt, int32_t due, bool playing = true) {
    return {Step::Frame, due, dt, playing};
}

// Two seconds of play after a tool became ready, its hint is due, once; a
// pause starts the wait again, a tool that becomes ready later takes the
// hint over with a new wait, and a forgotten tool has none.
TEST(ToolHintTest, TheHintIsDueAfterTwoSecondsOfPlay) {
    struct Case {
        const char* name;
        std::vector<Action> actions;
    };
    const std::vector<Case> cases = {
        {"nothing awaited", {Frame(10.0f, -1), Frame(0.1f, -1, false)}},
        {"two seconds of play", {Await(4), Frame(1.9f, -1), Frame(0.2f, 4), Frame(5.0f, -1)}},
        {"exactly two seconds", {Await(4), Frame(1.0f, -1), Frame(1.0f, 4)}},
        {"a pause starts the wait again",
         {Await(4), Frame(1.5f, -1), Frame(0.1f, -1, false), Frame(1.9f, -1), Frame(0.2f, 4)}},
        {"only play counts", {Await(4), Frame(5.0f, -1, false), Frame(2.0f, 4)}},
        {"a later tool takes over", {Await(4), Frame(1.5f, -1), Await(6), Frame(1.9f, -1), Frame(0.2f, 6)}},
        {"a forgotten tool", {Await(4), Forget(), Frame(3.0f, -1), Await(2), Frame(2.0f, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolHint hint;
        for (size_t index = 0; index < c.actions.size(); ++index) {
            const Action& action = c.actions[index];
            switch (action.step) {
                case Step::Await:
                    hint.Await(action.kind);
                    break;
                case Step::Forget:
                    hint.Forget();
                    break;
                case Step::Frame:
                    EXPECT_EQ(hint.Update(action.dt, action.playing), action.kind) << "action " << index;
                    break;
            }
        }
    }
}

}  // namespace
}  // namespace Ombrion
