/*
 * Turns what differs between the shadow and the model into VT bytes appended to a string; sending
 * them is the caller's part. For each changed run render() places the cursor, then sets colours
 * cell by cell, and both steps leave out what the remembered cursor and attribute make needless.
 * That memory holds only while the terminal gets every appended byte in order; otherwise forget()
 * must come before the next render().
 */
#include "console/renderer.h"

#include <algorithm>
#include <array>

#include "ports/code_page_437.h"

namespace kestrel {
namespace {

// The IBM PC colours in their own order (1 blue, 3 cyan, 4 red, 6 brown) as SGR codes, whose order is
// ANSI's (1 red, 3 yellow, 4 blue, 6 cyan). Colours 8-15 are the bright forms.
constexpr std::array<int, 16> kForeground = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
constexpr std::array<int, 8> kBackground = {40, 44, 42, 46, 41, 45, 43, 47};

void appendNumber(std::string& out, int value) { out += std::to_string(value); }

}  // namespace

// No real position is row 0 and no attribute is -1, so the next move is absolute and the next
// colour change starts with a reset.
void Renderer::forget() {
  shadow_.forget();
  cursorRow_ = cursorColumn_ = 0;
  attribute_ = -1;
}

void Renderer::render(const ScreenModel& model, unsigned bells, std::string& out) {
  if (shadow_.begin(model)) {
    // The colour goes first because terminals commonly erase with the current background.
    setAttribute(shadow_.clearAttribute(), out);
    out += "\x1b[2J";
  }
  const int columns = shadow_.columns();
  shadow_.takeChanges(model, [&](int row, int left, int right) {
    moveCursor(row, left, out);
    for (int column = left; column <= right; ++column) {
      const Cell& cell = model.at(row + shadow_.first(), column);
      setAttribute(cell.attribute, out);
      if (style_.utf8) {
        appendGlyph(out, cell.character);
      } else {
        out += asciiStandIn(cell.character);
      }
    }
    // In the terminal's last column the cursor waits to wrap; where it then stands is not certain.
    cursorColumn_ = right < columns ? right + 1 : 0;
  });
  if (bells > 0) out += '\a';
  int cursorRow = 0;
  int cursorColumn = 0;
  if (shadow_.cursorInView(model, cursorRow, cursorColumn)) moveCursor(cursorRow, cursorColumn, out);
}

void Renderer::moveCursor(int row, int column, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  // From column 5 to 9 this sends ESC[4C, and to column 6 just ESC[C. An uncertain column (0)
  // needs the absolute form.
  if (row == cursorRow_ && cursorColumn_ != 0 && column > cursorColumn_) {
    out += "\x1b[";
    if (column - cursorColumn_ > 1) appendNumber(out, column - cursorColumn_);
    out += 'C';
  } else if (row == 1 && column == 1) {
    out += "\x1b[H";
  } else {
    out += "\x1b[";
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
    out += 'H';
  }
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Renderer::setAttribute(std::uint8_t attribute, std::string& out) {
  if (attribute == attribute_ || !style_.colours) return;
  const int foreground = kForeground[attribute & 0x0Fu];
  const int background = kBackground[(attribute >> 4) & 0x07u];
  out += "\x1b[";
  if (attribute_ < 0) {
    out += "0;";
    appendNumber(out, foreground);
    out += ';';
    appendNumber(out, background);
  } else {
    // Only the half that differs is sent: from 17h to 1Fh that is ESC[97m, the background staying
    // 44.
    const bool foregroundChanges = (attribute & 0x0F) != (attribute_ & 0x0F);
    const bool backgroundChanges = (attribute & 0x70) != (attribute_ & 0x70);
    if (foregroundChanges) appendNumber(out, foreground);
    if (foregroundChanges && backgroundChanges) out += ';';
    if (backgroundChanges) appendNumber(out, background);
  }
  out += 'm';
  attribute_ = attribute;
}

}  // namespace kestrel
