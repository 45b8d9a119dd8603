#pragma once

namespace kol {

// What the game title reads of the game edition. The game edition installs
// itself once it is loaded.
class TitleEditionInfo {
public:
    virtual ~TitleEditionInfo() = default;
    // Whether the edition's "Type" is "collectors".
    virtual bool IsCollectorsEdition() const = 0;
};

// Installs the edition the game title reads; null restores the answer of a
// program without an edition (not the collector's edition). The object must
// outlive its installation.
void SetTitleEditionInfo(const TitleEditionInfo* edition);
const TitleEditionInfo& GetTitleEditionInfo();

}  // namespace kol
