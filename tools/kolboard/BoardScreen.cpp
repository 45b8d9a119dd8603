/*
 * Holds the match screen as its only child, so the composite updates and renders it. The board's
 * state log steps after each update, and the match's upper layers are drawn after each render.
 */
#include "tools/kolboard/BoardScreen.h"

#include <utility>

namespace Ombrion {

BoardScreen::BoardScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                         const kol::RefCounterPtr<MatchLogic>& logic, kol::ProgressInfo progress)
    : kol::CompositeScreen(context),
      match_(kol::MakeRef<MatchScreen>(logic, context, std::move(progress), styler_)),
      stateLog_(*logic, match_->GetMatchScreenEvents()) {
    GetScreenList().Add(match_);
}

void BoardScreen::Update() {
    kol::CompositeScreen::Update();
    stateLog_.AfterUpdate();
}

void BoardScreen::Render() {
    kol::CompositeScreen::Render();
    match_->DrawUpper();
}

}  // namespace Ombrion
