/*
 * Finds the picture file and pixel size of an image area for the optimizer, and writes a chosen
 * file name back into such an area. Both directions go through the area's payload, a string of
 * fields separated by '|'. Stored names may be relative, so reading expands them against the
 * document's folder, while StoredImageName gives the form to store.
 */
#include "design/ThumbnailOffer.h"

#include <vector>

#include "core/Document.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "design/CanvasRules.h"

namespace corvina::design {

namespace {

std::string DocumentFolder(std::string_view documentFileName, std::string_view currentFolder) {
  if (documentFileName.empty()) return std::string(currentFolder);
  return core::ExtractFileDir(core::ExpandFileName(documentFileName, currentFolder));
}

// Empty fields are kept, so "a||b" gives three; empty text gives one empty field, so front() is
// valid on the result.
std::vector<std::string> Fields(std::string_view text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '|')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

}  // namespace

std::optional<ThumbnailRequest> ThumbnailRequestFor(const core::Document& doc, int n,
                                                    std::string_view documentFileName,
                                                    std::string_view currentFolder) {
  if (n < 1 || n > doc.AreaCount()) return std::nullopt;
  const core::area& a = doc.Area(n);
  if (a.Kind != core::KindImage) return std::nullopt;
  const std::string file = core::Trim(ImageFileOf(a.Payload));
  if (file.empty()) return std::nullopt;
  ThumbnailRequest r;
  r.picture = core::ExpandFileName(file, DocumentFolder(documentFileName, currentFolder));
  // Both edges belong to the area: Left 10 and Right 109 make 100 pixels.
  r.width = a.Right - a.Left + 1;
  r.height = a.Bottom - a.Top + 1;
  return r;
}

std::string StoredImageName(std::string_view file, std::string_view documentFileName, bool relative,
                            std::string_view currentFolder) {
  const std::string full = core::ExpandFileName(file, currentFolder);
  return relative ? core::MakeRelativePath(full, documentFileName, currentFolder) : full;
}

void SetImageField(core::Document& doc, int n, int field, std::string_view name) {
  if (n < 1 || n > doc.AreaCount() || field < 1) return;
  std::vector<std::string> fields = Fields(ImagePayloadDefaults(doc.Area(n).Payload));
  // Fields count from 1. If the list holds only "a", setting field 3 pads it first and stores
  // "a||name".
  if (fields.size() < static_cast<size_t>(field)) fields.resize(static_cast<size_t>(field));
  fields[static_cast<size_t>(field - 1)] = std::string(name);
  std::string payload = fields.front();
  for (size_t i = 1; i < fields.size(); ++i) payload += "|" + fields[i];
  doc.SetAreaPayload(n, std::move(payload));
}

}  // namespace corvina::design
