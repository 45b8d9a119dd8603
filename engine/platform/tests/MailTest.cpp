/*
 * Tests the mail service: building a MAPI-style message from a MailMessage, sending it through the
 * xdg-email program, and mapping numeric send results to thrown texts. BuildMapiMessage appends
 * one blank to the body for each attachment and anchors each attachment at its blank; it also puts
 * the To recipient before the copies. The MailTest fixture points application data storage at a
 * temporary folder holding two log files and clears CI. StubPrograms registers programs by name
 * with a result and records the arguments of each run. Mail is a singleton, so each test refills
 * its one message through PrepareReport and must remove any sink it added.
 */
#include "engine/platform/Mail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/platform/MailMessageBuilder.h"
#include "host/system/testing/StubPrograms.h"

namespace kol {
namespace {

using testing::ThrownMessage;
using Runs = std::vector<std::vector<std::string>>;
namespace mapi = host::system;

// Body "ab" has length 2 and gains two blanks to become "ab  ", so the attachments sit at
// positions 2 and 3, the offsets of those blanks.
TEST(MailMessageBuilder, EachAttachmentStandsAtABlankAppendedToTheBody) {
    MailMessage message;
    message.subject = "Hello";
    message.body = "ab";
    message.attachments = {"/data/a.log", "/data/b.log"};

    const mapi::MapiMessage built = impl::BuildMapiMessage(message);

    EXPECT_EQ(built.subject, "Hello");
    EXPECT_EQ(built.noteText, "ab  ");
    ASSERT_EQ(built.files.size(), 2u);
    EXPECT_EQ(built.files[0].path, "/data/a.log");
    EXPECT_EQ(built.files[0].position, 2);
    EXPECT_EQ(built.files[1].path, "/data/b.log");
    EXPECT_EQ(built.files[1].position, 3);
}

// Each copy recipient uses its address as its display name as well; with no sender, the originator
// stays empty.
TEST(MailMessageBuilder, RecipientsKeepTheirClassesAndTheSenderIsTheOriginator) {
    MailMessage copiesOnly;
    copiesOnly.copyRecipients = {"a@example.org", "b@example.org"};
    const mapi::MapiMessage copies = impl::BuildMapiMessage(copiesOnly);
    EXPECT_FALSE(copies.originator.has_value());
    ASSERT_EQ(copies.recipients.size(), 2u);
    for (size_t index = 0; index < 2; ++index) {
        EXPECT_EQ(copies.recipients[index].recipientClass, mapi::MAPI_CC);
        EXPECT_EQ(copies.recipients[index].address, copiesOnly.copyRecipients[index]);
        EXPECT_EQ(copies.recipients[index].name, copiesOnly.copyRecipients[index]);
    }

    // Adding a sender and a recipient puts the recipient first as To, ahead of the copies, and
    // makes the sender the originator rather than a recipient.
    MailMessage full = copiesOnly;
    full.senderAddress = "player@example.org";
    full.recipientAddress = "friend@example.org";
    const mapi::MapiMessage built = impl::BuildMapiMessage(full);
    ASSERT_TRUE(built.originator.has_value());
    EXPECT_EQ(built.originator->recipientClass, mapi::MAPI_ORIG);
    EXPECT_EQ(built.originator->address, "player@example.org");
    ASSERT_EQ(built.recipients.size(), 3u);
    EXPECT_EQ(built.recipients[0].recipientClass, mapi::MAPI_TO);
    EXPECT_EQ(built.recipients[0].address, "friend@example.org");
    EXPECT_EQ(built.recipients[1].recipientClass, mapi::MAPI_CC);
    EXPECT_EQ(built.recipients[2].recipientClass, mapi::MAPI_CC);
    // An empty message has no attachments and so gains no blanks, leaving its note text empty.
    EXPECT_EQ(impl::BuildMapiMessage(MailMessage()).noteText, "");
}

// Records each finished notice together with the mail that fired it and its sent flag.
class FinishedRecorder : public MailEventSink {
public:
    void OnMailFinished(Mail& mail, bool sent) override { finished.push_back({&mail, sent}); }
    std::vector<std::pair<Mail*, bool>> finished;
};

// The mail service over a stand-in xdg-email, with an application data folder
// that holds two log files.
class MailTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CI is cleared because Mail reports itself unavailable while CI is set, as the
        // availability test shows.
        environment_.Set("CI", nullptr);
        std::filesystem::create_directories(data_.File("ProgramLog/Previous"));
        kol::testing::WriteFileText(LogPath("kol1-debug.log"), "log");
        kol::testing::WriteFileText(LogPath("sound-debug.log"), "log");
        // Attachments are judged against this location, so it has to be set before any send.
        ApplicationDataStorage::GetInstance()->SetLocation(data_.Path().string());
    }

    std::string LogPath(const std::string& name) const { return data_.File("ProgramLog/Previous/" + name); }

    // Fills the service's message: a report of a failed run's logs.
    Mail& PrepareReport() {
        Mail& mail = *Mail::GetInstance();
        MailMessage& message = mail.GetMessage();
        message.Clear();
        message.senderAddress = "player@example.org";
        message.recipientAddress = "support@example.org";
        message.subject = "Crash report";
        message.body = "ab";
        message.attachments = {LogPath("kol1-debug.log"), LogPath("sound-debug.log")};
        message.copyRecipients = {"qa@example.org"};
        return mail;
    }

    testing::ScopedEnvironment environment_;
    testing::TemporaryFolder data_;
};

TEST_F(MailTest, SendHandsTheMessageToXdgEmailAndFinishesAsSent) {
    host::system::testing::StubPrograms stubs;
    stubs.Add("xdg-email", 0);
    Mail& mail = PrepareReport();
    FinishedRecorder recorder;
    mail.AddSink(&recorder);

    ASSERT_TRUE(mail.IsAvailable());
    mail.Send(nullptr);
    mail.RemoveSink(&recorder);

    // The body carries the two attachment blanks, copies come as --cc, attachments follow in order
    // as --attach, and the To address comes last.
    const Runs expected = {{"--utf8", "--subject", "Crash report", "--body", "ab  ", "--cc", "qa@example.org",
                            "--attach", LogPath("kol1-debug.log"), "--attach", LogPath("sound-debug.log"),
                            "support@example.org"}};
    EXPECT_EQ(stubs.GetRuns("xdg-email"), expected);
    // Send returned normally, and the sink heard exactly one notice with sent true.
    EXPECT_EQ(recorder.finished, (std::vector<std::pair<Mail*, bool>>{{&mail, true}}));
}

TEST_F(MailTest, WithoutAMailProgramOrOnABuildMachineMailIsNotAvailableAndNothingStarts) {
    {
        host::system::testing::StubPrograms emptyPath;
        EXPECT_FALSE(Mail::GetInstance()->IsAvailable());
        EXPECT_EQ(ThrownMessage([&] { PrepareReport().Send(nullptr); }), "MAPISendMail() call failed.");
    }
    // Resetting the singletons drops the earlier Mail and storage instances, so the data location
    // has to be set again on the new storage.
    ResetFrameworkSingletons();
    ApplicationDataStorage::GetInstance()->SetLocation(data_.Path().string());
    host::system::testing::StubPrograms stubs;
    stubs.Add("xdg-email", 0);
    environment_.Set("CI", "true");
    EXPECT_FALSE(Mail::GetInstance()->IsAvailable());
    // Unavailable mail fails with the same text as a failed send call, and the stub record shows
    // that xdg-email never ran.
    EXPECT_EQ(ThrownMessage([&] { PrepareReport().Send(nullptr); }), "MAPISendMail() call failed.");
    EXPECT_EQ(stubs.GetRuns("xdg-email"), Runs{});
}

TEST_F(MailTest, AttachmentsOutsideTheDataFolderOrMissingAreRefusedBeforeAnythingStarts) {
    host::system::testing::StubPrograms stubs;
    stubs.Add("xdg-email", 0);
    testing::TemporaryFolder elsewhere;
    kol::testing::WriteFileText(elsewhere.File("secret.txt"), "secret");
    // The link lies inside the data folder but points outside it, so refusing it shows that paths
    // are judged after links are followed.
    std::filesystem::create_symlink(elsewhere.File("secret.txt"), data_.File("link.txt"));
    // Rows cover a file outside the folder, a link to it from inside, a path that starts in the
    // data folder and climbs out with .., a system file, a missing log, a folder, and an empty
    // path.
    const struct {
        std::string attachment;
        const char* text;
    } cases[] = {
        {elsewhere.File("secret.txt"), "Access denied."},
        {data_.File("link.txt"), "Access denied."},
        {data_.File("ProgramLog/../../") + elsewhere.Path().filename().string() + "/secret.txt",
         "Access denied."},
        {"/etc/passwd", "Access denied."},
        {LogPath("missing.log"), "Attachment not found."},
        {data_.File("ProgramLog"), "Attachment not found."},
        {"", "Attachment not found."},
    };
    FinishedRecorder recorder;
    Mail::GetInstance()->AddSink(&recorder);
    for (const auto& c : cases) {
        Mail& mail = PrepareReport();
        // Each row adds one bad attachment after the two valid logs, so the refusal has to come
        // from checking every attachment before anything starts.
        mail.GetMessage().attachments.push_back(c.attachment);
        EXPECT_EQ(ThrownMessage([&] { mail.Send(nullptr); }), c.text) << c.attachment;
    }
    Mail::GetInstance()->RemoveSink(&recorder);
    EXPECT_EQ(stubs.GetRuns("xdg-email"), Runs{});
    // Refused sends neither ran xdg-email nor notified the sink.
    EXPECT_TRUE(recorder.finished.empty());
}

TEST_F(MailTest, AFailingMailProgramThrowsAndFiresNothing) {
    host::system::testing::StubPrograms stubs;
    // An exit code of 4 from the program is thrown as "MAPI failure.", and no finished notice
    // fires.
    stubs.Add("xdg-email", 4);
    FinishedRecorder recorder;
    Mail& mail = PrepareReport();
    mail.AddSink(&recorder);
    EXPECT_EQ(ThrownMessage([&] { mail.Send(nullptr); }), "MAPI failure.");
    mail.RemoveSink(&recorder);
    EXPECT_TRUE(recorder.finished.empty());
}

TEST_F(MailTest, SendMailWithoutAMailProgramLogsAndThrowsAndKeepsTheMessage) {
    host::system::testing::StubPrograms emptyPath;
    Mail& mail = PrepareReport();
    const testing::CapturingLogBackend log;
    // Unlike Send, SendMail reports "Mail is not available.", logs it as one exception entry and
    // then throws, leaving the message filled.
    EXPECT_EQ(ThrownMessage([&] { SendMail(mail, nullptr); }), "Mail is not available.");
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].severity, LogSeverityException);
    EXPECT_EQ(entries[0].message, "Mail is not available.");
    EXPECT_EQ(mail.GetMessage().recipientAddress, "support@example.org");
    EXPECT_EQ(mail.GetMessage().attachments.size(), 2u);
}

TEST_F(MailTest, SendMailAfterClearCarriesNothingOfTheEarlierMessage) {
    host::system::testing::StubPrograms stubs;
    stubs.Add("xdg-email", 0);
    Mail& mail = PrepareReport();
    MailMessage& message = mail.GetMessage();
    // Clear empties the sender, subject, body and copies, and the recipient is then set anew.
    message.Clear();
    EXPECT_EQ(message.senderAddress, "");
    EXPECT_EQ(message.subject, "");
    EXPECT_EQ(message.body, "");
    EXPECT_TRUE(message.copyRecipients.empty());
    message.recipientAddress = "friend@example.org";
    // SetBody turns the tag into a line feed, and with no attachments no blanks are added, so the
    // body is sent as "Play\nthis" and the subject as an empty argument.
    message.SetBody("Play<br/>this");
    SendMail(mail, nullptr);
    const Runs expected = {{"--utf8", "--subject", "", "--body", "Play\nthis", "friend@example.org"}};
    EXPECT_EQ(stubs.GetRuns("xdg-email"), expected);
}

TEST(MailMessage, SetBodyTurnsTheThreeLineBreakTagsIntoLineFeedsAndNothingElse) {
    // Only the exact lower-case <br/>, <br /> and <br></br> match; <br> or </br> alone and other
    // letter cases pass through unchanged, and SetBody replaces any earlier body.
    const struct {
        const char* text;
        const char* body;
    } cases[] = {
        {"one<br/>two<br />three<br></br>four", "one\ntwo\nthree\nfour"},
        {"<br/><br/>", "\n\n"},
        {"one<BR/>two<Br />three", "one<BR/>two<Br />three"},
        {"one<br>two</br>three", "one<br>two</br>three"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        MailMessage message;
        message.body = "earlier";
        message.SetBody(c.text);
        EXPECT_EQ(message.body, c.body) << c.text;
    }
}

// True when the result appears in the code's error table, so the sweep below skips results already
// checked row by row.
bool IsNamedMailError(int result) {
    const auto errors = impl::GetMailErrors();
    return std::any_of(errors.begin(), errors.end(),
                       [result](const auto& error) { return error.result == result; });
}

TEST(MailResult, EveryResultHasItsTextOrItsSentFlag) {
    constexpr const char* kUnexpected = "Unexpected return code of MAPISendMail() call.";
    // 0 means sent, and 1 returns false without throwing.
    EXPECT_TRUE(impl::CheckMailResult(0));
    EXPECT_FALSE(impl::CheckMailResult(1));
    // Each failure of the code's table throws its own text; every other one the general text.
    for (const impl::MailError& error : impl::GetMailErrors()) {
        EXPECT_EQ(ThrownMessage([&] { impl::CheckMailResult(error.result); }), error.text) << error.result;
    }
    // The sweep from -3 to 40 expects the general text for every value that is neither in the
    // table nor 0 or 1.
    for (int result = -3; result <= 40; ++result) {
        if (result != 0 && result != 1 && !IsNamedMailError(result)) {
            EXPECT_EQ(ThrownMessage([&] { impl::CheckMailResult(result); }), kUnexpected) << result;
        }
    }
    // A few rows written out, so that a changed text shows here.
    const struct {
        int result;
        const char* text;
    } cases[] = {
        {2, "MAPI failure."},
        {6, "Access denied."},
        {11, "Attachment not found."},
        {26, "Not supported."},
        {-1, "MAPISendMail() call failed."},
        {7, kUnexpected},
        {27, kUnexpected},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThrownMessage([&] { impl::CheckMailResult(c.result); }), c.text) << c.result;
    }
}

}  // namespace
}  // namespace kol
