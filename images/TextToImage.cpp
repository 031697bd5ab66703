/*
 * Supplies the steps for swapping a text area of a document for a picture of it. A name is
 * proposed, links are looked for, and the picture is encoded in the format that the path's
 * extension selects. ConvertedImageArea then builds the new area from the old one's bounds, so it
 * has to run before ReplaceWithImage deletes that area.
 */
#include "images/TextToImage.h"

#include "core/Document.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "images/Bmp.h"
#include "images/Gif.h"

namespace corvina::images {

std::string ProposedPictureName(std::string_view documentFileName, int n) {
  std::string stem = "untitled";
  if (!documentFileName.empty()) {
    // A dot counts only after the last slash, so "a.b/notes" keeps its whole name, while
    // "report.txt" with area 3 gives "report3".
    const size_t slash = documentFileName.find_last_of("/\\");
    const size_t dot = documentFileName.rfind('.');
    stem = std::string(dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)
                           ? documentFileName.substr(0, dot)
                           : documentFileName);
  }
  return stem + std::to_string(n);
}

bool AreaHasLinks(const core::Document& doc, int n) {
  for (int i = 1; i <= doc.LinkCount(); ++i) {
    // A link with End equal to Start covers nothing and is passed over.
    const core::link_type& l = doc.Link(i);
    if (l.Area == n && l.End > l.Start) return true;
  }
  return false;
}

std::string ConversionAltText(std::string_view text) {
  std::string shown(text.substr(0, std::min<size_t>(text.size(), 45)));
  if (text.size() > 45) shown += "...";
  for (char& c : shown) {
    // Without the unsigned cast, bytes from 128 up would be negative where char is signed and turn
    // into blanks. The "|" has to go because it separates path and text in the area's Payload.
    if (static_cast<unsigned char>(c) < 33) c = ' ';
    else if (c == '|') c = static_cast<char>(166);
  }
  return "[" + shown + "]";
}

bool SavesAsGif(std::string_view path) {
  return path.size() >= 4 && core::ToUpper(path.substr(path.size() - 4)) == ".GIF";
}

core::Result<std::string> PictureFileBytes(const Image& picture, std::string_view path, const PictureSave& options) {
  if (!SavesAsGif(path)) return EncodeBmp(picture);
  GifEncodeOptions gif;
  gif.interlaced = options.interlaced;
  gif.transparent = options.transparent;
  return EncodeGif(picture, gif);
}

core::area ConvertedImageArea(const core::area& text, core::Color pageColour, std::string_view picturePath,
                              std::string_view altText) {
  core::area a;
  a.SetBounds({text.Left + 2, text.Top + 2, text.Right - 2, text.Bottom - 2});
  a.BackColor = pageColour;
  a.Kind = core::KindImage;
  a.SubKind = 0;
  a.EditLock = core::kReal48One;
  a.Effects = core::kReal48One;
  a.Payload = std::string(picturePath) + "|" + std::string(altText);
  a.KindFlag1 = 0;
  a.KindFlag2 = 1;
  return a;
}

core::Result<int> ReplaceWithImage(core::Document& doc, int n, const core::area& image) {
  // Tested before the deletion, so a bad number leaves the document unchanged.
  if (n < 1 || n > doc.AreaCount()) return core::Error{core::ErrorCode::InvalidArgument, "", "no such area"};
  doc.DeleteArea(n);
  return doc.AppendArea(image);
}

}  // namespace corvina::images
