// What a call gives back: its value when it succeeded, otherwise what its failure was, and never both.
//
// Result<T> holds either a value of type T or the portable class of the system's refusal (one is
// stored, not both); Result<void> holds no value, and a failure or none. A failure is always a real
// one, in every build: it is made through aFailure, which never yields none, so that a result made
// from ErrorClass::none (`return errorClassOf(0);`, a native call that failed without saying why) is
// the failure `other` and never reads as a success holding T{}. A caller that drops a result drops a
// failure with it, so a result must be looked at ([[nodiscard]]); one that is dropped on purpose (a
// close on the way out of a failed run) says so with a cast to void.
#pragma once

#include <cassert>
#include <new>
#include <type_traits>
#include <utility>

#include "ports/error_class.h"

namespace kestrel {

// Whether `error` is a failure; the run's own failure type has the same test (failedWith, by its kind).
constexpr bool failedWith(ErrorClass error) { return error != ErrorClass::none; }

// The class of a failure, as every failure is made: none, which no failure can be, becomes `other`.
constexpr ErrorClass aFailure(ErrorClass error) { return failedWith(error) ? error : ErrorClass::other; }
// A failure of another kind (the run's own) is made real by its own constructor.
template <typename Error>
constexpr const Error& aFailure(const Error& error) {
  return error;
}

template <typename T, typename Error = ErrorClass>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)), failed_(false) {}   // a value converts freely
  Result(Error error) : error_(aFailure(error)), failed_(true) {  // so does a failure
    assert(failedWith(error_) && "a failure is made only from a real one");
  }
  Result(const Result& other) : failed_(other.failed_) {
    if (failed_) {
      new (&error_) Error(other.error_);
    } else {
      new (&value_) T(other.value_);
    }
  }
  Result& operator=(const Result& other) {
    if (this != &other) {
      this->~Result();
      new (this) Result(other);
    }
    return *this;
  }
  ~Result() {
    if (failed_) {
      error_.~Error();
    } else {
      value_.~T();
    }
  }

  // Did the call fail?
  bool failed() const { return failed_; }
  // The failure, or none for a result that holds a value.
  Error error() const { return failed_ ? error_ : Error{}; }
  // The value of a result that did not fail.
  const T& value() const {
    assert(!failed_);
    return value_;
  }

 private:
  union {
    T value_;
    Error error_;
  };
  bool failed_;
};

template <typename Error>
class [[nodiscard]] Result<void, Error> {
 public:
  constexpr Result() = default;
  constexpr Result(Error error) : error_(aFailure(error)) {}  // a failure converts freely

  // Did the call fail?
  constexpr bool failed() const { return failedWith(error_); }
  // The failure, or none.
  constexpr const Error& error() const { return error_; }

 private:
  Error error_{};
};

}  // namespace kestrel
