#include "conversion/record_file.h"

#include <algorithm>

namespace kestrel {
namespace {

// The answers to one way of opening a file that make opening for record access try the next way.
bool isAccessRefusal(ErrorClass error) {
  return error == ErrorClass::accessRefused || error == ErrorClass::sharingConflict ||
         error == ErrorClass::writeProtected;
}

}  // namespace

Result<FileHandle> RecordFile::openWithFallbacks(const std::string& name) {
  Result<FileHandle> opened = calls_.open(name, OpenMode::readWrite);
  if (opened.failed() && isAccessRefusal(opened.error())) opened = calls_.open(name, OpenMode::writeOnly);
  // Looks at the write-only answer, so an error of another kind there ends the attempts and is the
  // one returned.
  if (opened.failed() && isAccessRefusal(opened.error())) opened = calls_.open(name, OpenMode::readOnly);
  return opened;
}

RunFailure RecordFile::open(std::string_view prefix, std::string_view fixedName) {
  const Result<std::string> found = calls_.fixedName(prefix, fixedName);
  if (found.failed()) return {steps_.open, found.error()};
  const std::string& name = found.value();
  Result<FileHandle> opened = openWithFallbacks(name);
  if (opened.error() == ErrorClass::missingFile) {
    const Result<FileHandle> created = calls_.open(name, OpenMode::create);
    if (created.failed()) return {steps_.create, created.error()};
    if (const Result<void> closed = calls_.close(created.value()); closed.failed()) {
      return {steps_.create, closed.error()};
    }
    // Opened afresh, so that the handle kept comes from the same three modes as for a file that
    // already existed.
    opened = openWithFallbacks(name);
  }
  if (opened.failed()) return {steps_.open, opened.error()};
  file_ = opened.value();
  name_ = name;
  return {};
}

RunFailure RecordFile::read(std::uint64_t offset, std::span<std::byte> bytes) {
  const Result<std::size_t> got = calls_.readAt(file_, offset, bytes);
  if (got.failed()) return {steps_.read, got.error()};
  // With 128 bytes asked for and 100 got, bytes 100 to 127 become zero.
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(got.value()), bytes.end(), std::byte{0});
  return {};
}

RunFailure RecordFile::close() {
  if (!isOpen()) return {};
  const FileHandle file = file_;
  file_ = kNoFile;
  return RunFailure::ifFailed(steps_.close, calls_.close(file));
}

void RecordFile::closeQuietly() {
  if (!isOpen()) return;
  (void)calls_.close(file_);  // on the way out of a failed run: nothing more to report
  file_ = kNoFile;
}

}  // namespace kestrel
