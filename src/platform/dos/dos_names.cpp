#include "platform/dos/dos_names.h"

namespace kestrel::dos {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isForbidden(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20) return true;
  switch (c) {
    case '*':
    case '?':  // wildcards
    case '"':
    case '+':
    case ',':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|':
    case ':': return true;
    default: return false;
  }
}

// Whether DOS cannot hold `part`, one part of a path; `last` for the file's own name.
bool cannotHoldPart(std::string_view part, bool last) {
  if (part == "." || part == "..") return last;
  std::size_t dot = std::string_view::npos;
  for (std::size_t at = 0; at < part.size(); ++at) {
    if (isForbidden(part[at])) return true;
    if (part[at] != '.') continue;
    if (dot != std::string_view::npos) return true;  // a second dot
    dot = at;
  }
  if (dot == 0) return true;  // nothing before the dot
  if (!last) return false;
  const std::size_t name = dot == std::string_view::npos ? part.size() : dot;
  const std::size_t extension = dot == std::string_view::npos ? 0 : part.size() - dot - 1;
  return name > 8 || extension > 3;
}

}  // namespace

bool cannotHold(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return true;
  if (name.size() >= 2 && name[1] == ':') {
    const char drive = name[0];
    if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return true;
    name.remove_prefix(2);
  }
  for (;;) {
    std::size_t end = 0;
    while (end < name.size() && !isSeparator(name[end])) ++end;
    const bool last = end == name.size();
    // An empty part: the root ("\FILES.RA"), or a doubled separator, which is DOS's to judge.
    if (end == 0 && !last) {
      name.remove_prefix(1);
      continue;
    }
    if (cannotHoldPart(name.substr(0, end), last)) return true;
    if (last) return false;
    name.remove_prefix(end + 1);
  }
}

}  // namespace kestrel::dos
