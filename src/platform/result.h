// What a call gives back: its value when it succeeded, otherwise what its failure was, and never both.
//
// Result<T> holds either a value of type T or the portable class of the system's refusal (one is
// stored, not both); Result<void> holds no value, and a failure or none. A failure is made only from a
// real one: a result made from ErrorClass::none (`return errorClassOf(0);`) is a broken invariant,
// caught where it is made, and never reads as a success holding T{}. A caller that drops a result
// drops a failure with it, so a result must be looked at ([[nodiscard]]); one that is dropped on
// purpose (a close on the way out of a failed run) says so with a cast to void.
#pragma once

#include <cassert>
#include <new>
#include <utility>

#include "platform/error_class.h"

namespace kestrel {

// Whether `error` is a failure; the run's own failure type has the same test (failedWith, by its kind).
constexpr bool failedWith(ErrorClass error) { return error != ErrorClass::none; }

template <typename T, typename Error = ErrorClass>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)), failed_(false) {}  // a value converts freely
  Result(Error error) : error_(error), failed_(true) {           // so does a failure
    assert(failedWith(error) && "a failure is made only from a real one");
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
  constexpr Result(Error error) : error_(error) {  // a failure converts freely
    assert(failedWith(error) && "a failure is made only from a real one");
  }

  // Did the call fail?
  constexpr bool failed() const { return failedWith(error_); }
  // The failure, or none.
  constexpr const Error& error() const { return error_; }

 private:
  Error error_{};
};

}  // namespace kestrel
