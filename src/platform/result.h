// What a call gives back: its value when it succeeded, otherwise what its failure was, and never both.
//
// Result<T> carries a value of type T or the portable class of the system's refusal; Result<void> only
// the class. A caller that drops a result drops a failure with it, so a result must be looked at
// ([[nodiscard]]); one that is dropped on purpose (a close on the way out of a failed run) says so
// with a cast to void.
#pragma once

#include <cassert>
#include <utility>

#include "platform/error_class.h"

namespace kestrel {

// Whether `error` is a failure; the run's own failure type has the same test (failedWith, by its kind).
constexpr bool failedWith(ErrorClass error) { return error != ErrorClass::none; }

template <typename T, typename Error = ErrorClass>
class [[nodiscard]] Result {
 public:
  constexpr Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts freely
  constexpr Result(Error error) : error_(error) {}         // NOLINT: so does a failure
  // A failure of class none is no failure; it holds no value either, and is not made.

  constexpr bool failed() const { return failedWith(error_); }
  constexpr const Error& error() const { return error_; }
  // The value of a result that did not fail.
  constexpr const T& value() const {
    assert(!failed());
    return value_;
  }

 private:
  T value_{};
  Error error_{};
};

template <typename Error>
class [[nodiscard]] Result<void, Error> {
 public:
  constexpr Result() = default;
  constexpr Result(Error error) : error_(error) {}  // NOLINT: a failure converts freely

  constexpr bool failed() const { return failedWith(error_); }
  constexpr const Error& error() const { return error_; }

 private:
  Error error_{};
};

}  // namespace kestrel
