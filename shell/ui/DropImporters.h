#pragma once
/// What a file dropped on the page needs from the rich-text and image libraries: the rich text
/// of a text file as a text area payload, and the size of a picture.

#include <functional>
#include <string>

#include "design/DropPlacement.h"
#include "core/Result.h"
#include "text/RichText.h"

namespace corvina::core {
class Document;
}

namespace corvina::shell::ui {

/// The rich text a dropped file becomes.
struct DroppedText {
  text::RichText rich;  ///< the text as it goes into the area
  std::string rtf;      ///< the payload
  int length = 0;       ///< the text length (the count of the character format table)
  /// Runs once the area exists (the links found by the HTML import); may be empty.
  std::function<void(core::Document& doc, int area)> finish;
};

class DropImporters {
 public:
  virtual ~DropImporters() = default;
  /// The text of a dropped ".DOC", ".TXT", ".RTF" or ".HTM..." file; an error to show
  /// otherwise (Cancelled when the user gave up).
  virtual core::Result<DroppedText> ImportText(const std::string& path, core::Document& doc) = 0;
  /// The picture's size; 0 x 0 when it cannot be read.
  virtual design::PictureSize PictureSizeOf(const std::string& path) = 0;
};

/// The importers of this build: files load as the text editor's Import Text loads them; HTML
/// then goes through the HTML importer (its links are kept), everything else through size
/// normalisation; the picture size comes from the image loaders.  Word documents are refused
/// with the word-processor import's failure message.
class StandardDropImporters final : public DropImporters {
 public:
  core::Result<DroppedText> ImportText(const std::string& path, core::Document& doc) override;
  design::PictureSize PictureSizeOf(const std::string& path) override;
};

}  // namespace corvina::shell::ui
