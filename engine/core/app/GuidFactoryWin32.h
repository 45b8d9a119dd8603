#pragma once

#include <string>

#include "engine/core/app/GuidFactory.h"
#include "engine/core/base/FrameworkSingleton.h"

namespace kol::impl {

// The desktop GUID factory, a framework singleton. New GUIDs come from the
// system's UUID library.
class GuidFactoryWin32 : public FrameworkSingleton, public GuidFactory {
public:
    static GuidFactoryWin32* GetInstance() { return GetFrameworkSingleton<GuidFactoryWin32>(); }

    Guid CreateGuid() override;
    std::string GuidToString(const Guid& guid) override;
    bool GuidFromString(const std::string& text, Guid& out) override;
};

}  // namespace kol::impl
