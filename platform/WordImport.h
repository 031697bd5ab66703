#pragma once
/// Word documents (.doc, .docx, .odt) read through LibreOffice: the document is converted to
/// RTF by `soffice --headless --convert-to rtf` in a private profile folder and a temporary
/// output folder, with a time limit, and the RTF handed back for our own reader.

#include <string>
#include <string_view>

#include "core/Result.h"

namespace corvina::platform {

struct WordConversion {
  /// The LibreOffice program; empty: FindOffice().
  std::string Program;
  /// How long the conversion may take before it is stopped.
  int TimeoutMs = 90000;
};

/// "soffice" (else "libreoffice") found on the PATH, empty when LibreOffice is not installed.
std::string FindOffice();

/// The document's content as RTF.  Fails with Unsupported when LibreOffice is not installed,
/// NotFound when the document does not exist, ReadFailed when the conversion fails, takes
/// too long or writes nothing; every error names the document.  The event loop keeps running
/// while LibreOffice works; its temporary folders are removed afterwards.
core::Result<std::string> ConvertToRtf(std::string_view path, const WordConversion& options = {});

}  // namespace corvina::platform
