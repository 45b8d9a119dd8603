#include "tools/koldatacheck/LevelScreenObjects.h"

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "engine/ui/TPackedImage.h"
#include "game/state/ToolRecord.h"
#include "tools/koldatacheck/LayoutObjectIndex.h"
#include "tools/koldatacheck/StoredResource.h"

namespace kol::impl {

namespace {

constexpr const char kBackdropSample[] = "Properties/TObjects/BackgroundSample";

}  // namespace

void AddAll(std::vector<NeededObject>& needed, const std::string& typeName,
            const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        needed.push_back({typeName, id});
    }
}

void AddToolObjects(std::vector<NeededObject>& needed) {
    needed.push_back({"TPanel", "MainPart"});
    for (int32_t kind = 0; kind < Ombrion::kToolCount; ++kind) {
        const std::string name = Ombrion::GetToolName(kind);
        AddAll(needed, "TImage", {name + "A", name + "I", name + "UpgradeA", name + "UpgradeI"});
        AddAll(needed, "TParticleEmitter", {name + "L", name + "F"});
        needed.push_back({"TText", name + "C"});
    }
    needed.push_back({"TImage", "TimeDisabled"});
    needed.push_back({"TParticleEmitter", "CostP"});
}

void AddAccountAndTimeObjects(std::vector<NeededObject>& needed) {
    needed.push_back({"TText", "BonusMoney"});
    AddAll(needed, "TImage", {"Coin", "TimeLock", "TimeProgress", "ExtraTimeProgress"});
    // The time tool's trails to the time bar and the account's effects.
    AddAll(needed, "TParticleEmitter", {"BonusTime", "BonusTimeUp", "CoinG", "NotEnoughMoney"});
}

bool FindLayout(const char* path, GameDataRule rule, RefCounterPtr<SettingsNode>& layout,
                GameDataFailures& failures) {
    if (ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(path, layout)) {
        return true;
    }
    failures.push_back({rule, path, "no such layout"});
    return false;
}

void CheckNeededObjects(SettingsNode& layout, const std::string& layoutPath,
                        const std::vector<NeededObject>& needed, GameDataRule rule,
                        GameDataFailures& failures) {
    const LayoutObjectIndex index(layout);
    for (const NeededObject& object : needed) {
        const LayoutObjectPresence presence = index.Find(object.typeName, object.id);
        if (presence != LayoutObjectPresence::Found) {
            failures.push_back(
                {rule, layoutPath, DescribeAbsence(object.typeName, object.id, presence, layoutPath)});
        }
    }
}

void CheckPropertySections(SettingsNode& layout, const std::string& layoutPath,
                           const std::vector<std::string>& sections, GameDataRule rule,
                           GameDataFailures& failures) {
    for (const std::string& name : sections) {
        const std::string key = "Properties/" + name;
        RefCounterPtr<SettingsNode> section;
        if (!layout.GetChild(key, false, section)) {
            failures.push_back({rule, layoutPath + "/" + key, "no section"});
        }
    }
}

void CheckBackdrops(SettingsNode& layout, const std::string& layoutPath, int count, GameDataRule rule,
                    GameDataFailures& failures) {
    const std::string where = layoutPath + "/" + kBackdropSample;
    RefCounterPtr<SettingsNode> sample;
    if (!layout.GetChild(kBackdropSample, false, sample)) {
        failures.push_back({rule, where, "no backdrop sample"});
        return;
    }
    const std::string source = sample->GetString("Source");
    if (source.empty()) {
        failures.push_back({rule, where, "no Source"});
        return;
    }
    for (int number = 1; number <= count; ++number) {
        const std::string name = AppendNumber(source, number);
        if (!FindPackedImage(name)) {
            CheckStoredResource(name, rule, where, "the packed image \"" + name + "\" is missing", failures);
        }
    }
}

}  // namespace kol::impl
