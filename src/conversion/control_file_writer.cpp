#include "conversion/control_file_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "conversion/number_text.h"

namespace kestrel {

using namespace std::string_view_literals;

namespace {

constexpr std::string_view kTrailer = "; End of Conversion"sv;
constexpr std::size_t kLineEnd = 2;

}  // namespace

RunFailure ControlFileWriter::open(const std::string& directoryPrefix) {
  const Result<std::string> found = calls_.fixedName(directoryPrefix, "FLSEARCH.CTL");
  if (found.failed()) return {Step::openControlFile, found.error()};
  const Result<FileHandle> opened = calls_.open(found.value(), OpenMode::writeHeld);
  if (opened.failed()) return {Step::openControlFile, opened.error()};
  file_ = opened.value();
  used_ = 0;
  handed_ = 0;
  length_ = 0;
  cut_ = false;
  replace_ = false;
  failure_ = {};
  return {};
}

RunFailure ControlFileWriter::writeHeader(std::span<const std::string_view, 3> titleLines) {
  writeLine(";", Step::writeHeader);
  for (const std::string_view title : titleLines) {
    put("; ", Step::writeHeader);
    writeLine(title, Step::writeHeader);
  }
  writeLine(";", Step::writeHeader);
  return failure_;
}

RunFailure ControlFileWriter::writeArea(std::string_view path, std::int16_t security, std::string_view name) {
  // The line is made whole here and goes into the buffer in one copy.
  path = path.substr(0, kAreaPathWidth);
  name = name.substr(0, kAreaNameWidth);
  const NumberText number = numberText(security);
  std::array<char, kAreaPathWidth + kPathColumns + kSecurityColumns + kAreaNameWidth + 2> line;
  char* end = std::copy(path.begin(), path.end(), line.data());
  end = std::fill_n(end, kPathColumns - std::min(kPathColumns, path.size()), ' ');
  end = std::copy(number.view().begin(), number.view().end(), end);
  end = std::fill_n(end, kSecurityColumns - number.size(), ' ');
  end = std::copy(name.begin(), name.end(), end);
  *end++ = '\r';
  *end++ = '\n';
  putBytes(line.data(), static_cast<std::size_t>(end - line.data()), Step::writeArea);
  return failure_;
}

RunFailure ControlFileWriter::writeTrailer() {
  writeLine(kTrailer, Step::writeTrailer);
  return failure_;
}

void ControlFileWriter::replaceOldFile(std::size_t areaLines) {
  replace_ = true;
  length_ = handed_ + areaLines + kTrailer.size() + kLineEnd;
}

std::size_t ControlFileWriter::areaLineLength(std::string_view path, std::size_t nameLength) {
  return std::max(kPathColumns, std::min(path.size(), kAreaPathWidth)) + kSecurityColumns +
         std::min(nameLength, kAreaNameWidth) + kLineEnd;
}

void ControlFileWriter::writeLine(std::string_view line, Step step) {
  put(line, step);
  put("\r\n"sv, step);
}

void ControlFileWriter::put(std::string_view text, Step step) { putBytes(text.data(), text.size(), step); }

void ControlFileWriter::putSpaces(std::size_t count, Step step) { putBytes(nullptr, count, step, true); }

// The blanks are asked for by name, not by a null `bytes`: in the DOS program's small model a text can
// stand at offset 0 of the data segment, where a null pointer points too.
void ControlFileWriter::putBytes(const char* bytes, std::size_t count, Step step, bool spaces) {
  handed_ += count;
  while (count > 0 && !failure_) {
    const std::size_t room = std::min(count, kBufferSize - used_);
    if (spaces) {
      std::memset(buffer_.data() + used_, ' ', room);
    } else {
      std::memcpy(buffer_.data() + used_, bytes, room);
      bytes += room;
    }
    used_ += room;
    count -= room;
    if (used_ == kBufferSize) writeBuffer(step);
  }
}

// The one rule for the old control file: it goes once FILES.RA has been read (replaceOldFile), or
// when a buffer is written (the cut comes just before the first write); until then, a run that fails
// keeps an old control file that has contents (or whose length cannot be told) as it was.
bool ControlFileWriter::keepsOldFile() {
  if (cut_ || replace_) return false;
  const Result<std::uint64_t> length = calls_.size(file_);
  return length.failed() || length.value() != 0;
}

void ControlFileWriter::writeBuffer(Step step) {
  const std::size_t size = used_;
  used_ = 0;
  if (size == 0 || failure_) return;
  if (!cut_) {
    // The old control file goes only now, once there is a new one to write: of the whole new file's
    // length where that is known, otherwise of what there is to write.
    if (const Result<void> cut = calls_.truncate(file_, replace_ ? length_ : size); cut.failed()) {
      failure_ = {step, cut.error()};
      return;
    }
    cut_ = true;
  }
  const Result<std::size_t> written = calls_.write(file_, std::as_bytes(std::span(buffer_.data(), size)));
  if (written.failed()) {
    failure_ = {step, written.error()};
  } else if (written.value() < size) {
    failure_ = {step, ErrorClass::shortWrite};
  }
}

RunFailure ControlFileWriter::close() {
  if (file_ == kNoFile) return failure_;
  writeBuffer(Step::closeControlFile);
  const FileHandle file = file_;
  file_ = kNoFile;
  if (failure_) {
    (void)calls_.close(file);  // the write's failure is the one reported
    return failure_;
  }
  return RunFailure::ifFailed(Step::closeControlFile, calls_.close(file));
}

void ControlFileWriter::closeQuietly() {
  if (file_ == kNoFile) return;
  // A run that fails before FILES.RA was read keeps an old control file as it was (and one whose
  // length cannot be told); a new or empty one gets what the buffer holds, the header. Once FILES.RA
  // was read, the buffer goes out like every write before it, the old file cut first.
  if (!failure_ && used_ > 0 && !keepsOldFile()) writeBuffer(Step::closeControlFile);
  used_ = 0;
  (void)calls_.close(file_);  // on the way out of a failed run: nothing more to report
  file_ = kNoFile;
}

std::string_view ControlFileWriter::normalisePath(std::string_view path) {
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path;
}

AreaName ControlFileWriter::normaliseName(std::string_view name) {
  AreaName normalised(name);
  std::replace(normalised.data(), normalised.data() + normalised.size(), ' ', '_');
  return normalised;
}

}  // namespace kestrel
