#pragma once
/// Fallible results without exceptions: Result<T> holds a value or an Error.

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace corvina::core {

enum class ErrorCode {
  NotFound,       ///< the file or entry does not exist
  ReadFailed,     ///< an I/O error while reading
  WriteFailed,    ///< an I/O error while writing, renaming or deleting
  BadFormat,      ///< the content is not what was expected
  HigherVersion,  ///< a document written by a newer version of the program
  Capacity,       ///< a fixed table is full; nothing was changed
  Cancelled,      ///< the user declined
  InvalidArgument,
  KeyCreate,      ///< a settings section could not be opened or created
  KeyDelete,      ///< a settings section could not be deleted
  Unsupported,
};

/// What went wrong: a code, the file involved (may be empty) and a detail text.
struct Error {
  ErrorCode code = ErrorCode::InvalidArgument;
  std::string file;
  std::string detail;

  /// One line for the user: the detail, naming the file when there is one.
  std::string Message() const {
    if (file.empty()) return detail;
    if (detail.empty()) return file;
    return file + ": " + detail;
  }
  bool operator==(const Error&) const = default;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_v(std::move(value)) {}
  Result(Error error) : m_v(std::move(error)) {}

  bool ok() const { return m_v.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok() && "Result::value on an error");
    return std::get<0>(m_v);
  }
  const T& value() const& {
    assert(ok() && "Result::value on an error");
    return std::get<0>(m_v);
  }
  T&& value() && {
    assert(ok() && "Result::value on an error");
    return std::get<0>(std::move(m_v));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const {
    assert(!ok() && "Result::error on a value");
    return std::get<1>(m_v);
  }
  T value_or(T fallback) const { return ok() ? std::get<0>(m_v) : std::move(fallback); }

 private:
  std::variant<T, Error> m_v;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : m_error(std::move(error)), m_ok(false) {}

  bool ok() const { return m_ok; }
  explicit operator bool() const { return m_ok; }
  const Error& error() const {
    assert(!m_ok && "Result::error on success");
    return m_error;
  }

 private:
  Error m_error;
  bool m_ok = true;
};

using Status = Result<void>;

inline Error MakeError(ErrorCode code, std::string file, std::string detail) {
  return Error{code, std::move(file), std::move(detail)};
}

}  // namespace corvina::core
