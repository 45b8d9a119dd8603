/*
 * Checks that every sound event named by a menu layout exists among the events of "xml/sfx", that
 * each use is listed with its layout and object, and that a missing event is refused.
 * LayoutSoundData::Write puts one framework settings document and the sound events into a
 * LoaderDataFolder. The check or the listing then reads them, with "framework/Screens" as the
 * screens and "framework/Styler" as a single layout. Refusal cases start from the complete data
 * and drop one event, so each case expects exactly one failure at the layout that names that
 * event.
 */
#include "tools/koldatacheck/LayoutSoundEventCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "tools/koldatacheck/tests/FailureSummary.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

// Reported both as the failing layout and as the start of each listed object's path, since each
// screen under framework/Screens is named by its full path.
const std::string kScreen = "framework/Screens/Menu";

// A layout whose objects name sound events in every way the engine reads
// them, one of them in a panel and one on a page of a slide show, with a
// single layout's sound, and the events of "xml/sfx".
struct LayoutSoundData {
    // The Quiet text input has no SoundActive and names "unplayed", which events lacks, so the
    // pass test fails if its SoundSource is read anyway. Events appear both as element text
    // (Theme, hover) and as an Event child (Ding, Mute's SoundPressed).
    std::string objects =
        "<TSound><Ding><Event>ding</Event></Ding></TSound>"
        "<TMusic><Theme>theme</Theme></TMusic>"
        "<TPanel><Side><TButton><Ok><SoundMouseover>hover</SoundMouseover><SoundPressed>click</SoundPressed>"
        "</Ok></TButton></Side></TPanel>"
        "<TCheckBox><Mute><SoundPressed><Event>toggle</Event></SoundPressed></Mute></TCheckBox>"
        "<TSpriteAni><Bird><Sound>chirp</Sound></Bird></TSpriteAni>"
        "<TParticleEmitter><Sparks><Sound>fizz</Sound></Sparks></TParticleEmitter>"
        "<TEdit><Name><SoundActive>1</SoundActive><SoundSource>typing</SoundSource></Name>"
        "<Quiet><SoundSource>unplayed</SoundSource></Quiet></TEdit>";
    // Written under SlideScreens/Page1 of the menu, so it is reported under kScreen rather than as
    // a layout of its own.
    std::string page = "<TButton><Next><SoundPressed>page_turn</SoundPressed></Next></TButton>";
    std::string single = "<TSound><Corner><Event>glint</Event></Corner></TSound>";
    // Holds every event named above except "unplayed", each once, so removing any one leaves
    // exactly one object without its event.
    std::vector<std::string> events = {"ding",  "theme", "hover",  "click",     "toggle",
                                       "chirp", "fizz",  "typing", "page_turn", "glint"};

    void Write(const testing::LoaderDataFolder& data) const {
        // Builds one settings document in which the menu screen holds the objects and a slide
        // page, and Styler holds the single layout's sound.
        data.WriteFrameworkSettings("<Screens><Menu>" + objects + "<SlideScreens><Page1>" + page +
                                    "</Page1></SlideScreens></Menu></Screens><Styler>" + single +
                                    "</Styler>");
        data.WriteGameData("xml/sfx.xml", "<sfx>" + testing::SoundEvents(events) + "</sfx>");
    }
};

GameDataFailures Check(const LayoutSoundData& sounds) {
    testing::LoaderDataFolder data;
    sounds.Write(data);
    GameDataFailures failures;
    // The first list holds roots whose children are layouts, and the second holds layouts checked
    // as a whole. So the menu is reported as framework/Screens/Menu and the Styler sound as
    // framework/Styler.
    CheckLayoutSoundEvents({"framework/Screens"}, {"framework/Styler"}, failures);
    return failures;
}

TEST(LayoutSoundEventCheck, PassesLayoutsWhoseEventsAreThere) {
    for (const GameDataFailure& failure : Check(LayoutSoundData())) {
        // Each unexpected failure is printed on its own, so the log shows which object and event
        // went wrong.
        ADD_FAILURE() << DescribeFailure(failure);
    }
}

// Each event the layouts name, and where; a text input's sound only when it plays.
TEST(LayoutSoundEventCheck, ListsTheEventsOfEveryObjectThatPlaysOne) {
    testing::LoaderDataFolder data;
    LayoutSoundData().Write(data);
    std::vector<std::string> listed;
    for (const SoundEventUse& use : ListLayoutSoundEvents({"framework/Screens"}, {"framework/Styler"})) {
        // what is the object's path under its layout plus the property that named the event.
        // TSound and TMusic carry no property, because their event is their own content.
        listed.push_back(use.where + " | " + use.what + " | " + use.event);
    }
    const std::string menu = kScreen + " | " + kScreen;
    // The order follows the document: the menu's objects, then its slide page, then the single
    // layout. Quiet has no entry.
    EXPECT_EQ(listed, (std::vector<std::string>{
                          menu + "/TSound/Ding | ding",
                          menu + "/TMusic/Theme | theme",
                          menu + "/TPanel/Side/TButton/Ok SoundMouseover | hover",
                          menu + "/TPanel/Side/TButton/Ok SoundPressed | click",
                          menu + "/TCheckBox/Mute SoundPressed | toggle",
                          menu + "/TSpriteAni/Bird Sound | chirp",
                          menu + "/TParticleEmitter/Sparks Sound | fizz",
                          menu + "/TEdit/Name SoundSource | typing",
                          menu + "/SlideScreens/Page1/TButton/Next SoundPressed | page_turn",
                          "framework/Styler | framework/Styler/TSound/Corner | glint",
                      }));
}

TEST(LayoutSoundEventCheck, RefusesAnEventThatTheSoundsLack) {
    const struct {
        const char* event;
        std::string where;
        std::string detail;
    } cases[] = {
        {"ding", kScreen, "TSound/Ding: no event \"ding\""},
        {"theme", kScreen, "TMusic/Theme: no event \"theme\""},
        {"click", kScreen, "TButton/Ok SoundPressed: no event \"click\""},
        {"toggle", kScreen, "TCheckBox/Mute SoundPressed: no event \"toggle\""},
        {"chirp", kScreen, "TSpriteAni/Bird Sound: no event \"chirp\""},
        {"fizz", kScreen, "TParticleEmitter/Sparks Sound: no event \"fizz\""},
        {"typing", kScreen, "TEdit/Name SoundSource: no event \"typing\""},
        {"page_turn", kScreen, "SlideScreens/Page1/TButton/Next SoundPressed: no event \"page_turn\""},
        {"glint", "framework/Styler", "TSound/Corner: no event \"glint\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        const GameDataFailures failures =
            Check(Planted(LayoutSoundData(), [&c](LayoutSoundData& s) { RemoveName(s.events, c.event); }));
        EXPECT_EQ(Summarise(failures),
                  (std::vector<std::string>{Summary(GameDataRule::LayoutSoundEventMissing, c.where)}));
        // front() is read only when a failure exists; when there is none, the EXPECT_EQ above has
        // already reported it.
        if (!failures.empty()) {
            EXPECT_NE(failures.front().detail.find(c.detail), std::string::npos) << failures.front().detail;
        }
    }
}

}  // namespace
}  // namespace kol::impl
