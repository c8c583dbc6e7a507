#include "platform/case_variant.h"

namespace kestrel {
namespace {

// Whether two names are equal when ASCII letters are taken without their case, as DOS takes them.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool CaseVariantPicker::matches(std::string_view entry) const {
  return entry.size() == exact_.size() + fixedName_.size() && entry.starts_with(exact_) &&
         sameIgnoringCase(entry.substr(exact_.size()), fixedName_);
}

void CaseVariantPicker::offer(std::string_view entry, bool isFile) {
  if (!picked_ || (isFile && !pickedIsFile_) || (isFile == pickedIsFile_ && entry < *picked_)) {
    picked_ = std::string(entry);
    pickedIsFile_ = isFile;
  }
}

}  // namespace kestrel
