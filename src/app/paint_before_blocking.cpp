/*
 * Each call goes to the wrapped system inside a lambda handed to painted(), and its result,
 * success or failure, comes back unchanged. The lambdas capture the arguments by reference, which
 * holds because painted() runs them before it returns.
 */
#include "app/paint_before_blocking.h"

namespace kestrel {

Result<std::string> PaintBeforeBlocking::fixedName(std::string_view prefix, std::string_view fixedName) {
  return painted([&] { return calls_.fixedName(prefix, fixedName); });
}

Result<FileHandle> PaintBeforeBlocking::open(const std::string& name, OpenMode mode) {
  return painted([&] { return calls_.open(name, mode); });
}

Result<std::size_t> PaintBeforeBlocking::readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) {
  return painted([&] { return calls_.readAt(file, offset, buffer); });
}

Result<std::size_t> PaintBeforeBlocking::write(FileHandle file, std::span<const std::byte> bytes) {
  return painted([&] { return calls_.write(file, bytes); });
}

Result<void> PaintBeforeBlocking::truncate(FileHandle file, std::size_t coming) {
  return painted([&] { return calls_.truncate(file, coming); });
}

Result<void> PaintBeforeBlocking::close(FileHandle file) {
  return painted([&] { return calls_.close(file); });
}

Result<void> PaintBeforeBlocking::remove(const std::string& name) {
  return painted([&] { return calls_.remove(name); });
}

// On each wake the caller's onWake runs first and the paint second, so that whatever it changes on
// the console shows during the wait, not only after the program ends.
Result<void> PaintBeforeBlocking::runProgram(const std::string& program, std::span<const std::string_view> arguments,
                                             FunctionRef<void()> onWake) {
  return painted([&] {
    return calls_.runProgram(program, arguments, [&] {
      onWake();
      console_.paintPending();
    });
  });
}

}  // namespace kestrel
