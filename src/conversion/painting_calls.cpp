/*
 * Passes each system call on to calls_ inside a lambda handed to painted, and returns what painted
 * returns. The lambdas capture their arguments by reference, so they hold good only while the
 * method runs and must not be kept for later.
 */
#include "conversion/painting_calls.h"

namespace kestrel {

Result<std::string> PaintingCalls::fixedName(std::string_view prefix, std::string_view fixedName) {
  return painted([&] { return calls_.fixedName(prefix, fixedName); });
}

Result<FileHandle> PaintingCalls::open(const std::string& name, OpenMode mode) {
  return painted([&] { return calls_.open(name, mode); });
}

Result<std::size_t> PaintingCalls::readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) {
  return painted([&] { return calls_.readAt(file, offset, buffer); });
}

Result<std::size_t> PaintingCalls::write(FileHandle file, std::span<const std::byte> bytes) {
  return painted([&] { return calls_.write(file, bytes); });
}

Result<void> PaintingCalls::truncate(FileHandle file) {
  return painted([&] { return calls_.truncate(file); });
}

Result<void> PaintingCalls::close(FileHandle file) {
  return painted([&] { return calls_.close(file); });
}

Result<void> PaintingCalls::remove(const std::string& name) {
  return painted([&] { return calls_.remove(name); });
}

Result<void> PaintingCalls::runProgram(const std::string& program, const std::vector<std::string>& arguments,
                                       const std::function<void()>& onWake) {
  return painted([&] {
    // onWake runs before paintPending, so that what it changes on the console can be painted at
    // this wake and need not wait for the next.
    return calls_.runProgram(program, arguments, [&] {
      onWake();
      console_.paintPending();
    });
  });
}

}  // namespace kestrel
