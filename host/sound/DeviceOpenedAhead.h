#pragma once

#include <thread>

#include "engine/core/base/RefCounter.h"
#include "host/sound/Device.h"

namespace host::sound {

// Opens the device on a thread of its own while the program goes on starting
// (an output device takes tens of milliseconds to open), so that the first
// Acquire finds it open or waits only for the rest of the opening. Holds its
// own reference until it goes.
class DeviceOpenedAhead {
public:
    DeviceOpenedAhead();
    // Waits for the opening, then drops its reference.
    ~DeviceOpenedAhead();

    DeviceOpenedAhead(const DeviceOpenedAhead&) = delete;
    DeviceOpenedAhead& operator=(const DeviceOpenedAhead&) = delete;

private:
    kol::RefCounterPtr<Device> device_;
    std::thread opening_;
};

}  // namespace host::sound
