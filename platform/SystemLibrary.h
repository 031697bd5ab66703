#pragma once
/// A library of the system opened at its first use instead of linked, so that a run which never
/// uses it never maps it (nor the libraries it needs).  It stays mapped until the process ends.

#include <string>

namespace corvina::platform {

class SystemLibrary {
 public:
  /// Opens `soname` wherever the dynamic loader finds libraries.
  explicit SystemLibrary(std::string soname);
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  /// Points `function` at the library's `symbol`; a symbol not found leaves it null and makes
  /// the library unusable.
  template <class Function>
  void Bind(Function& function, const char* symbol) {
    function = reinterpret_cast<Function>(Find(symbol));
  }

  /// Whether the library opened and every bound symbol was found.
  bool ok() const { return m_failure.empty(); }
  const std::string& soname() const { return m_soname; }
  /// Why it cannot be used (the loader's words, or the first symbol missing); empty when ok.
  const std::string& failure() const { return m_failure; }

 private:
  void* Find(const char* symbol);

  std::string m_soname;
  std::string m_failure;
  void* m_handle = nullptr;
};

}  // namespace corvina::platform
