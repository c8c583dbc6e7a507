// What DOS's answers mean for the run: the class of each of its error codes, and the classes that only
// a question more can tell, since the answer alone says too little. Plain logic, tested on this
// machine; the DOS program's calls gather the facts it needs.
#pragma once

#include <cstdint>

#include "ports/error_class.h"

namespace kestrel::dos {

// The class of DOS error code `code` (INT 21h, and the extended error of 59h).
ErrorClass classOfError(std::uint16_t code);

// The class of a failed call that answered `code`. A critical error answered "Fail" answers 83 (53h),
// which says only that: `extendedError()` (INT 21h 59h) then tells what it was.
template <typename ExtendedError>
ErrorClass classOfFailure(std::uint16_t code, ExtendedError extendedError) {
  if (code == 0x53) code = extendedError();
  const ErrorClass error = classOfError(code);
  return error == ErrorClass::none ? ErrorClass::other : error;
}

// What an open or create that answered "file not found" or "path not found" (which DOSBox also answers
// for a directory it cannot write in, a full root directory and a file it cannot read) meant, from
// what DOS says of the name afterwards.
struct MissingFacts {
  bool creating = false;        // the failed call was the create of a missing file
  bool directoryThere = false;  // the name's directory exists
  bool fileThere = false;       // the file itself exists
  bool diskFull = false;        // the drive has no free cluster
  bool inRoot = false;          // the directory is a drive's root, whose entries are fixed in number
};
ErrorClass classOfMissing(const MissingFacts& facts);

// The clusters of `clusterBytes` a file of `length` bytes needs more to take `count` bytes at its end,
// from DOS's free space (36h): a full disk that reports a write complete is told by this alone.
constexpr std::uint32_t clustersNeeded(std::uint32_t length, std::uint32_t count, std::uint32_t clusterBytes) {
  if (clusterBytes == 0) return 0;
  const auto clusters = [clusterBytes](std::uint32_t bytes) { return (bytes + clusterBytes - 1) / clusterBytes; };
  return clusters(length + count) - clusters(length);
}

// Of `count` bytes to be written at the end of a file of `length` bytes, how many a disk of
// `freeClusters` free clusters of `clusterBytes` has room for: the rest of the file's last cluster and
// the free ones. DOSBox 0.74 gives a file its next cluster as soon as a write ends on a cluster
// boundary; where that is known to have happened (`aheadTaken`), a file that ends on one has that
// cluster's room too.
constexpr std::uint32_t bytesWithRoom(std::uint32_t length, std::uint32_t count, std::uint32_t clusterBytes,
                                      std::uint32_t freeClusters, bool aheadTaken) {
  if (clusterBytes == 0) return count;
  const std::uint32_t past = length % clusterBytes;
  const std::uint32_t inLast = past != 0 ? clusterBytes - past : aheadTaken && length > 0 ? clusterBytes : 0;
  if (count <= inLast || freeClusters > (count - inLast) / clusterBytes) return count;
  return inLast + freeClusters * clusterBytes;  // less than count, so within 32 bits
}

// Whether a disk of `freeClusters` free clusters has room for a file of `coming` bytes in place of one
// of `length`, whose clusters are freed first: the new file's clusters, and where it ends on a cluster
// boundary the one more that DOSBox 0.74 takes there.
constexpr bool roomForFile(std::uint32_t length, std::uint32_t coming, std::uint32_t clusterBytes,
                           std::uint32_t freeClusters) {
  if (clusterBytes == 0) return true;
  const std::uint32_t ahead = coming > 0 && coming % clusterBytes == 0 ? 1 : 0;
  return clustersNeeded(0, coming, clusterBytes) + ahead <= freeClusters + clustersNeeded(0, length, clusterBytes);
}

}  // namespace kestrel::dos
