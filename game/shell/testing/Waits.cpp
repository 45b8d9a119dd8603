/*
 * Chooses how long a test step waits (longer under continuous integration) and words the message
 * of a wait that ran out.
 */
#include "game/shell/testing/Waits.h"

#include <sstream>

#include "engine/core/base/testing/ContinuousIntegration.h"

namespace Ombrion::testing {

namespace {

constexpr std::chrono::seconds kStepTimeout{60};
constexpr std::chrono::seconds kBuildMachineStepTimeout{180};

}  // namespace

std::chrono::seconds GetStepTimeout() {
    return kol::testing::IsContinuousIntegration() ? kBuildMachineStepTimeout : kStepTimeout;
}

std::string DescribeTimeout(const std::string& what, std::chrono::milliseconds timeout) {
    std::ostringstream text;
    // duration<double> gives seconds with fractions: 1500 ms reads as 1.5 s.
    text << what << " did not come within " << std::chrono::duration<double>(timeout).count() << " s";
    return text.str();
}

}  // namespace Ombrion::testing
