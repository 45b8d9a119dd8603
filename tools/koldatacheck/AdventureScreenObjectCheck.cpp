#include "tools/koldatacheck/AdventureScreenObjectCheck.h"

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "engine/ui/TPackedImage.h"
#include "game/state/ToolRecord.h"
#include "tools/koldatacheck/LayoutObjectIndex.h"

namespace kol::impl {

namespace {

constexpr const char kBackdropSample[] = "Properties/TObjects/BackgroundSample";

// The sections of the properties from which the screen's board times its
// build-up (a level's, a minigame's) and its take-down (solved, lost).
constexpr const char* kFieldAnimations[] = {"FieldAppears", "MinigameFieldAppears", "FieldSolvedDisappears",
                                            "FieldLostDisappears"};

// A T-object the screen or one of its panels looks up by type and id.
struct NeededObject {
    std::string typeName;
    std::string id;
};

void AddAll(std::vector<NeededObject>& needed, const std::string& typeName,
            const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        needed.push_back({typeName, id});
    }
}

// Each tool's ready and waiting images, plain and upgraded, its two emitters
// and its price, and what the tools panel shares between them.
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

std::vector<NeededObject> ListNeededObjects() {
    std::vector<NeededObject> needed;
    AddAll(needed, "TPanel", {"UI", "Time", "Resources", "BonusAccount", "Tools", "TileAwards"});
    AddAll(needed, "TText", {"LevelIndex", "BonusMoney"});
    needed.push_back({"TButton", "Menu"});
    // The stone drawer's image, the bonus account's coin and lock, the time
    // bar's two parts and the resource targets' bars and marks.
    AddAll(needed, "TImage",
           {"Stone", "Coin", "TimeLock", "TimeProgress", "ExtraTimeProgress", "ResourceProgress1",
            "ResourceProgress2", "ResourceProgress3", "ResourceDone1", "ResourceDone2", "ResourceDone3",
            "MinigameProgress"});
    // The patterns of the trails (to the resource targets, the bonus account
    // and, from the time tool, the time bar), the bonus account's effects and
    // the first move's hint.
    AddAll(needed, "TParticleEmitter",
           {"SymbolTrail", "BonusTrail", "BonusTime", "BonusTimeUp", "CoinG", "NotEnoughMoney", "MatchHelp"});
    AddToolObjects(needed);
    return needed;
}

bool ResolvesAsPackedImage(const std::string& name) {
    RefCounterPtr<InputStream> stream;
    return FindPackedImage(name) || ResourceLoader::GetInstance()->GetResourceRepository()->TryOpenResource(
                                        ResourceLocator(name), stream);
}

void CheckBackdrops(SettingsNode& layout, GameDataFailures& failures) {
    const std::string where = std::string(kAdventureScreenLayout) + "/" + kBackdropSample;
    RefCounterPtr<SettingsNode> sample;
    if (!layout.GetChild(kBackdropSample, false, sample)) {
        failures.push_back({GameDataRule::AdventureBackdropMissing, where, "no backdrop sample"});
        return;
    }
    const std::string source = sample->GetString("Source");
    if (source.empty()) {
        failures.push_back({GameDataRule::AdventureBackdropMissing, where, "no Source"});
        return;
    }
    for (int number = 1; number <= kAdventureBackdropCount; ++number) {
        const std::string name = AppendNumber(source, number);
        if (!ResolvesAsPackedImage(name)) {
            failures.push_back({GameDataRule::AdventureBackdropMissing, where,
                                "the packed image \"" + name + "\" is missing"});
        }
    }
}

void CheckFieldAnimations(SettingsNode& layout, GameDataFailures& failures) {
    for (const char* name : kFieldAnimations) {
        const std::string key = std::string("Properties/") + name;
        RefCounterPtr<SettingsNode> section;
        if (!layout.GetChild(key, false, section)) {
            failures.push_back({GameDataRule::AdventureFieldAnimationMissing,
                                std::string(kAdventureScreenLayout) + "/" + key, "no section"});
        }
    }
}

void CheckLayout(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(kAdventureScreenLayout, layout)) {
        failures.push_back(
            {GameDataRule::AdventureScreenObjectMissing, kAdventureScreenLayout, "no such layout"});
        return;
    }
    const LayoutObjectIndex index(*layout);
    for (const NeededObject& object : ListNeededObjects()) {
        const LayoutObjectPresence presence = index.Find(object.typeName, object.id);
        if (presence != LayoutObjectPresence::Found) {
            failures.push_back(
                {GameDataRule::AdventureScreenObjectMissing, kAdventureScreenLayout,
                 DescribeAbsence(object.typeName, object.id, presence, kAdventureScreenLayout)});
        }
    }
    CheckFieldAnimations(*layout, failures);
    CheckBackdrops(*layout, failures);
}

}  // namespace

void CheckAdventureScreenObjects(GameDataFailures& failures) {
    try {
        CheckLayout(failures);
    } catch (const Exception& failure) {
        failures.push_back(
            {GameDataRule::AdventureScreenUnreadable, kAdventureScreenLayout, failure.GetMessage()});
    }
}

}  // namespace kol::impl
