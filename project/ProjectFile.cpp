/*
 * Converts between the project file's text and a ProjectFile. ReadProjectFile checks the size
 * before loading and looks for NUL bytes before parsing, since ParseProjectFile itself accepts any
 * text. Writing builds the whole text first and then replaces the file in one step.
 */
#include "project/ProjectFile.h"

#include "core/FileIO.h"

namespace corvina::project {

namespace {

constexpr size_t kMaxProjectFileSize = 16 * 1024 * 1024;

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF counts as one ending, so "a\r\nb" gives two lines with no empty one between them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Only an unfinished last line is added here; a closing line break adds no empty line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

ProjectFile ParseProjectFile(std::string_view text) {
  const auto lines = Lines(text);
  ProjectFile file;
  auto line = [&](size_t i) { return i < lines.size() ? std::string(lines[i]) : std::string(); };
  file.Header.Signature = line(0);
  file.Header.Name = line(1);
  file.Header.Folder = line(2);
  // Stepping by two, even past an empty name, keeps names and status lines from changing places.
  for (size_t i = 3; i < lines.size(); i += 2) {
    if (lines[i].empty()) continue;
    file.Members.push_back({std::string(lines[i]), line(i + 1)});
  }
  return file;
}

std::string SerialiseProjectFile(const ProjectFile& file) {
  std::string text;
  auto line = [&](std::string_view s) {
    text += s;
    text += "\r\n";
  };
  line(file.Header.Signature);
  line(file.Header.Name);
  line(file.Header.Folder);
  for (const auto& m : file.Members) {
    line(m.FileName);
    // The constant is written whatever the member's Status holds.
    line(kMemberStatus);
  }
  return text;
}

core::Result<ProjectFile> ReadProjectFile(std::string_view path) {
  const int64_t size = core::FileSize(path);
  if (size > static_cast<int64_t>(kMaxProjectFileSize))
    return core::MakeError(core::ErrorCode::BadFormat, std::string(path), "too large to be a project file");
  auto bytes = core::ReadFile(path);
  if (!bytes) return bytes.error();
  if (bytes->find('\0') != std::string::npos)
    return core::MakeError(core::ErrorCode::BadFormat, std::string(path), "not a project file");
  return ParseProjectFile(*bytes);
}

core::Status WriteProjectFile(std::string_view path, const ProjectFile& file) {
  return core::WriteFileAtomic(path, SerialiseProjectFile(file));
}

}  // namespace corvina::project
