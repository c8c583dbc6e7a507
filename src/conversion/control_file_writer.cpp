#include "conversion/control_file_writer.h"

#include <algorithm>
#include <cstring>

#include "conversion/number_text.h"

namespace kestrel {

void ControlFileWriter::open(const std::string& directoryPrefix) {
  const CallResult opened = calls_.open(calls_.fixedName(directoryPrefix, "FLSEARCH.CTL"), OpenMode::replace);
  if (opened.failed()) failAt(Step::openControlFile, opened.error);
  file_ = static_cast<FileHandle>(opened.value);
  used_ = 0;
  writeFailed_ = false;
}

void ControlFileWriter::writeHeader(std::span<const std::string_view, 3> titleLines) {
  writeLine(";", Step::writeHeader);
  for (const std::string_view title : titleLines) {
    std::string line = "; ";
    line.append(title);
    writeLine(line, Step::writeHeader);
  }
  writeLine(";", Step::writeHeader);
}

void ControlFileWriter::writeArea(std::string_view path, std::int16_t security, std::string_view name) {
  const std::string number = numberText(security);
  std::string line(path);
  line.append(kPathColumns - std::min(kPathColumns, path.size()), ' ');
  line.append(number);
  line.append(kSecurityColumns - number.size(), ' ');
  line.append(name);
  writeLine(line, Step::writeArea);
}

void ControlFileWriter::writeTrailer() { writeLine("; End of Conversion", Step::writeTrailer); }

void ControlFileWriter::writeLine(std::string_view line, Step step) {
  for (std::string_view part : {line, std::string_view("\r\n")}) {
    while (!part.empty()) {
      const std::size_t room = std::min(part.size(), kBufferSize - used_);
      std::memcpy(buffer_.data() + used_, part.data(), room);
      used_ += room;
      part.remove_prefix(room);
      if (used_ == kBufferSize) writeBuffer(step);
    }
  }
}

void ControlFileWriter::writeBuffer(Step step) {
  const std::size_t size = used_;
  used_ = 0;
  if (size == 0) return;
  const CallResult put = calls_.write(file_, std::as_bytes(std::span(buffer_.data(), size)));
  if (put.failed() || static_cast<std::size_t>(put.value) < size) {
    writeFailed_ = true;
    failAt(step, put.failed() ? put.error : ErrorClass::shortWrite);
  }
}

void ControlFileWriter::close() {
  if (file_ == kNoFile) return;
  writeBuffer(Step::closeControlFile);
  const FileHandle file = file_;
  file_ = kNoFile;
  if (const CallResult closed = calls_.close(file); closed.failed()) failAt(Step::closeControlFile, closed.error);
}

void ControlFileWriter::closeQuietly() {
  if (file_ == kNoFile) return;
  if (!writeFailed_ && used_ > 0) calls_.write(file_, std::as_bytes(std::span(buffer_.data(), used_)));
  used_ = 0;
  calls_.close(file_);
  file_ = kNoFile;
}

std::string ControlFileWriter::normalisePath(std::string_view path) {
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

std::string ControlFileWriter::normaliseName(std::string_view name) {
  std::string normalised(name);
  std::replace(normalised.begin(), normalised.end(), ' ', '_');
  return normalised;
}

}  // namespace kestrel
