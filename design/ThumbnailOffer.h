#pragma once
/// The design surface's thumbnail offer: an image area shrunk well below its picture is handed
/// to the image optimizer, and the file the optimizer chose goes into the area.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvina::core {
class Document;
}

namespace corvina::design {

/// What the optimizer is opened with.
struct ThumbnailRequest {
  std::string picture;  ///< the area's picture file as a full path
  int32_t width = 0;    ///< Right - Left + 1
  int32_t height = 0;   ///< Bottom - Top + 1
  bool operator==(const ThumbnailRequest&) const = default;
};

/// The picture of image area n (its image file, or its low-resolution file when that is
/// empty), expanded against the document's folder (the current folder for an untitled one),
/// with the area's size.  Nothing for an area that is no image or names no file.
std::optional<ThumbnailRequest> ThumbnailRequestFor(const core::Document& doc, int n,
                                                    std::string_view documentFileName,
                                                    std::string_view currentFolder);

/// The name an image area stores for `file`: made relative to the document with
/// "Relative-CVD" on, otherwise the full path.
std::string StoredImageName(std::string_view file, std::string_view documentFileName, bool relative,
                            std::string_view currentFolder);

inline constexpr int ImageFileField = 1;
inline constexpr int LoResFileField = 3;
/// Image area n's payload with field `field` (ImageFileField or LoResFileField) set to
/// `name` and every other field kept; the area is then changed (and the document with it).
void SetImageField(core::Document& doc, int n, int field, std::string_view name);

}  // namespace corvina::design
