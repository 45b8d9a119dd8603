/*
 * Maps the cursor handles handed out here onto the driver's system cursor shapes, and passes
 * pointer position and clipping on to the driver of the current session. Every call reports
 * failure, or kNoCursor, when no session is current. The session remembers the last handle set,
 * which lets SetCursor answer with the previous one.
 */
#include "host/win/Cursor.h"

#include <optional>

#include "host/win/Driver.h"
#include "host/win/Session.h"

namespace host::win {

namespace {

using impl::Session;

// Fixed handles stand for the two loadable shapes; FindShape treats any other handle except
// kNoCursor as unknown.
constexpr CursorHandle kArrowCursor{1};
constexpr CursorHandle kWaitCursor{2};

std::optional<SystemCursor> FindShape(CursorHandle cursor) {
    if (cursor == kNoCursor) {
        return SystemCursor::Hidden;
    }
    if (cursor == kArrowCursor) {
        return SystemCursor::Arrow;
    }
    if (cursor == kWaitCursor) {
        return SystemCursor::Wait;
    }
    return std::nullopt;
}

}  // namespace

CursorHandle LoadArrowCursor() {
    return kArrowCursor;
}

CursorHandle LoadWaitCursor() {
    return kWaitCursor;
}

CursorHandle SetCursor(CursorHandle cursor) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return kNoCursor;
    }
    const CursorHandle previous = session->GetCursor();
    const std::optional<SystemCursor> shape = FindShape(cursor);
    // An unknown handle changes nothing: the session keeps its cursor, and the caller gets the
    // current one back.
    if (!shape) {
        return previous;
    }
    session->SetCursor(cursor);
    session->GetDriver().ShowCursor(*shape);
    return previous;
}

bool GetCursorPos(Point& point) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return false;
    }
    const auto position = session->GetDriver().GetCursorPos();
    // When the driver has no position, point keeps whatever the caller put in it.
    if (position) {
        point = *position;
    }
    return position.has_value();
}

bool SetCursorPos(const Point& point) {
    Session* session = Session::Current();
    return session != nullptr && session->GetDriver().SetCursorPos(point);
}

bool ClipCursor(const kol::IntRect* rect) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return false;
    }
    // A null rect becomes an empty optional, which the driver takes as releasing the clip.
    return session->GetDriver().SetCursorClip(rect != nullptr ? std::optional<kol::IntRect>(*rect)
                                                              : std::nullopt);
}

}  // namespace host::win
