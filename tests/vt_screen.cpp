/*
 * Turns terminal output back into code page 437 cells by playing it on a fixed grid. The byte loop
 * in apply hands each glyph to put and each escape sequence to sequence. Both work on the same
 * cursor, colours and pending wrap, which carry over from one call to the next, so the order of
 * the calls matters. Input that is not understood adds a note to problems_ and does not throw by
 * itself.
 */
#include "vt_screen.h"

#include <map>
#include <sstream>
#include <vector>

#include "cp437_reference.h"

namespace kestrel::testing {
namespace {

// UTF-8 glyph back to its code page 437 byte, from the tests' own reference of the code page.
const std::map<std::string, std::uint8_t>& glyphBytes() {
  static const std::map<std::string, std::uint8_t> map = [] {
    std::map<std::string, std::uint8_t> built;
    // Counting down lets the lowest byte win where several share a glyph, since later entries
    // overwrite earlier ones.
    for (int byte = 255; byte >= 1; --byte) {  // 00 shows as a blank, the same glyph as 20
      built[utf8(referenceGlyph(static_cast<std::uint8_t>(byte)))] = static_cast<std::uint8_t>(byte);
    }
    return built;
  }();
  return map;
}

int colourFromSgr(int code, bool& bright) {
  // The two palettes swap red with blue, so code 94 has last digit 4, gives 1, and becomes 9 once
  // the caller adds 8 for bright.
  static constexpr int kAnsiToIbm[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  bright = code >= 90;
  return kAnsiToIbm[(code % 10)];
}

}  // namespace

VtScreen::VtScreen(int rows, int columns) : rows_(rows), columns_(columns) { cells_.fill(Cell{' ', 0x07}); }

void VtScreen::put(std::uint8_t character) {
  // A glyph in the last column leaves the cursor there; only the next glyph wraps. On the bottom
  // row nothing scrolls.
  if (pendingWrap_) {
    pendingWrap_ = false;
    column_ = 1;
    if (row_ < rows_) ++row_;
  }
  // The grid stays 80 wide whatever the terminal's size; glyphs beyond it move the cursor but are
  // not stored.
  if (row_ <= 25 && column_ <= 80) {
    cells_[static_cast<std::size_t>((row_ - 1) * 80 + column_ - 1)] =
        Cell{character, static_cast<std::uint8_t>(foreground_ + 16 * background_)};
  }
  if (column_ == columns_) {
    pendingWrap_ = true;
  } else {
    ++column_;
  }
}

void VtScreen::apply(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[at]);
    if (byte == 0x1B) {
      if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
        problems_ += "lone ESC; ";
        ++at;
        continue;
      }
      std::size_t end = at + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
      // No partial sequence is kept for the next call, so each call must hold whole ones.
      if (end >= bytes.size()) {
        problems_ += "unfinished sequence; ";
        return;
      }
      sequence(bytes.substr(at + 2, end - at - 2), bytes[end]);
      at = end + 1;
    } else if (byte == 0x07) {  // the bell: it changes nothing on the screen
      ++at;
    } else if (byte < 0x20 || byte == 0x7F) {
      problems_ += "control byte " + std::to_string(byte) + "; ";
      ++at;
    } else {
      const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      const auto found = glyphBytes().find(std::string(bytes.substr(at, length)));
      if (found == glyphBytes().end()) {
        problems_ += "unknown glyph; ";
        put('?');
      } else {
        put(found->second);
      }
      at += length;
    }
  }
}

void VtScreen::sequence(std::string_view parameters, char final) {
  std::vector<int> numbers;
  bool privateMode = false;
  if (!parameters.empty() && parameters.front() == '?') {
    privateMode = true;
    parameters.remove_prefix(1);
  }
  std::stringstream in{std::string(parameters)};
  for (std::string part; std::getline(in, part, ';');) numbers.push_back(part.empty() ? 0 : std::stoi(part));
  // A missing or zero parameter takes the fallback: "5H" goes to row 5, column 1.
  const auto number = [&](std::size_t i, int fallback) {
    return i < numbers.size() && numbers[i] != 0 ? numbers[i] : fallback;
  };
  // Even a colour change cancels the wrap, so the next glyph overwrites the last column.
  pendingWrap_ = false;
  if (privateMode && numbers == std::vector<int>{25} && (final == 'h' || final == 'l')) {
    cursorVisible_ = final == 'h';
  } else if (final == 'H') {
    row_ = std::min(number(0, 1), rows_);
    column_ = std::min(number(1, 1), columns_);
  } else if (final == 'C') {
    column_ = std::min(column_ + number(0, 1), columns_);
  } else if (final == 'J' && numbers == std::vector<int>{2}) {
    cells_.fill(Cell{' ', static_cast<std::uint8_t>(foreground_ + 16 * background_)});
  } else if (final == 'm') {
    if (numbers.empty()) numbers.push_back(0);
    // Codes apply in order: "0;94;41" resets, then gives foreground 9 and background 4, attribute
    // 0x49.
    for (const int code : numbers) {
      bool bright = false;
      if (code == 0) {
        foreground_ = 7;
        background_ = 0;
      } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
        foreground_ = colourFromSgr(code, bright) + (bright ? 8 : 0);
      } else if (code >= 40 && code <= 47) {
        background_ = colourFromSgr(code, bright);
      } else {
        problems_ += "SGR " + std::to_string(code) + "; ";
      }
    }
  } else {
    problems_ += std::string("sequence ") + final + "; ";
  }
}

}  // namespace kestrel::testing
