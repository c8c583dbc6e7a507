// Writes the control file FLSEARCH.CTL: a comment header, one line per file area, a closing comment.
//
// Every line ends with carriage return and line feed and nothing follows the last one. An area line
// is the area's directory, padded with spaces to column 22, the security level's number text from
// column 23, padded to column 32, and the area's name from column 33. A directory of 22 characters or
// more is followed directly by the number, pushing the rest to the right.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "conversion/area_record.h"
#include "conversion/run_failure.h"
#include "ports/system_calls.h"

namespace kestrel {

class ControlFileWriter {
 public:
  static constexpr std::size_t kBufferSize = 512;
  static constexpr std::size_t kPathColumns = 22;
  static constexpr std::size_t kSecurityColumns = 10;

  explicit ControlFileWriter(SystemCalls& calls) : calls_(calls) {}
  ~ControlFileWriter() { closeQuietly(); }
  ControlFileWriter(const ControlFileWriter&) = delete;
  ControlFileWriter& operator=(const ControlFileWriter&) = delete;

  // Opens `directoryPrefix` + "FLSEARCH.CTL", creating it when it is missing, and holds it against
  // other writers until it is closed (a second run at once fails here). An existing file is cut to
  // nothing only just before the first write of the buffer, or once the old file is to be replaced, so
  // that a run that fails before FILES.RA has been opened and read leaves the last good control file
  // as it was.
  RunFailure open(const std::string& directoryPrefix);
  // FILES.RA has been read: from now on the new control file replaces the old one whatever follows,
  // and a failure keeps every line handed over, whether it was still in the buffer or not.
  // `areaLines` is the length of the area lines to come (areaLineLength of each), so that the whole
  // new file's length is known before the old one is touched: where the system can tell that its
  // disk has no room for it, the first write fails with "Disk full" and the old file stays.
  void replaceOldFile(std::size_t areaLines);
  // The length of the area line of `path` and a name of `nameLength` bytes, its line end included.
  static std::size_t areaLineLength(std::string_view path, std::size_t nameLength);
  RunFailure writeHeader(std::span<const std::string_view, 3> titleLines);
  // `path` and `name` come already normalised, each within its field's width (past it, cut there).
  RunFailure writeArea(std::string_view path, std::int16_t security, std::string_view name);
  RunFailure writeTrailer();
  // Writes out what is still buffered and closes the file; a write or close the system refuses is a
  // failure of the run.
  RunFailure close();
  // Writes out what is still buffered and closes the file, reporting nothing; after a failed write
  // the buffer is not offered to the disk again.
  void closeQuietly();

  // Drops one closing backslash.
  static std::string_view normalisePath(std::string_view path);
  // Every space of an area's name (at most 30 bytes) becomes an underscore.
  static AreaName normaliseName(std::string_view name);

 private:
  // Add to the buffer, writing it out whenever it is full. After the first failed write nothing more
  // is written, and every call answers that failure.
  void put(std::string_view text, Step step);
  void putSpaces(std::size_t count, Step step);
  // The one buffer loop of both: `count` bytes from `bytes`, or as many spaces.
  void putBytes(const char* bytes, std::size_t count, Step step, bool spaces = false);
  void writeLine(std::string_view line, Step step);
  void writeBuffer(Step step);
  // Whether a failed run leaves the old control file as it was (see the .cpp).
  bool keepsOldFile();

  SystemCalls& calls_;
  FileHandle file_ = kNoFile;
  std::array<char, kBufferSize> buffer_{};
  std::size_t used_ = 0;
  std::size_t handed_ = 0;  // the bytes handed over since the open
  std::size_t length_ = 0;  // the whole new file's, once it is known (replaceOldFile)
  bool cut_ = false;        // whether the file was cut to nothing for the first write
  bool replace_ = false;    // whether the old file goes even when the run fails
  RunFailure failure_;      // the first failed write
};

}  // namespace kestrel
