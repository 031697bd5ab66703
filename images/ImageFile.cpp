/*
 * Turns picture files into images and back, choosing the codec from the extension and, for
 * reading, from the leading bytes when the extension decides nothing. Reading runs from the file's
 * bytes through the decoder choice to the image. The decoders see only bytes, so the path is added
 * to their errors afterwards. Writing encodes the whole picture in memory before the file is
 * touched.
 */
#include "images/ImageFile.h"

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "images/Bmp.h"
#include "images/Gif.h"
#include "images/Jpeg.h"
#include "images/Pcx.h"
#include "images/Tga.h"

namespace corvina::images {

namespace {

core::Result<Image> FirstGifFrame(std::string_view bytes) {
  auto gif = DecodeGif(bytes);
  if (!gif) return gif.error();
  return FirstFrameImage(*gif);
}

bool HasTgaFooter(std::string_view bytes) {
  constexpr std::string_view kSignature = "TRUEVISION-XFILE.";
  // The signature is 17 characters and starts 18 bytes before the end; the last byte is not
  // compared.
  return bytes.size() >= 26 && bytes.substr(bytes.size() - 18, kSignature.size()) == kSignature;
}

// Any other extension: whatever the content shows it to be.
core::Result<Image> DecodeByContent(std::string_view bytes, std::string_view upperExt) {
  // The formats are tried in this order, and TGA comes last because it is accepted on the name or
  // the footer alone.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") return DecodeJpeg(bytes);
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "GIF8") return FirstGifFrame(bytes);
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "BM") return DecodeBmp(bytes);
  if (LooksLikePcx(bytes)) return DecodePcx(bytes);
  if (upperExt == ".TGA" || HasTgaFooter(bytes)) return DecodeTga(bytes);
  return core::MakeError(core::ErrorCode::Unsupported, "", "not a picture in a known format");
}

}  // namespace

core::Result<Image> DecodeImage(std::string_view bytes, std::string_view extension) {
  const std::string ext = core::ToUpper(extension);
  // These three extensions settle the decoder without a look at the content, so a GIF named ".JPG"
  // goes to the JPEG decoder. ".JPEG" is not listed and is decided by content.
  if (ext == ".JPG") return DecodeJpeg(bytes);
  if (ext == ".GIF") return FirstGifFrame(bytes);
  if (ext == ".BMP") return DecodeBmp(bytes);
  return DecodeByContent(bytes, ext);
}

core::Result<std::string> ReadPictureFile(std::string_view path) { return core::ReadFile(path, MaxPictureFileBytes); }

core::Result<Image> ReadImageFile(std::string_view path) {
  auto bytes = ReadPictureFile(path);
  if (!bytes) return bytes.error();
  auto image = DecodeImage(*bytes, core::ExtractFileExt(path));
  if (!image) {
    core::Error e = image.error();
    e.file = std::string(path);
    return e;
  }
  return image;
}

core::Status WriteImageFile(std::string_view path, const Image& image, const GifEncodeOptions& gif) {
  if (image.Empty()) return core::MakeError(core::ErrorCode::InvalidArgument, std::string(path), "empty picture");
  if (!core::EqualsIgnoreCase(core::ExtractFileExt(path), ".GIF")) return core::WriteFileAtomic(path, EncodeBmp(image));
  // An encoding error returns before any write, so an existing file stays as it was.
  auto bytes = EncodeGif(image, gif);
  if (!bytes) {
    core::Error e = bytes.error();
    e.file = std::string(path);
    return e;
  }
  return core::WriteFileAtomic(path, *bytes);
}

std::optional<Image> LoadImageFile(std::string_view path) {
  auto image = ReadImageFile(path);
  if (!image) return std::nullopt;
  return std::move(image).value();
}

}  // namespace corvina::images
