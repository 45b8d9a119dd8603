#include <gtest/gtest.h>

#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// Counts its updates; the first one may put a new drawer at the front of its
// own layer, as the match screen does with a ball that appears while the
// balls are updated.
class CountingDrawer : public CellDrawer {
public:
    CountingDrawer(FieldDrawer* field, bool keepsRunning)
        : CellDrawer({}), field_(field), keepsRunning_(keepsRunning) {}

    bool Update(float /*dt*/) override {
        ++updates;
        if (field_ != nullptr && updates == 1) {
            front = MakeRef<CountingDrawer>(nullptr, true);
            field_->AddToFront(front, 4);
        }
        return keepsRunning_;
    }

    int updates = 0;
    RefCounterPtr<CountingDrawer> front;

private:
    FieldDrawer* field_;
    bool keepsRunning_;
};

TEST(FieldDrawerWalkTest, ADrawerPutInFrontDuringTheWalkLeavesEveryOtherDrawerUpdatedOnce) {
    for (const bool keepsRunning : {true, false}) {
        SCOPED_TRACE(keepsRunning);
        const auto field = MakeRef<FieldDrawer>();
        const auto before = MakeRef<CountingDrawer>(nullptr, true);
        const auto adding = MakeRef<CountingDrawer>(field.Get(), keepsRunning);
        const auto after = MakeRef<CountingDrawer>(nullptr, true);
        field->Add(before, 4);
        field->Add(adding, 4);
        field->Add(after, 4);

        field->Update(0.1f);

        EXPECT_EQ(before->updates, 1);
        EXPECT_EQ(adding->updates, 1);
        EXPECT_EQ(after->updates, 1);
        ASSERT_TRUE(adding->front);
        EXPECT_EQ(adding->front->updates, 0);
        FieldDrawer::Layer expected{adding->front, before};
        if (keepsRunning) {
            expected.push_back(adding);
        }
        expected.push_back(after);
        EXPECT_EQ(field->GetLayer(4), expected);
    }
}

}  // namespace
}  // namespace Ombrion
