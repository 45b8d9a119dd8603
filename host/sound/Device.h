#pragma once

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

}  // namespace host::sound
