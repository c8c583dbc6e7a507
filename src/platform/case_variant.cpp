#include "platform/case_variant.h"

#include "base/ascii.h"

namespace kestrel {

bool CaseVariantPicker::matches(std::string_view entry) const {
  return entry.size() == exact_.size() + fixedName_.size() && entry.starts_with(exact_) &&
         sameIgnoringAsciiCase(entry.substr(exact_.size()), fixedName_);
}

void CaseVariantPicker::offer(std::string_view entry, bool isFile) {
  if (!picked_ || (isFile && !pickedIsFile_) || (isFile == pickedIsFile_ && entry < *picked_)) {
    picked_ = std::string(entry);
    pickedIsFile_ = isFile;
  }
}

}  // namespace kestrel
