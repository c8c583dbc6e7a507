/*
 * Adds a space after the number and leaves the line end to the console's own writeLine.
 */
#include "console/text_console.h"

#include "console/number_text.h"

namespace kestrel {

void TextConsole::writeNumberLine(int value) { writeLine(numberText(value) + " "); }

}  // namespace kestrel
