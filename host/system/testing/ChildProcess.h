#pragma once

#include <functional>

namespace host::system::testing {

// Runs the action in a forked child that exits with the action's result, and
// answers the child's wait status.
int RunInChild(const std::function<int()>& action);

// Writes through a null pointer: a real processor fault, kept from the
// sanitizers so that it reaches the process's own signal handler.
void DereferenceNull();

}  // namespace host::system::testing
