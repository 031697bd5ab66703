#include "platform/SystemLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace corvina::platform {

SystemLibrary::SystemLibrary(std::string soname) : m_soname(std::move(soname)) {
  // Never closed: code and data of the library may be in use until the very end of the run.
  m_handle = ::dlopen(m_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char* why = ::dlerror();
    m_failure = why ? why : m_soname + " cannot be opened";
  }
}

void* SystemLibrary::Find(const char* symbol) {
  if (!m_handle) return nullptr;
  void* address = ::dlsym(m_handle, symbol);
  if (!address && m_failure.empty()) m_failure = m_soname + " has no " + symbol;
  return address;
}

}  // namespace corvina::platform
