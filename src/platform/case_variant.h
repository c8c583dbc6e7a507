// Which entry of a directory stands for a fixed DOS name where names differ by case: an entry whose
// name is the name sought with its fixed part (FILES.RA, say) in any case of its ASCII letters, the
// part before it (from RA) exactly. Of several, a file or a device wins over anything else (a FIFO, a
// socket or a directory, which the open would only refuse), then the first in byte order. Plain logic,
// tested on every system; the POSIX platform lists the directory and asks what each entry is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

class CaseVariantPicker {
 public:
  // `exact` is the part of the entry's name that must match byte for byte, `fixedName` the part that
  // matches in any case.
  CaseVariantPicker(std::string_view exact, std::string_view fixedName) : exact_(exact), fixedName_(fixedName) {}

  // Whether `entry` is a variant of the name at all.
  bool matches(std::string_view entry) const;
  // Offers a matching entry, and whether it is a file or a device.
  void offer(std::string_view entry, bool isFile);
  // The variant picked of those offered, if any.
  const std::optional<std::string>& picked() const { return picked_; }

 private:
  std::string_view exact_;
  std::string_view fixedName_;
  std::optional<std::string> picked_;
  bool pickedIsFile_ = false;
};

}  // namespace kestrel
