#pragma once

namespace Ombrion::testing {

// The particle library numbers its emitters once per process, and the
// particles of each emitter follow its number: a picture with particles
// depends on every emitter made before it in its process. So each picture
// test draws in a process where no picture was drawn before it, whether
// CTest runs it alone or the whole program runs at once.
//
// True for the first test of the process that asks: it draws here. A later
// one is run again alone, in a new process of this program whose output
// joins this one's, and fails here when it fails there; it answers false and
// the test returns at once.
bool DrawsInThisProcess();

}  // namespace Ombrion::testing
