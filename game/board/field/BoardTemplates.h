#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TSpriteAni.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

// A new sprite animation made from the screen's object of the name, at its
// first frame. Throws the T-object-not-found error when the screen has none.
inline kol::RefCounterPtr<kol::TSpriteAni> CopySpriteAnimation(const MatchResourceScreen& screen,
                                                               const std::string& name) {
    kol::RefCounterPtr<kol::TSpriteAni> pattern;
    if (!screen.GetObjects().FindObjectRecursive(name, pattern)) {
        kol::RaiseTObjectNotFound<kol::TSpriteAni>(name);
    }
    const kol::RefCounterPtr<kol::TObject> copy = pattern->Clone();
    return kol::RefCounterPtr<kol::TSpriteAni>(static_cast<kol::TSpriteAni*>(copy.Get()));
}

// A new emitter of the screen's particle emitter of the name, standing on its
// own in the screen's world and shown; null when the screen has none.
inline kol::RefCounterPtr<kol::TParticleEmitter> CopyEmitter(const MatchResourceScreen& screen,
                                                             const std::string& name) {
    kol::RefCounterPtr<kol::TParticleEmitter> pattern;
    if (!screen.GetObjects().FindObjectRecursive(name, pattern)) {
        return nullptr;
    }
    auto copy = kol::MakeRef<kol::TParticleEmitter>(*pattern);
    copy->SetParentLink(nullptr);
    copy->SetEnabled(true);
    return copy;
}

// Throws the T-object-not-found error when the screen has no particle
// emitter of the name: for emitters that are only copied in the middle of
// play, so that a missing one is reported when the screen is built.
inline void RequireEmitter(const MatchResourceScreen& screen, const std::string& name) {
    kol::RefCounterPtr<kol::TParticleEmitter> pattern;
    if (!screen.GetObjects().FindObjectRecursive(name, pattern)) {
        kol::RaiseTObjectNotFound<kol::TParticleEmitter>(name);
    }
}

}  // namespace Ombrion
