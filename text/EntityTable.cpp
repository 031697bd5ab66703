/*
 * Translates between character codes and their HTML text, using one string per code from 0 to 255.
 * The constructor supplies usable defaults, and an entity file then overrides single entries.
 * Convert and ConvertHigh look up by code, while Find searches the other way. Converters share the
 * instance from CharacterEntities, which holds only the defaults until BuildCharacterEntityTable
 * has run.
 */
#include "text/EntityTable.h"

#include "core/FileIO.h"
#include "core/ProgramFolder.h"
#include "core/Strings.h"

namespace corvina::text {

EntityTable::EntityTable() {
  for (int code = 0; code < 128; ++code) m_entries[static_cast<size_t>(code)] = std::string(1, static_cast<char>(code));
  for (int code = 128; code < 256; ++code) m_entries[static_cast<size_t>(code)] = "&#" + std::to_string(code) + ";";
}

core::Status EntityTable::Apply(std::string_view content, std::string_view fileName) {
  // Works on a copy that replaces the table only after the last line has parsed, so a bad line
  // cannot leave it half updated. If a code occurs twice, the later line wins.
  std::array<std::string, 256> entries = m_entries;
  // CR LF must be replaced first, or each pair would count as two breaks and upset the reported
  // line numbers.
  const auto lines = core::Split(core::ReplaceAll(core::ReplaceAll(content, "\r\n", "\n"), "\r", "\n"), "\n");
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string line = core::TrimRight(lines[i]);
    if (core::Trim(line).empty()) continue;
    const size_t semi = line.find(';');
    const auto code = semi == std::string::npos ? std::nullopt : core::ParseInt(line.substr(0, semi));
    const std::string name = semi == std::string::npos ? std::string() : line.substr(semi + 1);
    if (!code || *code < 0 || *code > 255 || name.empty())
      return core::MakeError(core::ErrorCode::BadFormat, std::string(fileName),
                             "line " + std::to_string(i + 1) + " is not of the form code;name");
    entries[static_cast<size_t>(*code)] = name + ";";
  }
  m_entries = std::move(entries);
  return {};
}

core::Status EntityTable::LoadFile(std::string_view path) {
  auto content = core::ReadFile(path);
  if (!content) return content.error();
  return Apply(*content, path);
}

int EntityTable::Find(std::string_view entity) const {
  for (int code = 1; code < 256; ++code)
    if (m_entries[static_cast<size_t>(code)] == entity) return code;
  // The exact pass has to come first because some names differ only in case: "&Eacute;" is 201 and
  // "&eacute;" is 233.
  for (int code = 1; code < 256; ++code)
    if (core::EqualsIgnoreCase(m_entries[static_cast<size_t>(code)], entity)) return code;
  return -1;
}

std::string EntityTable::Convert(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  // The cast matters where char is signed: code 233 would otherwise become a negative index.
  for (const char c : text) out += m_entries[static_cast<unsigned char>(c)];
  return out;
}

std::string EntityTable::ConvertHigh(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 128)
      out += c;
    else
      out += m_entries[code];
  }
  return out;
}

EntityTable& CharacterEntities() {
  static EntityTable table;
  return table;
}

core::Status BuildCharacterEntityTable() {
  EntityTable table;
  const core::Status status = table.LoadFile(core::ProgramFile(kEntityFileName));
  // Assigned even on failure, since a failed load leaves the new table with its built-in entries.
  CharacterEntities() = table;
  return status;
}

}  // namespace corvina::text
