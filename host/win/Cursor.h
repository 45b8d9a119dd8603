#pragma once

#include "host/win/Types.h"

namespace host::win {

// The system's arrow; the one cursor there is.
CursorHandle LoadArrowCursor();
// Shows the cursor over the windows (kNoCursor hides it); answers the previous one.
CursorHandle SetCursor(CursorHandle cursor);
// The pointer in screen coordinates.
bool GetCursorPos(Point& point);
bool SetCursorPos(const Point& point);
// Confines the pointer to a screen rectangle; null releases it.
bool ClipCursor(const kol::IntRect* rect);

}  // namespace host::win
