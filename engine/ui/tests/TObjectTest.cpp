/*
 * Tests a single TestTObject built straight from one settings element: its id and path,
 * anchor-based positions against the screen or a parent link, its enabled state, and
 * language-change reloads for originals, copies, clones and destroyed objects. MakeObject rewrites
 * project/Screens/Menu/TTest with one element for each call. FixedParent supplies fixed flags and
 * bounds and counts how often the object asks for them.
 */
#include "engine/ui/TObject.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/Locale.h"
#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestTObject.h"

namespace kol {
namespace {

using testing::TestTObject;

// A container that answers with fixed flags and bounds and counts how often
// its bounds are asked for.
class FixedParent : public TParentObjectLink {
public:
    // Returns the test's flag unchanged.
    bool IsEnabled() const override { return enabled; }
    bool IsInputEnabled() const override { return inputEnabled; }
    // Counts each call, so a test can tell whether anchoring consulted the parent.
    FloatRect GetBounds() const override {
        ++boundsRequests;
        return bounds;
    }

    bool enabled = true;
    bool inputEnabled = true;
    // Left, top, right, bottom; "right" resolving to 110 below shows that the third value is a
    // coordinate, not a width.
    FloatRect bounds{10.0f, 20.0f, 110.0f, 220.0f};
    // Mutable because GetBounds is const.
    mutable int boundsRequests = 0;
};

class TObjectTest : public ::testing::Test {
protected:
    // An object of the element <id> in project/Screens/Menu/TTest.
    RefCounterPtr<TestTObject> MakeObject(const std::string& id, const std::string& keys,
                                          TParentObjectLink* parent = nullptr) {
        // Replaces the whole project settings, so only the newest element exists.
        bed.WriteProjectSettings("<Screens><Menu><TTest><" + id + ">" + keys + "</" + id +
                                 "></TTest></Menu></Screens>");
        return MakeRef<TestTObject>(bed.GetScreen(), GetSettings("project/Screens/Menu/TTest/" + id), parent,
                                    &journal);
    }

    // Fires only the regular listeners; temporary tells them whether the change lasts.
    static void ChangeLanguage(bool temporary) {
        Locale& locale = *Locale::GetInstance();
        locale.GetListeners().Fire(&LocaleEventSink::OnLanguageChanged, locale, temporary);
    }

    testing::TObjectTestBed bed;
    testing::TObjectJournal journal;
};

TEST_F(TObjectTest, TheIdIsTheElementName) {
    const RefCounterPtr<TestTObject> object = MakeObject("Play", "");
    EXPECT_EQ(object->GetId(), "Play");
    EXPECT_EQ(object->GetSettingsPath(), "project/Screens/Menu/TTest/Play");
    EXPECT_EQ(&object->GetScreen(), &bed.GetScreen());
}

// Without a parent link the anchors use a 1024x768 screen. center-100 gives 384 - 100 = 284 at
// scale 1 and 384 - 200 = 184 at scale 2, so offsets are multiplied by the graphics set's scale. A
// single value applies to both axes. In the last case, Center shifts the object by half its size:
// 512 - 50 = 462 and 384 - 20 = 364.
TEST_F(TObjectTest, AnchorsResolveAgainstTheScreenWithoutAParentLink) {
    const struct {
        const char* keys;
        float scale;
        float x;
        float y;
    } cases[] = {
        {"<Position>center,center-100</Position>", 1.0f, 512.0f, 284.0f},
        {"<Position>center,center-100</Position>", 2.0f, 512.0f, 184.0f},
        {"<Position>right-20,bottom</Position>", 1.0f, 1004.0f, 768.0f},
        {"", 1.0f, 0.0f, 0.0f},
        // An unknown word selects nothing.
        {"<Position>middle 5</Position>", 1.0f, 5.0f, 5.0f},
        {"<Position>center</Position><Center>center</Center><Width>100</Width><Height>40</Height>", 1.0f,
         462.0f, 364.0f},
    };
    for (const auto& c : cases) {
        // Each case installs its own graphics set, so the scale of one case does not carry into
        // the next.
        GraphicsSet set;
        set.scale = c.scale;
        testing::SetCurrentGraphicsSet(set);
        const RefCounterPtr<TestTObject> object = MakeObject("Box", c.keys);
        const FloatPoint topLeft = object->GetTopLeft(true);
        EXPECT_FLOAT_EQ(topLeft.x, c.x) << c.keys << " scale " << c.scale;
        EXPECT_FLOAT_EQ(topLeft.y, c.y) << c.keys << " scale " << c.scale;
    }
}

// With a parent link, anchors resolve against its bounds, and a case that uses any anchor asks for
// them exactly once. In the last case, left+5 gives 10 + 5 = 15, and Translation adds 1 to reach
// 16; abs 9 plus Translation 2 gives 11.
TEST_F(TObjectTest, AnchorsResolveAgainstTheParentLinksBounds) {
    FixedParent parent;
    const struct {
        const char* keys;
        FloatRect bounds;
        float x;
        float y;
        int boundsRequests;
    } cases[] = {
        // Without a position the reference point is the parent's top-left corner.
        {"", {10.0f, 20.0f, 110.0f, 220.0f}, 10.0f, 20.0f, 1},
        // The middle is floored.
        {"<Position>center</Position>", {0.0f, 0.0f, 101.0f, 101.0f}, 50.0f, 50.0f, 1},
        // One "right" anchors y to the rectangle's right coordinate as well.
        {"<Position>right</Position>", {10.0f, 20.0f, 110.0f, 220.0f}, 110.0f, 110.0f, 1},
        // An absolute position does not ask the parent.
        {"<Position>abs 7,abs 9</Position>", {10.0f, 20.0f, 110.0f, 220.0f}, 7.0f, 9.0f, 0},
        {"<Position>left+5,abs 9</Position><Translation>1,2</Translation>",
         {10.0f, 20.0f, 110.0f, 220.0f},
         16.0f,
         11.0f,
         1},
    };
    for (const auto& c : cases) {
        parent.bounds = c.bounds;
        parent.boundsRequests = 0;
        const RefCounterPtr<TestTObject> object = MakeObject("Box", c.keys, &parent);
        const FloatPoint topLeft = object->GetTopLeft(true);
        EXPECT_FLOAT_EQ(topLeft.x, c.x) << c.keys;
        EXPECT_FLOAT_EQ(topLeft.y, c.y) << c.keys;
        EXPECT_EQ(parent.boundsRequests, c.boundsRequests) << c.keys;
    }
}

// With false, only the raw offsets remain: right-20 gives -20 and bottom-10 gives -10. The
// Translation is dropped and the bounds are never requested.
TEST_F(TObjectTest, WithoutAnchorNeitherTheParentNorTheTranslationCounts) {
    FixedParent parent;
    const RefCounterPtr<TestTObject> object =
        MakeObject("Box", "<Position>right-20,bottom-10</Position><Translation>5,6</Translation>", &parent);
    const FloatPoint topLeft = object->GetTopLeft(false);
    EXPECT_FLOAT_EQ(topLeft.x, -20.0f);
    EXPECT_FLOAT_EQ(topLeft.y, -10.0f);
    EXPECT_EQ(parent.boundsRequests, 0);
}

// Without a parent, only the object's own Enabled key counts. With one, the object is enabled only
// if both it and the parent are. Optional defaults to false.
TEST_F(TObjectTest, AnObjectIsEnabledOnlyWithItsParent) {
    FixedParent parent;
    const struct {
        const char* keys;
        bool withParent;
        bool parentEnabled;
        bool enabled;
    } cases[] = {
        {"", false, false, true}, {"<Enabled>false</Enabled>", false, false, false}, {"", true, true, true},
        {"", true, false, false}, {"<Enabled>false</Enabled>", true, true, false},
    };
    for (const auto& c : cases) {
        parent.enabled = c.parentEnabled;
        const RefCounterPtr<TestTObject> object = MakeObject("Box", c.keys, c.withParent ? &parent : nullptr);
        EXPECT_EQ(object->IsEnabled(), c.enabled) << c.keys << " parent " << c.withParent << c.parentEnabled;
    }
    EXPECT_FALSE(MakeObject("Box", "")->IsOptional());
    EXPECT_TRUE(MakeObject("Box", "<Optional>true</Optional>")->IsOptional());
}

// A temporary change does not reload, and a lasting one reloads once.
TEST_F(TObjectTest, OnlyALastingLanguageChangeReloads) {
    const RefCounterPtr<TestTObject> object = MakeObject("Box", "");
    ChangeLanguage(true);
    EXPECT_EQ(object->GetReloadCount(), 0);
    ChangeLanguage(false);
    EXPECT_EQ(object->GetReloadCount(), 1);
    // The early listeners are the caches'; T-objects reload after them.
    Locale& locale = *Locale::GetInstance();
    locale.GetEarlyListeners().Fire(&LocaleEventSink::OnLanguageChanged, locale, false);
    EXPECT_EQ(object->GetReloadCount(), 1);
}

// Copy keeps the parent link, the enabled flag and the same settings node, but it does not listen
// for language changes. Clone does listen, so the two journal entries come from the original and
// the clone.
TEST_F(TObjectTest, ACopyIgnoresLanguageChangesButAClonedObjectFollowsThem) {
    FixedParent parent;
    const RefCounterPtr<TestTObject> object = MakeObject("Box", "<Enabled>false</Enabled>", &parent);
    const RefCounterPtr<TestTObject> copy = object->Copy();
    const RefCounterPtr<TObject> clone = object->Clone();
    EXPECT_EQ(copy->GetParentLink(), &parent);
    EXPECT_FALSE(copy->IsEnabled());
    EXPECT_EQ(copy->GetSettings(), object->GetSettings());
    EXPECT_EQ(clone->GetParentLink(), &parent);
    journal.Clear();
    ChangeLanguage(false);
    EXPECT_EQ(object->GetReloadCount(), 1);
    EXPECT_EQ(copy->GetReloadCount(), 0);
    // Clone answers a plain TObject, so the cast is needed to reach the reload count.
    EXPECT_EQ(static_cast<TestTObject&>(*clone).GetReloadCount(), 1);
    EXPECT_EQ(journal.GetEntries(), (std::vector<std::string>{"Reload:Box", "Reload:Box"}));
}

TEST_F(TObjectTest, ADestroyedObjectHearsNoMoreLanguageChanges) {
    RefCounterPtr<TestTObject> object = MakeObject("Box", "");
    // This is the only reference, so Reset destroys the object, and a later change must reach
    // nothing.
    object.Reset();
    journal.Clear();
    ChangeLanguage(false);
    EXPECT_TRUE(journal.GetEntries().empty());
}

}  // namespace
}  // namespace kol
