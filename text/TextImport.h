#pragma once
/// Loading a file for the editor's Import Text: which kind of import an extension asks for,
/// and the file's content as rich text before the HTML import or the text import filter.

#include <string_view>

#include "core/Result.h"
#include "text/RichText.h"

namespace corvina::text {

/// The open dialog's filter.
inline constexpr std::string_view kImportFilter =
    "All importable text files|*.txt;*.rtf;*.htm;*.html;*.doc|Rich Text Format (RTF) files|*.rtf|Text files|*.txt|"
    "HTML files|*.htm;*.html|MS-Word Documents|*.doc";
/// The same filter with the other word processor documents users try (read like ".doc").
inline constexpr std::string_view kEditorImportFilter =
    "All importable text files|*.txt;*.rtf;*.htm;*.html;*.doc;*.docx;*.odt|Rich Text Format (RTF) files|*.rtf|"
    "Text files|*.txt|HTML files|*.htm;*.html|MS-Word Documents|*.doc;*.docx;*.odt";
/// Asked in the preview before the imported text replaces the area's.
inline constexpr std::string_view kImportQuestion = "Import this file ?\r\n[ Text & links of this area will be lost ]";
/// Shown when a Word document cannot be read.
inline constexpr std::string_view kWordImportFailed =
    "Could not import Word Document : Problem in executing MS-Word.\r\nPlease verify if MS-Word is properly "
    "installed in your system, and that there is enough memory.";

enum class ImportKind {
  Rtf,   ///< ".RTF": loads with its formatting
  Html,  ///< an extension beginning ".HTM": loads as text, then the HTML import runs
  Word,  ///< ".DOC" (also ".DOCX", ".ODT"): the word processor's import
  Text,  ///< anything else: loads as text, then the text import filter is offered
};

/// The kind by the file's extension, compared in upper case.
ImportKind ImportKindOf(std::string_view path);

/// The file as the editor loads it: RTF with its formatting (a ".rtf" file that is not RTF
/// arrives as its text), every other file as plain text in `defaults`; a UTF-8 file with a
/// byte order mark is converted to cp1252 when it can be.  Word documents fail with
/// Unsupported (kWordImportFailed); an unreadable file fails naming it.
core::Result<RichText> LoadImportFile(std::string_view path, const CharFormat& defaults);

/// A custom HTML area takes an import as plain text: the characters in 12 pt black
/// "Times New Roman" without style, left aligned, without numbering or indent.
RichText CustomHtmlImport(const RichText& imported);

}  // namespace corvina::text
