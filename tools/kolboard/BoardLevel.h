#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "game/rules/Field.h"

namespace Ombrion {

// The largest level file or recipe kolboard reads; the largest board the
// game holds is written in far fewer bytes.
inline constexpr size_t kMaxBoardLevelBytes = 4 * 1024 * 1024;

// The board of a level file at the path, read as the game reads its level
// files, its symbols not yet chosen. The file is either a level recipe of
// data/levels ("Level" with "Tiles", read as kollevels reads it; one named
// minigame.xml is the minigame's board) or a level file ("Level" with
// "Field"). Throws kol::Exception whose message names the path when
// the file cannot be read, is no such document, breaks a rule of its form,
// or holds no cell to play on.
kol::RefCounterPtr<Field> ReadBoardLevel(const std::string& path);

}  // namespace Ombrion
