#pragma once

#include <sstream>
#include <string>

namespace kol {

// The engine's one exception type. Its message is written to the log the
// moment it is built, so the log shows every error even when it is caught.
class Exception {
public:
    explicit Exception(std::string message);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    virtual ~Exception() = default;

    const std::string& GetMessage() const { return message_; }

    // Shows the message to the user and returns when the user has closed it.
    virtual void Show() const;

private:
    std::string message_;
};

namespace impl {

// Thrown to unwind out of a loading phase when the user asks to quit.
class QuitException : public Exception {
public:
    using Exception::Exception;
};

}  // namespace impl

// Shows a message to the user. The default writes to standard error; the
// windowing layer installs a real message box.
class MessageBoxHook {
public:
    virtual ~MessageBoxHook() = default;
    virtual void ShowError(const std::string& caption, const std::string& message) = 0;
};

// Installs the hook used by Exception::Show; null restores the default.
void SetMessageBoxHook(MessageBoxHook* hook);

inline constexpr const char* kExceptionCaption = "KOL1 Exception";

[[noreturn]] void ThrowException(const std::ostringstream& message);
[[noreturn]] void ThrowException(const std::string& message);
// "Invalid argument. Function <function>."
[[noreturn]] void ThrowInvalidArgument(const std::string& function);
// "Function <function> is not implemented."
[[noreturn]] void ThrowNotImplemented(const std::string& function);
// "Resource is not found or invalid "<name>"."
[[noreturn]] void ThrowResourceNotFound(const std::string& name);

}  // namespace kol
