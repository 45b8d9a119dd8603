#pragma once

namespace Ombrion {

// Starts the engine for a run of the game: the run-time services, then the
// game's answer to every question the engine's lower layers ask upwards, each
// installed before anything asks it:
//   - the error message box: the desktop's message box;
//   - the crash report writer: the platform's, which the fault guards call;
//   - the log backend: the debug log, which installs itself when the run-time
//     services make it;
//   - the game title: the "GameTitle" setting of the engine's settings;
//   - the primary monitor: the desktop, which answers it while it lives;
//   - the platform, resource and title editions: the game edition. It is
//     loaded last; loading it makes the first settings store, which fixes the
//     platform from it (the key-variant suffixes and the graphics set).
// The clock and the random generator keep the engine's own answers. The
// desktop's driver must be running. The answers owned by framework singletons
// go with them when the run-time shut-down destroys them.
void StartEngineServices(bool debug, bool lowPerformance);

}  // namespace Ombrion
