/*
 * Backs the engine's exception: building one logs its message at exception severity, and Show
 * hands it to the message box hook, whose default prints caption and message to standard error.
 * The Throw helpers format fixed messages and throw through one path.
 */
#include "engine/core/base/Exception.h"

#include <cstdio>

#include "engine/core/base/Log.h"

namespace kol {

namespace {

class StandardErrorMessageBox : public ErrorMessageBox {
public:
    void ShowError(const std::string& caption, const std::string& message) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
        // Flushed at once, so the text is out before ShowError returns.
        std::fflush(stderr);
    }
};

constinit StandardErrorMessageBox standardErrorMessageBox;
constinit Hook<ErrorMessageBox> messageBoxHook(standardErrorMessageBox);

}  // namespace

Hook<ErrorMessageBox>& GetErrorMessageBoxHook() {
    return messageBoxHook;
}

Exception::Exception(std::string message) : message_(std::move(message)) {
    GetDebugLog(LogSeverityException) << message_;
}

void Exception::Show() const {
    // Asks the hook each time, so a box installed after start-up is used.
    messageBoxHook.Get().ShowError(kExceptionCaption, message_);
}

// The exception's constructor writes the one log entry.
void ThrowException(const std::ostringstream& message) {
    throw Exception(message.str());
}

void ThrowException(const std::string& message) {
    throw Exception(message);
}

// ThrowInvalidArgument("Load") throws "Invalid argument. Function Load.".
void ThrowInvalidArgument(const std::string& function) {
    std::ostringstream message;
    message << "Invalid argument. Function " << function << ".";
    ThrowException(message);
}

void ThrowNotImplemented(const std::string& function) {
    std::ostringstream message;
    message << "Function " << function << " is not implemented.";
    ThrowException(message);
}

void ThrowResourceNotFound(const std::string& name) {
    std::ostringstream message;
    message << "Resource is not found or invalid \"" << name << "\".";
    ThrowException(message);
}

}  // namespace kol
