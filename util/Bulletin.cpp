#include "util/Bulletin.h"

#include "core/Strings.h"

namespace corvina::util {

namespace {

// Lines of a text, ended by CR LF, LF or a lone CR; a last line without an end counts.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : m_text(text) {}

  bool Next(std::string_view& line) {
    if (m_pos >= m_text.size()) return false;
    const size_t end = m_text.find_first_of("\r\n", m_pos);
    if (end == std::string_view::npos) {
      line = m_text.substr(m_pos);
      m_pos = m_text.size();
      return true;
    }
    line = m_text.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    if (m_text[end] == '\r' && m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
    return true;
  }

 private:
  std::string_view m_text;
  size_t m_pos = 0;
};

bool IsMarker(std::string_view line, std::string_view marker) {
  return core::StartsWith(core::ToUpper(core::Trim(line)), marker);
}

// Skips lines up to and including the first that starts with the marker; false at the end.
bool SkipPast(LineReader& reader, std::string_view marker) {
  std::string_view line;
  while (reader.Next(line))
    if (IsMarker(line, marker)) return true;
  return false;
}

// The line after a one-line marker, when there is one and it is not empty.
bool NextValue(LineReader& reader, std::string& field) {
  std::string_view line;
  if (!reader.Next(line)) return false;
  if (!line.empty()) field = std::string(line);
  return true;
}

// The lines up to the first blank one, trimmed, each followed by CR LF.
void ReadParagraph(LineReader& reader, std::string& field) {
  std::string_view line;
  while (reader.Next(line)) {
    const std::string trimmed = core::Trim(line);
    if (trimmed.empty()) return;
    field += trimmed;
    field += "\r\n";
  }
}

void ReadFileSize(LineReader& reader, Bulletin& b) {
  std::string_view line;
  if (!reader.Next(line) || line.empty()) return;
  b.fileSizeText = std::string(line) + " bytes.";
  const auto value = core::ParseInt(line);
  b.fileSize = value ? *value : 0;
}

// Reads the fields of the block whose name line was just read, up to its end marker.
void ReadBlock(LineReader& reader, Bulletin& b) {
  std::string_view line;
  while (reader.Next(line)) {
    const std::string marker = core::ToUpper(core::Trim(line));
    auto is = [&marker](std::string_view m) { return core::StartsWith(marker, m); };
    if (is("*** ENDPRODUCT")) return;
    if (is("*** TITLE")) NextValue(reader, b.title);
    else if (is("*** DATED")) NextValue(reader, b.date);
    else if (is("*** VERSION")) NextValue(reader, b.version);
    else if (is("*** LASTVERSION")) NextValue(reader, b.lastVersion);
    else if (is("*** FILESIZE")) ReadFileSize(reader, b);
    else if (is("*** WHATSNEW")) ReadParagraph(reader, b.news);
    else if (is("*** COMMENTS")) ReadParagraph(reader, b.comments);
    else if (is("*** SITES")) ReadParagraph(reader, b.sites);
  }
}

}  // namespace

Bulletin ParseBulletin(std::string_view reply, std::string_view product) {
  Bulletin b;
  LineReader reader(reply);
  while (SkipPast(reader, "*** PRODUCT")) {
    std::string_view nameLine;
    if (!reader.Next(nameLine)) break;
    const std::string name = core::Trim(nameLine);
    if (core::ToUpper(name) != product) {
      if (!SkipPast(reader, "*** ENDPRODUCT")) break;
      continue;
    }
    b.found = true;
    b.productName = name;
    ReadBlock(reader, b);
    break;
  }
  return b;
}

}  // namespace corvina::util
