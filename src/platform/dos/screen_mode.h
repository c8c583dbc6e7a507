// The video mode the program found, which a program the run starts (the command interpreter) may set
// otherwise: 40 columns, or graphics.
#pragma once

namespace kestrel::dos {

// Sets the mode the program found again where it is no longer the screen's, and the hidden cursor
// with it; the screen then tells its display that the picture was lost (setting a mode clears it).
// Whether it had to. Nothing where the screen was never opened.
bool restoreScreenMode();

}  // namespace kestrel::dos
