// The one failure type of a run: the first failing step throws it, the run catches it once and prints
// the failure report.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/error_class.h"

namespace kestrel {

// The steps that can fail. The high byte is the run's step number and the low byte the operation within
// that step, so the report's "address" tells exactly where a run stopped and is the same on every run.
enum class Step : std::uint16_t {
  openScratchFile = 0x0501,
  createScratchFile = 0x0502,
  openControlFile = 0x0701,
  writeHeader = 0x0702,
  openAreaFile = 0x0801,
  createAreaFile = 0x0802,
  readArea = 0x0901,
  writeArea = 0x0902,
  writeTrailer = 0x0A01,
  closeAreaFile = 0x0B01,
  closeControlFile = 0x0B02,
  closeScratchFile = 0x0B03,
  startInterpreter = 0x0D01,
};

class RunFailure : public std::runtime_error {
 public:
  RunFailure(const char* message, Step step) : std::runtime_error(message), step_(step) {}

  Step step() const { return step_; }
  // "SSSS:OOOO": the step and operation as two groups of four upper-case hexadecimal digits.
  std::string location() const;

 private:
  Step step_;
};

// Throws the failure with the message that the failure messages give for `error` at `step`.
[[noreturn]] void failAt(Step step, ErrorClass error);

}  // namespace kestrel
