// What a terminal can show of the picture: its colours, and its glyphs as UTF-8 or as ASCII stand-ins.
#pragma once

namespace kestrel {

struct RenderStyle {
  bool colours = true;
  bool utf8 = true;  // otherwise ASCII stand-ins
};

}  // namespace kestrel
