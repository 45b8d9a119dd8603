/*
 * The device is opened on a separate thread during construction, and the destructor joins that
 * thread before device_ is released.
 */
#include "host/sound/DeviceOpenedAhead.h"

namespace host::sound {

DeviceOpenedAhead::DeviceOpenedAhead() : opening_([this] { device_ = Device::Acquire(); }) {}

DeviceOpenedAhead::~DeviceOpenedAhead() {
    opening_.join();
}

}  // namespace host::sound
