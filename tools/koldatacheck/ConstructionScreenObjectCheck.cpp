/*
 * Checks the city's map layout and controls layout against what the construction screens look up,
 * and appends a GameDataFailure for each gap. CheckConstructionScreenObjects reads the game tuning
 * to get the building and benefit counts. It then runs CheckMap and CheckControls, each wrapped in
 * CheckReadable, so an engine exception in one still lets the other run. Each check wraps its
 * layout node, path and failure list in a CheckedLayout, and the shared helpers FindSetting and
 * CheckPictures report failures at paths relative to that layout. Picture names are built from a
 * template's source setting plus building numbers, frame indices or benefit suffixes, and each
 * name is checked as a stored resource.
 */
#include "tools/koldatacheck/ConstructionScreenObjectCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TObjectResourceKeys.h"
#include "game/state/GameStateTuning.h"
#include "tools/koldatacheck/GameTuningCheck.h"
#include "tools/koldatacheck/LayoutObjectWalk.h"
#include "tools/koldatacheck/LevelScreenObjects.h"
#include "tools/koldatacheck/StoredResource.h"

namespace kol::impl {

namespace {

using Ombrion::BuildingBenefit;
using Ombrion::BuildingsTuning;

// One layout being checked, with the failures it adds to.
struct CheckedLayout {
    // Borrowed, not owned: the node and the failure list must outlive the CheckedLayout, which
    // each check keeps only on its own stack frame.
    SettingsNode& node;
    std::string path;
    GameDataFailures& failures;

    // Joins the layout path and where with "/", or uses the layout path alone when where is empty:
    // "project/Screens/Construction" and "BuildingTemplate" give
    // "project/Screens/Construction/BuildingTemplate".
    void Refuse(GameDataRule rule, const std::string& where, const std::string& detail) const {
        failures.push_back({rule, path + (where.empty() ? "" : "/" + where), detail});
    }
};

// The settings child at the key of the node, or a failure naming it.
RefCounterPtr<SettingsNode> FindSetting(const CheckedLayout& layout, SettingsNode& node,
                                        const std::string& key) {
    // Stays null when the key is absent, so every caller tests the result before using it.
    RefCounterPtr<SettingsNode> child;
    if (!node.GetChild(key, false, child)) {
        // Keeps the node's path past the layout's own path, so a failure on the layout node itself
        // names the layout alone. Below the layout, the leading separator is dropped because
        // Refuse adds its own "/". This relies on node lying within the layout.
        const std::string where = node.GetPath().substr(layout.path.size());
        layout.Refuse(GameDataRule::ConstructionLayoutSettingMissing, where.empty() ? "" : where.substr(1),
                      "no \"" + key + "\"");
    }
    return child;
}

void CheckPictures(const CheckedLayout& layout, const std::string& where,
                   const std::vector<std::string>& names) {
    // Built once for all names, so every picture of one template fails under the same location.
    const std::string path = layout.path + (where.empty() ? "" : "/" + where);
    for (const std::string& name : names) {
        CheckStoredResource(name, GameDataRule::ConstructionPictureMissing, path,
                            "the picture \"" + name + "\" is missing", layout.failures);
    }
}

// --- The map ---

void CheckMapObjects(const CheckedLayout& map) {
    std::vector<NeededObject> needed;
    AddAll(needed, "TParticleEmitter", {"BuildingBuilt", "BuildingMouseover"});
    needed.push_back({"TPanel", "FireworkPanel"});
    CheckNeededObjects(map.node, map.path, needed, GameDataRule::ConstructionScreenObjectMissing,
                       map.failures);
}

void CheckBuildingPlaces(const CheckedLayout& map, int32_t buildingCount) {
    for (int32_t number = 1; number <= buildingCount; ++number) {
        // Buildings are numbered from 1, with super buildings after the ordinary ones, so a key
        // must exist for each number up to the count.
        const std::string key = AppendNumber("Properties/BuildingPositions/Building_", number);
        bool missing = false;
        // Only presence matters: the value read is discarded, and the missing flag decides.
        map.node.GetString(key, std::string(), &missing);
        if (missing) {
            // The key itself is the location, for example
            // ".../Construction/Properties/BuildingPositions/Building_3".
            map.Refuse(GameDataRule::ConstructionLayoutSettingMissing, key, "no place for the building");
        }
    }
}

// Building N's image of the template: its Source, N and the suffix.
void CheckBuildingImages(const CheckedLayout& map, const std::string& templateName, const std::string& suffix,
                         int32_t buildingCount) {
    // FindSetting has already reported a missing template, so its pictures are skipped.
    const RefCounterPtr<SettingsNode> imageTemplate = FindSetting(map, map.node, templateName);
    if (!imageTemplate) {
        return;
    }
    std::vector<std::string> names;
    for (int32_t number = 1; number <= buildingCount; ++number) {
        names.push_back(AppendNumber(imageTemplate->GetString("Source{ff}"), number) + suffix);
    }
    CheckPictures(map, templateName, names);
}

// The frames "<Source><suffix>/<frame>" of a frame animation's template for
// each suffix.
void CheckFrames(const CheckedLayout& map, const std::string& templateName,
                 const std::vector<std::string>& suffixes) {
    const RefCounterPtr<SettingsNode> animation = FindSetting(map, map.node, templateName);
    if (!animation) {
        return;
    }
    // The picture source comes from the nested FrameTemplate, not from the animation node.
    const RefCounterPtr<SettingsNode> frame = FindSetting(map, *animation, "FrameTemplate");
    const int32_t frames = animation->GetInt("Frames{ff}", 0);
    // A missing FrameTemplate ends the check before Frames is judged, so the template gets only
    // one failure.
    if (!frame) {
        return;
    }
    // A Frames value below 1 would produce no picture names, so it is reported at
    // "<template>/Frames" instead.
    if (frames < 1) {
        map.Refuse(GameDataRule::ConstructionLayoutSettingMissing, templateName + "/Frames", "no frames");
        return;
    }
    std::vector<std::string> names;
    for (const std::string& suffix : suffixes) {
        // Frame indices run from 0 to Frames - 1 for each suffix: with 10 buildings and Frames 4,
        // BuildingAniTemplate yields 40 names.
        for (int32_t index = 0; index < frames; ++index) {
            names.push_back(AppendNumber(frame->GetString("Source{ff}") + suffix + "/", index));
        }
    }
    CheckPictures(map, templateName, names);
}

void CheckMap(const BuildingsTuning& buildings, GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> node;
    // Without the layout nothing else of the map can be checked, so one failure names it and the
    // map check ends.
    if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(kConstructionMapLayout, node)) {
        failures.push_back(
            {GameDataRule::ConstructionScreenObjectMissing, kConstructionMapLayout, "no such layout"});
        return;
    }
    const CheckedLayout map{*node, kConstructionMapLayout, failures};
    // Super buildings are numbered after the ordinary ones, so this total is the highest building
    // number.
    const int32_t count = buildings.buildingsCount + buildings.superBuildingsCount;
    CheckMapObjects(map);
    CheckBuildingPlaces(map, count);
    // Every building has a built image, but only ordinary ones have a gold image: with
    // buildingsCount 8 and superBuildingsCount 2 this checks 10 "_built" and 8 "_gold" pictures.
    CheckBuildingImages(map, "BuildingTemplate", "_built", count);
    CheckBuildingImages(map, "BuildingGoldTemplate", "_gold", buildings.buildingsCount);
    std::vector<std::string> numbers;
    // The building animation is checked once per building, and its suffix is the decimal building
    // number.
    for (int32_t number = 1; number <= count; ++number) {
        numbers.push_back(std::to_string(number));
    }
    CheckFrames(map, "BuildingAniTemplate", numbers);
    // The builder animation has a single set of frames, so one empty suffix puts its frames
    // directly under its source.
    CheckFrames(map, "BuilderAniTemplate", {""});
}

// --- The controls ---

std::vector<NeededObject> ListControlObjects() {
    // Every panel that CheckSidePanel, CheckChooser and CheckSlides open is listed here, so their
    // silent return on a missing panel leaves just the one failure from this list.
    std::vector<NeededObject> needed;
    AddAll(needed, "TPanel",
           {"DisplaySelection", "ResourceAmountPanel", "MenuPanel", "DescriptionPanel", "BlueprintPanel",
            "BuildPanel", "UpgradePanel", "DonePanel"});
    AddAll(needed, "TText", {"BalanceText", "BuildingName", "Description"});
    AddAll(needed, "TButton", {"Menu", "Zoom", "Up", "Down", "Play"});
    // The balance's burst, the chooser's unlock and the pattern of a spent stone's trail.
    AddAll(needed, "TParticleEmitter", {"StonesPE", "Unlock", "UseStone"});
    return needed;
}

// What one side panel looks up within itself, and the icon samples it makes
// its benefit icons from.
struct SidePanel {
    // The TPanel looked up in the controls' layout, inside which objects are checked and whose
    // sample keys hold a Source that each icon suffix is appended to.
    const char* name;
    std::vector<NeededObject> objects;
    std::vector<const char*> samples;
};

std::vector<SidePanel> ListSidePanels() {
    // The two cost texts are shared by the build and upgrade panels, which copy this list and
    // extend it.
    const std::vector<NeededObject> cost = {{"TText", "CostValue"}, {"TText", "CostValueTooExpensive"}};
    std::vector<NeededObject> build = cost;
    AddAll(build, "TText", {"BenefitDescription"});
    build.push_back({"TButton", "Build"});
    build.push_back({"TParticleEmitter", "BuildPE"});
    std::vector<NeededObject> upgrade = cost;
    AddAll(upgrade, "TText", {"BenefitDescription", "UpgradeDescription"});
    upgrade.push_back({"TButton", "Upgrade"});
    upgrade.push_back({"TParticleEmitter", "UpgradePE"});
    // BlueprintPanel has no samples, so no icon pictures are checked for it, and DonePanel has
    // only the upgraded sample.
    return {{"BlueprintPanel", {{"TButton", "GetBlueprint"}}, {}},
            {"BuildPanel", build, {"BenefitIconSample"}},
            {"UpgradePanel", upgrade, {"BenefitIconSample", "UpgradedBenefitIconSample"}},
            {"DonePanel", {{"TText", "UpgradeDescription"}}, {"UpgradedBenefitIconSample"}}};
}

// The lower-case benefit keys of a tool benefit: the time tool's building
// gives the clock in timed play and the octopus without time.
std::vector<std::string> ToolKeys(const BuildingBenefit& benefit) {
    // The key is lower-cased, but the Tool2 test compares the text as written: "Tool2" gives
    // "tool2_timed" and "tool2_zen", while "tool2" or "Tool1" gives a single key.
    const std::string key = ToLowerUtf8(benefit.text);
    if (benefit.text == "Tool2") {
        return {key + "_timed", key + "_zen"};
    }
    return {key};
}

// The suffixes of the icons a side panel's sample makes, over every building:
// a tool's key ("_upgrade" for the upgraded benefit), a "Gold" building's
// coins, a super building's "building<N>".
std::vector<std::string> ListIconSuffixes(const std::string& panel, const std::string& sample,
                                          const BuildingsTuning& buildings) {
    // The sample's name alone decides whether the upgraded tool keys are used.
    const bool upgraded = sample == "UpgradedBenefitIconSample";
    int32_t goldCount = 0;
    std::vector<std::string> suffixes;
    for (const BuildingBenefit& benefit : buildings.benefits) {
        // Gold benefits add no key of their own; their number only sets the range of coin suffixes
        // below.
        goldCount += benefit.kind == BuildingBenefit::Gold ? 1 : 0;
        if (benefit.kind == BuildingBenefit::Tool) {
            for (const std::string& key : ToolKeys(benefit)) {
                suffixes.push_back(upgraded ? key + "_upgrade" : key);
            }
        }
    }
    // The coin a step moves to is "coin"; the coin reached is "coin" and one
    // more than the account's coin after a build (upgrade panel) or an
    // upgrade (done panel): each "Gold" building raises it twice.
    if (goldCount > 0 && (panel == "BuildPanel" || (panel == "UpgradePanel" && upgraded))) {
        // BuildPanel's only sample and UpgradePanel's upgraded sample show the single "coin" icon.
        suffixes.emplace_back("coin");
    } else if (goldCount > 0) {
        // UpgradePanel's plain sample and DonePanel's upgraded sample run from first to first + 2
        // x gold - 2. With 3 Gold benefits, UpgradePanel needs coin2 to coin6 and DonePanel coin3
        // to coin7; with 1, only coin2 or coin3.
        const int32_t first = panel == "UpgradePanel" ? 2 : 3;
        for (int32_t coin = first; coin <= first + 2 * goldCount - 2; ++coin) {
            suffixes.push_back(AppendNumber("coin", coin));
        }
    }
    // Super buildings' icons appear on every panel except UpgradePanel: with buildingsCount 8 and
    // superBuildingsCount 2 the suffixes are building9 and building10.
    if (panel != "UpgradePanel") {
        const int32_t count = buildings.buildingsCount + buildings.superBuildingsCount;
        for (int32_t number = buildings.buildingsCount + 1; number <= count; ++number) {
            suffixes.push_back(AppendNumber("building", number));
        }
    }
    return suffixes;
}

void CheckSidePanel(const CheckedLayout& ui, const SidePanel& panel, const BuildingsTuning& buildings) {
    // A missing panel is already reported from ListControlObjects, so it is skipped silently here.
    const RefCounterPtr<SettingsNode> node = FindObjectSettings(ui.node, "TPanel", panel.name);
    if (!node) {
        return;
    }
    // Objects are looked up inside the panel, and failures name the panel's own path.
    CheckNeededObjects(*node, node->GetPath(), panel.objects, GameDataRule::ConstructionScreenObjectMissing,
                       ui.failures);
    for (const std::string sample : panel.samples) {
        const RefCounterPtr<SettingsNode> settings = FindSetting(ui, *node, sample);
        if (!settings) {
            continue;
        }
        std::vector<std::string> names;
        for (const std::string& suffix : ListIconSuffixes(panel.name, sample, buildings)) {
            // Source and suffix are joined with no separator between them.
            names.push_back(settings->GetString("Source{ff}") + suffix);
        }
        // The location is the panel's path past the layout path and its separator, followed by the
        // sample key.
        CheckPictures(ui, node->GetPath().substr(ui.path.size() + 1) + "/" + sample, names);
    }
}

void CheckChooser(const CheckedLayout& ui, const BuildingsTuning& buildings) {
    const RefCounterPtr<SettingsNode> panel = FindObjectSettings(ui.node, "TPanel", "DisplaySelection");
    if (!panel) {
        return;
    }
    // A missing Samples node is reported but does not stop the thumbnail check below.
    if (const RefCounterPtr<SettingsNode> samples = FindSetting(ui, *panel, "Samples")) {
        std::vector<NeededObject> needed;
        AddAll(needed, "TImage",
               {"BluePrint", "Build", "BuildUnavailable", "Upgrade", "UpgradeUnavailable", "AllDone",
                "Overlay", "Lock", "Marker"});
        needed.push_back({"TText", "TextOverlay"});
        needed.push_back({"TParticleEmitter", "Effect"});
        CheckNeededObjects(*samples, samples->GetPath(), needed,
                           GameDataRule::ConstructionScreenObjectMissing, ui.failures);
    }
    const RefCounterPtr<SettingsNode> thumbnail = FindSetting(ui, *panel, "SelectionBuildingSample");
    if (!thumbnail) {
        return;
    }
    std::vector<std::string> names;
    const int32_t count = buildings.buildingsCount + buildings.superBuildingsCount;
    for (int32_t number = 1; number <= count; ++number) {
        // The thumbnail reads "Source", unlike the "Source{ff}" of the map templates and icon
        // samples.
        const std::string picture = AppendNumber(thumbnail->GetString("Source"), number);
        names.push_back(picture);
        names.push_back(picture + "_blueprint");
        // Only ordinary buildings have a gold thumbnail: 8 ordinary and 2 super buildings give 10
        // x 2 + 8 = 28 names.
        if (number <= buildings.buildingsCount) {
            names.push_back(picture + "_gold");
        }
    }
    CheckPictures(ui, panel->GetPath().substr(ui.path.size() + 1) + "/SelectionBuildingSample", names);
}

// Each sliding panel needs its slide.
void CheckSlides(const CheckedLayout& ui) {
    for (const char* name : {"DisplaySelection", "ResourceAmountPanel", "MenuPanel"}) {
        if (const RefCounterPtr<SettingsNode> panel = FindObjectSettings(ui.node, "TPanel", name)) {
            // The returned node is unused; only the failure FindSetting adds when "Move" is absent
            // matters.
            FindSetting(ui, *panel, "Move");
        }
    }
}

// The animations the controls start by code and wait for: without them the
// description never shows and no story or how-to-play popup ever opens.
void CheckAnimations(GameDataFailures& failures) {
    // Failures are located in the animations resource and labelled with the controls' layout.
    const std::string where = std::string(kAnimationsResource) + ": " + kConstructionUILayout;
    try {
        const AnimationLibrary library(kConstructionUILayout);
        std::vector<std::string> conditions;
        // Only the entry's direct child elements are scanned for their start condition.
        for (RefCounterPtr<XmlNode> child = library.GetEntry().GetFirstChildElement(); child;
             child = child->GetNextSiblingElement()) {
            conditions.push_back(child->GetString("StartConditionParam"));
        }
        for (const char* name : {"open_DownButton", "open_PlayButton"}) {
            if (!FindAnimationElement(library.GetEntry(), name)) {
                failures.push_back({GameDataRule::ConstructionAnimationMissing, where,
                                    std::string("no animation \"") + name + "\""});
            }
        }
        for (const char* condition : {"showdescription", "hidedescription", "popupbuttons"}) {
            // A condition counts as present only on an exact, case-sensitive match with some
            // child's StartConditionParam.
            if (std::find(conditions.begin(), conditions.end(), condition) == conditions.end()) {
                failures.push_back({GameDataRule::ConstructionAnimationMissing, where,
                                    std::string("no animation started by \"") + condition + "\""});
            }
        }
    } catch (const Exception& failure) {
        // A load or read error of the library becomes one failure, and the remaining animation
        // checks are skipped.
        failures.push_back({GameDataRule::ConstructionAnimationMissing, where, failure.GetMessage()});
    }
}

void CheckControls(const BuildingsTuning& buildings, GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> node;
    if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(kConstructionUILayout, node)) {
        failures.push_back(
            {GameDataRule::ConstructionScreenObjectMissing, kConstructionUILayout, "no such layout"});
        // The animation check is skipped as well when the layout is missing.
        return;
    }
    const CheckedLayout ui{*node, kConstructionUILayout, failures};
    CheckNeededObjects(ui.node, ui.path, ListControlObjects(), GameDataRule::ConstructionScreenObjectMissing,
                       failures);
    for (const SidePanel& panel : ListSidePanels()) {
        CheckSidePanel(ui, panel, buildings);
    }
    CheckChooser(ui, buildings);
    CheckSlides(ui);
    CheckAnimations(failures);
}

// A layout the engine cannot load is named once, and the other is still checked.
template <typename Check>
void CheckReadable(const char* path, Check check, const BuildingsTuning& buildings,
                   GameDataFailures& failures) {
    try {
        // Failures the check appended before throwing stay in the list. Only Exception is caught,
        // so other exception types pass through.
        check(buildings, failures);
    } catch (const Exception& failure) {
        failures.push_back({GameDataRule::ConstructionScreenUnreadable, path, failure.GetMessage()});
    }
}

}  // namespace

bool IsBenefitTextPrefix(const std::string& layoutPath, const SettingsNode& object) {
    // The object's type is not tested: any object with one of these names in the controls' layout
    // qualifies.
    const std::string name = object.GetName();
    return layoutPath == kConstructionUILayout &&
           (name == "BenefitDescription" || name == "UpgradeDescription");
}

void CheckConstructionScreenObjects(GameDataFailures& failures) {
    // The game refuses a tuning it cannot read, and the game data check says so.
    RefCounterPtr<Ombrion::GameStateTuning> tuning;
    // A non-empty refusal leaves the tuning unusable, so the city check adds nothing rather than
    // work without building counts.
    if (!ReadGameTuning(tuning).empty()) {
        return;
    }
    // The map is checked before the controls, and both read the same BuildingsTuning.
    CheckReadable(kConstructionMapLayout, CheckMap, tuning->buildings, failures);
    CheckReadable(kConstructionUILayout, CheckControls, tuning->buildings, failures);
}

}  // namespace kol::impl
