#pragma once
/// A small JSON writer (objects, arrays, strings, numbers, booleans) with stable layout.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvina::core {

class JsonWriter {
 public:
  explicit JsonWriter(int indent = 2) : m_indent(indent) {}
  JsonWriter& BeginObject(std::string_view key = {});
  JsonWriter& EndObject();
  JsonWriter& BeginArray(std::string_view key = {});
  JsonWriter& EndArray();
  /// A UTF-8 string value.
  JsonWriter& String(std::string_view key, std::string_view utf8);
  JsonWriter& Int(std::string_view key, int64_t v);
  JsonWriter& Double(std::string_view key, double v);
  JsonWriter& Bool(std::string_view key, bool v);
  JsonWriter& Null(std::string_view key);
  /// The text, ending with a line feed.
  std::string Take();

  static std::string Quote(std::string_view utf8);

 private:
  void Prefix(std::string_view key);
  std::string m_out;
  std::vector<bool> m_first;  // per open container: no member written yet
  int m_indent;
};

}  // namespace corvina::core
