#pragma once
// Bounds-checked little-endian reading of file bytes, and the error a decoder refuses a file
// with, shared by the decoders.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace corvina::images::detail {

/// A file the decoder cannot read: BadFormat naming no file (the callers add it).
inline core::Error Bad(const char* detail) { return core::MakeError(core::ErrorCode::BadFormat, "", detail); }

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

  size_t Size() const { return m_bytes.size(); }
  bool Has(size_t offset, size_t count) const {
    return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
  }
  uint8_t U8(size_t offset) const { return Has(offset, 1) ? static_cast<uint8_t>(m_bytes[offset]) : 0; }
  uint16_t U16(size_t offset) const { return static_cast<uint16_t>(U8(offset) | (U8(offset + 1) << 8)); }
  uint32_t U32(size_t offset) const {
    return static_cast<uint32_t>(U16(offset)) | (static_cast<uint32_t>(U16(offset + 2)) << 16);
  }
  int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  const uint8_t* Data(size_t offset) const {
    return reinterpret_cast<const uint8_t*>(m_bytes.data()) + offset;
  }

 private:
  std::string_view m_bytes;
};

inline void PutU16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

}  // namespace corvina::images::detail
