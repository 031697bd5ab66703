/*
 * Writes the texts that register the program's file types with the desktop. One table feeds both
 * the MIME package and the desktop entry, so a type added there appears in both. The executable
 * goes through ExecArgument, and a refusal there means no desktop entry at all.
 */
#include "shell/FileTypes.h"

namespace corvina::shell {

const std::vector<FileTypeInfo>& CorvinaFileTypes() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<FileTypeInfo> types = {
      {"application/x-corvina-document", ".cvd", "Corvina HyperText Document"},
      {"application/x-corvina-template", ".cvt", "Corvina HyperText Template"},
      {"application/x-corvina-project", ".cvp", "Corvina Project"},
  };
  return types;
}

std::string MimePackageXml() {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const auto& t : CorvinaFileTypes()) {
    // The table's texts go in unescaped, so they must stay free of XML's special characters such
    // as & and <.
    xml += "  <mime-type type=\"" + std::string(t.mimeType) + "\">\n";
    xml += "    <comment>" + std::string(t.comment) + "</comment>\n";
    xml += "    <generic-icon name=\"corvina\"/>\n";
    xml += "    <glob pattern=\"*" + std::string(t.extension) + "\"/>\n";
    xml += "  </mime-type>\n";
  }
  xml += "</mime-info>\n";
  return xml;
}

std::optional<std::string> ExecArgument(std::string_view argument) {
  // An empty argument needs the quotes, or it would vanish from the line.
  bool quote = argument.empty();
  std::string inner;
  for (char c : argument) {
    const auto u = static_cast<unsigned char>(c);
    // Compared as unsigned: a byte from 0x80 up could be negative as a plain char and would be
    // refused as a control character.
    if (u < 0x20 || u == 0x7F) return std::nullopt;
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      inner += '\\';
      quote = true;
    }
    if (c == ' ' || c == '\t' || c == '\'' || c == '>' || c == '<' || c == '~' || c == '|' || c == '&' ||
        c == ';' || c == '*' || c == '?' || c == '#' || c == '(' || c == ')')
      quote = true;
    inner += c;
    // A single percent sign would start a field code such as %f.
    if (c == '%') inner += '%';
  }
  std::string arg = quote ? "\"" + inner + "\"" : inner;
  std::string escaped;
  // This pass must follow the quoting, since it doubles the backslashes added there too: a$b
  // becomes "a\$b" and then "a\\$b", and one backslash in the input ends as four.
  for (char c : arg) {
    escaped += c;
    if (c == '\\') escaped += '\\';
  }
  return escaped;
}

std::optional<std::string> DesktopEntry(std::string_view executable, std::string_view icon) {
  const auto exec = ExecArgument(executable);
  if (!exec) return std::nullopt;
  // The icon is written as it stands, so a line break in it would begin a new line of the entry.
  for (char c : icon)
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  std::string mimeTypes;
  // The semicolon also follows the last type.
  for (const auto& t : CorvinaFileTypes()) mimeTypes += std::string(t.mimeType) + ";";
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Corvina\n"
         "GenericName=Web Page Designer\n"
         "Comment=Lay out web pages and generate their HTML\n"
         "Exec=" + *exec + " %f\n"
         "Icon=" + std::string(icon) + "\n"
         "Terminal=false\n"
         "Categories=Development;WebDevelopment;\n"
         "MimeType=" + mimeTypes + "\n";
}

}  // namespace corvina::shell
