#include "scripted_calls.h"

namespace kestrel::testing {
namespace {

const char* modeName(OpenMode mode) {
  switch (mode) {
    case OpenMode::readWrite: return "readWrite";
    case OpenMode::writeOnly: return "writeOnly";
    case OpenMode::readOnly: return "readOnly";
    case OpenMode::create: return "create";
    case OpenMode::replace: return "replace";
  }
  return "?";
}

std::string baseName(const std::string& name) { return name.substr(name.find_last_of('/') + 1); }

}  // namespace

int ScriptedCalls::fault(std::string call) {
  log_.push_back(std::move(call));
  const int error = fault_ ? fault_(log_.back()) : 0;
  // Only a write can take part of its bytes.
  return error == kTakeHalf && log_.back().rfind("write", 0) != 0 ? 0 : error;
}

CallResult ScriptedCalls::open(const std::string& name, OpenMode mode) {
  if (const int error = fault("open " + baseName(name) + " " + modeName(mode))) return {0, error};
  return platformCalls().open(name, mode);
}

CallResult ScriptedCalls::readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) {
  if (const int error = fault("read " + std::to_string(offset))) return {0, error};
  return platformCalls().readAt(file, offset, buffer);
}

CallResult ScriptedCalls::write(FileHandle file, std::span<const std::byte> bytes) {
  const int error = fault("write " + std::to_string(bytes.size()));
  if (error == kTakeHalf) return platformCalls().write(file, bytes.first(bytes.size() / 2));
  if (error != 0) return {0, error};
  return platformCalls().write(file, bytes);
}

CallResult ScriptedCalls::close(FileHandle file) {
  if (const int error = fault("close")) {
    platformCalls().close(file);  // a failed close still gives the descriptor back
    return {0, error};
  }
  return platformCalls().close(file);
}

CallResult ScriptedCalls::remove(const std::string& name) {
  if (const int error = fault("remove " + baseName(name))) return {0, error};
  return platformCalls().remove(name);
}

CallResult ScriptedCalls::runProgram(const std::string& program, const std::vector<std::string>& arguments) {
  std::string call = "run " + program;
  for (const std::string& argument : arguments) call += " [" + argument + "]";
  if (const int error = fault(call)) return {0, error};
  return platformCalls().runProgram(program, arguments);
}

std::string ScriptedCalls::environmentValue(std::string_view name) {
  const auto found = environment_.find(name);
  return found == environment_.end() ? std::string() : found->second;
}

}  // namespace kestrel::testing
