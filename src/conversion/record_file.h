// A file opened for record access: the way the area file and the scratch file are opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "conversion/run_failure.h"
#include "ports/system_calls.h"

namespace kestrel {

class RecordFile {
 public:
  // The steps that stand for this file in a failure report; a file that is never read has no read
  // step (Step::none).
  struct Steps {
    Step open;
    Step create;
    Step read;
    Step close;
  };

  RecordFile(SystemCalls& calls, Steps steps) : calls_(calls), steps_(steps) {}
  ~RecordFile() { closeQuietly(); }
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens `prefix` + `fixedName` (see SystemCalls::fixedName) for reading and writing; a missing file
  // is first created empty. When access is refused the file is opened for writing only, then for
  // reading only. Nothing is ever written through it.
  RunFailure open(std::string_view prefix, std::string_view fixedName);
  // Fills `bytes` from byte `offset` of the file; what lies past its end reads as zeros.
  RunFailure read(std::uint64_t offset, std::span<std::byte> bytes);
  RunFailure close();
  // Closes without reporting anything: for the failure report, which closes what a run left open.
  void closeQuietly();

  bool isOpen() const { return file_ != kNoFile; }
  // The name the file was opened by, the case the directory gives it included; it stays after the close.
  const std::string& name() const { return name_; }

 private:
  Result<FileHandle> openWithFallbacks(const std::string& name);

  SystemCalls& calls_;
  Steps steps_;
  FileHandle file_ = kNoFile;
  std::string name_;
};

}  // namespace kestrel
