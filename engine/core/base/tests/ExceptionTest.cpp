/*
 * Tests that building an Exception writes one log entry on the kol1-debug channel with
 * LogSeverityException, and that the raising helpers build fixed messages. It also checks that
 * Show goes through the installed ErrorMessageBox hook with the caption KOL1 Exception, or to
 * standard error when no hook is installed.
 */
#include "engine/core/base/Exception.h"

#include <gtest/gtest.h>

#include "engine/core/base/Hook.h"
#include "engine/core/base/testing/CapturingLogBackend.h"

namespace kol {
namespace {

// Keeps every caption and message pair it is asked to show.
class RecordingMessageBox : public ErrorMessageBox {
public:
    void ShowError(const std::string& caption, const std::string& message) override {
        shown.emplace_back(caption, message);
    }
    std::vector<std::pair<std::string, std::string>> shown;
};

TEST(Exception, BuildingOneWritesExactlyOneExceptionEntry) {
    testing::CapturingLogBackend log;
    Exception built("first");
    try {
        throw Exception("second");
    } catch (const Exception& caught) {
        Exception copy = caught;
        EXPECT_EQ(copy.GetMessage(), "second");
    }
    const auto entries = log.Entries();
    // Two entries, for first and second: copying the caught exception writes none.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].channel, "kol1-debug");
    EXPECT_EQ(entries[0].severity, LogSeverityException);
    EXPECT_EQ(entries[0].message, "first");
    EXPECT_EQ(entries[1].message, "second");
}

TEST(Exception, ThrowExceptionLogsOnceAndCarriesTheStreamText) {
    testing::CapturingLogBackend log;
    std::ostringstream message;
    message << "Bad value " << 42;
    try {
        ThrowException(message);
        // Reached only if ThrowException returns instead of throwing.
        FAIL() << "ThrowException returned";
    } catch (const Exception& caught) {
        EXPECT_EQ(caught.GetMessage(), "Bad value 42");
    }
    // One entry only: throwing from the stream does not log a second time.
    EXPECT_EQ(log.Entries().size(), 1u);
}

struct RaiserCase {
    void (*raise)(const std::string&);
    const char* argument;
    const char* message;
};

TEST(Exception, FixedRaisersBuildTheirMessages) {
    const RaiserCase cases[] = {
        {ThrowResourceNotFound, "gfx/a.png", "Resource is not found or invalid \"gfx/a.png\"."},
        {ThrowInvalidArgument, "XmlFactory::SaveToStream(RootNode)",
         "Invalid argument. Function XmlFactory::SaveToStream(RootNode)."},
        {ThrowNotImplemented, "ConvertPixelType", "Function ConvertPixelType is not implemented."},
    };
    // Each raiser wraps its argument in fixed text and throws; returning is itself a failure.
    for (const RaiserCase& c : cases) {
        try {
            c.raise(c.argument);
            ADD_FAILURE() << "raiser returned for " << c.argument;
        } catch (const Exception& caught) {
            EXPECT_EQ(caught.GetMessage(), c.message);
        }
    }
}

TEST(Exception, QuitExceptionIsCaughtAsAnException) {
    // The catch through Exception shows QuitException derives from it.
    EXPECT_THROW(throw impl::QuitException("quit"), Exception);
}

TEST(Exception, ShowGoesThroughTheMessageBoxHookWithItsCaption) {
    RecordingMessageBox box;
    ScopedHook installed(GetErrorMessageBoxHook(), box);
    // An empty message is still shown under the caption.
    Exception("").Show();
    Exception("Fehler: \xC3\x84nderung").Show();
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[0], std::make_pair(std::string("KOL1 Exception"), std::string()));
    // Non-ASCII bytes pass through unchanged.
    EXPECT_EQ(box.shown[1].second, "Fehler: \xC3\x84nderung");
}

TEST(Exception, ShowWithoutHookWritesToStandardErrorAndReturns) {
    ::testing::internal::CaptureStderr();
    Exception("no display here").Show();
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("KOL1 Exception"), std::string::npos);
    EXPECT_NE(written.find("no display here"), std::string::npos);
}

}  // namespace
}  // namespace kol
