// One cell of a text screen: a code page 437 character byte and a PC colour attribute, as the screen
// model holds it and a screen of cells (the Windows console, video memory) takes it.
#pragma once

#include <bit>
#include <cstdint>

namespace kestrel {

// The picture's grid: 25 rows of 80 cells, whatever size the device has.
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;

  // Both bytes at once: the displays compare many cells a frame.
  friend bool operator==(const Cell& a, const Cell& b) {
    return std::bit_cast<std::uint16_t>(a) == std::bit_cast<std::uint16_t>(b);
  }
};

}  // namespace kestrel
