#pragma once

#include "host/win/Types.h"

namespace host::win {

// The system's arrow.
CursorHandle LoadArrowCursor();
// The system's cursor for a program that is busy.
CursorHandle LoadWaitCursor();
// Shows the cursor over the windows (kNoCursor hides it); answers the previous one.
CursorHandle SetCursor(CursorHandle cursor);
// The pointer in screen coordinates.
bool GetCursorPos(Point& point);
bool SetCursorPos(const Point& point);
// Confines the pointer to a screen rectangle; null releases it.
bool ClipCursor(const kol::IntRect* rect);

}  // namespace host::win
