#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TSpriteAni.h"
#include "game/board/MatchResourceScreen.h"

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

}  // namespace Ombrion
