#pragma once

#include <thread>

#include "engine/core/base/RefCounter.h"

namespace host::sound {

// The one audio output device and context of the process. Whoever plays sound
// holds a reference; the context is made current when the device opens and
// never switched, and both close when the last reference goes.
class Device : public kol::RefCounter {
public:
    // The open device, opened when nobody holds it; none when no output
    // device opens (no sound hardware).
    static kol::RefCounterPtr<Device> Acquire();

    ~Device() override;

private:
    Device(void* device, void* context);

    void* device_;
    void* context_;
};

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
