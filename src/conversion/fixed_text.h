// Text of at most N single-byte characters held in place: the fixed-width fields of an area record
// and the short texts made from them, so that converting an area allocates nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string_view>

namespace kestrel {

template <std::size_t N>
class FixedText {
 public:
  constexpr FixedText() = default;
  // The first N bytes of `text` at most.
  constexpr FixedText(std::string_view text) { assign(text); }  // a text converts freely

  constexpr void assign(std::string_view text) {
    size_ = std::min(text.size(), N);
    std::char_traits<char>::copy(bytes_.data(), text.data(), size_);
  }
  // Fills up to `width` (at most N) with `c`.
  void padTo(std::size_t width, char c) {
    width = std::min(width, N);
    if (width > size_) std::fill(bytes_.data() + size_, bytes_.data() + width, c);
    size_ = std::max(size_, width);
  }
  constexpr char* data() { return bytes_.data(); }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr std::string_view view() const { return {bytes_.data(), size_}; }
  constexpr operator std::string_view() const { return view(); }  // used where text is

  friend constexpr bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const FixedText& text) { return out << text.view(); }

 private:
  std::array<char, N> bytes_;  // only the first size_ bytes hold anything
  std::size_t size_ = 0;
};

}  // namespace kestrel
