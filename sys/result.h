#pragma once
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

// The one way host, formats and converter report a failure: a value, or a one-line
// reason a person reads. Failures here are expected (a broken file, a full disk, a
// missing module), the modules' interface may not carry exceptions across (the programs
// link their own C++ runtime), and the recovery copy is written from a signal handler,
// so a return value rather than an exception. The editor keeps its own message numbers.
namespace sys {

// The reason of a failure, convertible to any Result.
struct Failure {
  std::string reason;
};

inline Failure fail(std::string reason) { return Failure{std::move(reason)}; }
// "WHAT: strerror(errno)", read at the call, for a failed system call.
inline Failure failErrno(const std::string& what) {
  return Failure{what + ": " + std::strerror(errno)};
}

template <class T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure f) : reason_(std::move(f.reason)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  // The reason; empty when ok.
  const std::string& error() const { return reason_; }
  // The failure again, to pass up (possibly with a prefix).
  Failure failure(const std::string& prefix = {}) const { return Failure{prefix + reason_}; }

 private:
  std::optional<T> value_;
  std::string reason_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure f) : failed_(true), reason_(std::move(f.reason)) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return reason_; }
  Failure failure(const std::string& prefix = {}) const { return Failure{prefix + reason_}; }

 private:
  bool failed_ = false;
  std::string reason_;
};

using Status = Result<void>;

}  // namespace sys
