/*
 * Tests SendMail against a recording xdg-email put on PATH by StubPrograms. They cover the exact
 * argument list, the dropped sender, the mapping of exit codes, the availability checks, and the
 * refusal of addresses and attachments before any run. Each test reads the recorded runs to show
 * what reached the program, or that nothing did.
 */
#include "host/system/MailProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "host/system/testing/StubPrograms.h"

namespace host::system {
namespace {

using Runs = std::vector<std::vector<std::string>>;

class MailProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Unsets CI so that a CI variable in the test environment cannot make SendMail stop with
        // kMailCallFailed.
        environment_.Set("CI", nullptr);
        // These must be real files, since SendMail refuses attachments that do not exist.
        kol::testing::WriteFileText(folder_.File("a.log"), "a");
        kol::testing::WriteFileText(folder_.File("b.log"), "b");
    }

    MapiMessage MakeMessage() const {
        MapiMessage message;
        message.subject = "Logs";
        // The two trailing blanks show that the body reaches the program unchanged. Attachment
        // positions 12 and 13 point at them and are never passed on.
        message.noteText = "See the logs  ";
        // Fields in order: class, name, address.
        message.recipients = {{MAPI_TO, "support@example.org", "support@example.org"},
                              {MAPI_CC, "first@example.org", "first@example.org"},
                              {MAPI_CC, "second@example.org", "second@example.org"}};
        message.files = {{folder_.File("a.log"), 12}, {folder_.File("b.log"), 13}};
        return message;
    }

    kol::testing::ScopedEnvironment environment_;
    kol::testing::TemporaryFolder folder_;
};

TEST_F(MailProgramTest, HandsTheMessageToXdgEmailAsArguments) {
    testing::StubPrograms stubs;
    stubs.Add("xdg-email", 0);

    EXPECT_EQ(SendMail(MakeMessage()), SUCCESS_SUCCESS);

    // Cc options come first, then attachments, then the To address last, with no position
    // anywhere.
    const Runs expected = {{"--utf8", "--subject", "Logs", "--body", "See the logs  ", "--cc",
                            "first@example.org", "--cc", "second@example.org", "--attach",
                            folder_.File("a.log"), "--attach", folder_.File("b.log"), "support@example.org"}};
    EXPECT_EQ(stubs.GetRuns("xdg-email"), expected);
}

TEST_F(MailProgramTest, TheSenderAddressIsLoggedAndDropped) {
    testing::StubPrograms stubs;
    stubs.Add("xdg-email", 0);
    MapiMessage message;
    message.originator = MapiRecipient{MAPI_ORIG, "player@example.org", "player@example.org"};
    message.recipients = {{MAPI_CC, "friend@example.org", "friend@example.org"}};
    kol::testing::CapturingLogBackend log;

    EXPECT_EQ(SendMail(message), SUCCESS_SUCCESS);

    // An empty subject and body still appear as empty arguments, and the originator appears
    // nowhere.
    EXPECT_EQ(stubs.GetRuns("xdg-email"),
              (Runs{{"--utf8", "--subject", "", "--body", "", "--cc", "friend@example.org"}}));
    // Exactly one entry, the info line about the sender: neither refusal warning fired.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(
        log.Entries()[0].message,
        "The mail program chooses the sender itself; the sender address \"player@example.org\" is not used.");
}

TEST_F(MailProgramTest, MapsTheExitOfXdgEmailToResultCodes) {
    const struct {
        int exitCode;
        int result;
    } cases[] = {
        {0, SUCCESS_SUCCESS}, {1, MAPI_E_FAILURE}, {2, MAPI_E_ATTACHMENT_NOT_FOUND},
        {3, MAPI_E_FAILURE},  {4, MAPI_E_FAILURE}, {5, MAPI_E_ATTACHMENT_OPEN_FAILURE},
    };
    for (const auto& c : cases) {
        testing::StubPrograms stubs;
        stubs.Add("xdg-email", c.exitCode);
        EXPECT_EQ(SendMail(MakeMessage()), c.result) << "exit code " << c.exitCode;
    }
}

TEST_F(MailProgramTest, WithoutXdgEmailOrOnABuildMachineNoMailProgramIsAvailableAndNothingStarts) {
    {
        // No program is added, so PATH holds only an empty folder.
        testing::StubPrograms emptyPath;
        EXPECT_FALSE(IsMailProgramAvailable());
        EXPECT_EQ(SendMail(MakeMessage()), kMailCallFailed);
    }
    testing::StubPrograms stubs;
    stubs.Add("xdg-email", 0);
    EXPECT_TRUE(IsMailProgramAvailable());
    // Any value of CI disables the mail program.
    for (const char* value : {"true", "1", ""}) {
        environment_.Set("CI", value);
        EXPECT_FALSE(IsMailProgramAvailable()) << "CI=" << value;
        EXPECT_EQ(SendMail(MakeMessage()), kMailCallFailed);
    }
    // No run was recorded in any of the calls above.
    EXPECT_EQ(stubs.GetRuns("xdg-email"), Runs{});
}

TEST_F(MailProgramTest, AddressesThatAreNotPlainAreRefusedBeforeAnythingStarts) {
    testing::StubPrograms stubs;
    stubs.Add("xdg-email", 0);
    const char* refused[] = {
        "--attach",
        "-x@example.org",
        "mailto:a@example.org?attach=/etc/passwd",
        "a@example.org?cc=b@example.org",
        "a b@example.org",
        "a@example.org\n",
        "example.org",
        "@example.org",
        "a@",
        "a@-example.org",
        ".a@example.org",
        "a@b@example.org",
        "a,b@example.org",
        "a%40b@example.org",
        "",
    };
    // Each address is tried as To and as Cc, since MakeArguments puts the two classes in different
    // places.
    for (const char* address : refused) {
        MapiMessage message = MakeMessage();
        message.recipients = {{MAPI_TO, address, address}};
        EXPECT_EQ(SendMail(message), MAPI_E_INVALID_RECIPS) << address;
        message.recipients = {{MAPI_CC, address, address}};
        EXPECT_EQ(SendMail(message), MAPI_E_INVALID_RECIPS) << address;
    }
    MapiMessage originatorAsRecipient = MakeMessage();
    // A plain address still fails when its class is neither To nor Cc.
    originatorAsRecipient.recipients = {{MAPI_ORIG, "a@example.org", "a@example.org"}};
    EXPECT_EQ(SendMail(originatorAsRecipient), MAPI_E_INVALID_RECIPS);
    EXPECT_EQ(stubs.GetRuns("xdg-email"), Runs{});

    // Mixed case, "+", "_", "-" and dotted hosts are accepted.
    for (const char* address : {"a@example.org", "first.last+game@mail-1.example.org", "A_B-c@EXAMPLE.ORG"}) {
        EXPECT_TRUE(IsPlainMailAddress(address)) << address;
    }
}

TEST_F(MailProgramTest, AttachmentsThatAreNotExistingFilesAreRefusedBeforeAnythingStarts) {
    testing::StubPrograms stubs;
    stubs.Add("xdg-email", 0);
    // Covers a missing file, a folder, a relative path, one that looks like an option, and an
    // empty path. Each is added after two good attachments, so one bad file refuses the whole
    // message.
    const std::string refused[] = {folder_.File("missing.log"), folder_.Path().string(), "a.log", "-a.log",
                                   ""};
    for (const std::string& path : refused) {
        MapiMessage message = MakeMessage();
        message.files.push_back({path, 14});
        EXPECT_EQ(SendMail(message), MAPI_E_ATTACHMENT_NOT_FOUND) << path;
    }
    EXPECT_EQ(stubs.GetRuns("xdg-email"), Runs{});
}

}  // namespace
}  // namespace host::system
