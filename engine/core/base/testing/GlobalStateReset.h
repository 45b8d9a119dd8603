#pragma once

#include <gtest/gtest.h>

namespace kol::testing {

// Puts the process back in the state of a program that has just started after
// every test: uninstalls every hook, destroys the framework singletons and
// seeds the engine's generator with its start value. The test programs' main
// registers it, so tests neither depend on nor disturb one another, also when
// one program runs them all or repeats them.
class GlobalStateReset : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& test) override;
};

}  // namespace kol::testing
