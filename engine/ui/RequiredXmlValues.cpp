/*
 * Reads a float, an int or a comma-separated pair from a node's required string, and raises the
 * node's XML error when the text does not parse.
 */
#include "engine/ui/RequiredXmlValues.h"

#include "engine/core/base/StringUtils.h"
#include "engine/ui/FloatPair.h"

namespace kol {

float ReadRequiredFloat(const XmlNode& node, const std::string& key) {
    float value = 0.0f;
    // A text that is present but does not parse gets the same error as a missing key.
    if (!StringToFloat(node.GetStringRequired(key), value)) {
        RaiseXmlNodeError(node, key);
    }
    return value;
}

int ReadRequiredInt(const XmlNode& node, const std::string& key) {
    int value = 0;
    if (!StringToInt(node.GetStringRequired(key), value)) {
        RaiseXmlNodeError(node, key);
    }
    return value;
}

FloatPoint ReadRequiredPair(const XmlNode& node, const std::string& key) {
    FloatPoint pair;
    if (!ParseFloatPair(node.GetStringRequired(key), pair)) {
        RaiseXmlNodeError(node, key);
    }
    return pair;
}

}  // namespace kol
