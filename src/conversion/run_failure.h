// The one failure type of a run. A step that can fail returns it: empty when the step succeeded,
// otherwise the step and the class of the system's refusal. Every caller passes a failure up, the run
// stops at the first one and prints the failure report in one place.
#pragma once

#include <cassert>
#include <cstdint>

#include "conversion/fixed_text.h"
#include "ports/error_class.h"
#include "ports/result.h"

namespace kestrel {

// The steps that can fail. The high byte is the run's step number and the low byte the operation within
// that step, so the report's "address" tells exactly where a run stopped and is the same on every run.
enum class Step : std::uint16_t {
  none = 0,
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

class [[nodiscard]] RunFailure {
 public:
  // No failure.
  constexpr RunFailure() = default;
  // The failure of `step` with class `error`; `none`, which is no failure, is `other` (aFailure).
  constexpr RunFailure(Step step, ErrorClass error) : step_(step), error_(aFailure(error)) {
    assert(step != Step::none && "a failure names its step");
  }
  // The failure of `step` when the call's result is one, otherwise none.
  static constexpr RunFailure ifFailed(Step step, const Result<void>& result) {
    return result.failed() ? RunFailure(step, result.error()) : RunFailure();
  }

  // Did the step fail?
  constexpr bool failed() const { return error_ != ErrorClass::none; }
  constexpr explicit operator bool() const { return failed(); }

  constexpr Step step() const { return step_; }
  constexpr ErrorClass error() const { return error_; }
  // The report's message for this failure (see failure_messages.h).
  const char* message() const;
  // "SSSS:OOOO": the step and operation as two groups of four upper-case hexadecimal digits.
  FixedText<9> location() const;

 private:
  Step step_ = Step::none;
  ErrorClass error_ = ErrorClass::none;
};

// So that a step's result can carry the run's failure: Result<T, RunFailure>.
constexpr bool failedWith(const RunFailure& failure) { return failure.failed(); }

}  // namespace kestrel
