/*
 * Checks that the freeplay layout exists, has a Samples child and holds the needed TImage objects
 * there. Each gap is reported as FreeplayScreenObjectMissing, and any engine Exception during the
 * check as FreeplayScreenUnreadable.
 */
#include "tools/koldatacheck/FreeplayScreenObjectCheck.h"

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "tools/koldatacheck/LevelScreenObjects.h"

namespace kol::impl {

namespace {

void CheckSamples(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(kFreeplayScreenLayout, layout)) {
        failures.push_back(
            {GameDataRule::FreeplayScreenObjectMissing, kFreeplayScreenLayout, "no such layout"});
        return;
    }
    const std::string samplesPath = std::string(kFreeplayScreenLayout) + "/Samples";
    RefCounterPtr<SettingsNode> samples;
    // Without Samples none of the images can be looked up, so one failure at
    // ".../Freeplay/Samples" ends the check.
    if (!layout->GetChild("Samples", false, samples)) {
        failures.push_back({GameDataRule::FreeplayScreenObjectMissing, samplesPath, "no samples"});
        return;
    }
    std::vector<NeededObject> needed;
    AddAll(needed, "TImage", {"Thumb", "ThumbLocked", "BulletAvailable", "BulletBlocked", "Tile0"});
    CheckNeededObjects(*samples, samplesPath, needed, GameDataRule::FreeplayScreenObjectMissing, failures);
}

}  // namespace

void CheckFreeplayScreenObjects(GameDataFailures& failures) {
    try {
        // Failures added before an exception stay in the list alongside the unreadable one.
        CheckSamples(failures);
    } catch (const Exception& failure) {
        failures.push_back(
            {GameDataRule::FreeplayScreenUnreadable, kFreeplayScreenLayout, failure.GetMessage()});
    }
}

}  // namespace kol::impl
