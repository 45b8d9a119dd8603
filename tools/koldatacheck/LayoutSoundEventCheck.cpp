/*
 * Collects every sound event that objects in the engine's layouts name, then checks them with
 * CheckSoundEventUses. ForEachLayout feeds LayoutSounds one layout at a time. LayoutSounds
 * remembers the current layout path and appends uses to a vector that the caller owns. It walks
 * the main list and each slide page, descending into every object that holds a list. Uses with an
 * empty event are dropped before the check.
 */
#include "tools/koldatacheck/LayoutSoundEventCheck.h"

#include "engine/core/base/Exception.h"
#include "engine/ui/TObjectResourceKeys.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/LayoutObjectIndex.h"
#include "tools/koldatacheck/LayoutObjectWalk.h"

namespace kol::impl {

namespace {

// The child elements that hold a sound of an object of the type, each read
// as a sound object's settings.
struct SoundKeys {
    const char* typeName;
    std::vector<const char*> keys;
};

// Each entry is tested against the loaded type, and a listed key that the object lacks is skipped,
// so a button without "SoundPressed" gives one use at most.
const std::vector<SoundKeys> kSoundChildren = {
    {"TButton", {"SoundMouseover", "SoundPressed"}},
    {"TCheckBox", {"SoundMouseover", "SoundPressed"}},
    {"TSpriteAni", {"Sound"}},
    {"TParticleEmitter", {"Sound"}},
};

// A sound object's event, as the engine's sound object reads it.
std::string ReadSoundEvent(const SettingsNode& sound) {
    const std::string event = sound.GetString("Event");
    // A non-empty "Event" wins; e.g. a sound with Event "A" reports "A" whatever else it holds,
    // and only an empty Event falls back to the second read.
    return event.empty() ? sound.GetString("") : event;
}

class LayoutSounds {
public:
    explicit LayoutSounds(std::vector<SoundEventUse>& uses) : uses_(uses) {}

    void ListLayout(const std::string& layoutPath, SettingsNode& layout) {
        // The path is set before the walk because Add stamps each use with it; one LayoutSounds
        // serves every layout in turn.
        layoutPath_ = layoutPath;
        try {
            // An Exception from the main list or from any slide page abandons the rest of that
            // layout, and the uses already added from it are kept.
            ListObjectsOf(layout);
            ForEachSlidePage(layout, [this](SettingsNode& page) { ListObjectsOf(page); });
        } catch (const Exception&) {
            // The layout check names a layout whose objects cannot be walked.
        }
    }

private:
    void ListObjectsOf(SettingsNode& list) {
        WalkLayoutObjects(list, [this](const std::string& typeName, SettingsNode& object) {
            ListObject(typeName, object);
            // This recursion ignores any scope: panels are searched at every depth.
            if (HoldsTObjectList(typeName)) {
                ListObjectsOf(object);
            }
        });
    }

    void ListObject(const std::string& typeName, SettingsNode& object) {
        // The family table makes a "TMusic" count as a "TSound" here.
        if (IsOfType(typeName, "TSound")) {
            Add(object.GetPath(), ReadSoundEvent(object));
        }
        for (const SoundKeys& sounds : kSoundChildren) {
            if (!IsOfType(typeName, sounds.typeName)) {
                continue;
            }
            for (const char* key : sounds.keys) {
                RefCounterPtr<SettingsNode> sound;
                if (object.GetChild(key, false, sound)) {
                    Add(object.GetPath() + " " + key, ReadSoundEvent(*sound));
                }
            }
        }
        // "SoundSource" is read only when "SoundActive" is set; a missing flag reads as false.
        if (IsOfType(typeName, "TEdit") && object.GetBool("SoundActive", false)) {
            Add(object.GetPath() + " SoundSource", object.GetString("SoundSource"));
        }
    }

    void Add(const std::string& what, const std::string& event) {
        // An object with no event adds nothing, so the check never sees an empty name.
        if (!event.empty()) {
            uses_.push_back({layoutPath_, what, event});
        }
    }

    std::vector<SoundEventUse>& uses_;
    std::string layoutPath_;
};

}  // namespace

std::vector<SoundEventUse> ListLayoutSoundEvents(const std::vector<std::string>& listPaths,
                                                 const std::vector<std::string>& singleLayoutPaths) {
    std::vector<SoundEventUse> uses;
    // LayoutSounds holds a reference to the local vector, which outlives it here and is returned
    // once every layout is walked.
    LayoutSounds sounds(uses);
    ForEachLayout(listPaths, singleLayoutPaths,
                  [&sounds](const std::string& layoutPath, SettingsNode& layout) {
                      sounds.ListLayout(layoutPath, layout);
                  });
    return uses;
}

void CheckLayoutSoundEvents(const std::vector<std::string>& listPaths,
                            const std::vector<std::string>& singleLayoutPaths, GameDataFailures& failures) {
    CheckSoundEventUses(ListLayoutSoundEvents(listPaths, singleLayoutPaths),
                        GameDataRule::LayoutSoundEventMissing, failures);
}

void CheckLayoutSoundEvents(GameDataFailures& failures) {
    CheckLayoutSoundEvents(GetLayoutListPaths(), GetSingleLayoutPaths(), failures);
}

}  // namespace kol::impl
