/*
 * Checks that, once a test desktop driver is running and InstallSystemMessageBox has been called,
 * each Exception::Show produces one message box in that driver. Every box must carry the message
 * text unchanged, the caption "KOL1 Exception", task-modal error style and no owner window.
 */
#include "engine/platform/SystemMessageBox.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"
#include "host/win/Messages.h"

namespace kol {
namespace {

TEST(SystemMessageBox, AnExceptionIsShownInTheDesktopsErrorBoxWithItsCaption) {
    auto driver = std::make_unique<host::win::FakeDriver>();
    // The raw pointer is taken before ownership moves into StartDriver, so the recorded boxes can
    // be read afterwards.
    const host::win::FakeDriver* fake = driver.get();
    host::win::StartDriver(std::move(driver));
    InstallSystemMessageBox();

    // An ordinary message, an empty one and a UTF-8 one with non-ASCII bytes; each must reach its
    // box byte for byte.
    const std::string messages[] = {
        "Failed to create system window.",
        "",
        "Datei \xE2\x80\x9E\xC3\xBC\x62\x65r.xml\xE2\x80\x9C fehlt \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC",
    };
    for (const std::string& message : messages) {
        Exception(message).Show();
    }

    const auto& boxes = fake->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), std::size(messages));
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        EXPECT_EQ(boxes[index].text, messages[index]);
        EXPECT_EQ(boxes[index].caption, "KOL1 Exception");
        EXPECT_EQ(boxes[index].style, host::win::MB_TASKMODAL | host::win::MB_ICONERROR);
        EXPECT_EQ(boxes[index].owner, host::win::kNoWindow);
    }
    host::win::StopDriver();
}

}  // namespace
}  // namespace kol
