#pragma once

// A copy of the XML reader's fuzz helper: a module's fuzz programs keep their own.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/XmlNode.h"

namespace kol::fuzz {

// The document of the input read as an XML file of the given name, or null
// where the reader refuses it with its error (the expected answer to bad input;
// anything else, a crash, a sanitizer report or a hang, is a finding).
inline RefCounterPtr<XmlNode> LoadXml(const uint8_t* data, size_t size, const std::string& name) {
    if (size > UINT32_MAX) {
        return RefCounterPtr<XmlNode>();
    }
    MemoryInputStream stream(data, static_cast<uint32_t>(size), name);
    try {
        return XmlFactory::LoadFromStream(stream);
    } catch (const Exception&) {
        return RefCounterPtr<XmlNode>();
    }
}

}  // namespace kol::fuzz
