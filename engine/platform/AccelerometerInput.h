#pragma once

#include "engine/core/base/EventSource.h"

namespace kol {

class AccelerometerInput;

// One reading of the tilt sensor, in units of gravity.
struct AccelerometerReading {
    double x = 0.0;
    double y = 0.0;
    double z = 1.0;

    friend bool operator==(const AccelerometerReading&, const AccelerometerReading&) = default;
};

// A listener of a window's tilt sensor.
class AccelerometerInputEventSink {
public:
    virtual ~AccelerometerInputEventSink() = default;

    virtual void OnAccelerometerReading(AccelerometerInput* /*sender*/,
                                        const AccelerometerReading& /*reading*/) {}
};

// A window's tilt sensor. A desktop has none: the sensor never reports, keeps the
// resting reading (0, 0, 1) and ignores the update interval it is given.
class AccelerometerInput : public EventSourceT<AccelerometerInputEventSink> {
public:
    virtual void SetUpdateInterval(double /*seconds*/) {}
    virtual double GetUpdateInterval() const { return 1.0; }

    const AccelerometerReading& GetReading() const { return reading_; }

private:
    AccelerometerReading reading_;
};

}  // namespace kol
