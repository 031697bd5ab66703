/*
 * Builds JSON text by appending to one string, while a stack holds a flag for each open container.
 * Values and opening brackets go through Prefix, which writes the comma, line break, indentation
 * and key. Begin and End calls must pair up, since closing pops the stack unchecked, and Take
 * comes last because it moves the text out.
 */
#include "core/Json.h"

#include <cmath>
#include <cstdio>

namespace corvina::core {

std::string JsonWriter::Quote(std::string_view s) {
  std::string out = "\"";
  // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and get escaped as
  // control characters.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void JsonWriter::Prefix(std::string_view key) {
  // A value outside any container gets no comma or line break.
  if (!m_first.empty()) {
    if (!m_first.back()) m_out += ',';
    m_first.back() = false;
    m_out += '\n';
    m_out.append(m_first.size() * static_cast<size_t>(m_indent), ' ');
  }
  if (!key.empty()) m_out += Quote(key) + ": ";
}

JsonWriter& JsonWriter::BeginObject(std::string_view key) {
  Prefix(key);
  m_out += '{';
  m_first.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  const bool empty = m_first.back();
  m_first.pop_back();
  // An empty container stays on one line; otherwise the depth after the pop aligns the brace with
  // the line that opened it.
  if (!empty) {
    m_out += '\n';
    m_out.append(m_first.size() * static_cast<size_t>(m_indent), ' ');
  }
  m_out += '}';
  return *this;
}

JsonWriter& JsonWriter::BeginArray(std::string_view key) {
  Prefix(key);
  m_out += '[';
  m_first.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  const bool empty = m_first.back();
  m_first.pop_back();
  if (!empty) {
    m_out += '\n';
    m_out.append(m_first.size() * static_cast<size_t>(m_indent), ' ');
  }
  m_out += ']';
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view key, std::string_view utf8) {
  Prefix(key);
  m_out += Quote(utf8);
  return *this;
}

JsonWriter& JsonWriter::Int(std::string_view key, int64_t v) {
  Prefix(key);
  m_out += std::to_string(v);
  return *this;
}

JsonWriter& JsonWriter::Double(std::string_view key, double v) {
  Prefix(key);
  // JSON has no form for NaN or infinity.
  if (!std::isfinite(v)) {
    m_out += "null";
    return *this;
  }
  char buf[64];
  // Seventeen significant digits let a double be read back exactly; 0.1 becomes
  // 0.10000000000000001.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  m_out += buf;
  return *this;
}

JsonWriter& JsonWriter::Bool(std::string_view key, bool v) {
  Prefix(key);
  m_out += v ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null(std::string_view key) {
  Prefix(key);
  m_out += "null";
  return *this;
}

std::string JsonWriter::Take() {
  m_out += '\n';
  return std::move(m_out);
}

}  // namespace corvina::core
