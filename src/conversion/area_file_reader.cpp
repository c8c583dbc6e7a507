/*
 * Loads the start of the area file into memory once and answers every query from there. record()
 * picks out one area's bytes, and decode and the name and path getters read their text from it by
 * the same length rule. Call open, then load, before asking for areas; until then the zeroed
 * snapshot gives empty names.
 */
#include "conversion/area_file_reader.h"

#include <algorithm>
#include <cassert>

namespace kestrel {

AreaFileReader::AreaFileReader(SystemCalls& calls)
    : file_(calls, {Step::openAreaFile, Step::createAreaFile, Step::readArea, Step::closeAreaFile}) {}

RunFailure AreaFileReader::open(const std::string& directoryPrefix) { return file_.open(directoryPrefix, "FILES.RA"); }

RunFailure AreaFileReader::load() { return file_.read(0, records_); }

std::span<const std::byte, AreaFileReader::kRecordSize> AreaFileReader::record(int areaNumber) const {
  // A number outside the snapshot would read past it.
  assert(areaNumber >= 1 && areaNumber <= kMaxAreas);
  // Areas count from 1, so area 3 starts at byte 2 x 126 = 252.
  return std::span(records_).subspan(static_cast<std::size_t>(areaNumber - 1) * kRecordSize).first<kRecordSize>();
}

AreaRecord AreaFileReader::area(int areaNumber) const { return decode(record(areaNumber)); }

std::string_view AreaFileReader::nameOf(int areaNumber) const {
  // The view points into records_, so it must not outlive the reader.
  return readLengthPrefixed(record(areaNumber)[kNameOffset], record(areaNumber).subspan(kNameOffset + 1, kNameWidth));
}

std::string_view AreaFileReader::pathOf(int areaNumber) const {
  return readLengthPrefixed(record(areaNumber)[kPathOffset], record(areaNumber).subspan(kPathOffset + 1, kPathWidth));
}

AreaRecord AreaFileReader::decode(std::span<const std::byte, kRecordSize> record) {
  AreaRecord area;
  area.name = readLengthPrefixed(record[kNameOffset], record.subspan(kNameOffset + 1, kNameWidth));
  area.path = readLengthPrefixed(record[kPathOffset], record.subspan(kPathOffset + 1, kPathWidth));
  const auto low = std::to_integer<unsigned>(record[kSecurityOffset]);
  const auto high = std::to_integer<unsigned>(record[kSecurityOffset + 1]);
  // Passing through 16 unsigned bits keeps the sign: bytes FE FF make 0xFFFE, which is -2.
  area.security = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
  return area;
}

std::string_view AreaFileReader::readLengthPrefixed(std::byte lengthByte, std::span<const std::byte> field) {
  // The cap keeps an oversized length inside the field: 200 in a name's length byte gives 30.
  const std::size_t length = std::min<std::size_t>(std::to_integer<std::size_t>(lengthByte), field.size());
  return {reinterpret_cast<const char*>(field.data()), length};
}

}  // namespace kestrel
