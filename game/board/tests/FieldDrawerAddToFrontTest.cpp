/*
 * Checks that AddToFront puts a drawer ahead of the drawers already in its layer. It also checks
 * that a layer outside the range or a null drawer makes AddToFront throw its invalid-argument
 * message.
 */
#include <gtest/gtest.h>

#include "engine/core/base/testing/ThrownMessage.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// A drawer with no context whose Update always returns true, so it never finishes.
class StillDrawer : public CellDrawer {
public:
    StillDrawer() : CellDrawer({}) {}
    bool Update(float /*dt*/) override { return true; }
};

TEST(FieldDrawerAddToFrontTest, ADrawerPutInFrontComesFirstInItsLayerAndBadLayersAreRefused) {
    const auto field = MakeRef<FieldDrawer>();
    const auto first = MakeRef<StillDrawer>();
    const auto second = MakeRef<StillDrawer>();
    const auto front = MakeRef<StillDrawer>();
    field->Add(first, 4);
    field->Add(second, 4);
    field->AddToFront(front, 4);
    // Front was added last yet comes first; the other two keep the order they were added in.
    EXPECT_EQ(field->GetLayer(4), (FieldDrawer::Layer{front, first, second}));
    for (int layer : {-1, 9}) {
        EXPECT_EQ(kol::testing::ThrownMessage([&] { field->AddToFront(front, layer); }),
                  "Invalid argument. Function FieldDrawer::AddToFront.")
            << layer;
    }
    EXPECT_EQ(kol::testing::ThrownMessage([&] { field->AddToFront({}, 4); }),
              "Invalid argument. Function FieldDrawer::AddToFront.");
}

}  // namespace
}  // namespace Ombrion
