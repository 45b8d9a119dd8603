#pragma once

#include <cstdint>
#include <string>

namespace kol {

namespace impl {

// Whoever draws the mouse cursor (the cursor screen). Screens and controls ask
// for a cursor by name without knowing who draws it.
class CursorManagerImpl {
public:
    // Shows or hides every cursor.
    virtual void SetCursorVisible(bool visible) = 0;
    virtual bool IsCursorVisible() const = 0;
    // The cursor is visible and a drawn cursor is the current one.
    virtual bool IsCustomCursorShown() const = 0;
    // Asks for the cursor of the name; false, changing nothing, when the
    // manager knows no cursor of that name.
    virtual bool SetCursor(const std::string& name, bool systemCursor) = 0;

protected:
    ~CursorManagerImpl() = default;
};

}  // namespace impl

// Which cursor a screen or control asks for.
enum class CursorRequest : int32_t {
    Standard = 0,  // "CursorStd"
    Animated = 1,  // "CursorAni", else "CursorStd"
    Named = 2,     // the given name, else "CursorStd"
};

// Asks the manager for the cursor of the request; a request of any other value
// does nothing, and so does every request without a manager.
void SetCursorMode(impl::CursorManagerImpl* manager, CursorRequest request, const std::string& name,
                   bool systemCursor);

}  // namespace kol
