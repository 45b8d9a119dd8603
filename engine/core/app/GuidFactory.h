#pragma once

#include <string>

#include "engine/core/app/Guid.h"

namespace kol {

// Makes new GUIDs and converts them to and from their text form: 8, 4, 4, 4 and
// 12 upper-case hexadecimal digits joined by "-", without braces. Callable from
// any thread once the factory exists.
class GuidFactory {
public:
    // The interface of the process-wide factory; created on first use.
    static GuidFactory* GetInstance();

    virtual Guid CreateGuid() = 0;
    virtual std::string GuidToString(const Guid& guid) = 0;
    // Accepts exactly the text form, in either letter case; on failure the out
    // value is left as it was.
    virtual bool GuidFromString(const std::string& text, Guid& out) = 0;

protected:
    // The singleton that implements the interface owns its destruction.
    ~GuidFactory() = default;
};

}  // namespace kol
