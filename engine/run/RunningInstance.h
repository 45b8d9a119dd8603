#pragma once

namespace kol {

// Keeps the game to one running instance. Takes the single-instance lock of
// the engine's window class for this process (kept until the desktop's driver
// stops), so that a copy started at the same time finds this one even before
// its window exists. When another process holds it, that process's window is
// restored and brought to the front and the answer is true: this process must
// not start the engine.
bool ActivateRunningInstance();

}  // namespace kol
