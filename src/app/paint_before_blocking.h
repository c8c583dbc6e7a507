// The system's calls that look up, open, read, write, cut, close or delete a file or start a program,
// each made with the picture painted first: each may block (a slow share, a stalled disk, the
// interpreter), so before it the console shows what is pending, and a wait shows the banner and the
// last status block rather than the old screen (a file's length and the environment, which ask the
// disk nothing once the file is open, pass straight through); after it, and whenever the
// interpreter's wait is woken, a screen that lost its picture (the program was stopped and continued,
// the window resized) is painted anew at once. The program's wiring puts it between the run and the
// system.
#pragma once

#include "console/text_console.h"
#include "ports/system_calls.h"

namespace kestrel {

class PaintBeforeBlocking final : public SystemCalls {
 public:
  PaintBeforeBlocking(SystemCalls& calls, TextConsole& console) : calls_(calls), console_(console) {}

  Result<std::string> fixedName(std::string_view prefix, std::string_view fixedName) override;
  Result<FileHandle> open(const std::string& name, OpenMode mode) override;
  Result<std::size_t> readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) override;
  Result<std::size_t> write(FileHandle file, std::span<const std::byte> bytes) override;
  Result<void> truncate(FileHandle file, std::size_t coming) override;
  Result<std::uint64_t> size(FileHandle file) override { return calls_.size(file); }
  Result<void> close(FileHandle file) override;
  Result<void> remove(const std::string& name) override;
  Result<void> runProgram(const std::string& program, std::span<const std::string_view> arguments,
                          FunctionRef<void()> onWake) override;
  std::string environmentValue(std::string_view name) override { return calls_.environmentValue(name); }

 private:
  // Runs `call` with the picture painted before and after it.
  template <typename Call>
  auto painted(Call call) {
    console_.paintPending();
    auto result = call();
    console_.paintPending();
    return result;
  }

  SystemCalls& calls_;
  TextConsole& console_;
};

}  // namespace kestrel
