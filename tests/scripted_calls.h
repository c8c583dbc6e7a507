// System calls that pass through to the real system, keep a log of every call, and fail any call a
// test chooses with the error it chooses.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ports/system_calls.h"

namespace kestrel::testing {

class ScriptedCalls : public SystemCalls {
 public:
  // Given the log line of a call about to be made, answers the class it should fail with, or none.
  // ErrorClass::shortWrite makes a write take only half of its bytes; other calls ignore it.
  using Fault = std::function<ErrorClass(const std::string& call)>;

  void failWith(Fault fault) { fault_ = std::move(fault); }
  void setEnvironment(const std::string& name, const std::string& value) { environment_[name] = value; }
  const std::vector<std::string>& log() const { return log_; }
  // The files (by name, without the directory) still open when the last program was started: DOS and
  // Windows delete no file that is open, so the interpreter's DEL must find the scratch file closed.
  const std::vector<std::string>& openAtLastRun() const { return openAtLastRun_; }

  Result<std::string> fixedName(std::string_view prefix, std::string_view fixedName) override {
    return platformCalls().fixedName(prefix, fixedName);
  }
  Result<FileHandle> open(const std::string& name, OpenMode mode) override;
  Result<std::size_t> readAt(FileHandle file, std::uint64_t offset, std::span<std::byte> buffer) override;
  Result<std::size_t> write(FileHandle file, std::span<const std::byte> bytes) override;
  Result<void> truncate(FileHandle file, std::size_t coming) override;
  Result<std::uint64_t> size(FileHandle file) override;
  Result<void> close(FileHandle file) override;
  Result<void> remove(const std::string& name) override;
  Result<void> runProgram(const std::string& program, std::span<const std::string_view> arguments,
                          FunctionRef<void()> onWake) override;
  std::string environmentValue(std::string_view name) override;

 private:
  ErrorClass fault(std::string call);

  Fault fault_;
  std::vector<std::string> log_;
  std::map<FileHandle, std::string> open_;
  std::vector<std::string> openAtLastRun_;
  std::map<std::string, std::string, std::less<>> environment_;
};

}  // namespace kestrel::testing
