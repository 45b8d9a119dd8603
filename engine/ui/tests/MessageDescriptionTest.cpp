/*
 * Checks how a TMessage builds its MessageDescription from screen XML and the project texts:
 * button names become codes, a default button is chosen, and header and message texts are looked
 * up. It also covers images, which load only when a screen is given, the framework's button order,
 * language changes, and how lists and the registry hand out messages. Each case writes its own
 * texts and screen XML before a message or description is built. The button order is the
 * exception: it is cached per run, so changing it needs a reset of the framework singletons.
 */
#include "engine/ui/MessageDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Locale.h"
#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TObjectRegistry.h"
#include "engine/ui/testing/TestArt.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol {
namespace {

using Buttons = std::vector<int32_t>;

class MessageDescriptionTest : public testing::UiObjectTest {
protected:
    // Every test starts in English with an empty text file, so any text not written by the test
    // shows up as a missing-text marker.
    MessageDescriptionTest() {
        ResourceLoader::GetInstance()->SetLanguageId("EN");
        WriteTexts("");
    }

    void WriteTexts(const std::string& texts) const {
        Data().WriteGameData("xml/text_project.xml", "<Texts>" + texts + "</Texts>");
    }
    // The keys are wrapped in a Quit node under TMessage, and the message reads its settings from
    // that node's path.
    RefCounterPtr<TMessage> MakeMessage(const std::string& keys) const {
        WriteScreen("<TMessage><Quit>" + keys + "</Quit></TMessage>");
        return MakeRef<TMessage>(bed.GetScreen(), GetSettings("project/Screens/Test/TMessage/Quit"));
    }
};

TEST_F(MessageDescriptionTest, ButtonNamesInAnyCaseGiveTheirCodesAndOthersAreSkipped) {
    struct Case {
        const char* keys;
        Buttons buttons;
        int32_t defaultButton;
    };
    // The expected codes show the mapping: "Yes,NO,foo" gives {2, 4} because names match in any
    // case and unknown names are dropped. With no valid name the list is {1}. Without a known
    // DefaultButton the default is 8. "yes, no" keeps only 2, since the name with a leading space
    // is not matched.
    const Case cases[] = {
        {"<Buttons>Yes,NO,foo</Buttons>", {2, 4}, 8},
        {"<Buttons></Buttons>", {1}, 8},
        {"", {1}, 8},
        {"<Buttons>foo,bar</Buttons>", {1}, 8},
        {"<Buttons>cancel,Ok</Buttons><DefaultButton>OK</DefaultButton>", {8, 1}, 1},
        {"<Buttons>yes,no</Buttons><DefaultButton>maybe</DefaultButton>", {2, 4}, 8},
        {"<Buttons>yes,no</Buttons><DefaultButton>No</DefaultButton>", {2, 4}, 4},
        {"<Buttons>yes, no</Buttons>", {2}, 8},
    };
    for (const Case& c : cases) {
        const RefCounterPtr<TMessage> message = MakeMessage(c.keys);
        EXPECT_EQ(message->GetDescription().buttons, c.buttons) << c.keys;
        EXPECT_EQ(message->GetDescription().defaultButton, c.defaultButton) << c.keys;
    }
}

TEST_F(MessageDescriptionTest, TextsComeFromTheirIdsOrFromThePathOfTheMessage) {
    WriteTexts(testing::EnglishText("Screens/Test/TMessage/Quit/Header", "Leaving?") +
               testing::EnglishText("Screens/Test/TMessage/Quit/Message", "Really quit?") +
               testing::EnglishText("Common/Title", "Ombrion"));
    struct Case {
        const char* keys;
        const char* header;
        const char* message;
    };
    // With no TextId the texts come from the message's own path. A TextId that resolves replaces
    // them, but one naming a missing text falls back to the path text, not to a marker.
    const Case cases[] = {
        {"", "Leaving?", "Really quit?"},
        {"<Header><TextId>project/Common/Title</TextId></Header>", "Ombrion", "Really quit?"},
        {"<Header><TextId>project/Common/Missing</TextId></Header>", "Leaving?", "Really quit?"},
        {"<Message><TextId>project/Common/Title</TextId></Message>", "Leaving?", "Ombrion"},
    };
    for (const Case& c : cases) {
        const RefCounterPtr<TMessage> message = MakeMessage(c.keys);
        EXPECT_EQ(message->GetDescription().header, c.header) << c.keys;
        EXPECT_EQ(message->GetDescription().message, c.message) << c.keys;
    }
}

TEST_F(MessageDescriptionTest, ReadingAPathWithoutANodeTakesItsTextsAndTheDefaults) {
    WriteTexts(testing::EnglishText("Popups/Gone/Message", "Nothing here"));
    WriteScreen("");
    // The description starts filled with non-default values, so each expectation shows that
    // ReadFromPath overwrites that field rather than keeping it.
    MessageDescription description("old", "old", {2, 4}, 2, "click");
    EXPECT_TRUE(MessageDescription::ReadFromPath("project/Popups/Gone", description, &bed.GetScreen()));
    EXPECT_EQ(description.message, "Nothing here");
    // A missing text reads as its path between question marks.
    EXPECT_EQ(description.header, "?Popups/Gone/Header?");
    EXPECT_EQ(description.buttons, Buttons{1});
    EXPECT_EQ(description.defaultButton, 8);
    EXPECT_EQ(description.sound, "");
    EXPECT_FALSE(description.image);
    // With no node and no text at the path, the read reports false.
    EXPECT_FALSE(MessageDescription::ReadFromPath("project/Popups/Missing", description, nullptr));

    WriteScreen("<TMessage><Quit><Buttons>no</Buttons><Sound>bell</Sound></Quit></TMessage>");
    // With a node but no screen the read reports false, yet buttons and sound are still filled in
    // from the node.
    EXPECT_FALSE(
        MessageDescription::ReadFromPath("project/Screens/Test/TMessage/Quit", description, nullptr));
    EXPECT_EQ(description.buttons, Buttons{4});
    EXPECT_EQ(description.sound, "bell");
}

TEST_F(MessageDescriptionTest, AnImageIsLoadedOnlyForAScreen) {
    testing::WriteDataPicture(Data(), "gfx/sign", testing::MakeFilledPicture(30, 20, {200, 0, 0, 255}));
    const RefCounterPtr<TMessage> message = MakeMessage("<SourceImage>gfx/sign</SourceImage>");
    ASSERT_TRUE(message->GetDescription().image);
    EXPECT_EQ(message->GetDescription().image->GetWidth(), 30);
    EXPECT_EQ(message->GetDescription().image->GetHeight(), 20);
    MessageDescription description;
    // Reading the same settings without a screen leaves the image empty, while the screen-backed
    // message above got a 30 x 20 picture.
    MessageDescription::ReadSettings(description, *message->GetSettings(), nullptr);
    EXPECT_FALSE(description.image);
}

TEST_F(MessageDescriptionTest, TheQuestionButtonsFollowTheButtonOrderSetting) {
    struct Case {
        const char* setting;
        Buttons order;
    };
    // Only the relative order of yes (2) and no (4) in the setting counts; other names are
    // ignored. When only "no" is listed, yes still follows it.
    const Case cases[] = {
        {"", {2, 4}},
        {"<ButtonOrder>no,yes</ButtonOrder>", {4, 2}},
        {"<ButtonOrder>Cancel,No,OK,Yes</ButtonOrder>", {4, 2}},
        {"<ButtonOrder>ok,yes,no</ButtonOrder>", {2, 4}},
        {"<ButtonOrder>no</ButtonOrder>", {4, 2}},
    };
    for (const Case& c : cases) {
        Data().WriteGameData("xml/framework.xml", std::string("<framework>") + c.setting + "</framework>");
        // Clearing the cache, resetting the singletons and pointing the loader at the data root
        // again is what lets each case's framework.xml be read afresh.
        ResourceLoader::GetInstance()->ClearCache();
        ResetFrameworkSingletons();
        ResourceLoader::GetInstance()->SetDataDirectory(Data().Root());
        EXPECT_EQ(MessageDescription::ReadButtonOrder(), c.order) << c.setting;
    }
}

TEST_F(MessageDescriptionTest, TheButtonOrderIsReadOncePerRun) {
    EXPECT_EQ(MessageDescription::ReadButtonOrder(), (Buttons{2, 4}));
    Data().WriteGameData("xml/framework.xml", "<framework><ButtonOrder>no,yes</ButtonOrder></framework>");
    ResourceLoader::GetInstance()->ClearCache();
    // Clearing the resource cache alone is not enough, so the order cached by the first call stays
    // {2, 4}.
    EXPECT_EQ(MessageDescription::ReadButtonOrder(), (Buttons{2, 4}));
}

TEST_F(MessageDescriptionTest, OnlyALastingLanguageChangeReadsTheTextsAgain) {
    WriteTexts(
        "<Screens><Test><TMessage><Quit><Message><EN>Quit?</EN><DE>Ende?</DE></Message></Quit>"
        "</TMessage></Test></Screens>");
    const RefCounterPtr<TMessage> message = MakeMessage("");
    ASSERT_EQ(message->GetDescription().message, "Quit?");
    // Per the expectations, a change made with true keeps the old text, and one made with false
    // makes the description read the German text.
    Locale::GetInstance()->SetLanguage("DE", true);
    EXPECT_EQ(message->GetDescription().message, "Quit?");
    Locale::GetInstance()->SetLanguage("DE", false);
    EXPECT_EQ(message->GetDescription().message, "Ende?");
}

// A list hands out its message's description, or reads one at its path.
TEST_F(MessageDescriptionTest, AListGivesTheDescriptionOfItsMessageOrOfItsPath) {
    WriteTexts(testing::EnglishText("Screens/Test/TMessage/Later/Message", "Come back"));
    const RefCounterPtr<TObjectList> list =
        Load("<TMessage><Quit><Buttons>yes,no</Buttons></Quit></TMessage>");
    MessageDescription description;
    EXPECT_TRUE(list->GetMessageDescription("Quit", description));
    EXPECT_EQ(description.buttons, (Buttons{2, 4}));
    // "Later" has no node, but a text at its path is enough for true; the buttons fall back to
    // {1}. "Never" has neither, so the call reports false.
    EXPECT_TRUE(list->GetMessageDescription("Later", description));
    EXPECT_EQ(description.message, "Come back");
    EXPECT_EQ(description.buttons, Buttons{1});
    EXPECT_FALSE(list->GetMessageDescription("Never", description));
}

TEST_F(MessageDescriptionTest, TheRegistryMakesMessagesFromAScreensXml) {
    // The TMessage factory must be registered, or Load could not build the Quit and Save messages.
    EXPECT_NE(TObjectRegistry::GetInstance()->FindFactory("TMessage"), nullptr);
    const RefCounterPtr<TObjectList> list =
        Load("<TMessage><Quit><Buttons>yes,no</Buttons></Quit><Save/></TMessage>");
    const RefCounterPtr<TMessage> quit = Find<TMessage>(*list, "Quit");
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->GetDescription().buttons, (Buttons{2, 4}));
    EXPECT_TRUE(Find<TMessage>(*list, "Save"));
}

}  // namespace
}  // namespace kol
