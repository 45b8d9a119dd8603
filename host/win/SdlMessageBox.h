#pragma once

#include <string>

struct SDL_Window;

namespace host::win {

// SDL's message box over the parent (or none). Without a display, with the environment
// variable CI set, or when SDL cannot show the box, the caption and text go to standard
// error and the log instead. Answers IDOK.
int ShowSdlMessageBox(SDL_Window* parent, const std::string& text, const std::string& caption,
                      unsigned style);

}  // namespace host::win
