// One file area as the conversion uses it: its name (0 to 30 characters), its directory (0 to 40) and
// its security level, as the area file reader decodes them from a record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "conversion/fixed_text.h"

namespace kestrel {

inline constexpr std::size_t kAreaNameWidth = 30;
inline constexpr std::size_t kAreaPathWidth = 40;
using AreaName = FixedText<kAreaNameWidth>;
using AreaPath = FixedText<kAreaPathWidth>;

struct AreaRecord {
  AreaName name;
  AreaPath path;
  std::int16_t security = 0;
};

}  // namespace kestrel
