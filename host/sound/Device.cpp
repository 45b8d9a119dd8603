#include "host/sound/Device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <mutex>

#include "engine/core/base/Log.h"

namespace host::sound {

namespace {

std::mutex& GetDeviceLock() {
    static std::mutex lock;
    return lock;
}

// Not a reference: the device leaves itself here while it lives.
Device* openDevice = nullptr;

}  // namespace

Device::Device(void* device, void* context) : device_(device), context_(context) {}

kol::RefCounterPtr<Device> Device::Acquire() {
    std::lock_guard<std::mutex> guard(GetDeviceLock());
    // A device whose last reference is going is not handed out again. It is
    // still whole here: its destructor waits for this lock.
    if (openDevice != nullptr && openDevice->TryAddRef()) {
        kol::RefCounterPtr<Device> held(openDevice);
        openDevice->Release();
        return held;
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        kol::GetSoundDebugLog(kol::LogSeverityError) << "The audio context could not be made.";
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    kol::GetSoundDebugLog(kol::LogSeverityInfo)
        << "Audio device: " << alcGetString(device, ALC_DEVICE_SPECIFIER);
    openDevice = new Device(device, context);
    return kol::RefCounterPtr<Device>(openDevice);
}

Device::~Device() {
    std::lock_guard<std::mutex> guard(GetDeviceLock());
    if (openDevice == this) {
        openDevice = nullptr;
    }
    // A device opened while this one was going has made its own context current.
    if (alcGetCurrentContext() == context_) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

}  // namespace host::sound
