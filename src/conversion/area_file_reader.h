// Reads the board's file areas, one fixed-size record per area, from FILES.RA.
//
// An area record is 126 bytes; area n (from 1) is the n-th record. The file has no header or trailer.
// Offsets from the start of a record:
//
//   offset  width  content
//        0      1  name length, unsigned
//        1     30  name characters
//       31      1  not used here
//       32      1  path length, unsigned
//       33     40  path characters: the area's directory
//       73     41  not used here (the area's other settings)
//      114      2  security level, signed 16-bit, little-endian
//      116     10  not used here
//
// Only the name, the directory and the security level go into the control file, so nothing else of
// the record is decoded. Text bytes are taken exactly as stored; no character set is translated.
//
// The run asks for at most 200 areas, so the load takes the first 200 records in one positioned
// read (few reads on a network share, where every call is a round trip) and every area is then
// decoded from that snapshot of the file; nothing past the 200th record is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "conversion/area_record.h"
#include "conversion/record_file.h"
#include "ports/system_calls.h"

namespace kestrel {

class AreaFileReader {
 public:
  static constexpr std::size_t kRecordSize = 126;
  static constexpr std::size_t kNameOffset = 0;
  static constexpr std::size_t kNameWidth = kAreaNameWidth;
  static constexpr std::size_t kPathOffset = 32;
  static constexpr std::size_t kPathWidth = kAreaPathWidth;
  static constexpr std::size_t kSecurityOffset = 114;
  static constexpr int kMaxAreas = 200;

  explicit AreaFileReader(SystemCalls& calls);

  // Opens `directoryPrefix` + "FILES.RA"; the prefix is joined as it stands, with no separator added.
  RunFailure open(const std::string& directoryPrefix);
  // Reads the file's first kMaxAreas records into memory, in one read; what lies past the end of the
  // file reads as zeros. Every area comes from there.
  RunFailure load();
  // Area `areaNumber` (from 1 to kMaxAreas), decoded from what load read. A record wholly or partly past
  // the end of the file reads as if the missing bytes were zeros, so a missing area has an empty name.
  AreaRecord area(int areaNumber) const;
  // The same area's name and path as they stand in the snapshot, without the copy into a record.
  std::string_view nameOf(int areaNumber) const;
  std::string_view pathOf(int areaNumber) const;
  RunFailure close() { return file_.close(); }
  void closeQuietly() { file_.closeQuietly(); }

  // Decodes the record in `record` (exactly kRecordSize bytes).
  static AreaRecord decode(std::span<const std::byte, kRecordSize> record);
  // The first min(lengthByte, field width) bytes of `field`, as they are.
  static std::string_view readLengthPrefixed(std::byte lengthByte, std::span<const std::byte> field);

 private:
  std::span<const std::byte, kRecordSize> record(int areaNumber) const;

  RecordFile file_;
  std::array<std::byte, kRecordSize * kMaxAreas> records_{};  // filled by load
};

}  // namespace kestrel
