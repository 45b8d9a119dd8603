#pragma once

#include <chrono>
#include <string>

namespace kol::testing {

// On a build machine (the environment variable CI set, whatever its value) no test may pass untested: a
// fixture that does not come up fails the test instead of skipping it, and reference files are never
// rewritten.

// True when CI is set.
bool IsContinuousIntegration();

// How long a test waits for a fixture of its own, such as a private X server, to come up. A loaded build
// machine gets longer, since there the fixture's absence fails the test.
std::chrono::seconds GetFixtureStartTimeout();

// Ends the current test for a fixture that did not come up: a fatal failure with CI set, a skip
// otherwise. What names the fixture and what went wrong. The caller returns at once after it.
void ReportFixtureNotReady(const std::string& what);

// True when KOL_UPDATE_GOLDEN=1 asks the test to rewrite its reference file instead of comparing. With
// CI set the request is refused: the test fails with a message saying so, and the answer is false.
bool IsReferenceRewriteRequested();

}  // namespace kol::testing
