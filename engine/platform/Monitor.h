#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/VideoMode.h"
#include "host/win/Types.h"

namespace kol {

// One display monitor. Monitor objects are light: the desktop makes a new one for every
// question, so two objects may stand for one monitor; compare them by GetId.
class Monitor : public RefCounter {
public:
    virtual host::win::MonitorHandle GetHandle() const = 0;
    // The monitor's device name; empty when the system no longer knows the monitor.
    // Stored as the player's "MonitorId".
    virtual std::string GetId() const = 0;
    virtual bool IsAttached() const = 0;
    // The desktop's current mode on the monitor; zeros when it cannot be read.
    virtual VideoMode GetCurrentMode() const = 0;
    // Every mode the monitor offers, once each, ascending by width, height and colour bits.
    virtual std::vector<VideoMode> GetModes() const = 0;
    // The largest client rectangle a captioned engine window can have on the monitor.
    virtual IntRect GetMaxClientArea() const = 0;
};

}  // namespace kol
