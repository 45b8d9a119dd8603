/*
 * Reads ball animation lengths from the board screen's properties, turning values such as -2
 * seconds into 0.
 */
#include "game/board/field/BallTime.h"

#include "engine/core/resources/SettingsNode.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

float ReadBallTime(const FieldDrawContext& context, const std::string& key) {
    const float seconds = context.GetScreen().GetPropertiesNode()->GetFloat(key, 1.0f);
    return seconds > 0.0f ? seconds : 0.0f;
}

}  // namespace Ombrion
