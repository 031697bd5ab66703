/*
 * Turns a dropped file into what the page needs: text as RTF with its length, or a picture's size.
 * Text other than HTML has its sizes normalised and is complete in one step. HTML takes two,
 * because its links can only be attached to an existing area, so a finish callback carries the
 * import along.
 */
#include "shell/ui/DropImporters.h"

#include <memory>

#include "core/Document.h"
#include "core/FileIO.h"
#include "images/ImageFile.h"
#include "text/CharFormats.h"
#include "text/EntityTable.h"
#include "text/HtmlImporter.h"
#include "text/Rtf.h"
#include "text/SizeTable.h"
#include "text/TextImport.h"

namespace corvina::shell::ui {

namespace {

DroppedText FromRichText(text::RichText rich) {
  DroppedText dropped;
  dropped.rtf = text::WriteRtf(rich);
  dropped.length = rich.Length();
  // Moved last, since the RTF and the length are both read from it.
  dropped.rich = std::move(rich);
  return dropped;
}

}  // namespace

core::Result<DroppedText> StandardDropImporters::ImportText(const std::string& path, core::Document& doc) {
  auto loaded = text::LoadImportFile(path, text::AreaDefaultFormat(doc, 3));
  if (!loaded) return loaded.error();
  if (text::ImportKindOf(path) != text::ImportKind::Html) {
    text::NormaliseSizes(*loaded);
    return FromRichText(std::move(*loaded));
  }
  // Shared because the finish callback outlives this call and std::function needs a copyable
  // capture.
  auto import = std::make_shared<text::HtmlImport>(
      text::ImportHtml(loaded->Text(), text::HtmlImportOptions{}, text::CharacterEntities()));
  DroppedText dropped = FromRichText(import->Text);
  dropped.finish = [import](core::Document& d, int n) {
    // The links recolour their ranges, so the payload is written again with them.
    (void)text::AddImportedLinks(*import, d, n);
    d.SetAreaPayload(n, text::WriteRtf(import->Text));
  };
  return dropped;
}

design::PictureSize StandardDropImporters::PictureSizeOf(const std::string& path) {
  auto picture = images::ReadImageFile(path);
  if (!picture) return {};
  return {picture->width, picture->height};
}

}  // namespace corvina::shell::ui
