/*
 * Checks the layouts of the level screen for the panels, objects and property sections that the
 * game looks up by type and id. CheckNeededObjects indexes a list with LayoutObjectIndex and
 * reports each needed object that is not Found. CheckNeededPanel first requires the panel itself.
 * It then takes the panel's settings from FindObjectSettings and checks the objects below it, its
 * own-list objects and its child sections. It returns the panel so that a caller can descend
 * further, as CheckLevelPanels does for "Tools" and then "MainPart". CheckBackdrops checks the
 * numbered packed images named from a sample's "Source".
 */
#include "tools/koldatacheck/LevelScreenObjects.h"

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "engine/ui/TPackedImage.h"
#include "game/state/ToolRecord.h"
#include "tools/koldatacheck/LayoutObjectIndex.h"
#include "tools/koldatacheck/LayoutObjectWalk.h"
#include "tools/koldatacheck/StoredResource.h"

namespace kol::impl {

namespace {

// The path is relative to the layout node, and the same text names the failure's location.
constexpr const char kBackdropSample[] = "Properties/TObjects/BackgroundSample";

}  // namespace

void AddAll(std::vector<NeededObject>& needed, const std::string& typeName,
            const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        needed.push_back({typeName, id});
    }
}

namespace {

// Each tool's ready, waiting and carried images, plain and upgraded, its
// light and idle emitters, its price and the price's background; and what
// the tools share: the greyed time tool and the price's effect.
NeededPanel ListToolsMainPart() {
    // The fields are read by CheckNeededPanel in order: the panel, objects searched through
    // sub-panels, objects of the panel's own list only, and child sections.
    NeededPanel mainPart{{"TPanel", "MainPart"}, {}, {}, {}};
    for (int32_t kind = 0; kind < Ombrion::kToolCount; ++kind) {
        const std::string name = Ombrion::GetToolName(kind);
        // For a tool named N this gives seven images such as "NA", "NUpgradeG" and "NBC", plus the
        // emitters "NL" and "NF" and the text "NC": ten names per tool.
        AddAll(mainPart.objects, "TImage",
               {name + "A", name + "I", name + "G", name + "UpgradeA", name + "UpgradeI", name + "UpgradeG",
                name + "BC"});
        AddAll(mainPart.objects, "TParticleEmitter", {name + "L", name + "F"});
        mainPart.objects.push_back({"TText", name + "C"});
    }
    mainPart.objects.push_back({"TImage", "TimeDisabled"});
    mainPart.objects.push_back({"TParticleEmitter", "CostP"});
    return mainPart;
}

std::vector<NeededPanel> ListLevelPanels(bool withResources) {
    // "Time" and "BonusAccount" are always needed; "Resources" is added only when withResources is
    // set.
    std::vector<NeededPanel> panels = {
        {{"TPanel", "Time"}, {{"TSpriteBase", "TimeProgress"}, {"TSpriteBase", "ExtraTimeProgress"}}, {}, {}},
        // The coin is replaced in the panel's own list as the crystals change.
        {{"TPanel", "BonusAccount"},
         {{"TText", "BonusMoney"},
          {"TParticleEmitter", "CoinG"},
          {"TParticleEmitter", "NotEnoughMoney"},
          {"TObject", "TimeLock"}},
         {{"TObject", "Coin"}},
         {}},
    };
    if (withResources) {
        NeededPanel resources{{"TPanel", "Resources"}, {{"TSpriteBase", "MinigameProgress"}}, {}, {}};
        // Three numbered pairs, 1 to 3, of a progress bar and a done marker.
        for (int n = 1; n <= 3; ++n) {
            resources.objects.push_back({"TSpriteBase", AppendNumber("ResourceProgress", n)});
            resources.objects.push_back({"TObject", AppendNumber("ResourceDone", n)});
        }
        // Without the sample the targets get no bars; the minigame's icon is required.
        resources.sections = {"ResourceIconSample", "MinigameResourceIcon"};
        panels.push_back(resources);
    }
    return panels;
}

}  // namespace

bool FindLayout(const char* path, GameDataRule rule, RefCounterPtr<SettingsNode>& layout,
                GameDataFailures& failures) {
    // The path is looked up in the global settings store; a missing layout yields one failure, and
    // the caller skips its checks.
    if (ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(path, layout)) {
        return true;
    }
    failures.push_back({rule, path, "no such layout"});
    return false;
}

void CheckNeededObjects(SettingsNode& layout, const std::string& layoutPath,
                        const std::vector<NeededObject>& needed, GameDataRule rule,
                        GameDataFailures& failures, LayoutObjectScope scope) {
    // A fresh index is built for each call, walked with the scope given.
    const LayoutObjectIndex index(layout, scope);
    for (const NeededObject& object : needed) {
        const LayoutObjectPresence presence = index.Find(object.typeName, object.id);
        // LoadsOnDemand and Optional fail too, with their own wording from DescribeAbsence.
        if (presence != LayoutObjectPresence::Found) {
            failures.push_back(
                {rule, layoutPath, DescribeAbsence(object.typeName, object.id, presence, layoutPath)});
        }
    }
}

RefCounterPtr<SettingsNode> CheckNeededPanel(SettingsNode& list, const std::string& layoutPath,
                                             const NeededPanel& panel, GameDataRule rule,
                                             GameDataFailures& failures) {
    // CheckNeededObjects returns nothing, so a change in the failure count is the only sign that
    // the panel is missing; its nested checks are then skipped.
    const size_t before = failures.size();
    CheckNeededObjects(list, layoutPath, {panel.panel}, rule, failures);
    if (failures.size() != before) {
        return nullptr;
    }
    // The panel's settings are the first match in document order, found through sub-panels.
    const RefCounterPtr<SettingsNode> node = FindObjectSettings(list, panel.panel.typeName, panel.panel.id);
    const std::string panelPath = node->GetPath();
    // Every nested failure is tagged with the panel's settings path, so it can be told apart from
    // a failure of the layout itself.
    const auto refuse = [&](const std::string& detail) {
        failures.push_back({rule, layoutPath, detail + " (panel " + panelPath + ")"});
    };
    const auto check = [&](const std::vector<NeededObject>& objects, LayoutObjectScope scope) {
        const LayoutObjectIndex index(*node, scope);
        for (const NeededObject& object : objects) {
            const LayoutObjectPresence presence = index.Find(object.typeName, object.id);
            if (presence != LayoutObjectPresence::Found) {
                // The location passed is the quoted panel id, so a message reads like: no TText
                // "X" in "MainPart".
                refuse(DescribeAbsence(object.typeName, object.id, presence, "\"" + panel.panel.id + "\""));
            }
        }
    };
    check(panel.objects, LayoutObjectScope::WithPanels);
    // Own-list objects count only in the panel's own list, as a lookup that does not recurse into
    // sub-panels would find them.
    check(panel.ownObjects, LayoutObjectScope::OwnList);
    for (const std::string& name : panel.sections) {
        RefCounterPtr<SettingsNode> section;
        // Sections must be direct children of the panel's settings; their contents are not
        // checked.
        if (!node->GetChild(name, false, section)) {
            refuse("no section \"" + name + "\" in \"" + panel.panel.id + "\"");
        }
    }
    // The panel is returned even when nested checks failed; null comes back only when the panel
    // itself is absent.
    return node;
}

void CheckLevelPanels(SettingsNode& layout, const std::string& layoutPath, bool withResources,
                      GameDataRule rule, GameDataFailures& failures) {
    for (const NeededPanel& panel : ListLevelPanels(withResources)) {
        CheckNeededPanel(layout, layoutPath, panel, rule, failures);
    }
    // The tools panel's parts are looked up inside "MainPart", itself looked up inside "Tools".
    if (const RefCounterPtr<SettingsNode> tools =
            CheckNeededPanel(layout, layoutPath, {{"TPanel", "Tools"}, {}, {}, {}}, rule, failures)) {
        CheckNeededPanel(*tools, layoutPath, ListToolsMainPart(), rule, failures);
    }
}

void CheckPropertySections(SettingsNode& layout, const std::string& layoutPath,
                           const std::vector<std::string>& sections, GameDataRule rule,
                           GameDataFailures& failures) {
    for (const std::string& name : sections) {
        // Each name is looked up under the layout's "Properties" child, and the failure names the
        // full key.
        const std::string key = "Properties/" + name;
        RefCounterPtr<SettingsNode> section;
        if (!layout.GetChild(key, false, section)) {
            failures.push_back({rule, layoutPath + "/" + key, "no section"});
        }
    }
}

void CheckBackdrops(SettingsNode& layout, const std::string& layoutPath, int count, GameDataRule rule,
                    GameDataFailures& failures) {
    // Every failure of this check names the sample's path, whatever image it concerns.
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
    // A count of zero or less checks no images; e.g. a count of 3 checks the Source name with the
    // numbers 1, 2 and 3 appended.
    for (int number = 1; number <= count; ++number) {
        const std::string name = AppendNumber(source, number);
        // A name with no packed image is passed to CheckStoredResource, which gets the rule, the
        // location and the message to report.
        if (!FindPackedImage(name)) {
            CheckStoredResource(name, rule, where, "the packed image \"" + name + "\" is missing", failures);
        }
    }
}

}  // namespace kol::impl
