/*
 * Checks how StandardScreenFactory turns a screen kind into a layout path and a screen: each
 * kind's folder, the form-factor order of layout names, logging of missing layouts, the cache that
 * the typed getters fill and CreateScreen reads, and the makers kept in StandardScreenRegistry.
 * The fixture builds one ScreenManager lazily and hands out its factory, so every call within a
 * test reaches the same cache. The form factor and the makers are changed through setters outside
 * the factory.
 */
#include "engine/stdscreens/StandardScreenFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/stdscreens/MessageScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/SettingsScreen.h"
#include "engine/stdscreens/StandardScreenRegistry.h"
#include "engine/stdscreens/tests/MessageScreenTestSupport.h"

namespace kol {
namespace {

class StandardScreenFactoryTest : public testing::MessageScreenFixture {
protected:
    // Releases the manager's screens in the body, before the members and the base fixture's
    // destructor drop the manager and the context.
    ~StandardScreenFactoryTest() override {
        if (manager) {
            manager->ReleaseScreens();
        }
    }
    // Makes the context only if the test has not already made it, then makes the manager once;
    // later calls return the same factory.
    StandardScreenFactory& Factory() {
        if (!manager) {
            if (!context) {
                MakeContext();
            }
            manager = MakeRef<ScreenManager>(context);
        }
        return manager->GetStandardScreens();
    }
    // Counts Info log lines equal to the whole of line, so a message logged twice counts 2.
    int CountInfo(const std::string& line) const {
        const std::vector<std::string> lines = InfoLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    RefCounterPtr<ScreenManager> manager;
};

TEST_F(StandardScreenFactoryTest, KindsLookInTheirFolders) {
    struct Case {
        StandardScreenKind kind;
        const char* folder;
    };
    // LanguagePopup, Message, Settings, NewPlayer and SelectPlayer look under Popups; the other
    // five kinds look under Screens.
    const Case cases[] = {
        {StandardScreenKind::Loading, "Screens/Loading"},
        {StandardScreenKind::Language, "Screens/Language"},
        {StandardScreenKind::LanguagePopup, "Popups/Language"},
        {StandardScreenKind::Menu, "Screens/Menu"},
        {StandardScreenKind::Message, "Popups/Message"},
        {StandardScreenKind::HighScores, "Screens/HighScores"},
        {StandardScreenKind::Settings, "Popups/Settings"},
        {StandardScreenKind::NewPlayer, "Popups/NewPlayer"},
        {StandardScreenKind::SelectPlayer, "Popups/SelectPlayer"},
        {StandardScreenKind::Credits, "Screens/Credits"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StandardScreenFactory::GetKindFolder(c.kind), c.folder);
    }
}

// The form factor's own layout first, then the mobile one (not on "PC"),
// then the plain one.
TEST_F(StandardScreenFactoryTest, TheLayoutOfTheFormFactorComesFirst) {
    struct Case {
        const char* formFactor;
        const char* layouts;
        const char* found;
    };
    // An empty found means no layout fits: FindScreenLayout returns false and leaves path as it
    // was. On "PC" the mobile layout is never tried. On "M2", with neither Loading_M2 nor
    // Loading_mobile written, the plain Loading wins although Loading_M1 exists.
    const Case cases[] = {
        {"PC", "<Loading_PC/><Loading/>", "framework/Screens/Loading_PC"},
        {"PC", "<Loading/>", "framework/Screens/Loading"},
        {"PC", "<Loading_mobile/><Loading/>", "framework/Screens/Loading"},
        {"PC", "<Loading_mobile/>", ""},
        {"M1", "<Loading_mobile/><Loading/>", "framework/Screens/Loading_mobile"},
        {"M1", "<Loading_M1/><Loading_mobile/>", "framework/Screens/Loading_M1"},
        {"M2", "<Loading_M1/><Loading/>", "framework/Screens/Loading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formFactor) + " " + c.layouts);
        testing::SetCurrentFormFactor(c.formFactor);
        // WriteFramework clears the loader cache, so each case reads its own layouts through the
        // same factory.
        WriteFramework(std::string("<Screens>") + c.layouts + "</Screens>");
        std::string path = "unchanged";
        EXPECT_EQ(Factory().FindScreenLayout(StandardScreenKind::Loading, path), *c.found != '\0');
        EXPECT_EQ(path, *c.found != '\0' ? c.found : "unchanged");
    }
    // Puts the form factor back to "PC" so that it does not carry into later tests.
    testing::SetCurrentFormFactor("PC");
}

TEST_F(StandardScreenFactoryTest, AMissingLayoutIsLoggedUnderItsBaseEveryTime) {
    // With only a mobile variant written and no plain Credits, the lookup fails, and the message
    // names the plain path rather than the variant.
    WriteFramework("<Screens><Credits_mobile/></Screens>");
    ScreenRefCounterPtr<Screen> screen;
    EXPECT_FALSE(Factory().CreateScreen(StandardScreenKind::Credits, ProgressInfo(), screen));
    EXPECT_FALSE(Factory().CreateScreen(StandardScreenKind::Credits, ProgressInfo(), screen));
    EXPECT_FALSE(screen);
    // One line per call shows that a failed lookup is not remembered: each call searches and logs
    // again.
    EXPECT_EQ(CountInfo("Standard screen is not found: framework/Screens/Credits."), 2);
}

TEST_F(StandardScreenFactoryTest, TheMessageScreenIsBuiltOnceAndCachedUntilTheCacheIsCleared) {
    WriteMessageLayout("");
    RefCounterPtr<MessageScreen> first;
    // The typed getter builds the message screen and keeps it, so both the second call and
    // CreateScreen for Message get that same object.
    ASSERT_TRUE(Factory().CreateMessageScreen(first));
    RefCounterPtr<MessageScreen> second;
    ASSERT_TRUE(Factory().CreateMessageScreen(second));
    EXPECT_EQ(first.Get(), second.Get());
    ScreenRefCounterPtr<Screen> same;
    ASSERT_TRUE(Factory().CreateScreen(StandardScreenKind::Message, ProgressInfo(), same));
    EXPECT_EQ(same.Get(), first.Get());

    // ClearCache drops the kept screen, so the next getter call builds a new one.
    Factory().ClearCache();
    RefCounterPtr<MessageScreen> third;
    ASSERT_TRUE(Factory().CreateMessageScreen(third));
    EXPECT_NE(third.Get(), first.Get());

    // The window's request to free what can be made again drops the cache too.
    Window& window = *context->GetWindow();
    window.Fire(&WindowEventSink::OnReleaseResources, &window);
    RefCounterPtr<MessageScreen> fourth;
    ASSERT_TRUE(Factory().CreateMessageScreen(fourth));
    EXPECT_NE(fourth.Get(), third.Get());
}

TEST_F(StandardScreenFactoryTest, CreatingAScreenWithoutAGetterCachesNothing) {
    WriteMessageLayout("");
    ScreenRefCounterPtr<Screen> first;
    ScreenRefCounterPtr<Screen> second;
    ASSERT_TRUE(Factory().CreateScreen(StandardScreenKind::Message, ProgressInfo(), first));
    ASSERT_TRUE(Factory().CreateScreen(StandardScreenKind::Message, ProgressInfo(), second));
    // Without a typed getter nothing is kept, so each CreateScreen builds its own screen, here of
    // the MessageScreen class.
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_NE(dynamic_cast<MessageScreen*>(first.Get()), nullptr);
}

TEST_F(StandardScreenFactoryTest, EveryKindHasTheMakerItsScreenRegistered) {
    // Walks every kind value from 0 to kStandardScreenKindCount - 1; the streamed index names the
    // kind whose maker is missing.
    for (size_t kind = 0; kind < kStandardScreenKindCount; ++kind) {
        EXPECT_NE(StandardScreenRegistry::GetInstance()->FindMaker(static_cast<StandardScreenKind>(kind)),
                  nullptr)
            << kind;
    }
}

// A maker put in a kind's place builds that kind; a screen that is not of
// the typed getter's class stays cached although the getter answers false.
TEST_F(StandardScreenFactoryTest, TheRegisteredMakerBuildsTheKind) {
    // Settings gets an empty layout so its lookup succeeds; the maker ignores that path and builds
    // from the message layout instead.
    WriteFramework(std::string("<Popups>") + testing::MessageLayout("") + "<Settings/></Popups>");
    StandardScreenRegistry::GetInstance()->SetMaker(
        StandardScreenKind::Settings,
        [](ScreenManager& manager, const std::string& /*layoutPath*/, ProgressInfo progress) {
            return RefCounterPtr<Screen>(MakeRef<MessageScreen>(
                manager.GetContextPtr(), "framework/Popups/Message", std::move(progress)));
        });
    RefCounterPtr<SettingsScreen> settings;
    // The getter wants a SettingsScreen but gets a MessageScreen, so it answers false and leaves
    // settings empty, yet the built screen is still kept for the kind.
    EXPECT_FALSE(Factory().CreateSettingsScreen(settings));
    EXPECT_FALSE(settings);
    ScreenRefCounterPtr<Screen> cached;
    // CreateScreen hands back the kept MessageScreen instead of building a new one, and a second
    // call returns the same object.
    ASSERT_TRUE(Factory().CreateScreen(StandardScreenKind::Settings, ProgressInfo(), cached));
    EXPECT_NE(dynamic_cast<MessageScreen*>(cached.Get()), nullptr);
    ScreenRefCounterPtr<Screen> again;
    ASSERT_TRUE(Factory().CreateScreen(StandardScreenKind::Settings, ProgressInfo(), again));
    EXPECT_EQ(again.Get(), cached.Get());
}

TEST_F(StandardScreenFactoryTest, AKindWithoutAMakerFindsItsLayoutButBuildsNothing) {
    WriteMessageLayout("");
    // Clearing the Message maker leaves the layout lookup working, while both CreateScreen and the
    // typed getter return false and leave their pointers empty.
    StandardScreenRegistry::GetInstance()->SetMaker(StandardScreenKind::Message, nullptr);
    std::string path;
    EXPECT_TRUE(Factory().FindScreenLayout(StandardScreenKind::Message, path));
    ScreenRefCounterPtr<Screen> screen;
    EXPECT_FALSE(Factory().CreateScreen(StandardScreenKind::Message, ProgressInfo(), screen));
    RefCounterPtr<MessageScreen> message;
    EXPECT_FALSE(Factory().CreateMessageScreen(message));
    EXPECT_FALSE(screen);
    EXPECT_FALSE(message);
}

}  // namespace
}  // namespace kol
