#pragma once
/// Turning a text area into a picture: the proposed file name, the links question, the
/// alternative text, writing the picture as GIF or Windows bitmap, and the image area that
/// takes the text area's place.

#include <optional>
#include <string>
#include <string_view>

#include "core/Area.h"
#include "core/Result.h"
#include "images/Image.h"

namespace corvina::core {
class Document;
}

namespace corvina::images {

inline constexpr std::string_view kSaveTitle = "Save text to image as ...";
inline constexpr std::string_view kSaveFilter = "Compuserve GIF file|*.gif|Windows Bitmap File|*.bmp";
inline constexpr std::string_view kLinksQuestion =
    "This area contains links, which will be lost on\n\rconversion to image. Convert anyway ? (can't undo)";
inline constexpr std::string_view kLinksTitle = "Conversion Confirmation";
inline constexpr std::string_view kBmpQuestion = "Can't convert to GIF : more than 256 colors. Save as Windows BMP ?";

/// The file name the save dialog proposes: the document's file name without its extension
/// ("untitled" for an unnamed document) followed by the area number.
std::string ProposedPictureName(std::string_view documentFileName, int n);

/// True when a link record of area n covers any of its characters.
bool AreaHasLinks(const core::Document& doc, int n);

/// "[" + the first 45 characters (+ "..." when longer) + "]", every character below 33 a
/// blank and every "|" the character 166.
std::string ConversionAltText(std::string_view text);

/// A name whose extension is not ".gif" (any case) is written as a bitmap.
bool SavesAsGif(std::string_view path);

struct PictureSave {
  bool interlaced = true;
  std::optional<core::Color> transparent;  ///< GIF only: made transparent (nearest colour)
};
/// The bytes of the picture file for `path`: a GIF, or a bitmap for other names.  A GIF of
/// more than 256 colours fails (IsTooManyColors).
core::Result<std::string> PictureFileBytes(const Image& picture, std::string_view path, const PictureSave& options);

/// The image area that replaces text area `text`: its rectangle shrunk by 2 pixels, the page
/// colour, no effect, best fit without enlarging, `payload` = picture path + "|" + alt text.
core::area ConvertedImageArea(const core::area& text, core::Color pageColour, std::string_view picturePath,
                              std::string_view altText);

/// Removes text area n and appends the image area in its place; its number.
core::Result<int> ReplaceWithImage(core::Document& doc, int n, const core::area& image);

}  // namespace corvina::images
