// Feeds arbitrary bytes to a whole conversion as FILES.RA, with the files kept in memory, and checks
// what must hold for any board: the control file is its header, one correctly laid out line per area
// up to the first empty name or the 200th area, and its trailer, as long as the cut before its first
// write was told; the run succeeds; no file stays open.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "console/stream_console.h"
#include "conversion/conversion_run.h"
#include "ports/byte_sink.h"
#include "ports/keyboard.h"
#include "ports/system_calls.h"

namespace kestrel {
namespace {

class MemoryCalls final : public SystemCalls {
 public:
  std::map<std::string, std::string> files;
  std::map<FileHandle, std::string> handles;  // the open files: handle to name
  std::uint64_t promised = 0;                 // the length the control file's cut was told to come

  Result<std::string> fixedName(std::string_view prefix, std::string_view name) override {
    return std::string(prefix) + std::string(name);
  }
  Result<FileHandle> open(const std::string& name, OpenMode mode) override {
    if (mode == OpenMode::create || mode == OpenMode::writeHeld) files.try_emplace(name);
    if (files.count(name) == 0) return ErrorClass::missingFile;
    handles[next_] = name;
    return next_++;
  }
  Result<std::size_t> readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) override {
    const std::string& bytes = files.at(handles.at(file));
    if (offset >= bytes.size()) return std::size_t{0};
    const std::size_t count = std::min<std::size_t>(buffer.size(), bytes.size() - offset);
    std::memcpy(buffer.data(), bytes.data() + offset, count);
    return count;
  }
  Result<std::size_t> write(FileHandle file, std::span<const std::byte> bytes) override {
    files.at(handles.at(file)).append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return bytes.size();
  }
  Result<void> truncate(FileHandle file, std::size_t coming) override {
    files.at(handles.at(file)).clear();
    promised = coming;
    return {};
  }
  Result<std::uint64_t> size(FileHandle file) override { return std::uint64_t{files.at(handles.at(file)).size()}; }
  Result<void> close(FileHandle file) override {
    if (handles.erase(file) == 1) return {};
    return ErrorClass::other;
  }
  Result<void> remove(const std::string& name) override {
    if (files.erase(name) == 1) return {};
    return ErrorClass::missingFile;
  }
  Result<void> runProgram(const std::string&, std::span<const std::string_view>, FunctionRef<void()>) override {
    return ErrorClass::missingFile;
  }
  std::string environmentValue(std::string_view name) override { return name == "RA" ? "B:" : ""; }

 private:
  FileHandle next_ = 3;
};

class Sink final : public ByteSink {
 public:
  void put(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

class NoKeyboard final : public Keyboard {
 public:
  bool canAwaitKey() override { return false; }
  // Getting here fails the input, since canAwaitKey has already said that no key can come.
  void awaitKey(FunctionRef<void()>) override { std::abort(); }
};

// The control file a board must give, worked out from the record layout on its own.
std::string expectedControlFile(const std::uint8_t* data, std::size_t size) {
  std::string control = ";\r\n";
  for (const std::string_view title : BannerLines::kTitle) control += "; " + std::string(title) + "\r\n";
  control += ";\r\n";
  for (std::size_t area = 0; area < 200; ++area) {
    std::uint8_t record[126] = {};
    // The record starts as zeros, so a cut one reads as zero-filled, and an area past the end has
    // an empty name, which ends the loop. With 127 bytes, area 1 gets just its length byte; if
    // that is 5, the name is five NULs and still counts as an area.
    if (area * 126 < size) std::memcpy(record, data + area * 126, std::min<std::size_t>(126, size - area * 126));
    std::string name(reinterpret_cast<const char*>(record + 1), std::min<std::size_t>(record[0], 30));
    std::string path(reinterpret_cast<const char*>(record + 33), std::min<std::size_t>(record[32], 40));
    if (name.empty()) break;
    for (char& c : name) c = c == ' ' ? '_' : c;
    // One backslash goes at most: "C:\" becomes "C:", and a path ending in two keeps one.
    if (!path.empty() && path.back() == '\\') path.pop_back();
    const int security = static_cast<std::int16_t>(record[114] | record[115] << 8);
    // Negating as an int keeps -32768 in range and gives "-32768", the longest number at six
    // characters.
    const std::string number = (security < 0 ? "-" : " ") + std::to_string(security < 0 ? -security : security);
    if (number.size() < 2 || number.size() > 6) std::abort();
    // A path of 15 characters gets 7 spaces and " 10" another 7, so the name starts after 32
    // characters; a path of 22 or more gets none and pushes the rest right.
    control += path + std::string(path.size() < 22 ? 22 - path.size() : 0, ' ') + number +
               std::string(10 - number.size(), ' ') + name + "\r\n";
  }
  return control + "; End of Conversion\r\n";
}

}  // namespace
}  // namespace kestrel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  MemoryCalls calls;
  calls.files["B:FILES.RA"].assign(reinterpret_cast<const char*>(data), size);
  Sink sink;
  NoKeyboard keyboard;
  int status;
  {
    static std::array<char, 4096> text;  // as the program's
    StreamConsole console(sink, text);
    status = ConversionRun(console, calls, keyboard).run();
  }
  const std::string_view done = "\r\nConversion complete...\r\n";
  if (status != kExitConverted || !sink.text.ends_with(done)) std::abort();
  if (calls.files.at("B:FLSEARCH.CTL") != expectedControlFile(data, size)) std::abort();
  // The length the disk was asked to make room for is the file's own, to the byte.
  if (calls.promised != calls.files.at("B:FLSEARCH.CTL").size()) std::abort();
  if (std::string_view(calls.files.at("B:FILES.RA")) != std::string_view(reinterpret_cast<const char*>(data), size)) {
    std::abort();
  }
  if (!calls.handles.empty() || calls.files.count("TEMP$$$$") != 0) std::abort();
  return 0;
}
