/*
 * Reads GIF files into frames and writes a single picture as a GIF, with giflib working on memory
 * through two callbacks. DecodeGif opens the stream and ReadRecords walks its records, gathering
 * control data in a Pending that the next frame consumes. Frames are stored as 24-bit colours plus
 * their colour table, not as indices; EncodeGif rebuilds the indices with CollectColors and fails
 * when more than 256 colours are needed. StreamRows gives both directions the same row order.
 */
#include "images/Gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace corvina::images {

namespace {

core::Error Bad(std::string detail) {
  return core::MakeError(core::ErrorCode::BadFormat, "", "GIF: " + std::move(detail));
}

std::string GifErrorText(int code) {
  const char* text = GifErrorString(code);
  return text ? text : "unknown error";
}

struct MemoryReader {
  std::string_view bytes;
  size_t at = 0;
};

// Hands out at most what is left, so `at` never passes the end; giflib takes a short count as a
// read error. The reader must live until the file is closed.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
  auto* r = static_cast<MemoryReader*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), r->bytes.size() - r->at);
  std::memcpy(buffer, r->bytes.data() + r->at, n);
  r->at += n;
  return static_cast<int>(n);
}

int WriteToMemory(GifFileType* gif, const GifByteType* buffer, int count) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(count));
  return count;
}

// Gives black for a missing table or an index outside it.
core::Color MapColor(const ColorMapObject* map, int index) {
  if (!map || index < 0 || index >= map->ColorCount) return 0;
  const GifColorType& c = map->Colors[index];
  return core::RGB(c.Red, c.Green, c.Blue);
}

// The rows of a picture in the order the stream holds them: top to bottom, or the four
// interlace passes (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1).
std::vector<int32_t> StreamRows(int32_t height, bool interlaced) {
  // Ten interlaced rows come as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  std::vector<int32_t> rows;
  rows.reserve(static_cast<size_t>(std::max(height, 0)));
  static constexpr int32_t kOffset[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  const int passes = interlaced ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass)
    for (int32_t y = interlaced ? kOffset[pass] : 0; y < height; y += interlaced ? kStep[pass] : 1) rows.push_back(y);
  return rows;
}

// Limits the number of frames apart from the pixel budget, which tiny frames would hardly use up.
constexpr int kMaxFrames = 10000;

struct Pending {
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
};

// Reads one image record into a frame; returns false when the stream broke off (the frame
// then keeps the lines read so far).
bool ReadFrame(GifFileType* gif, const Pending& pending, GifFrame& frame) {
  const GifImageDesc& d = gif->Image;
  // A frame's own table goes before the shared one. ReadRecords has made sure that one of them
  // exists, so `map` is not null here.
  const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
  const int32_t w = d.Width, h = d.Height;
  frame.left = d.Left;
  frame.top = d.Top;
  frame.delay = pending.gcb.DelayTime;
  frame.disposal = pending.gcb.DisposalMode;
  // Starts in the colour of entry 0, which rows keep when the stream breaks off before them.
  frame.image = Image::Create(w, h, PixelFormat::Bgr24, MapColor(map, 0));
  for (int i = 0; i < map->ColorCount; ++i) frame.image.palette.push_back(MapColor(map, i));
  if (pending.gcb.TransparentColor >= 0 && pending.gcb.TransparentColor < map->ColorCount)
    frame.transparent = MapColor(map, pending.gcb.TransparentColor);

  std::vector<GifPixelType> line(static_cast<size_t>(w));
  for (const int32_t y : StreamRows(h, d.Interlace)) {
    if (DGifGetLine(gif, line.data(), w) == GIF_ERROR) return false;
    for (int32_t x = 0; x < w; ++x) frame.image.SetPixel(x, y, MapColor(map, line[x]));
  }
  return true;
}

// Takes over a graphics control block on the way; ext[0] is the length of the data behind it. The
// remaining sub-blocks must be consumed, or the next record type would be read from the middle of
// the extension.
bool SkipExtension(GifFileType* gif, Pending& pending) {
  int code = 0;
  GifByteType* ext = nullptr;
  if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) DGifExtensionToGCB(ext[0], ext + 1, &pending.gcb);
  while (ext) {
    if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return false;
  }
  return true;
}

// The records after the screen descriptor.  Returns an error only when no frame is usable.
core::Status ReadRecords(GifFileType* gif, GifPicture& picture) {
  Pending pending;
  int64_t budget = MaxDecodedPixels;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    // Damage in the stream ends the loop and keeps the frames read so far.
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) break;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      if (!SkipExtension(gif, pending)) break;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) break;
    if (DGifGetImageDesc(gif) == GIF_ERROR) break;
    // Tested before ReadFrame allocates. Unlike a broken stream, a failure here refuses the whole
    // picture, even after good frames.
    const int64_t pixels = int64_t{gif->Image.Width} * gif->Image.Height;
    if (pixels <= 0) return Bad("frame without width or height");
    if (pixels > budget || static_cast<int>(picture.frames.size()) >= kMaxFrames) return Bad("picture too large");
    if (!gif->Image.ColorMap && !gif->SColorMap) return Bad("frame without colour table");
    budget -= pixels;
    GifFrame frame;
    const bool whole = ReadFrame(gif, pending, frame);
    picture.frames.push_back(std::move(frame));
    if (!whole) break;
    // A control block covers one image, so the next frame must not inherit its delay or
    // transparency.
    pending = Pending{};
  }
  if (picture.frames.empty()) return Bad("no picture in the file");
  return {};
}

// Colour table of a picture: palette order when the palette holds every pixel, otherwise the
// order of first appearance.  `indices` gets one entry per pixel.
bool CollectColors(const Image& image, bool seedPalette, std::vector<core::Color>& colors,
                   std::vector<uint8_t>& indices) {
  // Open addressing over 24-bit colours; 1024 slots never fill with at most 257 entries.
  std::array<int32_t, 1024> slot;
  slot.fill(-1);
  colors.clear();
  auto lookup = [&](core::Color c, bool insert) -> int {
    // The top 10 bits of the product choose one of 1024 slots. On a clash the search moves to the
    // next slot, and an empty slot proves that the colour is new.
    uint32_t h = (c * 2654435761u) >> 22;
    for (;; h = (h + 1) & 1023) {
      if (slot[h] < 0) {
        // A 257th colour gives -1, which makes the whole collection fail, as an index has to fit
        // in one byte.
        if (!insert || colors.size() >= 256) return -1;
        slot[h] = static_cast<int32_t>(colors.size());
        colors.push_back(c);
        return slot[h];
      }
      if (colors[slot[h]] == c) return slot[h];
    }
  };
  // Repeated palette entries collapse into one: A, B, A, C becomes A, B, C, so C moves from index
  // 3 to 2.
  if (seedPalette)
    for (core::Color c : image.palette)
      if (colors.size() < 256) lookup(PlainColor(c), true);
  const size_t count = static_cast<size_t>(image.width) * image.height;
  indices.resize(count);
  const int bpp = image.Bpp();
  const uint8_t* p = image.pixels.data();
  for (size_t i = 0; i < count; ++i, p += bpp) {
    const int index = lookup(core::RGB(p[2], p[1], p[0]), true);
    if (index < 0) return false;
    indices[i] = static_cast<uint8_t>(index);
  }
  // Palette entries that no pixel uses stay: the palette order is what a writer relies on.
  return true;
}

// Compares squared distances in red, green and blue: grey 128 is nearer to white (48387) than to
// black (49152). On a tie the lower index wins. An empty palette gives 0, which NearestColor rules
// out before calling.
int NearestIndex(const std::vector<core::Color>& palette, core::Color color) {
  const core::Color c = PlainColor(color);
  int best = 0;
  int64_t bestDistance = INT64_MAX;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int dr = core::RedOf(palette[i]) - core::RedOf(c);
    const int dg = core::GreenOf(palette[i]) - core::GreenOf(c);
    const int db = core::BlueOf(palette[i]) - core::BlueOf(c);
    const int64_t distance = int64_t{dr} * dr + int64_t{dg} * dg + int64_t{db} * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Releases map and file on the early returns of EncodeGif. The map is freed separately because
// giflib makes its own copy for the file.
struct GifWriter {
  GifFileType* gif = nullptr;
  ColorMapObject* map = nullptr;
  ~GifWriter() {
    if (map) GifFreeMapObject(map);
    if (gif) EGifCloseFile(gif, nullptr);
  }
};

core::Error WriteError(int code) {
  return core::MakeError(core::ErrorCode::WriteFailed, "", "GIF: " + GifErrorText(code));
}

}  // namespace

bool IsTooManyColors(const core::Error& error) {
  // The text is compared too, so that another Capacity error is not taken for this one.
  return error.code == core::ErrorCode::Capacity && error.detail == TooManyColorsText;
}

core::Color NearestColor(const std::vector<core::Color>& palette, core::Color color) {
  if (palette.empty()) return PlainColor(color);
  return palette[NearestIndex(palette, color)];
}

core::Result<GifPicture> DecodeGif(std::string_view bytes) {
  if (bytes.size() < 6 || bytes.substr(0, 3) != "GIF") return Bad("not a GIF file");
  MemoryReader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, &ReadFromMemory, &error);
  if (!gif) return Bad(GifErrorText(error));
  GifPicture picture;
  picture.width = gif->SWidth;
  picture.height = gif->SHeight;
  picture.background = MapColor(gif->SColorMap, gif->SBackGroundColor);
  const core::Status st = ReadRecords(gif, picture);
  // Closed before the status is looked at, so a failure releases the file as well.
  DGifCloseFile(gif, &error);
  if (!st) return st.error();
  return picture;
}

Image FirstFrameImage(const GifPicture& gif) {
  if (gif.frames.empty()) return {};
  const GifFrame& f = gif.frames.front();
  const int64_t right = int64_t{f.left} + f.image.width, bottom = int64_t{f.top} + f.image.height;
  if (f.left == 0 && f.top == 0 && right >= gif.width && bottom >= gif.height) return f.image;
  // Grows the canvas when the frame sticks out: a screen 10 wide with a 5 wide frame at 8 gives
  // 13.
  const int64_t w = std::max<int64_t>(gif.width, right), h = std::max<int64_t>(gif.height, bottom);
  // A hostile screen size or frame offset would need gigabytes: the frame alone then.
  if (w * h > MaxDecodedPixels) return f.image;
  const core::Color fill = f.transparent.value_or(gif.background);
  Image out = Image::Create(static_cast<int32_t>(w), static_cast<int32_t>(h), PixelFormat::Bgr24, fill);
  out.palette = f.image.palette;
  if (std::find(out.palette.begin(), out.palette.end(), fill) == out.palette.end() && out.palette.size() < 256)
    out.palette.push_back(fill);
  for (int32_t y = 0; y < f.image.height; ++y)
    std::copy_n(f.image.Row(y), f.image.Stride(), out.Row(f.top + y) + static_cast<size_t>(f.left) * 3);
  return out;
}

core::Result<std::string> EncodeGif(const Image& image, const GifEncodeOptions& options) {
  if (image.Empty() || image.width > 65535 || image.height > 65535)
    return core::MakeError(core::ErrorCode::InvalidArgument, "", "GIF: picture size out of range");
  std::vector<core::Color> colors;
  std::vector<uint8_t> indices;
  // A full palette with unused entries can leave no room for a colour the pixels need, so a second
  // try collects just the colours in use.
  const bool fits = (!image.palette.empty() && CollectColors(image, true, colors, indices)) ||
                    CollectColors(image, false, colors, indices);
  if (!fits)
    return core::MakeError(core::ErrorCode::Capacity, "", TooManyColorsText);

  // giflib wants a power of two: 5 colours give a table of 8, the rest black.
  int mapSize = 2;
  while (mapSize < static_cast<int>(colors.size())) mapSize *= 2;
  std::vector<GifColorType> table(static_cast<size_t>(mapSize), GifColorType{0, 0, 0});
  for (size_t i = 0; i < colors.size(); ++i)
    table[i] = GifColorType{core::RedOf(colors[i]), core::GreenOf(colors[i]), core::BlueOf(colors[i])};

  std::string out;
  // Declared after `out`, so on an early return it is destroyed first, while closing can still
  // write there.
  GifWriter w;
  int error = 0;
  w.map = GifMakeMapObject(mapSize, table.data());
  w.gif = EGifOpen(&out, &WriteToMemory, &error);
  if (!w.map || !w.gif) return WriteError(error);
  // Transparency needs the 89a version, and the call must come before the screen descriptor, which
  // writes the header.
  EGifSetGifVersion(w.gif, options.transparent.has_value());
  if (EGifPutScreenDesc(w.gif, image.width, image.height, 8, 0, w.map) == GIF_ERROR) return WriteError(w.gif->Error);
  if (options.transparent) {
    // The nearest entry is marked even when the colour itself is absent, and its pixels then
    // become transparent.
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NearestIndex(colors, *options.transparent)};
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(w.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext) == GIF_ERROR)
      return WriteError(w.gif->Error);
  }
  if (EGifPutImageDesc(w.gif, 0, 0, image.width, image.height, options.interlaced, nullptr) == GIF_ERROR)
    return WriteError(w.gif->Error);
  // giflib writes lines as they come and merely records the interlace flag, so the rows have to be
  // fed in pass order.
  for (const int32_t y : StreamRows(image.height, options.interlaced)) {
    GifPixelType* row = indices.data() + static_cast<size_t>(y) * image.width;
    if (EGifPutLine(w.gif, row, image.width) == GIF_ERROR) return WriteError(w.gif->Error);
  }
  // Closing writes the trailer, so `out` is complete only after it. The handle is cleared at once
  // to keep the destructor from closing it again.
  const int closed = EGifCloseFile(w.gif, &error);
  w.gif = nullptr;
  if (closed == GIF_ERROR) return WriteError(error);
  return out;
}

}  // namespace corvina::images
