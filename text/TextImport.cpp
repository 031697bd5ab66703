/*
 * Turns a file into rich text by its extension: Word kinds are refused, RTF goes through its
 * reader, and the rest arrives as plain characters in the caller's format.
 */
#include "text/TextImport.h"

#include "core/Cp1252.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "text/Rtf.h"

namespace corvina::text {

ImportKind ImportKindOf(std::string_view path) {
  const std::string ext = core::ToUpper(core::ExtractFileExt(path));
  if (ext == ".RTF") return ImportKind::Rtf;
  if (ext == ".DOC" || ext == ".DOCX" || ext == ".ODT") return ImportKind::Word;
  if (core::StartsWith(ext, ".HTM")) return ImportKind::Html;
  return ImportKind::Text;
}

core::Result<RichText> LoadImportFile(std::string_view path, const CharFormat& defaults) {
  if (ImportKindOf(path) == ImportKind::Word)
    return core::MakeError(core::ErrorCode::Unsupported, std::string(path), std::string(kWordImportFailed));
  auto content = core::ReadFile(path);
  if (!content) return content.error();
  std::string bytes = std::move(content).value();
  // A file that does not look like RTF, or that the reader rejects, falls through to the plain
  // text path.
  if (ImportKindOf(path) == ImportKind::Rtf && LooksLikeRtf(bytes)) {
    auto rich = ReadRtf(bytes, defaults);
    if (rich) return rich;
  }
  if (core::StartsWith(bytes, "\xEF\xBB\xBF")) {
    // The mark goes even when the conversion fails; the UTF-8 bytes then stay as they are.
    bytes.erase(0, 3);
    if (auto converted = core::Utf8ToCp1252(bytes)) bytes = std::move(*converted);
  }
  return PlainRichText(bytes, defaults);
}

RichText CustomHtmlImport(const RichText& imported) { return PlainRichText(imported.Text(), CharFormat{}); }

}  // namespace corvina::text
