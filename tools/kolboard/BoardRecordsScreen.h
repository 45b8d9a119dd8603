#pragma once

#include "game/modes/OmbrionRecordsScreen.h"

namespace Ombrion {

// The records screen as kolboard shows it: once the rows in view are filled,
// which may take a frame or more after it opens, it tells the log once what
// they list: "The records screen lists: 1. Anna 1,230 / 2. Bert 990." with the
// rows' texts as shown, or "The records screen lists no scores." for an
// empty list.
class BoardRecordsScreen : public OmbrionRecordsScreen {
public:
    using OmbrionRecordsScreen::OmbrionRecordsScreen;

    void Update() override;

private:
    // The list's size is known and each rank in view has its entry.
    bool AreRowsFilled() const;
    void TellRows() const;

    bool told_ = false;
};

}  // namespace Ombrion
