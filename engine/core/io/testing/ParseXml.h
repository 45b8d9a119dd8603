#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/XmlNode.h"

namespace kol::testing {

// The document of an XML text, read as from a data file of the given name.
inline RefCounterPtr<XmlNode> ParseXml(const std::string& text, const std::string& name = "xml/test.xml") {
    RefCounterPtr<MemoryInputStream> stream =
        MakeRef<MemoryInputStream>(text.data(), static_cast<uint32_t>(text.size()), name);
    return XmlFactory::LoadFromStream(*stream);
}

}  // namespace kol::testing
