/*
 * Calls that touch files or start a program are first written as one line of text, logged, and
 * shown to the test's fault function. An error from it ends the call there, with the real system
 * left alone except by a close or a short write; otherwise the call goes on to platformCalls().
 * Opens and closes also keep a table of open files, which runProgram copies before it starts the
 * program.
 */
#include "scripted_calls.h"

#include <algorithm>

namespace kestrel::testing {
namespace {

const char* modeName(OpenMode mode) {
  switch (mode) {
    case OpenMode::readWrite: return "readWrite";
    case OpenMode::writeOnly: return "writeOnly";
    case OpenMode::readOnly: return "readOnly";
    case OpenMode::create: return "create";
    case OpenMode::writeHeld: return "writeHeld";
  }
  return "?";
}

// Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
std::string baseName(const std::string& name) { return name.substr(name.find_last_of('/') + 1); }

}  // namespace

// The line is logged before the fault is chosen, so failed calls appear in the log too. With no
// fault function set, nothing fails.
ErrorClass ScriptedCalls::fault(std::string call) {
  log_.push_back(std::move(call));
  const ErrorClass error = fault_ ? fault_(log_.back()) : ErrorClass::none;
  // Only a write can take part of its bytes.
  return error == ErrorClass::shortWrite && log_.back().rfind("write", 0) != 0 ? ErrorClass::none : error;
}

Result<FileHandle> ScriptedCalls::open(const std::string& name, OpenMode mode) {
  if (const ErrorClass error = fault("open " + baseName(name) + " " + modeName(mode)); error != ErrorClass::none)
    return error;
  const Result<FileHandle> opened = platformCalls().open(name, mode);
  // Only a real, successful open enters the table.
  if (!opened.failed()) open_[opened.value()] = baseName(name);
  return opened;
}

Result<std::size_t> ScriptedCalls::readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) {
  if (const ErrorClass error = fault("read " + std::to_string(offset)); error != ErrorClass::none) return error;
  // The buffer holds garbage, as one on the stack may: only the bytes the read fills may count.
  std::fill(buffer.begin(), buffer.end(), std::byte{0xA5});
  return platformCalls().readAt(file, offset, buffer);
}

Result<std::size_t> ScriptedCalls::write(FileHandle file, std::span<const std::byte> bytes) {
  const ErrorClass error = fault("write " + std::to_string(bytes.size()));
  // Half is rounded down: 5 bytes write 2, and 1 byte writes none. The result is the real call's,
  // not an error.
  if (error == ErrorClass::shortWrite) return platformCalls().write(file, bytes.first(bytes.size() / 2));
  if (error != ErrorClass::none) return error;
  return platformCalls().write(file, bytes);
}

Result<void> ScriptedCalls::truncate(FileHandle file, std::size_t coming) {
  if (const ErrorClass error = fault("truncate"); error != ErrorClass::none) return error;
  return platformCalls().truncate(file, coming);
}

Result<std::uint64_t> ScriptedCalls::size(FileHandle file) {
  if (const ErrorClass error = fault("size"); error != ErrorClass::none) return error;
  return platformCalls().size(file);
}

Result<void> ScriptedCalls::close(FileHandle file) {
  // Erased before the fault is asked, because the handle is given back even when the close is made
  // to fail.
  open_.erase(file);
  if (const ErrorClass error = fault("close"); error != ErrorClass::none) {
    (void)platformCalls().close(file);  // a failed close still gives the descriptor back
    return error;
  }
  return platformCalls().close(file);
}

Result<void> ScriptedCalls::remove(const std::string& name) {
  if (const ErrorClass error = fault("remove " + baseName(name)); error != ErrorClass::none) return error;
  return platformCalls().remove(name);
}

Result<void> ScriptedCalls::runProgram(const std::string& program, std::span<const std::string_view> arguments,
                                       FunctionRef<void()> onWake) {
  std::string call = "run " + program;
  // Brackets keep argument boundaries visible: "-c" and "a b" log as " [-c] [a b]".
  for (const std::string_view argument : arguments) ((call += " [") += argument) += "]";
  if (const ErrorClass error = fault(call); error != ErrorClass::none) return error;
  // A run made to fail returns earlier and leaves the previous list as it was.
  openAtLastRun_.clear();
  for (const auto& [file, name] : open_) openAtLastRun_.push_back(name);
  return platformCalls().runProgram(program, arguments, onWake);
}

std::string ScriptedCalls::environmentValue(std::string_view name) {
  // Only values given to setEnvironment are found; other names read as empty, whatever the real
  // environment holds.
  const auto found = environment_.find(name);
  return found == environment_.end() ? std::string() : found->second;
}

}  // namespace kestrel::testing
