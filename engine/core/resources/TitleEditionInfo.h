#pragma once

#include "engine/core/base/Hook.h"

namespace kol {

// What the game title reads of the game edition.
class TitleEditionInfo {
public:
    virtual ~TitleEditionInfo() = default;
    // Whether the edition's "Type" is "collectors".
    virtual bool IsCollectorsEdition() const = 0;
};

// The program installs the game edition at start-up; the null answer is a
// program without an edition (not the collector's edition).
Hook<const TitleEditionInfo>& GetTitleEditionInfoHook();
const TitleEditionInfo& GetTitleEditionInfo();

}  // namespace kol
