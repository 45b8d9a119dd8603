#pragma once

#include <string>
#include <vector>

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// Checks every particle emitter (TParticleEmitter) of the layouts of the
// lists and of the single layouts, those in panels, on the pages of a slide
// show and made from templates too, walked as the engine's loader makes them: its effects file
// ("Source{ff}") must be stored as the engine opens it, be a ".ptc" or ".pyro"
// file that reads, and hold the emitter it names ("EmitterName{ff}",
// or any emitter when it names none), since the screen throws while it is
// made otherwise (ParticleEffectMissing; ResourceNameCase for a file stored
// under a name of another letter case). Each failure names the layout, the
// object and the effect. Layouts whose objects cannot be walked are left to
// the layout check, which reports them.
void CheckParticleEffects(const std::vector<std::string>& listPaths,
                          const std::vector<std::string>& singleLayoutPaths, GameDataFailures& failures);

// The same over the engine's layout lists and the single layouts
// (LayoutChecker.h).
void CheckParticleEffects(GameDataFailures& failures);

}  // namespace kol::impl
