/*
 * Turns a dropped file into content for an area: RTF, HTML and plain text all become a rich text
 * that is written out as RTF with its length, while a picture yields only its width and height.
 * Text failures come back as errors. HTML takes a second step: the returned `finish` must be
 * called with the document and the area's number to add the links.
 */
#include "shell/DropImporters.h"

#include <memory>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Settings.h"
#include "images/ImageFile.h"
#include "text/CharFormats.h"
#include "text/EntityTable.h"
#include "text/HtmlImporter.h"
#include "text/Rtf.h"
#include "text/SizeTable.h"

namespace corvina::shell {

namespace {

DroppedText FromRichText(const text::RichText& rich) { return {text::WriteRtf(rich), rich.Length(), {}}; }

}  // namespace

core::Result<DroppedText> StandardDropImporters::ImportText(const std::string& path, core::Document& doc) {
  const std::string ext = core::DropExtension(path);
  // Refused before the file is read, so a Word document gives this message even when it can't be
  // opened.
  if (ext == ".DOC")
    return core::MakeError(core::ErrorCode::Unsupported, path,
                           "Word documents cannot be imported by dropping them yet; save the document as "
                           "rich text (.rtf) and drop that file.");
  auto content = core::ReadFile(path);
  if (!content) return content.error();
  const text::CharFormat defaults = text::AreaDefaultFormat(doc, 3);
  if (ext == ".RTF") {
    auto rich = text::ReadRtf(*content, defaults);
    if (!rich) return core::MakeError(core::ErrorCode::BadFormat, path, "this is not a rich text (RTF) file.");
    text::NormaliseSizes(*rich);
    return FromRichText(*rich);
  }
  if (ext == ".HTM") {
    auto import = std::make_shared<text::HtmlImport>(
        text::ImportHtml(*content, text::HtmlImportOptions{}, text::CharacterEntities()));
    DroppedText dropped = FromRichText(import->Text);
    // The closure shares ownership of the parsed page, which therefore outlives this call until
    // `finish` has run.
    dropped.finish = [import](core::Document& d, int n) {
      (void)text::AddImportedLinks(*import, d, n);
      // Written after the links are added, so a change made to the text by that step reaches the
      // area.
      d.SetAreaPayload(n, text::WriteRtf(import->Text));
    };
    return dropped;
  }
  // Every other extension, or none, ends up here as plain text.
  text::RichText plain = text::PlainRichText(*content, defaults);
  text::NormaliseSizes(plain);
  return FromRichText(plain);
}

core::PictureSize StandardDropImporters::PictureSizeOf(const std::string& path) {
  auto picture = images::ReadImageFile(path);
  if (!picture) return {};
  return {picture->width, picture->height};
}

}  // namespace corvina::shell
