#pragma once

#include <sstream>
#include <string>

#include "engine/core/base/Hook.h"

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

// Shows an error message to the user.
class ErrorMessageBox {
public:
    virtual ~ErrorMessageBox() = default;
    virtual void ShowError(const std::string& caption, const std::string& message) = 0;
};

// The box that Exception::Show uses. The program installs the desktop's
// message box; the null answer writes to standard error.
Hook<ErrorMessageBox>& GetErrorMessageBoxHook();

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
