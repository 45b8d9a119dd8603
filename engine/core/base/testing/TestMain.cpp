// The entry of every test program.

#include <gtest/gtest.h>

#include "engine/core/base/testing/GlobalStateReset.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new kol::testing::GlobalStateReset);
    return RUN_ALL_TESTS();
}
