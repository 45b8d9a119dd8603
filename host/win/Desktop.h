#pragma once

#include <memory>

#include "host/win/Driver.h"

namespace host::win {

// Starts the desktop on a driver (MakeSdlDriver, or a FakeDriver in tests). The calling
// thread becomes the driver's thread: its message reads also pump the platform's events.
// Throws kol::Exception when a driver is running already.
void StartDriver(std::unique_ptr<Driver> driver);

// Stops the driver. Windows still there are taken down without further messages, as at
// the end of a process. No other thread may use the desktop during or after the call.
void StopDriver();

bool IsDriverStarted();

// The real driver: SDL2's video subsystem. Throws kol::Exception when SDL cannot start it
// (no display).
std::unique_ptr<Driver> MakeSdlDriver();

}  // namespace host::win
